/*
 * Keeps the console's meter data flowing to the widgets that asked for it. request() counts askers
 * per group and in total; the first one registers the proxy, posts the requests and starts the
 * update cycle. Arriving messages pass through activate() and spread() into the elements as
 * samples, while updateMeter() separately tells the elements when to refresh, so arrival and
 * display run at their own pace. The enabled flag, the halt count and the total together decide in
 * sending() whether requests go out. Both repeating cycles end by themselves once the total is 0.
 */
#include "TMeterObserverProxy.h"

#include "CMeterObserverElement.h"
#include "CSimpleNotifier.h"
#include "IPrefsQuery.h"
#include "MainThread.h"
#include "MemAPILockGuard.h"
#include "PreferenceIds.h"
#include "TMarshallEvent.h"
#include "TMemProxy.h"
#include "ToralIMemAPI.h"

#include <QTimer>

using namespace NS_MemAPIResult;

TMeterObserverProxy::TMeterObserverProxy(ToralIMemAPI& memAPI)
    : mApi(memAPI), mUpdateTimer(new QTimer(this)), mPointTimer(new QTimer(this)) {
    // Single shot, because updateMeter() starts it again itself; a cycle with no requests left
    // simply isn't restarted.
    mUpdateTimer->setSingleShot(true);
    mUpdateTimer->setInterval(kUpdateMs);
    connect(mUpdateTimer, &QTimer::timeout, this, &TMeterObserverProxy::updateMeter);
    mPointTimer->setSingleShot(true);
    mPointTimer->setInterval(kPointChangeMs);
    connect(mPointTimer, &QTimer::timeout, this, &TMeterObserverProxy::changeMeterPoint);

    mApi.MAPI_signalSlot(SIGNAL(onlineChanged(bool)), this, SLOT(handleResetMeter(bool)), true);
    mPeakHoldNotifier =
        CSimpleNotifier::Create(mApi, this, QStringLiteral("00kSetupMeterSetup/kMeterSetupPeakHold"), 0,
                                SLOT(handlePeakHoldChanged(int)));
    mInputPointNotifier =
        CSimpleNotifier::Create(mApi, this, QStringLiteral("00kSetupMeterSetup/kMeterSetupInpPoint"), 0,
                                SLOT(handleMeterPointChanged(int)));
    mOutputPointNotifier =
        CSimpleNotifier::Create(mApi, this, QStringLiteral("00kSetupMeterSetup/kMeterSetupOutPoint"), 0,
                                SLOT(handleMeterPointChanged(int)));
    // Level meters are on unless the preferences say off.
    if (IPrefsQuery* prefs = mApi.MAPI_prefs()) {
        const QVariant on = prefs->getProperty(NS_Prefs::kLevelMeterMode);
        // A missing setting has to be tested for separately, since an invalid QVariant converts to
        // 0 and would read as off.
        mEnabled = !on.isValid() || on.toInt() != 0;
    }
}

TMeterObserverProxy::~TMeterObserverProxy() {
    MemAPILockGuard lock(mApi);
    if (mEnabled && mHaltCount == 0)
        postMeterStopRequest();
    // From here on sending() and spread() turn away whatever still comes in while the members are
    // being deleted.
    ++mHaltCount;
    delete mRequestTimer;
    mRequestTimer = nullptr;
    delete mPeakHoldNotifier;
    delete mInputPointNotifier;
    delete mOutputPointNotifier;
    // The elements get no parent when they are made, so this array owns them and they stay until
    // here, even after their last widget has let go.
    for (CMeterObserverElement*& e : mElements) {
        delete e;
        e = nullptr;
    }
}

CMeterObserverElement* TMeterObserverProxy::element(int slot) const {
    // Null stands both for a slot out of range and for one that no widget has asked for yet.
    return slot >= 0 && slot < MeterLayout::kSlots ? mElements[static_cast<std::size_t>(slot)] : nullptr;
}

// Builds the element for a slot on its first request. The signals report later changes only, so
// the current peak hold and metering point are handed over directly. The caller must pass a slot
// that is in range and still empty, or the element already there would be lost.
CMeterObserverElement* TMeterObserverProxy::makeElement(int slot, int element, int param) {
    auto* e = new CMeterObserverElement(&mApi, MeterLayout::isInverted(element, param));
    connect(this, &TMeterObserverProxy::meterUpdate, e, &CMeterObserverElement::updateMeter);
    connect(this, &TMeterObserverProxy::meterReset, e, &CMeterObserverElement::resetMeter);
    connect(this, &TMeterObserverProxy::peakHoldChanged, e, &CMeterObserverElement::peakHoldChange);
    e->peakHoldChange(mPeakHoldNotifier ? mPeakHoldNotifier->getValue() : 0);
    switch (MeterLayout::positionOf(element)) {
    case MeterLayout::Position::Input:
        connect(this, &TMeterObserverProxy::inpPointChanged, e, &CMeterObserverElement::positionChange);
        e->setInitialPosition(mInputPointNotifier ? mInputPointNotifier->getValue() : 0);
        break;
    case MeterLayout::Position::Output:
        connect(this, &TMeterObserverProxy::outPointChanged, e, &CMeterObserverElement::positionChange);
        e->setInitialPosition(mOutputPointNotifier ? mOutputPointNotifier->getValue() : 0);
        break;
    case MeterLayout::Position::None:
        break;
    }
    mElements[static_cast<std::size_t>(slot)] = e;
    return e;
}

