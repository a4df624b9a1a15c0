/*
 * Exchanges settings inside a scene image in place, through a small set of swap primitives for
 * runs of bits or bytes. mem_SwapHAParamsAndIOPatch checks the image, runs the three swaps and
 * renews the checksum last. The swaps work on separate byte ranges and each one undoes itself, so
 * their order is free and a second run with the same twoSlots restores the settings. The single
 * swaps check neither size nor version; a direct caller must do that and renew the checksum.
 */
#include "SceneImageSwap.h"

#include "MemChecksum.h"
#include "MemResult.h"

#include <cstddef>
#include <cstring>
#include <memory>

namespace {

// Byte positions in a scene image of data version 4.
constexpr uint32_t kVersionAt = 16;
constexpr uint32_t kHAPhantomAt = 653, kHAGainAt = 660, kHAFilterFreqAt = 716, kHAFilterAt = 772;
constexpr uint32_t kOmniOutAt = 14372, kSlotOutAt = 14404;
constexpr uint32_t kWKGainAt = 14738, kWKFilterAt = 14786, kWKFilterFreqAt = 14794, kWKPhantomAt = 14842;
constexpr uint32_t kConvertedInputs = 48, kUnitChannels = 8, kUnits = 6, kSlotPorts = 16, kSlots = 3;
// The offset ties the two input ranges together: 1 + 56 = 57 and 48 + 56 = 104.
constexpr uint32_t kADOffset = 56, kFirstSlotIn = 57, kLastSlotIn = 104;

// A run of one-byte input patch values: position of the first byte and number of bytes.
struct PatchColumn {
    uint32_t at, count;
};
constexpr PatchColumn kInputPatchColumns[] = {
    {13697, 56}, {13753, 56}, {13809, 16}, {13825, 8}, {13833, 3},
    {13836, 16}, {13852, 8},  {13860, 3},  {13863, 2},
};

bool GetBit(const uint8_t* p, uint32_t bit) {
    return (p[bit / 8] >> (bit % 8)) & 1;
}
void SetBit(uint8_t* p, uint32_t bit, bool on) {
    if (on)
        p[bit / 8] = uint8_t(p[bit / 8] | (1u << (bit % 8)));
    else
        p[bit / 8] = uint8_t(p[bit / 8] & ~(1u << (bit % 8)));
}

// The copy of one run while the other takes its place: on the stack for the runs a scene image has
// (a few bytes each, hundreds of them per conversion), on the heap only for a longer one.
class SwapScratch {
public:
    explicit SwapScratch(std::size_t bytes) {
        if (bytes > sizeof(mLocal)) {
            mHeap.reset(new uint8_t[bytes]);
            mData = mHeap.get();
        }
    }
    uint8_t* data() { return mData; }

private:
    uint8_t mLocal[64];
    // Points into the object itself while the run fits mLocal, so the object must stay where it
    // was built; a moved one would still point at the old buffer.
    uint8_t* mData = mLocal;
    std::unique_ptr<uint8_t[]> mHeap;
};

} // namespace

int16_t SwapParams_Bit(uint8_t* p, uint8_t* q, uint32_t count, uint32_t positionP, uint32_t positionQ) {
    if (p == nullptr || q == nullptr)
        return -1;
    if (count == 0 || (p == q && positionP == positionQ))
        return 0;
    // Rounded up to whole bytes: 9 bits need 2.
    const std::size_t bytes = (std::size_t(count) + 7) / 8;
    SwapScratch scratch(bytes);
    uint8_t* temporary = scratch.data();
    // SetBit keeps the other bits of a byte and so reads it first; the fresh buffer must have
    // defined contents.
    std::memset(temporary, 0, bytes);
    for (uint32_t i = 0; i < count; ++i)
        SetBit(temporary, i, GetBit(p, positionP + i));
    for (uint32_t i = 0; i < count; ++i)
        SetBit(p, positionP + i, GetBit(q, positionQ + i));
    for (uint32_t i = 0; i < count; ++i)
        SetBit(q, positionQ + i, GetBit(temporary, i));
    return 0;
}

