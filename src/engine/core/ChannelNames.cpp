/*
 * Answers questions about channel names, result codes and patch use by reading default images,
 * fixed vocabularies and memory elements. The built-in name depends on the channel number alone,
 * whereas the displayed name also depends on a preference byte that selects stored names, patched
 * sources or fixed identifiers. Element reads for the displayed name go through Core, and
 * four-character texts are turned into one number by Pack.
 */
#include "ChannelNames.h"

#include "CElement.h"
#include "ConsolePreferences.h"
#include "ElementAccess.h"
#include "MemIds.h"
#include "MemResult.h"
#include "MemTableTypes.h"
#include "NameVocabularies.h"

#include <cstring>

namespace {

// Where the initial input- and output-patch images keep the channel names.
constexpr uint32_t kInPatchImage = 2;
constexpr uint32_t kOutPatchImage = 3;
constexpr uint32_t kInputNamesAt = 196;
constexpr uint32_t kMixNamesAt = 128;
constexpr uint32_t kMatrixNamesAt = 256;
constexpr uint32_t kStereoNamesAt = 320;
constexpr uint16_t kFirstMix = 56, kFirstMatrix = 72, kFirstStereo = 80, kFirstFixed = 83;
// In the display numbering the DCAs start where the fixed names start, so the three fixed names
// before the DCA ones are skipped by adding 3: display channel 83 reads entry 3, which is built-in
// channel 86.
constexpr uint16_t kFirstDisplayDCA = 83;

// A missing element reads as 0, so without the preference element the display falls back to mode
// 0.
int32_t Core(CElement** elements, uint32_t element, uint32_t ch, uint32_t param) {
    CElement* e = mem_ElementAt(elements, element);
    return e ? e->GetIndParamCore(ch, param) : 0;
}

// Reads exactly four characters and needs no terminator; "-ES " becomes 0x2d455320. The casts to
// uint8_t keep a character above 0x7f from spreading its sign into the higher bytes.
uint32_t Pack(const char* four) {
    return (uint32_t(uint8_t(four[0])) << 24) | (uint32_t(uint8_t(four[1])) << 16) |
           (uint32_t(uint8_t(four[2])) << 8) | uint32_t(uint8_t(four[3]));
}

} // namespace

