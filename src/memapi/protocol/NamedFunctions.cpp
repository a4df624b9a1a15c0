/*
 * Takes the console's named function messages apart and turns them into calls on the target.
 * process_otherdata looks the name up in a table and hands what follows it to fn_lib with the code
 * found. fn_lib passes channel operations and window control to their own parsers; for a library
 * function it finds the library by transfer name, then reads the numbers the code carries. Where a
 * function leads to several target calls, the operation comes first, then the attribute notice,
 * then the wake-up of the background task. Nothing is remembered between messages.
 */
#include "NamedFunctions.h"

#include "MemAPIResult.h"
#include "NS_LibCommands.h"
#include "NS_SyncUtil.h"
#include "SyncTables.h"

#include <QHash>

#include <cstring>

using namespace NS_MemAPIResult;
using namespace NS_SyncUtil;

namespace {

constexpr int kSceneKind = 0;
// Selective reception numbers of current data.
constexpr int kCurrentDataBase = 512;
constexpr int kHighSourceBase = 1024;
constexpr int kHighSourceOffset = 256;

// The names the editor understands; shared by every memory, built once.
const QHash<QByteArray, int>& functionTable() {
    static const QHash<QByteArray, int> table = {
        {"LibStr__", NamedFunctions::kFnStore},
        {"LibRcl__", NamedFunctions::kFnRecall},
        {"LibUnStr", NamedFunctions::kFnUndoStore},
        {"LibUnRcl", NamedFunctions::kFnUndoRecall},
        {"LibStrUd", NamedFunctions::kFnStoreUndo},
        {"LibRclUd", NamedFunctions::kFnRecallUndo},
        {"LibCpy__", NamedFunctions::kFnCopy},
        {"LibPst__", NamedFunctions::kFnPaste},
        {"LibClr__", NamedFunctions::kFnClear},
        {"LibCut__", NamedFunctions::kFnCut},
        {"LibIns__", NamedFunctions::kFnInsert},
        {"LibMov__", NamedFunctions::kFnMove},
        {"LibEdtUd", NamedFunctions::kFnEditUndo},
        {"LibAtrbt", NamedFunctions::kFnAttribute},
        {"WindCtrl", NamedFunctions::kFnWindowControl},
        {"ColUnStr", NamedFunctions::kFnCurrentUndoStore},
        {"ChCPMvCl", NamedFunctions::kFnChannelOperation},
    };
    return table;
}

// Bytes from the library name on, F7 included: the name and the numbers each code reads.
int expectedLength(int code) {
    switch (code) {
    case NamedFunctions::kFnAttribute:
        // Four 14-bit numbers and a five-byte value: 8 + 8 + 5 + 1 = 22.
        return kNameSize + 4 * 2 + 5 + 1;
    case NamedFunctions::kFnCopy:
    case NamedFunctions::kFnPaste:
    case NamedFunctions::kFnClear:
    case NamedFunctions::kFnCut:
    case NamedFunctions::kFnInsert:
    case NamedFunctions::kFnMove:
    case NamedFunctions::kFnEditUndo:
        return kNameSize + 3 * 2 + 1;
    case NamedFunctions::kFnWindowControl:
        return kNameSize + 2 + 1;
    case NamedFunctions::kFnChannelOperation:
        return kNameSize + 4 * 2 + 1;
    default:
        // Store, recall, their undos and the current data's undo store carry two numbers: 8 + 4 +
        // 1 = 13.
        return kNameSize + 2 * 2 + 1;
    }
}

// A name shorter than eight characters ends at a zero byte; a full one has no terminator, so the
// scan must also stop at kNameSize.
QByteArray nameOf(const quint8* bytes) {
    int size = 0;
    while (size < kNameSize && bytes[size] != 0)
        ++size;
    return QByteArray(reinterpret_cast<const char*>(bytes), size);
}

// The scene library's undo buffers and edits; clear acts on every library.
bool sceneOnly(int code) {
    // This range test leans on the enum's values, 5 to 13 without 9: a new code numbered in
    // between would become scene-only too.
    return code >= NamedFunctions::kFnStoreUndo && code <= NamedFunctions::kFnEditUndo &&
           code != NamedFunctions::kFnClear;
}

} // namespace

qint32 NamedFunctions::process_otherdata(const quint8* p, int length) {
    // The function byte, the name and at least F7.
    if (!p || length < 1 + kNameSize + 1)
        return kFail;
    const auto found = functionTable().constFind(nameOf(p + 1));
    if (found == functionTable().constEnd())
        return kFail;
    fn_lib(p + 1 + kNameSize, length - 1 - kNameSize, found.value());
    return kFail;
}

