#pragma once
// Row index over gElementDesc for the tests: the engine walks the same words at construction.

#include <cstdint>
#include <vector>

#include "MemTableTypes.h"

class ElementRows {
public:
    ElementRows();
    uint32_t count() const { return static_cast<uint32_t>(rows_.size()); }
    const uint32_t* row(uint32_t element) const { return rows_.at(element); }
    const ParamDesc& param(uint32_t element, uint32_t p) const;
    uint32_t totalParams() const;

private:
    std::vector<const uint32_t*> rows_;
};
