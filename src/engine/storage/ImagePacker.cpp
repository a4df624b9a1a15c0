/*
 * Turns a layout into byte positions in a data image and moves single values in and out at those
 * positions. TImageShapes indexes the descriptor tables by element, and TImagePlan::Build walks
 * the layout rows once against it, storing each row and parameter with its offset. Window,
 * CheckPart and Locate answer from those stored rows, so they need a Build that returned true.
 * ReadImageValue and WriteImageValue know nothing of the plan: they take a kind, offset and bit as
 * given and check no bounds.
 */
#include "ImagePacker.h"

#include "MemResult.h"

namespace {

// The widths that an older layout gives parameters whose kind has changed since.
const LayoutKindOverrideList* OverridesFor(const Layout* layout) {
    // The match is on the layout's address, not its contents, so a copy of a listed layout gets no
    // overrides.
    for (uint32_t i = 0; i < gLayoutKindOverridesCount; ++i)
        if (gLayoutKindOverrides[i].layout == layout)
            return &gLayoutKindOverrides[i];
    return nullptr;
}

uint8_t OverriddenKind(const LayoutKindOverrideList* list, uint32_t element, uint32_t param, uint8_t kind) {
    if (list == nullptr)
        return kind;
    for (uint32_t i = 0; i < list->count; ++i)
        if (list->rows[i].element == element && list->rows[i].param == param)
            return list->rows[i].kind;
    return kind;
}

} // namespace

// Word 0 of the element table is the row count. Rows vary in length, so each start is found from
// the row before: one with 5 parameters puts the next 3 + 5 = 8 words on. Only pointers are kept,
// so both tables must outlive this object.
TImageShapes::TImageShapes(const uint32_t* elementDesc, const ParamDesc* paramDesc) : mParams(paramDesc) {
    if (elementDesc == nullptr)
        return;
    const uint32_t count = elementDesc[0];
    mRows.reserve(count);
    uint32_t at = 1;
    for (uint32_t i = 0; i < count; ++i) {
        mRows.push_back(elementDesc + at);
        at += 3 + ElementRowParams(elementDesc + at);
    }
}

// An element out of range has 0 channels, which makes any window with a channel in it fail the
// range check.
uint32_t TImageShapes::Channels(uint32_t element) const {
    return element < mRows.size() ? ElementRowChannels(mRows[element]) : 0;
}

uint32_t TImageShapes::NumParams(uint32_t element) const {
    return element < mRows.size() ? ElementRowParams(mRows[element]) : 0;
}

const ParamDesc* TImageShapes::Desc(uint32_t element, uint32_t param) const {
    if (mParams == nullptr || element >= mRows.size() || param >= ElementRowParams(mRows[element]))
        return nullptr;
    return mParams + ElementRowParamDesc(mRows[element], param);
}

uint8_t TImageShapes::Kind(uint32_t element, uint32_t param) const {
    const ParamDesc* d = Desc(element, param);
    return d ? d->kind : 0xff;
}

uint32_t ImageKindWidth(uint8_t kind) {
    // The mask drops the top bit, so a kind has the same width with or without it.
    switch (kind & 0x7f) {
    case kKindByte:
        return 1;
    case kKindWord:
        return 2;
    case kKindLong:
        return 4;
    default:
        return 0;
    }
}

bool ImageKindKnown(uint8_t kind) {
    switch (kind) {
    case kKindBit:
    case kKindByte:
    case kKindWord:
    case kKindLong:
    case kKindByte | kKindSigned:
    case kKindWord | kKindSigned:
    case kKindLong | kKindSigned:
        return true;
    default:
        return false;
    }
}

