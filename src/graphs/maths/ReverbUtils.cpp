/*
 * Stateless conversions between parameter values, display units, pixel positions and texts.
 * Parameters arrive as doubles, are cut to 16 bits and limited to their range, and then index the
 * frequency table or are scaled. The way back from a frequency searches the same table for the
 * nearest entry. Formatters share one bounded print helper.
 */
#include "ReverbUtils.h"

#include "ClampedCast.h"
#include "GraphTables.h"
#include "RevLine.h"

#include <cmath>
#include <cstdio>
#include <iterator>

namespace {

constexpr int kUnknownKindBase = 15;
constexpr int kFirstKiloIndex = 34; // 1 kHz: texts in kHz from here
constexpr int kWholeKiloIndex = 54; // 12 kHz: whole kHz from here

// The lookups clamp against these counts, so a table of another length would be read past its end
// or never fully used.
static_assert(std::size(graphtab::kRevFreqTable) == ReverbUtils::kFreqCount, "frequency table size");
static_assert(std::size(graphtab::kRevTimeTable) == ReverbUtils::kTimeCount, "time table size");

// A null or empty buffer is ignored here, so the formatters can pass theirs on unchecked.
template <typename... Args> void format(char* buf, std::size_t size, const char* fmt, Args... args) {
    if (!buf || size == 0)
        return;
    std::snprintf(buf, size, fmt, args...);
}

// The unit and decimals follow the index, not the frequency, so callers must limit the index
// first.
void frequencyText(int index, char* buf, std::size_t size) {
    const float f = ReverbUtils::freq(index);
    if (index < kFirstKiloIndex)
        format(buf, size, "%4dHz", static_cast<int>(f));
    else if (index < kWholeKiloIndex)
        format(buf, size, "%3.1fkHz", f / 1000.0);
    else
        format(buf, size, "%3dkHz", static_cast<int>(f / 1000.0f));
}

} // namespace

float ReverbUtils::freq(int index) {
    return graphtab::kRevFreqTable[clampInt(index, 0, kFreqCount - 1)];
}

float ReverbUtils::reverbTime(int index) {
    return graphtab::kRevTimeTable[clampInt(index, 0, kTimeCount - 1)];
}

int ReverbUtils::baseRoomSize(int kind) {
    if (kind < 0 || kind >= static_cast<int>(std::size(graphtab::kRevKindRefs)))
        return kUnknownKindBase;
    return graphtab::kRevKindRefs[kind].roomSize;
}

// k counts the steps below the reference size. Two steps smaller give 0.965 squared, about 0.931;
// two steps larger give 1.035 squared, about 1.071. An unknown kind has k = 0 and so a factor of
// 1.
double ReverbUtils::roomFactor(int kind, int roomSize) {
    const int k = kind >= 0 && kind < static_cast<int>(std::size(graphtab::kRevKindRefs))
                      ? graphtab::kRevKindRefs[kind].roomSize - roomSize
                      : 0;
    return k > 0 ? std::pow(kShorterPerStep, k) : std::pow(kLongerPerStep, -k);
}

int ReverbUtils::reverbTimeMs(int kind, int roomSize, int index) {
    const float product = static_cast<float>(roomFactor(kind, roomSize) * reverbTime(index));
    // Adding 0.5 before the truncation rounds to the nearest millisecond: 2 s at a factor of 0.965
    // gives 1930.
    return clampedCast<int>(product * 1000.0f + 0.5f);
}

// Goes through whole milliseconds, so the seconds returned agree with reverbTimeMs.
float ReverbUtils::GetActualReverbTime(int kind, int roomSize, int index) {
    return static_cast<float>(reverbTimeMs(kind, roomSize, index) * 0.001);
}

std::int16_t ReverbUtils::toShort(double v) {
    return clampedCast<std::int16_t>(v);
}

int ReverbUtils::toInt(double v) {
    return clampedCast<int>(v);
}

// Linear map of lo..hi onto p0..p1, rounded: 5 in 0..10 lands at 100 in 0..200. Values outside the
// range extrapolate. An empty range would divide by zero and yields p0 instead.
int ReverbUtils::Float2Pos(double v, double lo, double hi, double p0, double p1) {
    if (hi == lo)
        return toInt(std::round(p0));
    return toInt(std::round(p0 + (p1 - p0) * (v - lo) / (hi - lo)));
}

// Inverse of Float2Pos without rounding; p0 and p1 must differ, as their distance is the divisor.
double ReverbUtils::Pos2Float(double p, double lo, double hi, double p0, double p1) {
    return lo + (p - p0) / (p1 - p0) * (hi - lo);
}

// Logarithmic map that truncates where Float2Pos rounds: 100 in 20..20000 over 0..300 pixels is
// 69.9 and gives 69.
int ReverbUtils::Log2Pos(double v, double lo, double hi, double p0, double p1) {
    // The logarithms need positive ratios, and equal limits would make the divisor zero. The
    // negated tests also catch values that are not numbers.
    if (!(v / lo > 0.0) || !(hi / lo > 0.0) || hi == lo)
        return toInt(p0);
    return toInt(p0 + std::log(v / lo) / (std::log(hi / lo) / (p1 - p0)));
}

// Inverse of Log2Pos: pixel 100 of 0..300 over 20..20000 gives about 200.
double ReverbUtils::Pos2Log(double p, double lo, double hi, double p0, double p1) {
    return lo * std::exp(std::log(hi / lo) / (p1 - p0) * (p - p0));
}

float ReverbUtils::ConvYLIBtoDispLog(double v, double, double, int min, int max) {
    // Rounds to a whole parameter step, then converts tenths to units: 254.6 becomes 255 and 25.5.
    return clampInt(toShort(v + 0.5), min, max) / 10.0f;
}

