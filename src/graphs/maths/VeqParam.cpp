#include "VeqParam.h"

#include "GraphTables.h"

#include <array>
#include <cmath>
#include <iterator>

namespace {

constexpr double kFirstDecade = 1.2; // entry 0 is 10^1.2 Hz (15.85 Hz)
constexpr double kEntriesPerDecade = 40.0;

const std::array<double, kVeqFrequencyEntries>& frequencyTable() {
    static const auto table = [] {
        std::array<double, kVeqFrequencyEntries> t{};
        for (int n = 0; n < kVeqFrequencyEntries; ++n)
            t[n] = std::pow(10.0, kFirstDecade + n / kEntriesPerDecade);
        return t;
    }();
    return table;
}

// The fraction of the memory span at v; 0 for an empty span, so that it maps to the minimum.
float memoryFraction(int v, int memMin, int memMax) {
    const float span = static_cast<float>(memMax) - static_cast<float>(memMin);
    if (span == 0.0f)
        return 0.0f;
    return (static_cast<float>(v) - static_cast<float>(memMin)) / span;
}

} // namespace

std::unique_ptr<VEQParam> VEQParam::createParam(int kind, int memMin, int memMax, float min, float max) {
    switch (kind) {
    case kLinear:
        return std::make_unique<LinearVEQParam>(memMin, memMax, min, max);
    case kLog:
        return std::make_unique<LogVEQParam>(memMin, memMax, min, max);
    case kNull:
        return std::make_unique<NullVEQParam>(memMin, memMax, min, max);
    case kFreqTable:
        return std::make_unique<FreqTblVEQParam>(memMin, memMax, min, max);
    default:
        return nullptr;
    }
}

int VEQParam::toMemory(float x) const {
    const float lo = static_cast<float>(m_memMin < m_memMax ? m_memMin : m_memMax);
    const float hi = static_cast<float>(m_memMin < m_memMax ? m_memMax : m_memMin);
    if (!(x >= lo)) // also not a number
        x = lo;
    if (x > hi)
        x = hi;
    return static_cast<int>(x);
}

float LinearVEQParam::memAPI2Value(int v) const {
    return m_min + (m_max - m_min) * memoryFraction(v, m_memMin, m_memMax);
}

int LinearVEQParam::value2MemAPI(float x) const {
    const float span = m_max - m_min;
    if (span == 0.0f)
        return toMemory(static_cast<float>(m_memMin));
    const float memSpan = static_cast<float>(m_memMax) - static_cast<float>(m_memMin);
    return toMemory(memSpan * (x - m_min) / span + static_cast<float>(m_memMin));
}

float LogVEQParam::memAPI2Value(int v) const {
    if (!(m_min > 0.0f) || !(m_max > 0.0f))
        return m_min;
    return m_min * std::exp(std::log(m_max / m_min) * memoryFraction(v, m_memMin, m_memMax));
}

int LogVEQParam::value2MemAPI(float x) const {
    // The logarithm needs a positive value and a positive, non-empty range.
    if (!(x > 0.0f) || !(m_min > 0.0f) || !(m_max > 0.0f) || m_max == m_min)
        return toMemory(static_cast<float>(m_memMin));
    const float memSpan = static_cast<float>(m_memMax) - static_cast<float>(m_memMin);
    return toMemory(memSpan * std::log(x / m_min) / std::log(m_max / m_min) + static_cast<float>(m_memMin));
}

float NullVEQParam::memAPI2Value(int v) const {
    return static_cast<float>(v);
}

int NullVEQParam::value2MemAPI(float x) const {
    return toMemory(x);
}

float FreqTblVEQParam::memAPI2Value(int v) const {
    return static_cast<float>(veqFrequency(v));
}

int FreqTblVEQParam::value2MemAPI(float x) const {
    // Entries compare as the floats memAPI2Value hands out, so that a model value read from the memory
    // maps back to the entry it came from (a double entry can lie just below its float).
    const auto& t = frequencyTable();
    for (int n = 0; n < kVeqFrequencyEntries - 1; ++n)
        if (!(static_cast<float>(t[n]) < x)) // also a value that is not a number: the first entry
            return n;
    return kVeqFrequencyEntries - 1;
}

double veqFrequency(int n) {
    if (n < 0)
        n = 0;
    if (n >= kVeqFrequencyEntries)
        n = kVeqFrequencyEntries - 1;
    return frequencyTable()[n];
}

int memAPI2Effect(int i) {
    if (i < 0 || i >= static_cast<int>(std::size(graphtab::kVeqPositionModelIndex)))
        return -1;
    return graphtab::kVeqPositionModelIndex[i];
}

int effect2MemAPI(int k) {
    for (int i = 0; i < static_cast<int>(std::size(graphtab::kVeqPositionModelIndex)); ++i)
        if (graphtab::kVeqPositionModelIndex[i] == k)
            return i;
    return -1;
}

bool veqModelRange(int k, int& kind, float& min, float& max) {
    for (const auto& r : graphtab::kVeqModelRanges)
        if (r.modelIndex == k) {
            kind = r.kind;
            min = r.min;
            max = r.max;
            return true;
        }
    return false;
}
