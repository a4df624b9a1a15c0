// Library and stored-block store and recall procedures.
#include "LibraryBlockProcs.h"

#include "CLibraryBase.h"
#include "CMixerMemory.h"
#include "ConsolePreferences.h"
#include "HeadAmpLookup.h"
#include "MemCallback.h"
#include "MemChecksum.h"
#include "RecallRuleOps.h"
#include "RecallSafe.h"
#include "RecallTables.h"
#include "SceneStoreRecallProcs.h"

#include <cstring>

using namespace recall;
namespace p = param;

namespace {

// Does the work around the store and recall of library entries and blocks that copying values
// cannot do. Pre-store steps gather live state into backup elements, pre-recall steps hold back or
// mask what the delivery would disturb, and post-recall steps put it back and refresh what depends
// on it. LibParamRec names the channel and entry; number 0xFFFF means the data lies in its image.
// The two halves of a recall share the library's extra buffer and the filter state in
// CMixerMemory, so they must run as a pair, with no other recall using the same state in between.
constexpr uint16_t kBufferNumber = 0xFFFF;
// Also the number of bits that the difference mask in HAPostRecallProc can use.
constexpr uint32_t kNumConverterSlots = 6;
// Input channels from this number on keep their pan mode and attenuator during a recall.
constexpr uint32_t kOwnInputChannels = 48;
constexpr int32_t kUnityFader = 823;
// Channel of kBackupLibraryTitle through which effect titles travel.
constexpr uint32_t kEffectTitleChannel = 9;
// Channel of kBackupLibraryTitle that receives the remote title before a store.
constexpr uint32_t kRemoteTitleChannel = 13;

// The memory is reached through element 0; null when that element is missing, which callers have
// to check.
CMixerMemory* MemoryOf(CElement** el) {
    CElement* e0 = El(el, 0);
    return e0 ? e0->GetMemory() : nullptr;
}

// There is one filter state for the whole memory, so it can hold one replaced filter at a time.
TChannelFilterState* FilterState(CElement** el) {
    CMixerMemory* m = MemoryOf(el);
    return m ? &m->GetChannelFilterState() : nullptr;
}

// The four words a pre-recall procedure leaves for its post-recall partner.
int32_t ExtraWord(CLibraryBase* lib, uint32_t i) {
    // Without a library, a buffer or enough room the result is 0. Word i needs 4 * (i + 1) bytes,
    // so word 3 needs 16. memcpy is used because the byte buffer need not be aligned for an
    // int32_t.
    uint8_t* x = lib ? lib->GetExtraBufferAddr() : nullptr;
    int32_t v = 0;
    if (x && lib->GetExtraBufferSize() >= 4 * (i + 1))
        std::memcpy(&v, x + 4 * i, 4);
    return v;
}
// A word that does not fit is dropped silently and ExtraWord then gives 0 for it.
void SetExtraWord(CLibraryBase* lib, uint32_t i, int32_t v) {
    uint8_t* x = lib ? lib->GetExtraBufferAddr() : nullptr;
    if (x && lib->GetExtraBufferSize() >= 4 * (i + 1))
        std::memcpy(x + 4 * i, &v, 4);
}

// A value stored in the entry the record names: from its image for a delivery from a buffer.
int32_t EntryValue(CLibraryBase* lib, const LibParamRec* rec, uint32_t element, uint32_t param) {
    // Stays 0 when a buffer delivery comes without an image.
    int32_t v = 0;
    if (lib == nullptr)
        return 0;
    if (rec->number == kBufferNumber) {
        if (rec->image)
            lib->ExtractIndParamCore(element, param, 0, &v, rec->image);
    } else {
        lib->ExtractIndParam(rec->number, element, param, 0, &v);
    }
    return v;
}
// Changes the entry itself, in the library or in the image. HoldLink relies on this and ApplyLink
// has to undo it.
void SetEntryValue(CLibraryBase* lib, const LibParamRec* rec, uint32_t element, uint32_t param, int32_t v) {
    if (lib == nullptr)
        return;
    if (rec->number == kBufferNumber) {
        if (rec->image)
            lib->InsertIndParamToBuf(element, param, 0, v, rec->image);
    } else {
        lib->ReplaceIndParam(rec->number, element, param, 0, v);
    }
}

// The links are applied after the delivery: a link written while the entry arrives would copy
// half-delivered settings. Leaves the stored value in extra word `word`.
void HoldLink(CElement** el, CLibraryBase* lib, LibParamRec* rec, uint32_t link, uint32_t ch, uint32_t word,
              uint32_t mask) {
    // Must be read before the entry is overwritten below, or the link to restore would be lost.
    const int32_t stored = EntryValue(lib, rec, link, 0);
    const int32_t current = Get(el, link, ch, 0);
    // A link that is on and equal to the stored one can stay. Otherwise both channel and entry go
    // to 0 for the delivery: with 1 on the channel and 2 in the entry, both become 0 and the extra
    // word keeps 2.
    if (current == 0 || current != stored) {
        Put(el, link, ch, 0, 0, mask);
        SetEntryValue(lib, rec, link, 0, 0);
    }
    // Saved in both cases, because ApplyLink reads the word without knowing which one applied.
    SetExtraWord(lib, word, stored);
}

void ApplyLink(CElement** el, CLibraryBase* lib, LibParamRec* rec, uint32_t link, uint32_t ch, uint32_t word,
               uint32_t mask) {
    const int32_t v = ExtraWord(lib, word);
    // Gives the entry its own link back, so that the recall leaves the stored data as it was.
    SetEntryValue(lib, rec, link, 0, v);
    // The channel is checked here because the element is called directly.
    if (CElement* e = El(el, link))
        if (ch < e->GetNumChannels())
            e->SetIndParamAndDirty(ch, 0, v, mask, 0);
}

void InstallFilter(CElement** el, CLibraryBase* lib, DeliverFilter filter, bool forOthers) {
    TChannelFilterState* s = FilterState(el);
    if (s == nullptr || lib == nullptr)
        return;
    // Keeps the filter in use so that RestoreFilter can bring it back. A second install before the
    // restore would overwrite it with the first replacement.
    lib->GetDeliverFilter(&s->prevFilter);
    lib->SetDeliverFilter(filter);
    s->replacedForOthers = forOthers;
}

void RestoreFilter(CElement** el, CLibraryBase* lib) {
    TChannelFilterState* s = FilterState(el);
    if (s == nullptr || lib == nullptr)
        return;
    // Needs an InstallFilter before it: the saved filter is cleared below, so a second restore
    // would install null.
    lib->SetDeliverFilter(s->prevFilter);
    s->prevFilter = nullptr;
}

void SetToDefault(CElement** el, uint32_t e, uint32_t ch, uint32_t mask) {
    CElement* x = El(el, e);
    if (x == nullptr || ch >= x->GetNumChannels())
        return;
    // The default is asked for with the channel, so channels of one element may have different
    // defaults.
    for (uint32_t q = 0; q < x->GetNumParams(); ++q)
        x->SetIndParam(ch, q, x->GetIndParamDefault(ch, q), mask, 0);
}

const TRecallOutVariantRow* const kOutVariants = kRecallOutVariants;

// Entry 0 uses the variant given in the record; the others use the variant they were stored with.
// The result picks the row in kOutVariants.
uint32_t OutVariantOf(const LibParamRec* rec) {
    return rec->number == 0 ? rec->variant : rec->storedVariant;
}

// True for a delivery from a buffer that does not apply recall safe. The pre and post steps must
// both ask this, or one would run without its partner.
bool HAProcSkipped(const LibParamRec* rec, bool applySafe) {
    return rec->number == kBufferNumber && !applySafe;
}

void MarkSection(CElement** el, LibParamRec* rec, uint32_t element, uint32_t first, uint32_t last) {
    CElement* e = El(el, element);
    if (e == nullptr || rec == nullptr)
        return;
    // Both ends are included. The values stay as they are and just the 0x10 mark is set.
    for (uint32_t q = first; q <= last; ++q)
        e->SetIndParamDirty(rec->channel, q, 0x10);
}

void GEQSide(CElement** el, uint32_t rack, uint32_t mask, bool left, bool linked) {
    namespace G = p::kGEQ;
    const uint32_t bands = left ? G::kAvailableBandsL : G::kAvailableBandsR;
    // Done for any rack type, before the check on the type below.
    Put(el, elem::kGEQ, rack, bands, rules::CurrentMax(el, elem::kGEQ, rack, bands), mask);
    if (Get(el, elem::kRackMount, rack, p::kRackMount::kRackMountType) != 2)
        return;
    // Takes bits 0x10 and 0x4 out of the mask for the band writes: 0x7FF becomes 0x7EB.
    const uint32_t quiet = mask & ~0x14u;
    // 31 bands for each side, parameters 9 to 39 on the left and 40 to 70 on the right.
    const uint32_t first = left ? 9 : 40;
    for (uint32_t q = first; q < first + 31; ++q)
        Put(el, elem::kGEQ, rack, q, 0, quiet);
    // With the sides linked the other side is reset as well. The linked argument ends it there;
    // without it the two sides would call each other endlessly.
    if (linked || Get(el, elem::kGEQ, rack, G::kGEQLRLink) == 0)
        return;
    GEQSide(el, rack, mask, !left, true);
}

bool AnyDirty(CElement** el, uint32_t e) {
    // A missing element counts as unchanged, since the loop then does not start.
    CElement* x = El(el, e);
    for (uint32_t c = 0; x && c < x->GetNumChannels(); ++c)
        for (uint32_t q = 0; q < x->GetNumParams(); ++q)
            if (x->GetIndParamDirty(c, q, 2, false))
                return true;
    return false;
}

void MarkUserSetupEdited(CElement** el, uint32_t mask) {
    Put(el, elem::kBackupUserSetupEditFlag, 0, p::kBackupUserSetupEditFlag::kUserSetupEditFlag, 1, mask);
}

} // namespace

