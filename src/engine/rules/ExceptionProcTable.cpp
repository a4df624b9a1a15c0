// Write exceptions: refusals and redirections of single writes.
#include "ProcTypes.h"
#include "ExceptionProcs.h"

// Returns 0 and leaves the record untouched, so the write goes on exactly as it came. It fills
// rows 0 and 14 of the table below, so an index with no rule can be called like any other and
// needs no null test. The table is positional: a row inserted or removed in the middle gives every
// later index a different rule, and the number comments do not guard against that. Rows 37 and 39
// end in ChTable33ExceptionProc, rows 50 and 51 in ChTable48ExceptionProc, which have no rows
// themselves.
int16_t DummyExceptionProc(CElement**, ElemParamRec*, uint32_t) {
    return 0;
}

// Index 14 names no rule of its own: every write is accepted.
const ExceptionProc gExceptionProcTable[kExceptionProcCount] = {
    DummyExceptionProc,
    WK370ExceptionProc,             // 1
    WK370GainExceptionProc,         // 2
    WK370HostIDExceptionProc,       // 3
    BackupFaderExceptionProc,       // 4
    BackupPanExceptionProc,         // 5
    BalanceExceptionProc,           // 6
    CueDCAExceptionProc,            // 7
    CueInputExceptionProc,          // 8
    CueKeyInExceptionProc,          // 9
    CueMatrixExceptionProc,         // 10
    CueMixExceptionProc,            // 11
    CueStereoExceptionProc,         // 12
    DelayExceptionProc,             // 13
    DummyExceptionProc,             // 14
    EffectTypeExceptionProc,        // 15
    FxReturnExceptionProc,          // 16
    GEQAvailableExceptionProc,      // 17
    GEQFlexExceptionProc,           // 18
    GEQGainExceptionProc,           // 19
    GEQLinkExceptionProc,           // 20
    GPICalibSelExceptionProc,       // 21
    GainExceptionProc,              // 22
    GroupID_InputExceptionProc,     // 23
    InhibitExceptionProc,           // 24
    InputCompPairExceptionProc,     // 25
    InputHAExceptionProc,           // 26
    InputPairExceptionProc,         // 27
    MIDIMessageExceptionProc,       // 28
    MatrixCompPairExceptionProc,    // 29
    MatrixSendExceptionProc,        // 30
    MixCompPairExceptionProc,       // 31
    MixSendExceptionProc,           // 32
    MixToStereoPanExceptionProc,    // 33
    MonitorDefineExceptionProc,     // 34
    Mul10ExceptionProc,             // 35
    OutEQExceptionProc,             // 36
    OutPortAttLevelExceptionProc,   // 37
    OutRackSrcExceptionProc,        // 38
    OutTrimLevelExceptionProc,      // 39
    PanModeExceptionProc,           // 40
    PasteFilterExceptionProc,       // 41
    PatchInInsertExceptionProc,     // 42
    PreviewExceptionProc,           // 43
    RackMountExceptionProc,         // 44
    RecallSafeInExceptionProc,      // 45
    RecallSafeMixExceptionProc,     // 46
    RecallSafeMtxExceptionProc,     // 47
    RecallSafeStExceptionProc,      // 48
    SetupWK370ExceptionProc,        // 49
    SetupOmniDelayExceptionProc,    // 50
    SetupOmniOutPhaseExceptionProc, // 51
    StInExceptionProc,              // 52
    StereoCompPairExceptionProc,    // 53
    SurrBusAssignExceptionProc,     // 54
    TimeCodeExceptionProc,          // 55
    UK_CurrentExceptionProc,        // 56
    UK_GuestExceptionProc,          // 57
    UserNameExceptionProc,          // 58
};
