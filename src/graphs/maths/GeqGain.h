#pragma once

#include "EqTypes.h"

struct GeqResult {
    bool changed = false;
    T_GEQ_DATASET* previous = nullptr; // the previous record that was used
};

// Brings the curve from the state the previous record describes to the state of next, subtracting and
// re-adding only the elements that changed, and copies next's values in use into the previous record.
// Without a previous record the module's own one is reset to zeros and the curve rebuilt. A change of the
// band count or a lower notch count rebuilds as well. An unusable curve (see Calc_EQGain) is left alone and
// reported unchanged. Not re-entrant (shared default record).
GeqResult Calc_GEQGain(T_EQ_GAINCURVE& curve, T_GEQ_DATASET* previous, const T_GEQ_DATASET& next,
                       bool rebuild);

// The graphic equaliser's band count for a record's value (7 or 15, anything else 31) and the Q index that a
// band gain takes.
int geqBandCount(int recordValue);
int geqQIndex(int bandCount, std::int32_t gain);
