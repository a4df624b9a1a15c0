/*
 * Keeps a table of editor windows under a text key made of name and number, and opens one when
 * asked for it by that key. registerWindow fills the table; open looks an entry up under the same
 * mutex, then posts its class id and number to the GUI thread as one text, which openEditor_bridge
 * splits again and hands to doOpenAnEditor. The form "id;number" must therefore stay the same on
 * both sides.
 */
#include "WindowControl.h"

#include "IMemAPIWidgetSide.h"
#include "IPrefsQuery.h"
#include "MainThread.h"
#include "NS_SyncUtil.h"
#include "PreferenceIds.h"
#include "TMarshallEvent.h"
#include "ToralIMemAPI.h"
#include "ToralIMemAPIQObject.h"

#include <QMutexLocker>
#include <QStringList>

#include <cstring>

namespace {

QString windowKey(const QByteArray& name, int number) {
    return QString::fromLatin1(name) + QLatin1Char(';') + QString::number(number);
}

// Runs on the GUI thread; the memory interface's own object finds the memory interface.
void openEditor_bridge(QObject* target, QString* text) {
    auto* object = qobject_cast<ToralIMemAPIQObject*>(target);
    auto* api = object ? dynamic_cast<ToralIMemAPI*>(object->memAPI()) : nullptr;
    if (!api || !text)
        return;
    const QStringList parts = text->split(QLatin1Char(';'));
    if (parts.size() != 2)
        return;
    api->doOpenAnEditor(QUuid(parts[0]), parts[1].toInt());
}

} // namespace

bool WindowControl::registerWindow(const char* name, const QUuid& clsid, int index, quint16 number) {
    if (!name || std::strlen(name) != NS_SyncUtil::kNameSize)
        return false;
    QMutexLocker locker(&mLock);
    // Registering the same name and number again replaces the earlier entry.
    mWindows.insert(windowKey(QByteArray(name), number), qMakePair(clsid, index));
    return true;
}

QMap<QString, QPair<QUuid, int>> WindowControl::registrations() const {
    QMutexLocker locker(&mLock);
    return mWindows;
}

bool WindowControl::fromConsole() {
    IPrefsQuery* prefs = mMemAPI.MAPI_prefs();
    return prefs && prefs->getProperty(NS_Prefs::kWindowControl).toBool();
}

void WindowControl::open(const QByteArray& name, int number) {
    // An unregistered key yields a default pair with a null id, and nothing is posted. The inner
    // scope releases the lock before the post. Index 0 is posted as 1; openEditor, too, takes
    // subIds from 1 up.
    QPair<QUuid, int> entry;
    {
        QMutexLocker locker(&mLock);
        entry = mWindows.value(windowKey(name, number));
    }
    if (!entry.first.isNull())
        TMarshallEvent::post(new TMarshallEvent(
            mMemAPI.MAPI_qself(), &openEditor_bridge,
            new QString(entry.first.toString() + QLatin1Char(';') + QString::number(entry.second + 1))));
}

void WindowControl::openEditor(const QUuid& clsid, int subId) {
    IMemAPIWidgetSide* side = IMemAPIWidgetSide::current();
    if (!NS_Utilities::mainThreadRunning() || !side || subId <= 0)
        return;
    side->openEditor(mMemAPI, clsid, subId);
}
