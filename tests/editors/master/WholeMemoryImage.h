// The whole console memory of the editor's memory interface as bytes: the three buffers every
// area lives in (the marks of what is still to be sent or shown left out), to show that an
// operation changed nothing beyond what it says.
#pragma once

#include "CElement.h"
#include "CMixerMemory.h"
#include "IMemAPI.h"
#include "MemTableTypes.h"
#include "MemoryGlobal.h"
#include "ToralIMemAPI.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace editorstest {

inline QByteArray wholeMemoryImage(const CMixerMemory* memory) {
    if (!memory)
        return QByteArray();
    const MemoryGlobal& global = memory->GetMemoryGlobal();
    QByteArray bytes(reinterpret_cast<const char*>(global.buffer1), kMemoryBuffer1Size);
    bytes.append(reinterpret_cast<const char*>(global.buffer2), kMemoryBuffer2Size);
    bytes.append(reinterpret_cast<const char*>(global.buffer3), kMemoryBuffer3Size);
    // The planes mark what is still to be sent and shown; the memory task clears them on its own
    // thread whenever it gets to them, so they are no part of what the memory holds.
    if (const MemAreaLayout* planes = FindMemArea(kTagPlanes)) {
        const int base = planes->buffer == 1   ? 0
                         : planes->buffer == 2 ? int(kMemoryBuffer1Size)
                                               : int(kMemoryBuffer1Size + kMemoryBuffer2Size);
        bytes.replace(base + int(planes->dataOffset), int(planes->capacity),
                      QByteArray(int(planes->capacity), '\0'));
    }
    return bytes;
}

inline QByteArray wholeMemoryImage(IMemAPI* api) {
    auto* toral = dynamic_cast<ToralIMemAPI*>(api);
    return wholeMemoryImage(toral ? toral->memory() : nullptr);
}

// Puts a whole image (as wholeMemoryImage gives it) back into the memory, byte for byte: no rule
// runs, no window or console hears of it. The planes stay as they are, as they are no part of
// the image.
inline void putWholeMemoryImage(IMemAPI* api, const QByteArray& image) {
    auto* toral = dynamic_cast<ToralIMemAPI*>(api);
    CMixerMemory* memory = toral ? toral->memory() : nullptr;
    if (!memory || image.size() != int(kMemoryBuffer1Size + kMemoryBuffer2Size + kMemoryBuffer3Size))
        return;
    QByteArray bytes = image;
    const MemoryGlobal& global = memory->GetMemoryGlobal();
    // Under the lock: the memory task clears the planes on its own thread.
    api->MAPI_lock(true);
    if (const MemAreaLayout* planes = FindMemArea(kTagPlanes)) {
        const std::uint8_t* base = planes->buffer == 1   ? global.buffer1
                                   : planes->buffer == 2 ? global.buffer2
                                                         : global.buffer3;
        const int offset = planes->buffer == 1   ? 0
                           : planes->buffer == 2 ? int(kMemoryBuffer1Size)
                                                 : int(kMemoryBuffer1Size + kMemoryBuffer2Size);
        bytes.replace(
            offset + int(planes->dataOffset), int(planes->capacity),
            QByteArray(reinterpret_cast<const char*>(base + planes->dataOffset), int(planes->capacity)));
    }
    std::memcpy(global.buffer1, bytes.constData(), kMemoryBuffer1Size);
    std::memcpy(global.buffer2, bytes.constData() + kMemoryBuffer1Size, kMemoryBuffer2Size);
    std::memcpy(global.buffer3, bytes.constData() + kMemoryBuffer1Size + kMemoryBuffer2Size,
                kMemoryBuffer3Size);
    api->MAPI_lock(false);
}

// The offset of the first byte that differs, -1 when the two images are equal.
inline int firstDifference(const QByteArray& a, const QByteArray& b) {
    const int common = std::min(a.size(), b.size());
    for (int i = 0; i < common; ++i)
        if (a[i] != b[i])
            return i;
    return a.size() == b.size() ? -1 : common;
}

