/*
 * Runs a two-channel, six-band equaliser on audio and computes its response curve from the same
 * filters. setParameter stores a value by index and recomputes the filters or stages that depend
 * on it; DoProcess then takes each sample through input gain, one of two filter paths, output gain
 * and the meters. Both paths share bandNetwork and differ in where the high filter and the
 * nonlinear stage sit. The constructor and setSampleRate compute no filter coefficients, so a
 * recomputing call such as setParameter index 0 has to follow them.
 */
#include "Cveq.h"
#include "MathsConstants.h"

#include "ClampedCast.h"
#include "ComplexMultiply.h"

#include <cmath>
#include <complex>

namespace {

constexpr float kSilenceParam = -100.0f;  // a gain parameter of exactly this is silence
constexpr double kHighestFraction = 0.48; // responses above this part of the sample rate are held
constexpr double kLowestBandHz = 100.0;   // the low band; each band above sits an octave higher
constexpr double kDefaultQ = 1.0;
constexpr std::int16_t kShelfType = 2;
// As the value of parameter 1 this zeroes the gains but keeps frequencies, Q and on flags; any
// other value resets the bands.
constexpr float kFlatOnly = 2.0f;
// Shelf corners sit this far from the set frequency on the pre-warped axis: up for the low shelf, down for
// the high one.
constexpr double kShelfSpread = 10.0;
constexpr double kShelf2Spread = 3.1622776601683795; // sqrt(10)
constexpr int kDitherCentre = 16384;
// With the centred range -16384 to 16383 the dither stays within about 1.64e-19 either side of
// zero.
constexpr double kDitherScale = 1e-16 * 1e-7;
constexpr unsigned kDitherSeed = 1;
constexpr double kMeterFloor = 0.001;
constexpr double kDbPerMeterStep = 3.01029995664;
constexpr double kMeterOffset = 10.5 + 0.001;
constexpr double kMeterSteps = 11.0;

std::int16_t truncated(float v) {
    return clampedCast<std::int16_t>(v);
}

// The silence test is exact: -100 gives 0, while -99.9 still gives about 1e-5. 20 dB gives 10.
double gainFactor(float v) {
    return v == kSilenceParam ? 0.0 : std::pow(10.0, v / 20.0);
}

// How far the peak gain exceeds 1. The sign is dropped, so 6 dB and -6 dB both give about 0.995;
// callers use the sign to choose boost or cut.
double bandFactor(double gainDb) {
    return std::pow(10.0, std::fabs(gainDb) / 20.0) - 1.0;
}

// The tangent moves f to the analogue axis, where spread is a plain ratio, and the arctangent
// brings it back below fs / 2. At 48 kHz, 1000 Hz with spread 10 lands near 8.86 kHz, not 10 kHz.
double shelfCorner(double f, double fs, double spread) {
    return fs / kPi * std::atan(spread * std::tan(kPi * f / fs));
}

} // namespace

CVEQ::CVEQ() : m_random(kDitherSeed) {
    for (int ch = 0; ch < 2; ++ch) {
        // These pointers refer to this object's own filter arrays, so they hold for this object at
        // this address.
        m_eq[ch].low = &m_low[ch];
        for (int k = 0; k < kPeakBands; ++k)
            m_eq[ch].bands[k] = &m_peq[ch][k];
        m_eq[ch].high = &m_high[ch];
    }
    resetBands();
}

// Stores defaults without touching the filters, so the caller must recompute. The bands land on
// 100, 200, 400, 800, 1600 and 3200 Hz. Input and output gain return to 1 as well, but drive,
// level and the stage settings stay.
void CVEQ::resetBands() {
    m_lowGain = 0.0;
    m_lowFreq = kLowestBandHz;
    m_lowType = kShelfType;
    m_lowOn = 1;
    for (int k = 0; k < kPeakBands; ++k) {
        m_bandGain[k] = 0.0;
        m_bandQ[k] = kDefaultQ;
        m_bandFreq[k] = kLowestBandHz * (2 << k);
        m_bandOn[k] = 1;
    }
    m_highGain = 0.0;
    m_highFreq = kLowestBandHz * (2 << kPeakBands);
    m_highType = kShelfType;
    m_highOn = 1;
    m_inputGain = 1.0;
    m_outputGain = 1.0;
}

void CVEQ::setSampleRate(double fs) {
    m_sampleRate = fs;
    for (auto& s : m_stage)
        s.setNLSampleRate(fs);
}