// Counts a widget in or out and connects or disconnects it. A null widget, one that is no QObject
// or an unknown meter fails before anything is counted.
int32_t TMeterObserverProxy::request(bool on, TMemProxyBasic* widget, int element, int param, int channel) {
    MemAPILockGuard lock(mApi);
    const int slot = MeterLayout::slotOf(element, param, channel);
    auto* object = dynamic_cast<QObject*>(widget);
    if (!object || slot < 0)
        return kFail;
    CMeterObserverElement* e = mElements[static_cast<std::size_t>(slot)];
    if (!e)
        e = makeElement(slot, element, param);
    else
        e->markDirty();
    // Dropped for both directions: letting go needs it, and asking twice would otherwise connect
    // twice and deliver each trigger two times.
    disconnect(e, SIGNAL(trigger(const quint8*, int, quint32)), object,
               SLOT(process(const quint8*, int, quint32)));
    const quint32 key = MeterLayout::groupKey(MeterLayout::groupOfSlot(slot));
    // Counted per group, because the console is asked for whole groups: two widgets on one group
    // give 1 and then 2, and only the step to 1 can cause a request.
    const int count = mUsage.value(key, 0) + (on ? 1 : -1);
    // A widget that lets go of a meter it never asked for does not count below nothing.
    mUsage.insert(key, qMax(0, count));
    if (on) {
        // Connected first, so the widget already gets the update that starts the cycle.
        connect(e, SIGNAL(trigger(const quint8*, int, quint32)), object,
                SLOT(process(const quint8*, int, quint32)));
        // The total must be raised before the calls below, as both postMeterRequest() and
        // updateMeter() do nothing while it is 0.
        if (mRequestCount++ == 0) {
            mApi.MAPI_registerObserver(nullptr, IMemAPI::kMeterObserverKey, this);
            postMeterRequest();
            updateMeter();
        } else if (count == 1) {
            // Other groups are in use already and the repeat cycle covers them, so only the group
            // that has just come into use is asked for.
            postMeterRequest(key);
        }
    } else if (mRequestCount > 0 && --mRequestCount == 0) {
        // No stop message goes out here; the requests are just not repeated, since the timer
        // handlers find a total of 0.
        mApi.MAPI_unregisterObserver(nullptr, IMemAPI::kMeterObserverKey);
    }
    return kOk;
}

void TMeterObserverProxy::activate(const unsigned char* data) {
    if (!data)
        return;
    // The reader hands over whole messages only: data bytes ended by F7.
    int length = 0;
    while (data[length] < 0x80)
        ++length;
    // The ending byte is counted in: for 43 10 F7 the loop stops at 2 and 3 bytes are passed on.
    spread(data, length + 1);
}

void TMeterObserverProxy::spread(const quint8* d, int length) {
    MemAPILockGuard lock(mApi);
    if (!mEnabled || mHaltCount > 0)
        return;
    // Values for slots without an element are dropped, so a group may carry more meters than are
    // shown.
    MeterLayout::spreadData(d, length, [this](int slot, quint8 value) {
        if (CMeterObserverElement* e = mElements[static_cast<std::size_t>(slot)])
            e->sample(0, value);
    });
}

// Asks for all groups in use and arms the timer whose timeout calls this again. When sending is
// off it returns without arming, and the cycle rests until request(), resume() or setState()
// starts it anew.
void TMeterObserverProxy::postMeterRequest() {
    MemAPILockGuard lock(mApi);
    if (!sending())
        return;
    quint8 message[MeterLayout::kRequestLength];
    for (auto it = mUsage.constBegin(); it != mUsage.constEnd(); ++it) {
        // Groups that were let go stay in the map with a count of 0.
        if (it.value() > 0) {
            const int n =
                MeterLayout::requestMessage(message, mApi.deviceNumber(), MeterLayout::groupOfKey(it.key()));
            mApi.MAPI_writeMIDI(message, n);
        }
    }
    // A QTimer may only be started from its own thread, so a call from elsewhere posts the start
    // to the main thread.
    if (NS_Utilities::mainThreadRunning())
        startMeterRequestTimer();
    else
        TMarshallEvent::post(new TMarshallEvent(this, &TMeterObserverProxy::startMeterRequestTimer_bridge));
}

