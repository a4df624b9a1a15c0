// Window control and channel operations asked for by the console.
#include "IMemAPIWidgetSide.h"
#include "IPrefsQuery.h"
#include "MainThread.h"
#include "NS_SyncUtil.h"
#include "TMarshallEvent.h"
#include "ToralIMemAPI.h"
#include "ToralIMemAPIQObject.h"

#include <QStringList>

#include <cstring>

using namespace NS_MemAPIResult;
using namespace NS_SyncUtil;

namespace {

constexpr int kPrefWindowControl = 10;

// Joins name and number with a semicolon. Registration and lookup must both build their keys here,
// or a registered window is not found.
QString windowKey(const QByteArray& name, int number) {
    return QString::fromLatin1(name) + QLatin1Char(';') + QString::number(number);
}

void openEditor_bridge(QObject* target, QString* text) {
    auto* object = qobject_cast<ToralIMemAPIQObject*>(target);
    auto* api = object ? dynamic_cast<ToralIMemAPI*>(object->memAPI()) : nullptr;
    if (!api || !text)
        return;
    // The text is the class id, a semicolon and the sub-id. A QUuid's text holds no semicolon, so
    // a well-formed request gives exactly two parts.
    const QStringList parts = text->split(QLatin1Char(';'));
    if (parts.size() != 2)
        return;
    api->doOpenAnEditor(QUuid(parts[0]), parts[1].toInt());
}

} // namespace

int32_t ToralIMemAPI::MAPI_registerWindowControl(const char* name, const QUuid& clsid, int index,
                                                 quint16 number) {
    if (!name || std::strlen(name) != kNameSize)
        return kFail;
    QMutexLocker locker(&mLock);
    // Registering the same name and number again replaces the earlier entry.
    mWindowControls.insert(windowKey(QByteArray(name), number), qMakePair(clsid, index));
    return kOk;
}

int32_t ToralIMemAPI::MAPI_sendWindowControl(const char*, quint16) {
    return kNotImplemented;
}

// Returns a copy taken under the lock, so the caller can walk it while registrations go on.
QMap<QString, QPair<QUuid, int>> ToralIMemAPI::windowControlRegistrations() {
    QMutexLocker locker(&mLock);
    return mWindowControls;
}

bool ToralIMemAPI::windowControlFromConsole() {
    IPrefsQuery* prefs = MAPI_prefs();
    return prefs && prefs->getProperty(kPrefWindowControl).toBool();
}

bool ToralIMemAPI::windowCtrlMsg(const quint8* f, int length) {
    // Window name, number, and F7 right after it.
    if (!f || length != kNameSize + 3 || f[kNameSize + 2] != kEndOfSysEx)
        return false;
    int size = 0;
    // A zero byte ends the name early. Such a shortened name matches no entry, since registration
    // takes only names of the full size.
    while (size < kNameSize && f[size] != 0)
        ++size;
    const QByteArray name(reinterpret_cast<const char*>(f), size);
    // Two 7-bit halves, high one first: bytes 1 and 2 give 1 * 128 + 2 = 130.
    const int number = (f[8] << 7) | f[9];
    QPair<QUuid, int> entry;
    {
        QMutexLocker locker(&mLock);
        entry = mWindowControls.value(windowKey(name, number));
    }
    // An unregistered window leaves a null id and posts nothing, yet the message still counts as
    // handled. The index goes out plus one, so index 0 arrives as sub-id 1, because doOpenAnEditor
    // refuses anything below 1.
    if (!entry.first.isNull())
        TMarshallEvent::post(new TMarshallEvent(
            qself(), &openEditor_bridge,
            new QString(entry.first.toString() + QLatin1Char(';') + QString::number(entry.second + 1))));
    return true;
}

bool ToralIMemAPI::chCopyPasteMsg(const quint8* f, int length) {
    if (!f || length != kNameSize + 4 * 2 + 1)
        return false;
    // The position in this table is the operation code given to channelOperation, so the order
    // must stay in step with it.
    static const char* const kOperations[] = {"CHCOPY__", "CHPASTE_", "CHMOVE__", "CHCLEAR_"};
    int operation = -1;
    for (int i = 0; i < 4; ++i)
        if (std::memcmp(f, kOperations[i], kNameSize) == 0)
            operation = i;
    if (operation < 0)
        return false;
    const int g = (f[8] << 7) | f[9];
    const int a = (f[10] << 7) | f[11];
    const int b = (f[12] << 7) | f[13];
    const int c = (f[14] << 7) | f[15];
    // Counts as handled only when the operation itself answers 0.
    return channelOperation(operation, g, a, b, c) == 0;
}

// Does nothing off the main thread, which is why windowCtrlMsg posts an event instead of calling
// this directly.
void ToralIMemAPI::doOpenAnEditor(const QUuid& clsid, int subId) {
    IMemAPIWidgetSide* side = IMemAPIWidgetSide::current();
    if (!NS_Utilities::mainThreadRunning() || !side || subId <= 0)
        return;
    side->openEditor(*this, clsid, subId);
}
