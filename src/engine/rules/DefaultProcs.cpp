/*
 * Computes parameter defaults that depend on the channel, on another stored parameter or on a
 * library preset. The functions share one signature, so a caller can reach them by index through
 * gDefaultProcTable. They ignore the library array they are handed; the effect and dynamics
 * functions get their library from the elements with Library(). Where a preset, unit or bus gives
 * no answer, those functions fall back to StaticDefault, while the name functions answer 0 for
 * parameters other than 0.
 */
#include "DefaultProcs.h"

#include "CElement.h"
#include "CLibraryBase.h"
#include "DynamicsPresets.h"
#include "MemIds.h"
#include "RuleAccess.h"

#include <array>

using namespace rules;

namespace {

// A 4-character name as the big-endian word a name parameter holds.
constexpr int32_t NameWord(char a, char b, char c, char d) {
    // Each character passes through uint8_t first, because a negative char would otherwise spread
    // its sign bits over the other three. 'c', 'h', ' ', '1' gives 0x63682031.
    return static_cast<int32_t>((uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) |
                                (uint32_t(uint8_t(c)) << 8) | uint32_t(uint8_t(d)));
}

// "XY n" for n below 10, "XYnn" for two digits.
int32_t NumberedName(char a, char b, uint32_t n) {
    // With 'M' and 'X', 7 gives "MX 7" and 12 gives "MX12".
    if (n < 10)
        return NameWord(a, b, ' ', static_cast<char>('0' + n));
    // The tens digit is taken modulo 10, so 105 would show as "05" and the character stays a
    // digit.
    return NameWord(a, b, static_cast<char>('0' + (n / 10) % 10), static_cast<char>('0' + n % 10));
}

// The number of the first read-only effect preset of `type`, searching the effect library from its
// lowest entry; false when no preset has that type.
bool FindEffectPreset(CElement** elements, int32_t type, uint16_t* number) {
    // `number` is written only when true is returned, so callers must test the result first.
    CLibraryBase* lib = Library(elements, kLibEffect);
    if (lib == nullptr)
        return false;
    // The bound is asked on every step; a 32-bit counter cannot wrap past it.
    for (uint32_t n = lib->GetLibNumMin(); n <= lib->GetReadOnlyMax(); ++n) {
        int32_t presetType = 0;
        // A preset that cannot be read is skipped; the search goes on with the next one.
        if (lib->ExtractIndParam(static_cast<uint16_t>(n), elem::kEffect, param::kEffect::kEffectType, 0,
                                 &presetType) != 0)
            continue;
        if (presetType == type) {
            *number = static_cast<uint16_t>(n);
            return true;
        }
    }
    return false;
}

// Takes the effect type stored for `unit`, finds the first read-only preset of that type and
// returns that preset's value of `param` in `valueElement`. The type always comes from kEffect,
// even when the value belongs to another element.
int32_t EffectPresetValue(CElement** elements, uint32_t unit, uint32_t valueElement, uint32_t param) {
    const int32_t type = Stored(elements, elem::kEffect, unit, param::kEffect::kEffectType);
    uint16_t number = 0;
    int32_t value = 0;
    CLibraryBase* lib = Library(elements, kLibEffect);
    // The order of the tests matters: `number` means something only after FindEffectPreset has
    // succeeded. If any of the three fails, the static default is returned.
    if (lib && FindEffectPreset(elements, type, &number) &&
        lib->ExtractIndParam(number, valueElement, param, 0, &value) == 0)
        return value;
    return StaticDefault(elements, valueElement, param);
}

} // namespace

int32_t CascadeInPortSelDefaultProc(CElement** elements, CLibraryBase**, uint32_t element, uint32_t param,
                                    uint32_t channel) {
    // CurrentMin takes the channel before the parameter, the reverse of this signature. Both are
    // uint32_t, so the compiler would not notice a swap.
    return CurrentMin(elements, element, channel, param);
}

int32_t CompStartOffsetDefaultProc(CElement** elements, CLibraryBase**, uint32_t element, uint32_t param,
                                   uint32_t channel) {
    // Here the channel is compared with a library id: only the kLibScene channel gets the fixed
    // offset.
    return channel == kLibScene ? kSceneCompressStartOffset : StaticDefault(elements, element, param);
}

