#pragma once
// The three caller-supplied buffers the memory carves its areas from, and their layout.

#include <cstdint>
#include <memory>

struct MemoryGlobal {
    uint8_t* buffer1 = nullptr;
    uint8_t* buffer2 = nullptr;
    uint8_t* buffer3 = nullptr;
};

constexpr uint32_t kMemoryBuffer1Size = 252836;
constexpr uint32_t kMemoryBuffer2Size = 4500004;
constexpr uint32_t kMemoryBuffer3Size = 216656;
// Buffer 3 ends with the count of bytes served from the heap because an area was full.
constexpr uint32_t kOverflowCounterOffset = 216652;

// Area tags beyond the element storage tags of MemTableTypes.h.
enum : uint32_t {
    kTagOverflowCounter = 0x01, // GetMemorySize only
    kTagInPatch = 0x10,
    kTagOutPatch = 0x20,
    kTagHeadAmp = 0x30,
    kTagSortTable = 0x60,
    kTagExtraElements = 0x70,
    kTagSceneLibrary = 0x80,
    kTagLibrary = 0x90,
    kTagColumnPointers = 0xa0,
    kTagSpareB0 = 0xb0,
    kTagElementArray = 0xd0,
    kTagLibraryArray = 0xe0,
    kTagCollectionArray = 0xf0,
    kTagWork = 0x08,
    kTagPlanes = 0x18,
};

// Allocation units of AllocateMemory.
enum : uint16_t {
    kUnitByte = 0,
    kUnit16 = 1,
    kUnit32 = 2,
    kUnit64 = 3,
};

// Where one area lives.
struct MemAreaLayout {
    uint32_t tag;
    uint8_t buffer; // 1, 2 or 3
    uint32_t usedOffset;
    uint32_t dataOffset;
    uint32_t capacity;
};

// Null for a value that is no area tag.
const MemAreaLayout* FindMemArea(uint32_t tag);

// The request handed to AllocateMemoryCommon.
struct AllocMemPrm {
    uint8_t* used; // the area's 32-bit used-size word (host order)
    uint8_t* data;
    uint32_t capacity;
};

// Owns three zero-filled buffers of the sizes a memory needs, 16-byte aligned. A dropped memory's
// blocks are kept for the next one built on its thread (a few at most), so that building a memory
// does not map megabytes of fresh pages in every time.
class MemoryBuffers {
public:
    MemoryBuffers();
    MemoryGlobal Global() const;

private:
    struct FreeBlock {
        int index; // which of the three buffers
        void operator()(uint8_t* p) const;
    };
    std::unique_ptr<uint8_t, FreeBlock> mBuffers[3];
};
