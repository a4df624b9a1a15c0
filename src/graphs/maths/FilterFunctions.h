#pragma once

// Mappings of control values and sample rates shared by the graph models.

// lo + x * (hi - lo)
double float2lin(double x, double lo, double hi);
// The integer part of n * x, but at most n - 1.
long float2int(double x, long n);
// 0 at x = 0, 1 at x = 1, exponential in between over a range of r dB (single precision).
float float2expz(float x, float r);
// A piecewise-linear 2^(16 (x - 1)) for x in 0..1 (x is limited to that range).
double ExpLinCoef(double x);
// 0 to 3 for the nearest of 44.1, 48, 88.2 and 96 kHz (limits at the geometric means of neighbours).
int getFSid(double fs);
