/*
 * Turns a dynamics type into a library entry by bounds-checked lookup: type 2 gives 6, type 7
 * gives 1.
 */
#include "DynamicsPresets.h"

#include <array>

namespace {

constexpr uint16_t kFallbackEntry = 1;
// Indexed by dynamics type.
constexpr std::array<uint16_t, 7> kPresetEntryByType = {kFallbackEntry, 2, 6, 7, 8, 9, 5};

} // namespace

uint16_t DynamicsPresetEntry(uint32_t type) {
    return type < kPresetEntryByType.size() ? kPresetEntryByType[type] : kFallbackEntry;
}
