#pragma once
// The shared built-in memory, reset before each test, with helpers that set up the state a rule
// reads without running any rule themselves.

#include "CElement.h"
#include "CMixerMemory.h"
#include "MemIds.h"
#include "RecordingCallback.h"
#include "SharedMemory.h"

#include <gtest/gtest.h>

class RulesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    CMixerMemory& Memory() { return SharedMemory(); }
    CElement& Element(uint32_t element) { return *SharedMemory().GetElement(element); }
    CElement** Elements() { return SharedMemory().GetElements(); }
    // Stores a value directly, bypassing limits and rules.
    void SetRaw(uint32_t element, uint32_t channel, uint32_t param, int32_t value);
    int32_t Raw(uint32_t element, uint32_t channel, uint32_t param);
    // A write through the full pipeline from the editor (source 0) or the console (source 1).
    int16_t Write(uint32_t element, uint32_t channel, uint32_t param, int32_t value, int source = 0);
    void SetModelES(bool es);
    void SetUserLevel(int32_t level);
};
