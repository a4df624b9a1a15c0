// The factory values that descriptor defaults and factory images cannot express, and the derived
// state rebuilt at every start.
#include "InitialFactoryProcs.h"

#include "ActiveOn.h"
#include "RecallRuleOps.h"

#include <array>

using namespace recall;
namespace p = param;

namespace {

// Brings the element memory into a usable state in two passes. mem_FactoryProc writes fixed
// tables, computed values and descriptor limits over the stored settings, while mem_InitialProc
// rebuilds what can be derived from settings already there: copies, counters, indicators and
// titles. Both give up when element 0 is missing and then run their steps in a fixed order. The
// steps share no variables and pass results on through the elements, so a step that reads an
// element needs it filled beforehand. Both passes finish with the library edit flags, which the
// writes before them must not leave changed.
constexpr uint32_t kInitFlags = 0xB;
// The same bits as kInitFlags without 0x1.
constexpr uint32_t kQuietFlags = 0xA;
// Sizes the edit flag snapshot in mem_InitialProc and bounds both loops that use it.
constexpr uint32_t kNumLibraryChannels = 11;

// Four characters as the big-endian word a name parameter holds.
constexpr uint32_t Word4(char a, char b, char c, char d) {
    // The casts through uint8_t keep a negative char from spreading its sign over the higher
    // bytes. 'A', 'D', ' ', '1' gives 0x41442031.
    return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) |
           uint32_t(uint8_t(d));
}
constexpr uint32_t kBlanks = 0x20202020u;

// Two decimal places, a blank before a single digit.
void TwoPlaces(uint32_t n, char* tens, char* ones) {
    *tens = n < 10 ? ' ' : char('0' + (n / 10) % 10);
    *ones = char('0' + n % 10);
}

// A port name is two words of four characters. The second is blanked so that nothing of a longer
// earlier name stays behind.
void SetPortName(CElement** el, uint32_t e, uint32_t ch, uint32_t word) {
    Put(el, e, ch, 0, int32_t(word), kAllDirty);
    Put(el, e, ch, 1, int32_t(kBlanks), kAllDirty);
}

// Every channel of a setup set (read with its get procedure) into its admin and guest copies.
void CopyToUserSets(CElement** el, uint32_t setup, uint32_t admin, uint32_t guest) {
    // The setup set must be complete before this runs, because the copies are taken from the
    // memory and not from the caller's table.
    for (uint32_t c = 0; c < Channels(el, setup); ++c) {
        // One read feeds both copies, so admin and guest start out equal.
        const int32_t v = rules::Read(el, setup, c, 0);
        Put(el, admin, c, 0, v, kAllDirty);
        Put(el, guest, c, 0, v, kAllDirty);
    }
}

} // namespace

// ---- factory steps ----

void WK370HostFactoryProc(CElement** el) {
    // Just these two parameters go back to their descriptor defaults; the host's other parameters
    // keep their values.
    for (uint32_t c = 0; c < Channels(el, elem::kWK370Host); ++c)
        for (uint32_t q : {uint32_t(p::kWK370Host::kQuickSetupOn), uint32_t(p::kWK370Host::kNetworkMode)})
            Put(el, elem::kWK370Host, c, q, rules::StaticDefault(el, elem::kWK370Host, q), kAllDirty);
}

void WK370SetupFactoryProc(CElement** el) {
    // The identify switch alone is reset here. The port numbers in the same element are refilled
    // from kSetupWK370 by WK370InitialProc.
    const uint32_t q = p::kWK370Setup::kIdentify;
    for (uint32_t c = 0; c < Channels(el, elem::kWK370Setup); ++c)
        Put(el, elem::kWK370Setup, c, q, rules::StaticDefault(el, elem::kWK370Setup, q), kAllDirty);
}

