/*
 * Checks how output channel entries move between the mix, matrix and stereo variants. A test
 * randomizes the source sections, stores one channel as an entry, recalls it on a channel of
 * another variant, and compares the parameters section by section. Sections that the source
 * variant lacks must come out as defaults, and the stored entry itself must not change. The
 * conversion is also called directly on images, and one case is repeated on the shared memory.
 */
#include "MemChecksum.h"
#include "OutputChannelVariants.h"
#include "SharedMemory.h"
#include "StorageFixture.h"

#include <gtest/gtest.h>

namespace {

class OutputChannelTest : public ::testing::Test {
protected:
    void SetUp() override { a.Reset(); }
    BareMemory& a = FirstMemory();
    // This initializer uses the member a, so a must stay declared before it.
    CLibraryBase& out = a.Lib(CLibraryBase::kLibOutputChannel);
    // The fixture is built anew for each test, so each starts from the same seed and gets
    // repeatable values.
    std::mt19937 rng{5};

    std::vector<uint8_t> Entry(uint16_t number) {
        std::vector<uint8_t> image(out.GetDataSize(), 0);
        EXPECT_EQ(out.GetData(number, image.data(), static_cast<uint32_t>(image.size()), false), kMemOk);
        return image;
    }
    void Scramble(std::initializer_list<uint32_t> elements) {
        for (uint32_t e : elements)
            Randomize(a.E(e), rng);
    }
    void ExpectSame(uint32_t from, uint32_t fromCh, uint32_t to, uint32_t toCh) {
        CElement& f = a.E(from);
        CElement& t = a.E(to);
        // A failed ASSERT leaves just this helper, not the calling test. It keeps the loop from
        // comparing sections of different lengths.
        ASSERT_EQ(f.GetNumParams(), t.GetNumParams());
        for (uint32_t p = 0; p < f.GetNumParams(); ++p)
            EXPECT_EQ(t.GetIndParamCore(toCh, p), f.GetIndParamCore(fromCh, p)) << to << " " << p;
    }
    void ExpectDefaults(uint32_t element, uint32_t ch) {
        CElement& e = a.E(element);
        // Defaults are read at index 0 whatever channel is being checked.
        for (uint32_t p = 0; p < e.GetNumParams(); ++p)
            EXPECT_EQ(e.GetIndParamCore(ch, p), e.GetIndParamDefault(0, p)) << element << " " << p;
    }
};

TEST_F(OutputChannelTest, AMatrixEntryOnAMixDefaultsWhatMatricesLack) {
    // The mix sections without a matrix counterpart are scrambled as well; otherwise their
    // defaults could simply be left over from the reset.
    Scramble({elem::kMatrixFader, elem::kMatrixEQ, elem::kMatrixDynamics, elem::kMatrixGroup,
              elem::kMatrixDCA, elem::kMixLCR, elem::kMixToMatrix, elem::kMixToMatrixPan, elem::kMixToStereo,
              elem::kMixToMono, elem::kMixPostToStereo, elem::kMixStMonoLCR});
    ASSERT_EQ(out.Store(kOutputVariantMatrix, 3, 40, kPlaneMaskAll, 0), kMemOk);
    // The recall has to convert the entry for the mix. This copy is compared at the end to show
    // that the conversion does not write back into the library.
    const std::vector<uint8_t> stored = Entry(40);
    ASSERT_EQ(out.Recall(kOutputVariantMix, 6, 40, kPlaneMaskAll, false, 0), kMemOk);
    ExpectSame(elem::kMatrixFader, 3, elem::kMixFader, 6);
    ExpectSame(elem::kMatrixEQ, 3, elem::kMixEQ, 6);
    ExpectSame(elem::kMatrixGroup, 3, elem::kMixGroup, 6);
    ExpectSame(elem::kMatrixDCA, 3, elem::kMixDCA, 6);
    // Matrices have no sends, LCR or stereo and mono buses: the mix takes their defaults
    // (the LCR control's default is its centre).
    for (uint32_t e : {elem::kMixLCR, elem::kMixToMatrix, elem::kMixToMatrixPan, elem::kMixToStereo,
                       elem::kMixToMono, elem::kMixPostToStereo, elem::kMixStMonoLCR})
        ExpectDefaults(e, 6);
    // The fixed 50 is checked besides the default, because ExpectDefaults would go along with a
    // changed default.
    EXPECT_EQ(a.E(elem::kMixLCR).GetIndParamCore(6, param::kMixLCR::kLCRControl), 50);
    EXPECT_EQ(Entry(40), stored);
}

TEST_F(OutputChannelTest, AMixEntryOnAMatrixCarriesTheCommonSections) {
    Scramble({elem::kMixFader, elem::kMixEQ, elem::kMixDynamics, elem::kMixGroup, elem::kMixDCA,
              elem::kNameMixModule, elem::kIconMixChannel});
    ASSERT_EQ(out.Store(kOutputVariantMix, 1, 41, kPlaneMaskAll, 0), kMemOk);
    ASSERT_EQ(out.Recall(kOutputVariantMatrix, 3, 41, kPlaneMaskAll, false, 0), kMemOk);
    // Source and target channel differ, 1 and 3, so a recall that kept the source's channel number
    // would be noticed. Name and icon travel with the common sections too.
    ExpectSame(elem::kMixFader, 1, elem::kMatrixFader, 3);
    ExpectSame(elem::kMixEQ, 1, elem::kMatrixEQ, 3);
    ExpectSame(elem::kMixGroup, 1, elem::kMatrixGroup, 3);
    ExpectSame(elem::kNameMixModule, 1, elem::kNameMatrixModule, 3);
    ExpectSame(elem::kIconMixChannel, 1, elem::kIconMatrixChannel, 3);
}

TEST_F(OutputChannelTest, AStereoEntryOnAMixCarriesItsSends) {
    Scramble({elem::kStereoToMatrix, elem::kStereoToMatrixPan, elem::kStereoFader});
    ASSERT_EQ(out.Store(kOutputVariantStereo, 0, 42, kPlaneMaskAll, 0), kMemOk);
    ASSERT_EQ(out.Recall(kOutputVariantMix, 9, 42, kPlaneMaskAll, false, 0), kMemOk);
    // Stereo and mix channels both have matrix sends, so here the sends and their pans carry over
    // instead of going to defaults.
    ExpectSame(elem::kStereoToMatrix, 0, elem::kMixToMatrix, 9);
    ExpectSame(elem::kStereoToMatrixPan, 0, elem::kMixToMatrixPan, 9);
    ExpectSame(elem::kStereoFader, 0, elem::kMixFader, 9);
}

TEST_F(OutputChannelTest, TheConvertedImageNamesItsTargetAndCarriesNoChecksum) {
    Scramble({elem::kMixFader, elem::kMixToMatrix});
    ASSERT_EQ(out.Store(kOutputVariantMix, 2, 43, kPlaneMaskAll, 0), kMemOk);
    const std::vector<uint8_t> mix = Entry(43);
    for (uint16_t to : {kOutputVariantMatrix, kOutputVariantStereo}) {
        // The buffer starts as 0xaa, so the zeros expected in the checksum's place must have been
        // written by the conversion.
        std::vector<uint8_t> converted(out.GetDataSize(), 0xaa);
        out.ConvertOutputLibrary(mix.data(), kOutputVariantMix, converted.data(), to);
        const uint32_t size = out.GetDataSize(to);
        EXPECT_EQ(converted[19], to);
        // The last four bytes of the target's size, where the checksum belongs, are left zero.
        // Such an image needs mem_StoreCheckSumLong before it can pass a checksum check.
        EXPECT_EQ(mem_ReadBE32(&converted[size - 4]), 0u);
        // The first 16 bytes are taken over unchanged from the source.
        EXPECT_EQ(std::vector<uint8_t>(converted.begin(), converted.begin() + 16),
                  std::vector<uint8_t>(mix.begin(), mix.begin() + 16));
    }
    std::vector<uint8_t> named(out.GetDataSize(), 0xaa);
    std::vector<uint8_t> general(out.GetDataSize(), 0xaa);
    // The named conversion must match the general one over the whole slot, including the bytes
    // that neither of them writes, as both buffers start with the same filling.
    out.ConvertMixToStereo(mix.data(), named.data());
    out.ConvertOutputLibrary(mix.data(), kOutputVariantMix, general.data(), kOutputVariantStereo);
    EXPECT_EQ(named, general);
    std::vector<uint8_t> untouched(out.GetDataSize(), 0xaa);
    // With equal source and target variants nothing is written at all, not even a copy, so a
    // caller must not expect an image in the target buffer.
    out.ConvertOutputLibrary(mix.data(), kOutputVariantMix, untouched.data(), kOutputVariantMix);
    EXPECT_EQ(untouched, std::vector<uint8_t>(out.GetDataSize(), 0xaa));
}

TEST_F(OutputChannelTest, APresetIsDeliveredInTheRequestedShape) {
    // An entry names a single variant, so at least one of these two recalls has to convert the
    // preset.
    EXPECT_EQ(out.Recall(kOutputVariantMatrix, 1, 0, kPlaneMaskAll, false, 0), kMemOk);
    EXPECT_EQ(out.Recall(kOutputVariantStereo, 1, 0, kPlaneMaskAll, false, 0), kMemOk);
}

} // namespace

