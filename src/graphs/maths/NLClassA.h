#pragma once

#include "Filter.h"

#include <cstdint>

// The saturating stage of one channel of the vintage equaliser: an optional low-shelf emphasis around a
// soft clipper, a transistor-like saturation and a square-law blend.
class CNLClassA {
public:
    CNLClassA() = default;

    double cal(double x);
    static double TrSat(double x);
    double Square(double x) const;

    // Emphasis: a low-shelf cut of g dB before the clipper and the matching boost after it.
    void setLsvCoef(double f, double g, double fs);
    void setSqMix(double m) { m_sqMix = m; }
    void setTapeSw(std::int16_t on) { m_tapeSw = on; }
    void setTrSw(std::int16_t on) { m_trSw = on; }
    void setNLSampleRate(double fs) { m_sampleRate = fs; }

    double sampleRate() const { return m_sampleRate; }
    double emphasisGain() const { return m_emphasisGain; }
    double sqMix() const { return m_sqMix; }
    std::int16_t tapeSw() const { return m_tapeSw; }
    std::int16_t trSw() const { return m_trSw; }

private:
    double m_sampleRate = 44100.0;
    FILTER m_preEmphasis;
    FILTER m_deEmphasis;
    double m_sqMix = 0.0;
    double m_emphasisGain = 0.0;
    std::int16_t m_tapeSw = 0; // 0: stage active
    std::int16_t m_trSw = 0;   // 0: stage active
};