// ---- pre-store ----

void InChPreStoreProc(CElement** el, LibParamRec*, uint32_t mask) {
    // The bus setup is copied before the store, so the backup elements describe the buses as they
    // are when the entry is made.
    CopyFull(el, elem::kSceneSurroundMode, elem::kBackupSurroundMode, mask);
    CopyFull(el, elem::kMixPair, elem::kBackupMixPair, mask);
    CopyFull(el, elem::kMixBusType, elem::kBackupMixBusType, mask);
    CopyFull(el, elem::kSetupSurrBusGroup, elem::kBackupSurrBusGroup, mask);
    CopyFull(el, elem::kSetupSurrBusAssign, elem::kBackupSurrBusAssign, mask);
}

void OutChPreStoreProc(CElement** el, LibParamRec* rec, uint32_t mask) {
    // Each library has its own channel in this element, so noting the variant of one does not
    // disturb the others.
    Put(el, elem::kBackupLibraryExtra, kLibOutputChannel, p::kBackupLibraryExtra::kVariant, rec->variant,
        mask);
    CopyFull(el, elem::kMatrixPair, elem::kBackupMatrixPair, mask);
}

void OutEQPreStoreProc(CElement** el, LibParamRec* rec, uint32_t mask) {
    Put(el, elem::kBackupLibraryExtra, kLibOutputEQ, p::kBackupLibraryExtra::kVariant, rec->variant, mask);
}

