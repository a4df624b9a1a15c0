/*
 * Turns the generated scale rows into a list of scales that lives as long as the program. A meter
 * finds its scale by selector, then uses indexOf() to turn a reading into an entry, whose offset
 * gives the pixel position.
 */
#include "MeterScale.h"

#include "MeterScaleData.h"

#include <algorithm>

MeterScale::MeterScale(int selector, const char* name, const quint16* thresholds, const quint16* heights,
                       int count)
    : mSelector(selector), mName(name), mThresholds(thresholds), mCount(count), mOffsets(std::size_t(count)) {
    // Each offset is the sum of the heights before it: heights 4, 3, 0 give offsets 0, 4, 7.
    int sum = 0;
    for (int i = 0; i < count; ++i) {
        mOffsets[std::size_t(i)] = sum;
        sum += heights[i];
    }
}

const std::vector<MeterScale>& MeterScale::all() {
    // Built once, by the first meter that asks (a thread-safe static).
    static const std::vector<MeterScale> scales = [] {
        std::vector<MeterScale> list;
        for (int i = 0; i < MeterScaleData::kScaleCount; ++i) {
            const MeterScaleData::ScaleRow& row = MeterScaleData::kScales[i];
            list.push_back(MeterScale(row.selector, row.name, row.thresholds, row.heights, row.count));
        }
        return list;
    }();
    return scales;
}

// The pointer stays valid because the list never changes once built.
const MeterScale* MeterScale::forSelector(int selector) {
    for (const MeterScale& scale : all())
        if (scale.mSelector == selector)
            return &scale;
    return nullptr;
}

int MeterScale::indexOf(int reading) const {
    // Thresholds must ascend for the binary search. Leaving out the sentinel caps the result at
    // mCount - 1: with 10, 20, 30, 65535 a reading of 20 gives 2, and 40 gives 3.
    const quint16* end = mThresholds + (mCount - 1);
    return int(std::upper_bound(mThresholds, end, reading,
                                [](int r, quint16 threshold) { return r < int(threshold); }) -
               mThresholds);
}
