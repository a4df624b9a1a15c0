// Floating values into integers: a plain cast's result where it is defined, the ends beyond.
#include "ClampedCast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

TEST(ClampedCastTest, ValuesThatFitTruncateLikeAPlainCast) {
    // The fit is judged after truncation toward zero: -32768.99 lies below the smallest 16-bit
    // value yet becomes -32768, so a plain cast is still defined there and can serve as the
    // expected value.
    for (double v :
         {0.0, -0.0, 0.99, -0.99, 1.5, -1.5, 32766.9, 32767.0, 32767.99, -32767.5, -32768.0, -32768.99})
        EXPECT_EQ(clampedCast<std::int16_t>(v), static_cast<std::int16_t>(v)) << v;
    for (float v : {255.9f, 0.5f, -0.9f})
        EXPECT_EQ(clampedCast<std::uint8_t>(v), static_cast<std::uint8_t>(v)) << v;
    EXPECT_EQ(clampedCast<std::int32_t>(2147483647.5), 2147483647);
    EXPECT_EQ(clampedCast<std::int32_t>(-2147483648.9), -2147483647 - 1);
}

TEST(ClampedCastTest, ValuesBeyondTheRangeGiveItsEnds) {
    EXPECT_EQ(clampedCast<std::int16_t>(32768.0), 32767);
    EXPECT_EQ(clampedCast<std::int16_t>(1e300), 32767);
    EXPECT_EQ(clampedCast<std::int16_t>(-32769.0), -32768);
    EXPECT_EQ(clampedCast<std::int16_t>(-HUGE_VAL), -32768);
    EXPECT_EQ(clampedCast<std::uint16_t>(-1.0), 0);
    EXPECT_EQ(clampedCast<std::uint16_t>(65536.0f), 65535);
    // A float cannot hold 2147483647 and rounds it up to 2147483648, so a check for "greater than
    // the maximum" done in float would let this value through to an undefined cast.
    EXPECT_EQ(clampedCast<std::int32_t>(2147483648.0f), 2147483647);
    EXPECT_EQ(clampedCast<std::int64_t>(1e19), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(clampedCast<std::int64_t>(-1e19f), std::numeric_limits<std::int64_t>::min());
}

TEST(ClampedCastTest, NotANumberGivesZero) {
    // NaN compares false with both ends, so range checks alone cannot settle it.
    EXPECT_EQ(clampedCast<std::int16_t>(std::nan("")), 0);
    EXPECT_EQ(clampedCast<int>(std::numeric_limits<float>::quiet_NaN()), 0);
}

} // namespace
