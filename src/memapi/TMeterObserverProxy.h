#pragma once

#include "MeterLayout.h"
#include "TObserverProxy.h"

#include <QMap>

#include <array>
#include <atomic>

class CMeterObserverElement;
class CSimpleNotifier;
class QTimer;
class TMemProxyBasic;
class ToralIMemAPI;

// The console's meters for the widgets that ask: asks the console to stream the groups in use,
// spreads what arrives over one element per meter value, feeds the widgets every 100 ms while any
// meter is asked for, asks again every 8 s, and passes peak hold and metering points on.
class TMeterObserverProxy : public TObserverProxy {
    Q_OBJECT
public:
    static constexpr int kUpdateMs = 100;
    static constexpr int kRequestMs = 8000;
    static constexpr int kPointChangeMs = 200;

    explicit TMeterObserverProxy(ToralIMemAPI& memAPI);
    ~TMeterObserverProxy() override;

    // A widget asks for one meter value (on) or lets go of it; 0, or kE_FAIL with no widget or
    // no slot.
    int32_t request(bool on, TMemProxyBasic* widget, int element, int param, int channel);
    // Meter data from the console: the message from the manufacturer byte on, ended by F7.
    void activate(const unsigned char* data) override;
    // The same with its length known; nothing past length is read.
    void spread(const quint8* data, int length);

    void setState(bool enabled);
    bool enabled() const { return mEnabled; }
    // Halting (a whole-console synchronisation): requests stop while the count is above 0.
    void halt();
    void resume();
    int haltCount() const { return mHaltCount; }
    int requestCount() const { return mRequestCount; }
    int usage(int group) const { return mUsage.value(MeterLayout::groupKey(group), 0); }
    CMeterObserverElement* element(int slot) const;

    QTimer* requestTimer() const { return mRequestTimer; }
    QTimer* updateTimer() const { return mUpdateTimer; }
    QTimer* pointTimer() const { return mPointTimer; }

signals:
    void meterUpdate();
    void meterReset();
    void peakHoldChanged(int on);
    void inpPointChanged(int point);
    void outPointChanged(int point);
    void cuePointChanged(int point);

public slots:
    void postMeterRequest();
    void postMeterRequest(quint32 key);
    void postMeterStopRequest();
    void updateMeter();
    void handlePeakHoldChanged(int on);
    void handleMeterPointChanged(int point);
    void handleResetMeter(bool online);
    void changeMeterPoint();

private:
    static void updateMeter_bridge(QObject* target);
    static void startMeterRequestTimer_bridge(QObject* target);
    void startMeterRequestTimer();
    CMeterObserverElement* makeElement(int slot, int element, int param);
    bool sending() const { return mEnabled && mHaltCount == 0 && mRequestCount > 0; }

    ToralIMemAPI& mApi;
    CSimpleNotifier* mPeakHoldNotifier = nullptr;
    CSimpleNotifier* mInputPointNotifier = nullptr;
    CSimpleNotifier* mOutputPointNotifier = nullptr;
    std::array<CMeterObserverElement*, MeterLayout::kSlots> mElements{};
    QMap<quint32, int> mUsage;
    int mHaltCount = 0;
    std::atomic<int> mRequestCount{0};
    bool mLastOnline = true;
    bool mEnabled = true;
    QTimer* mRequestTimer = nullptr;
    QTimer* mUpdateTimer;
    QTimer* mPointTimer;
    std::atomic<bool> mUpdatePending{false};
};
