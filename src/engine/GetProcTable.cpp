// Computed reads of parameters.
#include "ProcTypes.h"

// Returning 0 makes CElement::GetIndParam take the value in the record, which it has preset to the
// stored one.
int16_t DummyGetProc(CElement**, ElemParamRec*) {
    return 0;
}

const GetProc gGetProcTable[kGetProcCount] = {
    DummyGetProc, DummyGetProc, DummyGetProc, DummyGetProc, DummyGetProc,
    DummyGetProc, DummyGetProc, DummyGetProc, DummyGetProc, DummyGetProc,
    DummyGetProc, DummyGetProc, DummyGetProc, DummyGetProc, DummyGetProc,
};
