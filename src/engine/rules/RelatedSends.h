#pragma once
// Send rules that the recall procedures use on their own.

#include "ProcTypes.h"

#include <cstdint>

class CElement;

// The send rules of one input send; with `skipBusRules` the bus type and the bus pair are not applied.
bool InputToMixProc(CElement** el, ElemParamRec* rec, uint32_t mask, bool skipBusRules);
bool InputToMatrixProc(CElement** el, ElemParamRec* rec, uint32_t mask, bool skipBusRules);
// The pair rule of the send bits: a changed bit of a paired bus (bits firstBit to firstBit + count - 1)
// carries its partner's bit with it in the record's value.
void MixMatrixSelectorMaskAdjuster(CElement** el, ElemParamRec* rec, uint32_t firstBit, uint32_t count,
                                   uint32_t pairElement);
