// The console's own preferences that the memory rules and the windows read by number: the switches
// are channels of kSetupPreference, the bytes channels of kSetupPreferenceByte (parameter 0 each).
#pragma once

#include <cstdint>

namespace consolepref {

// Switches.
constexpr uint32_t kSceneProtectsLinks = 14; // scene protection reaches the linked patch and head-amp entries
constexpr uint32_t kFaderToUnity = 20;       // recalling a scene or an input entry puts the faders at unity
constexpr uint32_t kMeterLayerFollows = 21;  // the meter layer follows the mix layer
constexpr uint32_t kMeterFastFall = 22;      // mirrors the fast fall of the meter setup
constexpr uint32_t kRecallInputNavigation = 41;
constexpr uint32_t kRecallOutputNavigation = 42;
constexpr uint32_t kStripsFollow = 43; // the strips follow the selected channel
constexpr uint32_t kCueFollowsSelection = 46;

// Bytes.
constexpr uint32_t kMeterLayerMode = 0;
constexpr uint32_t kChannelNameDisplay = 4; // how channel names are shown

} // namespace consolepref
