#pragma once
// Whether a channel's on switch really sounds once mute masters, solo and cue are taken into account.

#include <cstdint>

class CElement;

// `onElement` is kInputOn, kMixOn, kMatrixOn or kStereoOn; any other element gives false.
bool mem_GetActiveOn(CElement** elements, uint32_t onElement, uint32_t channel);
