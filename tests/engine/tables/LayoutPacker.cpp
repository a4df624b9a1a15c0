/*
 * Computes where each parameter of a layout starts in a packed image and how large the image is.
 * The constructor goes through the rows in order with one running offset and asks two callbacks
 * for each parameter's kind and, for split rows, the element's channel count. The default
 * callbacks read the descriptor tables and apply the width overrides of the given layout. The
 * resulting columns are then searched by find.
 */
#include "LayoutPacker.h"

#include <memory>

#include "ElementRows.h"

// Overrides are matched by the layout's address, so a copy of a layout gets the plain descriptor
// kinds. The returned function shares ownership of the row index and stays usable after this call.
LayoutPacker::KindOf LayoutPacker::descriptorKinds(const Layout* layout) {
    const LayoutKindOverrideList* overrides = nullptr;
    for (uint32_t i = 0; i < gLayoutKindOverridesCount; ++i)
        if (gLayoutKindOverrides[i].layout == layout)
            overrides = &gLayoutKindOverrides[i];
    auto rows = std::make_shared<ElementRows>();
    return [rows, overrides](uint16_t element, uint16_t param) -> uint8_t {
        if (overrides)
            for (uint32_t i = 0; i < overrides->count; ++i)
                if (overrides->rows[i].element == element && overrides->rows[i].param == param)
                    return overrides->rows[i].kind;
        return rows->param(element, param).kind;
    };
}

LayoutPacker::ChannelsOf LayoutPacker::descriptorChannels() {
    auto rows = std::make_shared<ElementRows>();
    return [rows](uint16_t element) { return static_cast<uint16_t>(ElementRowChannels(rows->row(element))); };
}

LayoutPacker::LayoutPacker(const Layout& layout, uint32_t parts)
    : LayoutPacker(layout, parts, descriptorKinds(&layout), descriptorChannels()) {}

LayoutPacker::LayoutPacker(const Layout& layout, uint32_t parts, KindOf kindOf, ChannelsOf channelsOf) {
    uint32_t offset = 0;
    bool openByte = false;
    for (uint32_t r = 0; r < layout.count; ++r) {
        const LayoutRow& row = layout.rows[r];
        const uint16_t mode = (row.flags & kLayoutModeMask) >> kLayoutModeShift;
        uint16_t channels = row.channels;
        // A split row takes its count from the element, not from the row: 48 channels in 4 parts
        // give 12. parts must not be 0.
        if (mode == kLayoutModeSplit)
            channels = static_cast<uint16_t>(channelsOf(row.element) / parts);
        for (uint16_t p = row.firstParam; p <= row.lastParam; ++p) {
            const uint8_t kind = kindOf(row.element, p);
            const uint8_t width = kind & 0x7f;
            // A column of bits that ended inside a byte gives up the rest of it, so the next
            // column starts on a fresh byte.
            if (openByte) {
                ++offset;
                openByte = false;
            }
            PackedColumn column{row.element, p, channels, width, 0};
            if (width == 0) {
                column.offset = offset;
                // Only whole bytes are added here: 10 bits from 28 move the offset to 29 and leave
                // that byte open.
                offset += channels / 8;
                openByte = channels % 8 != 0;
            } else {
                // Rounds up to a multiple of the width, counted from the image start: a 4-byte
                // value due at 30 goes to 32.
                offset = (offset + width - 1) / width * width;
                column.offset = offset;
                offset += static_cast<uint32_t>(width) * channels;
            }
            columns_.push_back(column);
        }
        // Needed after the last column, where no following one would count the partly filled byte.
        if (openByte) {
            ++offset;
            openByte = false;
        }
    }
    // The image size is rounded up to an even number of bytes: 33 becomes 34.
    size_ = (offset + 1) / 2 * 2;
}

const PackedColumn* LayoutPacker::find(uint16_t element, uint16_t param, int occurrence) const {
    // occurrence goes down only on a match, because it is tested last; 0 returns the first match.
    for (const PackedColumn& c : columns_)
        if (c.element == element && c.param == param && occurrence-- == 0)
            return &c;
    return nullptr;
}
