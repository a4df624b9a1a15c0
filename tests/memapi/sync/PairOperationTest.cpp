// Making and breaking pairs through the memory interface: the engine's answer, widened.
#include "AssociatedMemAPITest.h"
#include "MemIds.h"

#include <gtest/gtest.h>

using namespace prototest;

namespace {

// Fixture that gives the tests below the api of a ProtocolMemAPI.
class PairOperationTest : public AssociatedMemAPITest<ProtocolMemAPI> {};

// Copy and break give the same code in each row: 0 for equal or neighbouring channels (2 with 2 or
// 3), -1 for 2 with 5, for a negative channel, for kInputFader and for element -3.
TEST_F(PairOperationTest, CopyAndBreakAnswerTheEnginesCode) {
    struct Case {
        short element;
        int first, second;
        int32_t expected;
    } cases[] = {{elem::kInputPair, 2, 2, 0},   {elem::kInputPair, 2, 5, -1},  {elem::kInputPair, 2, 3, 0},
                 {elem::kInputFader, 0, 1, -1}, {elem::kInputPair, -1, 0, -1}, {-3, 0, 1, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(api->MAPI_pairCopy(c.element, c.first, c.second, false), c.expected)
            << c.element << " " << c.first << " " << c.second;
        EXPECT_EQ(api->MAPI_pairBreak(c.element, c.first, c.second), c.expected)
            << c.element << " " << c.first << " " << c.second;
    }
}

} // namespace
