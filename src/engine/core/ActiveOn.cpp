/*
 * Decides whether a channel is heard by running a chain of tests in which the first one that
 * settles the matter returns. The channel's own switch comes first, then the mute groups, then
 * solo; cue and DCA state count only while solo is on. A table row names the elements to consult
 * for each of the four channel types, so one routine serves them all. Nothing is written, and the
 * values are read raw through GetIndParamCore.
 */
#include "ActiveOn.h"

#include "CElement.h"
#include "ElementAccess.h"
#include "MemIds.h"

namespace {

struct OnRow {
    uint32_t on, muteSafe, muteGroups, soloSafe, cue, dca;
};

// The entries of a row follow the member order of OnRow; since all members are uint32_t, a swapped
// pair would still compile.
constexpr OnRow kRows[] = {
    {elem::kInputOn, elem::kMuteSafeInput, elem::kInputMute, elem::kSetupSoloSafeInput, elem::kSetupCueInput,
     elem::kInputDCA},
    {elem::kMixOn, elem::kMuteSafeMix, elem::kMixGroup, elem::kSetupSoloSafeMix, elem::kSetupCueMix,
     elem::kMixDCA},
    {elem::kMatrixOn, elem::kMuteSafeMatrix, elem::kMatrixGroup, elem::kSetupSoloSafeMatrix,
     elem::kSetupCueMatrix, elem::kMatrixDCA},
    {elem::kStereoOn, elem::kMuteSafeStereo, elem::kStereoGroup, elem::kSetupSoloSafeStereo,
     elem::kSetupCueStereo, elem::kStereoDCA},
};

constexpr uint32_t kGroups = 8;
// DCA cue channels 8 to 11 hold the cue of the DCA groups as a whole.
constexpr uint32_t kFirstWholeDCACue = 8, kLastWholeDCACue = 11;
enum : int32_t { kCueActiveInput = 4, kCueActiveDCA = 5, kCueActiveOutput = 6 };
enum : int32_t { kSoloGlobalOutputs = 1, kSoloGlobalInputs = 2, kSoloGlobalNone = 3 };

} // namespace

bool mem_GetActiveOn(CElement** elements, uint32_t onElement, uint32_t c) {
    if (elements == nullptr)
        return false;
    const OnRow* row = nullptr;
    for (const OnRow& r : kRows)
        if (r.on == onElement)
            row = &r;
    if (row == nullptr)
        return false;
    // A missing element reads as 0, as does an address out of range, so absent data counts as
    // switched off.
    auto get = [&](uint32_t element, uint32_t ch, uint32_t param) {
        CElement* e = mem_ElementAt(elements, element);
        return e ? e->GetIndParamCore(ch, param) : 0;
    };
    if (get(row->on, c, 0) == 0)
        return false;
    // Mute masters.
    if (get(row->muteSafe, c, 0) == 0) {
        // The group number is a parameter of the channel's group element but a channel of
        // kSceneMuteMaster.
        for (uint32_t g = 0; g < kGroups; ++g)
            if (get(row->muteGroups, c, g) == 1 && get(elem::kSceneMuteMaster, g, 0) == 1)
                return false;
    }
    if (get(elem::kSetupCue, 0, param::kSetupCue::kSoloOn) == 0)
        return true;
    const bool input = onElement == uint32_t(elem::kInputOn);
    const bool soloSafe = get(row->soloSafe, c, 0) != 0;
    const int32_t soloGlobal = get(elem::kBackupSolo, 0, param::kBackupSolo::kSoloGlobal);
    bool dcaCue = soloGlobal == 0;
    // With a non-zero global setting, solo safe wins over everything below; with 0 the DCA tests
    // are reached without consulting it.
    if (!dcaCue) {
        if (soloSafe)
            return true;
        for (uint32_t ch = kFirstWholeDCACue; ch <= kLastWholeDCACue && !dcaCue; ++ch)
            dcaCue = get(elem::kSetupCueDCA, ch, 0) != 0;
    }
    if (!dcaCue) {
        // An input cue silences just the inputs that are not cued and leaves outputs alone; an
        // output cue does the reverse.
        switch (get(elem::kSetupCue, 0, param::kSetupCue::kCueActive)) {
        case kCueActiveInput:
            return input ? get(row->cue, c, 0) != 0 : true;
        case kCueActiveOutput:
            return input ? true : get(row->cue, c, 0) != 0;
        case kCueActiveDCA:
            break;
        default:
            return true;
        }
    }
    // DCA cue.
    for (uint32_t g = 0; g < kGroups; ++g)
        if (get(row->dca, c, g) == 1 && get(elem::kSetupCueDCA, g, 0) != 0)
            return true;
    bool inputMark = false, outputMark = false;
    for (uint32_t i = 0; i < kGroups; ++i) {
        if (get(elem::kSetupCueDCA, i, 0) == 0)
            continue;
        if (get(elem::kDCAAssignNum, i, param::kDCAAssignNum::kDCAAssignIn) != 0)
            inputMark = true;
        if (get(elem::kDCAAssignNum, i, param::kDCAAssignNum::kDCAAssignOut) != 0)
            outputMark = true;
        // A cued DCA with nothing assigned counts as an input DCA, unless an earlier one has
        // already set a mark.
        if (!inputMark && !outputMark)
            inputMark = true;
    }
    if (!inputMark && !outputMark && get(elem::kBackupSolo, 0, param::kBackupSolo::kSoloLocal) != 0)
        return true;
    switch (soloGlobal) {
    case kSoloGlobalNone:
        return false;
    case kSoloGlobalInputs:
        return input;
    case kSoloGlobalOutputs:
        return !input;
    default:
        if (inputMark && outputMark)
            return false;
        // With only inputMark set, inputs that got this far are silent and outputs stay on.
        return input != inputMark;
    }
}
