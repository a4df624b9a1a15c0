/*
 * Keeps a graphic equaliser's gain curve up to date by treating it as a sum of band, high-pass,
 * low-pass and notch contributions. Each element is turned into a T_EQ_BAND, whose type selects
 * the routine that adds it to the curve or subtracts it. The previous record remembers what the
 * curve contains, so the two must be passed together and neither altered in between, unless a
 * rebuild is requested.
 */
#include "GeqGain.h"

#include "EqBandShapes.h"
#include "GraphTables.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

// Band i sits at frequency index (i + 1) * spacing, spacing = 256 / (count + 1): tenths, fifths or thirds
// of a decade from 20 Hz.
constexpr int kGeqGridSpan = 256;

// An unknown count falls back to row 0, matching the fallback of geqBandCount.
int countRow(int count) {
    for (int r = 0; r < static_cast<int>(std::size(graphtab::kGeqBandCounts)); ++r)
        if (graphtab::kGeqBandCounts[r] == count)
            return r;
    return 0;
}

// The Q depends on the gain, so recreating an old band for subtraction takes its old gain as well.
// Band 0 of 7 lands on index 32, band 30 of 31 on index 248.
T_EQ_BAND geqBand(int count, int i, std::int32_t gain, std::uint8_t bypass) {
    T_EQ_BAND b;
    b.type = kEqPeaking;
    b.on = 1;
    b.gain = gain;
    b.bypass = bypass;
    b.frequency = static_cast<std::uint16_t>((i + 1) * (kGeqGridSpan / (count + 1)));
    b.Q = static_cast<std::uint8_t>(geqQIndex(count, gain));
    return b;
}

T_EQ_BAND filterBand(EqBandType type, std::int16_t frequency, std::uint8_t bypass) {
    T_EQ_BAND b;
    b.type = type;
    b.on = 1;
    b.frequency = static_cast<std::uint16_t>(frequency);
    b.bypass = bypass;
    return b;
}

T_EQ_BAND notchBand(std::int16_t frequency, std::uint8_t q, std::uint8_t bypass) {
    T_EQ_BAND b = filterBand(kEqNotch, frequency, bypass);
    b.Q = q;
    return b;
}

void addBand(T_EQ_GAINCURVE& curve, const T_EQ_BAND& band, bool add) {
    // The type is used directly as an index, so the routine table has to follow the order of
    // EqBandType.
    kEqBandRoutines[band.type](curve, band, add);
}

// Subtraction removes the old element only if from is built from the same values that were added
// before.
void replace(T_EQ_GAINCURVE& curve, const T_EQ_BAND& from, const T_EQ_BAND& to) {
    addBand(curve, from, false);
    addBand(curve, to, true);
}

T_GEQ_DATASET gDefaultPrevious;

} // namespace

int geqBandCount(int recordValue) {
    for (int count : graphtab::kGeqBandCounts)
        if (count == recordValue)
            return count;
    return graphtab::kGeqBandCounts[0];
}

int geqQIndex(int bandCount, std::int32_t gain) {
    const long magnitude = std::labs(static_cast<long>(gain));
    const int columns = static_cast<int>(std::size(graphtab::kGeqGainLimits));
    int column = 0;
    // Cut and boost of equal size share a Q. Beyond the last limit, column equals columns, so each
    // row of kGeqQIndex needs one entry more than there are limits.
    while (column < columns && magnitude > graphtab::kGeqGainLimits[column])
        ++column;
    return graphtab::kGeqQIndex[countRow(bandCount)][column];
}