void DynaPreStoreProc(CElement** el, LibParamRec* rec, uint32_t mask) {
    Put(el, elem::kBackupLibraryExtra, kLibDynamics, p::kBackupLibraryExtra::kVariant, rec->variant, mask);
}

void EffectPreStoreProc(CElement** el, LibParamRec* rec, uint32_t mask) {
    // A store into a buffer leaves the effect's title alone.
    if (rec->number == kBufferNumber)
        return;
    // The title is four words long and is moved word by word.
    for (uint32_t q = 0; q < 4; ++q)
        Put(el, elem::kEffect, rec->channel, p::kEffect::kTitle1 + q,
            Get(el, elem::kBackupLibraryTitle, kEffectTitleChannel, q), mask);
}

void HAPreStoreProc(CElement** el, LibParamRec*, uint32_t mask) {
    // HAPostRecallProc compares these ports with the setup again, so the copy must be fresh when
    // the entry is stored.
    CopyFull(el, elem::kSetupWK370, elem::kWK370Setup, mask);
}

void MIDIRemotePreStoreProc(CElement** el, LibParamRec* rec, uint32_t mask) {
    // Runs from the remote's title into the shared title element, the opposite direction to the
    // effect titles.
    for (uint32_t q = 0; q < 4; ++q)
        Put(el, elem::kBackupLibraryTitle, kRemoteTitleChannel, q,
            Get(el, elem::kSetupRemoteTitle, rec->channel, q), mask);
}

