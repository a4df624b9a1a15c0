// Stand-in factory and preset images until the generated ones are built from the data sources:
// every image holds the table defaults of its layout, with the header of its block or library
// variant and a valid checksum. Remove this file when gDefaultTable is generated.
#include "ImagePacker.h"
#include "MemChecksum.h"
#include "MemTableTypes.h"

#include <vector>

namespace {

// Bounds both the factoryImage numbers accepted below and the initializer list of gDefaultTable,
// so the two must change together.
constexpr uint32_t kNumImages = 24;

// Says which descriptor row an image is built from. A null row marks an image that no block or
// library has claimed yet.
struct ImageUse {
    const CollectionDesc* row = nullptr;
    uint32_t count = 0; // images of the layout side by side (presets)
    uint32_t parts = 1;
    bool allParts = false;
    uint16_t variant = 0;
};

// Writes one image: first the default of each planned value, then the header fields, then the
// checksum. A parameter without a descriptor gets 0.
void PackDefaults(const TImageShapes& shapes, const TImagePlan& plan, const ImageUse& use, uint8_t* image) {
    for (const TPackedRow& row : plan.Rows()) {
        for (uint32_t i = 0; i < row.numParams; ++i) {
            const TPackedParam& pp = plan.Params()[row.firstParam + i];
            const ParamDesc* d = shapes.Desc(row.element, pp.param);
            const int32_t def = d ? d->def : 0;
            const uint32_t width = ImageKindWidth(pp.kind);
            for (uint32_t k = 0; k < row.values; ++k) {
                // Width 0 means single bits, packed eight to a byte: value 10 goes to byte offset
                // + 1, bit 2. Wider kinds step by their width, so value 3 of a two-byte kind goes
                // to offset + 6.
                if (width == 0)
                    WriteImageValue(image, pp.kind, pp.offset + k / 8, k % 8, def);
                else
                    WriteImageValue(image, pp.kind, pp.offset + width * k, 0, def);
            }
        }
    }
    // The header is filled in before the checksum is stored, so that the sum is taken from the
    // finished bytes.
    mem_WriteBE16(image + 16, use.row->currentVersion);
    image[18] = 0;
    image[19] = static_cast<uint8_t>(use.variant);
    mem_StoreCheckSumLong(image, plan.DataSize());
}

struct InterimImages {
    std::vector<std::vector<uint8_t>> images;
    // These point into the buffers owned by `images`, so the inner vectors must not be resized
    // once the constructor is done.
    const uint8_t* pointers[kNumImages] = {};

    InterimImages() : images(kNumImages) {
        ImageUse uses[kNumImages];
        // Images shared by a stored block and a library carry the block's header (variant 0).
        for (uint32_t b = 0; b < gCollectionDesc.count; ++b) {
            const CollectionDesc& row = gCollectionDesc.rows[b];
            // Image 0 and numbers beyond the table are passed over, and the first row to claim an
            // image keeps it. The collection rows must therefore be scanned before the library
            // rows.
            if (row.factoryImage == 0 || row.factoryImage >= kNumImages || uses[row.factoryImage].row)
                continue;
            uses[row.factoryImage] = ImageUse{&row, 1, row.parts, row.parts > 1, 0};
        }
        for (uint32_t l = 0; l < gLibraryDesc.count; ++l) {
            const LibraryDesc& lib = gLibraryDesc.libraries[l];
            for (uint16_t v = 0; v < lib.numVariant; ++v) {
                const CollectionDesc& row = lib.variants[v];
                if (row.factoryImage == 0 || row.factoryImage >= kNumImages || uses[row.factoryImage].row)
                    continue;
                // Entries 0 to readOnlyMax get one image each: a readOnlyMax of 3 gives 4 images
                // in a row.
                uses[row.factoryImage] = ImageUse{&row, uint32_t(lib.readOnlyMax) + 1, 1, false, v};
            }
        }
        const TImageShapes shapes(gElementDesc, gParamDesc);
        images[0].assign(32, 0);
        for (uint32_t i = 0; i < kNumImages; ++i) {
            const ImageUse& use = uses[i];
            if (use.row && use.row->verTable < gVersionTableCount) {
                const VerTable* vt = gVersionTable[use.row->verTable];
                const Layout* layout = vt && use.row->currentVersion < vt->count
                                           ? vt->entries[use.row->currentVersion].layout
                                           : nullptr;
                TImagePlan plan;
                if (layout && plan.Build(shapes, layout, use.parts, use.allParts)) {
                    images[i].assign(std::size_t(plan.DataSize()) * use.count, 0);
                    for (uint32_t k = 0; k < use.count; ++k)
                        PackDefaults(shapes, plan, use, images[i].data() + std::size_t(plan.DataSize()) * k);
                }
            }
            // An image that was not claimed or could not be planned becomes 32 zero bytes, so its
            // table entry still points at memory.
            if (images[i].empty())
                images[i].assign(32, 0);
            pointers[i] = images[i].data();
        }
    }
};

// The images are built on the first call and live until the program ends, which keeps the pointers
// in gDefaultTable valid.
const InterimImages& Images() {
    static const InterimImages images;
    return images;
}

} // namespace

// Filled during dynamic initialization, so the entries are still null if a static initializer in
// another file reads them earlier.
const uint8_t* const gDefaultTable[kNumImages] = {
    Images().pointers[0],  Images().pointers[1],  Images().pointers[2],  Images().pointers[3],
    Images().pointers[4],  Images().pointers[5],  Images().pointers[6],  Images().pointers[7],
    Images().pointers[8],  Images().pointers[9],  Images().pointers[10], Images().pointers[11],
    Images().pointers[12], Images().pointers[13], Images().pointers[14], Images().pointers[15],
    Images().pointers[16], Images().pointers[17], Images().pointers[18], Images().pointers[19],
    Images().pointers[20], Images().pointers[21], Images().pointers[22], Images().pointers[23],
};
const uint32_t gDefaultTableCount = kNumImages;