template <class T>
int16_t TSwapParams(uint8_t* p, uint8_t* q, uint32_t count, uint32_t positionP, uint32_t positionQ) {
    if (p == nullptr || q == nullptr)
        return -1;
    if (count == 0 || (p == q && positionP == positionQ))
        return 0;
    const std::size_t bytes = std::size_t(count) * sizeof(T);
    SwapScratch scratch(bytes);
    std::memcpy(scratch.data(), p + std::size_t(positionP) * sizeof(T), bytes);
    // memmove because the two runs may overlap within one buffer; where they do, the last copy
    // decides the shared bytes.
    std::memmove(p + std::size_t(positionP) * sizeof(T), q + std::size_t(positionQ) * sizeof(T), bytes);
    std::memcpy(q + std::size_t(positionQ) * sizeof(T), scratch.data(), bytes);
    return 0;
}
// The template's body is only in this file, so other files can link to this instantiation alone.
// Another T needs its own line here.
template int16_t TSwapParams<unsigned char>(uint8_t*, uint8_t*, uint32_t, uint32_t, uint32_t);

// The order is the strategy number: 0 bits, 1 bytes.
const SwapStrategy gSwapParamsStrategy[2] = {SwapParams_Bit, TSwapParams<unsigned char>};

int16_t SwapParams(uint32_t strategy, uint8_t* p, uint8_t* q, uint32_t count, uint32_t positionP,
                   uint32_t positionQ) {
    if (strategy > 1)
        return -1;
    return gSwapParamsStrategy[strategy](p, q, count, positionP, positionQ);
}

// One side is indexed by input, the other by channel within a unit and then by unit. Input index
// 13 is unit 1, channel 5: its phantom bit 13 trades with bit 1 of byte 14842 + 5, its gain at 660
// + 13 with the byte at 14738 + 6 * 5 + 1.
void SwapHAParams(uint8_t* image) {
    for (uint32_t c = 0; c < kConvertedInputs; ++c) {
        const uint32_t u = c / kUnitChannels, i = c % kUnitChannels;
        SwapParams(0, image + kHAPhantomAt, image + kWKPhantomAt + i, 1, c, u);
        SwapParams(1, image + kHAGainAt, image + kWKGainAt + kUnits * i, 1, c, u);
        SwapParams(1, image + kHAFilterFreqAt, image + kWKFilterFreqAt + kUnits * i, 1, c, u);
        SwapParams(0, image + kHAFilterAt, image + kWKFilterAt + i, 1, c, u);
    }
}

void SwapInPatchParams(uint8_t* image) {
    for (const PatchColumn& column : kInputPatchColumns) {
        for (uint32_t n = 0; n < column.count; ++n) {
            uint8_t& v = image[column.at + n];
            // 10 becomes 66 and 66 becomes 10. The else keeps a value just raised from being
            // lowered again; 0, 49 to 56 and values above 104 stay.
            if (v >= 1 && v <= kConvertedInputs)
                v = uint8_t(v + kADOffset);
            else if (v >= kFirstSlotIn && v <= kLastSlotIn)
                v = uint8_t(v - kADOffset);
        }
    }
}

void SwapOutPatchParams(uint8_t* image, bool twoSlots) {
    for (uint32_t k = 0; k < kSlotPorts; ++k) {
        // The slot side has three bytes per port, one per slot. For k = 4, omni byte 14376 trades
        // with 14416, and with twoSlots byte 14392 with 14417; the third byte is left alone.
        SwapParams(1, image + kOmniOutAt, image + kSlotOutAt + kSlots * k, 1, k, 0);
        if (twoSlots)
            SwapParams(1, image + kOmniOutAt, image + kSlotOutAt + kSlots * k, 1, kSlotPorts + k, 1);
    }
}

int16_t mem_SwapHAParamsAndIOPatch(uint8_t* image, uint32_t length, bool twoSlots) {
    if (image == nullptr || length < kSwapSceneImageSize ||
        mem_ReadBE16(image + kVersionAt) != kSwapSceneVersion)
        return kMemOutOfRange;
    SwapHAParams(image);
    SwapInPatchParams(image);
    SwapOutPatchParams(image, twoSlots);
    // Uses the fixed image size, not length: in a longer buffer the checksum still goes to byte
    // 14852, and the bytes from 14856 on are untouched.
    mem_StoreCheckSumLong(image, kSwapSceneImageSize);
    return kMemOk;
}
