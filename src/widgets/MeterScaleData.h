// The level meters' scales as generated from data/meterscales.txt.
#pragma once

#include <QtGlobal>

namespace MeterScaleData {

struct ScaleRow {
    int selector;
    const char* name;
    const quint16* thresholds;
    const quint16* heights;
    int count;
};

extern const ScaleRow kScales[];
extern const int kScaleCount;

} // namespace MeterScaleData
