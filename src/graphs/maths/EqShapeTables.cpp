/*
 * Samples the response of each filter kind on a logarithmic frequency axis around the band's
 * centre and stores it as integer shapes for the band routines. eqShapeTables builds the set on
 * first use and returns that same object afterwards. The builder passes response formulas through
 * the shape helpers, puts each result into one storage vector and fills the lookup tables with
 * pointers into it. Neighbouring Q indexes share a shape, and low-pass and high-shelf bands reuse
 * the high-pass and low-shelf shapes mirrored.
 */
#include "EqShapeTables.h"

#include "ClampedCast.h"
#include "GraphTables.h"

#include <cmath>
#include <functional>
#include <iterator>

namespace {

// At 512 units per dB the 16-bit floor of -32768 stands for -64 dB.
constexpr double kUnitsPerDb = 512.0;
constexpr int kFloor = -32768;
constexpr double kStepsPerDecade = 80.0;
// The parallel band-pass shapes are those of a band of this many dB, scaled to 1 dB at the centre.
constexpr double kParallelBandDb = 5.82;
// A parallel band-pass shape starts where its unrounded value first exceeds this.
constexpr double kParallelStartThreshold = 1.001;

// The centre gives 1, and 80 positions below it give 0.1.
double relativeFrequency(int p) {
    return std::pow(10.0, (p - kShapeCentre) / kStepsPerDecade);
}

// Rounded to the nearest unit, halves away from zero; minus infinity and anything below the floor give it.
int toUnits(double db) {
    // The negated comparison also sends a value that is not a number to the floor. As an example,
    // -3.01 dB becomes -1541.
    const double v = db * kUnitsPerDb;
    if (!(v > kFloor))
        return kFloor;
    if (v > 32767.0)
        return 32767;
    return static_cast<int>(std::lround(v));
}

using Curve = std::function<double(double x)>; // dB at relative frequency x

T_EQ_SHAPE symmetricShape(const Curve& db) {
    int values[kShapeCentre + 1];
    for (int p = 0; p <= kShapeCentre; ++p)
        values[p] = toUnits(db(relativeFrequency(p)));
    // Leading zeros are dropped and bound records the first position kept; addSymmetric stops
    // below it. The centre is kept even when its value is 0, so a shape is never empty.
    int s = 0;
    while (s < kShapeCentre && values[s] == 0)
        ++s;
    T_EQ_SHAPE shape;
    shape.header = 0;
    shape.bound = static_cast<std::uint16_t>(s);
    shape.values.assign(values + s, values + kShapeCentre + 1);
    return shape;
}

// Positions 0 to L - 1, L being the first position above the centre whose value is 0.
T_EQ_SHAPE oneSidedShape(const Curve& db) {
    T_EQ_SHAPE shape;
    shape.header = 2;
    // Zeros at or below the centre are stored and don't end the shape. The first-order high-pass,
    // for example, first rounds to 0 at 146 steps above the centre, if the position range reaches
    // that far.
    for (int p = 0; p <= kShapeLastPosition; ++p) {
        const int v = toUnits(db(relativeFrequency(p)));
        if (p > kShapeCentre && v == 0)
            break;
        shape.values.push_back(static_cast<std::int16_t>(v));
    }
    shape.bound = static_cast<std::uint16_t>(shape.values.size());
    return shape;
}

// Squared magnitude of the second-order denominator; at the centre, x = 1, it is 1 / q².
double bandDenominator(double x, double q) {
    const double a = 1.0 - x * x;
    const double b = x / q;
    return a * a + b * b;
}

} // namespace

int eqQValueCount() {
    return static_cast<int>(std::size(graphtab::kEqQValues));
}

double eqQValue(int qIndex) {
    // Indexes 0 to 2 (count - 1): the odd index after the last entry has no value.
    return qIndex >= 0 && qIndex <= 2 * (eqQValueCount() - 1) ? graphtab::kEqQValues[qIndex / 2] : 0.0;
}

// The local static is initialised once, even if several threads make the first call together.
const EqShapeTables& eqShapeTables() {
    static const EqShapeTables tables = buildEqShapeTables();
    return tables;
}

