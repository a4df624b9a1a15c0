#pragma once

#include "Filter.h"
#include "RevLine.h"

#include <cstdint>

// The reverb curve model: the three kinds' envelopes, the reverb time over frequency and the effect's
// filter response, from the reverb parameters. Every setter clamps its argument into its range.
class RevShape {
public:
    enum Kind { kHall = 0, kRoom = 1, kPlate = 2 };

    RevShape();

    void SetReverbType(int kind);
    void SetReverbTime_param(int index);
    void SetInitialDelay_param(int tenthsMs);
    void SetRoomSize(int size);
    void SetDecay(int decay);
    void SetHighRatio_param(int ratio);
    void SetLowRatio_param(int ratio);
    void SetLowFreq_param(int index);
    void SetHPF_param(int index);
    void SetLPF_param(int index);
    void SetDiffusion(int diffusion);
    void SetMix(int mix);

    // One band's envelope in dB, pointCount() values.
    void GetEnvelopeLine(float* values, int band) const;
    void GetEnvelopeLine(int band, float* values) const { GetEnvelopeLine(values, band); }
    // The high-pass plus low-pass response in dB over a logarithmic sweep from 20 Hz.
    void GetFilterCurve(float* values, long count) const;
    // The reverb time in ms (plus the initial delay) over the same sweep.
    void GetReverbTimeCurve(float* values, long count) const;
    float GetDecayEditNob() const;
    void SetRevTimeRatio();

    long pointCount() const { return m_pointCount; }
    // The visible time span (ms) and the points of an envelope line across it.
    void SetSpan(float ms) { m_span = ms > 0 ? ms : m_span; }
    void SetPointCount(long count) { m_pointCount = count > 0 ? count : m_pointCount; }
    float span() const { return m_span; }
    const RevLine& currentLine() const { return *m_current; }
    const RevLine& line(int kind) const { return m_lines[kind]; }
    std::int16_t kind() const { return m_kind; }
    std::int16_t timeIndex() const { return m_timeIndex; }
    std::int16_t initialDelayParam() const { return m_initialDelayParam; }
    std::int16_t diffusion() const { return m_diffusion; }
    std::int16_t roomSize() const { return m_roomSize; }
    std::int16_t decay() const { return m_decay; }
    std::int16_t hpfIndex() const { return m_hpf; }
    std::int16_t lpfIndex() const { return m_lpf; }
    std::int16_t highRatio() const { return m_highRatio; }
    std::int16_t lowRatio() const { return m_lowRatio; }
    std::int16_t lowFreqIndex() const { return m_lowFreqIndex; }
    std::int16_t mix() const { return m_mix; }
    float lowFrequency() const { return m_lowFreq; }
    const FILTER& highShelf() const { return m_highShelf; }
    const FILTER& lowShelf() const { return m_lowShelf; }
    const FILTER& hpf() const { return m_hpfFilter; }
    const FILTER& lpf() const { return m_lpfFilter; }

private:
    void designLowShelf();
    float sweepFrequency(long i, long count) const;

    std::int16_t m_kind = 0, m_timeIndex = 0, m_initialDelayParam = 0, m_diffusion = 0, m_roomSize = 0,
                 m_decay = 0;
    std::int16_t m_hpf = 0, m_lpf = 0, m_highRatio = 0, m_lowRatio = 0, m_lowFreqIndex = 0, m_mix = 0;
    float m_span = 800.0f;
    long m_pointCount = 1024;
    double m_sampleRate = 44100.0;
    float m_initialDelay = 0, m_hpfFreq = 0, m_lpfFreq = 0, m_lowFreq = 0;
    RevLine m_lines[3];
    RevLine* m_current = &m_lines[0];
    FILTER m_hpfFilter;
    FILTER m_lpfFilter;
    FILTER m_highShelf;
    FILTER m_lowShelf;
};
