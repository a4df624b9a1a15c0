// Scene store and recall procedures and the scene-0 fix-ups.
#include "SceneStoreRecallProcs.h"

#include "ActiveOn.h"
#include "CLibraryBase.h"
#include "CMixerMemory.h"
#include "CPatcher.h"
#include "ConsolePreferences.h"
#include "DeliverMaskAdjust.h"
#include "HeadAmpLookup.h"
#include "MemChecksum.h"
#include "RecallRuleOps.h"
#include "RecallSafe.h"
#include "RecallTables.h"
#include "TSceneImageView.h"

#include <memory>

using namespace recall;
namespace p = param;

namespace {

// A record with this number takes its scene from rec->image; any other number names a scene in the
// library.
constexpr uint16_t kBufferNumber = 0xFFFF;
constexpr uint32_t kFaderPositions = 1024;
constexpr int32_t kUnityFader = 823;
constexpr uint32_t kSceneChecksumEnd = kSceneImageSize;

// The ES patch loops index the table up to kNumOmniOuts, so a shorter table would be read past its
// end.
static_assert(kRecallOmniOutESCount == kNumOmniOuts, "one ES source per omni output");
const uint8_t* const kOmniOutES = kRecallOmniOutES;

CMixerMemory* MemoryOf(CElement** el) {
    CElement* e0 = El(el, 0);
    return e0 ? e0->GetMemory() : nullptr;
}

CLibraryBase* Scenes(CElement** el) {
    return rules::Library(el, kLibScene);
}

// A column buffer on the stack for every element a scene holds, on the heap only beyond.
class TColumnBuffer {
public:
    explicit TColumnBuffer(uint32_t length) : mLength(length) {
        // Both storages start zeroed: the inline array through its initializer, the heap block
        // through the trailing parentheses.
        if (length > sizeof(mInline)) {
            mHeap.reset(new uint8_t[length]());
            mData = mHeap.get();
        }
    }
    uint8_t* data() { return mData; }
    uint32_t size() const { return mLength; }

private:
    alignas(4) uint8_t mInline[512] = {};
    std::unique_ptr<uint8_t[]> mHeap;
    // This can point into the object itself, so a buffer has to stay where it was built; a moved
    // one would still refer to the old inline array.
    uint8_t* mData = mInline;
    uint32_t mLength;
};

// A set mask protects a parameter: TrackingFaderJob and PatchOutOmniOutSrcAdjustForES both leave
// masked targets alone, the latter unless allPorts is given.
void SetAllChannelsMask(CElement** el, uint32_t e, uint32_t param) {
    for (uint32_t c = 0; c < Channels(el, e); ++c)
        SetMask(el, e, c, param, true);
}

bool AnyOn(CElement** el, uint32_t e) {
    for (uint32_t c = 0; c < Channels(el, e); ++c)
        if (Get(el, e, c, 0) != 0)
            return true;
    return false;
}

// Whether the current user may load the setup (which is what lets a recall honour recall safe
// when it comes from a buffer).
bool UserLacksSetupLoadRight(CElement** el) {
    // True means that the right is missing. Level 1 is judged by the guest key and levels 2 and 3
    // by the current key, where a stored 0 denies the right; any other level gives false.
    const int32_t level = rules::Read(el, elem::kUK_UserLevel, 0, p::kUK_UserLevel::kUserLevel);
    namespace L = p::kUK_SystemSetup_Load;
    if (level == 1)
        return Get(el, elem::kUK_SystemSetup_Load, 0, L::kGuestKey) == 0;
    if (level == 2 || level == 3)
        return Get(el, elem::kUK_SystemSetup_Load, 0, L::kCurrentKey) == 0;
    return false;
}

void Preload(CElement** el, LibParamRec* rec, uint32_t mask) {
    // The recalled values of these elements go into live memory ahead of the recall, so
    // AdjustDeliverMask, which ScenePreRecallProc calls afterwards, runs with them in place.
    for (uint32_t e : kRecallPreloadElements) {
        CElement* x = El(el, e);
        if (x == nullptr)
            continue;
        for (uint32_t q = 0; q < x->GetNumParams(); ++q) {
            // The block covers one parameter over all channels. It is written only when the read
            // returned 0, so a failed read leaves the current values standing and not a column of
            // zeros.
            const uint32_t length = x->GetIndParamBlockSize(q, x->GetNumChannels());
            TColumnBuffer buffer(length);
            if (ReadRecalledColumn(el, rec, e, q, buffer.data(), length) == 0)
                x->SetIndParamBlock(q, length, buffer.data(), mask);
        }
    }
}

} // namespace