void BackupInputPanFactoryProc(CElement** el) {
    // Copies whatever kInputPan holds at this moment, so the scene pans must have their factory
    // values before this step.
    for (uint32_t c = 0; c < Channels(el, elem::kBackupInputPan); ++c)
        for (uint32_t q = 0; q < 2; ++q)
            Put(el, elem::kBackupInputPan, c, q, Get(el, elem::kInputPan, c, q), kQuietFlags);
}

// The strip layout follows the navigation key; the key's own related rule lays it out.
void BackupKeySelectFactoryProc(CElement** el) {
    // The rule is called on the element itself and not through a helper, so a missing element has
    // to be caught here.
    CElement* keys = El(el, elem::kBackupKeySelect);
    if (keys == nullptr)
        return;
    const uint32_t q = p::kBackupKeySelect::kKeySelectNavigationKey;
    // The key's value is read and handed back unchanged: the step is there for the effect of the
    // rule, not to change the key.
    keys->DoRelatedProc(elem::kBackupKeySelect, 0, q, Get(el, elem::kBackupKeySelect, 0, q), kQuietFlags);
}

void BackupLibraryFactoryProc(CElement** el) {
    // The element is used directly below, for its channel count and its limits, so it is checked
    // once here.
    CElement* lib = El(el, elem::kBackupLibrary);
    if (lib == nullptr)
        return;
    namespace L = p::kBackupLibrary;
    for (uint32_t c = 0; c < lib->GetNumChannels(); ++c) {
        // These numbers start at the lowest value their descriptor allows, which need not be 0.
        // With kLibNow and kLibLast both at the minimum, the later copy of kLibLast in
        // BackupLibraryInitialProc changes nothing on a fresh memory.
        for (uint32_t q : {uint32_t(L::kLibNow), uint32_t(L::kLibLast), uint32_t(L::kLibStoreUndoNum),
                           uint32_t(L::kLibRecallUndoNum), uint32_t(L::kLibClearUndoNum),
                           uint32_t(L::kLibEditUndoNum)})
            lib->SetIndParam(c, q, lib->GetIndParamMin(q, c), kAllDirty, 0);
        // The two flags are plain switches and get a literal 0 instead of a minimum.
        lib->SetIndParam(c, L::kLibEditFlag, 0, kAllDirty, 0);
        lib->SetIndParam(c, L::kLibEditTitleFlag, 0, kAllDirty, 0);
    }
}

void NavigationSelFactoryProc(CElement** el) {
    // Eleven channels in steps of 8: channel 0 gets 0, channel 1 gets 8 and channel 10 gets 80.
    for (uint32_t c = 0; c <= 10; ++c)
        Put(el, elem::kBackupNavigationSel, c, p::kBackupNavigationSel::kNavigationSel, int32_t(8 * c),
            kAllDirty);
}

void PasteFilterFactoryProc(CElement** el) {
    // The four filters start switched to 1, in their first channel and parameter.
    for (uint32_t e : {uint32_t(elem::kSetupPasteFilterIn), uint32_t(elem::kSetupPasteFilterOut),
                       uint32_t(elem::kSetupGlobalPasteFilterIn), uint32_t(elem::kSetupGlobalPasteFilterOut)})
        Put(el, e, 0, 0, 1, kAllDirty);
}

