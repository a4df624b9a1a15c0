/*
 * Answers queries about the console memory by finding the element object for an address and asking
 * it, after applying the exceptions some elements need. Effect values, maxima and defaults are
 * asked of the effect engine first and fall back to the element's own word; minima have no such
 * fallback. The status goes out through an optional code pointer, which may be null, while the
 * dirty queries return it directly. Nothing here changes the memory except indParamDirty, which
 * can clear the marks it tests.
 */
#include "MemAPIReads.h"

#include "CElement.h"
#include "CMixerMemory.h"
#include "MemAPILockGuard.h"
#include "MemIds.h"
#include "ToralIMemAPI.h"

using namespace NS_MemAPIResult;

namespace {

bool isDynamicsElement(int element) {
    return element == elem::kInputDynamics1 || element == elem::kInputDynamics2 ||
           element == elem::kMixDynamics || element == elem::kMatrixDynamics ||
           element == elem::kStereoDynamics;
}

// The alternative-default table: the faders, and the send levels to mixes and matrices.
bool hasAlternativeDefault(int element, int param) {
    // The input fader's parameter id stands for all five fader elements, so they must keep their
    // fader at the same id.
    switch (element) {
    case elem::kInputFader:
    case elem::kMixFader:
    case elem::kMatrixFader:
    case elem::kStereoFader:
    case elem::kDCAFader:
        return param == param::kInputFader::kFader;
    case elem::kInputToMix:
        // Only every third parameter counts, starting from the first level: offsets 0, 3 and 6
        // pass, 1 and 2 do not.
        return param >= param::kInputToMix::kMix1Level && param <= param::kInputToMix::kMix16Level &&
               (param - param::kInputToMix::kMix1Level) % 3 == 0;
    case elem::kInputToMatrix:
    case elem::kMixToMatrix:
    case elem::kStereoToMatrix:
        // The three matrix send elements are tested with the input element's ids and must share
        // its layout.
        return param >= param::kInputToMatrix::kMatrix1Level &&
               param <= param::kInputToMatrix::kMatrix8Level &&
               (param - param::kInputToMatrix::kMatrix1Level) % 3 == 0;
    default:
        return false;
    }
}

// The console shows fewer cue-input channels than the element keeps.
constexpr int kSetupCueInputChannels = 56;
// Knee steps of the compressor types, and the VU adjustment range of the effect recorder.
constexpr int kDynamicsKneeMaximum = 5;
constexpr int kEffectVUAdjustMaximum = 20;

} // namespace

int MemAPIReads::numElements(int* code) {
    if (code)
        *code = kOk;
    return mApi.memory() ? static_cast<int16_t>(mApi.memory()->GetNumElements()) : 0;
}

int MemAPIReads::numParams(short element, int* code) {
    // Element numbers start at 1. Zero and negative numbers skip the lookup and fail like a
    // missing element.
    CElement* e = element >= 1 ? mApi.elementObject(element) : nullptr;
    if (!e) {
        if (code)
            *code = kFail;
        return 0;
    }
    if (code)
        *code = kOk;
    // Narrowed to 16 bits without a sign, so a count of 40000 stays 40000 instead of turning
    // negative.
    return static_cast<uint16_t>(e->GetNumParams());
}

int MemAPIReads::numChannels(short element, int* code) {
    CElement* e = element >= 1 ? mApi.elementObject(element) : nullptr;
    if (!e) {
        if (code)
            *code = kFail;
        return 0;
    }
    if (code)
        *code = kOk;
    // The cue element keeps four channels the console does not show.
    if (element == elem::kSetupCueInput)
        return kSetupCueInputChannels;
    return static_cast<int16_t>(e->GetNumChannels());
}

int MemAPIReads::indParam(short element, short param, short channel, bool, int* code) {
    if (!ToralIMemAPI::validAddress(element, param, channel))
        return 0;
    MemAPILockGuard lock(mApi);
    if (code)
        *code = kOk;
    FX_PRMINFO info;
    // info is filled only when getFxParam succeeds, so it is read only then. An effect word the
    // engine does not know falls through to the stored word below.
    if (element == elem::kEffect && mApi.getFxParam(info, element, param, channel, FX_PRMINFO::kFxValue))
        return info.value;
    CElement* e = mApi.elementObject(element);
    return e ? e->GetIndParam(static_cast<uint32_t>(channel), static_cast<uint32_t>(param), false) : 0;
}

// Reads the stored word without asking the effect engine, so for an effect it can differ from what
// indParam returns.
int32_t MemAPIReads::indParamDirect(int& value, short element, short param, short channel) {
    if (!ToralIMemAPI::validAddress(element, param, channel))
        return 0;
    MemAPILockGuard lock(mApi);
    CElement* e = mApi.elementObject(element);
    value = e ? e->GetIndParam(static_cast<uint32_t>(channel), static_cast<uint32_t>(param), false) : 0;
    return kOk;
}

int MemAPIReads::indParamMin(short element, short param, short channel, int* code) {
    if (!ToralIMemAPI::validAddress(element, param, channel))
        return 0;
    if (code)
        *code = kOk;
    if (element == elem::kEffect) {
        // An effect word the engine does not show has no minimum of its own.
        FX_PRMINFO info;
        return mApi.getFxParam(info, element, param, channel, FX_PRMINFO::kFxMin) ? info.min : 0;
    }
    CElement* e = mApi.elementObject(element);
    // The range calls take the parameter first and the channel second, the reverse of GetIndParam.
    // Both are uint32_t, so the compiler does not notice a swap.
    return e ? e->GetIndParamMin(static_cast<uint32_t>(param), static_cast<uint32_t>(channel)) : 0;
}