void InChPostStoreProc(CElement** el, LibParamRec* rec, uint32_t) {
    namespace H = p::kInputHA;
    const int32_t port = Get(el, elem::kPatchInInput, rec->channel, 0);
    TParamAddress gain{}, phantom{}, filterOn{}, frequency{};
    // These values are stored when no head amp feeds the channel: zeros, and the descriptor
    // default for the frequency.
    int32_t vPhantom = 0, vGain = 0, vFilter = 0;
    int32_t vFrequency = rules::StaticDefault(el, elem::kInputHA, H::kESHPFFreq);
    // The range is tested before the cast, because a port of 256 would otherwise turn into 0 and
    // find the wrong head amp.
    if (port >= 0 && port <= 0xFF &&
        mem_ConnectedHAInfo(el, uint8_t(port), &gain, &phantom, &filterOn, &frequency)) {
        vPhantom = Get(el, phantom.element, phantom.channel, phantom.param);
        vGain = Get(el, gain.element, gain.channel, gain.param);
        vFilter = Get(el, filterOn.element, filterOn.channel, filterOn.param);
        vFrequency = Get(el, frequency.element, frequency.channel, frequency.param);
    }
    // The entry stores the gain that really reaches the channel.
    if (rec->number == kBufferNumber) {
        if (rec->image == nullptr)
            return;
        // The image holds phantom, gain, frequency and filter in that order, not in the order they
        // are read above. A byte is kept of each, so a gain of -10 is stored as 246.
        rec->image[kInChHAOffset + 0] = uint8_t(vPhantom);
        rec->image[kInChHAOffset + 1] = uint8_t(vGain);
        rec->image[kInChHAOffset + 2] = uint8_t(vFrequency);
        rec->image[kInChHAOffset + 3] = uint8_t(vFilter);
        // The checksum must come after the four bytes, or it would not match the image.
        mem_StoreCheckSumLong(rec->image, kInChImageSize);
        return;
    }
    CLibraryBase* lib = rules::Library(el, kLibInputChannel);
    if (lib == nullptr)
        return;
    // For an entry in the library the same four values go in by parameter, with no checksum
    // written here.
    lib->ReplaceIndParam(rec->number, elem::kInputHA, H::kHAPhantom, 0, vPhantom);
    lib->ReplaceIndParam(rec->number, elem::kInputHA, H::kHAGain, 0, vGain);
    lib->ReplaceIndParam(rec->number, elem::kInputHA, H::kESHPF, 0, vFilter);
    lib->ReplaceIndParam(rec->number, elem::kInputHA, H::kESHPFFreq, 0, vFrequency);
}

// ---- channel libraries ----

void InChPreRecallProc(CElement** el, LibParamRec* rec, uint32_t mask, bool, bool) {
    CLibraryBase* lib = rules::Library(el, kLibInputChannel);
    const uint32_t c = rec->channel;
    Put(el, elem::kGroupID_Input, c, p::kGroupID_Input::kGroupID, 0, mask);
    // Words 0 and 1 must be saved before the zeroing below. InChPostRecallProc writes them back.
    SetExtraWord(lib, 0, Get(el, elem::kInputPan, c, p::kInputPan::kPanMode));
    SetExtraWord(lib, 1, Get(el, elem::kInputAttenuator, c, 0));
    // Pan mode and attenuator are set to 0 for the delivery on the first 48 channels. The others
    // are saved and restored too, but not changed in between.
    if (c < kOwnInputChannels) {
        Rel(el, elem::kInputPan, c, p::kInputPan::kPanMode, 0, mask);
        Rel(el, elem::kInputAttenuator, c, 0, 0, mask);
    }
    // Words 2 and 3, because 0 and 1 are taken by the pan mode and the attenuator.
    HoldLink(el, lib, rec, elem::kInputDyna2Link, c, 2, mask);
    HoldLink(el, lib, rec, elem::kInputEQLink, c, 3, mask);
    TChannelFilterState* s = FilterState(el);
    if (s == nullptr)
        return;
    // Entry 0 has a filter of its own that is installed without building the pair masks below.
    if (rec->number == 0) {
        InstallFilter(el, lib, InOutChDeliverFilter, false);
        return;
    }
    // The masks outlive a recall in the shared state, so the bits of the last one have to be
    // cleared before new ones are added.
    s->mixSt = s->panLinkMix = s->matrixSt = s->panLinkMatrix = 0;
    // One bit for each pair of mixes, read from the first bus of the pair. If the pair starting at
    // mix 6 is on, j is 3 and bit 0x08 is set. The pan link bit is added just when the pair bit
    // is.
    for (uint32_t j = 0; j < 8; ++j)
        if (Get(el, elem::kMixPair, 2 * j, 0) != 0) {
            s->mixSt |= uint8_t(1u << j);
            if (Get(el, elem::kMixFromInPanLink, 2 * j, 0) != 0)
                s->panLinkMix |= uint8_t(1u << j);
        }
    // The same for the matrices, with four pairs and so bits 0x01 to 0x08.
    for (uint32_t k = 0; k < 4; ++k)
        if (Get(el, elem::kMatrixPair, 2 * k, 0) != 0) {
            s->matrixSt |= uint8_t(1u << k);
            if (Get(el, elem::kMatrixFromInPanLink, 2 * k, 0) != 0)
                s->panLinkMatrix |= uint8_t(1u << k);
        }
    // Any paired bus needs the filter that knows about mix and matrix pairs; with none the simpler
    // one is enough.
    if (s->mixSt || s->panLinkMix || s->matrixSt || s->panLinkMatrix)
        InstallFilter(el, lib, InChToMixMatrixDeliverFilter, false);
    else
        InstallFilter(el, lib, InChDeliverFilterForOthers, true);
}

