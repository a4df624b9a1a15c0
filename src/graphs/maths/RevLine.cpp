/*
 * Builds a reverb level envelope in dB from attack and release curves, then stretches it in time
 * to follow the reverb parameters. CalcRatio derives a two-piece linear map from display time to
 * envelope time, GetEnvelope applies it, and the handle getters and parameter functions convert
 * between parameters and display times. Building has an order: sample rate, SetEnvelope,
 * SetAtkMaxAdress and SetReleaseRate, then SetBaseRevTime and SetBaseDecayInit. These do not
 * refresh the map, so a parameter setter or CalcRatio has to follow.
 */
#include "RevLine.h"

#include "ClampedCast.h"
#include "ReverbUtils.h"

#include <cmath>
#include <limits>

namespace {

constexpr float kDecayCoefficient = 0.0440093f; // natural-log change of the knee per decay step
constexpr float kMaxKneeRatio = 0.4f;           // the knee never passes this part of the reverb time
constexpr double kDbPerNeper = 8.685889638;     // 20 / ln 10
constexpr double kMsPerSecond = 1000.0;
constexpr double kMinDelayMs = 0.1, kMaxDelayMs = 125.0;
constexpr int kMaxHighRatio = 10, kMaxLowRatio = 14, kMinRatio = 1;
constexpr int kMaxRoomSize = 31, kMaxDecay = 63;
// A band gain of 0 would make the warp infinite: it counts as the -100 dB floor of the filters.
constexpr float kSmallestBandGain = 1e-5f;

double clampD(double v, double lo, double hi) {
    if (!(v >= lo)) // also not a number
        return lo;
    return v > hi ? hi : v;
}

} // namespace

void RevLine::SetEnvelope(const AttackCurve* attack, const ReleaseCurve* release, std::int16_t segments) {
    // Only the pointers are kept, and amplitudeAt reads through them later, so both curves must
    // outlive this object or the next SetEnvelope call.
    m_attack = attack;
    m_release = release;
    m_segments = segments;
    m_table.clear();
    m_length = 0;
    if (!attack || !release || segments < 1)
        return;
    m_length = static_cast<long>((attack->length + segments * kSegmentSamples) /
                                 static_cast<double>(m_sampleRate) * kMsPerSecond);
    m_table.assign(m_length, 0.0f);
    // Entry 0 is skipped because the attack ramp starts at amplitude 0, whose logarithm is minus
    // infinity.
    for (long i = 1; i < m_length; ++i) {
        const long e = static_cast<long>(i * static_cast<double>(m_sampleRate) * 0.001);
        m_table[i] = static_cast<float>(20.0 * std::log10(amplitudeAt(e)));
    }
    // Extends the line through the next two entries backwards: -20 dB and -14 dB give -26 dB, a
    // finite start for the interpolation.
    if (m_length >= 3)
        m_table[0] = 2.0f * m_table[1] - m_table[2];
}

double RevLine::amplitudeAt(long e) const {
    if (!m_attack || !m_release || m_segments < 1)
        return 0.0;
    if (e < m_attack->length)
        return e * m_attack->slope;
    long g = (e - m_attack->length) / kSegmentSamples;
    // The last segment continues without end. With an attack of 1000 samples and 2 segments, e =
    // 10000 gives g = 2, limited to 1, and the decay runs 5000 samples into that segment.
    if (g > m_segments - 1)
        g = m_segments - 1;
    return m_release[g].amplitude *
           std::exp((e - m_attack->length - g * kSegmentSamples) * m_release[g].rate);
}

float RevLine::CalcEnvelope(float ms) const {
    const double samples = ms * static_cast<double>(m_sampleRate) * 0.001;
    const double a = samples >= 0.0 ? amplitudeAt(clampedCast<long>(samples)) : 0.0;
    return a > 0.0 ? static_cast<float>(20.0 * std::log10(a)) : -std::numeric_limits<float>::infinity();
}

void RevLine::SetAtkMaxAdress() {
    m_attackEnd =
        m_attack ? static_cast<float>(m_attack->length / static_cast<double>(m_sampleRate) * kMsPerSecond)
                 : 0.0f;
    m_attackEndCopy = m_attackEnd;
}

void RevLine::SetReleaseRate() {
    // Converts the last segment's rate from nepers per sample to nepers per millisecond, for use
    // past the end of the table.
    m_releaseRate = m_release && m_segments > 0
                        ? static_cast<float>(m_sampleRate * m_release[m_segments - 1].rate * 0.001)
                        : 0.0f;
}

