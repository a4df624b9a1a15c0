#pragma once

#include "TMemProxy.h"

#include <QObject>

// Turns one console parameter into a value with a valueChanged signal and a setValue slot, for
// editors that follow a parameter without showing a widget for it.
class CSimpleNotifier : public QObject, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
    Q_PROPERTY(bool alwaysUpdate READ alwaysUpdate WRITE setAlwaysUpdate)
public:
    // The value that no parameter holds, so that the first refresh always differs.
    static constexpr int kUnsetValue = static_cast<int>(0xDEADBEEFu);

    explicit CSimpleNotifier(QObject* parent = nullptr, const QString& name = QString());

    static CSimpleNotifier* Create(IMemAPI& memAPI, QObject* receiver, const QString& namedAddress,
                                   int channel, const char* slot, CSimpleNotifier* notifier = nullptr,
                                   void* userData = nullptr);
    static CSimpleNotifier* Create(IMemAPI& memAPI, QObject* receiver,
                                   const IMemAPI::TSingleBaseAddress& address, int channel, const char* slot,
                                   CSimpleNotifier* notifier = nullptr, void* userData = nullptr);

    void connectMemAPI() override;
    QString namedAddress() const override { return TMemProxy::namedAddress(); }
    bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
    int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }
    virtual int getValue();
    virtual void triggerValueChanged();
    virtual int clipWithinRange(int value) { return value; }
    virtual bool inActiveMode() const { return true; }

    bool visibilityChanged();
    bool alwaysUpdate() const { return mAlwaysUpdate; }
    void* userData() const { return mUserData; }
    void setUserData(void* data) { mUserData = data; }

public slots:
    void process(const quint8* rawData, int operation, quint32 extra) override;
    void setNamedAddress(const QString& addr) override { TMemProxy::setNamedAddress(addr); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    void setAlwaysUpdate(bool on) { mAlwaysUpdate = on; }
    virtual void setValue(int value);

signals:
    void valueChanged(int value);
    void valueChangedObj(int value, CSimpleNotifier* self);

protected:
    bool canWrite() const { return inActiveMode() && memAPIReady() && mSilent == 0 && mMemAPI; }
    // Asks the parameter's edit state; true (and remembered) when a flag differs from the last one.
    bool editStateChanged();

    bool mLastEnabled = true;
    bool mLastVisible = true;
    int mValue = kUnsetValue;
    void* mUserData = nullptr;
    bool mAlwaysUpdate = false;
};
