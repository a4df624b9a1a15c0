#pragma once

#include "EqTypes.h"

// Sets every point of the curve to 0 and adds the bands, group by group. Returns false when a band of an
// evaluated group has a type above 7; then the points hold what the groups before it added. A curve of
// no point or more than 571, a null point array, a reversed frequency span, more than 16 bands or a group
// id of 16 or more are refused with false before anything is written. Not re-entrant (shared scratch).
bool Calc_EQGain(T_EQ_GAINCURVE& curve, const T_EQ_DATASET& bands);

// Linear gain of a curve value (2^(x/3072)), through lin_table within +-1800 steps of 1/600 octave.
double eqLinearGain(int value);
