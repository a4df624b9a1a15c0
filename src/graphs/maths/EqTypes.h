#pragma once

#include <cstdint>

// Records of the equaliser response calculation. Curve values are in 1/512 dB (3072 units make a factor of
// 2), gains in 1/100 dB, frequencies are indexes on a grid of 1/80 decade (index 8 is 20 Hz).

constexpr int kEqMaxPoints = 571;
constexpr int kEqMaxBands = 16;
constexpr int kEqGroupCount = 16;
constexpr int kGeqMaxBands = 31;
constexpr int kGeqMaxNotches = 4;

struct T_EQ_GAINCURVE {
    std::int32_t* points = nullptr; // owned by the caller
    std::int32_t count = 0;         // 1 to 571
    std::uint16_t first = 0;        // frequency index of point 0
    std::uint16_t last = 0;         // frequency index of point count - 1
};

// A curve the calculations can write: points present, a count within bounds, an ascending range.
inline bool curveUsable(const T_EQ_GAINCURVE& curve) {
    if (!curve.points || curve.count < 1 || curve.count > kEqMaxPoints)
        return false;
    return curve.count == 1 || curve.last >= curve.first;
}

struct T_EQ_BAND {
    std::uint8_t group = 0;
    std::uint8_t type = 0; // 0 flat .. 7 parallel band-pass
    std::int32_t gain = 0;
    std::uint16_t frequency = 0;
    std::uint8_t Q = 0;
    std::uint8_t slopeKind = 0;
    std::uint8_t base = 0;
    std::uint8_t on = 0;
    std::uint8_t bypass = 0;
};

struct T_EQ_DATASET {
    std::uint8_t count = 0;
    std::uint8_t absolute = 0;
    T_EQ_BAND bands[kEqMaxBands] = {};
};

struct T_GEQ_DATASET {
    std::uint8_t bandCount = 0;
    std::uint8_t notchCount = 0;
    std::uint8_t bypass[kGeqMaxBands] = {};
    std::int32_t gain[kGeqMaxBands] = {};
    std::int16_t notchFrequency[kGeqMaxNotches] = {};
    std::uint8_t notchQ[kGeqMaxNotches] = {};
    std::uint8_t notchBypass[kGeqMaxNotches] = {};
    std::int16_t hpfFrequency = 0;
    std::int16_t lpfFrequency = 0;
    std::uint8_t hpfBypass = 0;
    std::uint8_t lpfBypass = 0;
    std::uint8_t stamp = 0;
};

enum EqBandType : std::uint8_t {
    kEqFlat = 0,
    kEqPeaking = 1,
    kEqHighPass = 2,
    kEqLowPass = 3,
    kEqHighShelving = 4,
    kEqLowShelving = 5,
    kEqNotch = 6,
    kEqParallelBandPass = 7,
    kEqTypeCount = 8,
};
