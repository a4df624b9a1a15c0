#include "MemoryGlobal.h"

#include <cstddef>
#include <cstdlib>
#include <new>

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

namespace {

uint8_t* zeroedBuffer(uint32_t size) {
    // calloc's blocks are aligned for any scalar type, 16 bytes on the supported platforms.
    static_assert(alignof(std::max_align_t) >= 16, "memory buffers need 16-byte alignment");
    void* p = std::calloc((size + 15) / 16, 16);
    if (p == nullptr)
        throw std::bad_alloc();
    return static_cast<uint8_t*>(p);
}

} // namespace

void MemoryBuffers::FreeBlock::operator()(uint8_t* p) const {
    std::free(p);
}

MemoryBuffers::MemoryBuffers()
    : mBuffers{std::unique_ptr<uint8_t, FreeBlock>(zeroedBuffer(kMemoryBuffer1Size)),
               std::unique_ptr<uint8_t, FreeBlock>(zeroedBuffer(kMemoryBuffer2Size)),
               std::unique_ptr<uint8_t, FreeBlock>(zeroedBuffer(kMemoryBuffer3Size))} {}

MemoryGlobal MemoryBuffers::Global() const {
    return MemoryGlobal{mBuffers[0].get(), mBuffers[1].get(), mBuffers[2].get()};
}
