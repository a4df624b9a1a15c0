// Costs of the graph maths on the paths a repaint takes.
#include "Cveq.h"
#include "EqGain.h"
#include "EqShapeTables.h"
#include "Filter.h"
#include "GeqGain.h"
#include "GraphTables.h"
#include "RevShape.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <iterator>
#include <vector>

#include "AllocationCounter.h"

namespace {

// Builds six bands that are all on, each in a group of its own; BM_CalcEqGainParallelGroup then
// overwrites the groups to get the other way of combining them.
T_EQ_DATASET sixBands() {
    T_EQ_DATASET set;
    set.count = 6;
    const std::uint8_t types[] = {kEqHighPass, kEqLowShelving,  kEqPeaking,
                                  kEqPeaking,  kEqHighShelving, kEqLowPass};
    for (int b = 0; b < 6; ++b) {
        T_EQ_BAND& band = set.bands[b];
        band.group = static_cast<std::uint8_t>(b);
        band.type = types[b];
        // Even bands cut and odd bands boost, by a growing amount: -300, 550, -800, 1050, -1300,
        // 1550. No band is left flat.
        band.gain = (b % 2 ? 1 : -1) * (300 + 250 * b);
        band.frequency = static_cast<std::uint16_t>(20 + 40 * b);
        band.Q = static_cast<std::uint8_t>(30 + 6 * b);
        band.slopeKind = 1;
        band.on = 1;
    }
    return set;
}

void BM_CalcEqGain6Bands571Points(benchmark::State& state) {
    std::vector<std::int32_t> points(571);
    T_EQ_GAINCURVE curve{points.data(), 571, 0, 254};
    const T_EQ_DATASET set = sixBands();
    Calc_EQGain(curve, set); // builds the shape tables
    // Read after the warm-up call, so that building the tables is not charged to the calls
    // measured below.
    const long before = allocationCount();
    for (auto _ : state) {
        Calc_EQGain(curve, set);
        benchmark::DoNotOptimize(points.data());
    }
    // The counter covers the whole program, so the difference is divided by the iterations;
    // anything allocating inside the loop would show up here too.
    state.counters["allocations_per_call"] = double(allocationCount() - before) / state.iterations();
}
BENCHMARK(BM_CalcEqGain6Bands571Points)->Unit(benchmark::kMicrosecond);

void BM_CalcEqGainParallelGroup(benchmark::State& state) {
    std::vector<std::int32_t> points(571);
    T_EQ_GAINCURVE curve{points.data(), 571, 0, 254};
    T_EQ_DATASET set = sixBands();
    for (auto& b : set.bands)
        b.group = 0; // one group of six bands summed as linear gains
    const long before = allocationCount();
    for (auto _ : state) {
        Calc_EQGain(curve, set);
        benchmark::DoNotOptimize(points.data());
    }
    state.counters["allocations_per_call"] = double(allocationCount() - before) / state.iterations();
}
BENCHMARK(BM_CalcEqGainParallelGroup)->Unit(benchmark::kMicrosecond);

// Gives the 31 bands scattered but repeatable gains within -1200 to 1199: band 0 gets -1200, band
// 1 gets -803, band 6 gets 1182, and band 7 wraps round to -821.
T_GEQ_DATASET geqRecord() {
    T_GEQ_DATASET r;
    r.bandCount = 31;
    for (int i = 0; i < 31; ++i)
        r.gain[i] = (i * 397) % 2400 - 1200;
    r.hpfFrequency = 20;
    r.lpfFrequency = 230;
    return r;
}

void BM_GeqIncrementalOneBand(benchmark::State& state) {
    std::vector<std::int32_t> points(571);
    T_EQ_GAINCURVE curve{points.data(), 571, 0, 254};
    T_GEQ_DATASET previous, next = geqRecord();
    // A full calculation has to come first: the timed calls pass false and work from the curve and
    // the previous record that this one leaves.
    Calc_GEQGain(curve, &previous, next, true);
    int flip = 0;
    for (auto _ : state) {
        // Flips between 600 and -600, starting with 600, so band 15 differs from the preceding
        // call every time. With a constant gain, only the first iteration would have a change to
        // apply.
        next.gain[15] = (flip ^= 1) ? 600 : -600;
        benchmark::DoNotOptimize(Calc_GEQGain(curve, &previous, next, false));
    }
}
BENCHMARK(BM_GeqIncrementalOneBand)->Unit(benchmark::kMicrosecond);

// Passes true on every call, with the same input, as the full-cost counterpart of
// BM_GeqIncrementalOneBand.
void BM_GeqRebuild(benchmark::State& state) {
    std::vector<std::int32_t> points(571);
    T_EQ_GAINCURVE curve{points.data(), 571, 0, 254};
    T_GEQ_DATASET previous;
    const T_GEQ_DATASET next = geqRecord();
    for (auto _ : state)
        benchmark::DoNotOptimize(Calc_GEQGain(curve, &previous, next, true));
}
BENCHMARK(BM_GeqRebuild)->Unit(benchmark::kMicrosecond);

// Measures the complete table build by calling the builder directly, the cost that the warm-up
// call keeps out of BM_CalcEqGain6Bands571Points.
void BM_BuildShapeTables(benchmark::State& state) {
    for (auto _ : state) {
        EqShapeTables t = buildEqShapeTables();
        benchmark::DoNotOptimize(t.storage.data());
    }
}
BENCHMARK(BM_BuildShapeTables)->Unit(benchmark::kMillisecond);

void BM_FilterPower512Points(benchmark::State& state) {
    FILTER f;
    f.setCoefLPFChev(8, 5000, 0.5, 48000); // four sections: a heavy case
    std::vector<double> curve(512);
    for (auto _ : state) {
        // Frequencies are spaced evenly on a logarithmic scale: i = 0 gives 20 Hz, i = 256 about
        // 632 Hz and i = 511 just under 20 kHz. The std::pow call is part of the measured time.
        for (int i = 0; i < 512; ++i)
            curve[i] = f.power(20.0 * std::pow(1000.0, i / 512.0), 48000);
        benchmark::DoNotOptimize(curve.data());
    }
}
BENCHMARK(BM_FilterPower512Points)->Unit(benchmark::kMicrosecond);

void BM_VintageEqSevenCurves(benchmark::State& state) {
    CVEQ eq;
    // The defaults go in first because the gains set below replace some of them; in the reverse
    // order they would undo those gains.
    for (int k = 0; k < static_cast<int>(std::size(graphtab::kVeqModelDefaults)); ++k)
        eq.setParameter(k, graphtab::kVeqModelDefaults[k]);
    const float gains[] = {6, -4, 3, -8, 5};
    // The five gains go to parameters 5, 8, 12, 16 and 20: the first does not fit the 4 + 4 * k
    // pattern, hence the special case for k = 0.
    for (int k = 0; k < 5; ++k)
        eq.setParameter(k == 0 ? 5 : 4 + 4 * k, gains[k]);
    std::vector<double> column(473);
    for (auto _ : state) {
        // All seven parts write over the same 473-value column, so one iteration makes 3311
        // filterPower calls without needing seven buffers.
        for (std::int16_t part = 0; part <= 6; ++part)
            for (int x = 0; x < 473; ++x)
                column[x] = eq.filterPower(20.0 * std::pow(1000.0, x / 473.0), part);
        benchmark::DoNotOptimize(column.data());
    }
}
BENCHMARK(BM_VintageEqSevenCurves)->Unit(benchmark::kMicrosecond);

void BM_RevShapeConstruction(benchmark::State& state) {
    for (auto _ : state) {
        RevShape shape; // builds the three envelope tables once
        benchmark::DoNotOptimize(&shape);
    }
}
BENCHMARK(BM_RevShapeConstruction)->Unit(benchmark::kMicrosecond);

void BM_RevEnvelopeLines(benchmark::State& state) {
    RevShape shape;
    // Set before the buffer is sized, so pointCount() is read in the state that the loop uses.
    // GetEnvelopeLine gets only a pointer, so the buffer must already be long enough.
    shape.SetInitialDelay_param(200);
    std::vector<float> values(shape.pointCount());
    const long before = allocationCount();
    for (auto _ : state) {
        for (int band = 0; band < 3; ++band)
            shape.GetEnvelopeLine(values.data(), band);
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["allocations_per_call"] = double(allocationCount() - before) / state.iterations();
}
BENCHMARK(BM_RevEnvelopeLines)->Unit(benchmark::kMicrosecond);

} // namespace
