/*
 * Keeps a packed image of the current scene and writes a filtered selection of it into a stored
 * scene. Initialize has to allocate the buffer before Copy can fill it, and Paste refuses until a
 * Copy has succeeded. Paste points scene access at the target scene, delivers the image through
 * the filter for its kind, then carries head-amp settings across for input and output pastes. The
 * deliver filter, group pairing and scene address are shared with the rest of the engine, so Paste
 * puts them back before it returns the delivery's result.
 */
#include "CGlobalPaste.h"

#include "CElement.h"
#include "CLibraryBase.h"
#include "CMixerMemory.h"
#include "GlobalPasteFilters.h"
#include "HeadAmpLookup.h"
#include "MemIds.h"
#include "MemResult.h"
#include "MemoryGlobal.h"

#include <cstring>

namespace {

// Console user-level actions checked for a copy and a paste.
constexpr uint32_t kSceneAction = 9;
constexpr uint32_t kOtherAction = 12;

// Indexed directly by the paste kind, so the order must match Kind: kIn is 0 and kPatchName is 3.
constexpr DeliverFilter kFilters[] = {mem_GlobalPasteFilterIn, mem_GlobalPasteFilterOut,
                                      mem_GlobalPasteFilterOthers, mem_GlobalPasteFilterPatchName};

constexpr CGlobalPaste::LinkedChannelHAParams kInputRecord = {elem::kPatchInInput,
                                                              elem::kSetupGlobalPasteChSelIn, 0};
constexpr CGlobalPaste::LinkedChannelHAParams kInsertInputRecord = {elem::kPatchInInsertInput,
                                                                    elem::kSetupGlobalPasteChSelIn, 0};
// The three output patches share one selection element, each from its own first channel: channel 2
// of the matrix record is selected by selection channel 16 + 2 = 18.
constexpr CGlobalPaste::LinkedChannelHAParams kOutputRecords[] = {
    {elem::kPatchInInsertMix, elem::kSetupGlobalPasteChSelOut, 0},
    {elem::kPatchInInsertMatrix, elem::kSetupGlobalPasteChSelOut, 16},
    {elem::kPatchInInsertStereo, elem::kSetupGlobalPasteChSelOut, 24},
};

// The item number is passed as the channel of parameter 0, and any nonzero value counts as on.
bool ItemOn(CElement** elements, uint32_t list, uint32_t item) {
    return elements[list]->GetIndParamCore(item, 0) != 0;
}

} // namespace

CGlobalPaste::~CGlobalPaste() {
    // The buffer came from the memory's own allocator and goes back there, so the memory must
    // outlive this object.
    if (mMemory && mBuffer)
        mMemory->DeallocateMemory(mBuffer);
}

CLibraryBase* CGlobalPaste::Scenes() const {
    return mMemory ? mMemory->GetLibrary(library::kScene) : nullptr;
}

int16_t CGlobalPaste::Initialize() {
    CLibraryBase* scenes = Scenes();
    if (scenes == nullptr)
        return kMemNotAvailable;
    // A repeated call keeps the existing buffer and whatever was copied into it.
    if (mBuffer)
        return kMemOk;
    mBufferSize = scenes->GetDataSize(0);
    // Rounds up to whole 32-bit units: 10 bytes would give 13 / 4 = 3 words, so 12 bytes are
    // allocated and cleared.
    const uint32_t words = (mBufferSize + 3) / 4;
    mBuffer = static_cast<uint8_t*>(mMemory->AllocateMemory(words, kUnit32, kTagWork));
    if (mBuffer == nullptr)
        return kMemNotAvailable;
    std::memset(mBuffer, 0, words * 4);
    return kMemOk;
}

// The result stays 0 when there is no buffer or no scene library.
int32_t CGlobalPaste::Source(uint32_t element, uint32_t param, uint32_t channel) const {
    int32_t value = 0;
    if (mBuffer && Scenes())
        Scenes()->ExtractIndParamCore(element, param, channel, &value, mBuffer);
    return value;
}