int16_t mem_GetChannelName(uint16_t channel, ChannelNameText& out, bool upperCase) {
    // Clearing first supplies the terminating zero, as the loop below writes only the first four
    // characters.
    out.fill(0);
    if (channel > kLastNamedChannel)
        return kMemOutOfRange;
    const char* src = nullptr;
    // Names lie four bytes apart, counted from the first channel of their group: mix channel 57 is
    // read at 128 + 4 * 1 = 132. The ranges are tested in ascending order, so each test needs only
    // an upper bound.
    if (channel < kFirstMix)
        src = reinterpret_cast<const char*>(gDefaultTable[kInPatchImage]) + kInputNamesAt + 4 * channel;
    else if (channel < kFirstMatrix)
        src = reinterpret_cast<const char*>(gDefaultTable[kOutPatchImage]) + kMixNamesAt +
              4 * (channel - kFirstMix);
    else if (channel < kFirstStereo)
        src = reinterpret_cast<const char*>(gDefaultTable[kOutPatchImage]) + kMatrixNamesAt +
              4 * (channel - kFirstMatrix);
    else if (channel < kFirstFixed)
        src = reinterpret_cast<const char*>(gDefaultTable[kOutPatchImage]) + kStereoNamesAt +
              4 * (channel - kFirstStereo);
    else
        src = vocab::kFixedChannelNames[channel - kFirstFixed];
    for (int i = 0; i < 4; ++i) {
        char c = src[i];
        if (upperCase && c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        else if (!upperCase && c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        out[i] = c;
    }
    return kMemOk;
}

int16_t mem_GetChannelDisplayName(CElement** elements, uint16_t channel, uint32_t* name, ElemParamRec* rec) {
    static const char kBlanks[4] = {' ', ' ', ' ', ' '};
    uint32_t result = Pack(kBlanks);
    ElemParamRec record{0, 0, 0, 0};
    // Every exit passes through here, so an output that is given gets written even on failure:
    // blanks for the name and zeros for the record. Either pointer may be null.
    auto finish = [&](int16_t code) {
        if (name)
            *name = result;
        if (rec)
            *rec = record;
        return code;
    };
    if (channel > kLastDisplayChannel)
        return finish(kMemOutOfRange);
    const int32_t mode = Core(elements, elem::kSetupPreferenceByte, consolepref::kChannelNameDisplay, 0);
    const bool dca = channel >= kFirstDisplayDCA;
    const bool bus = channel >= kFirstMix && !dca;
    switch (mode) {
    case 2: {
        // Tests run from the highest group down, each needing only a lower bound. Channel 74
        // becomes channel 2 of the matrix names.
        uint32_t element = elem::kNameInputChannel, ch = channel;
        if (dca) {
            element = elem::kDCAName;
            ch = channel - kFirstDisplayDCA;
        } else if (channel >= kFirstStereo) {
            element = elem::kNameStereoOutModule;
            ch = channel - kFirstStereo;
        } else if (channel >= kFirstMatrix) {
            element = elem::kNameMatrixModule;
            ch = channel - kFirstMatrix;
        } else if (channel >= kFirstMix) {
            element = elem::kNameMixModule;
            ch = channel - kFirstMix;
        }
        record = ElemParamRec{element, ch, 0, 0};
        // The stored parameter already holds the four packed characters, so it is passed on
        // without Pack.
        result = uint32_t(Core(elements, element, ch, 0));
        record.value = int32_t(result);
        break;
    }
    case 1:
        if (dca) {
            result = Pack(vocab::kFixedChannelNames[3 + channel - kFirstDisplayDCA]);
        } else if (bus) {
            result = Pack(vocab::kBusIdentifiers[channel - kFirstMix]);
        } else {
            // The record names the patch parameter even when its value has no entry in the name
            // table; the name then stays blank.
            record = ElemParamRec{elem::kPatchInInput, channel, 0, 0};
            const int32_t v = Core(elements, elem::kPatchInInput, channel, 0);
            record.value = v;
            const bool es = Core(elements, elem::kBackupModelName, 0, param::kBackupModelName::kModelName2) ==
                            int32_t(Pack("-ES "));
            // The sign is tested before the cast, which would turn a negative value into a huge
            // index.
            if (v >= 0 && uint32_t(v) < vocab::kInputSourceNamesCount)
                result = Pack(es ? vocab::kInputSourceNamesES[v] : vocab::kInputSourceNames[v]);
        }
        break;
    case 0:
        if (dca)
            result = Pack(vocab::kFixedChannelNames[3 + channel - kFirstDisplayDCA]);
        else if (bus)
            result = Pack(vocab::kBusIdentifiers[channel - kFirstMix]);
        else
            result = Pack(vocab::kChannelIdentifiers[channel]);
        break;
    // An unknown mode still succeeds, with a blank name and an empty record.
    default:
        break;
    }
    return finish(kMemOk);
}

const char* mem_GetErrorString(int16_t code) {
    static const char* const kTexts[] = {
        "MEM:Out Of Range",  "MEM:Invalid Check Sum", "MEM:Not Available",  "MEM:Same Param",
        "MEM:Read Only",     "MEM:Wrong Data Size",   "MEM:Different Kind", "MEM:Canceled",
        "MEM:Wrong Version", "MEM:Edit Flag Is Set",  "MEM:Protected",      "EFF:Not Available",
    };
    // The texts stand in the order of the codes: -1 picks entry 0, -3 entry 2 and -12 entry 11.
    // Zero and positive codes give the empty text.
    if (code <= -1 && code >= -12)
        return kTexts[-code - 1];
    return "";
}

uint32_t mem_GetPatchAssignNum(CElement** elements, bool outputSide, uint32_t value) {
    // Zero marks an unconnected patch point, so it is not counted as a source.
    if (value == 0 || elements == nullptr)
        return 0;
    uint32_t count = 0;
    // Adds one for each matching parameter, looking only at parameter 0 of each channel unless
    // allParams is set. A missing element adds nothing.
    auto countIn = [&](uint32_t element, bool allParams) {
        CElement* e = mem_ElementAt(elements, element);
        if (e == nullptr)
            return;
        const uint32_t params = allParams ? e->GetNumParams() : 1;
        for (uint32_t ch = 0; ch < e->GetNumChannels(); ++ch)
            for (uint32_t p = 0; p < params; ++p)
                if (e->GetIndParamCore(ch, p) == int32_t(value))
                    ++count;
    };
    if (outputSide) {
        for (uint32_t element : {elem::kPatchOutOmniOutSrc, elem::kPatchOutSlotOutSrc, elem::kPatchOutRackSrc,
                                 elem::kPatchOutD2trSrc})
            countIn(element, true);
    } else {
        // A channel holding the value in both elements counts twice.
        countIn(elem::kPatchInInput, false);
        countIn(elem::kPatchInInsertInput, false);
    }
    return count;
}