void RevLine::SetBaseRevTime(std::int16_t kind, std::int16_t roomSize, std::int16_t timeIndex) {
    m_refRevTime = static_cast<float>(ReverbUtils::reverbTimeMs(kind, roomSize, timeIndex));
    m_kind = kind;
    m_refRoomSize = roomSize;
    m_refTimeIndex = timeIndex;
}

void RevLine::SetBaseDecayInit(std::int16_t decay) {
    m_refDecay = decay;
    // Needs the attack end and the reference time already set; the ratio is the knee's share of
    // the reference reverb time.
    m_attackRatio = m_refRevTime > 0.0f ? m_attackEndCopy / m_refRevTime : 0.0f;
}

void RevLine::SetReverbTime(std::int16_t timeIndex) {
    m_timeIndex = timeIndex;
    CalcRatio();
}

void RevLine::SetDecayTime(std::int16_t decay) {
    m_decay = decay;
    CalcRatio();
}

void RevLine::SetRoomSize(std::int16_t roomSize) {
    m_roomSize = roomSize;
    CalcRatio();
}

void RevLine::SetBandGain(int band, float gain) {
    if (band < 0 || band >= kBands)
        return;
    m_bandGain[band] = gain;
    CalcRatio();
}

void RevLine::CalcRatio() {
    m_reverbTime = ReverbUtils::reverbTimeMs(m_kind, m_roomSize, m_timeIndex);
    const float T = static_cast<float>(m_reverbTime);
    // The knee's share of the reverb time grows exponentially with the decay setting; 16 steps
    // above the reference roughly double it, until the cap applies.
    float d = m_attackRatio * std::exp((m_decay - m_refDecay) * kDecayCoefficient);
    if (d > kMaxKneeRatio)
        d = kMaxKneeRatio;
    m_knee = d * T;
    // Chosen so that, at a band gain of 1, display time T maps to the reference reverb time. With
    // the reference parameters and an uncapped knee, s is 1 and the map changes nothing.
    const float s = ((1.0f - m_attackRatio) * (m_refRevTime / T)) / (1.0f - d);
    m_attackSlope = m_knee > 0.0f ? m_attackEnd / m_knee : 1.0f;
    for (int b = 0; b < kBands; ++b) {
        const float gain = m_bandGain[b] > kSmallestBandGain ? m_bandGain[b] : kSmallestBandGain;
        // A lower band gain steepens the map, so the band decays faster: a gain of 0.5 doubles the
        // slope.
        m_bandSlope[b] = s / gain;
        // Makes both pieces meet at the knee, where each yields the attack end; otherwise the
        // curve would jump there.
        m_bandIntercept[b] = m_attackEnd - m_bandSlope[b] * m_knee;
    }
}

float RevLine::GetEnvelope(int band, float t) const {
    if (m_length < 1)
        return 0.0f;
    if (band < 0)
        band = 0;
    if (band >= kBands)
        band = kBands - 1;
    float tau = t <= m_knee ? m_attackSlope * t : m_bandSlope[band] * t + m_bandIntercept[band];
    // Past the table the level keeps falling in a straight line in dB at the last segment's rate.
    if (tau > m_length)
        return static_cast<float>(m_table[m_length - 1] + (tau - m_length) * m_releaseRate * kDbPerNeper);
    if (!(tau >= 0.0f)) // before the onset, or not a number
        tau = 0.0f;
    long i0 = static_cast<long>(std::floor(tau));
    long i1 = i0 + 1;
    const float frac = tau - static_cast<float>(i0);
    // Between the last entry and m_length both indices end up on the last entry, so the level is
    // held: with 500 entries, tau = 499.5 reads entry 499 twice.
    if (i0 > m_length - 1)
        i0 = m_length - 1;
    if (i1 > m_length - 1)
        i1 = m_length - 1;
    return m_table[i0] + (m_table[i1] - m_table[i0]) * frac;
}

float RevLine::GetInitialDelayEditNob() const {
    return m_initialDelay;
}

float RevLine::GetReverbTimeEditNob() const {
    return static_cast<float>(m_reverbTime) + m_initialDelay;
}

float RevLine::GetDecayEditNob() const {
    return m_knee + m_initialDelay;
}

