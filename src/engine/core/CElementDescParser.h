#pragma once
// Index over the element descriptor table: the start of every variable-length row.

#include <cstdint>
#include <vector>

class CElementDescParser {
public:
    explicit CElementDescParser(const uint32_t* desc);
    virtual ~CElementDescParser() = default;

    virtual uint32_t GetNumElementDesc() const { return static_cast<uint32_t>(mOffsets.size()); }
    // Row 0 for an index at or beyond the count.
    virtual const uint32_t* GetIndElementDescPtr(uint32_t index) const;

private:
    const uint32_t* mDesc;
    std::vector<uint32_t> mOffsets; // word offsets from the table start
};
