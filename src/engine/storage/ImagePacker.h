#pragma once
// Packing of data images: where each parameter of a layout lies in an image, by the packing
// rules (rows in order, parameters first to last, channels in order; bit parameters one bit per
// channel on fresh bytes; wider values big-endian at a multiple of their width).

#include "MemTableTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

// What packing reads of the descriptor tables: each element's channels and parameter kinds.
class TImageShapes {
public:
    TImageShapes(const uint32_t* elementDesc, const ParamDesc* paramDesc);

    uint32_t NumElements() const { return static_cast<uint32_t>(mRows.size()); }
    uint32_t Channels(uint32_t element) const;
    uint32_t NumParams(uint32_t element) const;
    uint8_t Kind(uint32_t element, uint32_t param) const;
    const ParamDesc* Desc(uint32_t element, uint32_t param) const;

private:
    std::vector<const uint32_t*> mRows;
    const ParamDesc* mParams = nullptr;
};

// Bytes one value of a kind takes; 0 for bits and for unknown kinds.
uint32_t ImageKindWidth(uint8_t kind);
bool ImageKindKnown(uint8_t kind);

struct TPackedParam {
    uint16_t param;
    uint8_t kind;
    uint32_t offset; // first byte in the image
    uint32_t bytes;  // bytes the parameter's values take
};

struct TPackedRow {
    uint16_t element;
    uint16_t mode;
    uint16_t flags;
    uint32_t rowChannels; // the layout row's channel count
    uint32_t values;      // values per parameter held in the image
    uint32_t firstParam;  // index into TImagePlan::Params()
    uint32_t numParams;
    uint32_t begin; // byte range of the row in the image
    uint32_t end;
    bool Delivers() const { return (flags & kLayoutFlagDeliver) != 0; }
    bool AlwaysCurrent() const { return (flags & kLayoutFlagAlwaysCurrent) != 0; }
};

// The channels one row visits and the window of channels really read or written.
struct TRowWindow {
    uint32_t visitFirst = 0;
    uint32_t visitCount = 0;
    uint32_t first = 0;
    uint32_t count = 0;
};

constexpr uint16_t kAllParts = 0x8000;

// One layout packed once: rows and parameters with their byte offsets, and the data size.
class TImagePlan {
public:
    // False when the layout names an element or parameter the tables lack, or a kind that
    // cannot be packed. `allParts`: split rows hold every part (factory images of split blocks).
    bool Build(const TImageShapes& shapes, const Layout* layout, uint32_t parts, bool allParts);

    const Layout* GetLayout() const { return mLayout; }
    bool AllParts() const { return mAllParts; }
    uint32_t DataSize() const { return mDataSize; }
    const std::vector<TPackedRow>& Rows() const { return mRows; }
    const std::vector<TPackedParam>& Params() const { return mParams; }

    // Geometry of a row for `part` (0x8000: no part). -1 when a part or channel lies beyond the
    // element's channels, so that nothing is read or written for it.
    int16_t Window(const TPackedRow& row, uint32_t part, uint32_t headerChannel, TRowWindow* window) const;
    // Checks every row's geometry for `part` before anything is touched.
    int16_t CheckPart(uint32_t part, uint32_t headerChannel) const;

    // Byte offset, bit and the row's value count of the index-th value of (element, param).
    int16_t Locate(uint32_t element, uint32_t param, uint32_t index, uint32_t* offset, uint32_t* bit,
                   uint32_t* count) const;

private:
    const TImageShapes* mShapes = nullptr;
    const Layout* mLayout = nullptr;
    uint32_t mParts = 1;
    bool mAllParts = false;
    uint32_t mDataSize = 0;
    std::vector<TPackedRow> mRows;
    std::vector<TPackedParam> mParams;
};

// The data size of a layout by the packing rules (one part of split rows); 0 when it cannot be packed.
uint32_t CalcLayoutDataSize(const TImageShapes& shapes, const Layout* layout, uint32_t parts);

// Reads and writes one value of a kind at an image offset (bits at `bit` of the byte).
int32_t ReadImageValue(const uint8_t* image, uint8_t kind, uint32_t offset, uint32_t bit);
void WriteImageValue(uint8_t* image, uint8_t kind, uint32_t offset, uint32_t bit, int32_t value);
