#include "CGlobalPaste.h"

#include "CMixerMemory.h"
#include "MemResult.h"

int16_t CGlobalPaste::Initialize() {
    return kMemOk;
}

bool CGlobalPaste::SetPasteCallbackProc(uint32_t mask, MemAPICallbackProc proc) {
    return SetCallbackProc(kCallbackGlobalPastePaste, mask, proc);
}

bool CGlobalPaste::SetCallbackProc(uint32_t kind, uint32_t mask, MemAPICallbackProc proc) {
    CStackedCallback* stack = mMemory ? mMemory->GetCallbackStack(kind) : nullptr;
    return stack && stack->SetCallback(mask, proc);
}

bool CGlobalPaste::RemoveCallbackProc(uint32_t kind, uint32_t mask, MemAPICallbackProc proc) {
    CStackedCallback* stack = mMemory ? mMemory->GetCallbackStack(kind) : nullptr;
    return stack && stack->RemoveCallback(mask, proc);
}
