#pragma once
// Packs a layout by the data-image rules to find every parameter's byte position and the image size.
// Test support: the engine has its own packer; this one checks the tables against the console's format.

#include <cstdint>
#include <functional>
#include <vector>

#include "MemTableTypes.h"

struct PackedColumn {
    uint16_t element;
    uint16_t param;
    uint16_t channels; // values in this column
    uint8_t width;     // 0 for bits
    uint32_t offset;   // first byte
};

class LayoutPacker {
public:
    using KindOf = std::function<uint8_t(uint16_t element, uint16_t param)>;
    using ChannelsOf = std::function<uint16_t(uint16_t element)>;

    // Kinds from the descriptor rows, with the widths that an older layout overrides.
    static KindOf descriptorKinds(const Layout* layout);
    static ChannelsOf descriptorChannels();

    LayoutPacker(const Layout& layout, uint32_t parts);
    LayoutPacker(const Layout& layout, uint32_t parts, KindOf kindOf, ChannelsOf channelsOf);

    uint32_t size() const { return size_; }
    const std::vector<PackedColumn>& columns() const { return columns_; }
    // The column of (element, param) in the n-th row that holds it; nullptr when absent.
    const PackedColumn* find(uint16_t element, uint16_t param, int occurrence = 0) const;

private:
    std::vector<PackedColumn> columns_;
    uint32_t size_ = 0;
};
