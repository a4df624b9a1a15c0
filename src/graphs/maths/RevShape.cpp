/*
 * Turns reverb parameters into drawable curves: envelope lines, the filter response and the reverb
 * time over frequency. Setters clamp and keep their value; those that shape the envelope also
 * update the line m_current points at. The two shelves reach that line through SetRevTimeRatio,
 * which samples them per band and so has to follow every shelf change. The kept values are shared
 * by the three kinds, so SetReverbType replays them after switching lines.
 */
#include "RevShape.h"
#include "MathsConstants.h"

#include "GraphTables.h"
#include "ReverbUtils.h"

#include <cmath>
#include <iterator>

namespace {

constexpr double kRate = 44100.0;
constexpr double kHighShelfHz = 4000.0;
constexpr double kRatioUnit = 0.1; // ratio 10 is a shelf of 0 dB
// Bottom of the dB scale: envelope levels count upwards from here, and the filter curve is cut off
// here.
constexpr float kFloorDb = -96.0f;
constexpr double kSweepStartHz = 20.0;
constexpr double kSweepRatio = 1000.0; // 20 Hz to 20 kHz

int clampInt(int v, int lo, int hi) {
    return ReverbUtils::clampInt(v, lo, hi);
}

// The shelf gain of a ratio, or the silence figure where the ratio gives no positive factor.
double ratioDb(int ratio) {
    // Ratio 5 gives a factor of 0.5, about -6.02 dB; ratio 14 gives 1.4, about +2.92 dB. The
    // setters pass at least 1, so the lowest shelf is -20 dB.
    const double product = ratio * kRatioUnit;
    return product > 0.0 ? 20.0 * std::log10(product) : kSilenceDb;
}

// Inverse of ratioDb: -6.02 dB comes back as about 0.5. The silence figure is a marker matched
// exactly and gives a true zero, which the power function would not.
double dbToGain(double db) {
    return db == kSilenceDb ? 0.0 : std::pow(10.0, db / 20.0);
}

// The release pointer addresses the first of segments entries, so the two must come from the same
// table.
struct KindData {
    const graphtab::AttackCurve* attack;
    const graphtab::ReleaseCurve* release;
    std::int16_t segments;
};

// Indexed by kind number, so the order must stay hall, room, plate as in RevShape::Kind.
const KindData kKindData[] = {
    {&graphtab::kHallAttack, graphtab::kHallRelease,
     static_cast<std::int16_t>(std::size(graphtab::kHallRelease))},
    {&graphtab::kRoomAttack, graphtab::kRoomRelease,
     static_cast<std::int16_t>(std::size(graphtab::kRoomRelease))},
    {&graphtab::kPlateAttack, graphtab::kPlateRelease,
     static_cast<std::int16_t>(std::size(graphtab::kPlateRelease))},
};

} // namespace

RevShape::RevShape() {
    // Gives every line its own kind's curves and reference values, so that a line is usable before
    // its kind is first selected.
    for (int k = 0; k < 3; ++k) {
        RevLine& line = m_lines[k];
        const auto& ref = graphtab::kRevKindRefs[k];
        line.setSampleRate(static_cast<float>(m_sampleRate));
        line.SetEnvelope(kKindData[k].attack, kKindData[k].release, kKindData[k].segments);
        line.SetAtkMaxAdress();
        line.SetReleaseRate();
        line.SetBaseRevTime(static_cast<std::int16_t>(k), ref.roomSize, ref.timeIndex);
        line.SetBaseDecayInit(ref.decay);
        line.SetRoomSize(ref.roomSize);
        line.SetDecayTime(ref.decay);
        line.SetReverbTime(ref.timeIndex);
    }
    // Defined starting values (the hall at its reference, filters open, shelves flat) until the graph
    // sets the parameters.
    const auto& hall = graphtab::kRevKindRefs[kHall];
    m_timeIndex = hall.timeIndex;
    m_roomSize = hall.roomSize;
    m_decay = hall.decay;
    // 1.0 / 0.1 rounds to 10, the ratio of a flat shelf.
    m_highRatio = m_lowRatio = static_cast<std::int16_t>(std::lround(1.0 / kRatioUnit));
    m_lowFreqIndex = ReverbUtils::kLowFreqMin;
    m_lowFreq = ReverbUtils::freq(m_lowFreqIndex);
    m_mix = 1;
    SetHPF_param(ReverbUtils::kHpfMin);
    SetLPF_param(ReverbUtils::kLpfMax);
    // Must come last: it pushes the values kept above into the hall line, designs both shelves and
    // fills the band gains.
    SetReverbType(kHall);
}

