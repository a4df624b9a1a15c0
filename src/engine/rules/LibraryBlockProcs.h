#pragma once
// Store and recall procedures of the channel, equaliser, dynamics, graphic-equaliser, effect and
// head-amp libraries and of the stored blocks: what an entry must not change, what context it
// carries, and the derived state repaired after a block arrives.

#include "ProcTypes.h"

#include <cstdint>

class CElement;

void InChPreStoreProc(CElement** el, LibParamRec* rec, uint32_t mask);
void OutChPreStoreProc(CElement** el, LibParamRec* rec, uint32_t mask);
void OutEQPreStoreProc(CElement** el, LibParamRec* rec, uint32_t mask);
void DynaPreStoreProc(CElement** el, LibParamRec* rec, uint32_t mask);
void EffectPreStoreProc(CElement** el, LibParamRec* rec, uint32_t mask);
void HAPreStoreProc(CElement** el, LibParamRec* rec, uint32_t mask);
void MIDIRemotePreStoreProc(CElement** el, LibParamRec* rec, uint32_t mask);
void InChPostStoreProc(CElement** el, LibParamRec* rec, uint32_t mask);

#define K9_RECALL_PROC(name)                                                                                 \
    void name(CElement** el, LibParamRec* rec, uint32_t mask, bool undo, bool applySafe)
K9_RECALL_PROC(InChPreRecallProc);
K9_RECALL_PROC(OutChPreRecallProc);
K9_RECALL_PROC(GEQPreRecallProc);
K9_RECALL_PROC(HAPreRecallProc);
K9_RECALL_PROC(SetupPreRecallProc);
K9_RECALL_PROC(GEQLeftPreRecallProc);
K9_RECALL_PROC(GEQRightPreRecallProc);
K9_RECALL_PROC(InChPostRecallProc);
K9_RECALL_PROC(OutChPostRecallProc);
K9_RECALL_PROC(OutEQPostRecallProc);
K9_RECALL_PROC(DynaPostRecallProc);
K9_RECALL_PROC(EffectPostRecallProc);
K9_RECALL_PROC(HAPostRecallProc);
K9_RECALL_PROC(SetupPostRecallProc);
K9_RECALL_PROC(UserDefinePostRecallProc);
K9_RECALL_PROC(TCEventPostRecallProc);
K9_RECALL_PROC(InEQColPostRecallProc);
K9_RECALL_PROC(MixEQColPostRecallProc);
K9_RECALL_PROC(MatrixEQColPostRecallProc);
K9_RECALL_PROC(StereoEQColPostRecallProc);
K9_RECALL_PROC(InDyna1ColPostRecallProc);
K9_RECALL_PROC(InDyna2ColPostRecallProc);
K9_RECALL_PROC(MixDynaColPostRecallProc);
K9_RECALL_PROC(MatrixDynaColPostRecallProc);
K9_RECALL_PROC(StereoDynaColPostRecallProc);
K9_RECALL_PROC(EffectColPostRecallProc);
K9_RECALL_PROC(UKGuestColPostRecallProc);
K9_RECALL_PROC(PrefAdminColPostRecallProc);
K9_RECALL_PROC(PrefGuestColPostRecallProc);
K9_RECALL_PROC(UdefAdminColPostRecallProc);
K9_RECALL_PROC(UdefGuestColPostRecallProc);
#undef K9_RECALL_PROC

// When the user level is `level`, every value of each source element into its destination.
void CopyElemParamsByUserLevel(CElement** el, uint32_t mask, int32_t level, const uint32_t (*pairs)[2],
                               uint32_t count);

constexpr uint32_t kInChImageSize = 328;
constexpr uint32_t kInChHAOffset = 28;