GeqResult Calc_GEQGain(T_EQ_GAINCURVE& curve, T_GEQ_DATASET* previous, const T_GEQ_DATASET& next,
                       bool rebuild) {
    if (!previous) {
        previous = &gDefaultPrevious;
        *previous = T_GEQ_DATASET{};
        // The zeroed record does not describe what the curve holds, so differences against it
        // would be meaningless.
        rebuild = true;
    }
    // A caller's record has not been touched yet at this point, so it still matches its curve.
    if (!curveUsable(curve))
        return {false, previous};
    T_GEQ_DATASET& prev = *previous;

    const int count = geqBandCount(next.bandCount);
    // The mapped count is compared, so record values that mean the same layout cause no rebuild.
    // Band positions and Q rows both depend on the count, so old bands could not be recreated with
    // a new one.
    if (count != prev.bandCount)
        rebuild = true;
    prev.bandCount = static_cast<std::uint8_t>(count);
    const int notches = std::min<int>(next.notchCount, kGeqMaxNotches);
    const int prevNotches = std::min<int>(prev.notchCount, kGeqMaxNotches);
    // Dropped notches cannot be subtracted once forgotten: start afresh.
    if (notches < prevNotches)
        rebuild = true;

    bool changed = rebuild;
    if (rebuild)
        std::fill(curve.points, curve.points + curve.count, 0);

    for (int i = 0; i < count; ++i) {
        const T_EQ_BAND now = geqBand(count, i, next.gain[i], next.bypass[i]);
        if (rebuild) {
            addBand(curve, now, true);
        } else if (next.gain[i] != prev.gain[i] || next.bypass[i] != prev.bypass[i]) {
            replace(curve, geqBand(count, i, prev.gain[i], prev.bypass[i]), now);
            changed = true;
        }
        // Stored only after the old values have served for the subtraction above; this order holds
        // for the filters and notches too.
        prev.gain[i] = next.gain[i];
        prev.bypass[i] = next.bypass[i];
    }

    const T_EQ_BAND hpf = filterBand(kEqHighPass, next.hpfFrequency, next.hpfBypass);
    if (rebuild) {
        addBand(curve, hpf, true);
    } else if (next.hpfFrequency != prev.hpfFrequency || next.hpfBypass != prev.hpfBypass) {
        replace(curve, filterBand(kEqHighPass, prev.hpfFrequency, prev.hpfBypass), hpf);
        changed = true;
    }
    prev.hpfFrequency = next.hpfFrequency;
    prev.hpfBypass = next.hpfBypass;

    const T_EQ_BAND lpf = filterBand(kEqLowPass, next.lpfFrequency, next.lpfBypass);
    if (rebuild) {
        addBand(curve, lpf, true);
    } else if (next.lpfFrequency != prev.lpfFrequency || next.lpfBypass != prev.lpfBypass) {
        replace(curve, filterBand(kEqLowPass, prev.lpfFrequency, prev.lpfBypass), lpf);
        changed = true;
    }
    prev.lpfFrequency = next.lpfFrequency;
    prev.lpfBypass = next.lpfBypass;

    for (int j = 0; j < notches; ++j) {
        const T_EQ_BAND now = notchBand(next.notchFrequency[j], next.notchQ[j], next.notchBypass[j]);
        // Notches past the previous count have nothing in the curve to subtract. Going from 1 to
        // 3, notch 0 is compared while 1 and 2 are just added.
        if (rebuild || j >= prevNotches) {
            addBand(curve, now, true);
            changed = true;
        } else if (next.notchFrequency[j] != prev.notchFrequency[j] || next.notchQ[j] != prev.notchQ[j] ||
                   next.notchBypass[j] != prev.notchBypass[j]) {
            replace(curve, notchBand(prev.notchFrequency[j], prev.notchQ[j], prev.notchBypass[j]), now);
            changed = true;
        }
        prev.notchFrequency[j] = next.notchFrequency[j];
        prev.notchQ[j] = next.notchQ[j];
        prev.notchBypass[j] = next.notchBypass[j];
    }
    prev.notchCount = static_cast<std::uint8_t>(notches);

    // A new stamp alone reports a change, even though the curve stays as it was.
    if (next.stamp != prev.stamp)
        changed = true;
    prev.stamp = next.stamp;
    return {changed, previous};
}
