#pragma once

#include "Filter.h"
#include "Filter2Peq.h"
#include "NLClassA.h"
#include "VuMeter.h"

#include <cstdint>
#include <random>

// The six filters of one channel: low, bands 2 to 5, high.
struct CEqAll {
    FILTER* low = nullptr;
    FILTER2PEQ* bands[4] = {};
    FILTER* high = nullptr;
};

// The vintage equaliser on the editor side: a low band, four peaking bands and a high band for two
// channels, with input and output gain, a clean (analogue) or saturating (class A) path and a VU meter per
// channel. Parameters are set by model index as physical values (Hz, dB, Q, types, on flags).
class CVEQ {
public:
    static constexpr int kParameterCount = 36;
    static constexpr int kPeakBands = 4;

    CVEQ();

    void setSampleRate(double fs);
    void setParameter(int index, float value);
    // The level in dB of the whole equaliser (part 0), the low filter (1), band 2 to 5 alone (2 to 5) or
    // the high filter (6) at frequency F (limited to 0.48 fs); 0 for any other part.
    double filterPower(double F, std::int16_t part) const;
    void DoProcess(const float* inL, const float* inR, float* outL, float* outR, long n);
    void suspend();
    void resume() {}

    // Band 1 is the low band, 2 to 5 the peaking bands, 6 the high band; -1 for any other band.
    float GetEqSwValue(int band) const;
    float GetEqFreqValue(int band) const;
    float GetEqLevValue(int band) const;
    float GetEqQValue(int band) const; // bands 2 to 5

    // Meter position 0..1 of a linear peak.
    static float _peak2db(double x);

    double sampleRate() const { return m_sampleRate; }
    std::int16_t analogMode() const { return m_analogMode; }
    std::int16_t lowType() const { return m_lowType; }
    std::int16_t highType() const { return m_highType; }
    double inputGain() const { return m_inputGain; }
    double outputGain() const { return m_outputGain; }
    const CNLClassA& stage(int channel) const { return m_stage[channel]; }
    const MyVuMater& meter(int channel) const { return m_meter[channel]; }
    const FILTER& lowFilter(int channel) const { return m_low[channel]; }
    const FILTER& highFilter(int channel) const { return m_high[channel]; }
    const FILTER2PEQ& band(int channel, int k) const { return m_peq[channel][k]; }

private:
    void resetBands();
    void FirstEQSet(FILTER& filter, double f, double fs, double g) const;
    void LastEQSet(FILTER& filter, double f, double fs, double g) const;
    void recomputeLow();
    void recomputeHigh();
    void recomputeBand(int k);
    void recomputeAll();
    void applyStages();
    double dither();
    double bandNetwork(double x, const CEqAll& eq, double& boost);
    double filterMainClassA(double x, const CEqAll& eq, CNLClassA& stage);
    double filterMainAnalog(double x, const CEqAll& eq);

    double m_sampleRate = 44100.0;
    std::int16_t m_analogMode = 0;
    double m_lowGain = 0, m_lowFreq = 0;
    std::int16_t m_lowType = 0, m_lowOn = 0;
    double m_bandGain[kPeakBands] = {}, m_bandQ[kPeakBands] = {}, m_bandFreq[kPeakBands] = {};
    std::int16_t m_bandOn[kPeakBands] = {};
    double m_highGain = 0, m_highFreq = 0;
    std::int16_t m_highType = 0, m_highOn = 0;
    double m_inputGain = 1.0, m_outputGain = 1.0;
    std::int16_t m_wholeSignal = 0;
    double m_emphasisFreq = 1000.0, m_emphasisGain = 0.0, m_sqMix = 0.0;
    double m_drive = 1.0, m_level = 1.0;
    std::int16_t m_tapeSw = 0, m_trSw = 0;

    FILTER m_low[2];
    FILTER2PEQ m_peq[2][kPeakBands];
    FILTER m_high[2];
    CEqAll m_eq[2];
    CNLClassA m_stage[2];
    MyVuMater m_meter[2];
    std::minstd_rand m_random; // the dither's own generator, so runs repeat exactly
};
