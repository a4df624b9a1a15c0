/*
 * Walks the packed words of gElementDesc once, keeps a pointer to the start of each element's row,
 * and answers range-checked parameter lookups through those pointers.
 */
#include "ElementRows.h"

#include <stdexcept>

ElementRows::ElementRows() {
    const uint32_t count = gElementDesc[0];
    const uint32_t* at = gElementDesc + 1;
    for (uint32_t i = 0; i < count; ++i) {
        rows_.push_back(at);
        // Rows vary in length: three fixed words plus one per parameter, so an element with 23
        // parameters puts the next row 26 words on.
        at += 3 + ElementRowParams(at);
    }
}

const ParamDesc& ElementRows::param(uint32_t element, uint32_t p) const {
    const uint32_t* r = row(element);
    if (p >= ElementRowParams(r))
        throw std::out_of_range("parameter");
    // The row holds an index into the shared gParamDesc, so different parameters can return the
    // same descriptor.
    const uint32_t index = ElementRowParamDesc(r, p);
    if (index >= gParamDescCount)
        throw std::out_of_range("parameter row");
    return gParamDesc[index];
}

uint32_t ElementRows::totalParams() const {
    uint32_t total = 0;
    for (const uint32_t* r : rows_)
        total += ElementRowParams(r);
    return total;
}
