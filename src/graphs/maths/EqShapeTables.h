#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The stored band shapes of the equaliser response calculation, built once at first use from the analogue
// prototypes on the curve grid. Position p stands for p - 240 frequency-index steps from the band's
// frequency; values are in 1/512 dB.

constexpr int kShapeCentre = 240;                           // position of the band's own frequency
constexpr int kShapeLastPosition = 480;                     // farthest position a one-sided shape can reach
constexpr int kEqFilterQIndexes = 89;                       // Q indexes 0 to 88 (Q 0.1 to 16)
constexpr int kEqNotchQIndexes = 113;                       // Q indexes 0 to 112 (Q 0.1 to 63)
constexpr int kPeqBuckets = 24;                             // 1 dB buckets up to 24 dB
constexpr int kShelfBuckets = 36;                           // 0.5 dB buckets up to 18 dB
constexpr int kLinStepsPerDoubling = 600;                   // lin_table entry j is 2^(j/600)
constexpr int kLinTableSize = 3 * kLinStepsPerDoubling + 1; // up to a factor of 8 (18 dB)

struct T_EQ_SHAPE {
    std::uint16_t header = 0; // 0 symmetric, 2 one-sided; kept for the record's sake, never read
    std::uint16_t bound = 0;  // symmetric: first stored position s; one-sided: stored length L
    std::vector<std::int16_t> values;

    bool symmetric() const { return header == 0; }
    // The stored value at a position; 0 outside the stored range (below s, or from L on).
    int at(int p) const {
        if (symmetric())
            return p >= bound && p <= kShapeCentre ? values[p - bound] : 0;
        return p >= 0 && p < bound ? values[p] : 0;
    }
};

struct EqShapeTables {
    // Null entries mean "no shape". Q indexes 2j and 2j + 1 share one shape.
    std::array<std::array<const T_EQ_SHAPE*, kPeqBuckets>, kEqFilterQIndexes> peq{};
    std::array<std::array<const T_EQ_SHAPE*, kEqFilterQIndexes>, 2> hpf{};
    std::array<const T_EQ_SHAPE*, kShelfBuckets> lowShelving{};
    std::array<const T_EQ_SHAPE*, kShelfBuckets> lowShelving2{};
    std::array<const T_EQ_SHAPE*, kEqNotchQIndexes> notch{};
    std::array<const T_EQ_SHAPE*, kEqFilterQIndexes> bpfParallel{};
    std::vector<float> lin; // lin_table

    std::vector<T_EQ_SHAPE> storage; // owns every shape the tables refer to
};

// The tables, built on the first call (thread-safe), then shared read-only.
const EqShapeTables& eqShapeTables();
// A fresh set of tables (what the first call of eqShapeTables builds).
EqShapeTables buildEqShapeTables();

// Q value of a Q index (indexes 2j and 2j + 1 mean entry j of the Q list); 0 beyond the list.
double eqQValue(int qIndex);
int eqQValueCount();
