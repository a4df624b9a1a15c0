#pragma once

#include <memory>

// Translation between the vintage equaliser's integer memory values and its model values (Hz, dB, Q,
// types, on flags).
class VEQParam {
public:
    enum Kind { kLinear = 0, kLog = 1, kNull = 2, kFreqTable = 3 };

    VEQParam(int memMin, int memMax, float min, float max)
        : m_memMin(memMin), m_memMax(memMax), m_min(min), m_max(max) {}
    virtual ~VEQParam() = default;
    virtual float memAPI2Value(int v) const = 0;
    virtual int value2MemAPI(float x) const = 0;

    // A new mapping of the given kind; none for an unknown kind.
    static std::unique_ptr<VEQParam> createParam(int kind, int memMin, int memMax, float min, float max);

    int memMin() const { return m_memMin; }
    int memMax() const { return m_memMax; }
    float min() const { return m_min; }
    float max() const { return m_max; }

protected:
    // x limited to the memory range (in floating point), then truncated toward zero.
    int toMemory(float x) const;

    int m_memMin;
    int m_memMax;
    float m_min;
    float m_max;
};

class LinearVEQParam : public VEQParam {
public:
    using VEQParam::VEQParam;
    float memAPI2Value(int v) const override;
    int value2MemAPI(float x) const override;
};

// Geometric between min and max; a model range that does not lie above 0 maps everything to min.
class LogVEQParam : public VEQParam {
public:
    using VEQParam::VEQParam;
    float memAPI2Value(int v) const override;
    int value2MemAPI(float x) const override;
};

class NullVEQParam : public VEQParam {
public:
    using VEQParam::VEQParam;
    float memAPI2Value(int v) const override;
    int value2MemAPI(float x) const override;
};

// Memory values are entry numbers 0 to 136 of the frequency table.
class FreqTblVEQParam : public VEQParam {
public:
    using VEQParam::VEQParam;
    float memAPI2Value(int v) const override;
    int value2MemAPI(float x) const override;
};

constexpr int kVeqPositions = 26;
constexpr int kVeqFrequencyEntries = 137;
constexpr int kVeqFirstEffectParam = 11; // position i is effect parameter i + 11

// Entry n of the frequency table, 10^(1.2 + n/40) Hz; n limited to 0..136.
double veqFrequency(int n);
// The model index of memory position i (0..25), -1 outside.
int memAPI2Effect(int i);
// The memory position of model index k (2..27), -1 for any other k.
int effect2MemAPI(int k);
// Mapping kind and model range of a model index that has a memory position; false for any other.
bool veqModelRange(int k, int& kind, float& min, float& max);