void PortNameFactoryProc(CElement** el) {
    char t = 0, o = 0;
    // The number is one above the channel: channel 0 becomes "AD 1" with a blank before the digit,
    // channel 47 becomes "AD48".
    for (uint32_t c = 0; c < 48; ++c) {
        TwoPlaces(c + 1, &t, &o);
        SetPortName(el, elem::kSetupPortNameAD, c, Word4('A', 'D', t, o));
    }
    // Channels 48 to 55 follow the 48 AD names as left and right pairs. k = 0 gives "ST1L", k = 1
    // gives "ST1R" and k = 7 gives "ST4R".
    for (uint32_t k = 0; k < 8; ++k)
        SetPortName(el, elem::kSetupPortNameAD, 48 + k,
                    Word4('S', 'T', char('1' + k / 2), (k % 2) ? 'R' : 'L'));
    for (uint32_t c = 0; c < 48; ++c) {
        // The number restarts at 1 after each 16 channels while the digit behind the S goes up.
        // Channel 0 is "S1 1", channel 16 is "S2 1" and channel 47 is "S316".
        TwoPlaces(c % 16 + 1, &t, &o);
        const uint32_t w = Word4('S', char('1' + c / 16), t, o);
        // Input and output ports of a slot carry the same name, so the word is built once.
        SetPortName(el, elem::kSetupPortNameSlotIn, c, w);
        SetPortName(el, elem::kSetupPortNameSlotOut, c, w);
    }
    SetPortName(el, elem::kSetupPortNameD2TrOut, 0, Word4('2', 'D', '1', 'L'));
    SetPortName(el, elem::kSetupPortNameD2TrOut, 1, Word4('2', 'D', '1', 'R'));
}

void PrefByteFactoryProc(CElement** el) {
    // The index is the channel. The last three zeros are written too, so that an earlier value
    // cannot survive.
    static constexpr std::array<int32_t, 8> kValues{1, 1, 5, 2, 2, 0, 0, 0};
    for (uint32_t c = 0; c < kValues.size(); ++c)
        Put(el, elem::kSetupPreferenceByte, c, 0, kValues[c], kAllDirty);
    // Has to follow the loop, since the user copies are read back from the set just written.
    CopyToUserSets(el, elem::kSetupPreferenceByte, elem::kBackupPreferenceByteAdmin,
                   elem::kBackupPreferenceByteGuest);
}

void PrefFactoryProc(CElement** el) {
    // The channels that start at 1. Those not listed are written as 0 and not skipped, so the
    // result does not depend on the earlier contents.
    static constexpr std::array<uint8_t, 24> kOn{0,  1,  2,  3,  4,  9,  12, 15, 16, 17, 18, 23,
                                                 24, 26, 28, 30, 31, 32, 35, 37, 41, 42, 46, 47};
    for (uint32_t c = 0; c < 48; ++c) {
        // Becomes true once the channel is found in the list: channel 4 is there and gets 1,
        // channel 5 is not and gets 0.
        bool on = false;
        for (uint8_t k : kOn)
            on = on || k == c;
        Put(el, elem::kSetupPreference, c, 0, on ? 1 : 0, kAllDirty);
    }
    // Comes after all 48 channels are written, for the same reason as in PrefByteFactoryProc.
    CopyToUserSets(el, elem::kSetupPreference, elem::kBackupPreferenceAdmin, elem::kBackupPreferenceGuest);
}

void SetupWK370FactoryProc(CElement** el) {
    // The ports count from 1 to 6 twice: channels 0 and 6 both get 1, channels 5 and 11 both get
    // 6.
    for (uint32_t c = 0; c < 12; ++c)
        Put(el, elem::kSetupWK370, c, p::kSetupWK370::kWK370Port, int32_t(c % 6 + 1), kAllDirty);
}

void SetupBrightnessFactoryProc(CElement** el) {
    namespace B = p::kSetupBrightness;
    const uint32_t e = elem::kSetupBrightness;
    // Channel 0 takes the highest value each parameter allows at present, channel 1 below takes
    // the lowest. Asking for the limits keeps the step right if a range changes.
    for (uint32_t q : {uint32_t(B::kLCDBrightness), uint32_t(B::kPanelBrightness), uint32_t(B::kLampBrightness)})
        Put(el, e, 0, q, rules::CurrentMax(el, e, 0, q), kInitFlags);
    Put(el, e, 1, B::kLCDBrightness, rules::CurrentMin(el, e, 1, B::kLCDBrightness), kInitFlags);
    Put(el, e, 1, B::kPanelBrightness, rules::CurrentMin(el, e, 1, B::kPanelBrightness), kInitFlags);
    // The lamp starts 7 steps above its minimum, so its range must reach at least that far.
    Put(el, e, 1, B::kLampBrightness, rules::CurrentMin(el, e, 1, B::kLampBrightness) + 7, kInitFlags);
}

