#pragma once

#include "GraphTables.h"

#include <cstdint>
#include <vector>

// One reverb kind's level envelope (attack ramp, then exponential release segments, stored in dB at 1 ms
// resolution) and the time warp that the reverb parameters put on it. Times are in ms.
class RevLine {
public:
    using AttackCurve = graphtab::AttackCurve;
    using ReleaseCurve = graphtab::ReleaseCurve;

    static constexpr int kBands = 3; // 100 Hz, 1 kHz, 10 kHz
    static constexpr long kSegmentSamples = 4000;

    RevLine() = default;

    // Building.
    void SetEnvelope(const AttackCurve* attack, const ReleaseCurve* release, std::int16_t segments);
    void SetAtkMaxAdress();
    void SetReleaseRate();
    void SetBaseRevTime(std::int16_t kind, std::int16_t roomSize, std::int16_t timeIndex);
    void SetBaseDecayInit(std::int16_t decay);
    void setSampleRate(float fs) { m_sampleRate = fs; }

    // Parameters, each followed by the time warp.
    void SetReverbTime(std::int16_t timeIndex);
    void SetDecayTime(std::int16_t decay);
    void SetRoomSize(std::int16_t roomSize);
    void SetBandGain(int band, float gain);
    void SetInitialDelay(float ms) { m_initialDelay = ms; }
    void SetHighRatio(std::int16_t ratio) { m_highRatio = ratio; }
    void SetLowRatio(std::int16_t ratio) { m_lowRatio = ratio; }
    void CalcRatio();

    // Levels in dB: a band's envelope at display time t after the initial delay, and the raw envelope.
    float GetEnvelope(int band, float t) const;
    float CalcEnvelope(float ms) const;

    // Handle positions on the display time axis.
    float GetInitialDelayEditNob() const;
    float GetReverbTimeEditNob() const;
    float GetDecayEditNob() const;
    float GetIRoomSizeEditNob() const;
    float GetHighRatioNob() const;
    float GetLowRatioNob() const;

    // Parameter values from a display time.
    static int initialDelayParam(double x);
    int GetInitialDelayParam(double x) const { return initialDelayParam(x); }
    int GetReverbTimeParam(double x) const;
    int GetRoomSizeParam(double x) const;
    float GetRoomSizeParam_Float(double x) const;
    int GetHighRatioParam(double x) const;
    float GetHighRatioParam_Float(double x) const;
    int GetLowRatioParam(double x) const;
    float GetLowRatioParam_Float(double x) const;
    int GetDecayParam(double x) const;

    long envelopeLength() const { return m_length; }
    const std::vector<float>& envelope() const { return m_table; }
    float knee() const { return m_knee; }
    float attackEnd() const { return m_attackEnd; }
    float attackRatio() const { return m_attackRatio; }
    float referenceReverbTime() const { return m_refRevTime; }
    float releaseRate() const { return m_releaseRate; }
    float initialDelay() const { return m_initialDelay; }
    int reverbTimeMs() const { return m_reverbTime; }
    float bandSlope(int band) const { return m_bandSlope[band]; }
    float bandIntercept(int band) const { return m_bandIntercept[band]; }
    float attackSlope() const { return m_attackSlope; }
    std::int16_t kind() const { return m_kind; }

private:
    double amplitudeAt(long e) const;
    double unroundedRatio(double x) const; // (x - initial delay) / T * 10

    long m_length = 0;
    float m_attackEnd = 0;
    const AttackCurve* m_attack = nullptr;
    const ReleaseCurve* m_release = nullptr;
    std::int16_t m_segments = 0;
    std::vector<float> m_table;
    float m_attackSlope = 1.0f;
    float m_bandSlope[kBands] = {1.0f, 1.0f, 1.0f};
    float m_bandIntercept[kBands] = {0, 0, 0};
    float m_knee = 0;
    float m_releaseRate = 0;
    float m_initialDelay = 0;
    std::int16_t m_timeIndex = 0, m_roomSize = 0, m_decay = 0, m_highRatio = 10, m_lowRatio = 10;
    float m_refRevTime = 0;
    float m_attackEndCopy = 0;
    float m_attackRatio = 0;
    float m_sampleRate = 44100.0f;
    std::int16_t m_kind = 0, m_refTimeIndex = 0, m_refRoomSize = 0, m_refDecay = 0;
    float m_bandGain[kBands] = {1.0f, 1.0f, 1.0f}; // 100 Hz, 1 kHz, 10 kHz
    int m_reverbTime = 0;                          // T of the current parameters, ms
};
