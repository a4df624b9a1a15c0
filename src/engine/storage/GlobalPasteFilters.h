#pragma once
// The deliver filters of the global paste: value by value, whether a copied value is written into
// the target scene, keeping pairs, bus types and insert links consistent there.

#include <cstdint>

class CElement;

bool mem_GlobalPasteFilterIn(CElement** elements, uint32_t element, uint32_t param, uint32_t channel,
                             uint32_t);
bool mem_GlobalPasteFilterOut(CElement** elements, uint32_t element, uint32_t param, uint32_t channel,
                              uint32_t);
bool mem_GlobalPasteFilterOthers(CElement** elements, uint32_t element, uint32_t param, uint32_t channel,
                                 uint32_t);
bool mem_GlobalPasteFilterPatchName(CElement** elements, uint32_t element, uint32_t param, uint32_t channel,
                                    uint32_t);
// The rule every filter ends in, with the item list (In or Out) that decides.
bool mem_PasteFilterCommon(CElement** elements, uint32_t element, uint32_t param, uint32_t list,
                           uint32_t channel);
