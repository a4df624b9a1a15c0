// Write exceptions: refusals and redirections of single writes.
#include "ProcTypes.h"

// A result of 0 lets CElement::SetIndParam go on with the write, and the record stays as it was,
// so element, channel, parameter and value are not redirected. Non-zero results end the write
// there.
int16_t DummyExceptionProc(CElement**, ElemParamRec*, uint32_t) {
    return 0;
}

// Indexed by ParamDesc::exceptionProc, where 0 means no procedure. SetIndParam checks the index
// against kExceptionProcCount but not the entry, so a slot left out of this list would be a null
// pointer that gets called.
const ExceptionProc gExceptionProcTable[kExceptionProcCount] = {
    DummyExceptionProc, DummyExceptionProc, DummyExceptionProc, DummyExceptionProc, DummyExceptionProc,
    DummyExceptionProc, DummyExceptionProc, DummyExceptionProc, DummyExceptionProc, DummyExceptionProc,
    DummyExceptionProc, DummyExceptionProc, DummyExceptionProc, DummyExceptionProc, DummyExceptionProc,
    DummyExceptionProc, DummyExceptionProc, DummyExceptionProc, DummyExceptionProc, DummyExceptionProc,
    DummyExceptionProc, DummyExceptionProc, DummyExceptionProc, DummyExceptionProc, DummyExceptionProc,
    DummyExceptionProc, DummyExceptionProc, DummyExceptionProc, DummyExceptionProc, DummyExceptionProc,
    DummyExceptionProc, DummyExceptionProc, DummyExceptionProc, DummyExceptionProc, DummyExceptionProc,
    DummyExceptionProc, DummyExceptionProc, DummyExceptionProc, DummyExceptionProc, DummyExceptionProc,
    DummyExceptionProc, DummyExceptionProc, DummyExceptionProc, DummyExceptionProc, DummyExceptionProc,
    DummyExceptionProc, DummyExceptionProc, DummyExceptionProc, DummyExceptionProc, DummyExceptionProc,
    DummyExceptionProc, DummyExceptionProc, DummyExceptionProc, DummyExceptionProc, DummyExceptionProc,
    DummyExceptionProc, DummyExceptionProc, DummyExceptionProc, DummyExceptionProc,
};
