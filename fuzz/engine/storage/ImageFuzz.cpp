// Feeds outside data images (from the console or from files) to the stored blocks and the
// libraries. The first byte picks the target: below 36 a stored block, else a library; the
// second byte the part or channel; the rest is the image. Every path a received image takes
// runs: the validity check, delivery into the current data, and storing it as a library entry.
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