// Types 0 and 1 take no gain. Any value outside 0 to 2, negative ones included, selects the second
// shelf.
void CVEQ::FirstEQSet(FILTER& filter, double f, double fs, double g) const {
    switch (m_lowType) {
    case 0:
        filter.setCoefHPF(2, f, fs);
        break;
    case 1:
        filter.setDcfHPF(f, fs);
        break;
    case kShelfType:
        filter.setCoefLOWS(shelfCorner(f, fs, kShelfSpread), g, fs);
        break;
    default:
        filter.setCoefLOWS_2(shelfCorner(f, fs, kShelf2Spread), g, fs);
        break;
    }
}

// Mirrors FirstEQSet with the reciprocal spread, so the corner moves down: 3200 Hz at 48 kHz gives
// about 325 Hz for type 2.
void CVEQ::LastEQSet(FILTER& filter, double f, double fs, double g) const {
    switch (m_highType) {
    case 0:
        filter.setCoefLPF(2, f, fs);
        break;
    case 1:
        filter.setDcfLPF(f, fs);
        break;
    case kShelfType:
        filter.setCoefHIGS(shelfCorner(f, fs, 1.0 / kShelfSpread), g, fs);
        break;
    default:
        filter.setCoefHIGS_2(shelfCorner(f, fs, 1.0 / kShelf2Spread), g, fs);
        break;
    }
}

void CVEQ::recomputeLow() {
    for (auto& f : m_low)
        FirstEQSet(f, m_lowFreq, m_sampleRate, m_lowGain);
}

void CVEQ::recomputeHigh() {
    for (auto& f : m_high)
        LastEQSet(f, m_highFreq, m_sampleRate, m_highGain);
}

// Computed once and copied, so both channels share one response. The on flag plays no part, which
// keeps a switched-off band's coefficients current for when it comes back.
void CVEQ::recomputeBand(int k) {
    m_peq[0][k].setCoefBPF_C(m_bandFreq[k], m_sampleRate, m_bandQ[k], m_bandGain[k]);
    m_peq[1][k].setCoefByCopy(&m_peq[0][k]);
}

void CVEQ::recomputeAll() {
    recomputeLow();
    for (int k = 0; k < kPeakBands; ++k)
        recomputeBand(k);
    recomputeHigh();
}

// Drive and level are absent here because filterMainClassA reads them afresh for each sample.
void CVEQ::applyStages() {
    for (auto& s : m_stage) {
        s.setLsvCoef(m_emphasisFreq, m_emphasisGain, m_sampleRate);
        s.setSqMix(m_sqMix);
        s.setTapeSw(m_tapeSw);
        s.setTrSw(m_trSw);
    }
}

void CVEQ::setParameter(int index, float v) {
    if (index >= 7 && index <= 22) { // bands 2 to 5: on, gain, Q, frequency
        // Four parameters per band: index 13 gives k = 1 and remainder 2, the Q of band 3.
        const int k = (index - 7) / 4;
        switch ((index - 7) % 4) {
        case 0:
            // No recompute is needed, since bandNetwork and filterPower test the flag themselves.
            m_bandOn[k] = truncated(v);
            return;
        case 1:
            m_bandGain[k] = v;
            break;
        case 2:
            m_bandQ[k] = v;
            break;
        default:
            m_bandFreq[k] = v;
            break;
        }
        recomputeBand(k);
        return;
    }
    switch (index) {
    case 0:
        m_analogMode = truncated(v);
        recomputeAll();
        if (m_analogMode == 0)
            applyStages();
        break;
    case 1:
        if (v == kFlatOnly) {
            m_lowGain = m_highGain = 0.0;
            for (double& g : m_bandGain)
                g = 0.0;
            // Types 0 and 1 ignore the gain, so zeroing it would not flatten them; a band that is
            // on is therefore turned into a shelf.
            if (m_lowOn != 0)
                m_lowType = kShelfType;
            if (m_highOn != 0)
                m_highType = kShelfType;
        } else {
            resetBands();
        }
        recomputeAll();
        break;
    case 2:
        m_inputGain = gainFactor(v);
        break;
    case 3:
        m_lowType = truncated(v);
        recomputeLow();
        break;
    case 4:
        m_lowOn = truncated(v);
        break;
    case 5:
        m_lowGain = v;
        recomputeLow();
        break;
    case 6:
        m_lowFreq = v;
        recomputeLow();
        break;
    case 23:
        m_highType = truncated(v);
        recomputeHigh();
        break;
    case 24:
        m_highOn = truncated(v);
        break;
    case 25:
        m_highGain = v;
        recomputeHigh();
        break;
    case 26:
        m_highFreq = v;
        recomputeHigh();
        break;
    case 27:
        m_outputGain = gainFactor(v);
        break;
    case 28:
        m_wholeSignal = truncated(v);
        break;
    case 29:
    case 30:
        (index == 29 ? m_emphasisFreq : m_emphasisGain) = v;
        // setLsvCoef takes both emphasis values, so a change to either one sends the other along
        // from its stored copy.
        for (auto& s : m_stage)
            s.setLsvCoef(m_emphasisFreq, m_emphasisGain, m_sampleRate);
        break;
    case 31:
        m_sqMix = v;
        for (auto& s : m_stage)
            s.setSqMix(m_sqMix);
        break;
    case 32:
        m_drive = gainFactor(v);
        break;
    case 33:
        m_level = gainFactor(v);
        break;
    case 34:
        m_tapeSw = truncated(v);
        for (auto& s : m_stage)
            s.setTapeSw(m_tapeSw);
        break;
    case 35:
        m_trSw = truncated(v);
        for (auto& s : m_stage)
            s.setTrSw(m_trSw);
        break;
    default: // 36 and above, or negative: not a model parameter
        break;
    }
}

