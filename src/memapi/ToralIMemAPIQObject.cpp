#include "ToralIMemAPIQObject.h"

#include "MainThread.h"
#include "StdIMemAPI.h"
#include "TMarshallEvent.h"
#include "ToralIMemAPI.h"

#include <QTimer>

namespace {

constexpr quint32 kUserOnline = 1;
constexpr quint32 kConsoleAnswers = 2;
constexpr quint32 kOnlineBoth = kUserOnline | kConsoleAnswers;

class LockGuard {
public:
    explicit LockGuard(StdIMemAPI* memAPI) : mMemAPI(memAPI) { mMemAPI->MAPI_lock(true); }
    ~LockGuard() { mMemAPI->MAPI_lock(false); }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

private:
    StdIMemAPI* mMemAPI;
};

} // namespace

ToralIMemAPIQObject::ToralIMemAPIQObject(StdIMemAPI* memAPI)
    : mMemAPI(memAPI), mPresenceTimer(new QTimer(this)) {
    mPresenceTimer->setSingleShot(true);
    connect(mPresenceTimer, &QTimer::timeout, this, &ToralIMemAPIQObject::consoleNotResponding);
}

ToralIMemAPIQObject::~ToralIMemAPIQObject() = default;

void ToralIMemAPIQObject::terminate() {
    if (mTerminated.exchange(true))
        return;
    mMemAPI = nullptr;
    mPresenceTimer->stop();
}

bool ToralIMemAPIQObject::eventFilter(QObject* watched, QEvent* event) {
    return QObject::eventFilter(watched, event);
}

void ToralIMemAPIQObject::toggleBlinkOnOffState() {
    if (mMemAPI)
        mMemAPI->toggleBlinkState();
}

void ToralIMemAPIQObject::incomingMidiData() {
    StdIMemAPI* api = mMemAPI;
    if (mTerminated.load() || !api || api->closingDown())
        return;
    LockGuard lock(api);
    if (!NS_Utilities::mainThreadRunning()) {
        TMarshallEvent::post(new TMarshallEvent(this, &ToralIMemAPIQObject::incomingMidiData_bridge));
        return;
    }
    mPresenceTimer->start(kPresenceTimeoutMs);
    api->MAPI_setOnline(api->MAPI_online() | kConsoleAnswers);
    emit_mixerOnline();
}

void ToralIMemAPIQObject::incomingMidiData_bridge(QObject* target) {
    if (auto* object = qobject_cast<ToralIMemAPIQObject*>(target))
        object->incomingMidiData();
}

void ToralIMemAPIQObject::consoleNotResponding() {
    StdIMemAPI* api = mMemAPI;
    if (mTerminated.load() || !api)
        return;
    LockGuard lock(api);
    auto* toral = dynamic_cast<ToralIMemAPI*>(api);
    if (toral && toral->synchronisationRunning()) {
        mPresenceTimer->start(kPresenceTimeoutMs);
        return;
    }
    api->MAPI_setOnline(api->MAPI_online() & ~kConsoleAnswers);
    emit_mixerOnline();
}

void ToralIMemAPIQObject::emit_mixerOnline() {
    StdIMemAPI* api = mMemAPI;
    if (mTerminated.load() || !api)
        return;
    LockGuard lock(api);
    if (!NS_Utilities::mainThreadRunning()) {
        TMarshallEvent::post(new TMarshallEvent(this, &ToralIMemAPIQObject::emit_mixerOnline_bridge));
        return;
    }
    emit onlineChanged((api->MAPI_online() & kOnlineBoth) == kOnlineBoth);
}

void ToralIMemAPIQObject::emit_mixerOnline_bridge(QObject* target) {
    if (auto* object = qobject_cast<ToralIMemAPIQObject*>(target))
        object->emit_mixerOnline();
}

void ToralIMemAPIQObject::emit_selChLinkChanged() {
    if (mTerminated.load() || !mMemAPI)
        return;
    if (!NS_Utilities::mainThreadRunning()) {
        TMarshallEvent::post(new TMarshallEvent(this, &ToralIMemAPIQObject::emit_selChLinkChanged_bridge));
        return;
    }
    emit selChLinkChanged();
}

void ToralIMemAPIQObject::emit_selChLinkChanged_bridge(QObject* target) {
    if (auto* object = qobject_cast<ToralIMemAPIQObject*>(target))
        object->emit_selChLinkChanged();
}