// Lines that are not current miss later setter calls, so the new one may hold old values. Running
// the setters again on the kept members brings it up to date; the user's settings carry over
// instead of the new kind's references.
void RevShape::SetReverbType(int kind) {
    m_kind = static_cast<std::int16_t>(clampInt(kind, kHall, kPlate));
    // Has to precede the setters below, because they write through m_current.
    m_current = &m_lines[m_kind];
    SetReverbTime_param(m_timeIndex);
    SetInitialDelay_param(m_initialDelayParam);
    SetRoomSize(m_roomSize);
    SetDecay(m_decay);
    SetHighRatio_param(m_highRatio);
    SetLowRatio_param(m_lowRatio);
    // Band gains are rewritten by each of the last three calls; this one leaves the final result,
    // with both shelves designed.
    SetLowFreq_param(m_lowFreqIndex);
}

void RevShape::SetReverbTime_param(int index) {
    m_timeIndex = static_cast<std::int16_t>(clampInt(index, 0, ReverbUtils::kTimeCount - 1));
    m_current->SetReverbTime(m_timeIndex);
}

// The parameter counts tenths of a millisecond: 255 becomes 25.5 ms, and the upper limit of 1250
// becomes 125 ms.
void RevShape::SetInitialDelay_param(int tenthsMs) {
    m_initialDelayParam = static_cast<std::int16_t>(clampInt(tenthsMs, 0, ReverbUtils::kInitDlyMax));
    m_initialDelay = m_initialDelayParam / 10.0f;
    m_current->SetInitialDelay(m_initialDelay);
}

void RevShape::SetRoomSize(int size) {
    m_roomSize = static_cast<std::int16_t>(clampInt(size, 0, 31));
    m_current->SetRoomSize(m_roomSize);
}

void RevShape::SetDecay(int decay) {
    m_decay = static_cast<std::int16_t>(clampInt(decay, 0, 63));
    m_current->SetDecayTime(m_decay);
}

// The ratio goes to the line as it is and also sets the shelf at the fixed 4 kHz corner, from
// which the band gains are then renewed.
void RevShape::SetHighRatio_param(int ratio) {
    m_highRatio = static_cast<std::int16_t>(clampInt(ratio, 1, 10));
    m_current->SetHighRatio(m_highRatio);
    m_highShelf.setCoefHIGS(kHighShelfHz, ratioDb(m_highRatio), kRate);
    SetRevTimeRatio();
}

// Depends on both the ratio and the frequency, so the setters of both call it before
// SetRevTimeRatio.
void RevShape::designLowShelf() {
    m_lowShelf.setCoefLOWS_A(m_lowFreq, ratioDb(m_lowRatio), kRate);
}

void RevShape::SetLowRatio_param(int ratio) {
    m_lowRatio = static_cast<std::int16_t>(clampInt(ratio, 1, 14));
    m_current->SetLowRatio(m_lowRatio);
    designLowShelf();
    SetRevTimeRatio();
}

void RevShape::SetLowFreq_param(int index) {
    m_lowFreqIndex =
        static_cast<std::int16_t>(clampInt(index, ReverbUtils::kLowFreqMin, ReverbUtils::kLowFreqMax));
    m_lowFreq = ReverbUtils::freq(m_lowFreqIndex);
    designLowShelf();
    SetRevTimeRatio();
}

// The high-pass and low-pass belong to no line: the curve getters read them directly, so a change
// of kind leaves them alone.
void RevShape::SetHPF_param(int index) {
    m_hpf = static_cast<std::int16_t>(clampInt(index, ReverbUtils::kHpfMin, ReverbUtils::kHpfMax));
    m_hpfFreq = ReverbUtils::freq(m_hpf);
    m_hpfFilter.setDcfHPF(m_hpfFreq, kRate);
}

