#include "EqBandShapes.h"

#include "ClampedCast.h"
#include "EqShapeTables.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kCentsPerPeqBucket = 100;  // peaking shapes in 1 dB buckets
constexpr int kCentsPerShelfBucket = 50; // shelving shapes in 0.5 dB buckets

// Where a band sits on a curve: the centre point c and the frequency-index steps per point d.
struct Placement {
    int n = 0;
    int c = 0;
    float d = 0.0f;
    bool single = false; // every point stands at the curve's first index (one point, or first == last)
    int offset = 0;      // with single: first - band frequency, in steps

    int near(long i) const {
        return static_cast<int>(static_cast<float>(kShapeCentre) - static_cast<float>(i) * d);
    }
};

bool place(const T_EQ_GAINCURVE& curve, int frequency, Placement& out) {
    out.n = curve.count;
    if (out.n < 1 || !curve.points)
        return false;
    const int span = static_cast<int>(curve.last) - static_cast<int>(curve.first);
    if (out.n == 1 || span == 0) {
        out.single = true;
        out.offset = static_cast<int>(curve.first) - frequency;
        return true;
    }
    if (span < 0)
        return false;
    const long long scaled = static_cast<long long>(frequency - static_cast<int>(curve.first)) * (out.n - 1);
    out.c = static_cast<int>(static_cast<float>(scaled) / static_cast<float>(span));
    out.d = static_cast<float>(span) / static_cast<float>(out.n - 1);
    return true;
}

template <typename Value> void apply(T_EQ_GAINCURVE& curve, int point, Value value, bool add) {
    if (point < 0 || point >= curve.count)
        return;
    curve.points[point] += add ? value : -value;
}

// Symmetric shapes: both sides take the near position, mirrored about the band's frequency.
template <typename Transform>
void addSymmetric(T_EQ_GAINCURVE& curve, const T_EQ_SHAPE& shape, int frequency, bool add, Transform value) {
    Placement pl;
    if (!place(curve, frequency, pl))
        return;
    if (pl.single) {
        const int p = kShapeCentre - std::abs(pl.offset);
        if (p >= shape.bound)
            for (int j = 0; j < pl.n; ++j)
                apply(curve, j, value(shape.at(p)), add);
        return;
    }
    const long last = pl.n - 1;
    long i = pl.c > last ? pl.c - last : (pl.c < 0 ? -static_cast<long>(pl.c) : 0);
    for (;; ++i) {
        const int p = pl.near(i);
        if (p < shape.bound)
            break;
        const long below = pl.c - i, above = pl.c + i;
        if (below < 0 && above > last)
            break;
        const int v = value(shape.at(p));
        apply(curve, static_cast<int>(below), v, add);
        if (i >= 1 && above <= last)
            apply(curve, static_cast<int>(above), v, add);
    }
}

// One-sided shapes. Unmirrored (high-pass, low shelving): the stored positions lie below the band, the far
// positions above it. Mirrored (low-pass, high shelving): turned round the band's frequency.
template <typename Transform>
void addOneSided(T_EQ_GAINCURVE& curve, const T_EQ_SHAPE& shape, int frequency, bool mirrored, bool add,
                 Transform value) {
    Placement pl;
    if (!place(curve, frequency, pl))
        return;
    const int L = shape.bound;
    if (pl.single) {
        // Distance from the band, positive on the side that holds the near positions.
        const int toward = mirrored ? pl.offset : -pl.offset;
        int p;
        if (toward >= 0)
            p = kShapeCentre - toward < 0 ? 0 : kShapeCentre - toward;
        else
            p = kShapeCentre - toward;
        if (p < L)
            for (int j = 0; j < pl.n; ++j)
                apply(curve, j, value(shape.at(p)), add);
        return;
    }
    const long last = pl.n - 1;
    const int sideNear = mirrored ? +1 : -1; // direction of the points that take the near positions
    // Near side: i = 0 onwards, the last stored value reaching on beyond 240 steps.
    {
        const long lo =
            sideNear < 0 ? (pl.c > last ? pl.c - last : 0) : (pl.c < 0 ? -static_cast<long>(pl.c) : 0);
        const long hi = sideNear < 0 ? pl.c : last - pl.c;
        for (long i = lo; i <= hi; ++i) {
            const int p = pl.near(i);
            apply(curve, static_cast<int>(pl.c + sideNear * i), value(shape.at(p < 0 ? 0 : p)), add);
        }
    }
    // Far side: i = 1 onwards, up to the stored length.
    {
        const long lo =
            sideNear < 0 ? (pl.c < 0 ? -static_cast<long>(pl.c) : 1) : (pl.c > last ? pl.c - last : 1);
        const long hi = sideNear < 0 ? last - pl.c : pl.c;
        for (long i = lo < 1 ? 1 : lo; i <= hi; ++i) {
            const int far = 2 * kShapeCentre - pl.near(i);
            if (far >= L)
                break;
            apply(curve, static_cast<int>(pl.c - sideNear * i), value(shape.at(far)), add);
        }
    }
}

