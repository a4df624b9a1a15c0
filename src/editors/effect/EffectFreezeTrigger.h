// The console message that triggers the freeze effect's recording or playback in one effect unit:
// a named-function message "ModFxTrg" with the action, the unit and whether the button went down.
#pragma once

#include <array>
#include <cstdint>

namespace NSEffectFreeze {

constexpr int kTriggerSize = 25;
using Trigger = std::array<std::uint8_t, kTriggerSize>;

// The eight-character actions.
extern const char* const kRecord; // "FRZREC__"
extern const char* const kPlay;   // "FRZPLAY_"

// The message for the console's device number (its low four bits are used), the action, the unit
// (0 to 3; only its low seven bits travel) and a press (01) or a release (00).
Trigger buildTrigger(std::uint8_t device, const char* action, int unit, bool press);

} // namespace NSEffectFreeze
