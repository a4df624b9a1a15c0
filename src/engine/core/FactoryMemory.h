#pragma once

#include "CMixerMemory.h"
#include "MemoryGlobal.h"

// A memory with buffers of its own, built from the built-in tables and reset to its factory state,
// with the fader dB table handed over: what benchmarks, fuzz targets and tests start from, and the
// editor's model of the console's memory.
class FactoryMemory {
public:
    FactoryMemory();
    FactoryMemory(const FactoryMemory&) = delete;
    FactoryMemory& operator=(const FactoryMemory&) = delete;

    CMixerMemory& memory() { return mMemory; }

private:
    MemoryBuffers mBuffers;
    MemoryGlobal mGlobal = mBuffers.Global();
    CMixerMemory mMemory;
};
