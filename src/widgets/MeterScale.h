// One level-meter scale in use: thresholds and, computed once for the whole program, the pixel
// offset at which each entry begins (the sentinel's offset is the scale's total height).
#pragma once

#include <QtGlobal>

#include <vector>

class MeterScale {
public:
    // The scale of a selector, or null for a selector that has none.
    static const MeterScale* forSelector(int selector);
    static const std::vector<MeterScale>& all();

    int selector() const { return mSelector; }
    const char* name() const { return mName; }
    // Entries, the final 65535 sentinel included.
    int count() const { return mCount; }
    int threshold(int index) const { return mThresholds[index]; }
    int offset(int index) const { return mOffsets[std::size_t(index)]; }
    int total() const { return mOffsets.back(); }
    bool gainReduction() const { return mSelector > 100; }
    // The number of entries below the sentinel whose threshold is at or below reading.
    int indexOf(int reading) const;

private:
    MeterScale(int selector, const char* name, const quint16* thresholds, const quint16* heights, int count);

    int mSelector;
    const char* mName;
    const quint16* mThresholds;
    int mCount;
    std::vector<int> mOffsets;
};
