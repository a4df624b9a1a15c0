#pragma once

// Constants the curve calculations share.
constexpr double kPi = 3.14159265358979323846;
// The floor of every level in dB: a gain of zero reads as this rather than minus infinity.
constexpr double kSilenceDb = -100.0;
