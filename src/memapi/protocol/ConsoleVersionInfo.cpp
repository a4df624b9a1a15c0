#include "ConsoleVersionInfo.h"

#include "IMemAPIWidgetSide.h"
#include "K9Version.h"
#include "MainThread.h"
#include "TMarshallEvent.h"
#include "ToralIMemAPI.h"

#include <QTimer>

namespace {

constexpr quint8 kHighestUnit = 1;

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

MemVersionInfo::MemVersionInfo(ToralIMemAPI* memAPI) : mMemAPI(memAPI), mTimer(new QTimer) {
    mTimer->setSingleShot(true);
    // The console has its full three seconds: a coarse timer may fire up to 5% early.
    mTimer->setTimerType(Qt::PreciseTimer);
    connect(mTimer, &QTimer::timeout, this, &MemVersionInfo::checkVersion);
}

MemVersionInfo::~MemVersionInfo() {
    mTimer->stop();
    delete mTimer;
}

bool MemVersionInfo::setVersion(quint32 version) {
    mVersion.store(version);
    return true;
}

void MemVersionInfo::startTimeOutTimer() {
    // The timer belongs to the GUI thread; a request sent elsewhere starts it there.
    QMetaObject::invokeMethod(mTimer, [timer = mTimer] {
        timer->setSingleShot(true);
        timer->start(kTimeOutMs);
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
    mTimer->stop();
    if (!mMemAPI || !IMemAPI::onlineBothWays(mMemAPI->MAPI_online()))
        return;
    if (mReceived.load() && mVersion.load() == kAcceptedVersion)
        return;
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