// Reads channel 0's filters, which stand for both channels because the coefficients are set alike.
// Parts 1 to 6 ignore the on flags; part 0 leaves out bands that are off.
double CVEQ::filterPower(double F, std::int16_t part) const {
    const double fs = m_sampleRate;
    const double f = F > kHighestFraction * fs ? kHighestFraction * fs : F;
    switch (part) {
    case 0: {
        double db = 0.0;
        if (m_lowOn != 0)
            db += m_low[0].power(f, fs);
        if (m_highOn != 0)
            db += m_high[0].power(f, fs);
        // The peaking bands act together as N / D, as in bandNetwork: boosts add to the numerator
        // and cuts to the denominator. Their dB values can't simply be summed.
        std::complex<double> N = 1.0, D = 1.0;
        for (int k = 0; k < kPeakBands; ++k) {
            if (m_bandOn[k] == 0)
                continue;
            const std::complex<double> term = bandFactor(m_bandGain[k]) * m_peq[0][k].response_bpf(f, fs);
            (m_bandGain[k] >= 0.0 ? N : D) += term;
        }
        const double d2 = D.real() * D.real() + D.imag() * D.imag();
        // Multiplying by the conjugate of D and dividing by its squared magnitude gives N / D. p
        // is then a squared magnitude, hence 10 rather than 20 times the logarithm.
        const std::complex<double> q = complexMultiply(N, std::conj(D));
        const double re = q.real() / d2, im = q.imag() / d2;
        const double p = re * re + im * im;
        return db + (p > 0.0 ? 10.0 * std::log10(p) : kSilenceDb);
    }
    case 1:
        return m_low[0].power(f, fs);
    case 6:
        return m_high[0].power(f, fs);
    case 2:
    case 3:
    case 4:
    case 5: {
        const int k = part - 2;
        const double c = bandFactor(m_bandGain[k]);
        return m_bandGain[k] < 0.0 ? m_peq[0][k].power_cut(f, fs, c) : m_peq[0][k].power_boost(f, fs, c);
    }
    default:
        return 0.0;
    }
}

// Each call advances the generator, so the number and order of calls determine the sequence that a
// repeated run reproduces.
double CVEQ::dither() {
    const int r = static_cast<int>((m_random() >> 8) & 0x7FFF); // 0 to 32767, centred on 16384
    return (r - kDitherCentre) * kDitherScale;
}

// The peaking bands of one sample: the cuts solved within the sample, then the boost terms; every band
// that is on advances its state. Returns y and the boost sum t.
double CVEQ::bandNetwork(double x, const CEqAll& eq, double& boost) {
    // A cut band is fed by the output y that it helps to form. Terms known from its state go into
    // feedback and those proportional to y into direct, which turns the loop into one division: x
    // = 1, feedback 0.2 and direct 0.6 give y = 0.5.
    double feedback = 0.0, direct = 0.0;
    for (int k = 0; k < kPeakBands; ++k) {
        const FILTER2PEQ& b = *eq.bands[k];
        if (m_bandOn[k] != 0 && b.mode() == FILTER2PEQ::kCut) {
            feedback += b.gainFactor() * b.cal_cut();
            direct += b.directTerm();
        }
    }
    const double y = (x - feedback) / (1.0 + direct);
    // Boost bands work on the solved y, so this loop can't be merged with the one above.
    boost = 0.0;
    for (int k = 0; k < kPeakBands; ++k) {
        const FILTER2PEQ& b = *eq.bands[k];
        if (m_bandOn[k] != 0 && b.mode() == FILTER2PEQ::kBoost)
            boost += b.gainFactor() * b.cal_boost(y);
    }
    // State moves on last, once the cut and boost terms have been read from the previous state.
    for (int k = 0; k < kPeakBands; ++k)
        if (m_bandOn[k] != 0)
            eq.bands[k]->dlyupdate_bpf(y);
    return y;
}

