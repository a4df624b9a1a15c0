// Effect parameter maxima. Only the rows known so far are filled; every other type reads 0 until
// the full table is generated from its data source.
#include "EffectLimits.h"

#include <array>

namespace {

using Row = std::array<uint32_t, kNumEffectParams>;

// Type 0, "REVERB HALL".
constexpr Row kReverbHall = {5000, 83, 9, 23, 10, 100, 104, 101, 1000, 100, 61, 120, 215, 159};
// Type 7, "MONO DELAY".
constexpr Row kMonoDelay = {27300, 198, 9, 104, 101, 1, 14};

const Row* RowOf(uint32_t effectType) {
    switch (effectType) {
    case 0:
        return &kReverbHall;
    case 7:
        return &kMonoDelay;
    default:
        return nullptr;
    }
}

} // namespace

uint32_t EffectParamMaximum(uint32_t effectType, uint32_t paramIndex) {
    if (effectType >= kNumEffectTypes || paramIndex >= kNumEffectParams)
        return 0;
    const Row* row = RowOf(effectType);
    return row ? (*row)[paramIndex] : 0;
}