void InChPostRecallProc(CElement** el, LibParamRec* rec, uint32_t mask, bool, bool) {
    CLibraryBase* lib = rules::Library(el, kLibInputChannel);
    const uint32_t c = rec->channel;
    // The saved pan mode and attenuator go back after the delivery, so the channel keeps its own
    // and not the entry's.
    Rel(el, elem::kInputPan, c, p::kInputPan::kPanMode, ExtraWord(lib, 0), mask);
    Rel(el, elem::kInputAttenuator, c, 0, ExtraWord(lib, 1), mask);
    if (rec->number == 0) {
        // Entry 0 moves the fader just when this preference is set to 1.
        if (Get(el, elem::kSetupPreference, consolepref::kFaderToUnity, 0) == 1)
            Put(el, elem::kInputFader, c, 0, kUnityFader, mask);
        // For each bus of type 2 the parameter 3 * mix + 3 is cleared: mix 0 is parameter 3 and
        // mix 2 is parameter 9.
        for (uint32_t mix = 0; mix < Channels(el, elem::kMixBusType); ++mix)
            if (Get(el, elem::kMixBusType, mix, 0) == 2)
                Put(el, elem::kInputToMix, c, 3 * mix + 3, 0, mask);
        SetToDefault(el, elem::kIconInputChannel, c, mask);
    }
    // The links come back once the settings are in, with the same words that the pre-recall step
    // used.
    ApplyLink(el, lib, rec, elem::kInputDyna2Link, c, 2, mask);
    ApplyLink(el, lib, rec, elem::kInputEQLink, c, 3, mask);
    // Refreshes the head-amp proxy after the links are back.
    mem_UpdateHAProxy(el, mask);
    if (rec->number == 0) {
        SetToDefault(el, elem::kNameInputChannel, c, mask);
        SetToDefault(el, elem::kIconInputChannel, c, mask);
    }
    // Ends the pairing with InstallFilter. The pre-recall step installs a filter on both of its
    // paths, so this is not tied to entry 0.
    RestoreFilter(el, lib);
    // The entry's head-amp values are not copied into the proxy: the filter keeps the head amp as it
    // was, and the proxy shows the head amp that feeds the channel (a lit +48V is phantom power on),
    // so the refresh above already left it right.
    ResetKeyInCueIfNotApplicable(el, mask);
}

void OutChPreRecallProc(CElement** el, LibParamRec* rec, uint32_t mask, bool, bool) {
    const uint32_t v = OutVariantOf(rec);
    // kOutVariants is indexed with v, and 0 to 2 are accepted. The post-recall step has the same
    // test, so an unknown variant skips both halves.
    if (v > 2)
        return;
    CLibraryBase* lib = rules::Library(el, kLibOutputChannel);
    // Words 0 and 1 are free here, as the output library saves no pan mode or attenuator.
    HoldLink(el, lib, rec, kOutVariants[v].dynaLink, rec->channel, 0, mask);
    HoldLink(el, lib, rec, kOutVariants[v].eqLink, rec->channel, 1, mask);
    if (rec->number == 0)
        InstallFilter(el, lib, InOutChDeliverFilter, false);
}

void OutChPostRecallProc(CElement** el, LibParamRec* rec, uint32_t mask, bool, bool) {
    const uint32_t v = OutVariantOf(rec);
    if (v > 2)
        return;
    CLibraryBase* lib = rules::Library(el, kLibOutputChannel);
    ApplyLink(el, lib, rec, kOutVariants[v].dynaLink, rec->channel, 0, mask);
    ApplyLink(el, lib, rec, kOutVariants[v].eqLink, rec->channel, 1, mask);
    // The filter was replaced for entry 0 alone, so it is restored under the same condition.
    if (rec->number == 0) {
        SetToDefault(el, kOutVariants[v].name, rec->channel, mask);
        SetToDefault(el, kOutVariants[v].icon, rec->channel, mask);
        RestoreFilter(el, lib);
    }
}

void OutEQPostRecallProc(CElement**, LibParamRec*, uint32_t, bool, bool) {}

void DynaPostRecallProc(CElement** el, LibParamRec*, uint32_t mask, bool, bool) {
    // Recalled dynamics can make the present key-in cue invalid, so it is checked again.
    ResetKeyInCueIfNotApplicable(el, mask);
}

// ---- effect and head-amp libraries ----

void EffectPostRecallProc(CElement** el, LibParamRec* rec, uint32_t mask, bool, bool applySafe) {
    if (HAProcSkipped(rec, applySafe))
        return;
    // Takes the title from the shared title element after the delivery, as EffectPreStoreProc does
    // before a store.
    for (uint32_t q = 0; q < 4; ++q)
        Put(el, elem::kEffect, rec->channel, p::kEffect::kTitle1 + q,
            Get(el, elem::kBackupLibraryTitle, kEffectTitleChannel, q), mask);
}