int16_t CGlobalPaste::Copy(uint32_t mask, int source) {
    CLibraryBase* scenes = Scenes();
    if (scenes == nullptr || mBuffer == nullptr)
        return kMemNotAvailable;
    if (scenes->checkOperation(source, kSceneAction, kOtherAction))
        return kMemProhibitedForUserLevel;
    const int16_t r = scenes->GetCurrentData(0, 0, mBuffer, mBufferSize, false);
    if (r != kMemOk)
        return r;
    // Set only after a complete collection; Paste relies on it as proof that the buffer and the
    // scene library exist.
    mValid = true;
    if (mMemory->GetElement(0)->GetCallbackEnable())
        mMemory->RaiseCallback(kCallbackGlobalPasteCopy, mask, 0, 0, 1, 0);
    return kMemOk;
}

int16_t CGlobalPaste::Paste(int kind, uint16_t scene, uint32_t mask, int source) {
    if (!mValid)
        return kMemNotAvailable;
    if (kind < 0 || kind > 4)
        return kMemOutOfRange;
    CLibraryBase* scenes = Scenes();
    // Scenes up to and including the read-only maximum are refused: with a maximum of 0, scene 0
    // cannot be a target.
    if (scene <= scenes->GetReadOnlyMax())
        return kMemReadOnly;
    if (scene > scenes->GetLibNumMax())
        return kMemOutOfRange;
    if (scenes->GetProtect(scene))
        return kMemProtected;
    if (!scenes->HasValidData(scene, false))
        return kMemNotAvailable;
    if (scenes->IsReadOnly(scene))
        return kMemReadOnly;
    if (scenes->checkOperation(source, kSceneAction, kOtherAction))
        return kMemProhibitedForUserLevel;
    // Kind 4 passes the range check above but has no entry in kFilters, so it must leave before
    // the table is indexed. A protected or empty scene is reported ahead of it.
    if (kind == 4)
        return kMemOutOfRange;

    CElement** elements = mMemory->GetElements();
    CElement* e0 = elements[0];
    // From here scene parameters are reached in the stored target. This comes before any other
    // shared state is changed, so a failure can return without restoring the filter or pairing.
    const int16_t pointed = e0->SetSceneAlternativeAddressForScene(scene);
    if (pointed != kMemOk)
        return pointed;
    const bool groupPair = e0->GetGroupPairEnable();
    DeliverFilter saved = nullptr;
    scenes->GetDeliverFilter(&saved);
    scenes->SetDeliverFilter(kFilters[kind]);
    // The whole image is offered and the installed filter picks what lands. The result is held,
    // not returned at once, because the clean-up below must run on failure too.
    const int16_t delivered = scenes->DeliverParamsFromBuffer(1, 0, 0, mask, mBuffer, mBufferSize);

    VectorSuite suite;
    std::memset(&suite, 0, sizeof suite);
    if (kind == kOut && ItemOn(elements, elem::kSetupGlobalPasteFilterOut, 0)) {
        for (const LinkedChannelHAParams& record : kOutputRecords)
            LinkedChannelHA_Sub(scene, record, suite, mask);
    } else if (kind == kIn) {
        const bool all = ItemOn(elements, elem::kSetupGlobalPasteFilterIn, 0);
        // Item 0 carries head amps for both the input and insert-input patches, while item 16
        // alone carries them for the input patch only.
        if (all || ItemOn(elements, elem::kSetupGlobalPasteFilterIn, 16))
            LinkedChannelHA_Sub(scene, kInputRecord, suite, mask);
        if (all)
            LinkedChannelHA_Sub(scene, kInsertInputRecord, suite, mask);
    }

    scenes->SetDeliverFilter(saved);
    e0->SetGroupPairEnable(groupPair, false);
    scenes->ValidateStoreUndo(scene);
    scenes->ValidateEditUndo(scene);
    // The checksum is set after the delivery and the head-amp writes, since both can change the
    // scene's data.
    scenes->SetCheckSum(scene);
    e0->SetSceneAlternativeAddress(e0->GetSceneBaseAddress(), false);
    if (delivered == kMemOk && e0->GetCallbackEnable())
        mMemory->RaiseCallback(kCallbackGlobalPastePaste, mask, static_cast<uint32_t>(kind), 0, 1, scene);
    return delivered;
}

