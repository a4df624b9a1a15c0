#pragma once

#include "FilterSections.h"

#include <vector>

// The digital IIR filter of the graph models: second-order sections in cascade plus an optional first-order
// section, with the designs the graphs need and the power response they draw. f is the corner, centre or
// cut-off frequency in Hz, fs the sample rate, G a gain in dB, Q the quality factor.
class FILTER {
public:
    FILTER();
    explicit FILTER(long order);

    // Frees and reallocates zeroed sections for order / 2 (none for orders below 2); the first-order
    // section is in use for odd orders. Keeps the first-order state and coefficients. Returns the even order.
    long setOrder(long order);
    void clear();
    void clearDelay();
    void setDelay(double v);

    // Runs x through the first n / 2 sections, then the first-order section when in use.
    double cal(long n, double x);
    double cal(double x);
    double cal(long x);

    // 10 log10 |H|^2 at f; -100 where |H|^2 is not above 0.
    double power(double f, double fs) const;
    // Argument of the product of the second-order sections' responses at f (0 without sections).
    double phase(double f, double fs) const;

    // First-order shelves (B keeps the zero at f in a boost, A the pole) and their second-order forms.
    void setCoefLOWS_B(double f, double G, double fs);
    void setCoefLOWS_A(double f, double G, double fs);
    void setCoefLOWS(double f, double G, double fs);
    void setCoefLOWS(double f, double G, double fs, long kind); // kind 1: B, other: A
    void setCoefHIGS_B(double f, double G, double fs);
    void setCoefHIGS_A(double f, double G, double fs);
    void setCoefHIGS(double f, double G, double fs);
    void setCoefHIGS(double f, double G, double fs, long kind);
    void setCoefLOWS_2B(double f, double G, double fs);
    void setCoefLOWS_2A(double f, double G, double fs);
    void setCoefLOWS_2(double f, double G, double fs);
    void setCoefLOWS_2(double f, double G, double fs, long kind);
    void setCoefHIGS_2B(double f, double G, double fs);
    void setCoefHIGS_2A(double f, double G, double fs);
    void setCoefHIGS_2(double f, double G, double fs);
    void setCoefHIGS_2(double f, double G, double fs, long kind);
    // Peaking: PQ widens the boost (bandwidth set by Q at the gain's half), CQ keeps Q at the cut.
    void setCoefPDFPQ(double f, double fs, double G, double Q);
    void setCoef(double f, double fs, double G, double Q);
    void setCoefPDFCQ(double f, double fs, double G, double Q);
    void setCoefLPFQfct(double f, double Q, double fs);
    void setCoefBPFQfct(double f, double Q, double fs);
    void setCoefBPF_Q(double f, double Q, double fs);

    // Butterworth of any order; a change of order restarts the filter from silence.
    void setCoefHPF(long order, double f, double fs);
    void setCoefLPF(long order, double f, double fs);
    void setCoefHPF(double f, double fs);
    void setCoefLPF(double f, double fs);
    // One-pole smoothers (order 1).
    void setDcfLPF(double f, double fs);
    void setDcfLPF(double a);
    void setDcfHPF(double f, double fs);
    void setDcfHPF(double a);

    // Chebyshev type I (ripple r dB) and type II (stop band 96 - s/10 dB down from the edge f).
    void setCoefHPFChev(long order, double f, double r, double fs);
    void setCoefLPFChev(long order, double f, double r, double fs);
    void setCoefHPFIChev(long order, double f, double s, double fs);
    void setCoefLPFIChev(long order, double f, double s, double fs);
    // Band-pass and band-stop between fl and fh; the filter's order becomes twice the given order.
    void setCoefBPF(long order, double fl, double fh, double fs);
    void setCoefBEF(long order, double fl, double fh, double fs);
    void setCoefBPFChev(long order, double fl, double fh, double r, double fs);
    void setCoefBEFChev(long order, double fl, double fh, double r, double fs);
    void setCoefBPFIChev(long order, double fl, double fh, double s, double fs);
    void setCoefBEFIChev(long order, double fl, double fh, double s, double fs);

    long order() const { return m_order; }
    long evenOrder() const { return m_evenOrder; }
    bool hasFirstOrder() const { return m_firstOrderFlag != 0; }
    long sectionCount() const { return static_cast<long>(m_coef.size() / 5); }
    // b0, b1, b2, f1, f2 of a section; x1, x2, y1, y2 of its state.
    const double* sectionCoefficients(long k) const { return &m_coef[5 * k]; }
    const double* sectionState(long k) const { return &m_state[4 * k]; }
    // b0, b1, f1 and x1, y1 of the first-order section.
    const double* firstOrderCoefficients() const { return m_firstCoef; }
    const double* firstOrderState() const { return m_firstState; }

private:
    void makeOrder2();
    void makeOrder1();
    void restartAtOrder(long order);
    void setSection(long k, const double coef[5]);
    // Bilinear transform of a prototype given as {s^0, s^1, s^2} coefficients, s normalised to K.
    void setBilinear2(double K, const double num[3], const double den[3]);
    void setFirstOrderShelf(double f, double fs, const double row[4]);
    void setBoostOrCut(double f, double fs, double G, const double num[3], const double den[3]);
    void setDesign(long order, const AnalogZpk& analog);

    std::vector<double> m_state; // 4 per section
    std::vector<double> m_coef;  // 5 per section
    double m_firstState[2] = {0, 0};
    double m_firstCoef[3] = {0, 0, 0};
    long m_evenOrder = 0;
    long m_firstOrderFlag = 0;
    long m_order = 0;
};
