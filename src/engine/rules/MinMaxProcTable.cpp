// Dynamic limits of parameters.
#include "ProcTypes.h"
#include "MinMaxProcs.h"

// Fills entry 0 of the table below, so that index still has a callable procedure; it ignores its
// arguments and gives 0 for both limits.
int32_t DummyMinMaxProc(CElement**, ElemParamRec*, bool) {
    return 0;
}

// An entry's position is its index, so inserting or moving a line shifts the others. An
// initialiser beyond kMinMaxProcCount fails to compile, while a missing one leaves an empty entry
// at the end.
const MinMaxProc gMinMaxProcTable[kMinMaxProcCount] = {
    DummyMinMaxProc,
    CascadeInPortSelMinMaxProc,  // 1
    CascadeToMinMaxProc,         // 2
    ClearUndoMinMaxProc,         // 3
    CompStartOffsetMinMaxProc,   // 4
    DateTimeMinMaxProc,          // 5
    DynaMinMaxProc,              // 6
    DynaTypeMinMaxProc,          // 7
    EditUndoMinMaxProc,          // 8
    EffParamMinMaxProc,          // 9
    ExcludeMinMaxProc,           // 10
    FaderStartMinMaxProc,        // 11
    FormInMinMaxProc,            // 12
    FormOutMinMaxProc,           // 13
    GPIInputMinMaxProc,          // 14
    LibNumMinMaxProc,            // 15
    LibVariantMinMaxProc,        // 16
    LocTime422MinMaxProc,        // 17
    PrefByteMinMaxProc,          // 18
    PrefMinMaxProc,              // 19
    RecallUndoChMinMaxProc,      // 20
    RecallUndoMinMaxProc,        // 21
    RecallUndoVariantMinMaxProc, // 22
    StoreUndoMinMaxProc,         // 23
    TCEventTimeMinMaxProc,       // 24
    UserDefineMinMaxProc,        // 25
};
