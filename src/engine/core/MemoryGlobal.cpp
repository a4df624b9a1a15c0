#include "MemoryGlobal.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MEMORY_BUFFERS_ASAN 1
#endif
#endif
#if !defined(MEMORY_BUFFERS_ASAN) && defined(__SANITIZE_ADDRESS__)
#define MEMORY_BUFFERS_ASAN 1
#endif
#if MEMORY_BUFFERS_ASAN
extern "C" void __asan_poison_memory_region(void const volatile* addr, size_t size);
extern "C" void __asan_unpoison_memory_region(void const volatile* addr, size_t size);
#endif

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

constexpr uint32_t kBufferSizes[3] = {kMemoryBuffer1Size, kMemoryBuffer2Size, kMemoryBuffer3Size};
// Spare blocks kept per buffer: a program (or a test) holds two memories at most at a time.
constexpr size_t kMaxSpareBlocks = 2;

void hideSpare(uint8_t* p, uint32_t size) {
#if MEMORY_BUFFERS_ASAN
    __asan_poison_memory_region(p, size);
#else
    (void)p;
    (void)size;
#endif
}

void showSpare(uint8_t* p, uint32_t size) {
#if MEMORY_BUFFERS_ASAN
    __asan_unpoison_memory_region(p, size);
#else
    (void)p;
    (void)size;
#endif
}

// Blocks of dropped memories, handed to the next memory built on the same thread: their pages
// are mapped in already, where a fresh block faults every page in again (the costly part of
// building a memory). Each thread keeps its own, so no lock is needed. While spare they are
// poisoned, so the address sanitizer still reports a stale pointer into a dropped memory.
class SpareBlocks {
public:
    ~SpareBlocks() {
        sThreadEnded = true;
        for (int index = 0; index < 3; ++index)
            for (uint8_t* p : mSpare[index]) {
                showSpare(p, kBufferSizes[index]);
                std::free(p);
            }
    }
    static uint8_t* take(int index) {
        const uint32_t size = kBufferSizes[index];
        if (!sThreadEnded && !sBlocks.mSpare[index].empty()) {
            uint8_t* p = sBlocks.mSpare[index].back();
            sBlocks.mSpare[index].pop_back();
            showSpare(p, size);
            std::memset(p, 0, size);
            return p;
        }
        // calloc's blocks are aligned for any scalar type, 16 bytes on the supported platforms;
        // large ones arrive as fresh zero pages, cleared by nobody.
        static_assert(alignof(std::max_align_t) >= 16, "memory buffers need 16-byte alignment");
        uint8_t* p = static_cast<uint8_t*>(std::calloc((size + 15) / 16, 16));
        if (p == nullptr)
            throw std::bad_alloc();
        return p;
    }
    static void give(int index, uint8_t* p) {
        // Memories dropped while the thread's own objects are destroyed free their blocks.
        if (sThreadEnded || sBlocks.mSpare[index].size() >= kMaxSpareBlocks) {
            std::free(p);
            return;
        }
        hideSpare(p, kBufferSizes[index]);
        sBlocks.mSpare[index].push_back(p);
    }

private:
    static thread_local SpareBlocks sBlocks;
    static thread_local bool sThreadEnded;
    std::vector<uint8_t*> mSpare[3];
};

thread_local SpareBlocks SpareBlocks::sBlocks;
thread_local bool SpareBlocks::sThreadEnded = false;

} // namespace

void MemoryBuffers::FreeBlock::operator()(uint8_t* p) const {
    SpareBlocks::give(index, p);
}

MemoryBuffers::MemoryBuffers()
    : mBuffers{std::unique_ptr<uint8_t, FreeBlock>(SpareBlocks::take(0), FreeBlock{0}),
               std::unique_ptr<uint8_t, FreeBlock>(SpareBlocks::take(1), FreeBlock{1}),
               std::unique_ptr<uint8_t, FreeBlock>(SpareBlocks::take(2), FreeBlock{2})} {}

MemoryGlobal MemoryBuffers::Global() const {
    return MemoryGlobal{mBuffers[0].get(), mBuffers[1].get(), mBuffers[2].get()};
}