int32_t DynaDefaultProc(CElement** elements, CLibraryBase**, uint32_t element, uint32_t param,
                        uint32_t channel) {
    // The kInputDynamics1 ids below are applied to whichever dynamics element is passed in, which
    // works only while the two enumerations agree.
    static_assert(int(param::kInputDynamics1::kDynaAttack) == int(param::kMixDynamics::kDynaAttack),
                  "dynamics elements share their parameter order");
    // Parameters ahead of the attack do not come from a preset.
    if (param < param::kInputDynamics1::kDynaAttack)
        return StaticDefault(elements, element, param);
    const int32_t type = Stored(elements, element, channel, param::kInputDynamics1::kDynaType);
    // The type stored for this channel selects the preset, so the defaults of the later parameters
    // change with the type.
    const uint16_t entry = DynamicsPresetEntry(static_cast<uint32_t>(type));
    CLibraryBase* lib = Library(elements, kLibDynamics);
    int32_t value = 0;
    // Without a readable preset the row's own default stands.
    if (lib == nullptr || lib->ExtractIndParam(entry, element, param, 0, &value) != 0)
        return StaticDefault(elements, element, param);
    return value;
}

int32_t EffParamDefaultProc(CElement** elements, CLibraryBase**, uint32_t element, uint32_t param,
                            uint32_t channel) {
    return EffectPresetValue(elements, channel, element, param);
}

int32_t EffTitleDefaultProc(CElement** elements, CLibraryBase**, uint32_t, uint32_t param, uint32_t channel) {
    // The passed element is ignored: the title is read from the preset's kBackupLibraryTitle,
    // although the preset is still found through the unit's type in kEffect.
    return EffectPresetValue(elements, channel, elem::kBackupLibraryTitle, param);
}

int32_t EffTypeDefaultProc(CElement** elements, CLibraryBase**, uint32_t element, uint32_t param,
                           uint32_t channel) {
    // Indexed by effect unit: unit 1 defaults to type 59, and units from 4 up use the static
    // default.
    static constexpr std::array<int32_t, 4> kTypeByUnit = {58, 59, 3, 7};
    return channel < kTypeByUnit.size() ? kTypeByUnit[channel] : StaticDefault(elements, element, param);
}

int32_t IconInputChannelDefaultProc(CElement**, CLibraryBase**, uint32_t, uint32_t, uint32_t channel) {
    // The limit of 48 is the one NameInputChannelDefaultProc uses to tell input channels from
    // stereo returns; keep the two in step.
    return channel < 48 ? 22 : 29;
}

int32_t IconMixChannelDefaultProc(CElement**, CLibraryBase**, uint32_t, uint32_t, uint32_t channel) {
    // The limit of 12 is where NameMixModuleDefaultProc switches from mix names to effect return
    // names.
    return channel < 12 ? 39 : 29;
}

int32_t LibNumDefaultProc(CElement** elements, CLibraryBase**, uint32_t element, uint32_t param,
                          uint32_t channel) {
    return CurrentMin(elements, element, channel, param);
}

int32_t MIDIMessageDefaultProc(CElement**, CLibraryBase**, uint32_t, uint32_t, uint32_t channel) {
    return channel == 0 ? 259 : 258;
}

int32_t NameInputChannelDefaultProc(CElement**, CLibraryBase**, uint32_t, uint32_t param, uint32_t channel) {
    // Parameter 0 holds the whole four-character name; the others default to 0.
    if (param != 0)
        return 0;
    // Channel 47 gives n = 48 and "ch48". Channel 51 gives n = 52: (52 - 49) / 2 + 1 = 2 and an
    // even n, so "Rt2R".
    const uint32_t n = channel + 1;
    if (n <= 48)
        return NumberedName('c', 'h', n);
    // The stereo returns: "Rt1L", "Rt1R" ... "Rt4R".
    return NameWord('R', 't', static_cast<char>('0' + ((n - 49) / 2 + 1) % 10), (n % 2) ? 'L' : 'R');
}