int16_t ReadRecalledColumn(CElement** el, const LibParamRec* rec, uint32_t element, uint32_t param,
                           uint8_t* buffer, uint32_t length) {
    CMixerMemory* memory = MemoryOf(el);
    CElement* x = El(el, element);
    // The result is -1 without a memory, element or record, and -3 without a library or image;
    // otherwise it is the status of the block read. The buffer must hold at least `length` bytes.
    if (memory == nullptr || x == nullptr || rec == nullptr)
        return -1;
    if (rec->number != kBufferNumber) {
        CLibraryBase* scenes = Scenes(el);
        return scenes ? scenes->GetIndParamBlock(rec->number, element, param, length, buffer) : int16_t(-3);
    }
    if (rec->image == nullptr)
        return -3;
    // The view has to be a named local that outlives the read: GetIndParamBlock takes no image
    // argument, so only the living view ties it to rec->image.
    TSceneImageView view(*memory, rec->image, TSceneImageView::Flags{});
    return x->GetIndParamBlock(param, length, buffer);
}

// ---- active-on ----

void SetActiveOn(CElement** el, uint32_t mask) {
    static const uint32_t kRows[][2] = {{elem::kInputOn, elem::kBackupActiveInputOn},
                                        {elem::kMixOn, elem::kBackupActiveMixOn},
                                        {elem::kMatrixOn, elem::kBackupActiveMatrixOn},
                                        {elem::kStereoOn, elem::kBackupActiveStereoOn}};
    // The receiving element's channel count bounds the loop, and the on switch is evaluated for
    // the same channel number.
    for (const auto& row : kRows)
        for (uint32_t c = 0; c < Channels(el, row[1]); ++c)
            Rel(el, row[1], c, 0, mem_GetActiveOn(el, row[0], c) ? 1 : 0, mask);
}

// ---- store ----

void ScenePreStoreProc(CElement** el, LibParamRec*, uint32_t mask) {
    CopyRelated(el, elem::kSetupWK370, elem::kWK370Setup, mask);
}

void ScenePostStoreProc(CElement** el, LibParamRec* rec, uint32_t mask) {
    namespace L = p::kBackupLibrary;
    // Only a store to number 300 clears the undo status, and only while it reads 1; other states
    // are left as they are.
    if (rec && rec->number == 300 && Get(el, elem::kBackupLibrary, 0, L::kLibEditUndoStatus) == 1)
        Put(el, elem::kBackupLibrary, 0, L::kLibEditUndoStatus, 0, mask);
}

// ---- recall ----

void ScenePreRecallProc(CElement** el, LibParamRec* rec, uint32_t mask, bool undo, bool applySafe) {
    CElement* e0 = El(el, 0);
    CLibraryBase* scenes = Scenes(el);
    if (e0 == nullptr || rec == nullptr || e0->GetInitializing())
        return;
    // The caller's flags are narrowed to those the scene library delivers; without a library they
    // pass unchanged.
    const uint32_t m = scenes ? mask & scenes->GetDeliverDirtyFlagMask() : mask;
    namespace T = p::kSetupTrackingRecallMaster;
    // The faders are saved to their backups now because the recall is about to replace them.
    // TrackingFaderJob later compares its result with this backup. The mask of 0 keeps the save
    // from raising change flags.
    if (rec->number != kBufferNumber && !undo &&
        Get(el, elem::kSetupTrackingRecallMaster, 0, T::kTrackingOn) != 0)
        for (const TTrackingRow& row : kRecallTrackingRows)
            for (uint32_t c = 0; c < Channels(el, row.tracking); ++c)
                if (Get(el, row.tracking, c, p::kSetupTrackingRecallIn::kTrackingOn) == 1)
                    Rel(el, row.backup, c, 0, Get(el, row.fader, c, 0), 0);
    // The order matters: the recalled values are preloaded first, then the mask is set as a whole,
    // and only then is it adjusted for this record.
    if (applySafe) {
        Preload(el, rec, m);
        SetDeliverMaskAll(el);
        AdjustDeliverMask(el, m, rec);
    } else {
        FillSuitDeliverMask(el, false);
    }
    if (rec->number == kBufferNumber) {
        // This comes after the branch above, so for such a user the mask is filled again even when
        // applySafe had already built one.
        if (UserLacksSetupLoadRight(el)) {
            FillSuitDeliverMask(el, false);
            SetMask(el, elem::kWK370Host, 0, p::kWK370Host::kQuickSetupOn, true);
            SetMask(el, elem::kWK370Host, 0, p::kWK370Host::kNetworkMode, true);
            if (scenes)
                scenes->SetDeliverFilter(SceneDeliverFilter);
        }
    } else {
        SetAllChannelsMask(el, elem::kSceneMuteMaster, 0);
        for (uint32_t q = 0; q < 3; ++q)
            SetAllChannelsMask(el, elem::kWK370Host, q);
        SetAllChannelsMask(el, elem::kWK370Setup, p::kWK370Setup::kIdentify);
    }
    // These two are masked for buffer and library recalls alike, and last, so no earlier mask step
    // in this function can undo them.
    SetMask(el, elem::kWK370Host, 0, p::kWK370Host::kASIOStreamer, true);
    SetMask(el, elem::kWK370Host, 0, p::kWK370Host::kASIOFrom, true);
}

