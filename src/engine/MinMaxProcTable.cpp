// Dynamic limits of parameters.
#include "ProcTypes.h"

// GetIndParamMin passes false as the last argument and GetIndParamMax passes true. Both get 0
// here, so a parameter whose minMaxProc selects this entry has the range 0 to 0.
int32_t DummyMinMaxProc(CElement**, ElemParamRec*, bool) {
    return 0;
}

const MinMaxProc gMinMaxProcTable[kMinMaxProcCount] = {
    DummyMinMaxProc, DummyMinMaxProc, DummyMinMaxProc, DummyMinMaxProc, DummyMinMaxProc, DummyMinMaxProc,
    DummyMinMaxProc, DummyMinMaxProc, DummyMinMaxProc, DummyMinMaxProc, DummyMinMaxProc, DummyMinMaxProc,
    DummyMinMaxProc, DummyMinMaxProc, DummyMinMaxProc, DummyMinMaxProc, DummyMinMaxProc, DummyMinMaxProc,
    DummyMinMaxProc, DummyMinMaxProc, DummyMinMaxProc, DummyMinMaxProc, DummyMinMaxProc, DummyMinMaxProc,
    DummyMinMaxProc, DummyMinMaxProc,
};
