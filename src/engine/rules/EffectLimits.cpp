// Effect parameter maxima, read from the table generated from src/engine/data/effects.txt.
#include "EffectLimits.h"

#include "EffectTable.h"

static_assert(kEffectTableTypes == kNumEffectTypes, "one maximum row per effect type");
static_assert(kEffectTableWords == kNumEffectParams, "one maximum per effect parameter word");

uint32_t EffectParamMaximum(uint32_t effectType, uint32_t paramIndex) {
    if (effectType >= kNumEffectTypes || paramIndex >= kNumEffectParams)
        return 0;
    return gEffectParamMaximum[effectType][paramIndex];
}
