// The first byte picks a name-list kind, the rest is read as its text: nothing may be read past the
// text nor written beyond an element's channels.
#include "CMixerMemory.h"
#include "FactoryMemory.h"
#include "NameLists.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FactoryMemory factory;
    if (size == 0)
        return 0;
    const std::vector<uint8_t> text(data + 1, data + size); // exact size, so a read past it is caught
    CElement** elements = factory.memory().GetElements();
    mem_ReadNameCSV(elements, static_cast<uint16_t>(data[0] % (kNameListKinds + 1)), text.data(),
                    static_cast<uint32_t>(text.size()));
    std::vector<uint8_t> out(12000);
    uint32_t length = static_cast<uint32_t>(out.size());
    mem_WriteNameCSV(elements, static_cast<uint16_t>(data[0] % kNameListKinds), out.data(), &length);
    return 0;
}
