#pragma once
// The effect engine's view bound to the console memory, and the effect set-up the memory runs after its
// power-on reset.

#include "EffectStore.h"

#include <memory>

class CMixerMemory;
class CEffectDisp;

class MixerEffectStore : public IEffectStore {
public:
    // `planes` bounds the dirty planes its sets mark: a fix-up of a recall marks only those the recall
    // did.
    explicit MixerEffectStore(CMixerMemory* memory, uint32_t planes = fxmask::kAll)
        : mMemory(memory), mPlanes(planes) {}
    int32_t get(int element, int ch, int param) override;
    int16_t set(int element, int ch, int param, int32_t value, uint32_t mask, int source) override;
    bool dirty(int element, int ch, int param, uint32_t mask) override;
    int16_t setDirty(int element, int ch, int param, uint32_t mask) override;
    int16_t resetDirty(int element, int ch, int param, uint32_t mask) override;
    int32_t maximum(int element, int ch, int param) override;
    int32_t initial(int element, int ch, int param) override;
    bool redirect() override;
    bool setRecalling(bool on) override;
    bool setEditFlagMask(bool on) override;
    bool libraryValue(int entry, int param, int32_t* out) override;

private:
    CMixerMemory* mMemory;
    uint32_t mPlanes;
};

// Power-on fix-ups of the four units and registration of the recall and paste fix-ups with the memory.
void fx_comnInit(CMixerMemory* memory);
// Creates the engine bound to `store` (which must outlive it).
std::unique_ptr<CEffectDisp> fx_displibInit(IEffectStore* store);
