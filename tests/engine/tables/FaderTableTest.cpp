// The fader dB table follows the fader level law: minus infinity, then linear segments up to +10 dB.
#include "FaderTable.h"

#include <gtest/gtest.h>

namespace {

struct LawPoint {
    int index;
    int centiDb;
};

// The segment ends of the law and a point inside each segment.
const LawPoint kPoints[] = {
    {1, -13800},  {2, -13500},  {15, -9600},  {16, -9500}, {33, -7800}, {34, -7780}, {223, -4000},
    {224, -3990}, {423, -2000}, {424, -1995}, {822, -5},   {823, 0},    {824, 5},    {1023, 1000},
};

TEST(FaderTable, HoldsTheLevelLaw) {
    ASSERT_EQ(fad_p10dBCount, 1024);
    EXPECT_EQ(fad_p10dB[0], INT16_MIN);
    for (const LawPoint& p : kPoints)
        EXPECT_EQ(fad_p10dB[p.index], p.centiDb) << "index " << p.index;
}

TEST(FaderTable, Ascends) {
    for (int i = 1; i < fad_p10dBCount; ++i)
        EXPECT_LT(fad_p10dB[i - 1], fad_p10dB[i]) << "index " << i;
}

} // namespace
