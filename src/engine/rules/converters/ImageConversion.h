#pragma once
// Runs a data-image converter: a fixed program of moves, generated with the descriptor tables
// from the older and the current layout, that turns an image of an older version into one of
// the current version. No allocation and no table walk: the moves are all the work.

#include <cstdint>

enum EConversionOp : uint8_t {
    kConvCopy = 0,        // count bytes from source to destination
    kConvWiden = 1,       // count values of sourceWidth bytes into destinationWidth bytes
    kConvBitsToBytes = 2, // count bits (from the first bit of the source byte) into 0/1 values
    kConvSet = 3,         // one value of destinationWidth bytes; width 0: bit b of the byte
};

struct TConversionStep {
    uint8_t op;
    uint8_t sourceWidth;
    uint8_t destinationWidth;
    uint32_t destination;
    uint32_t source;
    uint32_t count;
    // kConvWiden: a value with any bit of a also gets the bits of b; kConvSet: a the value, b the bit.
    uint32_t a;
    uint32_t b;
};

struct TConversionProgram {
    uint32_t sourceSize;      // the packed size of the older version
    uint32_t destinationSize; // the current data size
    uint32_t numSteps;
    const TConversionStep* steps;
};

// Reads exactly sourceSize bytes and writes exactly destinationSize bytes, the last four the
// image's checksum; -6 when either buffer is shorter, and then nothing is written.
int16_t mem_RunConversion(const TConversionProgram& program, const uint8_t* source, uint32_t sourceLength,
                          uint8_t* destination, uint32_t destinationLength);