int MemAPIReads::indParamMax(short element, short param, short channel, int* code) {
    if (!ToralIMemAPI::validAddress(element, param, channel))
        return 0;
    CElement* e = mApi.elementObject(element);
    if (code)
        *code = kOk;
    if (!e)
        return 0;
    // The knee's limit depends on the compressor type stored in the same channel: types 0 and 1
    // stop at 5, any other type uses the element's own maximum. The first input dynamics' ids
    // serve for all five dynamics elements.
    if (isDynamicsElement(element) && param == param::kInputDynamics1::kDynaKnee) {
        const int type =
            e->GetIndParam(static_cast<uint32_t>(channel), param::kInputDynamics1::kDynaType, false);
        if (type == 0 || type == 1)
            return kDynamicsKneeMaximum;
    }
    if (element == elem::kBackupEffect && param == param::kBackupEffect::kEffectVUAdjust)
        return kEffectVUAdjustMaximum;
    FX_PRMINFO info;
    if (element == elem::kEffect && mApi.getFxParam(info, element, param, channel, FX_PRMINFO::kFxMax))
        return info.max;
    return e->GetIndParamMax(static_cast<uint32_t>(param), static_cast<uint32_t>(channel));
}

int MemAPIReads::indParamDefault(short element, short param, short channel, bool alternative, int* code) {
    if (!ToralIMemAPI::validAddress(element, param, channel)) {
        if (code)
            *code = kFail;
        return 0;
    }
    MemAPILockGuard lock(mApi);
    if (alternative) {
        // The alternative default is one shared constant, not a value per address. Addresses
        // outside the table return 0 with kFail.
        const bool found = hasAlternativeDefault(element, param);
        if (code)
            *code = found ? kOk : kFail;
        return found ? ToralIMemAPI::kAlternativeDefault : 0;
    }
    if (code)
        *code = kOk;
    // These faders default to 0 whatever their element says. Input and stereo faders are not
    // listed and go on to the element.
    if (element == elem::kMixFader || element == elem::kMatrixFader || element == elem::kDCAFader)
        return 0;
    FX_PRMINFO info;
    if (element == elem::kEffect && mApi.getFxParam(info, element, param, channel, FX_PRMINFO::kFxDefault))
        return info.defaultValue;
    CElement* e = mApi.elementObject(element);
    // The element's default depends on the parameter alone; the channel plays no part.
    return e ? e->GetIndParamDefault(static_cast<uint32_t>(param)) : 0;
}

bool MemAPIReads::identicalElements(short element, short param, short otherParam, int* code) {
    if (code)
        *code = kOk;
    // A parameter matches itself in every element. Beyond that only the equalizer has matches.
    if (param == otherParam)
        return true;
    if (element != elem::kGEQ)
        return false;
    auto inRange = [](int p, int first, int last) { return p >= first && p <= last; };
    using namespace param::kGEQ;
    // Both parameters must be gains of the same side: L1 with L31 is true, L1 with R1 is false.
    // The test relies on each side's ids running without foreign ones between first and last.
    return (inRange(param, kGEQGainL1, kGEQGainL31) && inRange(otherParam, kGEQGainL1, kGEQGainL31)) ||
           (inRange(param, kGEQGainR1, kGEQGainR31) && inRange(otherParam, kGEQGainR1, kGEQGainR31));
}

int32_t MemAPIReads::indParamDirty(short element, short param, short channel, unsigned flags, bool clear) {
    if (!ToralIMemAPI::validAddress(element, param, channel))
        return kFail;
    MemAPILockGuard lock(mApi);
    CElement* e = mApi.elementObject(element);
    if (!e)
        return kFail;
    bool dirty = false;
    // Each plane is tested on its own, so that any of the given planes counts.
    for (unsigned plane = 1; plane <= ToralIMemAPI::kAllPlanes; plane <<= 1) {
        // Each turn tests one bit: flags of 5 ask for planes 1 and 4 and skip 2.
        if (!(flags & plane))
            continue;
        // No early exit, because with clear set every requested plane has to lose its mark, not
        // just the first one found.
        if (e->GetIndParamDirty(static_cast<uint32_t>(channel), static_cast<uint32_t>(param), plane, clear))
            dirty = true;
    }
    // Three outcomes: kOk for marked, 1 for unmarked, kFail for a bad address or missing element.
    // Compare with kOk; the value is no boolean.
    return dirty ? kOk : 1;
}

int32_t MemAPIReads::elementDirty(short element, unsigned flags) {
    if (element < 1)
        return kFail;
    MemAPILockGuard lock(mApi);
    CElement* e = mApi.elementObject(element);
    if (!e)
        return kFail;
    for (unsigned plane = 1; plane <= ToralIMemAPI::kAllPlanes; plane <<= 1) {
        // Nothing is cleared here, so the first marked plane settles the answer.
        if ((flags & plane) && e->GetElementDirty(plane))
            return kOk;
    }
    // An unmarked element gives the same kFail as a missing one, unlike indParamDirty.
    return kFail;
}