bool skipped(const T_EQ_BAND& band) {
    return band.bypass == 1 || band.on == 0;
}

int signOf(const T_EQ_BAND& band) {
    return band.gain < 0 ? -1 : 1;
}

// A scaled value: floor(value * scale + 0.5), kept to 16 bits, then signed. A gain beyond any the
// console sends (a damaged band record) stops at the 16-bit end instead of wrapping round.
struct Scaled {
    double scale;
    int sign;
    int operator()(int stored) const {
        return sign * clampedCast<std::int16_t>(std::floor(stored * scale + 0.5));
    }
};

struct Signed {
    int sign;
    int operator()(int stored) const { return sign * stored; }
};

bool addHpfLike(T_EQ_GAINCURVE& curve, const T_EQ_BAND& band, bool add, bool mirrored) {
    if (skipped(band))
        return true;
    if (band.slopeKind > 1 || band.Q >= kEqFilterQIndexes)
        return false;
    const T_EQ_SHAPE* shape = eqShapeTables().hpf[band.slopeKind][band.Q];
    if (!shape)
        return false;
    addOneSided(curve, *shape, band.frequency, mirrored, add, Signed{1});
    return true;
}

bool addShelving(T_EQ_GAINCURVE& curve, const T_EQ_BAND& band, bool add, bool mirrored) {
    if (skipped(band) || band.gain == 0)
        return true;
    const long magnitude = std::labs(static_cast<long>(band.gain));
    const long bucket = (magnitude - 1) / kCentsPerShelfBucket;
    if (band.slopeKind > 1 || bucket >= kShelfBuckets)
        return false;
    const auto& table = band.slopeKind == 1 ? eqShapeTables().lowShelving2 : eqShapeTables().lowShelving;
    const T_EQ_SHAPE* shape = table[bucket];
    if (!shape)
        return false;
    addOneSided(curve, *shape, band.frequency, mirrored, add, Signed{signOf(band)});
    return true;
}

} // namespace

bool Add_FlatShape(T_EQ_GAINCURVE&, const T_EQ_BAND&, bool) {
    return true;
}

bool Add_PEQShape(T_EQ_GAINCURVE& curve, const T_EQ_BAND& band, bool add) {
    if (skipped(band) || band.gain == 0)
        return true;
    const long magnitude = std::labs(static_cast<long>(band.gain));
    const long bucket = (magnitude - 1) / kCentsPerPeqBucket;
    if (bucket >= kPeqBuckets || band.Q >= kEqFilterQIndexes)
        return false;
    const T_EQ_SHAPE* shape = eqShapeTables().peq[band.Q][bucket];
    if (!shape)
        return false;
    const double scale = static_cast<double>(magnitude) / (kCentsPerPeqBucket * (bucket + 1));
    addSymmetric(curve, *shape, band.frequency, add, Scaled{scale, signOf(band)});
    return true;
}

bool Add_HPFShape(T_EQ_GAINCURVE& curve, const T_EQ_BAND& band, bool add) {
    return addHpfLike(curve, band, add, false);
}

bool Add_LPFShape(T_EQ_GAINCURVE& curve, const T_EQ_BAND& band, bool add) {
    return addHpfLike(curve, band, add, true);
}

bool Add_HighShelvingShape(T_EQ_GAINCURVE& curve, const T_EQ_BAND& band, bool add) {
    return addShelving(curve, band, add, true);
}

bool Add_LowShelvingShape(T_EQ_GAINCURVE& curve, const T_EQ_BAND& band, bool add) {
    return addShelving(curve, band, add, false);
}

bool Add_NotchShape(T_EQ_GAINCURVE& curve, const T_EQ_BAND& band, bool add) {
    if (skipped(band))
        return true;
    if (band.Q >= kEqNotchQIndexes)
        return false;
    const T_EQ_SHAPE* shape = eqShapeTables().notch[band.Q];
    if (!shape)
        return false;
    addSymmetric(curve, *shape, band.frequency, add, Signed{1});
    return true;
}

bool Add_BPFParallelShape(T_EQ_GAINCURVE& curve, const T_EQ_BAND& band, bool add) {
    if (skipped(band) || band.gain == 0)
        return true;
    if (band.Q >= kEqFilterQIndexes)
        return false;
    const T_EQ_SHAPE* shape = eqShapeTables().bpfParallel[band.Q];
    if (!shape)
        return false;
    const double scale = std::labs(static_cast<long>(band.gain)) / 100.0;
    addSymmetric(curve, *shape, band.frequency, add, Scaled{scale, signOf(band)});
    return true;
}

const EqBandRoutine kEqBandRoutines[kEqTypeCount] = {
    Add_FlatShape,         Add_PEQShape,         Add_HPFShape,   Add_LPFShape,
    Add_HighShelvingShape, Add_LowShelvingShape, Add_NotchShape, Add_BPFParallelShape,
};
