/*
 * Rewrites a stored image from one layout into another by running a program of steps.
 * mem_RunConversion checks the sizes, clears the destination and applies the steps in order, so a
 * later step can overwrite or adjust what an earlier one wrote. The checksum comes last because it
 * has to cover the finished bytes.
 */
#include "ImageConversion.h"

#include "MemChecksum.h"

#include <cstring>

namespace {

constexpr int16_t kWrongDataSize = -6;

// Most significant byte first: 0x12, 0x34 gives 0x1234.
uint32_t ReadValue(const uint8_t* p, uint8_t width) {
    uint32_t v = 0;
    for (uint8_t i = 0; i < width; ++i)
        v = (v << 8) | p[i];
    return v;
}

// Fills from the last byte backwards; bits beyond the width are dropped.
void WriteValue(uint8_t* p, uint8_t width, uint32_t v) {
    for (uint8_t i = width; i-- > 0;) {
        p[i] = static_cast<uint8_t>(v);
        v >>= 8;
    }
}

// Whether a step stays inside both images; the generated programs always do.
bool Inside(const TConversionProgram& program, const TConversionStep& s) {
    uint32_t read = 0, written = 0;
    switch (s.op) {
    case kConvCopy:
        read = written = s.count;
        break;
    case kConvWiden:
        read = s.count * s.sourceWidth;
        written = s.count * s.destinationWidth;
        break;
    case kConvBitsToBytes:
        read = (s.count + 7) / 8;
        written = s.count * s.destinationWidth;
        break;
    default:
        written = s.destinationWidth == 0 ? 1 : s.destinationWidth;
        break;
    }
    // Steps may not write into the last four bytes. The subtraction can't wrap, since smaller
    // destinations are rejected beforehand.
    return s.source + read <= program.sourceSize && s.destination + written <= program.destinationSize - 4;
}

} // namespace

int16_t mem_RunConversion(const TConversionProgram& program, const uint8_t* source, uint32_t sourceLength,
                          uint8_t* destination, uint32_t destinationLength) {
    if (source == nullptr || destination == nullptr || sourceLength < program.sourceSize ||
        destinationLength < program.destinationSize || program.destinationSize < 4)
        return kWrongDataSize;
    // Bytes no step writes stay zero.
    std::memset(destination, 0, program.destinationSize);
    for (uint32_t i = 0; i < program.numSteps; ++i) {
        const TConversionStep& s = program.steps[i];
        if (!Inside(program, s))
            continue;
        uint8_t* to = destination + s.destination;
        const uint8_t* from = source + s.source;
        switch (s.op) {
        case kConvCopy:
            std::memcpy(to, from, s.count);
            break;
        case kConvWiden:
            for (uint32_t k = 0; k < s.count; ++k) {
                uint32_t v = ReadValue(from + k * s.sourceWidth, s.sourceWidth);
                // Can extend a sign: with a 0x80 and b 0xFF00, 0x85 widens to 0xFF85.
                if (v & s.a)
                    v |= s.b;
                WriteValue(to + k * s.destinationWidth, s.destinationWidth, v);
            }
            break;
        case kConvBitsToBytes:
            // Bits are taken lowest first: k = 10 is bit 2 of byte 1.
            for (uint32_t k = 0; k < s.count; ++k)
                WriteValue(to + k * s.destinationWidth, s.destinationWidth, (from[k / 8] >> (k % 8)) & 1u);
            break;
        default:
            // Width 0 sets or clears only bit b, keeping its neighbours; other widths store the
            // constant a.
            if (s.destinationWidth == 0)
                *to = static_cast<uint8_t>(s.a ? (*to | (1u << s.b)) : (*to & ~(1u << s.b)));
            else
                WriteValue(to, s.destinationWidth, s.a);
            break;
        }
    }
    mem_StoreCheckSumLong(destination, program.destinationSize);
    return 0;
}
