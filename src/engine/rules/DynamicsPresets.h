#pragma once
// The dynamics library entry that presets each dynamics type. One table for the engine's computed
// defaults and for the memory interface.

#include <cstdint>

// The dynamics library entry whose values preset a channel of dynamics type `type`. Types without
// a preset of their own (any value outside the table) take the first entry.
uint16_t DynamicsPresetEntry(uint32_t type);