void HAPreRecallProc(CElement** el, LibParamRec* rec, uint32_t, bool, bool applySafe) {
    if (HAProcSkipped(rec, applySafe))
        return;
    CLibraryBase* lib = rules::Library(el, kLibHeadAmp);
    uint8_t* extra = lib ? lib->GetExtraBufferAddr() : nullptr;
    const uint32_t room = lib ? lib->GetExtraBufferSize() : 0;
    // Saves one byte for each converter type, as far as the buffer reaches. HAPostRecallProc uses
    // the same limits, so it reads back no byte that was not written.
    for (uint32_t s = 0; extra && s < Channels(el, elem::kWK370) && s < room; ++s)
        extra[s] = uint8_t(Get(el, elem::kWK370, s, p::kWK370::kWK370Type));
    // A head-amp recall never changes the host settings or the identify switches.
    for (uint32_t c = 0; c < Channels(el, elem::kWK370Host); ++c)
        for (uint32_t q = 0; q < 3; ++q)
            SetMask(el, elem::kWK370Host, c, q, true);
    // These two parameters are masked in host channel 0 alone.
    SetMask(el, elem::kWK370Host, 0, p::kWK370Host::kASIOStreamer, true);
    SetMask(el, elem::kWK370Host, 0, p::kWK370Host::kASIOFrom, true);
    for (uint32_t c = 0; c < Channels(el, elem::kWK370Setup); ++c)
        SetMask(el, elem::kWK370Setup, c, p::kWK370Setup::kIdentify, true);
}

void HAPostRecallProc(CElement** el, LibParamRec* rec, uint32_t mask, bool, bool applySafe) {
    if (HAProcSkipped(rec, applySafe))
        return;
    CMixerMemory* memory = MemoryOf(el);
    // Entry 0 and a buffer delivery are not compared with the setup.
    if (rec->number != 0 && rec->number != kBufferNumber) {
        // Has to be worked out before the ports are copied below, because after that copy the two
        // sides no longer differ. Differences in slots 0 and 2 give 0x5.
        uint32_t differs = 0;
        for (uint32_t s = 0; s < kNumConverterSlots; ++s)
            if (Get(el, elem::kWK370Setup, s, p::kWK370Setup::kWK370Port) !=
                Get(el, elem::kSetupWK370, s, p::kSetupWK370::kWK370Port))
                differs |= 1u << s;
        // The callback gets the entry number and the slot mask, and is raised just when callbacks
        // are enabled.
        if (differs && memory && memory->GetCallbackEnable())
            memory->RaiseCallback(kCallbackExternalConverterDiffers, mask, 10, rec->number, differs);
    }
    // The ports of the setup win over the recalled ones.
    CopyFull(el, elem::kSetupWK370, elem::kWK370Setup, mask);
    for (uint32_t s = 0; s < kNumConverterSlots; ++s) {
        if (Get(el, elem::kSetupWK370Type, s, 0) != 2)
            continue;
        // This converter steps its gain by 6.
        for (uint32_t q = p::kWK370::kWK370Gain1; q <= p::kWK370::kWK370Gain8; ++q) {
            const int32_t g = Get(el, elem::kWK370, s, q);
            // The second % 6 brings a negative remainder into 0 to 5. The gain then goes up to the
            // next multiple of 6: 7 has remainder 1 and becomes 12, -7 has remainder 5 and becomes
            // -6.
            const int32_t r = ((g % 6) + 6) % 6;
            if (r != 0)
                Rel(el, elem::kWK370, s, q, g + (6 - r), mask);
        }
    }
    CLibraryBase* lib = rules::Library(el, kLibHeadAmp);
    const uint8_t* extra = lib ? lib->GetExtraBufferAddr() : nullptr;
    const uint32_t room = lib ? lib->GetExtraBufferSize() : 0;
    // Puts back the converter types saved by HAPreRecallProc, so a recall does not change them.
    for (uint32_t s = 0; extra && s < Channels(el, elem::kWK370) && s < room; ++s)
        Rel(el, elem::kWK370, s, p::kWK370::kWK370Type, extra[s], mask);
    // Entries 0 and 1 are recorded as link numbers 1 and 2; other numbers leave the link alone.
    if (rec->number == 0 || rec->number == 1) {
        CElement* e0 = El(el, 0);
        uint32_t flags = mask;
        // While the memory is initializing the caller's mask is kept. Afterwards the flags depend
        // on preview: 0x6CB is 0x7FF without the bits 0x134.
        if (e0 && !e0->GetInitializing())
            flags =
                Get(el, elem::kBackupKeySelect, 0, p::kBackupKeySelect::kKeySelectPreview) ? 0x6CB : 0x7FF;
        Put(el, elem::kSceneHALink, 0, p::kSceneHALink::kLinkNo, rec->number + 1, flags);
    }
}