int32_t NameMatrixModuleDefaultProc(CElement**, CLibraryBase**, uint32_t, uint32_t param, uint32_t channel) {
    if (param != 0)
        return 0;
    return NumberedName('M', 'T', channel + 1);
}

int32_t NameMixModuleDefaultProc(CElement**, CLibraryBase**, uint32_t, uint32_t param, uint32_t channel) {
    if (param != 0)
        return 0;
    // For mix 13, 13 + 36 = 49 is the character '1'; for mix 16 the sum is 52, so "Fx 4". The sum
    // stays a digit up to n = 21.
    const uint32_t n = channel + 1;
    if (n <= 12)
        return NumberedName('M', 'X', n);
    // The effect returns: "Fx 1" for mix 13 onward.
    return NameWord('F', 'x', ' ', static_cast<char>((n + 36) & 0xff));
}

int32_t NameStereoOutModuleDefaultProc(CElement**, CLibraryBase**, uint32_t, uint32_t param,
                                       uint32_t channel) {
    static constexpr std::array<int32_t, 3> kNames = {
        NameWord('S', 'T', ' ', 'L'), NameWord('S', 'T', ' ', 'R'), NameWord('M', 'O', 'N', 'O')};
    // The channel is checked before it indexes the array; a channel past the third has no name and
    // gives 0.
    if (param != 0 || channel >= kNames.size())
        return 0;
    return kNames[channel];
}

int32_t RackMountDefaultProc(CElement**, CLibraryBase**, uint32_t, uint32_t, uint32_t channel) {
    return channel < 4 ? 1 : 3;
}

int32_t SetupWK370DefaultProc(CElement**, CLibraryBase**, uint32_t, uint32_t, uint32_t channel) {
    // Channels 0 to 5 share port 0, and channels 6 to 11 get ports 1 to 6. A channel past the
    // table also gives 0.
    static constexpr std::array<int32_t, 12> kPortByChannel = {0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6};
    return channel < kPortByChannel.size() ? kPortByChannel[channel] : 0;
}

namespace {

// SendOnDefault reads the type of mix and matrix buses alike with the kMixBusType id.
static_assert(int(param::kMixBusType::kBusType) == int(param::kMatrixBusType::kBusType),
              "bus types share a layout");

// A send's On switch defaults to off when its bus is of type 2.
int32_t SendOnDefault(CElement** elements, uint32_t element, uint32_t param, uint32_t busTypeElement) {
    // From parameter 3 on, each bus takes three parameters: 3 to 5 belong to bus 0, and 9 gives (9
    // - 3) / 3 = 2. Below 3 the unsigned subtraction would wrap, so those parameters go straight
    // to the static default.
    if (param >= 3) {
        const uint32_t bus = (param - 3) / 3;
        // The bus number is checked against the channel count before its type is read.
        if (bus < ChannelCount(elements, busTypeElement) &&
            Stored(elements, busTypeElement, bus, param::kMixBusType::kBusType) == 2)
            return 0;
    }
    return StaticDefault(elements, element, param);
}

} // namespace

int32_t ToMatrixOnDefaultProc(CElement** elements, CLibraryBase**, uint32_t element, uint32_t param,
                              uint32_t) {
    return SendOnDefault(elements, element, param, elem::kMatrixBusType);
}

int32_t ToMixOnDefaultProc(CElement** elements, CLibraryBase**, uint32_t element, uint32_t param, uint32_t) {
    return SendOnDefault(elements, element, param, elem::kMixBusType);
}

int32_t UndoNumDefaultProc(CElement** elements, CLibraryBase**, uint32_t element, uint32_t param,
                           uint32_t channel) {
    // The four undo numbers start at their current minimum; other parameters give 0 without asking
    // for a static default.
    switch (param) {
    case param::kBackupLibrary::kLibStoreUndoNum:
    case param::kBackupLibrary::kLibRecallUndoNum:
    case param::kBackupLibrary::kLibClearUndoNum:
    case param::kBackupLibrary::kLibEditUndoNum:
        return CurrentMin(elements, element, channel, param);
    default:
        return 0;
    }
}
