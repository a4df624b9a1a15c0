// The port binding table: every address, grouping, removed entry, port name value and
// confirmation number by port type and console model.
#include "OutputPortBinding.h"
#include "OutputPortTabs.h"

#include <gtest/gtest.h>

namespace {

using namespace NSOutputPort;

// Rows fill this struct by position, so a field added or moved here shifts the values of every row
// below. The two hex digits that open an address are its channel: "14k..." is channel 0x14 = 20.
struct BindingCase {
    int model;
    // Given as a number, not by enum name. In the rows 0 binds ES ports, 1 OMNI ports, 3 and 4
    // slot ports and 5 the 2TR pair.
    int type;
    // Zero-based within the type, while meter and slot parameter names count from one: index 20
    // goes with kMeterOmni21.
    int index;
    const char* patch;
    // ES and OMNI ports advance the channel from port to port. A slot port keeps its slot's
    // channel and is told apart by the parameter: type 3, index 2 is channel 1 with kSlotOut3.
    int patchChannel;
    // Sizes of the source groups in list order. They add up to the number of sources offered:
    // 1+16+8+3+3+48 = 79.
    const char* grouping;
    // Inclusive ranges cut from the full run of sources 0 to 182, the complement of the grouping:
    // with 79 kept, {79, 182} drops the other 104. Where there are two ranges the higher one
    // stands first, and the comparison in the test depends on that order.
    QVector<std::pair<int, int>> removed;
    // Attenuation has one numbering across the types. In the rows port numbers up to 15 stay as
    // they are, type 3 starts at 32, type 4 at 48 and 2TR at 64. Ports numbered past 15 lie 50
    // higher, behind the 2TR pair: ES index 20 becomes 70 = 0x46, and the first OMNI port of model
    // 2, number 24, becomes 74 = 0x4a.
    const char* att;
    // Slot delays are numbered apart from the other ports, 16 to a slot: type 3, index 2 is 16 + 2
    // = 0x12 and type 4, index 15 is 32 + 15 = 0x2f. Delay time, delay switch and phase share that
    // channel.
    const char* delay;
    const char* on;
    const char* phase;
    const char* meter;
    // Stays 0 for ES and OMNI ports, whose meters differ by parameter. Slot meters take the slot's
    // channel, and 2TR meters differ by channel alone.
    int meterChannel;
    // One-based, and for slot ports the same on each model: type 3, index 2 is 33 + 16 + 2 = 51 on
    // models 0 and 2 alike. The 2TR pair is 97 and 98, well clear of the 80 that type 4, index 15
    // gets.
    int nameValue;
    // Zero-based and dependent on the model, because the slots follow that model's own ES and OMNI
    // ports: type 3, index 2 is 16 + 16 + 2 = 34 on model 0 but 32 + 16 + 2 = 50 on model 2. The
    // 2TR pair starts 16 past the last slot port, at 80 or 96.
    int confirm;
};

class PortBindingTable : public ::testing::TestWithParam<BindingCase> {};

TEST_P(PortBindingTable, GivesEveryAddress) {
    const BindingCase& c = GetParam();
    const PortBinding b = portBinding(c.model, c.type, c.index);
    // Stops here for a refused port, since comparing the fields of an invalid binding would only
    // bury the cause under further failures.
    ASSERT_TRUE(b.valid);
    EXPECT_EQ(b.patchSource.address, QString::fromLatin1(c.patch));
    EXPECT_EQ(b.patchSource.channel, c.patchChannel);
    EXPECT_EQ(b.grouping, QString::fromLatin1(c.grouping));
    EXPECT_EQ(b.removed, c.removed);
    EXPECT_EQ(b.attenuation.address, QString::fromLatin1(c.att));
    EXPECT_EQ(b.delayTime.address, QString::fromLatin1(c.delay));
    EXPECT_EQ(b.delayOn.address, QString::fromLatin1(c.on));
    EXPECT_EQ(b.phase.address, QString::fromLatin1(c.phase));
    EXPECT_EQ(b.meter.address, QString::fromLatin1(c.meter));
    EXPECT_EQ(b.meter.channel, c.meterChannel);
    EXPECT_EQ(b.portNameValue, c.nameValue);
    EXPECT_EQ(b.confirmationPort, c.confirm);
}

// Slot ports of models 1 and 2 offer the full list: their grouping adds up to 183, which leaves no
// range to cut.
const QVector<std::pair<int, int>> kNoneRemoved;

// Type 3, index 2 appears for both model 0 and model 2 so that the pair shows what the model
// changes on a slot port: grouping, removed ranges and confirmation number. The addresses stay the
// same.
INSTANTIATE_TEST_SUITE_P(
    TypesAndModels, PortBindingTable,
    ::testing::Values(BindingCase{2,
                                  0,
                                  0,
                                  "00kPatchOutOmniOutSrc/kOmniOut",
                                  0,
                                  "1;16;8;3;3;48",
                                  {{79, 182}},
                                  "00kSetupOutPortAttLevel/kOutPortLevel",
                                  "00kSetupOmniDelay/kDelayTime",
                                  "00kSetupOmniDelay/kDelayOn",
                                  "00kSetupOmniOutPhase/kPhase",
                                  "00kMeterOmniOut/kMeterOmni1",
                                  0,
                                  1,
                                  0},
                      BindingCase{2,
                                  0,
                                  20,
                                  "14kPatchOutOmniOutSrc/kOmniOut",
                                  20,
                                  "1;16;8;3;3;48",
                                  {{79, 182}},
                                  "46kSetupOutPortAttLevel/kOutPortLevel",
                                  "14kSetupOmniDelay/kDelayTime",
                                  "14kSetupOmniDelay/kDelayOn",
                                  "14kSetupOmniOutPhase/kPhase",
                                  "00kMeterOmniOut/kMeterOmni21",
                                  0,
                                  21,
                                  20},
                      // The stage-box model's OMNI ports follow the 24 ES ports, and so does their meter.
                      BindingCase{2,
                                  1,
                                  0,
                                  "18kPatchOutOmniOutSrc/kOmniOut",
                                  24,
                                  "1;16;8;3;3;48;48;16;8;3",
                                  {{154, 182}},
                                  "4akSetupOutPortAttLevel/kOutPortLevel",
                                  "18kSetupOmniDelay/kDelayTime",
                                  "18kSetupOmniDelay/kDelayOn",
                                  "18kSetupOmniOutPhase/kPhase",
                                  "00kMeterOmniOut/kMeterOmni25",
                                  0,
                                  25,
                                  24},
                      BindingCase{1,
                                  1,
                                  3,
                                  "03kPatchOutOmniOutSrc/kOmniOut",
                                  3,
                                  "1;16;8;3;3;48",
                                  {{79, 182}},
                                  "03kSetupOutPortAttLevel/kOutPortLevel",
                                  "03kSetupOmniDelay/kDelayTime",
                                  "03kSetupOmniDelay/kDelayOn",
                                  "03kSetupOmniOutPhase/kPhase",
                                  "00kMeterOmniOut/kMeterOmni4",
                                  0,
                                  4,
                                  3},
                      BindingCase{0,
                                  1,
                                  15,
                                  "0fkPatchOutOmniOutSrc/kOmniOut",
                                  15,
                                  "1;16;8;3;3;32",
                                  {{63, 182}},
                                  "0fkSetupOutPortAttLevel/kOutPortLevel",
                                  "0fkSetupOmniDelay/kDelayTime",
                                  "0fkSetupOmniDelay/kDelayOn",
                                  "0fkSetupOmniOutPhase/kPhase",
                                  "00kMeterOmniOut/kMeterOmni16",
                                  0,
                                  16,
                                  15},
                      BindingCase{0,
                                  3,
                                  2,
                                  "01kPatchOutSlotOutSrc/kSlotOut3",
                                  1,
                                  "1;16;8;3;3;32;32;16;8;3;16;8;3;2",
                                  {{111, 126}, {63, 78}},
                                  "22kSetupOutPortAttLevel/kOutPortLevel",
                                  "12kSetupSlotDelay/kDelayTime",
                                  "12kSetupSlotDelay/kDelayOn",
                                  "12kSetupSlotOutPhase/kPhase",
                                  "01kMeterSlotOut/kMeterSlot3",
                                  1,
                                  51,
                                  34},
                      BindingCase{2, 3, 2, "01kPatchOutSlotOutSrc/kSlotOut3", 1,
                                  "1;16;8;3;3;48;48;16;8;3;16;8;3;2", kNoneRemoved,
                                  "22kSetupOutPortAttLevel/kOutPortLevel", "12kSetupSlotDelay/kDelayTime",
                                  "12kSetupSlotDelay/kDelayOn", "12kSetupSlotOutPhase/kPhase",
                                  "01kMeterSlotOut/kMeterSlot3", 1, 51, 50},
                      BindingCase{1, 4, 15, "02kPatchOutSlotOutSrc/kSlotOut16", 2,
                                  "1;16;8;3;3;48;48;16;8;3;16;8;3;2", kNoneRemoved,
                                  "3fkSetupOutPortAttLevel/kOutPortLevel", "2fkSetupSlotDelay/kDelayTime",
                                  "2fkSetupSlotDelay/kDelayOn", "2fkSetupSlotOutPhase/kPhase",
                                  "02kMeterSlotOut/kMeterSlot16", 2, 80, 63},
                      BindingCase{1,
                                  5,
                                  1,
                                  "01kPatchOutD2trSrc/kD2trOut",
                                  1,
                                  "1;16;8;3;3",
                                  {{31, 182}},
                                  "41kSetupOutPortAttLevel/kOutPortLevel",
                                  "01kSetupD2TrOutDelay/kDelayTime",
                                  "01kSetupD2TrOutDelay/kDelayOn",
                                  "01kSetupD2TrOutPhase/kPhase",
                                  "01kMeterD2TrOut/kMeter",
                                  1,
                                  98,
                                  81},
                      BindingCase{2,
                                  5,
                                  0,
                                  "00kPatchOutD2trSrc/kD2trOut",
                                  0,
                                  "1;16;8;3;3",
                                  {{31, 182}},
                                  "40kSetupOutPortAttLevel/kOutPortLevel",
                                  "00kSetupD2TrOutDelay/kDelayTime",
                                  "00kSetupD2TrOutDelay/kDelayOn",
                                  "00kSetupD2TrOutPhase/kPhase",
                                  "00kMeterD2TrOut/kMeter",
                                  0,
                                  97,
                                  96}));

// The refused indexes sit right at the edges: model 2 has ES 0 to 23 and OMNI 0 to 7, while model
// 1 still accepts OMNI 15 as the last of its sixteen. A negative index, an unknown type and an
// unknown model are refused through the same valid flag.
TEST(PortBinding, RefusesPortsTheModelLacks) {
    EXPECT_FALSE(portBinding(0, kEsOutput, 0).valid);
    EXPECT_FALSE(portBinding(1, kEsOutput, 0).valid);
    EXPECT_FALSE(portBinding(2, kEsOutput, 24).valid);
    EXPECT_FALSE(portBinding(2, kOmniOutput, 8).valid);
    EXPECT_TRUE(portBinding(1, kOmniOutput, 15).valid);
    EXPECT_FALSE(portBinding(1, kSlot1Output, -1).valid);
    EXPECT_FALSE(portBinding(1, k2trOutput, 2).valid);
    EXPECT_FALSE(portBinding(1, 6, 0).valid);
    EXPECT_FALSE(portBinding(3, kOmniOutput, 0).valid);
}

TEST(PortBinding, MonitorSourcesTakeTheMonitorDelay) {
    AddressAt time;
    AddressAt on;
    // Sources 27 and 31 are the neighbours on either side of the monitor run 28 to 30, so an
    // off-by-one at either end fails here.
    EXPECT_FALSE(monitorDelay(27, time, on));
    EXPECT_FALSE(monitorDelay(31, time, on));
    // The channel is the source's place in the run: 29 - 28 = 1.
    ASSERT_TRUE(monitorDelay(29, time, on));
    EXPECT_EQ(time.address, QStringLiteral("01kSetupMonitorDelay/kDelayTime"));
    EXPECT_EQ(on.address, QStringLiteral("01kSetupMonitorDelay/kDelayOn"));
    EXPECT_EQ(time.channel, 1);
}

// Sources are numbered in the order of the popup's groups, so a name's channel is the source less
// the start of its group. 142 ends the mix group that starts at 127, giving 15 = 0x0f; 126 ends
// the input group that starts at 79, giving 47 = 0x2f. The same mix name returns at 1 and 154
// because several groups share one set of names.
TEST(PortBinding, SourceNamesByRun) {
    struct {
        int source;
        const char* address; // null: no name
    } cases[] = {{0, nullptr},
                 {1, "00kNameMixModule/kNameShort1"},
                 {142, "0fkNameMixModule/kNameShort1"},
                 {154, "00kNameMixModule/kNameShort1"},
                 {24, "07kNameMatrixModule/kNameShort1"},
                 {178, "00kNameStereoOutModule/kNameShort1"},
                 {28, nullptr},
                 {30, nullptr},
                 {31, "00kNameInputChannel/kNameShort1"},
                 {126, "2fkNameInputChannel/kNameShort1"},
                 {181, nullptr},
                 {182, nullptr},
                 {183, nullptr},
                 {-1, nullptr}};
    // The return value must agree with the presence of an address; the address itself is looked at
    // only where a name is expected.
    for (const auto& c : cases) {
        AddressAt name;
        EXPECT_EQ(sourceName(c.source, name), c.address != nullptr) << c.source;
        if (c.address) {
            EXPECT_EQ(name.address, QString::fromLatin1(c.address)) << c.source;
        }
    }
}

// Title order fixes the tab index, and the window finds a tab again by its title, so a changed
// title or order also affects saved windows.
TEST(PortTabs, TitlesByModel) {
    EXPECT_EQ(tabTitleString(2), QStringLiteral("ES 1-8;ES 9-16;ES 17-24;OMNI 1-8;SLOT1 1-8;SLOT1 9-16;SLOT2 "
                                                "1-8;SLOT2 9-16;SLOT3 1-8;SLOT3 9-16;2TR OUT"));
    // Models 0 and 1 differ in the sources offered but not in their ports, hence the one list of
    // nine tabs for both.
    for (int model : {0, 1})
        EXPECT_EQ(tabTitleString(model),
                  QStringLiteral("OMNI 1-8;OMNI 9-16;SLOT1 1-8;SLOT1 9-16;SLOT2 1-8;SLOT2 "
                                 "9-16;SLOT3 1-8;SLOT3 9-16;2TR OUT"));
    // Every tab's ports exist on its model.
    for (int model : {0, 1, 2})
        for (const PortTab& tab : portTabs(model))
            for (int k = 0; k < tab.strips; ++k)
                EXPECT_TRUE(portBinding(model, tab.type, tab.first + k).valid) << tab.title << " " << k;
}

} // namespace
