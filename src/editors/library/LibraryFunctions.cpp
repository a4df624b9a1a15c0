/*
 * Looks up library entries through the memory interface and supplies the names, messages and
 * preference reads that go with them. The entry lookups all rest on MAPI_getLibInfo(), where 0
 * means success and the caller passes null for an answer it does not want. Apart from a constant
 * name table nothing is stored here, so each call asks the memory interface anew.
 */
#include "LibraryFunctions.h"

#include "CToralLibInfoBase.h"
#include "IMemAPI.h"
#include "IPrefsQuery.h"
#include "PlatformUi.h"
#include "TLibData.h"

#include <QCoreApplication>
#include <QVariant>

namespace NSLibrary {

QObject* getLibInfo(IMemAPI& memAPI, int kind, int entry, bool fileSide) {
    QObject* info = nullptr;
    if (memAPI.MAPI_getLibInfo(kind, static_cast<short>(entry), &info, nullptr, fileSide, 0) != 0)
        return nullptr;
    return info;
}

ILibAccessor* getLibAccessor(QObject* info) {
    // The cast gives null both for a null object and for one of another class, so callers may pass
    // the result of a failed lookup.
    auto* base = qobject_cast<CToralLibInfoBase*>(info);
    return base ? base->libAccessor() : nullptr;
}

ILibAccessor* getLibAccessor(IMemAPI& memAPI, int kind, int entry, bool fileSide) {
    return getLibAccessor(getLibInfo(memAPI, kind, entry, fileSide));
}

bool clearAllUndo(IMemAPI& memAPI, int kind, bool fileSide) {
    IMemAPI::TLibData bounds;
    if (memAPI.MAPI_getLibInfo(kind, 0, nullptr, &bounds, fileSide, 0) != 0)
        return false;
    bool allFound = true;
    // Read-only entries are left out: with lastReadOnly 2 and lastEntry 5, entries 3, 4 and 5 are
    // cleared. An empty range returns true.
    for (int entry = bounds.lastReadOnly + 1; entry <= bounds.lastEntry; ++entry) {
        QObject* info = nullptr;
        if (memAPI.MAPI_getLibInfo(kind, static_cast<short>(entry), &info, nullptr, fileSide, 0) != 0) {
            // A failed lookup spoils the result but does not stop the loop, so the remaining
            // entries are still cleared.
            allFound = false;
            continue;
        }
        // A lookup that succeeds without an object does not count as a failure.
        if (info)
            info->setProperty("lib_clear_undo", QVariant(true));
    }
    return allFound;
}

bool clearAllUndo(IMemAPI& memAPI, int kind) {
    // Both calls are made before their results are combined; joining the calls themselves with &&
    // would skip the console side after a failure on the file side.
    const bool file = clearAllUndo(memAPI, kind, true);
    const bool console = clearAllUndo(memAPI, kind, false);
    return file && console;
}

namespace {

// The kinds' display names; a library file names its kind by the second name where it has one.
struct KindName {
    int kind;
    const char* display;
    const char* document;
};
constexpr KindName kKindNames[] = {
    {kLibScene, "Scene Memory", "Scene Library"},
    {kLibInputChannel, "Input Channel Library", nullptr},
    {kLibOutputChannel, "Output Channel Library", nullptr},
    {kLibInputEQ, "Input EQ Library", nullptr},
    {kLibOutputEQ, "Output EQ Library", nullptr},
    {kLibDynamics, "Dynamics Library", nullptr},
    {kLibGEQ, "GEQ Library", nullptr},
    {kLibEffect, "Effect Library", nullptr},
};

// Kinds that are not in the table, such as kLibInputPatch, give null, and the callers choose their
// own fallback text.
const KindName* kindName(int kind) {
    for (const KindName& k : kKindNames)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

} // namespace

QString libName(int kind) {
    const KindName* k = kindName(kind);
    return k ? QString::fromLatin1(k->display) : QString();
}

QString documentKindName(int kind) {
    const KindName* k = kindName(kind);
    if (!k)
        return QStringLiteral("??? Library");
    return QString::fromLatin1(k->document ? k->document : k->display);
}

QString entryNumberText(int entry) {
    // Three is the least width, not a limit: 1234 stays 1234.
    return QStringLiteral("%1").arg(entry, 3, 10, QLatin1Char('0'));
}

QString protectedText(int kind, int entry) {
    const QString name = libName(kind);
    // The blank belongs to the name, so a kind without a name starts with the number sign: "#005
    // is protected." against "Dynamics Library #005 is protected."
    return QCoreApplication::translate("NSLibrary", "%1 is protected.")
        .arg((name.isEmpty() ? QString() : name + QLatin1Char(' ')) + QLatin1Char('#') +
             entryNumberText(entry));
}

void refuseProtected(QWidget* parent, int kind, int entry) {
    PlatformUi::current().messageBoxWithMinimumWidth(
        QMessageBox::Critical, parent, QCoreApplication::translate("NSLibrary", "Error"),
        protectedText(kind, entry), QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok,
        PlatformUi::kTitledBoxMinimumWidth);
}

bool preferenceOn(IMemAPI& memAPI, int id, bool fallback) {
    IPrefsQuery* prefs = memAPI.MAPI_prefs();
    if (!prefs)
        return fallback;
    const QVariant value = prefs->getProperty(id);
    // An invalid variant converts to false, so it is tested first; otherwise a missing preference
    // would override a fallback of true.
    return value.isValid() ? value.toBool() : fallback;
}

} // namespace NSLibrary

namespace LibTemplateHelpers {

bool isEffectReservedLibrary(const QObject* info) {
    if (!info)
        return false;
    // A missing property converts to 0, which lies outside the range, so such an entry counts as
    // not reserved.
    const int entry = info->property("lib_index_buffer").toInt();
    return entry >= 55 && entry <= 57;
}

} // namespace LibTemplateHelpers