void TMeterObserverProxy::postMeterRequest(quint32 key) {
    MemAPILockGuard lock(mApi);
    if (!sending() || mUsage.value(key, 0) <= 0)
        return;
    quint8 message[MeterLayout::kRequestLength];
    const int n = MeterLayout::requestMessage(message, mApi.deviceNumber(), MeterLayout::groupOfKey(key));
    mApi.MAPI_writeMIDI(message, n);
}

// Doesn't ask sending(), because setState() has already cleared the flag when it calls this.
void TMeterObserverProxy::postMeterStopRequest() {
    MemAPILockGuard lock(mApi);
    quint8 message[MeterLayout::kRequestLength];
    const int n = MeterLayout::stopMessage(message, mApi.deviceNumber());
    mApi.MAPI_writeMIDI(message, n);
}

void TMeterObserverProxy::startMeterRequestTimer_bridge(QObject* target) {
    if (auto* proxy = qobject_cast<TMeterObserverProxy*>(target))
        proxy->startMeterRequestTimer();
}

void TMeterObserverProxy::startMeterRequestTimer() {
    // The last widget may have let go between the posting of the event and its arrival.
    if (mRequestCount <= 0)
        return;
    if (!mRequestTimer) {
        mRequestTimer = new QTimer(this);
        mRequestTimer->setSingleShot(true);
        mRequestTimer->setInterval(kRequestMs);
        connect(mRequestTimer, &QTimer::timeout, this, qOverload<>(&TMeterObserverProxy::postMeterRequest));
    }
    // A running timer is left alone, so a further request 3 s into the interval doesn't push the
    // next repeat beyond the 8 s.
    if (!mRequestTimer->isActive())
        mRequestTimer->start();
}

void TMeterObserverProxy::updateMeter_bridge(QObject* target) {
    if (auto* proxy = qobject_cast<TMeterObserverProxy*>(target))
        proxy->updateMeter();
}

void TMeterObserverProxy::updateMeter() {
    if (mRequestCount <= 0)
        return;
    if (!NS_Utilities::mainThreadRunning()) {
        // However many calls come from other threads, only one event is under way at a time.
        if (!mUpdatePending.exchange(true))
            TMarshallEvent::post(new TMarshallEvent(this, &TMeterObserverProxy::updateMeter_bridge));
        return;
    }
    // Cleared before the signal, so that a call arriving during the emission can post a new event.
    mUpdatePending.store(false);
    emit meterUpdate();
    mUpdateTimer->start();
}

void TMeterObserverProxy::setState(bool enabled) {
    MemAPILockGuard lock(mApi);
    if (enabled == mEnabled)
        return;
    // Set before the request below, which tests it through sending().
    mEnabled = enabled;
    // While halted only the flag changes; resume() reads it when the last halt ends.
    if (mHaltCount > 0)
        return;
    if (enabled) {
        postMeterRequest();
    } else {
        postMeterStopRequest();
        emit meterReset();
    }
}

// Halts nest: after two calls the stop message has gone out once, and requests start again only
// with the second resume().
void TMeterObserverProxy::halt() {
    MemAPILockGuard lock(mApi);
    if (mEnabled && mHaltCount == 0)
        postMeterStopRequest();
    ++mHaltCount;
}

void TMeterObserverProxy::resume() {
    MemAPILockGuard lock(mApi);
    if (mHaltCount == 0)
        return;
    --mHaltCount;
    if (mEnabled && mHaltCount == 0)
        postMeterRequest();
}

// Resets the meters on a change in either direction. The remembered state starts as online, so a
// first report of online does nothing.
void TMeterObserverProxy::handleResetMeter(bool online) {
    if (online != mLastOnline)
        emit meterReset();
    mLastOnline = online;
}

void TMeterObserverProxy::handlePeakHoldChanged(int) {
    emit peakHoldChanged(mPeakHoldNotifier ? mPeakHoldNotifier->getValue() : 0);
}

void TMeterObserverProxy::handleMeterPointChanged(int) {
    // Starting a running timer restarts it, so changes at 0 and 150 ms lead to one
    // changeMeterPoint() at 350 ms.
    mPointTimer->start();
}

void TMeterObserverProxy::changeMeterPoint() {
    if (!mInputPointNotifier || !mOutputPointNotifier)
        return;
    // Both points are sent, since the shared timer doesn't tell which of them changed.
    emit inpPointChanged(mInputPointNotifier->getValue());
    emit outPointChanged(mOutputPointNotifier->getValue());
}
