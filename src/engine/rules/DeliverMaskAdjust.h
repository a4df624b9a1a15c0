#pragma once
// Corrections of the deliver masks after recall safe and focus recall have set them, where a
// per-channel decision would leave the console inconsistent: paired channels stay alike,
// surround buses follow the recalled mode, a protected channel keeps the head amp that feeds it
// and the output ports that carry its signal.

#include "ProcTypes.h"
#include "RecallTables.h"

#include <cstdint>

class CElement;

constexpr int32_t kMaxOutPatchNumber = kRecallMaxOutPatchNumber;
constexpr int32_t kFirstInputSourceCode = 31;
constexpr int32_t kLastInputSourceCode = 126;

// {element, first parameter, last parameter, pair element or 0} in one word.
using PairProcessParams = uint64_t;
constexpr PairProcessParams MakePairParams(uint32_t element, uint32_t first, uint32_t last, uint32_t pair) {
    return uint64_t(element & 0xFFFF) | (uint64_t(first & 0xFFFF) << 16) | (uint64_t(last & 0xFFFF) << 32) |
           (uint64_t(pair & 0xFFFF) << 48);
}

// Which channel an output source code belongs to and which mode bit protects its ports.
using OutPatchSafeJobTable = TRecallOutPatchSafeRow;
constexpr uint32_t kOutPatchSafeJobRows = kRecallOutPatchSafeRows;
extern const OutPatchSafeJobTable (&gOutPatchSafeJobTable)[kOutPatchSafeJobRows];

void AdjustDeliverMask(CElement** el, uint32_t mask, LibParamRec* rec);

void SetPairedDeliverMask(CElement** el, uint32_t channel, PairProcessParams params);
void SetInMixPairedDeliverMask(CElement** el, uint32_t mix, PairProcessParams params);
void SetDynamicsGEQDeliverMask(CElement** el, uint32_t element, uint32_t param, uint32_t channel,
                               uint32_t mask);
void SetDelayAttDeliverMask(CElement** el, uint32_t element, uint32_t param, uint32_t channel, uint32_t mask,
                            LibParamRec* rec);
void SetDeliverMaskOutPatchBySource(CElement** el, LibParamRec* rec, uint32_t inFlagElement,
                                    uint32_t outFlagElement, bool focus, uint32_t mask);
void SetDeliverMaskHASafe(CElement** el, LibParamRec* rec);
void OutPatchSafeJob(CElement** el, LibParamRec* rec);

bool OutPatchIsSafed(CElement** el, int32_t code);
bool SetDeliverMaskIfSafedByInPatch(CElement** el, uint32_t element, uint32_t param, uint32_t port,
                                    int32_t code);
bool OutPatchSafeJob_Sub(uint32_t element, CElement** el, const OutPatchSafeJobTable& row, int32_t code,
                         uint32_t port, uint32_t param);

// The four output-port elements, each parameter of each channel one port.
constexpr uint32_t kNumOutPortElements = 4;
extern const uint32_t kOutPortElements[kNumOutPortElements];
