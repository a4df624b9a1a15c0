#pragma once
// Computed reads of parameters: the members of gGetProcTable. rec holds the address and the stored
// value; each returns 0 with rec.value as the value read.

#include "ProcTypes.h"

#define K9_GET_PROC(name) int16_t name(CElement** elements, ElemParamRec* rec)

K9_GET_PROC(BackupDCAFaderGetProc);
K9_GET_PROC(BackupInputFaderGetProc);
K9_GET_PROC(BackupInputPanGetProc);
K9_GET_PROC(BackupMatrixFaderGetProc);
K9_GET_PROC(BackupMixFaderGetProc);
K9_GET_PROC(BackupStereoFaderGetProc);
K9_GET_PROC(InputToMatrixPanGetProc);
K9_GET_PROC(InputToMixPanGetProc);
K9_GET_PROC(MonitorOutGetProc);
K9_GET_PROC(PatchInInsertGetProc);
K9_GET_PROC(ToMatrixGetProc);
K9_GET_PROC(ToMixGetProc);
K9_GET_PROC(TriggerParamGetProc);
K9_GET_PROC(UndoStatusGetProc);

#undef K9_GET_PROC