void SetupDCAAssignFactoryProc(CElement** el) {
    // The first of eight consecutive numbers for each channel. Channel 0 gets 25 to 32, channel 3
    // gets 65 to 72 and channel 5 ends at 81 + 7 = 88. The eight parameters must lie next to each
    // other from kDCAAssign1 on.
    static constexpr std::array<int32_t, 6> kFirst{25, 33, 41, 65, 73, 81};
    for (uint32_t c = 0; c < kFirst.size(); ++c)
        for (uint32_t q = 0; q < 8; ++q)
            Put(el, elem::kSetupDCAAssign, c, p::kSetupDCAAssign::kDCAAssign1 + q, kFirst[c] + int32_t(q),
                kAllDirty);
}

void SetupDIOCascadeIOFactProc(CElement** el) {
    // Channels 12 to 23, 26 and 27 are left out on purpose of the list and keep their value.
    for (uint32_t c : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 24u, 25u, 28u, 29u})
        Put(el, elem::kSetupDIOCascadeIO, c, p::kSetupDIOCascadeIO::kDIOCascadeInSource, 1, kAllDirty);
}

void SurrBusAssignFactoryProc(CElement** el) {
    // A row is a parameter and a column is a channel, the other way round from the touch panel
    // table. Channel 5 therefore gets 0, 5 and 5. The zeros at the end of a row fill the channels
    // that row does not number.
    static constexpr int32_t kValues[3][8] = {
        {0, 1, 2, 3, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 5, 0, 0}, {0, 1, 2, 3, 4, 5, 6, 0}};
    for (uint32_t q = 0; q < 3; ++q)
        for (uint32_t c = 0; c < 8; ++c)
            Put(el, elem::kSetupSurrBusAssign, c, q, kValues[q][c], kAllDirty);
}

void TouchPanelFactoryProc(CElement** el) {
    // Here a row is a channel and a column is a parameter: channel 1 gets 108, 905 and 0.
    static constexpr int32_t kValues[2][3] = {{75, 955, 0}, {108, 905, 0}};
    for (uint32_t c = 0; c < 2; ++c)
        for (uint32_t q = 0; q < 3; ++q)
            Put(el, elem::kBackupTouchPanelCalib, c, q, kValues[c][q], kAllDirty);
}

void UdefFuncFactoryProc(CElement** el) {
    // One row for each key, with the values of its parameters 0 to 2.
    static constexpr int32_t kKeys[12][3] = {{17, 24, 0}, {17, 25, 0}, {11, 0, 0}, {11, 0, 0},
                                             {11, 0, 0},  {11, 0, 0},  {11, 0, 0}, {22, 1, 0},
                                             {8, 0, 0},   {8, 1, 0},   {21, 2, 0}, {2, 0, 1}};
    // The live set and both user copies are written from the table directly, so no order between
    // them matters.
    for (uint32_t e : {uint32_t(elem::kSetupUserDefine), uint32_t(elem::kBackupUserDefineAdmin),
                       uint32_t(elem::kBackupUserDefineGuest)})
        for (uint32_t c = 0; c < 12; ++c)
            for (uint32_t q = 0; q < 3; ++q)
                Put(el, e, c, q, kKeys[c][q], kQuietFlags);
}

void BackupBatteryFactoryProc(CElement**) {}

