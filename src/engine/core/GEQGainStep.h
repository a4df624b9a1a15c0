#pragma once
// A graphic equaliser band's gain is held in tenths of a dB and moves on half-dB steps.

#include <cstdint>

namespace geq {

constexpr int32_t kGainStep = 5;

} // namespace geq
