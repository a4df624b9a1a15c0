/*
 * Keeps the console's version answers and takes the user offline when the memory version is
 * missing or not accepted in time. startTimeOutTimer() sets a deadline and arms a look; lookIn()
 * arms itself again until the deadline has passed, then checkVersion() decides and posts the
 * warning. Answer, version and deadline are atomic because threads share them.
 */
#include "ConsoleVersionInfo.h"

#include "IMemAPIWidgetSide.h"
#include "K9Version.h"
#include "MainThread.h"
#include "ProtocolClock.h"
#include "TMarshallEvent.h"
#include "ToralIMemAPI.h"

#include <algorithm>

namespace {

constexpr quint8 kHighestUnit = 1;

// Built on first use, so setPresenter() works however early it is called. Until then the function
// is empty and showVersionError() turns to the widget side.
MemVersionInfo::Presenter& presenter() {
    static MemVersionInfo::Presenter instance;
    return instance;
}

} // namespace

bool FirmVersionInfo::setVersion(quint8 unit, const QString& text) {
    if (unit > kHighestUnit)
        return false;
    mVersions.insert(unit, text);
    return true;
}

bool MemVersionInfo::setVersion(quint32 version) {
    mVersion.store(version);
    return true;
}

void MemVersionInfo::startTimeOutTimer() {
    ToralIMemAPI* api = mMemAPI;
    if (!api)
        return;
    // A second request moves the deadline under a look already armed. With requests at 0 and 1000
    // ms the deadline becomes 4000; the look at 3000 finds 1000 ms left and arms another.
    mDeadlineMs.store(api->protocolClock().nowMs() + kTimeOutMs);
    // The look belongs to the GUI thread; a request sent elsewhere arms it there.
    QMetaObject::invokeMethod(this, [this] { lookIn(kTimeOutMs); });
}

void MemVersionInfo::lookIn(std::int64_t inMs) {
    if (mLookArmed || !mMemAPI)
        return;
    mLookArmed = true;
    mMemAPI->protocolClock().callLater(static_cast<int>(std::max<std::int64_t>(1, inMs)), this, [this] {
        // Cleared first, or the lookIn() call below would return at once and the check would never
        // come.
        mLookArmed = false;
        const std::int64_t deadline = mDeadlineMs.load();
        if (deadline < 0 || !mMemAPI)
            return;
        // The console has its full three seconds: a coarse timer may come early.
        const std::int64_t now = mMemAPI->protocolClock().nowMs();
        if (now < deadline)
            lookIn(deadline - now);
        else
            checkVersion();
    });
}

void MemVersionInfo::setPresenter(Presenter show) {
    presenter() = std::move(show);
}

QString MemVersionInfo::incompatibleText() {
    return QStringLiteral("The console firmware is not compatible with this version of " K9RX_PROGRAM_NAME
                          ".\n"
                          "Please upgrade the console.");
}

QString MemVersionInfo::noResponseText() {
    return QStringLiteral("The console does not respond.\n"
                          "Please confirm the connection or the compatibility of the console firmware.");
}

void MemVersionInfo::checkVersion() {
    mDeadlineMs.store(-1);
    if (!mMemAPI || !IMemAPI::onlineBothWays(mMemAPI->MAPI_online()))
        return;
    // Both are tested because setVersion() does not touch the received flag: a version number
    // alone does not count as an answer.
    if (mReceived.load() && mVersion.load() == kAcceptedVersion)
        return;
    // Takes away just the user's online bit; the other bits of the word stay as they are.
    mMemAPI->MAPI_setOnline(mMemAPI->MAPI_online() & ~IMemAPI::kOnlineUser);
    TMarshallEvent::post(new TMarshallEvent(this, &MemVersionInfo::showVersionError_bridge));
}

void MemVersionInfo::showVersionError_bridge(QObject* target) {
    if (auto* info = qobject_cast<MemVersionInfo*>(target))
        info->showVersionError();
}

void MemVersionInfo::showVersionError() {
    if (!NS_Utilities::mainThreadRunning() || !mMemAPI)
        return;
    // An open pop-up is closed first; one that stays open keeps the box away.
    IMemAPIWidgetSide* side = IMemAPIWidgetSide::current();
    if (side && !side->closePopup())
        return;
    const QString text = mReceived.load() ? incompatibleText() : noResponseText();
    if (presenter()) {
        presenter()(text);
        return;
    }
    if (side)
        side->showVersionWarning(*mMemAPI, text);
}
