#pragma once

#include <complex>
#include <vector>

// Building blocks of the higher-order filter designs: analogue prototypes as poles, zeros and gain, their
// frequency transformations on the pre-warped axis, and the bilinear transform into digital sections.

struct Biquad {
    double b0 = 0, b1 = 0, b2 = 0, f1 = 0, f2 = 0; // y = b0 x + b1 x1 + b2 x2 + f1 y1 + f2 y2
};

struct FirstOrderSection {
    double b0 = 0, b1 = 0, f1 = 0; // y = b0 x + b1 x1 + f1 y1
};

struct AnalogZpk {
    std::vector<std::complex<double>> zeros;
    std::vector<std::complex<double>> poles;
    double gain = 1.0;
};

struct DigitalSections {
    std::vector<Biquad> biquads;
    bool hasFirstOrder = false;
    FirstOrderSection firstOrder;
};

// Low-pass prototypes with their edge at 1 rad/s.
AnalogZpk butterworthPrototype(int order);
// Pass-band ripple r dB; the gain at the edge is -r dB.
AnalogZpk chebyshevPrototype(int order, double rippleDb);
// Stop-band attenuation a dB, reached at the edge.
AnalogZpk inverseChebyshevPrototype(int order, double attenuationDb);

AnalogZpk lowpassToLowpass(const AnalogZpk& lp, double w);
AnalogZpk lowpassToHighpass(const AnalogZpk& lp, double w);
// Each low-pass pole (and zero) becomes the two band-pass ones around the centre w0 with width bw.
AnalogZpk BpfCoefTrans(const AnalogZpk& lp, double w0, double bw);
// The band-stop counterpart.
AnalogZpk BuboCoefTrans(const AnalogZpk& lp, double w0, double bw);

// Bilinear transform with s = (1 - z^-1)/(1 + z^-1) (the frequencies already pre-warped), grouped into
// second-order sections of conjugate pairs and one first-order section for a leftover real pole.
DigitalSections bilinearSections(const AnalogZpk& analog);

// The digital section of the prototype with denominator s^2 + a s + b in the pre-warped variable:
// out = b0, b1, b2, f1, f2 (high-pass numerator s^2, low-pass numerator 1, both unscaled).
void HpfCoefToZet(double a, double b, double out[5]);
void LpfCoefToZet(double a, double b, double out[5]);