void mem_FactoryProc(CElement** el) {
    // Element 0 stands for the whole memory: without it no step is tried.
    if (El(el, 0) == nullptr)
        return;
    WK370HostFactoryProc(el);
    WK370SetupFactoryProc(el);
    BackupInputPanFactoryProc(el);
    BackupKeySelectFactoryProc(el);
    BackupLibraryFactoryProc(el);
    NavigationSelFactoryProc(el);
    PasteFilterFactoryProc(el);
    PortNameFactoryProc(el);
    PrefByteFactoryProc(el);
    PrefFactoryProc(el);
    SetupWK370FactoryProc(el);
    SetupBrightnessFactoryProc(el);
    SetupDCAAssignFactoryProc(el);
    SetupDIOCascadeIOFactProc(el);
    SurrBusAssignFactoryProc(el);
    TouchPanelFactoryProc(el);
    UdefFuncFactoryProc(el);
    // BackupLibraryFactoryProc cleared these flags already. They are cleared again as the last
    // step, so that whatever the steps in between set off cannot leave a library marked as edited.
    for (uint32_t c = 0; c < Channels(el, elem::kBackupLibrary); ++c)
        Put(el, elem::kBackupLibrary, c, p::kBackupLibrary::kLibEditFlag, 0, kAllDirty);
}

// ---- initial steps ----

void BackupInitialProcOn(CElement** el, uint32_t onElement, uint32_t activeElement) {
    // mem_GetActiveOn works out the state from the on element, and the result is stored as exactly
    // 0 or 1 in parameter 0.
    for (uint32_t c = 0; c < Channels(el, activeElement); ++c)
        Rel(el, activeElement, c, 0, mem_GetActiveOn(el, onElement, c) ? 1 : 0, kInitFlags);
}

void BackupInitialProcCommon(CElement** el, uint32_t source, uint32_t backup) {
    CopyRelated(el, source, backup, kInitFlags);
}

void WK370HostInitialProc(CElement** el) {
    // Host channel 0 gets ID 1 at each start, whatever was stored.
    Put(el, elem::kWK370Host, 0, p::kWK370Host::kWK370HostID, 1, kInitFlags);
}

void WK370InitialProc(CElement** el) {
    // The setup element is the source: any port held in kWK370Setup before is overwritten.
    CopyFull(el, elem::kSetupWK370, elem::kWK370Setup, kInitFlags);
    for (uint32_t c = 0; c < Channels(el, elem::kWK370); ++c)
        Put(el, elem::kWK370, c, p::kWK370::kWK370Type,
            Get(el, elem::kSetupWK370Type, c, p::kSetupWK370Type::kWK370Type), kInitFlags);
}

void ActiveMatrixOnInitialProc(CElement** el) { BackupInitialProcOn(el, elem::kMatrixOn, elem::kBackupActiveMatrixOn); }
void ActiveMixOnInitialProc(CElement** el) { BackupInitialProcOn(el, elem::kMixOn, elem::kBackupActiveMixOn); }
void ActiveStereoOnInitialProc(CElement** el) { BackupInitialProcOn(el, elem::kStereoOn, elem::kBackupActiveStereoOn); }

void BackupKeySelectInitialProc(CElement** el) {
    namespace K = p::kBackupKeySelect;
    // The encoder mode survives a restart when auto restore is on; otherwise it falls back to 0.
    if (Get(el, elem::kBackupKeySelect, 0, K::kKeySelectGEQAutoRestore) == 0)
        Rel(el, elem::kBackupKeySelect, 0, K::kKeySelectEncMode, 0, kInitFlags);
}

void BackupLibraryInitialProc(CElement** el) {
    namespace L = p::kBackupLibrary;
    // Whatever kLibNow held is replaced by the number kept in kLibLast.
    for (uint32_t c = 0; c < Channels(el, elem::kBackupLibrary); ++c)
        Put(el, elem::kBackupLibrary, c, L::kLibNow, Get(el, elem::kBackupLibrary, c, L::kLibLast), kInitFlags);
}

void DCAFaderInitialProc(CElement** el) { BackupInitialProcCommon(el, elem::kDCAFader, elem::kBackupDCAFader); }