// ---- graphic equalisers ----

void GEQLeftPreRecallProc(CElement** el, LibParamRec* rec, uint32_t mask, bool, bool) {
    // The side is reset before the delivery, and with the link on the other side follows.
    GEQSide(el, rec->channel, mask, true, false);
}
void GEQRightPreRecallProc(CElement** el, LibParamRec* rec, uint32_t mask, bool, bool) {
    GEQSide(el, rec->channel, mask, false, false);
}
void GEQPreRecallProc(CElement** el, LibParamRec* rec, uint32_t mask, bool undo, bool applySafe) {
    // When linked, each call resets both sides. The repeat does no harm, since it writes the same
    // values.
    GEQLeftPreRecallProc(el, rec, mask, undo, applySafe);
    GEQRightPreRecallProc(el, rec, mask, undo, applySafe);
}

// ---- blocks ----

void SetupPreRecallProc(CElement** el, LibParamRec*, uint32_t, bool, bool) {
    // The lock is released before the delivery starts.
    Put(el, elem::kSetupTrackingRecallMaster, 0, p::kSetupTrackingRecallMaster::kTrackingOffsetLock, 0,
        kAllDirty);
    // The ports are set to 0 ahead of the delivery on all channels.
    for (uint32_t c = 0; c < Channels(el, elem::kSetupWK370); ++c)
        Put(el, elem::kSetupWK370, c, p::kSetupWK370::kWK370Port, 0, kAllDirty);
    for (uint32_t c = 0; c < Channels(el, elem::kWK370Host); ++c) {
        // The host ID is kept out of the recall, while quick setup and network mode are opened to
        // it.
        SetMask(el, elem::kWK370Host, c, p::kWK370Host::kWK370HostID, true);
        SetMask(el, elem::kWK370Host, c, p::kWK370Host::kQuickSetupOn, false);
        SetMask(el, elem::kWK370Host, c, p::kWK370Host::kNetworkMode, false);
    }
    SetMask(el, elem::kWK370Host, 0, p::kWK370Host::kASIOStreamer, true);
    SetMask(el, elem::kWK370Host, 0, p::kWK370Host::kASIOFrom, true);
}

void SetupPostRecallProc(CElement** el, LibParamRec* rec, uint32_t mask, bool, bool) {
    // Just a delivery from a buffer whose mask lacks 0x10 counts as an edit.
    if ((mask & 0x10) || rec->number != kBufferNumber)
        return;
    // The marks left on the two preference elements tell whether something in them changed;
    // without any the edit flag stays as it is.
    if (AnyDirty(el, elem::kSetupPreference) || AnyDirty(el, elem::kSetupPreferenceByte))
        MarkUserSetupEdited(el, mask);
}

void UserDefinePostRecallProc(CElement** el, LibParamRec* rec, uint32_t mask, bool, bool) {
    if ((mask & 0x10) || rec->number != kBufferNumber)
        return;
    // The same test for the user defined keys, which raise the same edit flag.
    if (AnyDirty(el, elem::kSetupUserDefine))
        MarkUserSetupEdited(el, mask);
}

void TCEventPostRecallProc(CElement** el, LibParamRec*, uint32_t mask, bool, bool) {
    // An undo from before the recall no longer fits the new list, so both channels lose it.
    for (uint32_t c = 0; c < 2; ++c)
        Put(el, elem::kSetupTCEventSetting, c, p::kSetupTCEventSetting::kTCEventCanUndo, 0, mask);
}

