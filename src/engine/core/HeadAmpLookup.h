#pragma once
// Which head amplifier feeds an input patch source (the console's own, or an external converter on a
// slot), with the addresses of its settings, and the copy of those settings into kBackupInputHA.

#include <cstdint>

class CElement;

struct WK370Params {
    uint16_t unit;    // 0-5 an external converter, 6 the console's own head amps
    uint16_t channel; // within the unit
    uint16_t gain;
    uint8_t type;
    uint8_t filterFrequency;
    uint8_t filterOn;
    uint8_t phantom;
};

struct TParamAddress {
    uint16_t element;
    uint16_t param;
    uint16_t channel;
};

constexpr uint16_t kOwnHeadAmpUnit = 6;

// Fills `out` and `found` for an input patch value. A slot input used for cascading leaves `out` as it
// was and reports not found.
void mem_FindWK370FromInpatch(CElement** elements, uint16_t value, WK370Params* out, bool* found);
// Addresses of gain, phantom, filter on and filter frequency of the head amp feeding `value`; false
// (addresses untouched) when none is connected. Unlike the look-up above it takes any of the 12
// converter ports, wants the port's validity and ignores cascading.
bool mem_ConnectedHAInfo(CElement** elements, uint8_t value, TParamAddress* gain, TParamAddress* phantom,
                         TParamAddress* filterOn, TParamAddress* filterFrequency);
// Copies the settings of the head amp feeding each input channel into kBackupInputHA.
void mem_UpdateHAProxy(CElement** elements, uint32_t mask);
