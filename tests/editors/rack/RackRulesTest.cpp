// The rack strip's rules that need no window: miniature positions, the selection move, the patch
// pop-ups' entry sets and name addresses, and the add-on's descriptions.
#include "FxVocabulary.h"
#include "GEQEffectRack.h"
#include "ImageManifest.h"
#include "MemIds.h"
#include "RackAddOn.h"
#include "RackPatchPopups.h"
#include "TGP_Information.h"
#include "ValueTables.h"

#include <QKeySequence>

#include <gtest/gtest.h>

namespace {

using namespace NSRackPatch;

// Checks the pixel positions the strips draw their gain knobs at, apart from any window.
TEST(RackMiniatureTest, GainsMapToKnobTopsAndAreClamped) {
    struct Case {
        int gain;
        int y31;
        int yA;
        int yB;
    };
    // A higher gain lies further up and so has a smaller y. From 0 to 150 the knob rises 17 pixels
    // on the 31-band picture, from 30 to 13, and 10 pixels on either flex side. 400 and -999 stop
    // at the same ends as 150 and -150.
    const Case cases[] = {
        {0, 30, 15, 42}, {150, 13, 5, 32}, {-150, 47, 25, 52}, {400, 13, 5, 32}, {-999, 47, 25, 52}};
    for (const Case& c : cases) {
        EXPECT_EQ(NSRackMiniature::knobY31(c.gain, 0), c.y31) << c.gain;
        // The second argument is added to y after the clamping, so a shifted picture keeps the
        // same travel.
        EXPECT_EQ(NSRackMiniature::knobY31(c.gain, 61), c.y31 + 61) << c.gain;
        EXPECT_EQ(NSRackMiniature::knobYFlexA(c.gain, 0), c.yA) << c.gain;
        EXPECT_EQ(NSRackMiniature::knobYFlexB(c.gain, 0), c.yB) << c.gain;
    }
    // Eight pixels a band after a margin of eight: 8 + 30 * 8 is 248 for the last of 31 bands.
    EXPECT_EQ(NSRackMiniature::knobX(0), 8);
    EXPECT_EQ(NSRackMiniature::knobX(30), 248);
}

TEST(RackMiniatureTest, FlexFrameFollowsBothSides) {
    // The frame number is a sum: side A off adds 2 and side B off adds 1, so both on is frame 0
    // and both off is frame 3.
    EXPECT_EQ(NSRackMiniature::flexFrame(1, 1), 0);
    EXPECT_EQ(NSRackMiniature::flexFrame(1, 0), 1);
    EXPECT_EQ(NSRackMiniature::flexFrame(0, 1), 2);
    EXPECT_EQ(NSRackMiniature::flexFrame(0, 0), 3);
}

TEST(RackMiniatureTest, EffectSelectionMovesToTheNextMountedUnit) {
    struct Case {
        int current;
        int mounts[4];
        int expected;
    };
    // Mount 0 is a blank unit and any other mount counts as a target. From unit 3 the search goes
    // down: 2, then 1, then 0. If all others are blank, an adjacent unit is still chosen: 2 gives
    // 3, 3 gives 2 and 0 gives 1.
    const Case cases[] = {
        {2, {0, 0, 3, 1}, 3}, {2, {3, 0, 3, 0}, 0}, {2, {0, 2, 3, 0}, 1}, {2, {0, 0, 3, 0}, 3},
        {3, {1, 1, 1, 3}, 2}, {3, {1, 1, 0, 3}, 1}, {3, {1, 0, 0, 3}, 0}, {3, {0, 0, 0, 3}, 2},
        {0, {3, 0, 0, 0}, 1}, {0, {3, 0, 0, 2}, 3}, {1, {1, 3, 0, 0}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NSRackMiniature::nextEffectUnit(c.current, c.mounts), c.expected) << c.current;
}

TEST(RackPatchRulesTest, RemovalsAndGroupsByModelAndType) {
    struct Case {
        IODirection direction;
        PatchType type;
        bool is48;
        QVector<RawRange> removed;
        QString groups;
    };
    // Ranges are inclusive and run from the highest down, so taking one out does not shift the
    // numbers of the next; the comparison checks that order too. For the 31-band output on 32
    // channels, 132 entries less 16 and 56 leave 60, which is 1 + 32 + 16 + 8 + 3. An empty group
    // string gives no override.
    const Case cases[] = {
        {kInputSide, k31GEQ, true, {{154, 182}, {1, 78}}, "1;48;16;8;3"},
        {kInputSide, kFlex15B, false, {{154, 182}, {111, 126}, {1, 78}}, "1;32;16;8;3"},
        {kInputSide, kEffectL, true, {{154, 182}, {28, 78}}, ""},
        {kInputSide, kEffectR, false, {{154, 182}, {111, 126}, {28, 78}}, "1;16;8;3;32;16;8;3"},
        {kOutputSide, kFlex15A, true, {{1, 56}}, "1;48;16;8;3"},
        {kOutputSide, k31GEQ, false, {{89, 104}, {1, 56}}, "1;32;16;8;3"},
        {kOutputSide, kEffectL, true, {}, ""},
        {kOutputSide, kEffectR, false, {{89, 104}, {33, 48}}, "1;32;8;32;16;8;3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(removedRanges(c.direction, c.type, c.is48), c.removed) << c.direction << c.type << c.is48;
        EXPECT_EQ(groupOverride(c.direction, c.type, c.is48), c.groups) << c.direction << c.type << c.is48;
    }
}

TEST(RackPatchRulesTest, NameAddressesByRawRange) {
    struct Case {
        bool input;
        int raw;
        const char* address;
        int channel;
    };
    // The address begins with the channel as two hexadecimal digits, so output 50, channel 49,
    // starts with "31". Raw numbers without a name, among them 0, negative ones and those past the
    // end, give an empty address and channel -1.
    const Case cases[] = {
        {true, 0, "", -1},
        {true, 1, "00kNameMixModule/kNameShort1", 0},
        {true, 27, "02kNameStereoOutModule/kNameShort1", 2},
        {true, 28, "", -1},
        {true, 80, "01kNameInputChannel/kNameShort1", 1},
        {true, 142, "0fkNameMixModule/kNameShort1", 15},
        {true, 154, "", -1},
        {false, 50, "31kNameInputChannel/kNameShort1", 49},
        {false, 57, "00kNameInputChannel/kNameShort1", 0},
        {false, 131, "02kNameStereoOutModule/kNameShort1", 2},
        {false, 132, "", -1},
        {false, -5, "", -1},
    };
    for (const Case& c : cases) {
        // Preset to a value no case expects, so a function that leaves the channel unset fails the
        // comparison.
        int channel = 99;
        const QString address =
            c.input ? inputNameAddress(c.raw, &channel) : outputNameAddress(c.raw, &channel);
        EXPECT_EQ(address, QString::fromLatin1(c.address)) << c.raw;
        EXPECT_EQ(channel, c.channel) << c.raw;
    }
}

TEST(RackPatchRulesTest, SidesOutputsAndPresses) {
    // Each rack has two outputs, numbered rack * 2 and rack * 2 + 1. Rack 3 gives 6 and 7, and
    // rack 5 gives 10 and 11; the 31-band equaliser takes the even one.
    EXPECT_EQ(rackOutput(k31GEQ, 3), 6);
    EXPECT_EQ(rackOutput(kFlex15B, 3), 7);
    EXPECT_EQ(rackOutput(kEffectL, 5), 10);
    EXPECT_EQ(rackOutput(kEffectR, 5), 11);
    EXPECT_EQ(outputTypesOfMount(2), (QVector<PatchType>{kFlex15A, kFlex15B}));
    // A blank mount and a mount number outside the known ones both give an empty list.
    EXPECT_TRUE(outputTypesOfMount(0).isEmpty());
    EXPECT_TRUE(outputTypesOfMount(7).isEmpty());
    EXPECT_FALSE(pressOpensLower(30.0, 61));
    // In a box 61 high the middle pixel row, 30, still belongs to the upper half.
    EXPECT_FALSE(pressOpensLower(30.4, 61));
    EXPECT_TRUE(pressOpensLower(31.0, 61));
    const QVector<SearchRule>& rules = outputSearchRules();
    ASSERT_EQ(rules.size(), 5);
    int total = 0;
    for (int i = 0; i < rules.size(); ++i) {
        // The rules cover five consecutive elements, and their order decides which raw numbers
        // each one gets.
        EXPECT_EQ(rules[i].element, 138 + i);
        total += rules[i].channels;
    }
    // Raw 1 to 131 are the inputs an output can feed, which is why 132 has no name address above.
    EXPECT_EQ(total, 131);
}

TEST(RackAddOnTest, DescribesTenEditorsWithOneMenuEntry) {
    RackAddOn addOn;
    // Starts at a value that is neither success nor kE_FAIL, so the call has to set it.
    int result = 7;
    EXPECT_EQ(addOn.GP_editorCount(&result), 10);
    EXPECT_EQ(result, 0);
    TGP_Information* info = addOn.GP_inforamtion(1, &result);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->clsid, QUuid(QStringLiteral("{14B5FCE1-640E-44D2-B4A8-6F5FF2F858C4}")));
    EXPECT_EQ(*info->title, QStringLiteral("Rack"));
    EXPECT_EQ(*info->menuPath, QStringLiteral("&Windows[/]Rack[/]RACK"));
    ASSERT_NE(info->shortcut, nullptr);
    EXPECT_EQ(*info->shortcut, QKeySequence(QStringLiteral("Ctrl+6")));
    EXPECT_EQ(info->menuGroup, 300);
    EXPECT_EQ(info->menuOrder, 700);
    EXPECT_EQ(info->flags, 1);
    EXPECT_STREQ(info->controlName, "RACKEDIT");
    // The description goes back to the add-on that made it, and only after the last read of its
    // members.
    addOn.GP_releaseInformation(info);
    for (int subId = 2; subId <= 11; ++subId) {
        info = addOn.GP_inforamtion(subId, &result);
        ASSERT_NE(info, nullptr) << subId;
        EXPECT_EQ(*info->title, QStringLiteral("Rack"));
        EXPECT_EQ(info->menuPath, nullptr);
        EXPECT_EQ(info->menuGroup, 2900);
        const bool multi = subId == 3 || subId == 5 || subId == 9 || subId == 10;
        EXPECT_EQ(info->flags, multi ? 0 : 1) << subId;
        addOn.GP_releaseInformation(info);
    }
    // Sub-id 11 has a description but cannot be created; the window tests use it for a unit that
    // fails to open.
    for (int subId : {0, 11}) {
        EXPECT_EQ(addOn.GP_create(subId, &result), nullptr);
        EXPECT_EQ(result, kE_FAIL);
    }
    EXPECT_EQ(addOn.GP_extension(nullptr, &result), nullptr);
    EXPECT_EQ(result, kE_FAIL);
    // Set to 1 first, so that the reset done by GP_initialize can be seen.
    addOn.externalHAView = 1;
    addOn.GP_initialize(nullptr, nullptr);
    EXPECT_EQ(addOn.externalHAView, 0);
}

// The strip shows a mounted effect by the icon of its type: the icon carries the number that the
// Effect Editor's type list gives the type ("051 KNEE43" shows FX51), and no other type's number.
TEST(RackEffectIconTest, IconsNumberTheTypesAsTheTypeListDoes) {
    ImageGen::Manifest m;
    QString error;
    ASSERT_TRUE(ImageGen::readManifest(QStringLiteral(K9RX_IMAGE_MANIFEST), &m, &error)) << qPrintable(error);
    const ImageGen::ImageEntry* icons = m.find(QStringLiteral("k9rx_rack_icon_bitmap.png"));
    ASSERT_NE(icons, nullptr);
    const TValueTable* list = ValueTables::StringTableForTableId(260, 0);
    ASSERT_NE(list, nullptr);
    QStringList numbered;
    for (int type = 0; type < icons->frames; ++type) {
        const QString caption = icons->frameCaptions.value(type);
        // The icons are ordered by effect type and the list by offer, so the type is mapped to its
        // place in the list before the texts are compared.
        const int item = fx::offeredIndex(type);
        // A type whose index lies outside the list has no number to compare with.
        if (item < list->count) {
            // The list text begins with a three-digit number; toInt drops its leading zeros, so
            // "051" becomes FX51.
            const QString number = QString::fromLatin1(list->strings[item]).left(3);
            EXPECT_EQ(caption, QStringLiteral("FX%1").arg(number.toInt()))
                << type << " " << list->strings[item];
        }
        // A plain "FX" carries no number and may occur more than once; each numbered caption must
        // be unique.
        if (caption != QLatin1String("FX")) {
            EXPECT_FALSE(numbered.contains(caption)) << type << " " << qPrintable(caption);
            numbered.append(caption);
        }
    }
    EXPECT_EQ(icons->frameCaptions.value(54), QStringLiteral("FX51")); // KNEE43
    EXPECT_EQ(icons->frameCaptions.value(3), QStringLiteral("FX4"));   // REVERB PLATE
}

} // namespace
