/*
 * Builds a library image of one output bus kind from an image of another. Convert is driven by the
 * rows of the destination plan: for each row it looks up the matching element of the source kind
 * in kSections, finds that element's row in the source plan and copies its bytes if both rows have
 * the same form. Rows without such a partner are filled with the element's defaults, so the result
 * depends on the two plans and on the memory's elements.
 */
#include "OutputChannelVariants.h"

#include "CElement.h"
#include "CMixerMemory.h"
#include "MemIds.h"

#include <cstring>

namespace {

// These leading bytes are copied as they are; only the byte at kVariantByte, which lies among
// them, is then changed.
constexpr uint32_t kHeaderSize = 28;
constexpr uint32_t kVariantByte = 19;
constexpr uint32_t kNone = 0xffffffffu;

// One section per row: the element that holds it in the mix, matrix and stereo images.
constexpr uint32_t kSections[][kNumOutputVariants] = {
    {elem::kMixPostToStereo, kNone, kNone},
    {elem::kMixStMonoLCR, kNone, kNone},
    {elem::kMixLCR, kNone, kNone},
    {elem::kMixFadeTime, elem::kMatrixFadeTime, elem::kStereoFadeTime},
    {elem::kMixInsert, elem::kMatrixInsert, elem::kStereoInsert},
    {elem::kMixOn, elem::kMatrixOn, elem::kStereoOn},
    {elem::kMixBalance, elem::kMatrixBalance, elem::kStereoBalance},
    {elem::kMixFader, elem::kMatrixFader, elem::kStereoFader},
    {elem::kMixAttenuator, elem::kMatrixAttenuator, elem::kStereoAttenuator},
    {elem::kMixDynaLink, elem::kMatrixDynaLink, elem::kStereoDynaLink},
    {elem::kMixDynamics, elem::kMatrixDynamics, elem::kStereoDynamics},
    {elem::kMixEQLink, elem::kMatrixEQLink, elem::kStereoEQLink},
    {elem::kMixEQ, elem::kMatrixEQ, elem::kStereoEQ},
    {elem::kMixToMatrix, kNone, elem::kStereoToMatrix},
    {elem::kMixToMatrixPan, kNone, elem::kStereoToMatrixPan},
    {elem::kMixToStereo, kNone, kNone},
    {elem::kMixToMono, kNone, kNone},
    {elem::kMixGroup, elem::kMatrixGroup, elem::kStereoGroup},
    {elem::kMixDCA, elem::kMatrixDCA, elem::kStereoDCA},
    {elem::kNameMixModule, elem::kNameMatrixModule, elem::kNameStereoOutModule},
    {elem::kIconMixChannel, elem::kIconMatrixChannel, elem::kIconStereoChannel},
    {elem::kBackupMatrixPair, kNone, elem::kBackupMatrixPair},
};

// Searches column `from` and answers from column `to`: kMatrixOn from matrix to mix gives kMixOn,
// while kMixToMono from mix to matrix gives kNone. An element absent from the table also gives
// kNone.
uint32_t Counterpart(uint32_t element, uint16_t from, uint16_t to) {
    for (const auto& s : kSections)
        if (s[from] == element)
            return s[to];
    return kNone;
}

// The occurrence-th row of `element` in a plan.
const TPackedRow* FindRow(const TImagePlan& plan, uint32_t element, uint32_t occurrence) {
    // The counter drops only on rows of the wanted element, since && stops at the first mismatch.
    // Occurrence 1 therefore passes over one such row and returns the next.
    for (const TPackedRow& row : plan.Rows())
        if (row.element == element && occurrence-- == 0)
            return &row;
    return nullptr;
}

// Offsets may differ, but number, order, kind and byte count of the parameters must agree, because
// Convert then copies raw bytes without converting values.
bool SameParams(const TImagePlan& a, const TPackedRow& ra, const TImagePlan& b, const TPackedRow& rb) {
    if (ra.numParams != rb.numParams || ra.values != rb.values)
        return false;
    for (uint32_t i = 0; i < ra.numParams; ++i) {
        const TPackedParam& pa = a.Params()[ra.firstParam + i];
        const TPackedParam& pb = b.Params()[rb.firstParam + i];
        if (pa.param != pb.param || pa.kind != pb.kind || pa.bytes != pb.bytes)
            return false;
    }
    return true;
}

} // namespace

// Keeps references to the memory and both plans, so all three must outlive the converter.
COutputChannelConverter::COutputChannelConverter(CMixerMemory& memory, const TImagePlan& source,
                                                 uint16_t sourceVariant, const TImagePlan& destination,
                                                 uint16_t destinationVariant)
    : mMemory(memory), mSource(source), mDestination(destination), mSourceVariant(sourceVariant),
      mDestinationVariant(destinationVariant) {}

// With a null pointer, an unknown variant or equal variants it returns before touching the
// destination, and the caller gets no sign of it.
void COutputChannelConverter::Convert(const uint8_t* source, uint8_t* destination) const {
    if (source == nullptr || destination == nullptr || mSourceVariant >= kNumOutputVariants ||
        mDestinationVariant >= kNumOutputVariants || mSourceVariant == mDestinationVariant)
        return;
    // Clearing comes first: bytes that no row covers, and rows whose element is missing, stay 0.
    std::memset(destination, 0, mDestination.DataSize());
    std::memcpy(destination, source, kHeaderSize);
    destination[kVariantByte] = static_cast<uint8_t>(mDestinationVariant);
    const auto& rows = mDestination.Rows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const TPackedRow& row = rows[r];
        if (row.mode == kLayoutModeHeader)
            continue;
        // An element can have several rows in a plan. Its third row here has occurrence 2 and is
        // paired with the third row of the counterpart in the source.
        uint32_t occurrence = 0;
        for (std::size_t q = 0; q < r; ++q)
            occurrence += rows[q].element == row.element ? 1u : 0u;
        // The lookup runs backwards, from the destination's element to the source's.
        const uint32_t from = Counterpart(row.element, mDestinationVariant, mSourceVariant);
        const TPackedRow* src = from == kNone ? nullptr : FindRow(mSource, from, occurrence);
        if (src && SameParams(mSource, *src, mDestination, row)) {
            for (uint32_t i = 0; i < row.numParams; ++i) {
                const TPackedParam& to = mDestination.Params()[row.firstParam + i];
                const TPackedParam& at = mSource.Params()[src->firstParam + i];
                std::memcpy(destination + to.offset, source + at.offset, to.bytes);
            }
            continue;
        }
        CElement* e = mMemory.GetElement(row.element);
        if (e == nullptr)
            continue;
        for (uint32_t i = 0; i < row.numParams; ++i) {
            const TPackedParam& to = mDestination.Params()[row.firstParam + i];
            // The default of channel 0 serves all values of the row.
            const int32_t def = e->GetIndParamDefault(0, to.param);
            const uint32_t width = ImageKindWidth(to.kind);
            for (uint32_t k = 0; k < row.values; ++k) {
                // Width 0 means packed bits: value 10 goes to bit 2 of the byte at offset + 1.
                // Otherwise values lie side by side, so with width 2 value 3 starts at offset + 6.
                if (width == 0)
                    WriteImageValue(destination, to.kind, to.offset + k / 8, k % 8, def);
                else
                    WriteImageValue(destination, to.kind, to.offset + width * k, 0, def);
            }
        }
    }
}
