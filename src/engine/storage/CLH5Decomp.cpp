/*
 * Turns a bit stream back into bytes by Huffman-decoding symbols that are either literal bytes or
 * match lengths, with a ring dictionary as both history and output buffer. Lh5Decomp resets the
 * bit reader and then loops: decode_c_st yields a symbol and loads new code tables whenever a
 * block runs out, and decode_p_st yields the distance of a match. All reading goes through a
 * 16-bit look-ahead that callers peek at directly and advance with fillbuf. Table faults are
 * recorded in mBad, which the main loop tests after each decoding call. Both code trees share
 * mLeft and mRight.
 */
#include "CLH5Decomp.h"

#include <cstring>

void CLH5Base::fill_byte(uint8_t* destination, uint8_t value, uint32_t length) {
    std::memset(destination, value, length);
}

void CLH5Base::copy_byte(uint8_t* destination, const uint8_t* source, uint32_t length) {
    std::memmove(destination, source, length);
}

// Drops n bits from the top of mBitBuf and refills the bottom, so the next 16 stream bits stay
// visible. The low mBitCount bits of mSubBitBuf are the ones not yet moved across. Its older bits
// get ORed in again, but they land on equal bits already there. At the start, fillbuf(16) loads
// two whole bytes and leaves mBitCount at 0.
void CLH5Decomp::fillbuf(int n) {
    mBitsUsed += static_cast<uint32_t>(n);
    mBitBuf = (mBitBuf << n) & 0xffffu;
    while (n > mBitCount) {
        n -= mBitCount;
        mBitBuf |= (mSubBitBuf << n) & 0xffffu;
        // Past the source the stream reads as zero bits; the bits counted above tell whether any of
        // them were really taken.
        mSubBitBuf = mSourcePos < mSourceLength ? mSource[mSourcePos++] : 0;
        mBitCount = 8;
    }
    mBitCount -= n;
    mBitBuf |= mSubBitBuf >> mBitCount;
    mBitBuf &= 0xffffu;
}

uint32_t CLH5Decomp::getbits(int n) {
    // A zero width must not touch the stream; decode_p_st asks for it when the distance class is
    // 1.
    if (n == 0)
        return 0;
    const uint32_t x = mBitBuf >> (kBitBufSize - n);
    fillbuf(n);
    return x;
}

// Builds a direct lookup of tablebits bits, with tree nodes in mLeft and mRight for longer codes.
// Nodes are numbered from nchar upward, so the small tables' nodes stay below kNC and do not
// collide with those of the 509-symbol table.
bool CLH5Decomp::make_table(int nchar, const uint8_t* bitlen, int tablebits, uint16_t* table) {
    uint32_t count[17] = {};
    uint32_t weight[17] = {};
    uint32_t start[18] = {};
    for (int i = 0; i < nchar; ++i) {
        if (bitlen[i] > 16)
            return false;
        count[bitlen[i]]++;
    }
    // start[i] is the first code of length i, left-aligned in 16 bits. Lengths 1, 2, 2 add 32768 +
    // 16384 + 16384 = 65536, the exact total required below; any other total leaves gaps or
    // overlaps.
    for (int i = 1; i <= 16; ++i)
        start[i + 1] = start[i] + (count[i] << (16 - i));
    if (start[17] != (1u << 16))
        return false; // not a complete prefix code
    const int jutbits = 16 - tablebits;
    int i = 1;
    // Short codes are rescaled from 16-bit codes to table indexes, and weight becomes the number
    // of slots a code fills: a 3-bit code in an 8-bit table takes 32.
    for (; i <= tablebits; ++i) {
        start[i] >>= jutbits;
        weight[i] = 1u << (tablebits - i);
    }
    for (; i <= 16; ++i)
        weight[i] = 1u << (16 - i);
    // Slots from k on belong to codes longer than tablebits and must be cleared of the previous
    // block's entries. Without long codes, k equals tableSize and nothing is cleared.
    uint32_t k = start[tablebits + 1] >> jutbits;
    const uint32_t tableSize = 1u << tablebits;
    for (uint32_t j = k; j < tableSize; ++j)
        table[j] = 0;
    int avail = nchar;
    const uint32_t mask = 1u << (15 - tablebits);
    // Table entries of codes longer than the direct table start out empty (0 marks "no node yet";
    // node numbers start at nchar, so 0 is never a node).
    for (int ch = 0; ch < nchar; ++ch) {
        const int len = bitlen[ch];
        if (len == 0)
            continue;
        const uint32_t nextcode = start[len] + weight[len];
        if (len <= tablebits) {
            for (uint32_t j = start[len]; j < nextcode; ++j)
                table[j] = static_cast<uint16_t>(ch);
        } else {
            // The top bits of k pick the slot, then each pass tests the next code bit under a
            // fixed mask while k shifts left. The last p is the link that receives the symbol.
            k = start[len];
            uint16_t* p = &table[k >> jutbits];
            for (int n = len - tablebits; n != 0; --n) {
                if (*p == 0) {
                    if (avail >= 2 * kNC - 1)
                        return false;
                    mRight[avail] = mLeft[avail] = 0;
                    *p = static_cast<uint16_t>(avail++);
                }
                p = (k & mask) ? &mRight[*p] : &mLeft[*p];
                k <<= 1;
            }
            *p = static_cast<uint16_t>(ch);
        }
        start[len] = nextcode;
    }
    return true;
}