EqShapeTables buildEqShapeTables() {
    {
        EqShapeTables t;
        // Two indexes share one Q value; rounding up gives an odd last index its own entry.
        const int filterQs = (kEqFilterQIndexes + 1) / 2;
        const int notchQs = (kEqNotchQIndexes + 1) / 2;
        // Reserve everything first: the tables keep pointers into the storage.
        t.storage.reserve(filterQs * kPeqBuckets + 1 + filterQs + 2 * kShelfBuckets + notchQs + filterQs);

        // The returned pointer lasts while storage never outgrows its reservation, so a new family
        // of shapes must also be counted in the reserve call.
        auto keep = [&t](T_EQ_SHAPE&& shape) {
            t.storage.push_back(std::move(shape));
            return &t.storage.back();
        };

        for (int j = 0; j < filterQs; ++j) {
            const double q = graphtab::kEqQValues[j];
            for (int b = 0; b < kPeqBuckets; ++b) {
                // Bucket b holds the shape for b + 1 dB, the top of its range, and Add_PEQShape
                // scales it down. A gain of 250 uses bucket 2, the 3 dB shape, times 250 / 300.
                const double g = std::pow(10.0, (b + 1) / 20.0);
                const T_EQ_SHAPE* shape = keep(symmetricShape([q, g](double x) {
                    const double a = (1.0 - x * x) * (1.0 - x * x);
                    const double gx = g * x / q;
                    return 10.0 * std::log10((a + gx * gx) / bandDenominator(x, q));
                }));
                for (int qi = 2 * j; qi <= 2 * j + 1 && qi < kEqFilterQIndexes; ++qi)
                    t.peq[qi][b] = shape;
            }
        }

        const T_EQ_SHAPE* firstOrder =
            keep(oneSidedShape([](double x) { return 10.0 * std::log10(x * x / (1.0 + x * x)); }));
        // A first-order slope has no Q, so each index points to the same shape.
        for (int qi = 0; qi < kEqFilterQIndexes; ++qi)
            t.hpf[0][qi] = firstOrder;
        for (int j = 0; j < filterQs; ++j) {
            const double q = graphtab::kEqQValues[j];
            const T_EQ_SHAPE* shape = keep(oneSidedShape(
                [q](double x) { return 10.0 * std::log10(x * x * x * x / bandDenominator(x, q)); }));
            for (int qi = 2 * j; qi <= 2 * j + 1 && qi < kEqFilterQIndexes; ++qi)
                t.hpf[1][qi] = shape;
        }

        for (int b = 0; b < kShelfBuckets; ++b) {
            // Half-dB buckets, which addShelving uses unscaled: a gain of 120 falls in bucket 2
            // and draws the 1.5 dB shape.
            const double g = std::pow(10.0, 0.5 * (b + 1) / 20.0);
            t.lowShelving[b] = keep(
                oneSidedShape([g](double x) { return 10.0 * std::log10((g * g + x * x) / (1.0 + x * x)); }));
            t.lowShelving2[b] =
                keep(oneSidedShape([g](double x) { return 20.0 * std::log10((g + x * x) / (1.0 + x * x)); }));
        }

        for (int j = 0; j < notchQs; ++j) {
            const double q = graphtab::kEqQValues[j];
            T_EQ_SHAPE shape;
            shape.header = 0;
            int values[kShapeCentre + 1];
            for (int p = 0; p <= kShapeCentre; ++p) {
                const double x = relativeFrequency(p);
                const double a = (1.0 - x * x) * (1.0 - x * x);
                // At the centre the numerator is 0 and its logarithm minus infinity, so the floor
                // is set directly.
                values[p] =
                    p == kShapeCentre ? kFloor : toUnits(10.0 * std::log10(a / bandDenominator(x, q)));
            }
            // The notch starts where it reaches -2 units; that first value is stored as -1.
            int s = 0;
            while (s < kShapeCentre && values[s] > -2)
                ++s;
            values[s] = -1;
            shape.bound = static_cast<std::uint16_t>(s);
            shape.values.assign(values + s, values + kShapeCentre + 1);
            const T_EQ_SHAPE* kept = keep(std::move(shape));
            for (int qi = 2 * j; qi <= 2 * j + 1 && qi < kEqNotchQIndexes; ++qi)
                t.notch[qi] = kept;
        }

        const double g0 = std::pow(10.0, kParallelBandDb / 20.0);
        for (int j = 0; j < filterQs; ++j) {
            const double q = graphtab::kEqQValues[j];
            double unrounded[kShapeCentre + 1];
            for (int p = 0; p <= kShapeCentre; ++p) {
                const double x = relativeFrequency(p);
                // Band-pass magnitude, exactly 1 at the centre for any q. The value there is
                // therefore 512 units, or 1 dB, which Add_BPFParallelShape multiplies by the
                // band's gain in dB.
                const double bandPass = (x / q) / std::sqrt(bandDenominator(x, q));
                unrounded[p] = kUnitsPerDb * 20.0 * std::log10(1.0 + (g0 - 1.0) * bandPass) / kParallelBandDb;
            }
            // Tested before rounding, so positions that would round to 1 but don't exceed the
            // threshold are left out.
            int s = 0;
            while (s < kShapeCentre && !(unrounded[s] > kParallelStartThreshold))
                ++s;
            T_EQ_SHAPE shape;
            shape.header = 0;
            shape.bound = static_cast<std::uint16_t>(s);
            for (int p = s; p <= kShapeCentre; ++p)
                shape.values.push_back(clampedCast<std::int16_t>(std::round(unrounded[p])));
            const T_EQ_SHAPE* kept = keep(std::move(shape));
            for (int qi = 2 * j; qi <= 2 * j + 1 && qi < kEqFilterQIndexes; ++qi)
                t.bpfParallel[qi] = kept;
        }

        // Entry j is 2^(j / kLinStepsPerDoubling). Negative steps need no entries because
        // eqLinearGain takes the reciprocal.
        t.lin.resize(kLinTableSize);
        for (int j = 0; j < kLinTableSize; ++j)
            t.lin[j] = static_cast<float>(std::exp2(static_cast<double>(j) / kLinStepsPerDoubling));
        return t; // moving keeps the storage, so the table pointers stay valid
    }
}
