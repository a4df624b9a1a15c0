// Computed defaults of parameters.
#include "ProcTypes.h"
#include "DefaultProcs.h"

// Entry 0 of the table: it ignores its arguments and yields 0, so index 0 can be called like the
// other entries.
int32_t DummyDefaultProc(CElement**, CLibraryBase**, uint32_t, uint32_t, uint32_t) {
    return 0;
}

// The position is the key, so a new function goes at the end; inserting one renumbers those behind
// it. With too few initialisers the remaining entries would be null pointers, with too many the
// table does not compile.
const DefaultProc gDefaultProcTable[kDefaultProcCount] = {
    DummyDefaultProc,
    CascadeInPortSelDefaultProc,    // 1
    CompStartOffsetDefaultProc,     // 2
    DynaDefaultProc,                // 3
    EffParamDefaultProc,            // 4
    EffTitleDefaultProc,            // 5
    EffTypeDefaultProc,             // 6
    IconInputChannelDefaultProc,    // 7
    IconMixChannelDefaultProc,      // 8
    LibNumDefaultProc,              // 9
    MIDIMessageDefaultProc,         // 10
    NameInputChannelDefaultProc,    // 11
    NameMatrixModuleDefaultProc,    // 12
    NameMixModuleDefaultProc,       // 13
    NameStereoOutModuleDefaultProc, // 14
    RackMountDefaultProc,           // 15
    SetupWK370DefaultProc,          // 16
    ToMatrixOnDefaultProc,          // 17
    ToMixOnDefaultProc,             // 18
    UndoNumDefaultProc,             // 19
};
