#pragma once
// Keeps the effect elements consistent when whole blocks of data arrive (power-on, scene and effect
// recalls, paste) and decides which effect units the signal processors can run.

#include <cstdint>

class IEffectStore;

namespace fx {

void InitTempoPrmBase(IEffectStore& store, int unit);
void frzClipSample(IEffectStore& store, int unit);
void reelPairFixup(IEffectStore& store, int unit);
void tone9Fixup(IEffectStore& store, int unit);
int getAllocType(IEffectStore& store);
void setAllocAndUtility(IEffectStore& store);
// The power-on fix-ups of all four units (without the callback registration).
void comnFixups(IEffectStore& store);
// Recall fix-ups: `library` is the library (or stored block) number of the callback record.
void scnRecall(IEffectStore& store, uint32_t kind, uint32_t library, uint32_t unit);
void pasteFixups(IEffectStore& store, uint32_t kind, uint32_t library, uint32_t unit);

} // namespace fx