// The same case on the memory with every rule in place.
TEST(OutputChannelRulesTest, AMatrixEntryOnAMixCentresItsLCRAndSilencesItsSends) {
    // This memory is not owned by the test, so it is reset here and again at the end to leave no
    // changed values for other users.
    ResetSharedMemory();
    CMixerMemory& m = SharedMemory();
    CLibraryBase& out = *m.GetLibrary(CLibraryBase::kLibOutputChannel);
    CElement& lcr = *m.GetElement(elem::kMixLCR);
    CElement& sends = *m.GetElement(elem::kMixToMatrix);
    // An off-centre 80, and 700 for the sends below, make sure that the 50 and 0 expected later
    // come from the recall.
    lcr.SetIndParamCore(4, param::kMixLCR::kLCRControl, 80, 0);
    // The level parameters of the eight matrices lie three apart, hence the step of 3 and the
    // inclusive upper bound.
    for (uint32_t p = param::kMixToMatrix::kMatrix1Level; p <= param::kMixToMatrix::kMatrix8Level; p += 3)
        sends.SetIndParamCore(4, p, 700, 0);
    ASSERT_EQ(out.Store(kOutputVariantMatrix, 1, 12, kPlaneMaskAll, 0), kMemOk);
    std::vector<uint8_t> before(out.GetDataSize(), 0);
    ASSERT_EQ(out.GetData(12, before.data(), static_cast<uint32_t>(before.size()), false), kMemOk);
    ASSERT_EQ(out.Recall(kOutputVariantMix, 4, 12, kPlaneMaskAll, false, 0), kMemOk);
    EXPECT_EQ(lcr.GetIndParamCore(4, param::kMixLCR::kLCRControl), 50);
    for (uint32_t p = param::kMixToMatrix::kMatrix1Level; p <= param::kMixToMatrix::kMatrix8Level; p += 3)
        EXPECT_EQ(sends.GetIndParamCore(4, p), 0) << p;
    for (uint32_t p = 0; p < 4; ++p)
        EXPECT_EQ(m.GetElement(elem::kMixToMatrixPan)->GetIndParamCore(4, p),
                  m.GetElement(elem::kMixToMatrixPan)->GetIndParamDefault(0, p));
    std::vector<uint8_t> after(out.GetDataSize(), 0);
    ASSERT_EQ(out.GetData(12, after.data(), static_cast<uint32_t>(after.size()), false), kMemOk);
    // The entry must be the same byte for byte after being recalled in another shape.
    EXPECT_EQ(after, before);
    ResetSharedMemory();
}
