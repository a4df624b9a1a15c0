#pragma once
// Decoder of data compressed with the static-Huffman, sliding-dictionary method of the -lh5- format,
// here with a 1,024-byte dictionary and match lengths 3 to 255.

#include <cstdint>

class CLH5Base {
public:
    virtual ~CLH5Base() = default;
    static void fill_byte(uint8_t* destination, uint8_t value, uint32_t length);
    static void copy_byte(uint8_t* destination, const uint8_t* source, uint32_t length);
};

class CLH5Decomp : public CLH5Base {
public:
    // Result codes beside the uncompressed size (which is 0 or more).
    static constexpr int32_t kBadSize = -6;   // declared size above the capacity, or a source under 8 bytes
    static constexpr int32_t kTruncated = -7; // the bit stream ended before the declared size was produced
    static constexpr int32_t kBadStream = -8; // a code-length table or block header that cannot be right

    // Decodes source (4-byte big-endian size, 4 unused bytes, then the bit stream) into destination.
    // Returns the uncompressed size, or one of the codes above; never writes past the capacity.
    int32_t Lh5Decomp(const uint8_t* source, uint32_t sourceLength, uint8_t* destination, uint32_t capacity);

private:
    static constexpr int kDicBits = 10;
    static constexpr uint32_t kDicSize = 1u << kDicBits;
    static constexpr int kMaxMatch = 255;
    static constexpr int kThreshold = 3;
    static constexpr int kNC = 255 + kMaxMatch + 2 - kThreshold; // 509
    static constexpr int kCBit = 9;
    static constexpr int kCodeBit = 16;
    static constexpr int kNP = kDicBits + 1; // 11
    static constexpr int kNT = kCodeBit + 3; // 19
    static constexpr int kPBit = 4;
    static constexpr int kTBit = 5;
    static constexpr int kNPT = kNT; // the larger of kNT and kNP
    static constexpr int kBitBufSize = 16;

    bool decode_start_st();
    int decode_c_st();
    int decode_p_st();
    void fillbuf(int n);
    uint32_t getbits(int n);
    bool read_pt_len(int nn, int nbit, int special);
    bool read_c_len();
    bool make_table(int nchar, const uint8_t* bitlen, int tablebits, uint16_t* table);
    int walk(int start, int tablebits, int limit);

    const uint8_t* mSource = nullptr;
    uint32_t mSourceLength = 0;
    uint32_t mSourcePos = 0;
    uint64_t mBitsUsed = 0; // bits of the stream taken so far (beyond the source means truncation)
    uint32_t mBitBuf = 0;
    uint32_t mSubBitBuf = 0;
    int mBitCount = 0;
    uint32_t mBlockSize = 0;
    bool mBad = false;

    uint8_t mCLen[kNC] = {};
    uint8_t mPtLen[kNPT] = {};
    uint16_t mCTable[4096] = {};
    uint16_t mPtTable[256] = {};
    uint16_t mLeft[2 * kNC - 1] = {};
    uint16_t mRight[2 * kNC - 1] = {};
    uint8_t mDictionary[kDicSize] = {};
};