bool TImagePlan::Build(const TImageShapes& shapes, const Layout* layout, uint32_t parts, bool allParts) {
    // The plan keeps a pointer, and Window reads channel counts through it later, so the shapes
    // must outlive the plan.
    mShapes = &shapes;
    mLayout = layout;
    mParts = parts == 0 ? 1 : parts;
    mAllParts = allParts;
    // Clearing first lets a plan be built again. After a failed build the size stays 0, though
    // rows packed before the failure remain.
    mDataSize = 0;
    mRows.clear();
    mParams.clear();
    if (layout == nullptr || layout->rows == nullptr)
        return false;
    const LayoutKindOverrideList* overrides = OverridesFor(layout);
    uint32_t offset = 0;
    mRows.reserve(layout->count);
    for (uint32_t r = 0; r < layout->count; ++r) {
        const LayoutRow& lr = layout->rows[r];
        if (lr.element >= shapes.NumElements() || lr.firstParam > lr.lastParam ||
            lr.lastParam >= shapes.NumParams(lr.element))
            return false;
        TPackedRow row{};
        row.element = lr.element;
        row.mode = static_cast<uint16_t>((lr.flags & kLayoutModeMask) >> kLayoutModeShift);
        row.flags = lr.flags;
        row.rowChannels = lr.channels;
        row.values = lr.channels;
        // An image of one part holds only that part's share: 32 channels in 2 parts give 16 values
        // per parameter.
        if (row.mode == kLayoutModeSplit && !allParts)
            row.values = shapes.Channels(lr.element) / mParts;
        row.firstParam = static_cast<uint32_t>(mParams.size());
        // Taken before alignment, so begin can lie below the first parameter's offset when padding
        // comes between.
        row.begin = offset;
        for (uint32_t p = lr.firstParam; p <= lr.lastParam; ++p) {
            const uint8_t kind = OverriddenKind(overrides, lr.element, p, shapes.Kind(lr.element, p));
            // This must come before the width test, because an unknown kind also has width 0 and
            // would be packed as bits.
            if (!ImageKindKnown(kind))
                return false;
            const uint32_t width = ImageKindWidth(kind);
            TPackedParam pp{};
            pp.param = static_cast<uint16_t>(p);
            pp.kind = kind;
            if (width == 0) {
                // Bit parameters start on a fresh byte; every parameter before closed its byte.
                pp.offset = offset;
                // Rounds up to whole bytes: 12 values take (12 + 7) / 8 = 2 bytes.
                pp.bytes = (row.values + 7) / 8;
            } else {
                // Rounds up to a multiple of the width: offset 5 with width 4 becomes 8, leaving
                // bytes 5 to 7 unused.
                offset = (offset + width - 1) / width * width;
                pp.offset = offset;
                pp.bytes = width * row.values;
            }
            offset += pp.bytes;
            mParams.push_back(pp);
        }
        row.numParams = static_cast<uint32_t>(mParams.size()) - row.firstParam;
        row.end = offset;
        mRows.push_back(row);
    }
    // The total is rounded up to an even size, so 7 bytes become 8.
    mDataSize = (offset + 1) / 2 * 2;
    return true;
}

// The row's mode picks the first channel, then the range is checked against the element. The
// window is written only on success, and may be null when just the check is wanted.
int16_t TImagePlan::Window(const TPackedRow& row, uint32_t part, uint32_t headerChannel,
                           TRowWindow* w) const {
    const uint32_t channels = mShapes->Channels(row.element);
    TRowWindow win;
    switch (row.mode) {
    case kLayoutModeAll:
        win.visitFirst = 0;
        break;
    case kLayoutModePart:
        win.visitFirst = part == kAllParts ? 0 : part;
        break;
    case kLayoutModeHeader:
        win.visitFirst = headerChannel;
        break;
    case kLayoutModeSplit:
        win.visitFirst = 0;
        break;
    default:
        return kMemOutOfRange;
    }
    win.visitCount = row.rowChannels;
    win.first = win.visitFirst;
    win.count = win.visitCount;
    // Only the read or write window narrows to the part; the visit window keeps the whole row.
    // With 16 values per part, part 1 covers channels 16 to 31.
    if (row.mode == kLayoutModeSplit && !mAllParts) {
        if (part >= mParts)
            return kMemOutOfRange;
        win.count = row.values;
        win.first = part * row.values;
    }
    // Summed in 64 bits, since a huge first channel could wrap a 32-bit sum and pass.
    if (uint64_t(win.visitFirst) + win.visitCount > channels || uint64_t(win.first) + win.count > channels)
        return kMemOutOfRange;
    if (w)
        *w = win;
    return kMemOk;
}

