#include "MemAPIConsoleActions.h"

#include "CElement.h"
#include "CLibraryBase.h"
#include "CMixerMemory.h"
#include "MainThread.h"
#include "MemAPILibraries.h"
#include "MemAPILockGuard.h"
#include "MemIds.h"
#include "MemResult.h"
#include "ProtocolClock.h"
#include "TCrossingGuard.h"
#include "TGrpMngr.h"
#include "TLibraryCrossing.h"
#include "TLinkMap.h"
#include "TMarshallEvent.h"
#include "TSendOrder.h"
#include "TStoreSpread.h"
#include "ToralIMemAPI.h"
#include "ToralIMemAPIQObject.h"

using namespace NS_MemAPIResult;

using Fn = NamedFunctions;

int32_t MemAPIConsoleActions::libraryAction(const NamedFunctions::LibAction& action) {
    CMixerMemory* memory = mApi.memory();
    CLibraryBase* library = memory ? memory->GetLibrary(static_cast<uint32_t>(action.kind)) : nullptr;
    if (!library)
        return kMemNotAvailable;
    // The console's own operations: seen by everyone but the console.
    const unsigned flags = ToralIMemAPI::kAllPlanes & ~ToralIMemAPI::kSendPlane;
    const auto entry = static_cast<uint16_t>(action.entry);
    switch (action.code) {
    case Fn::kFnStore: {
        const auto variant = static_cast<uint16_t>(action.variant);
        const auto channel = static_cast<uint16_t>(action.channel);
        const int32_t result = library->Store(variant, channel, entry, flags, 0);
        if (result == kOk && mApi.libraries())
            mApi.libraries()->crossing().deskStored(*library, variant, channel);
        return result;
    }
    case Fn::kFnRecall:
    case Fn::kFnRecallUndo: {
        // The console ran its recall on what it held then: the user's writes still to be sent
        // reach it after the recall, and those on the way may have; it is asked for them all once
        // the recall stands here too.
        // Its recall wrote the backup fader words from the faders it held: a user's fader that
        // reaches it after with the value the recall left runs no rule there, and the word keeps
        // what the console held before, which no question reads.
        QVector<QPair<TAddress::Key, int32_t>> faders;
        const auto note = [&](TAddress::Key key) {
            int e = 0, p = 0, c = 0;
            TAddress::split(key, &e, &p, &c);
            if (TLinkMap::shadowOf(key) != 0)
                faders.append({key, mApi.MAPI_getIndParam(short(e), short(p), short(c), false, nullptr)});
        };
        for (const TSendOrder::Address& a : mApi.sendOrder().waiting())
            note(TAddress::key(a.element, a.param, a.channel));
        for (TAddress::Key key : mApi.crossings().allInFlight(mApi.protocolClock().nowMs(), true))
            note(key);
        // A fader (or its backup word) still asked about: the recall wrote the word from the fader as
        // the console held it, which the editor does not know yet and no answer after tells.
        for (TAddress::Key key : mApi.crossings().openKeys()) {
            const TAddress::Key fader = TLinkMap::isShadow(key) ? TLinkMap::faderOf(key) : key;
            if (fader != 0 && TLinkMap::shadowOf(fader) != 0)
                mApi.doubtUnknowable(fader);
        }
        if (MemAPILibraries* libraries = mApi.libraries()) {
            if (action.code == Fn::kFnRecall)
                libraries->crossing().deskRecalling(action.kind, *library,
                                                    static_cast<uint16_t>(action.variant),
                                                    static_cast<uint16_t>(action.channel));
            else
                libraries->crossing().deskUndoing(action.kind);
        }
        mApi.sendWaitingWrites();
        // The console ran the recall itself. What the recall's procedures mark to be sent here
        // whatever the planes asked (the converter setup that collecting the undo record copies into
        // the current data) would only echo its own words back, late enough to overwrite its next
        // change there.
        TStoreSpread recalled(memory, ToralIMemAPI::kSendPlane);
        const int32_t result =
            action.code == Fn::kFnRecall
                ? library->Recall(static_cast<uint16_t>(action.variant),
                                  static_cast<uint16_t>(action.channel), entry, flags, false, 0)
                : library->RecallUndo(flags, false, 0);
        recalled.close();
        for (TAddress::Key key : recalled.markedHere()) {
            int e = 0, p = 0, c = 0;
            TAddress::split(key, &e, &p, &c);
            if (CElement* element = memory->GetElement(static_cast<uint32_t>(e)))
                element->ResetIndParamDirty(static_cast<uint32_t>(c), static_cast<uint32_t>(p),
                                            ToralIMemAPI::kSendPlane);
        }
        // (A scene stores its image as it stands, as the editor's scene recall does.)
        mApi.crossings().deskRecalled(action.kind == CLibraryBase::kLibScene);
        for (const auto& fader : qAsConst(faders)) {
            int e = 0, p = 0, c = 0;
            TAddress::split(fader.first, &e, &p, &c);
            if (mApi.MAPI_getIndParam(short(e), short(p), short(c), false, nullptr) == fader.second)
                mApi.doubtUnknowable(fader.first);
        }
        mApi.askAllInFlight();
        if (action.code == Fn::kFnRecallUndo && mApi.libraries())
            mApi.libraries()->crossing().recallUndone(action.kind);
        return result;
    }
    case Fn::kFnStoreUndo:
        return library->StoreUndo(flags, 0);
    case Fn::kFnCopy:
        return library->EditCopy(entry, flags, 0);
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

int32_t MemAPIConsoleActions::channelOperation(int operation, int selector, int a, int b, int) {
    // The console's leading flag (c) is none of the group manager's arguments. The writes mark every
    // plane but the console's, so nothing goes back to it.
    MemAPILockGuard lock(mApi);
    TGrpMngr* groups = mApi.memory() ? mApi.memory()->GetGrpMngr() : nullptr;
    if (!groups || selector < 0 || a < 0 || a > 0xffff || b < 0 || b > 0xffff)
        return ToralIMemAPI::kUnspecifiedFailure;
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
        return ToralIMemAPI::kUnspecifiedFailure;
    }
}

void MemAPIConsoleActions::libraryAttributeChanged(int kind, int index, int channel) {
    ToralIMemAPIQObject* object = mApi.qobject();
    if (!object || mApi.closingDown())
        return;
    if (NS_Utilities::mainThreadRunning()) {
        emit object->libAttrChanged(kind, index, channel);
        return;
    }
    TMarshallEvent::post(new TMarshallEvent(object, &MemAPIConsoleActions::libraryAttributeChangedBridge,
                                            kind, index, channel));
}

void MemAPIConsoleActions::libraryAttributeChangedBridge(QObject* qself, int kind, int index, int channel) {
    auto* object = qobject_cast<ToralIMemAPIQObject*>(qself);
    auto* api = object ? dynamic_cast<ToralIMemAPI*>(object->memAPI()) : nullptr;
    if (api)
        api->libraryAttributeChanged(kind, index, channel);
}
