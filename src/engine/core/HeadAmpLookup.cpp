/*
 * Turns an input patch value into the head amp behind it. Values 1 to 56 are the console's own
 * head amps, and 57 to 104 are slot inputs in blocks of eight, each traced to the converter port
 * assigned to its block. One look-up returns current settings, the other only addresses. The proxy
 * update reads the patch of 56 inputs, asks for the addresses of each source, reads the values
 * there and writes them to the proxy element.
 */
#include "HeadAmpLookup.h"

#include "CElement.h"
#include "ElementAccess.h"
#include "MemIds.h"
#include "MemResult.h"

namespace {

constexpr int32_t kFirstAD = 1, kLastAD = 56;
constexpr int32_t kFirstSlot = 57, kLastSlot = 104;
constexpr int32_t kSlotBlock = 8;
constexpr uint32_t kUnits = 6;
constexpr int32_t kFirstCascade = 1, kLastCascade = 32;
constexpr uint32_t kInputs = 56;

// A missing element reads as 0, so the look-ups need no null checks of their own. The order here
// is channel, then parameter, the reverse of the fields in TParamAddress.
int32_t Get(CElement** elements, uint32_t element, uint32_t ch, uint32_t param) {
    CElement* e = mem_ElementAt(elements, element);
    return e ? e->GetIndParamCore(ch, param) : 0;
}

// The first converter port (of `ports`) that feeds the block of slot value v, or -1.
int32_t FindPort(CElement** elements, int32_t v, uint32_t ports, bool needValid) {
    // Blocks count from 1: v = 70 gives (70 - 57) / 8 + 1 = 2. Callers pass 57 or more, so a port
    // that reads 0 never matches.
    const int32_t block = (v - kFirstSlot) / kSlotBlock + 1;
    for (uint32_t u = 0; u < ports; ++u) {
        if (Get(elements, elem::kSetupWK370, u, param::kSetupWK370::kWK370Port) != block)
            continue;
        // The first port with a matching block decides: if it is not valid the search ends, and
        // later ports are not tried.
        if (needValid && Get(elements, elem::kSetupWK370, u, param::kSetupWK370::kWK370PortValidity) == 0)
            return -1;
        return int32_t(u);
    }
    return -1;
}

// A missing element gives 0 ports, so the search finds nothing.
uint32_t Ports(CElement** elements) {
    CElement* e = mem_ElementAt(elements, elem::kSetupWK370);
    return e ? e->GetNumChannels() : 0;
}

} // namespace

void mem_FindWK370FromInpatch(CElement** elements, uint16_t value, WK370Params* out, bool* found) {
    const int32_t v = value;
    WK370Params r{};
    bool ok = false;
    if (v >= kFirstAD && v <= kLastAD) {
        r.unit = kOwnHeadAmpUnit;
        r.channel = uint16_t(v - 1);
        r.gain = uint16_t(Get(elements, elem::kInputHA, v - 1, param::kInputHA::kHAGain));
        r.phantom = Get(elements, elem::kInputHA, v - 1, param::kInputHA::kHAPhantom) != 0;
        ok = true;
    } else if (v >= kFirstSlot && v <= kLastSlot) {
        const int32_t cascade = Get(elements, elem::kBackupSlotCascade, uint32_t(v - kFirstSlot),
                                    param::kBackupSlotCascade::kSlotCascade);
        // Returns ahead of the fallback below, so not even the default filter frequency reaches
        // the caller.
        if (cascade >= kFirstCascade && cascade <= kLastCascade) {
            if (found)
                *found = false;
            return;
        }
        // Searching six ports keeps the unit within 0 to 5, apart from kOwnHeadAmpUnit.
        const int32_t unit = FindPort(elements, v, kUnits, false);
        if (unit >= 0) {
            const uint32_t i = uint32_t((v - kFirstSlot) % kSlotBlock);
            const uint32_t u = uint32_t(unit);
            r.unit = uint16_t(u);
            r.channel = uint16_t(i);
            // A converter is one channel of the element and its eight inputs are consecutive
            // parameters: v = 70 gives i = 5, read at kWK370Gain1 + 5.
            r.gain = uint16_t(Get(elements, elem::kWK370, u, param::kWK370::kWK370Gain1 + i));
            r.type = uint8_t(Get(elements, elem::kWK370, u, param::kWK370::kWK370Type));
            r.filterFrequency = uint8_t(Get(elements, elem::kWK370, u, param::kWK370::kWK370HPFFreq1 + i));
            r.filterOn = Get(elements, elem::kWK370, u, param::kWK370::kWK370HPF1 + i) != 0;
            r.phantom = Get(elements, elem::kWK370, u, param::kWK370::kWK370Phantom1 + i) != 0;
            ok = true;
        }
    }
    if (!ok) {
        r = WK370Params{};
        CElement* wk = mem_ElementAt(elements, elem::kWK370);
        // Reached for 0, for values above 104 and for a block without a port. Unit is then 0,
        // which is also a real converter, so callers must go by `found`.
        r.filterFrequency = wk ? uint8_t(wk->GetIndParamDefault(param::kWK370::kWK370HPFFreq1)) : 0;
    }
    if (out)
        *out = r;
    if (found)
        *found = ok;
}

