#pragma once
// The console's global paste buffer. For now only what the memory root calls.

#include <cstdint>

class CMixerMemory;

class CGlobalPaste {
public:
    explicit CGlobalPaste(CMixerMemory* memory) : mMemory(memory) {}
    CGlobalPaste(const CGlobalPaste&) = delete;
    CGlobalPaste& operator=(const CGlobalPaste&) = delete;
    virtual ~CGlobalPaste() = default;

    virtual int16_t Initialize();

protected:
    CMixerMemory* mMemory;
};