void RevShape::SetLPF_param(int index) {
    m_lpf = static_cast<std::int16_t>(clampInt(index, ReverbUtils::kLpfMin, ReverbUtils::kLpfMax));
    m_lpfFreq = ReverbUtils::freq(m_lpf);
    m_lpfFilter.setDcfLPF(m_lpfFreq, kRate);
}

// Kept for the getter; no envelope or filter here depends on it.
void RevShape::SetDiffusion(int diffusion) {
    m_diffusion = static_cast<std::int16_t>(clampInt(diffusion, 0, 10));
}

void RevShape::SetMix(int mix) {
    m_mix = static_cast<std::int16_t>(clampInt(mix, 1, 127));
}

void RevShape::SetRevTimeRatio() {
    for (int band = 0; band < RevLine::kBands; ++band) {
        const double f = graphtab::kRevBandFreqs[band];
        // Adding dB values multiplies the factors: two shelves at about -6.02 dB each give a band
        // gain of about 0.25.
        const float g = static_cast<float>(m_highShelf.power(f, kRate) + m_lowShelf.power(f, kRate));
        m_current->SetBandGain(band, static_cast<float>(dbToGain(g)));
    }
}

// Writes m_pointCount values. Each is the level above the floor, plus the floor, plus the filters'
// response at the band's frequency, which shifts the whole line by one constant.
void RevShape::GetEnvelopeLine(float* values, int band) const {
    if (!values)
        return;
    band = clampInt(band, 0, RevLine::kBands - 1);
    const long c = m_pointCount;
    const float b = m_span / static_cast<float>(c);
    const float delay = m_initialDelay;
    const float kneeAt = m_current->knee() + delay;
    // Shift the sampling grid so that one point falls on the knee.
    const float phase = kneeAt - std::floor(kneeAt / b) * b;
    const double f = graphtab::kRevBandFreqs[band];
    const float offset = static_cast<float>(m_lpfFilter.power(f, kRate) + m_hpfFilter.power(f, kRate));
    for (long i = 0; i < c; ++i) {
        float v = 0.0f;
        // Points before the initial delay stay at level 0, so the envelope is not asked for a time
        // before its start.
        if (!(delay > i * b)) {
            v = m_current->GetEnvelope(band, i * b - delay + phase);
            // Written as a negation so that a value that is not a number also becomes 0.
            if (!(v >= 0.0f))
                v = 0.0f;
        }
        values[i] = v + kFloorDb + offset;
    }
}

float RevShape::sweepFrequency(long i, long count) const {
    // Equal steps of i multiply the frequency by an equal factor: a count of 3 gives 20, 200 and
    // 2000 Hz. The end, 20 kHz, would be point count and is not reached.
    return static_cast<float>(kSweepStartHz * std::exp(std::log(kSweepRatio) * i / count));
}

void RevShape::GetFilterCurve(float* values, long count) const {
    if (!values)
        return;
    for (long i = 0; i < count; ++i) {
        const double f = sweepFrequency(i, count);
        const float v = static_cast<float>(m_lpfFilter.power(f, kRate) + m_hpfFilter.power(f, kRate));
        values[i] = v < kFloorDb ? kFloorDb : v;
    }
}

void RevShape::GetReverbTimeCurve(float* values, long count) const {
    if (!values)
        return;
    const int T = ReverbUtils::reverbTimeMs(m_kind, m_roomSize, m_timeIndex);
    for (long i = 0; i < count; ++i) {
        const double f = sweepFrequency(i, count);
        const double g = m_highShelf.power(f, kRate) + m_lowShelf.power(f, kRate);
        // The shelves scale the time: at about -6.02 dB, 2000 ms becomes 1000 ms, and the delay is
        // added unscaled.
        values[i] = static_cast<float>(dbToGain(g) * T + m_initialDelay);
    }
}

// Returns a time in ms on the point grid: the knee's grid point, but at least three steps past
// that of the delay. With a 0.78125 ms step, no delay and a knee at 1 ms, the knee is in step 1,
// so step 3 wins and gives 2.34375 ms.
float RevShape::GetDecayEditNob() const {
    const float b = m_span / static_cast<float>(m_pointCount);
    const float afterDelay = std::floor(m_initialDelay / b) + 3.0f;
    const float knee = std::floor((m_current->knee() + m_initialDelay) / b);
    return (afterDelay > knee ? afterDelay : knee) * b;
}
