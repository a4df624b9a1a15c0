/*
 * Walks the element descriptor table once at construction, storing where each row starts: word 0
 * is the row count, and a row takes three words plus its ElementRowParams figure. The table is not
 * copied, so it must outlive the parser.
 */
#include "CElementDescParser.h"

#include "MemTableTypes.h"

CElementDescParser::CElementDescParser(const uint32_t* desc) : mDesc(desc) {
    if (desc == nullptr)
        return;
    const uint32_t count = desc[0];
    mOffsets.reserve(count);
    uint32_t offset = 1;
    for (uint32_t i = 0; i < count; ++i) {
        mOffsets.push_back(offset);
        offset += 3 + ElementRowParams(desc + offset);
    }
}

const uint32_t* CElementDescParser::GetIndElementDescPtr(uint32_t index) const {
    if (mOffsets.empty())
        return nullptr;
    if (index >= mOffsets.size())
        index = 0;
    return mDesc + mOffsets[index];
}
