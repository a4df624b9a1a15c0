/*
 * Checks the stored shapes and lookup lists that the equaliser curves are built from, using known
 * centre values, table ends and the meaning of bound. The shapes are integers at 512 per dB over
 * positions centred on kShapeCentre. Where bound lies depends on the kind: the first non-zero
 * position of a peaking shape, the first zero of a high-pass or shelf, and the place where a notch
 * reaches -1. Several entries point to one shared shape, and the tests fix that sharing too.
 */
#include "EqShapeTables.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Gives every case the same set of tables, so pointers from separate calls can be compared.
const EqShapeTables& tables() {
    return eqShapeTables();
}

TEST(EqShapeTables, QListCoversIndexes0To112) {
    EXPECT_EQ(eqQValueCount(), 57);
    EXPECT_DOUBLE_EQ(eqQValue(0), 0.10);
    EXPECT_DOUBLE_EQ(eqQValue(41), 1.0); // 2j and 2j + 1 share entry j
    EXPECT_DOUBLE_EQ(eqQValue(88), 16.0);
    EXPECT_DOUBLE_EQ(eqQValue(112), 63.0);
    // Entry 56 would also serve index 113 by the pairing rule, but the range ends at 112. An index
    // outside it gives 0, which no valid index may be mistaken for.
    EXPECT_EQ(eqQValue(113), 0.0);
    EXPECT_EQ(eqQValue(-1), 0.0);
}

TEST(EqShapeTables, LinTableHoldsPowersOfTwo) {
    ASSERT_EQ(tables().lin.size(), 1801u);
    EXPECT_EQ(tables().lin[0], 1.0f);
    // 600 entries make one doubling, so entry i holds 2^(i / 600) and the last, 1800, holds 2^3 =
    // 8.
    EXPECT_EQ(tables().lin[600], 2.0f);
    EXPECT_EQ(tables().lin[1800], 8.0f);
    EXPECT_FLOAT_EQ(tables().lin[300], std::sqrt(2.0f));
}

TEST(EqShapeTables, PeakingShapesReachTheirBucketAtTheCentre) {
    for (int q : {0, 40, 88})
        for (int b : {0, 5, 23}) {
            const T_EQ_SHAPE* s = tables().peq[q][b];
            ASSERT_NE(s, nullptr);
            EXPECT_TRUE(s->symmetric());
            EXPECT_EQ(s->at(kShapeCentre), 512 * (b + 1));
            EXPECT_NE(s->at(s->bound), 0); // s is the first non-zero position
            // A wide shape can be non-zero from position 0, and then there is no earlier position
            // to read.
            if (s->bound > 0) {
                EXPECT_EQ(s->at(s->bound - 1), 0);
            }
        }
    // Narrower bands start later.
    EXPECT_LT(tables().peq[0][5]->bound, tables().peq[88][5]->bound);
    // Q indexes 40 and 41 share one Q value, so they must share the same shape object, not merely
    // equal contents.
    EXPECT_EQ(tables().peq[40][5], tables().peq[41][5]);
}

TEST(EqShapeTables, FirstOrderHighPassShape) {
    const T_EQ_SHAPE* s = tables().hpf[0][0];
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->symmetric());
    EXPECT_EQ(s->bound, 386);
    // 512 * -3.0103 dB, rounded.
    EXPECT_EQ(s->at(kShapeCentre), -1541);
    EXPECT_EQ(s->at(385), -1);
    EXPECT_EQ(s->at(386), 0);
    for (int q = 1; q < kEqFilterQIndexes; ++q)
        EXPECT_EQ(tables().hpf[0][q], s);
}

TEST(EqShapeTables, SecondOrderHighPassEndsAtItsFirstZeroAboveTheCentre) {
    for (int q : {0, 28, 40, 88}) {
        const T_EQ_SHAPE* s = tables().hpf[1][q];
        ASSERT_NE(s, nullptr);
        ASSERT_GT(s->bound, kShapeCentre);
        EXPECT_EQ(s->at(s->bound), 0);
        // Starts above the centre and proves that bound is the first zero there; an earlier zero
        // would cut off part of the curve.
        for (int p = kShapeCentre + 1; p < s->bound; ++p)
            ASSERT_NE(s->at(p), 0) << "q " << q << " p " << p;
        // |H|^2 at the corner is Q^2: 20 log10 Q dB.
        EXPECT_EQ(s->at(kShapeCentre), std::lround(512 * 20 * std::log10(eqQValue(q))));
    }
}

TEST(EqShapeTables, ShelvingShapes) {
    for (int b : {0, 11, 35}) {
        const T_EQ_SHAPE* s = tables().lowShelving[b];
        ASSERT_NE(s, nullptr);
        // Half-dB steps: entry 11 starts at 256 * 12 = 3072, or 6 dB.
        EXPECT_EQ(s->at(0), 256 * (b + 1));
        EXPECT_EQ(s->at(s->bound), 0);
        EXPECT_NE(s->at(s->bound - 1), 0);
        const T_EQ_SHAPE* s2 = tables().lowShelving2[b];
        ASSERT_NE(s2, nullptr);
        EXPECT_EQ(s2->at(0), 256 * (b + 1));
        // The second-order shelf is steeper: it reaches 0 sooner above the corner.
        EXPECT_LT(s2->bound, s->bound);
    }
}

TEST(EqShapeTables, NotchShapes) {
    for (int q : {0, 40, 112}) {
        const T_EQ_SHAPE* s = tables().notch[q];
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->at(kShapeCentre), -32768);
        EXPECT_EQ(s->at(s->bound), -1);
        // Pins bound to the edge of the notch: the next position is already at -2 or lower.
        EXPECT_LE(s->at(s->bound + 1), -2);
    }
    // A higher Q makes a narrower notch, so its edge lies nearer the centre.
    EXPECT_LT(tables().notch[0]->bound, tables().notch[112]->bound);
}

// Expected start position and the last six values up to the centre for one Q index.
struct TellingRow {
    int q;
    int s;
    int values[6]; // positions 235 to 240
};

TEST(EqShapeTables, ParallelBandPassMeetsItsTellingRows) {
    const T_EQ_SHAPE* wide = tables().bpfParallel[0];
    ASSERT_NE(wide, nullptr);
    // The widest shape still holds 7 at position 0, so it has no leading zeros to skip.
    EXPECT_EQ(wide->bound, 0);
    EXPECT_EQ(wide->at(0), 7);
    const TellingRow rows[] = {{40, 12, {497, 502, 506, 509, 511, 512}},
                               {88, 108, {141, 170, 215, 287, 406, 512}}};
    for (const auto& r : rows) {
        const T_EQ_SHAPE* s = tables().bpfParallel[r.q];
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->bound, r.s) << "Q index " << r.q;
        // The formula the shapes are generated from lies within one unit of the stored rows.
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(s->at(235 + k), r.values[k], 1) << "Q index " << r.q << " position " << 235 + k;
        // Checked exactly, unlike the flank: the centre is the 1 dB unit that band gains multiply.
        EXPECT_EQ(s->at(240), 512);
    }
    // s is 0 up to Q index 35 and grows after it.
    EXPECT_EQ(tables().bpfParallel[35]->bound, 0);
    EXPECT_GT(tables().bpfParallel[36]->bound, 0);
}

} // namespace