bool CLH5Decomp::read_pt_len(int nn, int nbit, int special) {
    const int n = static_cast<int>(getbits(nbit));
    // A count of 0 means a single symbol: it fills the whole table, and its length of 0 makes
    // decoding it take no bits.
    if (n == 0) {
        const uint32_t c = getbits(nbit);
        if (c >= static_cast<uint32_t>(nn))
            return false;
        fill_byte(mPtLen, 0, static_cast<uint32_t>(nn));
        for (uint16_t& t : mPtTable)
            t = static_cast<uint16_t>(c);
        return true;
    }
    if (n > nn)
        return false;
    int i = 0;
    while (i < n) {
        int c = static_cast<int>(mBitBuf >> (kBitBufSize - 3));
        // Lengths from 7 up continue in unary: 111 followed by 0 is 7 and takes 4 bits, 111110 is
        // 9 and takes 6, hence c - 3 below.
        if (c == 7) {
            uint32_t mask = 1u << (kBitBufSize - 1 - 3);
            while (mask & mBitBuf) {
                mask >>= 1;
                ++c;
            }
            if (c > 16)
                return false;
        }
        fillbuf(c < 7 ? 3 : c - 3);
        mPtLen[i++] = static_cast<uint8_t>(c);
        // After the entry numbered special, two bits give a run of 0 to 3 zero lengths. With
        // special at -1 this never matches, as i is at least 1 here.
        if (i == special) {
            int zeros = static_cast<int>(getbits(2));
            if (i + zeros > nn)
                return false;
            while (--zeros >= 0)
                mPtLen[i++] = 0;
        }
    }
    while (i < nn)
        mPtLen[i++] = 0;
    return make_table(nn, mPtLen, 8, mPtTable);
}

// Follows tree links from a table entry until j is a symbol, that is, below limit. It only peeks
// at the look-ahead; the caller then drops the symbol's full code length.
int CLH5Decomp::walk(int j, int tablebits, int limit) {
    uint32_t mask = 1u << (kBitBufSize - 1 - tablebits);
    while (j >= limit) {
        if (mask == 0)
            return -1; // a code longer than 16 bits cannot come from a checked table
        j = (mBitBuf & mask) ? mRight[j] : mLeft[j];
        mask >>= 1;
    }
    return j;
}

bool CLH5Decomp::read_c_len() {
    const int n = static_cast<int>(getbits(kCBit));
    if (n == 0) {
        const uint32_t c = getbits(kCBit);
        if (c >= static_cast<uint32_t>(kNC))
            return false;
        fill_byte(mCLen, 0, kNC);
        for (uint16_t& t : mCTable)
            t = static_cast<uint16_t>(c);
        return true;
    }
    if (n > kNC)
        return false;
    int i = 0;
    while (i < n) {
        // These lengths are themselves coded with the kNT table, so read_pt_len must have filled
        // mPtTable and mPtLen just before.
        int c = walk(mPtTable[mBitBuf >> (kBitBufSize - 8)], 8, kNT);
        if (c < 0)
            return false;
        fillbuf(mPtLen[c]);
        // Codes 0 to 2 are runs of zero lengths: one, 3 to 18, or 20 and more. Higher codes are a
        // length plus 2, so 3 means 1 bit and 18 means 16.
        if (c <= 2) {
            if (c == 0)
                c = 1;
            else if (c == 1)
                c = static_cast<int>(getbits(4)) + 3;
            else
                c = static_cast<int>(getbits(kCBit)) + 20;
            if (i + c > n)
                return false;
            while (--c >= 0)
                mCLen[i++] = 0;
        } else {
            mCLen[i++] = static_cast<uint8_t>(c - 2);
        }
    }
    while (i < kNC)
        mCLen[i++] = 0;
    return make_table(kNC, mCLen, 12, mCTable);
}

