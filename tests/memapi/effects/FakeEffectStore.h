/*
 * Keeps effect parameters in maps keyed by element, channel and parameter, so code written against
 * IEffectStore can run without a console memory. A write is logged first, then refused, reported
 * as unchanged or stored. The dirty planes live in a separate map that set() leaves alone, so a
 * test marks them through setDirty(). The members are public: a test can seed values, run the code
 * and read the results back.
 */
#pragma once
// A console memory stand-in for the effect engine: values, dirty planes and a log of the writes.

#include "EffectStore.h"
#include "MemIds.h"

#include <map>
#include <tuple>
#include <vector>

// The first parameter of an effect.
constexpr int kP1 = param::kEffect::kEffectParam1;

class FakeEffectStore : public IEffectStore {
public:
    using Key = std::tuple<int, int, int>;
    struct Write {
        int element, ch, param;
        int32_t value;
        uint32_t mask;
    };

    int32_t get(int element, int ch, int param) override {
        auto it = values.find({element, ch, param});
        return it == values.end() ? 0 : it->second;
    }
    int16_t set(int element, int ch, int param, int32_t value, uint32_t mask, int) override {
        // Logged before the checks below, so the log also holds writes that were refused or
        // changed nothing.
        writes.push_back({element, ch, param, value, mask});
        if (refuse)
            return -1;
        // A missing entry is created as 0, so a first write of 0 answers -4, matching get(), which
        // reads 0 for an absent key.
        int32_t& slot = values[{element, ch, param}];
        if (slot == value)
            return -4;
        slot = value;
        return 0;
    }
    bool dirty(int element, int ch, int param, uint32_t mask) override {
        // One set bit of the mask is enough to answer true.
        return (planes[{element, ch, param}] & mask) != 0;
    }
    int16_t setDirty(int element, int ch, int param, uint32_t mask) override {
        planes[{element, ch, param}] |= mask;
        return 0;
    }
    int16_t resetDirty(int element, int ch, int param, uint32_t mask) override {
        planes[{element, ch, param}] &= ~mask;
        return 0;
    }
    int32_t maximum(int, int, int) override { return 255; }
    int32_t initial(int, int, int) override { return 0; }
    bool redirect() override { return false; }
    bool setRecalling(bool on) override {
        const bool was = recalling;
        recalling = on;
        return was;
    }
    bool setEditFlagMask(bool on) override {
        const bool was = editMask;
        editMask = on;
        return was;
    }
    // Entry 2, parameter 5 gives 205.
    bool libraryValue(int entry, int param, int32_t* out) override {
        *out = entry * 100 + param;
        return true;
    }

    // The writes of one element parameter, in order.
    std::vector<Write> writesOf(int element, int ch, int param) const {
        std::vector<Write> out;
        for (const Write& w : writes)
            if (w.element == element && w.ch == ch && w.param == param)
                out.push_back(w);
        return out;
    }

    std::map<Key, int32_t> values;
    std::map<Key, uint32_t> planes;
    std::vector<Write> writes;
    bool refuse = false;
    bool recalling = false;
    bool editMask = true;
};