// Section blocks: one parameter marked makes the memory interface send the section again.
void InEQColPostRecallProc(CElement** el, LibParamRec* rec, uint32_t, bool, bool) {
    // First and last are the same parameter, so a single mark is set.
    MarkSection(el, rec, elem::kInputEQ, p::kInputEQ::kEQOn, p::kInputEQ::kEQOn);
}
void MixEQColPostRecallProc(CElement** el, LibParamRec* rec, uint32_t, bool, bool) {
    // The index comes from the input EQ, so the mix, matrix and stereo EQs must keep this switch
    // at the same place.
    MarkSection(el, rec, elem::kMixEQ, p::kInputEQ::kEQOn, p::kInputEQ::kEQOn);
}
void MatrixEQColPostRecallProc(CElement** el, LibParamRec* rec, uint32_t, bool, bool) {
    MarkSection(el, rec, elem::kMatrixEQ, p::kInputEQ::kEQOn, p::kInputEQ::kEQOn);
}
void StereoEQColPostRecallProc(CElement** el, LibParamRec* rec, uint32_t, bool, bool) {
    MarkSection(el, rec, elem::kStereoEQ, p::kInputEQ::kEQOn, p::kInputEQ::kEQOn);
}
void InDyna1ColPostRecallProc(CElement** el, LibParamRec* rec, uint32_t, bool, bool) {
    MarkSection(el, rec, elem::kInputDynamics1, 0, 0);
    // The flags are fixed at 0x12 and the caller's mask is ignored.
    ResetKeyInCueIfNotApplicable(el, 0x12);
}
void InDyna2ColPostRecallProc(CElement** el, LibParamRec* rec, uint32_t, bool, bool) {
    MarkSection(el, rec, elem::kInputDynamics2, 0, 0);
}
void MixDynaColPostRecallProc(CElement** el, LibParamRec* rec, uint32_t, bool, bool) {
    MarkSection(el, rec, elem::kMixDynamics, 0, 0);
}
void MatrixDynaColPostRecallProc(CElement** el, LibParamRec* rec, uint32_t, bool, bool) {
    MarkSection(el, rec, elem::kMatrixDynamics, 0, 0);
}
void StereoDynaColPostRecallProc(CElement** el, LibParamRec* rec, uint32_t, bool, bool) {
    MarkSection(el, rec, elem::kStereoDynamics, 0, 0);
}
void EffectColPostRecallProc(CElement** el, LibParamRec* rec, uint32_t, bool, bool) {
    // All four title words are marked, so the indices of kTitle1 to kTitle4 must follow each
    // other.
    MarkSection(el, rec, elem::kEffect, p::kEffect::kTitle1, p::kEffect::kTitle4);
}

// ---- user levels ----

void CopyElemParamsByUserLevel(CElement** el, uint32_t mask, int32_t level, const TRecallCopyRow* pairs,
                               uint32_t count) {
    // Settings recalled for another user level stay in their own elements; the live ones change
    // just for the level now in force.
    if (rules::Read(el, elem::kUK_UserLevel, 0, p::kUK_UserLevel::kUserLevel) != level)
        return;
    // Each row names a source and a destination element, copied in table order.
    for (uint32_t i = 0; i < count; ++i)
        CopyFull(el, pairs[i].from, pairs[i].to, mask, true);
}

void UKGuestColPostRecallProc(CElement** el, LibParamRec*, uint32_t mask, bool, bool) {
    // The guest keys become current at level 1 only.
    if (rules::Read(el, elem::kUK_UserLevel, 0, p::kUK_UserLevel::kUserLevel) != 1)
        return;
    namespace K = p::kUK_SystemSetup_Load;
    // Walks the element numbers as one unbroken range with both ends included. An element added
    // inside it would be copied too, and each one must have the same two key parameters.
    for (uint32_t e = elem::kUK_Admin_Power_Users; e <= uint32_t(elem::kUK_UDEF_Keys); ++e)
        for (uint32_t c = 0; c < Channels(el, e); ++c)
            Put(el, e, c, K::kCurrentKey, rules::Read(el, e, c, K::kGuestKey), mask);
    // Checks the level once more against the table's own level before it copies.
    CopyElemParamsByUserLevel(el, mask, kRecallUserCopyUkGuestLevel, kRecallUserCopyUkGuest,
                              kRecallUserCopyUkGuestCount);
}

void PrefAdminColPostRecallProc(CElement** el, LibParamRec*, uint32_t mask, bool, bool) {
    // The level and the rows come from the same table set and must be passed together. The three
    // procedures below differ from this one in their tables alone.
    CopyElemParamsByUserLevel(el, mask, kRecallUserCopyPrefAdminLevel, kRecallUserCopyPrefAdmin,
                              kRecallUserCopyPrefAdminCount);
}

void PrefGuestColPostRecallProc(CElement** el, LibParamRec*, uint32_t mask, bool, bool) {
    CopyElemParamsByUserLevel(el, mask, kRecallUserCopyPrefGuestLevel, kRecallUserCopyPrefGuest,
                              kRecallUserCopyPrefGuestCount);
}

void UdefAdminColPostRecallProc(CElement** el, LibParamRec*, uint32_t mask, bool, bool) {
    CopyElemParamsByUserLevel(el, mask, kRecallUserCopyUdefAdminLevel, kRecallUserCopyUdefAdmin,
                              kRecallUserCopyUdefAdminCount);
}

void UdefGuestColPostRecallProc(CElement** el, LibParamRec*, uint32_t mask, bool, bool) {
    CopyElemParamsByUserLevel(el, mask, kRecallUserCopyUdefGuestLevel, kRecallUserCopyUdefGuest,
                              kRecallUserCopyUdefGuestCount);
}
