#pragma once
// What a channel-library recall keeps between its pre- and post-recall procedures: the library's
// own deliver filter, replaced for the length of the recall, and the bus pairing it was computed
// from. One set per memory; recalls of one memory are never nested.

#include "ProcTypes.h"

#include <cstdint>

struct TChannelFilterState {
    DeliverFilter prevFilter = nullptr;
    uint8_t panLinkMix = 0; // bit j: mixes 2j+1 and 2j+2 paired with their pans linked
    uint8_t mixSt = 0;      // bit j: mixes 2j+1 and 2j+2 paired
    uint8_t panLinkMatrix = 0;
    uint8_t matrixSt = 0;
    bool replacedForOthers = false;
};
