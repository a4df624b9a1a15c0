#pragma once
// Converts a scene data image between the layout whose inputs 1 to 48 use the console's own head amps
// and A/D inputs and the one that takes them from external converters on the slots: head-amp settings,
// input patches and omni/slot outputs trade places. The conversion is its own inverse.

#include <cstdint>

constexpr uint32_t kSwapSceneImageSize = 14856;
constexpr uint16_t kSwapSceneVersion = 4;

// Swap strategies: runs of bits (least significant first within each byte) or of bytes. Positions are
// in units from the buffer starts; the caller keeps both runs inside their buffers. -1 for a missing
// buffer, 0 at once for an empty run or a run swapped with itself.
int16_t SwapParams_Bit(uint8_t* p, uint8_t* q, uint32_t count, uint32_t positionP, uint32_t positionQ);
template <class T>
int16_t TSwapParams(uint8_t* p, uint8_t* q, uint32_t count, uint32_t positionP, uint32_t positionQ);
using SwapStrategy = int16_t (*)(uint8_t*, uint8_t*, uint32_t, uint32_t, uint32_t);
extern const SwapStrategy gSwapParamsStrategy[2];
// Strategy 0 bits, 1 bytes; -1 for another strategy.
int16_t SwapParams(uint32_t strategy, uint8_t* p, uint8_t* q, uint32_t count, uint32_t positionP,
                   uint32_t positionQ);

void SwapHAParams(uint8_t* image);
void SwapInPatchParams(uint8_t* image);
void SwapOutPatchParams(uint8_t* image, bool twoSlots);
// The whole conversion with a renewed checksum. -1, with nothing changed, for an image shorter than
// 14,856 bytes or of another data version. `twoSlots` also swaps omni outputs 17-32 with slot 2.
int16_t mem_SwapHAParamsAndIOPatch(uint8_t* image, uint32_t length, bool twoSlots);
