/*
 * Turns samples into two readings per block: a level, the mean of the square roots of the twice
 * low-passed squares, and a peak that jumps up at once and falls slowly. Both setValue forms feed
 * accumulate and share its running sum and peak; endBlock publishes the results.
 */
#include "VuMeter.h"

#include <cmath>

namespace {

constexpr double kDefaultRate = 44100.0;
constexpr double kVuCornerHz = 2.0;
constexpr double kPeakAttack = 1.0;
constexpr double kPeakRelease = 0.08;

} // namespace

MyVuMater::MyVuMater() : MyVuMater(kVuCornerHz, kDefaultRate) {}

MyVuMater::MyVuMater(double fs) : MyVuMater(kVuCornerHz, fs) {}

MyVuMater::MyVuMater(double cornerHz, double fs) : m_sampleRate(fs) {
    m_lp1.setDcfLPF(cornerHz, fs);
    m_lp2.setDcfLPF(cornerHz, fs);
}

void MyVuMater::setSampleRate(double fs) {
    m_sampleRate = fs;
    m_lp1.setCoefLPF(1, kVuCornerHz, fs);
    m_lp2.setCoefLPF(1, kVuCornerHz, fs);
}

// Needed before each block of the one-argument setValue, as endBlock neither reloads the count nor
// clears the sum.
void MyVuMater::setSampleframes(long n) {
    m_blockLength = n;
    m_remaining = n;
    m_sum = 0.0;
    m_blockPeak = 0.0;
}

void MyVuMater::accumulate(double x) {
    const double y = m_lp1.cal(m_lp2.cal(x * x));
    // A negative or NaN filter output counts as 0; a NaN would spoil the sum for the whole block.
    m_sum += std::sqrt(y > 0.0 ? y : 0.0);
    const double candidate = std::fabs(x);
    if (candidate > m_blockPeak)
        m_blockPeak = candidate;
}

void MyVuMater::endBlock(long length) {
    m_vu = length > 0 ? m_sum / length : 0.0;
    peakDCF(m_blockPeak);
    m_peakCopy = m_smoothedPeak;
}

void MyVuMater::setValue(double x) {
    accumulate(x);
    // A block ends when its count runs out; without an open block nothing ends.
    if (m_remaining > 0 && --m_remaining == 0)
        endBlock(m_blockLength);
}

void MyVuMater::setValue(double x, long remaining) {
    if (m_secondCount == 0) {
        m_secondLength = remaining;
        m_sum = 0.0;
        m_blockPeak = 0.0;
    }
    accumulate(x);
    ++m_secondCount;
    if (remaining <= 0) {
        endBlock(m_secondLength > 0 ? m_secondLength : m_secondCount);
        m_secondCount = 0;
    }
}

void MyVuMater::peakDCF(double v) {
    m_attack = kPeakAttack;
    m_release = kPeakRelease;
    // After a peak of 1.0, silent blocks give 0.92, then 0.8464; a louder v is reached in one
    // step.
    m_smoothedPeak += (v - m_smoothedPeak) * (v > m_smoothedPeak ? m_attack : m_release);
}

void MyVuMater::clearVu() {
    m_lp1.clearDelay();
    m_lp2.clearDelay();
    m_smoothedPeak = 0.0;
}

void MyVuMater::setVuDelay() {
    m_lp1.setDelay(1.0);
    m_lp2.setDelay(1.0);
}