bool mem_ConnectedHAInfo(CElement** elements, uint8_t value, TParamAddress* gain, TParamAddress* phantom,
                         TParamAddress* filterOn, TParamAddress* filterFrequency) {
    const int32_t v = value;
    // Collected locally first, so that a failed look-up leaves the caller's addresses alone.
    TParamAddress a[4];
    if (v >= kFirstAD && v <= kLastAD) {
        const uint16_t ch = uint16_t(v - 1);
        a[0] = {elem::kInputHA, param::kInputHA::kHAGain, ch};
        a[1] = {elem::kInputHA, param::kInputHA::kHAPhantom, ch};
        a[2] = {elem::kInputHA, param::kInputHA::kESHPF, ch};
        a[3] = {elem::kInputHA, param::kInputHA::kESHPFFreq, ch};
    } else if (v >= kFirstSlot && v <= kLastSlot) {
        const int32_t unit = FindPort(elements, v, Ports(elements), true);
        if (unit < 0)
            return false;
        const uint16_t i = uint16_t((v - kFirstSlot) % kSlotBlock);
        const uint16_t u = uint16_t(unit);
        // Here the parameter selects the input and the channel selects the converter; for the
        // console's own head amps the channel selects the input.
        a[0] = {elem::kWK370, uint16_t(param::kWK370::kWK370Gain1 + i), u};
        a[1] = {elem::kWK370, uint16_t(param::kWK370::kWK370Phantom1 + i), u};
        a[2] = {elem::kWK370, uint16_t(param::kWK370::kWK370HPF1 + i), u};
        a[3] = {elem::kWK370, uint16_t(param::kWK370::kWK370HPFFreq1 + i), u};
    } else {
        return false;
    }
    TParamAddress* outs[4] = {gain, phantom, filterOn, filterFrequency};
    for (int n = 0; n < 4; ++n)
        if (outs[n])
            *outs[n] = a[n];
    return true;
}

void mem_UpdateHAProxy(CElement** elements, uint32_t mask) {
    CElement* patch = mem_ElementAt(elements, elem::kPatchInInput);
    CElement* proxy = mem_ElementAt(elements, elem::kBackupInputHA);
    if (patch == nullptr || proxy == nullptr)
        return;
    uint8_t sources[kInputs];
    // One byte per input is enough, as the highest source is 104. If the read fails the proxy
    // keeps its contents.
    if (patch->GetIndParamBlock(param::kPatchInInput::kPatchIn, sizeof sources, sources) != kMemOk)
        return;
    const uint32_t self = elem::kBackupInputHA;
    for (uint32_t i = 0; i < kInputs; ++i) {
        TParamAddress gain, phantom, filterOn, filterFrequency;
        if (mem_ConnectedHAInfo(elements, sources[i], &gain, &phantom, &filterOn, &filterFrequency)) {
            auto value = [&](const TParamAddress& a) { return Get(elements, a.element, a.channel, a.param); };
            proxy->SetRelatedParam(self, i, param::kBackupInputHA::kHAPhantom, value(phantom), mask);
            proxy->SetRelatedParam(self, i, param::kBackupInputHA::kHAGain, value(gain), mask);
            proxy->SetRelatedParam(self, i, param::kBackupInputHA::kHAConnected, 1, mask);
            proxy->SetRelatedParam(self, i, param::kBackupInputHA::kESHPF, value(filterOn), mask);
            proxy->SetRelatedParam(self, i, param::kBackupInputHA::kESHPFFreq, value(filterFrequency), mask);
        } else {
            // Gain and filter settings keep their last values; only the connected mark and phantom
            // are cleared.
            proxy->SetRelatedParam(self, i, param::kBackupInputHA::kHAConnected, 0, mask);
            proxy->SetRelatedParam(self, i, param::kBackupInputHA::kHAPhantom, 0, mask);
        }
    }
}
