#pragma once

#include "EqTypes.h"

// The band routines: each adds one band's stored shape to a curve (add true) or subtracts it (add false).
// They return false, leaving the curve unchanged, when the tables hold no shape for the band's indexes;
// otherwise, and when the band is skipped (off, bypassed, or a gain of 0 where the gain scales it), true.

bool Add_FlatShape(T_EQ_GAINCURVE& curve, const T_EQ_BAND& band, bool add);
bool Add_PEQShape(T_EQ_GAINCURVE& curve, const T_EQ_BAND& band, bool add);
bool Add_HPFShape(T_EQ_GAINCURVE& curve, const T_EQ_BAND& band, bool add);
bool Add_LPFShape(T_EQ_GAINCURVE& curve, const T_EQ_BAND& band, bool add);
bool Add_HighShelvingShape(T_EQ_GAINCURVE& curve, const T_EQ_BAND& band, bool add);
bool Add_LowShelvingShape(T_EQ_GAINCURVE& curve, const T_EQ_BAND& band, bool add);
bool Add_NotchShape(T_EQ_GAINCURVE& curve, const T_EQ_BAND& band, bool add);
bool Add_BPFParallelShape(T_EQ_GAINCURVE& curve, const T_EQ_BAND& band, bool add);

using EqBandRoutine = bool (*)(T_EQ_GAINCURVE&, const T_EQ_BAND&, bool);

// The routines by band type 0 to 7.
extern const EqBandRoutine kEqBandRoutines[kEqTypeCount];
