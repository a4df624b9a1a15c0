/*
 * Prepares the shared memory for each rule test and gives two ways in: a direct store for the
 * starting state, and the full write pipeline with every plane marked for the write under test.
 */
#include "RulesFixture.h"

#include "MemCallback.h"

void RulesTest::SetUp() {
    ResetSharedMemory();
}

void RulesTest::TearDown() {
    // A test may end with recalling still on, as one of the user-level tests does.
    Element(0).SetRecalling(false);
    ResetSharedMemory();
}

void RulesTest::SetRaw(uint32_t element, uint32_t channel, uint32_t param, int32_t value) {
    ASSERT_EQ(Element(element).SetIndParamCore(channel, param, value, 0), 0);
    // Drops whatever has been recorded so far, so a test counts only the callbacks of its own
    // write.
    RecordedCallbacks().clear();
}

int32_t RulesTest::Raw(uint32_t element, uint32_t channel, uint32_t param) {
    return Element(element).GetIndParamCore(channel, param);
}

int16_t RulesTest::Write(uint32_t element, uint32_t channel, uint32_t param, int32_t value, int source) {
    return Element(element).SetIndParamAndDirty(channel, param, value, kPlaneMaskAll, source);
}

void RulesTest::SetModelES(bool es) {
    const int32_t word = es ? 0x2D455320 : 0x2D343820; // "-ES " or "-48 "
    SetRaw(elem::kBackupModelName, 0, param::kBackupModelName::kModelName2, word);
}

void RulesTest::SetUserLevel(int32_t level) {
    SetRaw(elem::kUK_UserLevel, 0, param::kUK_UserLevel::kUserLevel, level);
}