int16_t TImagePlan::CheckPart(uint32_t part, uint32_t headerChannel) const {
    for (const TPackedRow& row : mRows) {
        const int16_t r = Window(row, part, headerChannel, nullptr);
        if (r != kMemOk)
            return r;
    }
    return kMemOk;
}

int16_t TImagePlan::Locate(uint32_t element, uint32_t param, uint32_t index, uint32_t* offset, uint32_t* bit,
                           uint32_t* count) const {
    for (const TPackedRow& row : mRows) {
        if (row.element != element)
            continue;
        for (uint32_t i = 0; i < row.numParams; ++i) {
            const TPackedParam& pp = mParams[row.firstParam + i];
            if (pp.param != param)
                continue;
            // A parameter may appear in several rows, and the index runs on through them. With
            // rows of 8 and then 16 values, index 10 is value 2 of the second row.
            if (index >= row.values) {
                index -= row.values;
                continue;
            }
            const uint32_t width = ImageKindWidth(pp.kind);
            if (offset)
                *offset = width == 0 ? pp.offset + index / 8 : pp.offset + width * index;
            // Bits fill a byte from the lowest up: index 11 is bit 3 of the parameter's second
            // byte.
            if (bit)
                *bit = width == 0 ? index % 8 : 0;
            if (count)
                *count = row.values;
            return kMemOk;
        }
    }
    // On failure the outputs are zeroed, and offset 0 is also a valid position, so callers must
    // test the result.
    if (offset)
        *offset = 0;
    if (bit)
        *bit = 0;
    if (count)
        *count = 0;
    return kMemOutOfRange;
}

uint32_t CalcLayoutDataSize(const TImageShapes& shapes, const Layout* layout, uint32_t parts) {
    TImagePlan plan;
    return plan.Build(shapes, layout, parts, false) ? plan.DataSize() : 0;
}

// Signed kinds are sign-extended: bytes FF FE read as 65534 for a word and -2 for a signed word.
// Both long kinds return the same 32 bits, so an unsigned long from 0x80000000 up comes out
// negative.
int32_t ReadImageValue(const uint8_t* p, uint8_t kind, uint32_t offset, uint32_t bit) {
    p += offset;
    switch (kind) {
    case kKindBit:
        return (p[0] >> bit) & 1;
    case kKindByte:
        return p[0];
    case kKindByte | kKindSigned:
        return static_cast<int8_t>(p[0]);
    case kKindWord:
        return (p[0] << 8) | p[1];
    case kKindWord | kKindSigned:
        return static_cast<int16_t>((p[0] << 8) | p[1]);
    case kKindLong:
    case kKindLong | kKindSigned:
        return static_cast<int32_t>((uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) |
                                    p[3]);
    default:
        return 0;
    }
}

void WriteImageValue(uint8_t* p, uint8_t kind, uint32_t offset, uint32_t bit, int32_t value) {
    p += offset;
    const uint32_t v = static_cast<uint32_t>(value);
    // Signedness does not matter when writing, as only the low bytes of the value are stored;
    // higher ones are dropped without a check.
    switch (kind & 0x7f) {
    case kKindBit:
        // Any nonzero value sets the bit, and the byte's other bits, which belong to neighbouring
        // channels, are kept.
        if (v != 0)
            p[0] = static_cast<uint8_t>(p[0] | (1u << bit));
        else
            p[0] = static_cast<uint8_t>(p[0] & ~(1u << bit));
        break;
    case kKindByte:
        p[0] = static_cast<uint8_t>(v);
        break;
    case kKindWord:
        p[0] = static_cast<uint8_t>(v >> 8);
        p[1] = static_cast<uint8_t>(v);
        break;
    case kKindLong:
        p[0] = static_cast<uint8_t>(v >> 24);
        p[1] = static_cast<uint8_t>(v >> 16);
        p[2] = static_cast<uint8_t>(v >> 8);
        p[3] = static_cast<uint8_t>(v);
        break;
    default:
        break;
    }
}
