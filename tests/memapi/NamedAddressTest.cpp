/*
 * Checks how address text becomes a list of entries and how an entry is then resolved for one
 * channel of a window. Two hex digits give the channel, followed by an element name and an
 * optional parameter name after a slash; entries after the first put two more hex digits in front
 * for their channel count. The entries cover the window back to back, so each one starts where the
 * previous one ended. Names go through the shared lookup, which needs the reference the fixture
 * holds.
 */
#include "FakeMemAPI.h"
#include "MemIds.h"
#include "NS_LookupUtility.h"
#include "NamedAddressParser.h"
#include "WidgetBinder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Entry = IMemAPI::TSingleAddress;

class NamedAddressTest : public ::testing::Test {
protected:
    void SetUp() override {
        NS_LookupUtility::AddRef();
        api.channels[elem::kInputPair] = 56;
        api.channels[elem::kInputFader] = 56;
        api.channels[elem::kMixPair] = 16;
        api.channels[elem::kInputToMixPan] = 56;
        // A maximum of 63 makes the selection test expect a count of 63, not 64.
        api.ranges[{elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh}] = {0, 63};
    }
    void TearDown() override { NS_LookupUtility::Release(); }

    // Parsing must return 0 even for text that yields no entries. The entries array belongs to the
    // caller, so it is copied into the vector before being freed with delete[].
    std::vector<Entry> parse(const QString& text) {
        IMemAPI::TCompleteAddress address;
        EXPECT_EQ(NamedAddressParser::parse(api, address, text), 0);
        std::vector<Entry> entries(address.entries, address.entries + address.count);
        delete[] address.entries;
        return entries;
    }

    static void expectEntry(const Entry& e, int element, int channel, int param, int first, int count) {
        EXPECT_EQ(e.element, element);
        EXPECT_EQ(e.channel, channel);
        EXPECT_EQ(e.param, param);
        EXPECT_EQ(e.first, first);
        EXPECT_EQ(e.count, count);
    }

    FakeMemAPI api;
};

TEST_F(NamedAddressTest, SingleRelativeEntry) {
    const auto e = parse("FEkInputFader/kFader");
    ASSERT_EQ(e.size(), 1u);
    expectEntry(e[0], elem::kInputFader, -2, 0, 0, 56);
}

// The first entry has no count digits and takes the 56 channels set in the fixture. The others
// bring theirs in hex: 10 is 16, 08 is 8 and 03 is 3, so they start at 56, 56 + 16 = 72 and 72 + 8
// = 80.
TEST_F(NamedAddressTest, FourPairEntriesServeConsecutiveRanges) {
    const auto e = parse("FEkInputPair/kPair;10FEkMixPair/kPair;08FEkMatrixPair/kPair;03FEkStereoPair/kPair");
    ASSERT_EQ(e.size(), 4u);
    expectEntry(e[0], elem::kInputPair, -2, 0, 0, 56);
    expectEntry(e[1], elem::kMixPair, -2, 0, 56, 16);
    expectEntry(e[2], elem::kMatrixPair, -2, 0, 72, 8);
    expectEntry(e[3], elem::kStereoPair, -2, 0, 80, 3);
}

TEST_F(NamedAddressTest, AbsoluteChannel) {
    const auto e = parse("00kSetupMeterSetup/kMeterSetupPeakHold");
    ASSERT_EQ(e.size(), 1u);
    expectEntry(e[0], elem::kSetupMeterSetup, 0, param::kSetupMeterSetup::kMeterSetupPeakHold, 0, 8);
}

// Entries without names still take their share of the window, under element 0 and parameter 0. The
// @ mark stores a parameter as -(param + 1), so parameter 5 becomes -6 and even parameter 0 stays
// distinguishable. The final semicolon adds no fifth entry.
TEST_F(NamedAddressTest, EmptyNamesAndMarkedParameter) {
    const auto e = parse("FEkInputToMixPan/kMix0102Pan;10FE;0800kMixToMatrix/@kMatrix1Level;03FE;");
    ASSERT_EQ(e.size(), 4u);
    expectEntry(e[0], elem::kInputToMixPan, -2, param::kInputToMixPan::kMix0102Pan, 0, 56);
    expectEntry(e[1], 0, -2, 0, 56, 16);
    expectEntry(e[2], elem::kMixToMatrix, 0, -(5 + 1), 72, 8);
    expectEntry(e[3], 0, -2, 0, 80, 3);
    // Window channel 72 + k binds parameter 3k + 5 of channel 0.
    const Entry resolved = WidgetBinder::resolve(e[2], 72 + 2);
    EXPECT_EQ(resolved.channel, 0);
    EXPECT_EQ(resolved.param, 3 * 2 + 5);
}

// Channel digits from F8 up read here as a signed byte: F8 is 248 - 256 = -8.
TEST_F(NamedAddressTest, ElementOnlyWithTrailingSemicolon) {
    const auto e = parse("F8kStereoEQ;");
    ASSERT_EQ(e.size(), 1u);
    expectEntry(e[0], elem::kStereoEQ, -8, 0, 0, 8);
    EXPECT_EQ(WidgetBinder::resolve(e[0], 1).channel, 3);
}

