#pragma once
// Write exceptions: the members of gExceptionProcTable and the further members of the family. Each
// receives the write's record, its value already inside the current limits, and returns 0 to go on
// with the record as it left it, or the code that refuses the write (-19 drops it silently).

#include "ProcTypes.h"

#define K9_EXCEPTION_PROC(name) int16_t name(CElement** elements, ElemParamRec* rec, uint32_t mask)

K9_EXCEPTION_PROC(WK370ExceptionProc);
K9_EXCEPTION_PROC(WK370GainExceptionProc);
K9_EXCEPTION_PROC(WK370HostIDExceptionProc);
K9_EXCEPTION_PROC(BackupFaderExceptionProc);
K9_EXCEPTION_PROC(BackupPanExceptionProc);
K9_EXCEPTION_PROC(BalanceExceptionProc);
K9_EXCEPTION_PROC(CueDCAExceptionProc);
K9_EXCEPTION_PROC(CueInputExceptionProc);
K9_EXCEPTION_PROC(CueKeyInExceptionProc);
K9_EXCEPTION_PROC(CueMatrixExceptionProc);
K9_EXCEPTION_PROC(CueMixExceptionProc);
K9_EXCEPTION_PROC(CueStereoExceptionProc);
K9_EXCEPTION_PROC(DelayExceptionProc);
K9_EXCEPTION_PROC(EffectTypeExceptionProc);
K9_EXCEPTION_PROC(FxReturnExceptionProc);
K9_EXCEPTION_PROC(GEQAvailableExceptionProc);
K9_EXCEPTION_PROC(GEQFlexExceptionProc);
K9_EXCEPTION_PROC(GEQGainExceptionProc);
K9_EXCEPTION_PROC(GEQLinkExceptionProc);
K9_EXCEPTION_PROC(GPICalibSelExceptionProc);
K9_EXCEPTION_PROC(GainExceptionProc);
K9_EXCEPTION_PROC(GroupID_InputExceptionProc);
K9_EXCEPTION_PROC(InhibitExceptionProc);
K9_EXCEPTION_PROC(InputCompPairExceptionProc);
K9_EXCEPTION_PROC(InputHAExceptionProc);
K9_EXCEPTION_PROC(InputPairExceptionProc);
K9_EXCEPTION_PROC(MIDIMessageExceptionProc);
K9_EXCEPTION_PROC(MatrixCompPairExceptionProc);
K9_EXCEPTION_PROC(MatrixSendExceptionProc);
K9_EXCEPTION_PROC(MixCompPairExceptionProc);
K9_EXCEPTION_PROC(MixSendExceptionProc);
K9_EXCEPTION_PROC(MixToStereoPanExceptionProc);
K9_EXCEPTION_PROC(MonitorDefineExceptionProc);
K9_EXCEPTION_PROC(Mul10ExceptionProc);
K9_EXCEPTION_PROC(OutEQExceptionProc);
K9_EXCEPTION_PROC(OutPortAttLevelExceptionProc);
K9_EXCEPTION_PROC(OutRackSrcExceptionProc);
K9_EXCEPTION_PROC(OutTrimLevelExceptionProc);
K9_EXCEPTION_PROC(PanModeExceptionProc);
K9_EXCEPTION_PROC(PasteFilterExceptionProc);
K9_EXCEPTION_PROC(PatchInInsertExceptionProc);
K9_EXCEPTION_PROC(PreviewExceptionProc);
K9_EXCEPTION_PROC(RackMountExceptionProc);
K9_EXCEPTION_PROC(RecallSafeInExceptionProc);
K9_EXCEPTION_PROC(RecallSafeMixExceptionProc);
K9_EXCEPTION_PROC(RecallSafeMtxExceptionProc);
K9_EXCEPTION_PROC(RecallSafeStExceptionProc);
K9_EXCEPTION_PROC(SetupWK370ExceptionProc);
K9_EXCEPTION_PROC(SetupOmniDelayExceptionProc);
K9_EXCEPTION_PROC(SetupOmniOutPhaseExceptionProc);
K9_EXCEPTION_PROC(StInExceptionProc);
K9_EXCEPTION_PROC(StereoCompPairExceptionProc);
K9_EXCEPTION_PROC(SurrBusAssignExceptionProc);
K9_EXCEPTION_PROC(TimeCodeExceptionProc);
K9_EXCEPTION_PROC(UK_CurrentExceptionProc);
K9_EXCEPTION_PROC(UK_GuestExceptionProc);
K9_EXCEPTION_PROC(UserNameExceptionProc);
// Outside the table: channels that only the K9RX-48ES has.
K9_EXCEPTION_PROC(ChTable33ExceptionProc);
K9_EXCEPTION_PROC(ChTable48ExceptionProc);

#undef K9_EXCEPTION_PROC

// The cue rule: while fader-cue release is on, a channel whose fader is up cannot change its cue.
int16_t CueExceptionCommon(CElement** elements, ElemParamRec* rec, uint32_t faderElement,
                           uint32_t backupFaderElement);

// The fader position of 0 dB.
constexpr int32_t kFaderUnity = 823;
