// Effect words arrive from files and the console: any type, rate and stored words must read, format
// and edit without a read past a table. Input: type, rate, surround mode, 32 stored words (big-endian),
// then edits of (position, value).
#include "CEffectDisp.h"
#include "EffectStore.h"
#include "MemIds.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// The stored words of one input in a small open-addressed table: a tree of tuples cost half of
// every run in instrumented comparisons. A new generation empties the table for the next input.
class WordStore : public IEffectStore {
public:
    void restart() {
        mUsed = 0;
        if (++mGeneration == 0) {
            mSlots.assign(kSlots, Slot());
            mGeneration = 1;
        }
    }
    int32_t get(int element, int ch, int param) override {
        const Slot& slot = mSlots[find(keyOf(element, ch, param))];
        return slot.generation == mGeneration ? slot.value : 0;
    }
    int16_t set(int element, int ch, int param, int32_t value, uint32_t, int) override {
        const uint64_t key = keyOf(element, ch, param);
        Slot& slot = mSlots[find(key)];
        if (slot.generation != mGeneration) {
            if (mUsed == kSlots / 2)
                return -1; // a full store refuses
            ++mUsed;
            slot = {key, mGeneration, 0};
        }
        slot.value = value;
        return 0;
    }
    bool dirty(int, int, int, uint32_t) override { return false; }
    int16_t setDirty(int, int, int, uint32_t) override { return 0; }
    int16_t resetDirty(int, int, int, uint32_t) override { return 0; }
    int32_t maximum(int, int, int) override { return 0x7FFFFFFF; }
    int32_t initial(int, int, int) override { return 0; }
    bool redirect() override { return false; }
    bool setRecalling(bool) override { return false; }
    bool setEditFlagMask(bool) override { return true; }
    bool libraryValue(int, int, int32_t* out) override {
        *out = 0;
        return true;
    }

private:
    static constexpr std::size_t kSlots = 4096;
    struct Slot {
        uint64_t key = 0;
        uint32_t generation = 0;
        int32_t value = 0;
    };
    static uint64_t keyOf(int element, int ch, int param) {
        return (uint64_t(uint32_t(element)) << 40) ^ (uint64_t(uint16_t(ch)) << 24) ^
               (uint64_t(uint32_t(param)) & 0xFFFFFF);
    }
    // The key's slot, or the empty slot where it would go.
    std::size_t find(uint64_t key) const {
        std::size_t at = std::size_t((key * 0x9E3779B97F4A7C15ull) >> 52);
        while (mSlots[at].generation == mGeneration && mSlots[at].key != key)
            at = (at + 1) % kSlots;
        return at;
    }
    std::vector<Slot> mSlots = std::vector<Slot>(kSlots);
    uint32_t mGeneration = 1;
    std::size_t mUsed = 0;
};

int32_t word(const uint8_t* p) {
    return static_cast<int32_t>((uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) |
                                p[3]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3 + 4 * 32)
        return 0;
    static WordStore store;
    store.restart();
    store.set(elem::kEffect, 0, param::kEffect::kEffectType, data[0], 0, 0);
    store.set(elem::kBackupCurrentFs, 0, 0, data[1], 0, 0);
    store.set(elem::kSceneSurroundMode, 0, 0, data[2], 0, 0);
    for (int i = 0; i < 32; ++i)
        store.set(elem::kEffect, 0, param::kEffect::kEffectParam1 + i, word(data + 3 + 4 * i), 0, 0);
    CEffectDisp engine;
    engine.Initialize(&store);
    FX_PRMINFO info;
    for (int p = 0; p < 136; ++p)
        engine.GetParam(0, p, &info, fxinfo::kAll);
    for (size_t at = 3 + 4 * 32; at + 5 <= size; at += 5) {
        engine.SetParam(0, data[at], word(data + at + 1), 2047, 0);
        engine.GetParam(0, data[at], &info, fxinfo::kAll);
    }
    return 0;
}
