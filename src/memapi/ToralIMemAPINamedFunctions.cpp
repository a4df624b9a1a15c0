// What the console's named functions and window control do to this memory interface: the
// decoding lives in NamedFunctions and WindowControl; the library actions and the hooks that later
// parts fill in stay here.
#include "CLibraryBase.h"
#include "CMixerMemory.h"
#include "MainThread.h"
#include "MemAPILockGuard.h"
#include "MemIds.h"
#include "MemResult.h"
#include "TGrpMngr.h"
#include "TMarshallEvent.h"
#include "ToralIMemAPI.h"
#include "ToralIMemAPIQObject.h"
#include "WindowControl.h"

using namespace NS_MemAPIResult;

using Fn = NamedFunctions;

// This and the three forwards after it pass the bytes and the length on untouched and return the
// decoder's own result, so no length is checked at this level.
int32_t ToralIMemAPI::process_otherdata(const quint8* p, int length) {
    return mNamedFunctions->process_otherdata(p, length);
}

int32_t ToralIMemAPI::fn_lib(const quint8* f, int length, int code) {
    return mNamedFunctions->fn_lib(f, length, code);
}

bool ToralIMemAPI::windowCtrlMsg(const quint8* f, int length) {
    return mNamedFunctions->windowCtrlMsg(f, length);
}

bool ToralIMemAPI::chCopyPasteMsg(const quint8* f, int length) {
    return mNamedFunctions->chCopyPasteMsg(f, length);
}

bool ToralIMemAPI::windowControlFromConsole() {
    return mWindowControl->fromConsole();
}

int32_t ToralIMemAPI::MAPI_registerWindowControl(const char* name, const QUuid& clsid, int index,
                                                 quint16 number) {
    return mWindowControl->registerWindow(name, clsid, index, number) ? kOk : kFail;
}

int32_t ToralIMemAPI::MAPI_sendWindowControl(const char*, quint16) {
    return kNotImplemented;
}

QMap<QString, QPair<QUuid, int>> ToralIMemAPI::windowControlRegistrations() {
    return mWindowControl->registrations();
}

void ToralIMemAPI::doOpenAnEditor(const QUuid& clsid, int subId) {
    mWindowControl->openEditor(clsid, subId);
}

void ToralIMemAPI::pushSelectiveRecall(int kind, int number) {
    pushSelectiveRecall(kind, number, false);
}

// The kind picks the library and the code picks the call; which other fields count depends on the
// code. A missing memory and a kind without a library give the same kMemNotAvailable as a code not
// handled here, so the result alone does not tell them apart.
int32_t ToralIMemAPI::libraryAction(const TLibAction& action) {
    CMixerMemory* memory = mMemory.get();
    CLibraryBase* library = memory ? memory->GetLibrary(static_cast<uint32_t>(action.kind)) : nullptr;
    if (!library)
        return kMemNotAvailable;
    // The console's own operations: seen by everyone but the console.
    const unsigned flags = kAllPlanes & ~kSendPlane;
    const auto entry = static_cast<uint16_t>(action.entry);
    switch (action.code) {
    case Fn::kFnStore:
        return library->Store(static_cast<uint16_t>(action.variant), static_cast<uint16_t>(action.channel),
                              entry, flags, 0);
    case Fn::kFnRecall:
        return library->Recall(static_cast<uint16_t>(action.variant), static_cast<uint16_t>(action.channel),
                               entry, flags, false, 0);
    // The undo codes, here and for recall and edit, use nothing of the action beyond the kind that
    // chose the library.
    case Fn::kFnStoreUndo:
        return library->StoreUndo(flags, 0);
    case Fn::kFnRecallUndo:
        return library->RecallUndo(flags, false, 0);
    case Fn::kFnCopy:
        return library->EditCopy(entry, flags, 0);
    // Paste and insert take their number from action.third, whereas copy and cut use action.entry.
    // With entry 5 and third 9, a copy works on 5 and a paste on 9.
    case Fn::kFnPaste:
        return library->EditPaste(static_cast<uint16_t>(action.third), flags, 0);
    case Fn::kFnClear:
        // The console clears a scene whatever its protection; the scene list is cleared by its edit.
        if (action.kind == CLibraryBase::kLibScene)
            return library->EditClear(entry, true, flags, 0);
        return library->Clear(entry, flags, 0);
    case Fn::kFnCut:
        return library->EditCut(entry, false, flags, 0);
    case Fn::kFnInsert:
        return library->EditInsert(static_cast<uint16_t>(action.third), flags, 0);
    case Fn::kFnEditUndo:
        return library->EditUndo(flags, 0);
    case Fn::kFnAttribute:
        return library->SetIndParam(entry, static_cast<uint32_t>(action.element),
                                    static_cast<uint32_t>(action.attributeChannel),
                                    static_cast<uint32_t>(action.param), action.value, flags, false, 0);
    default:
        // A move is not taken from the console.
        return kMemNotAvailable;
    }
}

