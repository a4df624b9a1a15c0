/*
 * Turns an equaliser's parameters into the list of filter records from which its response is
 * calculated. read fetches and scales the values of one element and channel; build makes a record
 * per band, changes the outer two for shelf or pass filters, picks the base record and numbers the
 * groups. The order in build matters: the base goes by the final types of the outer bands, and the
 * group of the input filter relies on that filter being the last record.
 */
#include "EqBandRecords.h"

#include "IMemAPI.h"
#include "MemIds.h"

namespace EqBandRecords {

namespace {

using EqBandRecords::kBandStride;
using EqBandRecords::kTypePass;

// Output equalisers share the input equaliser's parameter numbers.
namespace eqp = param::kInputEQ;
constexpr int kTypeShelf = 1;

// Negative frequency and Q indexes become 0, as the unsigned record fields would wrap them to
// large values.
T_EQ_BAND band(std::uint8_t type, int gain, int frequency, int q, bool bypass) {
    T_EQ_BAND b;
    b.type = type;
    b.gain = gain;
    b.frequency = static_cast<std::uint16_t>(frequency < 0 ? 0 : frequency);
    b.Q = static_cast<std::uint8_t>(q < 0 ? 0 : (q > 255 ? 255 : q));
    b.slopeKind = 1;
    b.base = 0;
    b.on = 1;
    b.bypass = bypass ? 1 : 0;
    return b;
}

} // namespace

T_EQ_4BAND_DATASET read(IMemAPI& api, int element, int channel) {
    auto get = [&](int p) {
        return api.MAPI_getIndParam(short(element), short(p), short(channel), false, nullptr);
    };
    T_EQ_4BAND_DATASET eq;
    eq.bandType = get(eqp::kEQType) != 0 ? kEqParallelBandPass : kEqPeaking;
    eq.eq1Type = get(eqp::kEQ1Type);
    eq.eq4Type = get(eqp::kEQ4Type);
    eq.eq1HpfOn = get(eqp::kEQ1HPFOn);
    eq.eq4LpfOn = get(eqp::kEQ4LPFOn);
    for (int b = 0; b < 4; ++b) {
        const int offset = b * kBandStride;
        eq.gain[b] = 10 * get(eqp::kEQ1G + offset);
        eq.frequency[b] = 2 * get(eqp::kEQ1F + offset);
        // The Q index runs against the parameter: 0 gives 80, 23 gives 34 and 40 gives 0. Larger
        // parameters go negative here, and band raises them to 0.
        eq.q[b] = 80 - 2 * get(eqp::kEQ1Q + offset);
        eq.bypass[b] = get(eqp::kEQ1Bypass + offset);
    }
    return eq;
}

T_EQ_DATASET build(const T_EQ_4BAND_DATASET& eq, const InputHpf* hpf) {
    T_EQ_DATASET set;
    const auto type = static_cast<std::uint8_t>(eq.bandType);
    for (int b = 0; b < 4; ++b)
        set.bands[b] = band(type, eq.gain[b], eq.frequency[b], eq.q[b], eq.bypass[b] != 0);
    T_EQ_BAND& low = set.bands[0];
    T_EQ_BAND& high = set.bands[3];
    if (eq.eq1Type == kTypePass) {
        low.type = kEqHighPass;
        low.on = eq.eq1HpfOn != 0;
        low.Q = kPassFilterQIndex;
    } else if (eq.eq1Type == kTypeShelf) {
        low.type = kEqLowShelving;
    }
    if (eq.eq4Type == kTypePass) {
        high.type = kEqLowPass;
        high.on = eq.eq4LpfOn != 0;
        high.Q = kPassFilterQIndex;
    } else if (eq.eq4Type == kTypeShelf) {
        high.type = kEqHighShelving;
    }
    // Exactly one record becomes the base: band 1 if it is a shelf or pass filter, else band 4,
    // else an added flat one. The type alone decides, even when the filter is off. With the flat
    // record and the input filter, count reaches 6.
    int count = 4;
    if (low.type == kEqHighPass || low.type == kEqLowShelving) {
        low.base = 1;
    } else if (high.type == kEqLowPass || high.type == kEqHighShelving) {
        high.base = 1;
    } else {
        T_EQ_BAND flat;
        flat.type = kEqFlat;
        flat.on = 1;
        flat.base = 1;
        set.bands[count++] = flat;
    }
    if (hpf) {
        T_EQ_BAND filter = band(kEqHighPass, 0, 2 * hpf->frequencyParam, kPassFilterQIndex, false);
        filter.on = hpf->on ? 1 : 0;
        set.bands[count++] = filter;
    }
    set.count = static_cast<std::uint8_t>(count);
    set.absolute = 1;
    // Serial bands add in dB, one group each; parallel bands sum as linear gains in group 0, and
    // the input high-pass filter stays a group of its own.
    const bool parallel = eq.bandType != kEqPeaking;
    for (int k = 0; k < count; ++k)
        set.bands[k].group = static_cast<std::uint8_t>(parallel ? 0 : k);
    if (parallel && hpf)
        set.bands[count - 1].group = 1;
    return set;
}

} // namespace EqBandRecords
