#pragma once
// The memory built from the built-in tables once per test binary, as its owner builds it:
// Initialize, a full power-on reset, the fader dB table handed over and one callback
// registered on every stack with the mask 0x7ef.

#include "CMixerMemory.h"

#include <cstdint>

CMixerMemory& SharedMemory();
// The fader dB table the memory interface hands over: 1,024 ascending values in dB x 100.
const int16_t* TestFaderDbTable();
// Brings the shared memory back to its factory state, with clean planes and no recorded callbacks.
void ResetSharedMemory();
