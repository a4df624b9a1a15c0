// Feeds outside data images (from the console or from files) to the stored blocks and the
// libraries. The first byte picks the target: below 36 a stored block, else a library; the
// second byte the part or channel; the rest is the image. Every path a received image takes
// runs: the validity check (with the conversion of older versions), delivery into the current
// data, and storing it as a library entry. The same bytes are handed to the scene list's order
// and, as a free scene image, to every header-field reader and writer.
#include "CCollectionBase.h"
#include "CLibraryBase.h"
#include "CMixerMemory.h"
#include "FactoryMemory.h"
#include "MemResult.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

CMixerMemory& Memory() {
    static FactoryMemory built;
    return built.memory();
}

// The scene library's order from outside, then put back, so that every run starts alike.
void FeedSortTable(CLibraryBase& scenes, const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> saved(scenes.GetSortTableSize());
    scenes.GetSortTable(saved.data(), static_cast<uint32_t>(saved.size()));
    scenes.SetSortTable(bytes.data(), static_cast<uint32_t>(bytes.size()));
    scenes.SetSortTable(saved.data(), static_cast<uint32_t>(saved.size()));
}

void FeedSceneImage(CLibraryBase& scenes, std::vector<uint8_t> image, uint8_t pick) {
    const uint32_t length = static_cast<uint32_t>(image.size());
    uint8_t* p = image.data();
    uint16_t patch = 0;
    bool on = false;
    char text[33];
    uint16_t words[20];
    uint8_t when[6];
    int32_t a = 0, b = 0;
    scenes.GetBufferInPatch(p, length, &patch, &on);
    scenes.GetBufferOutPatch(p, length, &patch, &on);
    scenes.GetBufferHALink(p, length, &patch, &on);
    scenes.GetBufferComment(p, length, text);
    scenes.GetBufferMIDIMessage(p, length, words, &on);
    scenes.GetBufferDateTime(p, length, when);
    scenes.GetBufferGPIOutControl(p, length, pick % 16, &a);
    scenes.GetBufferRemoteTransport(p, length, &a, &b);
    scenes.GetBufferRecallSafeMaster(p, length, &on);
    scenes.SetBufferInPatch(p, length, patch, !on);
    scenes.SetBufferOutPatch(p, length, pick, on);
    scenes.SetBufferHALink(p, length, pick % 4, on);
    scenes.SetBufferComment(p, length, text, pick % 40);
    scenes.SetBufferMIDIMessage(p, length, words, on, 0x7ff);
    scenes.SetBufferDateTime(p, length, when);
    scenes.SetBufferGPIOutControl(p, length, pick % 16, pick % 6);
    scenes.SetBufferRemoteTransport(p, length, a, b);
    // The title and protect forms take no length: they are given whole scene images only.
    if (length >= scenes.GetDataSize()) {
        scenes.SetBufferTitle(p, text);
        scenes.SetBufferProtect(p, on);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    CMixerMemory& m = Memory();
    const uint32_t pick = data[0] % (m.GetNumCollections() + m.GetNumLibraries());
    const uint16_t part = data[1];
    // The image in a buffer of its own size, so that any read past it is caught.
    std::vector<uint8_t> image(data + 2, data + size);
    const uint32_t length = static_cast<uint32_t>(image.size());
    CLibraryBase* scenes = m.GetLibrary(0);
    FeedSortTable(*scenes, image);
    FeedSceneImage(*scenes, image, data[1]);
    if (pick < m.GetNumCollections()) {
        CCollectionBase* block = m.GetCollections()[pick];
        if (block->CheckSetDataValidity(image.data(), length) == kMemOk)
            block->SetCurrentData(0, part, 0x7ff, image.data(), length, false, 0);
        block->SetCurrentData(0, part, 0x7ff, image.data(), length, true, 1);
        return 0;
    }
    CLibraryBase* lib = m.GetLibrary(pick - m.GetNumCollections());
    const uint16_t variant = static_cast<uint16_t>(part % 8);
    if (lib->CheckSetDataValidity(image.data(), length) == kMemOk)
        lib->SetCurrentData(variant, part, 0x7ff, image.data(), length, true, 0);
    const uint16_t number = static_cast<uint16_t>(lib->GetReadOnlyMax() + 1);
    if (lib->SetData(number, image.data(), length, 0x7ff, true, 0) == kMemOk) {
        lib->Recall(variant, part, number, 0x7ff, false, 0);
        lib->Recall(0, 0, number, 0x7ff, false, 0);
    }
    return 0;
}