TEST_F(NamedAddressTest, SelectionParameterCountsItsMaximumAndF6ReadsAsFE) {
    auto e = parse("FEkBackupKeySelect/kKeySelectSelCh");
    ASSERT_EQ(e.size(), 1u);
    expectEntry(e[0], elem::kBackupKeySelect, -2, 18, 0, 63);
    // Without a mark F6 gives -2, the same as FE. With the @ mark it keeps its own value, 246 -
    // 256 = -10, and the count is 8 instead of the range maximum.
    e = parse("F6kBackupKeySelect/kKeySelectSelCh");
    expectEntry(e[0], elem::kBackupKeySelect, -2, 18, 0, 63);
    e = parse("F6kBackupKeySelect/@kKeySelectSelCh");
    expectEntry(e[0], elem::kBackupKeySelect, -10, -19, 0, 8);
}

// The # mark stores -(param + 1001), which keeps it apart from the small negative numbers of the @
// mark. Resolving still steps three parameters per channel, so window channel 2 adds 6.
TEST_F(NamedAddressTest, HashMarkServesEveryWindowChannel) {
    const auto e = parse("FEkInputToMix/#kMix1On");
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].param, -(param::kInputToMix::kMix1On + 1001));
    // The address only borrows the vector's storage, so the vector must outlive it and nothing
    // here frees the entries.
    IMemAPI::TCompleteAddress parsed{1, const_cast<Entry*>(e.data())};
    // Channel 500 lies far beyond the window, yet the marked entry is still picked.
    EXPECT_EQ(WidgetBinder::pickEntry(parsed, 500), &e[0]);
    EXPECT_EQ(WidgetBinder::resolve(e[0], 2).param, 3 * 2 + param::kInputToMix::kMix1On);
}

TEST_F(NamedAddressTest, LowerCaseDigitsReadAsUpperCase) {
    const auto upper = parse("1AkInputFader/kFader");
    const auto lower = parse("1akInputFader/kFader");
    ASSERT_EQ(lower.size(), 1u);
    EXPECT_EQ(lower[0].channel, 0x1A);
    EXPECT_EQ(upper[0].channel, lower[0].channel);
}

TEST_F(NamedAddressTest, UnknownNamesGiveElementZeroAndFortyEightChannels) {
    const auto e = parse("FEkNoSuchElement/kFader");
    ASSERT_EQ(e.size(), 1u);
    expectEntry(e[0], 0, -2, 0, 0, 48);
    // An unknown parameter discards the element too, although kInputFader by itself is a valid
    // name.
    expectEntry(parse("FEkInputFader/kfader")[0], 0, -2, 0, 0, 48);
}

// Limits are 16 entries and 127 characters per name. Going over either one drops the whole
// address, not just the excess: 17 entries give none, whereas a 127-character unknown name still
// gives its one entry.
TEST_F(NamedAddressTest, OverlongInputGivesNoEntries) {
    EXPECT_TRUE(parse("F").empty());
    EXPECT_TRUE(parse("").empty());
    QString seventeen = "FEkInputFader/kFader";
    for (int i = 0; i < 16; ++i)
        seventeen += ";01FEkInputFader/kFader";
    EXPECT_TRUE(parse(seventeen).empty());
    QString sixteen = "FEkInputFader/kFader";
    for (int i = 0; i < 15; ++i)
        sixteen += ";01FEkInputFader/kFader";
    EXPECT_EQ(parse(sixteen).size(), 16u);
    EXPECT_TRUE(parse("FE" + QString(128, 'k') + "/kFader").empty());
    EXPECT_TRUE(parse("FEkInputFader/" + QString(128, 'k')).empty());
    EXPECT_EQ(parse("FE" + QString(127, 'k') + "/kFader").size(), 1u);
}

// A leftover too short to hold both count and channel digits is dropped, and the entries before it
// are kept.
TEST_F(NamedAddressTest, TrailingFragmentIsIgnored) {
    EXPECT_EQ(parse("FEkInputFader/kFader;0").size(), 1u);
    EXPECT_EQ(parse("FEkInputFader/kFader;01F").size(), 1u);
}

// Bare names have no channel digits. The results are written into the records themselves: an @
// mark is accepted but leaves the plain parameter number, and an unknown element gives 0 and 0.
// The array is passed without a length, so the list needs an end record; the -1 in the fifth
// record shows that nothing past it is touched.
TEST_F(NamedAddressTest, TranslatesBareNames) {
    IMemAPI::TSymbolQuery query[] = {{"kInputEQ/kEQ1G", -1, -1},
                                     {"kInputFader/@kFader", -1, -1},
                                     {"kNothing/kFader", -1, -1},
                                     {"kInputEQ", 5, 5},
                                     {"kInputEQ/kEQ1G", -1, -1}};
    EXPECT_EQ(NamedAddressParser::translateSymbolicNames(query), 0);
    EXPECT_EQ(query[0].element, elem::kInputEQ);
    EXPECT_EQ(query[0].param, param::kInputEQ::kEQ1G);
    EXPECT_EQ(query[1].element, elem::kInputFader);
    EXPECT_EQ(query[1].param, 0);
    EXPECT_EQ(query[2].element, 0);
    EXPECT_EQ(query[2].param, 0);
    EXPECT_EQ(query[4].element, -1); // after the end record
    EXPECT_EQ(NamedAddressParser::translateSymbolicNames(nullptr), NS_MemAPIResult::kFail);
}

} // namespace
