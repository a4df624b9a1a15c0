#pragma once
// Dynamic limits of parameters: the members of gMinMaxProcTable. Each returns the minimum, or the
// maximum when wantMax is set; rec.value holds the row's static limit of the same side.

#include "ProcTypes.h"

#define K9_MINMAX_PROC(name) int32_t name(CElement** elements, ElemParamRec* rec, bool wantMax)

K9_MINMAX_PROC(CascadeInPortSelMinMaxProc);
K9_MINMAX_PROC(CascadeToMinMaxProc);
K9_MINMAX_PROC(ClearUndoMinMaxProc);
K9_MINMAX_PROC(CompStartOffsetMinMaxProc);
K9_MINMAX_PROC(DateTimeMinMaxProc);
K9_MINMAX_PROC(DynaMinMaxProc);
K9_MINMAX_PROC(DynaTypeMinMaxProc);
K9_MINMAX_PROC(EditUndoMinMaxProc);
K9_MINMAX_PROC(EffParamMinMaxProc);
K9_MINMAX_PROC(ExcludeMinMaxProc);
K9_MINMAX_PROC(FaderStartMinMaxProc);
K9_MINMAX_PROC(FormInMinMaxProc);
K9_MINMAX_PROC(FormOutMinMaxProc);
K9_MINMAX_PROC(GPIInputMinMaxProc);
K9_MINMAX_PROC(LibNumMinMaxProc);
K9_MINMAX_PROC(LibVariantMinMaxProc);
K9_MINMAX_PROC(LocTime422MinMaxProc);
K9_MINMAX_PROC(PrefByteMinMaxProc);
K9_MINMAX_PROC(PrefMinMaxProc);
K9_MINMAX_PROC(RecallUndoChMinMaxProc);
K9_MINMAX_PROC(RecallUndoMinMaxProc);
K9_MINMAX_PROC(RecallUndoVariantMinMaxProc);
K9_MINMAX_PROC(StoreUndoMinMaxProc);
K9_MINMAX_PROC(TCEventTimeMinMaxProc);
K9_MINMAX_PROC(UserDefineMinMaxProc);

#undef K9_MINMAX_PROC

// The common form of the four undo-number limits: the library's entry range while its undo status
// has `statusMask`, else only its lowest entry.
int32_t UndoMinMaxProc(CElement** elements, uint16_t statusMask, uint32_t libraryKind, bool wantMax);

// Undo-status bits of a library.
enum : uint16_t {
    kUndoStatusStore = 0x1,
    kUndoStatusRecall = 0x2,
    kUndoStatusClear = 0x4,
    kUndoStatusEdit = 0x8,
};

// Days in a month less one; month 0 is January, `year` the full year.
int32_t LastDayOfMonth(uint32_t year, uint32_t month);