float ReverbUtils::ConvYLIBtoDisp_HPF(double v) {
    // Table indices are truncated, not rounded: 10.9 reads entry 10. The low-pass and
    // low-frequency versions do the same within their own ranges.
    return freq(clampInt(toShort(v), kHpfMin, kHpfMax));
}

float ReverbUtils::ConvYLIBtoDisp_LPF(double v) {
    return freq(clampInt(toShort(v), kLpfMin, kLpfMax));
}

float ReverbUtils::ConvYLIBtoDisp_LowFreq(double v) {
    return freq(clampInt(toShort(v), kLowFreqMin, kLowFreqMax));
}

float ReverbUtils::ConvYLIBtoDisp_InitDly(double v) {
    return clampInt(toShort(v + 0.5), 0, kInitDlyMax) / 10.0f;
}

int ReverbUtils::ConvDisptoYLIBExp(double lo, double v, double hi, int min, int max) {
    // Also replaces a value that is not a number with lo.
    if (!(v >= lo))
        v = lo;
    if (v > hi)
        v = hi;
    // The fraction is dropped before the scaling by ten, so 2.7 gives 20.
    return clampInt(toShort(toShort(v) * 10 + 0.5), min, max);
}

int ReverbUtils::ConvDisptoYLIB_InitDly(double ms) {
    return RevLine::initialDelayParam(ms);
}

// Finds the first entry not below f, then picks it or the one before; this relies on an ascending
// table. Anything up to the first entry, or not a number, gives 0.
int ReverbUtils::ConvDisptoYLIB_Freq(double f) {
    if (!(f > graphtab::kRevFreqTable[0]))
        return 0;
    int i = 1;
    while (i < kFreqCount && graphtab::kRevFreqTable[i] < f)
        ++i;
    // Returns kFreqCount, one past the last valid index; the three callers below limit it to their
    // ranges.
    if (i == kFreqCount) // above the table
        return i;
    // The boundary is the geometric mean of the neighbours; ties go to the lower index.
    return f / graphtab::kRevFreqTable[i] <= graphtab::kRevFreqTable[i - 1] / f ? i - 1 : i;
}

int ReverbUtils::ConvDisptoYLIB_HPF(double f) {
    return clampInt(ConvDisptoYLIB_Freq(f), kHpfMin, kHpfMax);
}

int ReverbUtils::ConvDisptoYLIB_LPF(double f) {
    return clampInt(ConvDisptoYLIB_Freq(f), kLpfMin, kLpfMax);
}

int ReverbUtils::ConvDisptoYLIB_LowFreq(double f) {
    return clampInt(ConvDisptoYLIB_Freq(f), kLowFreqMin, kLowFreqMax);
}

// Takes seconds and chooses the format before rounding, so 9.999 still uses two decimals and
// prints 10.00 s.
void ReverbUtils::Float2RevTimeStr(double v, char* buf, std::size_t size) {
    if (v < 1.0)
        format(buf, size, "%3dms", static_cast<int>(toShort(v * 1000.0)));
    else if (v < 10.0)
        format(buf, size, "%4.2f s", v);
    else
        format(buf, size, "%4.1f s", v);
}

void ReverbUtils::Float2InitDlyStr(double v, char* buf, std::size_t size) {
    // The parameter is in tenths of a millisecond: 5 prints as 0.500ms, 45 as 4.50ms and 125 as
    // 12.5ms.
    const double ms = clampInt(toShort(v + 0.5), 0, kInitDlyMax) / 10.0;
    if (ms < 1.0)
        format(buf, size, "%1.3fms", ms);
    else if (ms < 10.0)
        format(buf, size, "%2.2fms", ms);
    else
        format(buf, size, "%3.1fms", ms);
}

void ReverbUtils::Float2HPFStr(double v, char* buf, std::size_t size) {
    frequencyText(clampInt(toShort(v), kHpfMin, kHpfMax), buf, size);
}

void ReverbUtils::Float2LPFStr(double v, char* buf, std::size_t size) {
    frequencyText(clampInt(toShort(v), kLpfMin, kLpfMax), buf, size);
}

void ReverbUtils::Float2LowFreqStr(double v, char* buf, std::size_t size) {
    frequencyText(clampInt(toShort(v), kLowFreqMin, kLowFreqMax), buf, size);
}

void ReverbUtils::Float2MixStr(double v, char* buf, std::size_t size) {
    // Maps 1..127 onto 0..100 with 64 at 50; fractions are cut, so 32 (24.6) prints 24.
    format(buf, size, "%3d", static_cast<int>(toShort((v - 64.0) / 63.0 * 50.0 + 50.0)));
}

void ReverbUtils::Float2TypeStr(double v, char* buf, std::size_t size) {
    // Exact comparison: any value other than 1 or 2 reads as Hall.
    format(buf, size, "%s", v == 1.0 ? "Room" : (v == 2.0 ? "Plate" : "Hall"));
}

void ReverbUtils::Float2RatioStr(double v, char* buf, std::size_t size) {
    format(buf, size, "%.1f", v / 10.0);
}

void ReverbUtils::Float2ApfStr(double v, char* buf, std::size_t size) {
    // The parameter is offset by 1000 and in thousandths: 1500 prints 0.500, and values below 1000
    // print as negative.
    format(buf, size, "%.3f", (v - 1000.0) / 1000.0);
}

void ReverbUtils::Float2ApfDStr(double v, char* buf, std::size_t size) {
    // Rounds to a whole step of a hundredth of a millisecond before scaling: 249.6 prints 2.50ms.
    format(buf, size, "%.2fms", std::trunc(v + 0.5) / 100.0);
}

void ReverbUtils::Float2StrShort(double v, char* buf, std::size_t size) {
    format(buf, size, "%d", static_cast<int>(toShort(v)));
}
