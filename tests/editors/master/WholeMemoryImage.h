// The whole console memory of the editor's memory interface as bytes: the three buffers every
// area lives in, to show that an operation changed nothing beyond what it says.
#pragma once

#include "CMixerMemory.h"
#include "IMemAPI.h"
#include "MemoryGlobal.h"
#include "ToralIMemAPI.h"

#include <QByteArray>

#include <algorithm>

namespace editorstest {

inline QByteArray wholeMemoryImage(const CMixerMemory* memory) {
    if (!memory)
        return QByteArray();
    const MemoryGlobal& global = memory->GetMemoryGlobal();
    QByteArray bytes(reinterpret_cast<const char*>(global.buffer1), kMemoryBuffer1Size);
    bytes.append(reinterpret_cast<const char*>(global.buffer2), kMemoryBuffer2Size);
    bytes.append(reinterpret_cast<const char*>(global.buffer3), kMemoryBuffer3Size);
    return bytes;
}

inline QByteArray wholeMemoryImage(IMemAPI* api) {
    auto* toral = dynamic_cast<ToralIMemAPI*>(api);
    return wholeMemoryImage(toral ? toral->memory() : nullptr);
}

// The offset of the first byte that differs, -1 when the two images are equal.
inline int firstDifference(const QByteArray& a, const QByteArray& b) {
    const int common = std::min(a.size(), b.size());
    for (int i = 0; i < common; ++i)
        if (a[i] != b[i])
            return i;
    return a.size() == b.size() ? -1 : common;
}

} // namespace editorstest
