/*
 * Stores removed ranges as start and length in the order they were added, and moves an index past
 * them: with only 3 to 5 removed, 4 becomes 7 and 2 stays.
 */
#include "TRange.h"

void TRange::removeRange(int first, int last) {
    if (!mRanges)
        mRanges = std::make_unique<QList<std::pair<std::int16_t, std::int16_t>>>();
    // A last that is one below first gives length 0, and nothing is stored.
    const auto length = static_cast<std::int16_t>(last - first + 1);
    if (length != 0)
        mRanges->append({static_cast<std::int16_t>(first), length});
}

int TRange::lookupValue(int index) const {
    if (!mRanges)
        return index;
    std::int16_t sum = 0;
    for (const auto& range : *mRanges) {
        sum = static_cast<std::int16_t>(sum + range.second);
        if (range.first <= index)
            return static_cast<std::int16_t>(index + sum);
    }
    return index;
}