qint32 NamedFunctions::fn_lib(const quint8* f, int length, int code) {
    // The exact length keeps the fixed offsets read below inside the message, so a new field needs
    // its bytes added in expectedLength as well.
    if (!f || length != expectedLength(code))
        return kFail;
    // Channel operations and window control carry another name where the library's would stand, so
    // they must leave before the transfer name lookup.
    if (code == kFnChannelOperation) {
        chCopyPasteMsg(f, length);
        mTarget.alertTask();
        return kOk;
    }
    if (code == kFnWindowControl) {
        // A window the preferences do not allow is passed over, and the message still counts as
        // handled.
        if (mTarget.windowControlFromConsole())
            windowCtrlMsg(f, length);
        return kOk;
    }
    const TCAT_ID_Plus_LibKind* row = NS_SyncTables::findByTransferName(reinterpret_cast<const char*>(f));
    if (!row || code < kFnStore || code > kFnCurrentUndoStore)
        return kFail;
    const int kind = row->libKind;
    LibAction action;
    action.code = code;
    action.kind = kind;
    action.entry = number14(f + 8);
    // What this number means depends on the code: the source number for store and recall, the
    // element for an attribute.
    const int second = number14(f + 10);
    // The third number exists only in the forms that carry three or four.
    if (length >= kNameSize + 3 * 2 + 1)
        action.third = number14(f + 12);
    const bool library = kind >= 0;
    auto alert = [this] { mTarget.alertTask(); };
    // A negative kind counts as no library: these functions are accepted without effect, while
    // undo store, undo recall and the current data's undo store still queue a reception.
    if ((code == kFnStore || code == kFnRecall || code == kFnClear || code == kFnAttribute) && !library)
        return kOk;
    if (sceneOnly(code) && kind != kSceneKind)
        return kOk;
    switch (code) {
    case kFnStore:
    case kFnRecall:
        // Only store and recall split the source number into variant and channel; for the other
        // codes both stay 0 in the action. The attribute notice gets the number unsplit.
        NS_LibCommands::sourceToVariantChannel(kind, second, &action.variant, &action.channel);
        mTarget.libraryAction(action);
        mTarget.libraryAttributeChanged(kind, action.entry, second);
        alert();
        break;
    case kFnUndoStore:
        // The entry is queued for reception from the console instead of being passed on as a
        // library action.
        mTarget.pushSelectiveRecall(kind, action.entry);
        break;
    case kFnUndoRecall:
        // The scene kind has a single current data number, 512. For other kinds the source number
        // picks it: 5 becomes 5 + 512 = 517, while 1030, from the high range, becomes 1030 + 256 =
        // 1286.
        if (kind == kSceneKind)
            mTarget.pushSelectiveRecall(kind, kCurrentDataBase);
        else
            mTarget.pushSelectiveRecall(kind, second < kHighSourceBase ? second + kCurrentDataBase
                                                                       : second + kHighSourceOffset);
        break;
    case kFnStoreUndo:
        mTarget.libraryAction(action);
        mTarget.libraryAttributeChanged(kind, action.entry, second);
        break;
    case kFnRecallUndo:
        // The library's last number and undo state change with the recall undo: its pages follow.
        mTarget.libraryAction(action);
        mTarget.libraryAttributeChanged(kind, action.entry, second);
        alert();
        break;
    case kFnCopy:
    case kFnClear:
    case kFnCut:
    case kFnEditUndo:
        mTarget.libraryAction(action);
        mTarget.libraryAttributeChanged(kind, action.entry, 0);
        break;
    case kFnPaste:
    case kFnInsert:
        mTarget.libraryAction(action);
        // Paste and insert report the entry in the third number as changed, where copy, clear, cut
        // and edit undo report the first.
        mTarget.libraryAttributeChanged(kind, action.third, 0);
        break;
    case kFnAttribute:
        action.element = second;
        action.param = action.third;
        action.attributeChannel = number14(f + 14);
        // The value starts behind the name and four numbers, at 8 + 4 * 2 = 16, and fills bytes 16
        // to 20.
        action.value = read32(f + 16);
        mTarget.libraryAction(action);
        mTarget.libraryAttributeChanged(kind, action.entry, 0);
        alert();
        break;
    case kFnCurrentUndoStore:
        // The first number is a source here, not an entry: 3 asks for current data number 515.
        mTarget.pushSelectiveRecall(kind, action.entry + kCurrentDataBase);
        break;
    default:
        break;
    }
    return kOk;
}

bool NamedFunctions::windowCtrlMsg(const quint8* f, int length) {
    // Window name, number, and F7 right after it.
    if (!f || length != kNameSize + 3 || f[kNameSize + 2] != kEndOfSysEx)
        return false;
    int size = 0;
    while (size < kNameSize && f[size] != 0)
        ++size;
    const QByteArray name(reinterpret_cast<const char*>(f), size);
    mTarget.openWindow(name, (f[8] << 7) | f[9]);
    return true;
}

// The length is checked again because this method is public and can be called without fn_lib.
bool NamedFunctions::chCopyPasteMsg(const quint8* f, int length) {
    if (!f || length != kNameSize + 4 * 2 + 1)
        return false;
    // The index is the operation number handed to channelOperation, so the order must stay. Each
    // name fills all eight bytes, as the comparison needs.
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
    return mTarget.channelOperation(operation, g, a, b, c) == 0;
}
