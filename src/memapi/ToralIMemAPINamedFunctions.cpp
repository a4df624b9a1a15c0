// Named functions from the console: library operations that happened on the console, window
// control and channel operations. Each message is checked against its exact length first.
#include "CLibraryBase.h"
#include "CMixerMemory.h"
#include "MainThread.h"
#include "MemAPITask.h"
#include "MemIds.h"
#include "MemResult.h"
#include "NS_LibCommands.h"
#include "NS_SyncUtil.h"
#include "SyncTables.h"
#include "TMarshallEvent.h"
#include "ToralIMemAPI.h"
#include "ToralIMemAPIQObject.h"

#include <QHash>
#include <QString>

#include <cstring>

using namespace NS_MemAPIResult;
using namespace NS_SyncUtil;

namespace {

enum ENamedFunction {
    kFnStore = 1,
    kFnRecall = 2,
    kFnUndoStore = 3,
    kFnUndoRecall = 4,
    kFnStoreUndo = 5,
    kFnRecallUndo = 6,
    kFnCopy = 7,
    kFnPaste = 8,
    kFnClear = 9,
    kFnCut = 10,
    kFnInsert = 11,
    kFnMove = 12,
    kFnEditUndo = 13,
    kFnAttribute = 14,
    kFnWindowControl = 17,
    kFnCurrentUndoStore = 24,
    kFnChannelOperation = 25,
};

constexpr int kSceneKind = 0;
// Selective reception numbers of current data.
constexpr int kCurrentDataBase = 512;
constexpr int kHighSourceBase = 1024;
constexpr int kHighSourceOffset = 256;

// The names the editor understands; shared by every memory, built once.
const QHash<QByteArray, int>& functionTable() {
    static const QHash<QByteArray, int> table = {
        {"LibStr__", kFnStore},
        {"LibRcl__", kFnRecall},
        {"LibUnStr", kFnUndoStore},
        {"LibUnRcl", kFnUndoRecall},
        {"LibStrUd", kFnStoreUndo},
        {"LibRclUd", kFnRecallUndo},
        {"LibCpy__", kFnCopy},
        {"LibPst__", kFnPaste},
        {"LibClr__", kFnClear},
        {"LibCut__", kFnCut},
        {"LibIns__", kFnInsert},
        {"LibMov__", kFnMove},
        {"LibEdtUd", kFnEditUndo},
        {"LibAtrbt", kFnAttribute},
        {"WindCtrl", kFnWindowControl},
        {"ColUnStr", kFnCurrentUndoStore},
        {"ChCPMvCl", kFnChannelOperation},
    };
    return table;
}

// Bytes from the library name on, F7 included: the name and the numbers each code reads.
int expectedLength(int code) {
    switch (code) {
    case kFnAttribute:
        return kNameSize + 4 * 2 + 5 + 1;
    case kFnCopy:
    case kFnPaste:
    case kFnClear:
    case kFnCut:
    case kFnInsert:
    case kFnMove:
    case kFnEditUndo:
        return kNameSize + 3 * 2 + 1;
    case kFnWindowControl:
        return kNameSize + 2 + 1;
    case kFnChannelOperation:
        return kNameSize + 4 * 2 + 1;
    default:
        return kNameSize + 2 * 2 + 1;
    }
}

QByteArray nameOf(const quint8* bytes) {
    int size = 0;
    while (size < kNameSize && bytes[size] != 0)
        ++size;
    return QByteArray(reinterpret_cast<const char*>(bytes), size);
}

int number14(const quint8* at) {
    return (at[0] << 7) | at[1];
}

// The scene library's undo buffers and edits; clear acts on every library.
bool sceneOnly(int code) {
    return code >= kFnStoreUndo && code <= kFnEditUndo && code != kFnClear;
}

} // namespace

int32_t ToralIMemAPI::process_otherdata(const quint8* p, int length) {
    // The function byte, the name and at least F7.
    if (!p || length < 1 + kNameSize + 1)
        return kFail;
    const auto found = functionTable().constFind(nameOf(p + 1));
    if (found == functionTable().constEnd())
        return kFail;
    fn_lib(p + 1 + kNameSize, length - 1 - kNameSize, found.value());
    return kFail;
}

