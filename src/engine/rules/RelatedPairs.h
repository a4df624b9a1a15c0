#pragma once
// Jobs of the pair, gang and output rules that other themes share.

#include "ProcTypes.h"

#include <cstdint>

class CElement;

namespace related {

// The copy a mix or matrix pair switched on makes from channel `ch` to its partner.
void PairOnCopy(CElement** el, uint32_t pairElement, uint32_t ch, uint32_t mask);
// The partner follows when the parameter is copied between partners and `pairElement` is on for the
// channel (read past any preview image for the current variant). True when the partner's write stored.
bool PairJob(CElement** el, const ElemParamRec& rec, uint32_t mask, uint32_t pairElement);
bool PairJobCurrent(CElement** el, const ElemParamRec& rec, uint32_t mask, uint32_t pairElement);

} // namespace related
