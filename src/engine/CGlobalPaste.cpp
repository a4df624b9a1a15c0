/*
 * Answers success at once; initialising the buffer changes no state.
 */
#include "CGlobalPaste.h"

#include "MemResult.h"

int16_t CGlobalPaste::Initialize() {
    return kMemOk;
}