void IndicatorInitialProc(CElement** el) {
    // Cleared first, because the loop below sets indicators but never resets one.
    for (uint32_t c = 0; c < Channels(el, elem::kBackupIndicator); ++c)
        Put(el, elem::kBackupIndicator, c, 0, 0, kInitFlags);
    // The position in this array is the indicator's channel: 0 for the inputs, 1 for the mixes.
    const uint32_t sources[2] = {elem::kInputLCR, elem::kMixLCR};
    for (uint32_t k = 0; k < 2; ++k) {
        bool any = false;
        // Stops at the first channel that has it on. The parameter index of the input element is
        // used for the mix element too, so both must keep it at the same place.
        for (uint32_t c = 0; c < Channels(el, sources[k]) && !any; ++c)
            any = Get(el, sources[k], c, p::kInputLCR::kLCROn) != 0;
        if (any)
            Put(el, elem::kBackupIndicator, k, 0, 1, kInitFlags);
    }
}

void InputFaderInitialProc(CElement** el) { BackupInitialProcCommon(el, elem::kInputFader, elem::kBackupInputFader); }
void InputPanInitialProc(CElement** el) { BackupInitialProcCommon(el, elem::kInputPan, elem::kBackupInputPan); }

void LibraryExtraInitialProc(CElement** el) {
    // Written with flags 0, unlike the steps around it.
    Rel(el, elem::kBackupLibraryExtra, 0, p::kBackupLibraryExtra::kCompressStartOffset, 551, 0);
}

void LibraryTitleInitialProc(CElement** el) {
    // Channels 11 to 46 get sixteen blanks, four words of four. The titles in channels 0 to 10 are
    // left alone.
    for (uint32_t c = 11; c <= 46; ++c)
        for (uint32_t q = 0; q < 4; ++q)
            Put(el, elem::kBackupLibraryTitle, c, q, int32_t(kBlanks), kInitFlags);
}

void LibraryVersionInitialProc(CElement** el) {
    // Pairs of channel and version number: channel 0 gets 4, channel 11 gets 3. No channel appears
    // twice, so the order is free.
    static constexpr int32_t kVersions[][2] = {{0, 4}, {10, 1}, {11, 3}, {35, 1}, {3, 1}, {33, 2}, {34, 1}};
    for (const auto& v : kVersions)
        Put(el, elem::kBackupLibraryVersion, uint32_t(v[0]), p::kBackupLibraryVersion::kVersion, v[1], kInitFlags);
}

void MatrixFaderInitialProc(CElement** el) { BackupInitialProcCommon(el, elem::kMatrixFader, elem::kBackupMatrixFader); }
void MixFaderInitialProc(CElement** el) { BackupInitialProcCommon(el, elem::kMixFader, elem::kBackupMixFader); }

void PCCardInitialProc(CElement** el) {
    // The stored value is left as it is; the parameter is merely marked as changed.
    if (CElement* card = El(el, elem::kBackupPCCard))
        card->SetIndParamDirty(0, p::kBackupPCCard::kPCCard, kInitFlags);
}

void PatchAssignInInitialProc(CElement** el) {
    const uint32_t counters = elem::kBackupPatchAssignIn;
    const uint32_t n = Channels(el, counters);
    // The counts below are built by adding to the stored counter, so without this reset a second
    // run would double them.
    for (uint32_t c = 0; c < n; ++c)
        Put(el, counters, c, 0, 0, kInitFlags);
    for (uint32_t e : {uint32_t(elem::kPatchInInput), uint32_t(elem::kPatchInInsertInput)})
        for (uint32_t c = 0; c < Channels(el, e); ++c)
            for (uint32_t q = 0; q < Params(el, e); ++q) {
                // The patch value is the channel of its counter. Two inputs patched from port 5
                // leave counter 5 at 2. A negative value or one past the last counter is not
                // counted.
                const int32_t port = Get(el, e, c, q);
                if (port >= 0 && uint32_t(port) < n)
                    Rel(el, counters, uint32_t(port), 0, Get(el, counters, uint32_t(port), 0) + 1, kInitFlags);
            }
}