int32_t ToralIMemAPI::fn_lib(const quint8* f, int length, int code) {
    if (!f || length != expectedLength(code))
        return kFail;
    if (code == kFnChannelOperation) {
        chCopyPasteMsg(f, length);
        if (MemAPITask* task = MAPI_memApiTaskObject(nullptr))
            task->alert();
        return kOk;
    }
    if (code == kFnWindowControl) {
        if (windowControlFromConsole())
            windowCtrlMsg(f, length);
        return kOk;
    }
    const TCAT_ID_Plus_LibKind* row = NS_SyncTables::findByTransferName(reinterpret_cast<const char*>(f));
    if (!row || code < kFnStore || code > kFnCurrentUndoStore)
        return kFail;
    const int kind = row->libKind;
    TLibAction action;
    action.code = code;
    action.kind = kind;
    action.entry = number14(f + 8);
    const int second = number14(f + 10);
    // The third number exists only in the forms that carry three or four.
    if (length >= kNameSize + 3 * 2 + 1)
        action.third = number14(f + 12);
    const bool library = kind >= 0;
    auto alert = [this] {
        if (MemAPITask* task = MAPI_memApiTaskObject(nullptr))
            task->alert();
    };
    if ((code == kFnStore || code == kFnRecall || code == kFnClear || code == kFnAttribute) && !library)
        return kOk;
    if (sceneOnly(code) && kind != kSceneKind)
        return kOk;
    switch (code) {
    case kFnStore:
    case kFnRecall:
        NS_LibCommands::sourceToVariantChannel(kind, second, &action.variant, &action.channel);
        libraryAction(action);
        libraryAttributeChanged(kind, action.entry, second);
        alert();
        break;
    case kFnUndoStore:
        pushSelectiveRecall(kind, action.entry);
        break;
    case kFnUndoRecall:
        if (kind == kSceneKind)
            pushSelectiveRecall(kind, kCurrentDataBase);
        else
            pushSelectiveRecall(kind, second < kHighSourceBase ? second + kCurrentDataBase
                                                               : second + kHighSourceOffset);
        break;
    case kFnStoreUndo:
        libraryAction(action);
        libraryAttributeChanged(kind, action.entry, second);
        break;
    case kFnRecallUndo:
        libraryAction(action);
        alert();
        break;
    case kFnCopy:
    case kFnClear:
    case kFnCut:
    case kFnEditUndo:
        libraryAction(action);
        libraryAttributeChanged(kind, action.entry, 0);
        break;
    case kFnPaste:
    case kFnInsert:
        libraryAction(action);
        libraryAttributeChanged(kind, action.third, 0);
        break;
    case kFnAttribute:
        action.element = second;
        action.param = action.third;
        action.attributeChannel = number14(f + 14);
        action.value = read32(f + 16);
        libraryAction(action);
        libraryAttributeChanged(kind, action.entry, 0);
        alert();
        break;
    case kFnCurrentUndoStore:
        pushSelectiveRecall(kind, action.entry + kCurrentDataBase);
        break;
    default:
        break;
    }
    return kOk;
}

void ToralIMemAPI::pushSelectiveRecall(int, int) {}

int32_t ToralIMemAPI::libraryAction(const TLibAction& action) {
    CMixerMemory* memory = mMemory.get();
    CLibraryBase* library = memory ? memory->GetLibrary(static_cast<uint32_t>(action.kind)) : nullptr;
    if (!library)
        return kMemNotAvailable;
    // The console's own operations: seen by everyone but the console.
    const unsigned flags = kAllPlanes & ~kSendPlane;
    const auto entry = static_cast<uint16_t>(action.entry);
    switch (action.code) {
    case kFnStore:
        return library->Store(static_cast<uint16_t>(action.variant), static_cast<uint16_t>(action.channel),
                              entry, flags, 0);
    case kFnRecall:
        return library->Recall(static_cast<uint16_t>(action.variant), static_cast<uint16_t>(action.channel),
                               entry, flags, false, 0);
    case kFnClear:
        return library->Clear(entry, flags, 0);
    case kFnAttribute:
        if (action.element == elem::kBackupLibraryAttribute &&
            action.param == param::kBackupLibraryAttribute::kAttribute)
            return library->SetProtect(entry, (action.value & 1) != 0, flags, 0);
        if (library->GetProtect(entry))
            return kMemProtected;
        return library->ReplaceIndParam(entry, static_cast<uint32_t>(action.element),
                                        static_cast<uint32_t>(action.param),
                                        static_cast<uint32_t>(action.attributeChannel), action.value);
    default:
        // The scene library's undo buffers and edits arrive with the scene library.
        return kMemNotAvailable;
    }
}

int32_t ToralIMemAPI::channelOperation(int, int, int, int, int) {
    // The channel group manager does not copy channels yet.
    return kUnspecifiedFailure;
}

void ToralIMemAPI::libraryAttributeChanged(int kind, int index, int channel) {
    ToralIMemAPIQObject* object = qobject();
    if (!object || closingDown())
        return;
    if (NS_Utilities::mainThreadRunning()) {
        emit object->libAttrChanged(kind, index, channel);
        return;
    }
    TMarshallEvent::post(
        new TMarshallEvent(object, &ToralIMemAPI::libraryAttributeChanged_bridge, kind, index, channel));
}

void ToralIMemAPI::libraryAttributeChanged_bridge(QObject* qself, int kind, int index, int channel) {
    auto* object = qobject_cast<ToralIMemAPIQObject*>(qself);
    auto* api = object ? dynamic_cast<ToralIMemAPI*>(object->memAPI()) : nullptr;
    if (api)
        api->libraryAttributeChanged(kind, index, channel);
}
