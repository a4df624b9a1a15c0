#pragma once
// The maxima of the 32 parameters of each effect type.

#include <cstdint>

constexpr uint32_t kNumEffectTypes = 68;
constexpr uint32_t kNumEffectParams = 32;

// The maximum of parameter `paramIndex` (0 for the first effect parameter) of effect type
// `effectType`; 0 for a parameter the type does not use and for a type or index outside the table.
uint32_t EffectParamMaximum(uint32_t effectType, uint32_t paramIndex);