double CVEQ::filterMainAnalog(double x, const CEqAll& eq) {
    if (m_lowOn != 0)
        x = eq.low->cal(x);
    double t = 0.0;
    const double y = bandNetwork(x, eq, t);
    const double u = y + t;
    return m_highOn != 0 ? eq.high->cal(u) : u;
}

// The high filter runs ahead of the bands here, unlike in filterMainAnalog, because the end of the
// path is split into y and the boost sum t, which may be treated differently.
double CVEQ::filterMainClassA(double x, const CEqAll& eq, CNLClassA& stage) {
    if (m_lowOn != 0)
        x = eq.low->cal(x);
    if (m_highOn != 0)
        x = eq.high->cal(x);
    double t = 0.0;
    const double y = bandNetwork(x, eq, t);
    // With the flag set, the stage shapes the whole signal and level scales it all. Otherwise y
    // bypasses the stage, and drive and level act on the boost sum alone.
    if (m_wholeSignal != 0)
        return m_level * stage.cal(m_drive * (y + t));
    return y + m_level * stage.cal(m_drive * t + dither());
}

// Bad arguments return before the meters or outputs are touched. Both inputs of a frame are read
// before either output is written, so processing in place works.
void CVEQ::DoProcess(const float* inL, const float* inR, float* outL, float* outR, long n) {
    if (n <= 0 || !inL || !inR || !outL || !outR)
        return;
    for (auto& m : m_meter)
        m.setSampleframes(n);
    for (long i = 0; i < n; ++i) {
        // One draw serves both channels. It is added after the input gain, so it remains even when
        // that gain is 0.
        const double d = dither();
        double xL = inL[i] * m_inputGain + d;
        double xR = inR[i] * m_inputGain + d;
        if (m_analogMode == 0) {
            xL = filterMainClassA(xL, m_eq[0], m_stage[0]);
            xR = filterMainClassA(xR, m_eq[1], m_stage[1]);
        } else {
            xL = filterMainAnalog(xL, m_eq[0]);
            xR = filterMainAnalog(xR, m_eq[1]);
        }
        xL *= m_outputGain;
        xR *= m_outputGain;
        m_meter[0].setValue(xL);
        m_meter[1].setValue(xR);
        outL[i] = static_cast<float>(xL);
        outR[i] = static_cast<float>(xR);
    }
}

// Clears the meters alone; filter and stage states carry over into the next block.
void CVEQ::suspend() {
    for (auto& m : m_meter)
        m.clearVu();
}

float CVEQ::GetEqSwValue(int band) const {
    if (band == 1)
        return m_lowOn;
    if (band >= 2 && band <= 5)
        return m_bandOn[band - 2];
    if (band == 6)
        return m_highOn;
    return -1.0f;
}

float CVEQ::GetEqFreqValue(int band) const {
    if (band == 1)
        return static_cast<float>(m_lowFreq);
    if (band >= 2 && band <= 5)
        return static_cast<float>(m_bandFreq[band - 2]);
    if (band == 6)
        return static_cast<float>(m_highFreq);
    return -1.0f;
}

float CVEQ::GetEqLevValue(int band) const {
    if (band == 1)
        return static_cast<float>(m_lowGain);
    if (band >= 2 && band <= 5)
        return static_cast<float>(m_bandGain[band - 2]);
    if (band == 6)
        return static_cast<float>(m_highGain);
    return -1.0f;
}

// The low and high bands store no Q, so bands 1 and 6 also give -1.
float CVEQ::GetEqQValue(int band) const {
    if (band >= 2 && band <= 5)
        return static_cast<float>(m_bandQ[band - 2]);
    return -1.0f;
}

float CVEQ::_peak2db(double x) {
    if (!(x > kMeterFloor)) // also not a number
        return 0.0f;
    if (x >= 1.0)
        return 1.0f;
    // A peak of 0.5 is two steps below full scale: (-2 + 10.501) / 11 is about 0.77. Peaks under
    // roughly -31.6 dB come out negative and are held at 0.
    float a = static_cast<float>((20.0 * std::log10(x) / kDbPerMeterStep + kMeterOffset) / kMeterSteps);
    return a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a);
}