// Works in two passes, reading through the base scene address and then writing through the
// target's. It leaves access pointed at the target, which Paste resets at the end.
void CGlobalPaste::LinkedChannelHA_Sub(uint16_t scene, const LinkedChannelHAParams& record,
                                       VectorSuite& suite, uint32_t mask) {
    CElement** elements = mMemory->GetElements();
    CElement* e0 = elements[0];
    CElement* patch = elements[record.patchElement];
    // The arrays in VectorSuite hold 56 channels, so a wider patch element is cut off there.
    const uint32_t n = patch->GetNumChannels() < 56 ? patch->GetNumChannels() : 56;

    // The head amps the copied scene's patches fed from, read in the current scene.
    e0->SetSceneAlternativeAddress(e0->GetSceneBaseAddress(), false);
    for (uint32_t ch = 0; ch < n; ++ch)
        suite.patch[ch] = patch->GetIndParamCore(ch, 0);
    for (uint32_t ch = 0; ch < n; ++ch) {
        TParamAddress gain{}, phantom{}, hpfOn{}, hpfFreq{};
        if (mem_ConnectedHAInfo(elements, static_cast<uint8_t>(suite.patch[ch]), &gain, &phantom, &hpfOn,
                                &hpfFreq)) {
            suite.phantom[ch] = elements[phantom.element]->GetIndParamCore(phantom.channel, phantom.param);
            suite.gain[ch] = elements[gain.element]->GetIndParamCore(gain.channel, gain.param);
            suite.hpfOn[ch] = elements[hpfOn.element]->GetIndParamCore(hpfOn.channel, hpfOn.param);
            suite.hpfFreq[ch] = elements[hpfFreq.element]->GetIndParamCore(hpfFreq.channel, hpfFreq.param);
        } else {
            // The suite is reused from one record to the next, so a channel without a head amp is
            // zeroed to keep the previous record's values from being written for it.
            suite.phantom[ch] = suite.gain[ch] = suite.hpfOn[ch] = suite.hpfFreq[ch] = 0;
        }
    }
    // Each selected channel's values go to the head amp its patch feeds from in the target scene.
    if (e0->SetSceneAlternativeAddressForScene(scene) != kMemOk)
        return;
    // Overwrites the source patches, which are no longer needed once their head-amp values have
    // been gathered.
    for (uint32_t ch = 0; ch < n; ++ch)
        suite.patch[ch] = patch->GetIndParamCore(ch, 0);
    CElement* selection = elements[record.selectionElement];
    for (uint32_t ch = 0; ch < n; ++ch) {
        const uint32_t sel = record.firstSelectionChannel + ch;
        // The bound is tested first so that a channel past the end of the selection element is
        // never read.
        if (sel >= selection->GetNumChannels() || selection->GetIndParamCore(sel, 0) == 0)
            continue;
        TParamAddress gain{}, phantom{}, hpfOn{}, hpfFreq{};
        // A selected channel whose target patch leads to no head amp has nowhere to put the values
        // and is skipped.
        if (!mem_ConnectedHAInfo(elements, static_cast<uint8_t>(suite.patch[ch]), &gain, &phantom, &hpfOn,
                                 &hpfFreq))
            continue;
        elements[phantom.element]->SetIndParamAndDirty(phantom.channel, phantom.param, suite.phantom[ch],
                                                       mask, 0);
        elements[gain.element]->SetIndParamAndDirty(gain.channel, gain.param, suite.gain[ch], mask, 0);
        elements[hpfOn.element]->SetIndParamAndDirty(hpfOn.channel, hpfOn.param, suite.hpfOn[ch], mask, 0);
        elements[hpfFreq.element]->SetIndParamAndDirty(hpfFreq.channel, hpfFreq.param, suite.hpfFreq[ch],
                                                       mask, 0);
    }
}

bool CGlobalPaste::SetPasteCallbackProc(uint32_t mask, MemAPICallbackProc proc) {
    return SetCallbackProc(kCallbackGlobalPastePaste, mask, proc);
}

bool CGlobalPaste::SetCallbackProc(uint32_t kind, uint32_t mask, MemAPICallbackProc proc) {
    // Without a memory, or without a stack for this kind, the registration reports false.
    CStackedCallback* stack = mMemory ? mMemory->GetCallbackStack(kind) : nullptr;
    return stack && stack->SetCallback(mask, proc);
}

bool CGlobalPaste::RemoveCallbackProc(uint32_t kind, uint32_t mask, MemAPICallbackProc proc) {
    CStackedCallback* stack = mMemory ? mMemory->GetCallbackStack(kind) : nullptr;
    return stack && stack->RemoveCallback(mask, proc);
}
