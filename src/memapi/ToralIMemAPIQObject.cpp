#include "ToralIMemAPIQObject.h"

#include "IClientServices.h"
#include "IMemAPIWidgetSide.h"
#include "MainThread.h"
#include "MemAPILockGuard.h"
#include "StdIMemAPI.h"
#include "TMarshallEvent.h"
#include "ToralIMemAPI.h"

#include <QTimer>

namespace {

constexpr quint32 kUserOnline = 1;
constexpr quint32 kConsoleAnswers = 2;
constexpr quint32 kOnlineBoth = kUserOnline | kConsoleAnswers;
// A model change waits this long for an open modal window to close.
constexpr int kModalRetryMs = 500;

} // namespace

ToralIMemAPIQObject::ToralIMemAPIQObject(StdIMemAPI* memAPI)
    : mMemAPI(memAPI), mPresenceTimer(new QTimer(this)) {
    mPresenceTimer->setSingleShot(true);
    // The console counts as absent only after the whole time-out, never up to 5% early.
    mPresenceTimer->setTimerType(Qt::PreciseTimer);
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
    auto* toral = dynamic_cast<ToralIMemAPI*>(mMemAPI);
    if (mTerminated.load() || !toral)
        return false;
    return toral->eventFilter(watched, event);
}

void ToralIMemAPIQObject::doModelNameChange(int) {
    if (auto* toral = dynamic_cast<ToralIMemAPI*>(mMemAPI); toral && !mTerminated.load())
        toral->doModelNameChange();
}

void ToralIMemAPIQObject::doUpdateModel() {
    StdIMemAPI* api = mMemAPI;
    if (mTerminated.load() || !api || !api->MAPI_workspace(nullptr))
        return;
    MemAPILockGuard lock(*api);
    if (IMemAPIWidgetSide* side = IMemAPIWidgetSide::current(); side && side->modalWindowOpen()) {
        QTimer::singleShot(kModalRetryMs, this, &ToralIMemAPIQObject::doUpdateModel);
        return;
    }
    if (!NS_Utilities::mainThreadRunning()) {
        TMarshallEvent::post(new TMarshallEvent(this, &ToralIMemAPIQObject::doUpdateModel_bridge));
        return;
    }
    IClientServices* services = api->MAPI_cs();
    if (!services)
        return;
    // The windows' layout depends on the console variant.
    api->MAPI_setIgnoreIntermediateChanges(true);
    services->CS_closeEditor(nullptr);
    services->CS_reopenDefaultEditors(false);
    api->MAPI_setIgnoreIntermediateChanges(false);
}

void ToralIMemAPIQObject::doUpdateModel_bridge(QObject* target) {
    if (auto* object = qobject_cast<ToralIMemAPIQObject*>(target))
        object->doUpdateModel();
}

void ToralIMemAPIQObject::toggleBlinkOnOffState() {
    if (mMemAPI)
        mMemAPI->toggleBlinkState();
}

void ToralIMemAPIQObject::incomingMidiData() {
    StdIMemAPI* api = mMemAPI;
    if (mTerminated.load() || !api || api->closingDown())
        return;
    MemAPILockGuard lock(*api);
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
    MemAPILockGuard lock(*api);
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
    MemAPILockGuard lock(*api);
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

void ToralIMemAPIQObject::doKillUndo(int) {
    if (mMemAPI && !mTerminated.load())
        mMemAPI->MAPI_flushUndoBuffers();
}

void ToralIMemAPIQObject::doFrequencyChangedNotifications(int) {
    if (mMemAPI && !mTerminated.load())
        mMemAPI->MAPI_forceRecursiveUpdate(nullptr);
}

void ToralIMemAPIQObject::emit_startSynchronize() {
    if (mTerminated.load() || !mMemAPI)
        return;
    if (!NS_Utilities::mainThreadRunning()) {
        TMarshallEvent::post(new TMarshallEvent(this, &ToralIMemAPIQObject::emit_startSynchronize_bridge));
        return;
    }
    emit startSynchronize();
}

void ToralIMemAPIQObject::emit_startSynchronize_bridge(QObject* target) {
    if (auto* object = qobject_cast<ToralIMemAPIQObject*>(target))
        object->emit_startSynchronize();
}

void ToralIMemAPIQObject::emit_synchronized() {
    if (mTerminated.load() || !mMemAPI)
        return;
    if (!NS_Utilities::mainThreadRunning()) {
        TMarshallEvent::post(new TMarshallEvent(this, &ToralIMemAPIQObject::emit_synchronized_bridge));
        return;
    }
    emit synchronized();
}

void ToralIMemAPIQObject::emit_synchronized_bridge(QObject* target) {
    if (auto* object = qobject_cast<ToralIMemAPIQObject*>(target))
        object->emit_synchronized();
}
