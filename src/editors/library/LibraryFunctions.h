// Entry lookup and the small helpers that every library and scene page shares.
#pragma once

#include <QString>

class ILibAccessor;
class IMemAPI;
class QObject;
class QWidget;

namespace NSLibrary {

// The library kinds a page shows.
enum ELibKind : int {
    kLibScene = 0,
    kLibInputPatch = 1,
    kLibOutputPatch = 2,
    kLibInputChannel = 3,
    kLibOutputChannel = 4,
    kLibInputEQ = 5,
    kLibOutputEQ = 6,
    kLibDynamics = 7,
    kLibGEQ = 8,
    kLibEffect = 9,
    kLibHeadAmp = 10,
};

// The entry object of (kind, entry, side); null when the memory interface refuses or has none.
QObject* getLibInfo(IMemAPI& memAPI, int kind, int entry, bool fileSide);
ILibAccessor* getLibAccessor(IMemAPI& memAPI, int kind, int entry, bool fileSide);
ILibAccessor* getLibAccessor(QObject* info);
// Drops the undo records of every user entry of the kind on one side; true when every lookup
// succeeded.
bool clearAllUndo(IMemAPI& memAPI, int kind, bool fileSide);
// Both sides, file side first; true when both succeeded.
bool clearAllUndo(IMemAPI& memAPI, int kind);
// The library's display name; empty for a kind without one.
QString libName(int kind);
// The kind as a library file names it ("Scene Library" for scenes); "??? Library" for a kind
// without one.
QString documentKindName(int kind);
// The entry number in the three digits of the store questions: 5 reads 005.
QString entryNumberText(int entry);
// The refusal of an edit or a store on a protected entry, the entry named as the store questions
// name it ("Scene #002 is protected."), in a box wide enough to show its title.
QString protectedText(int kind, int entry);
void refuseProtected(QWidget* parent, int kind, int entry);
// The stored user preference as a truth value; absent preferences give fallback.
bool preferenceOn(IMemAPI& memAPI, int id, bool fallback);

} // namespace NSLibrary

namespace LibTemplateHelpers {

// The effect entries 55 to 57 are reserved: never offered for recall.
bool isEffectReservedLibrary(const QObject* info);

} // namespace LibTemplateHelpers