int CLH5Decomp::decode_c_st() {
    if (mBlockSize == 0) {
        mBlockSize = getbits(16);
        // The order is fixed: the first read_pt_len serves read_c_len, and the second overwrites
        // the same table with the distance code used for the rest of the block.
        if (mBlockSize == 0 || !read_pt_len(kNT, kTBit, 3) || !read_c_len() || !read_pt_len(kNP, kPBit, -1)) {
            mBad = true;
            return -1;
        }
    }
    mBlockSize--;
    const int j = walk(mCTable[mBitBuf >> (kBitBufSize - 12)], 12, kNC);
    if (j < 0) {
        mBad = true;
        return -1;
    }
    fillbuf(mCLen[j]);
    return j;
}

int CLH5Decomp::decode_p_st() {
    int j = walk(mPtTable[mBitBuf >> (kBitBufSize - 8)], 8, kNP);
    if (j < 0) {
        mBad = true;
        return -1;
    }
    fillbuf(mPtLen[j]);
    // j is the bit length of the distance: 0 and 1 stand for themselves, while 5 reads 4 more bits
    // and gives 16 to 31. The largest class, 10, ends at 1023, inside the dictionary.
    if (j != 0)
        j = static_cast<int>((1u << (j - 1)) + getbits(j - 1));
    return j;
}

bool CLH5Decomp::decode_start_st() {
    mBitBuf = 0;
    mSubBitBuf = 0;
    mBitCount = 0;
    mBitsUsed = 0;
    mBlockSize = 0;
    mBad = false;
    fillbuf(kBitBufSize);
    mBitsUsed = 0; // the look-ahead is not yet taken
    // A match may reach back before the first output byte, so the history starts as spaces.
    fill_byte(mDictionary, ' ', kDicSize);
    return true;
}

int32_t CLH5Decomp::Lh5Decomp(const uint8_t* source, uint32_t sourceLength, uint8_t* destination,
                              uint32_t capacity) {
    if (source == nullptr || sourceLength < 8)
        return kBadSize;
    const uint32_t size = (uint32_t(source[0]) << 24) | (uint32_t(source[1]) << 16) |
                          (uint32_t(source[2]) << 8) | uint32_t(source[3]);
    // The result is returned as int32_t, so sizes above 0x7fffffff would read as error codes.
    if (size > capacity || size > 0x7fffffffu || (size > 0 && destination == nullptr))
        return kBadSize;
    if (size == 0)
        return 0;
    mSource = source + 8;
    mSourceLength = sourceLength - 8;
    mSourcePos = 0;
    decode_start_st();
    const uint64_t streamBits = uint64_t(mSourceLength) * 8;

    uint32_t produced = 0; // bytes handed to the destination
    uint32_t r = 0;        // position in the dictionary
    auto flush = [&](uint32_t length) {
        copy_byte(destination + produced, mDictionary, length);
        produced += length;
    };
    uint32_t remaining = size;
    while (remaining > 0) {
        const int c = decode_c_st();
        if (mBad)
            return kBadStream;
        if (c <= 255) {
            mDictionary[r++] = static_cast<uint8_t>(c);
            remaining--;
            if (r == kDicSize) {
                flush(kDicSize);
                r = 0;
            }
        } else {
            // Symbol 256 is a match of 3 bytes and 508 one of 255.
            int j = c - (255 + 1 - kThreshold);
            const int p = decode_p_st();
            if (mBad)
                return kBadStream;
            // Distance 0 means the byte just written; the mask wraps, so r = 0 and p = 0 give
            // 1023. Copying byte by byte lets a match read its own output, so p = 0 repeats one
            // byte.
            uint32_t i = (r - static_cast<uint32_t>(p) - 1) & (kDicSize - 1);
            while (--j >= 0 && remaining > 0) {
                mDictionary[r++] = mDictionary[i];
                i = (i + 1) & (kDicSize - 1);
                remaining--;
                if (r == kDicSize) {
                    flush(kDicSize);
                    r = 0;
                }
            }
        }
        // Checked after each symbol, since fillbuf supplies zero bits past the end instead of
        // failing. Blocks already flushed stay in the destination.
        if (mBitsUsed > streamBits)
            return kTruncated;
    }
    if (r != 0)
        flush(r);
    return static_cast<int32_t>(produced);
}
