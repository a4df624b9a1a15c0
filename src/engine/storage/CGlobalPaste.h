#pragma once
// The console's global paste buffer. For now only what the memory root calls.

#include "MemCallback.h"

#include <cstdint>

class CMixerMemory;

class CGlobalPaste {
public:
    explicit CGlobalPaste(CMixerMemory* memory) : mMemory(memory) {}
    CGlobalPaste(const CGlobalPaste&) = delete;
    CGlobalPaste& operator=(const CGlobalPaste&) = delete;
    virtual ~CGlobalPaste() = default;

    virtual int16_t Initialize();
    // Callback registration: the paste kind, or any kind, on the memory's stacks.
    virtual bool SetPasteCallbackProc(uint32_t mask, MemAPICallbackProc proc);
    virtual bool SetCallbackProc(uint32_t kind, uint32_t mask, MemAPICallbackProc proc);
    virtual bool RemoveCallbackProc(uint32_t kind, uint32_t mask, MemAPICallbackProc proc);

protected:
    CMixerMemory* mMemory;
};