void PatchAssignOutInitialProc(CElement** el) {
    const uint32_t counters = elem::kBackupPatchAssignOut;
    const uint32_t n = Channels(el, counters);
    for (uint32_t c = 0; c < n; ++c)
        Put(el, counters, c, 0, 0, kInitFlags);
    // Four groups of outputs add to one set of counters, so a source that feeds an omni out and a
    // slot out counts 2.
    for (uint32_t e : {uint32_t(elem::kPatchOutOmniOutSrc), uint32_t(elem::kPatchOutSlotOutSrc),
                       uint32_t(elem::kPatchOutRackSrc), uint32_t(elem::kPatchOutD2trSrc)})
        for (uint32_t c = 0; c < Channels(el, e); ++c)
            for (uint32_t q = 0; q < Params(el, e); ++q) {
                const int32_t code = Get(el, e, c, q);
                // The sign is tested before the conversion, since a negative code would turn into
                // a huge unsigned one.
                if (code >= 0 && uint32_t(code) < n)
                    Rel(el, counters, uint32_t(code), 0, Get(el, counters, uint32_t(code), 0) + 1, kInitFlags);
            }
}

void StereoFaderInitialProc(CElement** el) { BackupInitialProcCommon(el, elem::kStereoFader, elem::kBackupStereoFader); }

void TCEventInitialProc(CElement** el) {
    namespace T = p::kSetupTCEventSetting;
    // With no valid events the next-event parameter is left untouched.
    if (Get(el, elem::kSetupTCEventSetting, 0, T::kTCEventNumValid) != 0)
        Put(el, elem::kSetupTCEventSetting, 0, T::kTCEventNext, 0, kInitFlags);
}

void UserNameInitialProc(CElement** el) {
    // The name is spread over two words, "Gues" here and "t" followed by three zero bytes below.
    Rel(el, elem::kUK_UserName_Guest, 0, p::kUK_UserName_Guest::kUserName1, int32_t(Word4('G', 'u', 'e', 's')),
        kAllDirty);
    Rel(el, elem::kUK_UserName_Guest, 0, p::kUK_UserName_Guest::kUserName2, int32_t(Word4('t', 0, 0, 0)),
        kAllDirty);
}

void BackupBatteryProc(CElement**) {}
void ConsoleInfoInitialProc(CElement**) {}

void mem_InitialProc(CElement** el) {
    if (El(el, 0) == nullptr)
        return;
    namespace L = p::kBackupLibrary;
    // The steps below write to the library element and to much else, so the edit flags are saved
    // first and put back at the end.
    int32_t editFlags[kNumLibraryChannels] = {};
    for (uint32_t c = 0; c < kNumLibraryChannels; ++c)
        editFlags[c] = rules::Read(el, elem::kBackupLibrary, c, L::kLibEditFlag);
    WK370HostInitialProc(el);
    // Copies ports and converter types from the setup elements, which must have been loaded by
    // now.
    WK370InitialProc(el);
    ActiveMatrixOnInitialProc(el);
    ActiveMixOnInitialProc(el);
    ActiveStereoOnInitialProc(el);
    BackupKeySelectInitialProc(el);
    BackupLibraryInitialProc(el);
    DCAFaderInitialProc(el);
    IndicatorInitialProc(el);
    InputFaderInitialProc(el);
    InputPanInitialProc(el);
    LibraryExtraInitialProc(el);
    LibraryTitleInitialProc(el);
    LibraryVersionInitialProc(el);
    MatrixFaderInitialProc(el);
    MixFaderInitialProc(el);
    PCCardInitialProc(el);
    PatchAssignInInitialProc(el);
    PatchAssignOutInitialProc(el);
    StereoFaderInitialProc(el);
    TCEventInitialProc(el);
    UserNameInitialProc(el);
    // Puts the saved flags back as 0 or 1, so any other nonzero value becomes 1.
    for (uint32_t c = 0; c < kNumLibraryChannels; ++c)
        Put(el, elem::kBackupLibrary, c, L::kLibEditFlag, editFlags[c] != 0 ? 1 : 0, kAllDirty);
}