// Operations 0 to 3 return the group manager's own result. The kUnspecifiedFailure given here
// stands for a missing group manager, an argument out of range or another operation number.
int32_t ToralIMemAPI::channelOperation(int operation, int selector, int a, int b, int) {
    // The console's leading flag (c) is none of the group manager's arguments. The writes mark every
    // plane but the console's, so nothing goes back to it.
    MemAPILockGuard lock(*this);
    TGrpMngr* groups = mMemory ? mMemory->GetGrpMngr() : nullptr;
    // The range test must come before the narrowing: 65536 cast to uint16_t would become 0, and
    // the operation would work on number 0 instead of failing. The test of b holds for copy too,
    // although copy does not use it.
    if (!groups || selector < 0 || a < 0 || a > 0xffff || b < 0 || b > 0xffff)
        return kUnspecifiedFailure;
    const auto g = static_cast<TGrpMngr::TGroupSelector>(selector);
    const auto first = static_cast<uint16_t>(a);
    switch (operation) {
    case 0:
        return groups->channelCopy(g, first, TGrpMngr::kClipboardUser, false);
    case 1:
        return groups->channelPaste(g, first, b, kPlaneMaskNotPeer, TGrpMngr::kClipboardUser, false, false);
    case 2:
        return groups->channelMove(g, first, static_cast<uint16_t>(b), kPlaneMaskNotPeer, false);
    case 3:
        return groups->channelClear(g, first, b, kPlaneMaskNotPeer, false);
    default:
        return kUnspecifiedFailure;
    }
}

// The signal is emitted directly only when mainThreadRunning() is true. Otherwise the arguments
// travel in an event and the bridge calls this method again, which repeats the closing-down test,
// so a change still waiting when closing begins is dropped.
void ToralIMemAPI::libraryAttributeChanged(int kind, int index, int channel) {
    ToralIMemAPIQObject* object = qobject();
    if (!object || closingDown())
        return;
    if (NS_Utilities::mainThreadRunning()) {
        emit object->libAttrChanged(kind, index, channel);
        return;
    }
    // The event is given the QObject and not this, so the bridge asks it for its memory interface
    // at the time of delivery.
    TMarshallEvent::post(
        new TMarshallEvent(object, &ToralIMemAPI::libraryAttributeChanged_bridge, kind, index, channel));
}

// Either cast can give null, when the target is of another type or has no such interface; the
// change is then dropped silently.
void ToralIMemAPI::libraryAttributeChanged_bridge(QObject* qself, int kind, int index, int channel) {
    auto* object = qobject_cast<ToralIMemAPIQObject*>(qself);
    auto* api = object ? dynamic_cast<ToralIMemAPI*>(object->memAPI()) : nullptr;
    if (api)
        api->libraryAttributeChanged(kind, index, channel);
}