void ScenePostRecallProc(CElement** el, LibParamRec* rec, uint32_t mask, bool undo, bool) {
    CElement* e0 = El(el, 0);
    CLibraryBase* scenes = Scenes(el);
    if (e0 == nullptr || rec == nullptr)
        return;
    const uint32_t m = scenes ? mask & scenes->GetDeliverDirtyFlagMask() : mask;
    // From here on the order counts. The scene 0 step may set the input faders, so it runs before
    // the tracking jobs read fader positions, and the input fader block copy waits until both are
    // done.
    SetActiveOn(el, m);
    namespace T = p::kSetupTrackingRecallMaster;
    if (rec->number != kBufferNumber) {
        if (rec->number == 0)
            Scene0PostRecallSub(el, m, false, undo);
        // An undo skips the tracking offsets, matching ScenePreRecallProc, which takes no fader
        // backup for an undo.
        if (!undo)
            for (const TTrackingRow& row : kRecallTrackingRows)
                TrackingFaderJob(el, rec, row, m);
        // With tracking off, the offsets are dropped unless the offset lock holds them for later
        // use.
        if (Get(el, elem::kSetupTrackingRecallMaster, 0, T::kTrackingOn) == 0 &&
            Get(el, elem::kSetupTrackingRecallMaster, 0, T::kTrackingOffsetLock) == 0)
            for (const TTrackingRow& row : kRecallTrackingRows)
                for (uint32_t c = 0; c < Channels(el, row.tracking); ++c)
                    Put(el, row.tracking, c, p::kSetupTrackingRecallIn::kTrackingOffset, 0, m);
        e0->CopyIndParamBlock(elem::kInputFader, 0, elem::kRP_Input_Fader, 0);
    }
    namespace C = p::kSetupCue;
    if (Get(el, elem::kSetupCue, 0, C::kFaderCueRelease) != 0)
        for (const TCueRow& row : kRecallCueRows)
            FaderCueReleaseJob(el, row, m);
    // Channel 0 of the indicator tells whether any input LCR is on, channel 1 the same for the
    // mixes.
    Put(el, elem::kBackupIndicator, 0, 0, AnyOn(el, elem::kInputLCR) ? 1 : 0, m);
    Put(el, elem::kBackupIndicator, 1, 0, AnyOn(el, elem::kMixLCR) ? 1 : 0, m);
    const uint32_t e = m | 0x20;
    // The active cue kind decides which switches are spread to pair partners. Kind 6 covers all
    // three output types; a kind not listed changes nothing.
    if (Get(el, elem::kSetupCue, 0, C::kCueLast) == 0) {
        switch (Get(el, elem::kSetupCue, 0, C::kCueActive)) {
        case 3:
            CopyCueOnToAnother(el, elem::kSetupCueKeyIn, elem::kInputDyna1Pair, e);
            break;
        case 6:
            CopyCueOnToAnother(el, elem::kSetupCueMix, elem::kMixPair, e);
            CopyCueOnToAnother(el, elem::kSetupCueMatrix, elem::kMatrixPair, e);
            CopyCueOnToAnother(el, elem::kSetupCueStereo, elem::kStereoPair, e);
            break;
        case 4:
            CopyCueOnToAnother(el, elem::kSetupCueInput, elem::kInputPair, e);
            break;
        default:
            break;
        }
    }
    // Effect cue i belongs to rack mount i + 4, so cues 0 to 3 look at mounts 4 to 7. The cue is
    // cleared when the mount type there isn't 3.
    for (uint32_t i = 0; i < 4; ++i)
        if (Get(el, elem::kSetupCueEffect, i, 0) == 1 &&
            Get(el, elem::kRackMount, i + 4, p::kRackMount::kRackMountType) != 3)
            Put(el, elem::kSetupCueEffect, i, 0, 0, e);
    ResetKeyInCueIfNotApplicable(el, m | 0x20);
    if (CMixerMemory* memory = MemoryOf(el)) {
        // The input graph and both output graphs follow the recalled patch.
        for (uint32_t k : {0u, 2u, 3u})
            if (CPatcher* patcher = memory->GetPatcher(k))
                patcher->ConnectMemAPI(el);
    }
    mem_UpdateHAProxy(el, m);
    // This starts from the caller's full mask, not from m, so the selection writes below aren't
    // narrowed by the library's delivery flags.
    const uint32_t f = mask | 8;
    const uint32_t sel = elem::kSetupGlobalPasteChSelOut;
    // The selection list holds mixes at 0 to 15, matrices at 16 to 23 and stereo at 24 and 25. In
    // a pair the second entry takes the first one's value: mix pair k = 2 copies 4 to 5, matrix
    // pair k = 1 copies 18 to 19.
    for (uint32_t k = 0; k < 8; ++k)
        if (Get(el, elem::kMixPair, 2 * k, 0) == 1)
            Put(el, sel, 2 * k + 1, 0, Get(el, sel, 2 * k, 0), f);
    for (uint32_t k = 0; k < 4; ++k)
        if (Get(el, elem::kMatrixPair, 2 * k, 0) == 1)
            Put(el, sel, 17 + 2 * k, 0, Get(el, sel, 16 + 2 * k, 0), f);
    if (Get(el, elem::kStereoPair, 0, 0) == 1)
        Put(el, sel, 25, 0, Get(el, sel, 24, 0), f);
}

