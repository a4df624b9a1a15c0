#pragma once

#include <complex>

// A second-order band-pass BP = b (1 - z^-2)/(1 + a1 z^-1 + a2 z^-2) with the numbers that make a peaking
// band of it: boost 1 + c BP, cut 1/(1 + c BP), c = 10^(|G|/20) - 1, so that a cut is the exact inverse
// of the boost of the same size.
class FILTER2PEQ {
public:
    enum Mode : long { kNone = 0, kCut = 1, kBoost = 2, kFlat = 3 };

    FILTER2PEQ() = default;

    // Fresh zeroed coefficients and state; the order is always 2.
    void _setOrder(long unused);
    // Designs the band-pass at f (with Q narrowed near the top of the band) and the boost or cut of G dB.
    void setCoefBPF_C(double f, double fs, double Q, double G);
    // Copies order, mode, c, b c and the coefficients of another section, not its state.
    void setCoefByCopy(const FILTER2PEQ* other);

    std::complex<double> response_bpf(double f, double fs) const;
    double power_boost(double f, double fs, double c) const;
    double power_cut(double f, double fs, double c) const;

    // Sample processing of the band-pass.
    void dlyupdate_bpf(double x);
    double cal_boost(double x) const;
    double cal_cut() const;

    long order() const { return m_order; }
    long mode() const { return m_mode; }
    double gainFactor() const { return m_c; }  // c
    double directTerm() const { return m_bc; } // b c
    double a1() const { return m_coef[0]; }
    double a2() const { return m_coef[1]; }
    double b() const { return m_coef[2]; }
    // The Q that setCoefBPF_C designs for a requested Q at f.
    static double narrowedQ(double f, double fs, double Q);

private:
    double m_state[4] = {0, 0, 0, 0}; // the last two outputs, the last two inputs times b
    double m_coef[3] = {0, 0, 0};     // a1, a2, b
    long m_order = 2;
    long m_mode = kNone;
    double m_c = 0.0;
    double m_bc = 0.0;
};
