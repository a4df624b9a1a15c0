// Computed reads of parameters.
#include "ProcTypes.h"
#include "GetProcs.h"

// Table of procedures that turn a stored value into the value read; entry 0 leaves the record as
// it is.
int16_t DummyGetProc(CElement**, ElemParamRec*) {
    return 0;
}

// Entries are found by position: moving one would send parameters to another procedure.
const GetProc gGetProcTable[kGetProcCount] = {
    DummyGetProc,
    BackupDCAFaderGetProc,    // 1
    BackupInputFaderGetProc,  // 2
    BackupInputPanGetProc,    // 3
    BackupMatrixFaderGetProc, // 4
    BackupMixFaderGetProc,    // 5
    BackupStereoFaderGetProc, // 6
    InputToMatrixPanGetProc,  // 7
    InputToMixPanGetProc,     // 8
    MonitorOutGetProc,        // 9
    PatchInInsertGetProc,     // 10
    ToMatrixGetProc,          // 11
    ToMixGetProc,             // 12
    TriggerParamGetProc,      // 13
    UndoStatusGetProc,        // 14
};
