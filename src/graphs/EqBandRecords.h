// The band records of one equaliser as the response calculation wants them, built from the
// parameters as they stand: the four bands, a flat base band when no shelf or pass filter carries
// the base, and the input channel's high-pass filter.
#pragma once

#include "EqTypes.h"
#include "MemIds.h"

#include <cstdint>

class IMemAPI;

struct T_EQ_4BAND_DATASET {
    std::int32_t bandType = 1; // 7 (parallel band-pass) for parallel bands, else 1 (peaking)
    std::int32_t eq1Type = 0;
    std::int32_t eq4Type = 0;
    std::int32_t eq1HpfOn = 0;
    std::int32_t eq4LpfOn = 0;
    std::int32_t gain[4] = {};      // 1/100 dB
    std::int32_t frequency[4] = {}; // frequency index
    std::int32_t q[4] = {};         // Q index
    std::int32_t bypass[4] = {};
};

namespace EqBandRecords {

// Parameter numbers from one band to the next (output equalisers share the input equaliser's numbers).
constexpr int kBandStride = param::kInputEQ::kEQ2Bypass - param::kInputEQ::kEQ1Bypass;
// The band type of a pass filter (bands 1 and 4).
constexpr int kTypePass = 2;

// The Q index of the pass filters of bands 1 and 4 and of the input high-pass filter (Q 0.70).
constexpr int kPassFilterQIndex = 34;

// Reads the four bands of an equaliser element at a channel.
T_EQ_4BAND_DATASET read(IMemAPI& api, int element, int channel);

// The records of a paint; hpf is the input channel's high-pass filter (on, frequency parameter),
// given for the input equaliser only.
struct InputHpf {
    bool on = false;
    int frequencyParam = 0;
};
T_EQ_DATASET build(const T_EQ_4BAND_DATASET& eq, const InputHpf* hpf);

} // namespace EqBandRecords
