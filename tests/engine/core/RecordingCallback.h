#pragma once
// A callback that records every call, for tests that check callback words and order.

#include "MemCallback.h"

#include <cstdint>
#include <vector>

struct RecordedCallback {
    uint32_t kind;
    uint32_t flags;
    uint32_t words[6];
    const CMixerMemory* memory;
};

std::vector<RecordedCallback>& RecordedCallbacks();
void RecordingCallback(const CallbackParams* params);
// The recorded calls of one kind.
std::vector<RecordedCallback> RecordedOfKind(uint32_t kind);
