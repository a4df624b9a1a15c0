// Computed defaults of parameters.
#include "ProcTypes.h"

// Returns 0, which CElement::GetIndParamDefault then clamps to the limits of the parameter. Table
// slot 0 is not called, since HasDefaultProc takes index 0 to mean the descriptor's own default.
int32_t DummyDefaultProc(CElement**, CLibraryBase**, uint32_t, uint32_t, uint32_t) {
    return 0;
}

const DefaultProc gDefaultProcTable[kDefaultProcCount] = {
    DummyDefaultProc, DummyDefaultProc, DummyDefaultProc, DummyDefaultProc, DummyDefaultProc,
    DummyDefaultProc, DummyDefaultProc, DummyDefaultProc, DummyDefaultProc, DummyDefaultProc,
    DummyDefaultProc, DummyDefaultProc, DummyDefaultProc, DummyDefaultProc, DummyDefaultProc,
    DummyDefaultProc, DummyDefaultProc, DummyDefaultProc, DummyDefaultProc, DummyDefaultProc,
};
