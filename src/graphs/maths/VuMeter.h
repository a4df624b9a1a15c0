#pragma once

#include "Filter.h"

// VU ballistics of one channel: the mean of a doubly smoothed RMS over a block, and a peak with instant
// attack and slow release.
class MyVuMater {
public:
    MyVuMater();
    explicit MyVuMater(double fs);
    MyVuMater(double cornerHz, double fs);

    void setSampleRate(double fs);
    void setSampleframes(long n);
    void setValue(double x);
    void setValue(double x, long remaining);
    void peakDCF(double v);
    void clearVu();
    void setVuDelay();

    double vuValue() const { return m_vu; }
    double peakValue() const { return m_peakCopy; }
    double smoothedPeak() const { return m_smoothedPeak; }
    double sampleRate() const { return m_sampleRate; }

private:
    void accumulate(double x);
    void endBlock(long length);

    double m_sampleRate = 44100.0;
    double m_vu = 0.0;
    double m_sum = 0.0;
    long m_blockLength = 0;
    long m_remaining = 0;
    long m_secondLength = 0;
    long m_secondCount = 0; // samples of the open block of the two-argument setValue; 0: none open
    FILTER m_lp1;
    FILTER m_lp2;
    double m_blockPeak = 0.0;
    double m_smoothedPeak = 0.0;
    double m_peakCopy = 0.0;
    double m_attack = 1.0;
    double m_release = 0.08;
};