// ---- jobs ----

int32_t SerachFromFaderTable(const int16_t* table, int32_t level) {
    if (table == nullptr)
        return 0;
    // A level above the top entry ends at position 1023, so tracking can't push a fader beyond the
    // table.
    if (level > table[kFaderPositions - 1])
        return int32_t(kFaderPositions - 1);
    int32_t lo = 0, hi = int32_t(kFaderPositions) - 1, below = -1;
    // The search needs a table that rises with the position. It returns an exact match or else the
    // highest position whose level is lower: if positions 5, 6 and 7 hold 10, 20 and 30, a level
    // of 25 gives 6.
    while (lo <= hi) {
        const int32_t mid = (lo + hi) / 2;
        if (table[mid] == level)
            return mid;
        if (table[mid] < level) {
            below = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    // A target below the level of position 0 stays at position 0.
    return below < 0 ? 0 : below;
}

void TrackingFaderJob(CElement** el, LibParamRec*, const TTrackingRow& row, uint32_t mask) {
    CElement* fader = El(el, row.fader);
    const int16_t* table = fader ? fader->GetFadDBTable() : nullptr;
    if (table == nullptr)
        return;
    namespace R = p::kSetupTrackingRecallIn;
    // The parameter numbers of kSetupTrackingRecallIn are used for every row, so the tracking
    // elements of all kinds have to share that layout.
    const bool master =
        Get(el, elem::kSetupTrackingRecallMaster, 0, p::kSetupTrackingRecallMaster::kTrackingOn) != 0;
    for (uint32_t c = 0; c < Channels(el, row.tracking) && c < fader->GetNumChannels(); ++c) {
        if (Get(el, row.tracking, c, R::kTrackingOn) != 1)
            continue;
        const int32_t v = Get(el, row.fader, c, 0);
        const int32_t d = Get(el, row.tracking, c, R::kTrackingOffset);
        // The offset applies only with the master on and the fader not masked. A fader at 0 stays
        // at 0 whatever its offset, and the range test on v guards the table index below.
        if (master && !fader->GetIndDeliverMask(c, 0) && v != 0 && d != 0 && v >= 0 &&
            v < int32_t(kFaderPositions)) {
            // One offset step equals ten table units: an entry of -100 with an offset of 3 looks
            // up -70.
            const int32_t h = SerachFromFaderTable(table, table[v] + 10 * d);
            if (h != v) {
                Rel(el, row.fader, c, 0, h, mask);
                // If the shifted position equals the backup, the fader has ended where the backup
                // left it, so the dirty state is reset for it.
                if (h == Get(el, row.backup, c, 0))
                    fader->ResetIndParamDirty(c, 0, 1);
            }
        }
        // The backup takes the recalled position without the offset. This must follow the
        // comparison above, which still needs the earlier backup.
        Rel(el, row.backup, c, 0, v, 0);
    }
}

void FaderCueReleaseJob(CElement** el, const TCueRow& row, uint32_t mask) {
    CElement* cue = El(el, row.cue);
    if (cue == nullptr)
        return;
    namespace F = p::kInputFadeTime;
    for (uint32_t c = 0; c < cue->GetNumChannels(); ++c) {
        // Only a cue that is on over a fader that isn't at 0 can be released.
        if (Get(el, row.cue, c, 0) == 0 || Get(el, row.fader, c, 0) == 0)
            continue;
        // A channel with its level fade on and both a start offset and a fade time set keeps its
        // cue.
        if (Get(el, row.fade, c, F::kFadeLevelOn) != 0 && Get(el, row.fade, c, F::kFadeStartOffset) != 0 &&
            Get(el, row.fade, c, F::kFadeTime) != 0)
            continue;
        // The release runs the cue's related procedure with value 0, so whatever that procedure
        // ties to the switch follows; a plain write would skip it.
        cue->DoRelatedProc(row.cue, c, 0, 0, mask);
    }
}

void ResetKeyInCueIfNotApplicable(CElement** el, uint32_t mask) {
    CElement* dyn = El(el, elem::kInputDynamics1);
    // Nothing is checked unless the dynamics element is marked dirty for argument 1.
    if (dyn == nullptr || !dyn->GetElementDirty(1))
        return;
    for (uint32_t c = 0; c < Channels(el, elem::kSetupCueKeyIn); ++c) {
        if (Get(el, elem::kSetupCueKeyIn, c, 0) != 1)
            continue;
        // The loop ends at the first channel whose key-in cue is on, so one call settles a single
        // cue. It is cleared when the dynamics type is 2 or higher.
        if (Get(el, elem::kInputDynamics1, c, p::kInputDynamics1::kDynaType) >= 2)
            Put(el, elem::kSetupCueKeyIn, c, 0, 0, mask | 0x12);
        return;
    }
}

void CopyCueOnToAnother(CElement** el, uint32_t cueElement, uint32_t pairElement, uint32_t mask) {
    // This only switches partners on and never off, so visiting a channel that was just switched
    // on does no harm. The test against n matters for an odd count: with 5 channels, channel 4 has
    // no partner 5.
    const uint32_t n = Channels(el, cueElement);
    for (uint32_t i = 0; i < n; ++i)
        if (Get(el, cueElement, i, 0) != 0 && Get(el, pairElement, i, 0) != 0 && (i ^ 1u) < n)
            Put(el, cueElement, i ^ 1u, 0, 1, mask);
}

void CopyFadingParams(CElement** el, uint32_t mask) {
    struct Row {
        uint32_t source, backup, fade;
        bool pan;
    };
    static const Row kRows[] = {
        {elem::kInputFader, elem::kBackupInputFader, elem::kInputFadeTime, false},
        {elem::kMixFader, elem::kBackupMixFader, elem::kMixFadeTime, false},
        {elem::kMatrixFader, elem::kBackupMatrixFader, elem::kMatrixFadeTime, false},
        {elem::kStereoFader, elem::kBackupStereoFader, elem::kStereoFadeTime, false},
        {elem::kDCAFader, elem::kBackupDCAFader, elem::kDCAFadeTime, false},
        {elem::kInputPan, elem::kBackupInputPan, elem::kInputFadeTime, true},
    };
    namespace S = p::kSceneFadeTimeEnable;
    for (const Row& row : kRows) {
        // Pan and level have separate scene-wide enables, and row.pan picks the one that applies.
        const bool sceneOn =
            Get(el, elem::kSceneFadeTimeEnable, 0, row.pan ? S::kFadePanOn : S::kFadeLevelOn) != 0;
        for (uint32_t c = 0; c < Channels(el, row.backup); ++c) {
            // A channel is passed over only when both the scene's enable and its own fade switch
            // are on; with either one off, the backup follows the source at once.
            if (sceneOn && Get(el, row.fade, c, p::kInputFadeTime::kFadeLevelOn) != 0)
                continue;
            for (uint32_t q = 0; q < Params(el, row.backup); ++q)
                Rel(el, row.backup, c, q, Get(el, row.source, c, q), mask);
        }
    }
    for (uint32_t c = 0; c < Channels(el, elem::kBackupInputPan); ++c)
        Rel(el, elem::kBackupInputPan, c, 0, Get(el, elem::kInputPan, c, 0), mask);
}

// ---- scene 0 ----

void Scene0PostRecallSub(CElement** el, uint32_t mask, bool allPorts, bool skipES) {
    // Preferences are numbered by channel, which is why kFaderToUnity stands in the channel
    // position and the parameter is 0.
    if (Get(el, elem::kSetupPreference, consolepref::kFaderToUnity, 0) == 1)
        for (uint32_t c = 0; c < Channels(el, elem::kInputFader); ++c)
            (mask ? Put : Rel)(el, elem::kInputFader, c, 0, kUnityFader, mask);
    CopyRelated(el, elem::kSetupWK370, elem::kWK370Setup, mask);
    // ScenePostRecallProc passes its undo flag as skipES, so an undo keeps the output patch it
    // brought back.
    if (!skipES && IsES(el))
        PatchOutOmniOutSrcAdjustForES(el, mask, allPorts);
}

void PatchOutOmniOutSrcAdjustForES(CElement** el, uint32_t mask, bool allPorts) {
    const uint32_t e = elem::kPatchOutOmniOutSrc;
    // The count is capped at the table's length, so an element with more channels keeps its
    // remaining ports.
    const uint32_t n = Channels(el, e) < kNumOmniOuts ? Channels(el, e) : kNumOmniOuts;
    for (uint32_t c = 0; c < n; ++c)
        if (allPorts || !Mask(el, e, c, p::kPatchOutOmniOutSrc::kOmniOut))
            // Into an edit copy (no flags) nothing but the copy may change.
            (mask ? Put : Rel)(el, e, c, p::kPatchOutOmniOutSrc::kOmniOut, kOmniOutES[c], mask);
}

int16_t ModifyScene0DataForES(uint8_t* image, uint32_t* size) {
    // A short image is refused before any byte changes. The size is only read, never updated.
    if (image == nullptr || size == nullptr || *size < kSceneImageSize)
        return -16;
    for (uint32_t i = 0; i < kNumOmniOuts; ++i)
        image[kSceneOmniOutOffset + i] = kOmniOutES[i];
    // The checksum has to be written after the patch bytes; computed earlier, it wouldn't match
    // the changed image.
    mem_StoreCheckSumLong(image, kSceneChecksumEnd);
    return 0;
}

const uint8_t* GetOmniOutDefaultTable_ES() {
    return kOmniOutES;
}

namespace {

// The seams adapt these functions to the signatures that TScene0ModelProcs expects, turning its
// integer flags into bool.
void PostRecallSubSeam(CElement** el, uint32_t mask, uint32_t allPorts, uint32_t skipES) {
    Scene0PostRecallSub(el, mask, allPorts != 0, skipES != 0);
}

const uint8_t* OmniOutSeam(uint32_t* count) {
    // The count is optional; the table that is returned stays owned by this program and must not
    // be freed.
    if (count)
        *count = kNumOmniOuts;
    return kOmniOutES;
}

int16_t ModifySeam(uint8_t* image, uint32_t* size) {
    return ModifyScene0DataForES(image, size);
}

} // namespace

// Bundles the scene 0 functions as pointers, so the holder can call them without naming the rule
// functions directly.
TScene0ModelProcs Scene0ModelProcsOfRules() {
    TScene0ModelProcs procs;
    procs.postRecallSub = PostRecallSubSeam;
    procs.omniOutTableES = OmniOutSeam;
    procs.modifyData = ModifySeam;
    return procs;
}
