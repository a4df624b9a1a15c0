#pragma once
// Bounds-checked look-up of an element in a memory's element array: the array carries no length, so
// its first element's memory answers for it (a memory built from smaller tables has fewer elements).

#include "CElement.h"
#include "CMixerMemory.h"

#include <cstdint>

inline CElement* mem_ElementAt(CElement** elements, uint32_t index) {
    if (elements == nullptr || elements[0] == nullptr)
        return nullptr;
    return elements[0]->GetMemory()->GetElement(index);
}
