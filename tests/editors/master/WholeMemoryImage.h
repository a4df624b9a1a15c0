// The whole console memory of the editor's memory interface as bytes: the three buffers every
// area lives in, to show that an operation changed nothing beyond what it says.
#pragma once

#include "CMixerMemory.h"
#include "IMemAPI.h"
#include "MemoryGlobal.h"
#include "ToralIMemAPI.h"

#include <QByteArray>

namespace editorstest {

inline QByteArray wholeMemoryImage(IMemAPI* api) {
    auto* toral = dynamic_cast<ToralIMemAPI*>(api);
    const CMixerMemory* memory = toral ? toral->memory() : nullptr;
    if (!memory)
        return QByteArray();
    const MemoryGlobal& global = memory->GetMemoryGlobal();
    QByteArray bytes(reinterpret_cast<const char*>(global.buffer1), kMemoryBuffer1Size);
    bytes.append(reinterpret_cast<const char*>(global.buffer2), kMemoryBuffer2Size);
    bytes.append(reinterpret_cast<const char*>(global.buffer3), kMemoryBuffer3Size);
    return bytes;
}

} // namespace editorstest
