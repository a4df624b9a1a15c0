#pragma once

#include "IMemAPI.h"

#include <QDataStream>
#include <QString>

#include <atomic>
#include <memory>

class QMouseEvent;
class QWidget;

// The small contract through which every parameter-bound object reaches the memory: an address,
// the memory interface and one operation, process, that refreshes (0), resets to the default (1),
// pastes (2), copies (3) or resets to the alternative default (4).
class TMemProxyBasic {
public:
    TMemProxyBasic() = default;
    virtual ~TMemProxyBasic();
    TMemProxyBasic(const TMemProxyBasic&) = delete;
    TMemProxyBasic& operator=(const TMemProxyBasic&) = delete;

    virtual void process(const quint8* data, int operation, quint32 extra) = 0;
    virtual bool autoUndoDisabled() const { return false; }

    // Shared with every marshalled refresh still pending; cleared as soon as the proxy starts to go,
    // so that a refresh delivered later finds nothing to run on.
    std::shared_ptr<std::atomic<bool>> aliveToken() const { return mAlive; }
    void retireRefreshes() { mAlive->store(false); }
    // Disconnects the proxy from every observer of the memory interface. An alert calls proxies
    // directly on its own thread, under the memory lock; without this a proxy being destroyed on
    // the GUI thread could still be called, and freed while the call runs.
    void unregisterEverywhere();

    // Set when the proxy is bound.
    IMemAPI* mMemAPI = nullptr;
    // Marshalled refreshes posted and not yet run: at most 1.
    std::atomic<int32_t> mPendingEvents{0};
    // The address was resolved for the proxy's channel and the proxy is registered as observer.
    bool mConnected = false;
    // The memory interface's object already filters the proxy's widget events.
    bool mEventFilterInstalled = false;
    // The memory interface while it has the proxy connected to one of its observers; set and
    // cleared by the memory interface under its lock.
    std::atomic<IMemAPI*> mRegistry{nullptr};

private:
    std::shared_ptr<std::atomic<bool>> mAlive = std::make_shared<std::atomic<bool>>(true);
};

class TMemProxy : public TMemProxyBasic, public IMemAPI::TSingleAddress {
public:
    TMemProxy() = default;
    ~TMemProxy() override;

    virtual TMemProxy* realMemoryProxy(QMouseEvent* event);
    virtual void connectMemAPI() = 0;
    virtual void disconnectMemAPI();
    virtual void copyParameters(QDataStream& stream, unsigned extra);
    virtual void pasteParameters(const QDataStream& stream, unsigned extra);
    virtual void reset2defaults(unsigned extra);
    virtual void reset2AltDefaults(unsigned extra);
    virtual bool getInformation(double& value, double& minimum, double& maximum, bool& valid);
    virtual bool setInformation(const double& value);
    virtual void applyConnection(int channel);
    virtual bool disableAutoHide() const { return false; }
    virtual QString namedAddress() const { return mNamedAddress; }
    virtual void setNamedAddress(const QString& text);
    virtual bool isUndoEnable() const { return mUndoEnable; }
    virtual void setUndoEnable(bool enable) { mUndoEnable = enable; }
    virtual int numDefaultKind() const { return mNumDefaultKind; }
    virtual void setNumDefaultKind(int kind) { mNumDefaultKind = kind; }
    virtual bool disabledUI() const { return mDisabledUI; }
    virtual void setDisabledUI(bool disabled) { mDisabledUI = disabled; }

    void setMemAPIaddress(short element, short parameter, short channel);
    bool memAPIReady() const { return channel >= 0 && param >= 0 && element >= 0; }
    void setWidgetShowState(QWidget* widget);
    quint32 observerKey() const { return IMemAPI::observerKey(element, param, channel); }

    // Frees the parsed entries and sets their count to 0.
    void clearParsedAddress();

    IMemAPI::TCompleteAddress mParsed;
    QString mNamedAddress;
    bool mDisabledUI = false;
    bool mUndoEnable = true;
    quint8 mSilent = 0;
    int mNumDefaultKind = 1;
};

// Raises the silence counter for its lifetime when the operation is a refresh (0), so that the
// widget's own change handler does not write the refreshed value back.
class TMemSilentHelper {
public:
    TMemSilentHelper(quint8& counter, int operation) : mCounter(counter), mOperation(operation) {
        if (mOperation == 0)
            ++mCounter;
    }
    ~TMemSilentHelper() {
        if (mOperation == 0)
            --mCounter;
    }
    TMemSilentHelper(const TMemSilentHelper&) = delete;
    TMemSilentHelper& operator=(const TMemSilentHelper&) = delete;

private:
    quint8& mCounter;
    int mOperation;
};
