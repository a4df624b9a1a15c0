#pragma once
// Model fix-ups of scene 0, supplied by the scene rules. Scene 0 is a compiled-in preset that
// the console adjusts for its model when it is read; the libraries reach those adjustments only
// through this record, which stays empty until the rules fill it.

#include <cstdint>

class CElement;

struct TScene0ModelProcs {
    // Adjusts the scene that the current client's scene alternative address shows.
    void (*postRecallSub)(CElement** elements, uint32_t a, uint32_t b, uint32_t c) = nullptr;
    // The omni-out sources of scene 0 on the K9RX-48ES, one byte per channel of
    // kPatchOutOmniOutSrc; `count` receives the number of bytes. Null when there is none.
    const uint8_t* (*omniOutTableES)(uint32_t* count) = nullptr;
};
