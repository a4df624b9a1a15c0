#include "MemoryGlobal.h"

namespace {

const MemAreaLayout kAreas[] = {
    {0x00, 1, 0, 4, 16640},          {0x10, 1, 16644, 16648, 32},      {0x20, 1, 16680, 16684, 32},
    {0x30, 1, 16716, 16720, 32},     {0x40, 1, 16752, 16756, 40224},   {0x50, 1, 56980, 56984, 8192},
    {0x60, 1, 65176, 65180, 1024},   {0x70, 1, 66204, 66208, 1024},    {0x90, 1, 67232, 67236, 185600},
    {0x80, 2, 0, 4, 4500000},        {0xa0, 3, 0, 4, 46400},           {0xb0, 3, 46404, 46408, 32},
    {0xd0, 3, 46440, 46444, 6144},   {0xe0, 3, 52588, 52592, 256},     {0xf0, 3, 52848, 52852, 320},
    {0x08, 3, 53172, 53176, 141072}, {0x18, 3, 194248, 194252, 22400},
};

} // namespace

const MemAreaLayout* FindMemArea(uint32_t tag) {
    for (const auto& a : kAreas)
        if (a.tag == tag)
            return &a;
    return nullptr;
}

MemoryBuffers::MemoryBuffers()
    : mBuffers{std::make_unique<Block[]>((kMemoryBuffer1Size + 15) / 16),
               std::make_unique<Block[]>((kMemoryBuffer2Size + 15) / 16),
               std::make_unique<Block[]>((kMemoryBuffer3Size + 15) / 16)} {}

MemoryGlobal MemoryBuffers::Global() const {
    return MemoryGlobal{reinterpret_cast<uint8_t*>(mBuffers[0].get()),
                        reinterpret_cast<uint8_t*>(mBuffers[1].get()),
                        reinterpret_cast<uint8_t*>(mBuffers[2].get())};
}
