#pragma once
// Cue jobs that the selection rules share.

#include "ProcTypes.h"

#include <cstdint>

class CElement;

namespace related {

// The steps of the cue engine for one cue switch, its self-write included (without the selection link).
void RunCueEngine(CElement** el, ElemParamRec* rec, uint32_t mask, bool selectionLink);
// Clears every cue, the stack and the cue indicators.
void SetupCueProcSub(CElement** el, uint32_t mask);
// Whether any switch of the eight cue elements is on.
bool AnyCueOn(CElement** el);

} // namespace related