// The element and parameter whose column holds a byte of memory ("element 12 param 3"), or an
// empty text.
inline QString columnOf(CMixerMemory* memory, const std::uint8_t* byte) {
    for (std::uint32_t e = 0; memory && byte && e < memory->GetNumElements(); ++e) {
        CElement* element = memory->GetElement(e);
        if (!element || !element->HasStorage())
            continue;
        for (std::uint32_t p = 0; p < element->GetNumParams(); ++p) {
            const std::uint8_t* column = element->GetCurrentParamPtr(p);
            const bool bit = (element->GetIndParamKind(p) & 0x7f) == kKindBit;
            const std::uint32_t length = bit ? (element->GetNumChannels() + 7) / 8
                                             : element->GetNumChannels() * element->GetIndParamBytes(p);
            if (column && byte >= column && byte < column + length)
                return QStringLiteral("element %1 param %2").arg(e).arg(p);
        }
    }
    return QString();
}

// The parameters whose bytes differ between two whole memory images, at most eight, by element
// and parameter number.
inline std::string imageDifferences(IMemAPI* api, const QByteArray& a, const QByteArray& b) {
    auto* toral = dynamic_cast<ToralIMemAPI*>(api);
    CMixerMemory* memory = toral ? toral->memory() : nullptr;
    if (!memory || a.size() != b.size())
        return "images of different sizes";
    const MemoryGlobal& global = memory->GetMemoryGlobal();
    const std::pair<const std::uint8_t*, int> buffers[] = {{global.buffer1, int(kMemoryBuffer1Size)},
                                                           {global.buffer2, int(kMemoryBuffer2Size)},
                                                           {global.buffer3, int(kMemoryBuffer3Size)}};
    QStringList found;
    for (int at = 0; at < a.size() && found.size() < 8; ++at) {
        if (a[at] == b[at])
            continue;
        const std::uint8_t* byte = nullptr;
        int offset = at;
        for (const auto& [buffer, size] : buffers) {
            if (offset < size) {
                byte = buffer + offset;
                break;
            }
            offset -= size;
        }
        QString where = columnOf(memory, byte);
        if (where.isEmpty())
            where = QStringLiteral("byte %1 (no parameter)").arg(at);
        if (!found.contains(where))
            found << where;
    }
    return found.join(QStringLiteral(", ")).toStdString();
}

// An address of the memory a change names.
struct NamedAddress {
    short element;
    short param;
    short channel;
};

// Whether the change that turned the image `before` into the memory now wrote only the addresses it
// names and what the rules move from them. The oracle is the memory itself: put back as it was
// before, given each named address's value of now through the ordinary store (so the rules run),
// in the order named, then compared word for word with what the change left; `others` stores what
// names no address (a library entry's title). The memory ends as the change left it.
inline ::testing::AssertionResult writesOnlyWhatItNames(IMemAPI* api, const QByteArray& before,
                                                        const std::vector<NamedAddress>& named,
                                                        const std::function<void()>& others = {}) {
    const QByteArray after = wholeMemoryImage(api);
    std::vector<int> values;
    for (const NamedAddress& a : named)
        values.push_back(api->MAPI_getIndParam(a.element, a.param, a.channel, false, nullptr));
    putWholeMemoryImage(api, before);
    for (std::size_t i = 0; i < named.size(); ++i) {
        const NamedAddress& a = named[i];
        if (api->MAPI_getIndParam(a.element, a.param, a.channel, false, nullptr) != values[i])
            api->MAPI_setIndParam(a.element, a.param, a.channel, values[i], api->MAPI_dirtyAllFlags(nullptr),
                                  IMemAPI::eNoPostAction);
    }
    if (others)
        others();
    const QByteArray expected = wholeMemoryImage(api);
    putWholeMemoryImage(api, after);
    if (firstDifference(expected, after) < 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "written beyond what the change names and the rules move from it: "
           << imageDifferences(api, expected, after);
}

} // namespace editorstest