float RevLine::GetIRoomSizeEditNob() const {
    // Uses the reference time index, not the current one, so this handle moves with the room size
    // alone; GetRoomSizeParam_Float relies on the same reference.
    return static_cast<float>(ReverbUtils::reverbTimeMs(m_kind, m_roomSize, m_refTimeIndex)) + m_initialDelay;
}

float RevLine::GetHighRatioNob() const {
    return m_initialDelay + m_highRatio * m_reverbTime * 0.1f;
}

float RevLine::GetLowRatioNob() const {
    return m_initialDelay + m_lowRatio * m_reverbTime * 0.1f;
}

int RevLine::initialDelayParam(double x) {
    const double ms = std::trunc(clampD(x, kMinDelayMs, kMaxDelayMs)); // whole milliseconds
    // The parameter counts tenths of a millisecond but moves in whole ones: 12.7 ms gives 120, and
    // anything below 1 ms gives 0.
    return ReverbUtils::clampInt(static_cast<int>(ms * 10.0 + 0.5), 0, ReverbUtils::kInitDlyMax);
}

int RevLine::GetReverbTimeParam(double x) const {
    const double factor = ReverbUtils::roomFactor(m_kind, m_roomSize);
    const double f = (x - m_initialDelay) / factor / kMsPerSecond; // seconds at the reference size
    if (!(f >= ReverbUtils::reverbTime(0)))
        return 0;
    int j = 0;
    // Finds the last entry not above f, which relies on the reverb times being in ascending order.
    while (j + 1 < ReverbUtils::kTimeCount && ReverbUtils::reverbTime(j + 1) <= f)
        ++j;
    // Nearest entry; ties keep the lower one.
    if (j + 1 < ReverbUtils::kTimeCount &&
        ReverbUtils::reverbTime(j + 1) - f < f - ReverbUtils::reverbTime(j))
        ++j;
    return j;
}

float RevLine::GetRoomSizeParam_Float(double x) const {
    const double y = x - m_initialDelay;
    if (!(y > 0.0)) // no time after the delay: the smallest room
        return 0.0f;
    const double T0 = ReverbUtils::reverbTime(m_refTimeIndex) * kMsPerSecond;
    // The logarithm turns the time ratio into a number of room-size steps, with separate step
    // factors above and below the reference time. y = T0 gives k = 0 and so the base size.
    const double k =
        (std::log(y) - std::log(T0)) / (y >= T0 ? -std::log(kLongerPerStep) : std::log(kShorterPerStep));
    return static_cast<float>(clampD(ReverbUtils::baseRoomSize(m_kind) - k, 0.0, kMaxRoomSize));
}

int RevLine::GetRoomSizeParam(double x) const {
    // Clamped before the truncation, which keeps the value in range.
    return static_cast<int>(GetRoomSizeParam_Float(x));
}

double RevLine::unroundedRatio(double x) const {
    // Undoes the ratio getters: with a delay of 20 and a reverb time of 2000, ratio 5 sits at
    // 1020, which gives 5 again. Without a reverb time the result is 0, which the callers raise to
    // the minimum.
    return m_reverbTime > 0 ? (x - m_initialDelay) / m_reverbTime * 10.0 : 0.0;
}

float RevLine::GetHighRatioParam_Float(double x) const {
    return static_cast<float>(clampD(unroundedRatio(x), kMinRatio, kMaxHighRatio));
}

int RevLine::GetHighRatioParam(double x) const {
    return static_cast<int>(clampD(std::trunc(unroundedRatio(x)), kMinRatio, kMaxHighRatio));
}

float RevLine::GetLowRatioParam_Float(double x) const {
    return static_cast<float>(clampD(unroundedRatio(x), kMinRatio, kMaxLowRatio));
}

int RevLine::GetLowRatioParam(double x) const {
    return static_cast<int>(clampD(std::trunc(unroundedRatio(x)), kMinRatio, kMaxLowRatio));
}

int RevLine::GetDecayParam(double x) const {
    const double y = x - m_initialDelay;
    if (!(y > 0.0) || !(m_reverbTime > 0) || !(m_attackRatio > 0.0f))
        return 0;
    // Solves the knee formula of CalcRatio for the decay, and the added 0.5 makes the truncation
    // round. A knee share of twice m_attackRatio adds 15.75 + 0.5, so the result is the reference
    // decay plus 16.
    const double v = m_refDecay + std::log((y / m_reverbTime) / m_attackRatio) / kDecayCoefficient + 0.5;
    return static_cast<int>(std::trunc(clampD(v, 0.0, kMaxDecay)));
}
