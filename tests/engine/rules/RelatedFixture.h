#pragma once
// Cases of the related procedures: a state set up without rules, one write through the public write
// path with the editor's or the console's source and mask, the write's result and the values afterwards.

#include "MemResult.h"
#include "RulesFixture.h"

#include <ostream>
#include <vector>

// The parameter of send `kind` (on, position, level) of an input to mix `mix`.
inline uint32_t MixSend(uint32_t mix, uint32_t kind) {
    return param::kInputToMix::kMix1On + 3 * mix + kind;
}

struct Preset {
    uint32_t element, channel, param;
    int32_t value;
};

struct Expect {
    uint32_t element, channel, param;
    int32_t value;
};

struct RelatedCase {
    const char* name;
    std::vector<Preset> presets;
    uint32_t element, channel, param;
    int32_t write;
    int16_t result;
    std::vector<Expect> after;
    bool fromConsole = false;
};

inline std::ostream& operator<<(std::ostream& os, const RelatedCase& c) {
    return os << c.name;
}

inline std::string CaseName(const ::testing::TestParamInfo<RelatedCase>& info) {
    return info.param.name;
}

// A write from the console carries its own mask: every plane but the peer plane.
constexpr uint32_t kConsoleMask = 0x7ef;
constexpr int kConsoleSource = 1;

class RelatedTest : public RulesTest {
protected:
    void Apply(const std::vector<Preset>& presets) {
        for (const Preset& p : presets)
            SetRaw(p.element, p.channel, p.param, p.value);
    }
    int16_t WriteFrom(const RelatedCase& c) {
        return c.fromConsole ? Element(c.element).SetIndParamAndDirty(c.channel, c.param, c.write,
                                                                      kConsoleMask, kConsoleSource)
                             : Write(c.element, c.channel, c.param, c.write);
    }
    void Run(const RelatedCase& c);
    bool Dirty(uint32_t element, uint32_t channel, uint32_t param, uint32_t planeMask) {
        return Element(element).GetIndParamDirty(channel, param, planeMask, false);
    }
};

class RelatedCaseTest : public RelatedTest, public ::testing::WithParamInterface<RelatedCase> {};
