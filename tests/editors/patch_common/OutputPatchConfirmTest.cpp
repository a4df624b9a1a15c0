/*
 * Checks the text and the ask flag expected from four output-patch confirmations: for a bus, a
 * channel's direct out, an insert send and a single output port. Each test writes port sources
 * into memory through the fixture's helpers, builds one confirmation on that memory and passes
 * runTable rows holding a setup step, the current value, the chosen value, the flag and the full
 * text. The first three take their channel from the shared pop-up, while the port confirmation
 * gets its port in the constructor. The console model decides port names and source limits and
 * stays set until changed, so tables that follow a setModel call depend on it.
 */
#include "CSearchablePopup.h"
#include "OutputPatchConfirmations.h"
#include "PatchConfirmTestSupport.h"

using namespace NSPatchCommon;
using namespace patchconfirmtest;

namespace {

class OutputPatchConfirmTest : public PatchConfirmTest {
protected:
    // Sources stored for output ports: omni port 1-32, slot output 0-47, rack input 0-15, 2-track 0-1.
    void omni(int port, int source) {
        // Omni ports count from 1 here, unlike the other three helpers, so omni(1, s) writes index
        // 0 and omni(0, s) would write index -1.
        store(elem::kPatchOutOmniOutSrc, param::kPatchOutOmniOutSrc::kOmniOut, port - 1, source);
    }
    void slot(int index, int source) {
        // Sixteen outputs share one slot: the remainder picks the parameter and the quotient the
        // slot. Index 47 gives parameter offset 15 in slot index 2, which is SLOT3-16.
        store(elem::kPatchOutSlotOutSrc, param::kPatchOutSlotOutSrc::kSlotOut1 + index % 16, index / 16,
              source);
    }
    void rack(int index, int source) {
        // Rack inputs come in pairs, so index 0 is the first input of rack 0 and index 3 the
        // second input of rack 1.
        store(elem::kPatchOutRackSrc, param::kPatchOutRackSrc::kRackIn1 + index % 2, index / 2, source);
    }
    void twoTrack(int index, int source) {
        store(elem::kPatchOutD2trSrc, param::kPatchOutD2trSrc::kD2trOut, index, source);
    }

    // The confirmations hold a pointer to this pop-up, so calling setChannel between tables moves
    // an existing confirmation to another channel without building a new one.
    CSearchablePopup searchable;
};

// MIX 1 (channel 56) is its own source 1.
TEST_F(OutputPatchConfirmTest, BusPortsAskWhenAPortIsTakenFromAnotherSource) {
    searchable.setChannel(56);
    MultiSelectionOutPatchIConfirmUserAction confirm(memAPI, window.get(), &searchable);
    // MIX 1 holds two ports and MIX 2 holds SLOT1-1. Port values run through 32 omni, 48 slot, 16
    // rack and 2 two-track ports, so value 33 is slot index 0 and choosing it takes a port from
    // MIX 2.
    const auto twoPorts = [this] {
        clearPatches();
        omni(1, 1);
        omni(3, 1);
        slot(0, 2);
    };
    // One source on three kinds of port gives a count of 3. Value 81 is RACK1A (32 + 48 + 1),
    // which MIX 1 already holds, so choosing it lowers the count to 2 and takes nothing from
    // another source.
    const auto threeWays = [this] {
        clearPatches();
        omni(1, 1);
        rack(0, 1);
        twoTrack(0, 1);
        omni(2, 2);
    };
    // OMNI 2 holds source 100, which this model treats as no source, so taking the port needs no
    // question.
    const auto beyondLimit = [this] {
        clearPatches();
        omni(1, 1);
        omni(2, 100);
    };
    runTable(
        confirm, BoxKind::Closable,
        {
            {"a port of another bus", twoPorts, 1, 33, true,
             "Change patch?\n[MIX 1] : OMNI 1 [2 patches] -> OMNI 1 + SLOT1-1 [3 patches]\n\n"
             "MIX 2 is already patched to SLOT1-1."},
            {"a port deselected", twoPorts, 1, 1, false,
             "Change patch?\n[MIX 1] : OMNI 1 [2 patches] -> OMNI 1"},
            {"the last port removed", twoPorts, 1, 0, false,
             "Change patch?\n[MIX 1] : OMNI 1 [2 patches] -> NONE"},
            {"a free port for a bus without ports", [this] { clearPatches(); }, 0, 1, false,
             "Change patch?\n[MIX 1] : NONE -> OMNI 1"},
            {"rack inputs and 2-track outputs count", threeWays, 1, 2, true,
             "Change patch?\n[MIX 1] : OMNI 1 [3 patches] -> OMNI 1 + OMNI 2 [4 patches]\n\nMIX 2 is already "
             "patched to OMNI 2."},
            {"one of three deselected", threeWays, 1, 81, false,
             "Change patch?\n[MIX 1] : OMNI 1 [3 patches] -> RACK1A [2 patches]"},
            {"an omni source beyond the model's limit is none", beyondLimit, 1, 2, false,
             "Change patch?\n[MIX 1] : OMNI 1 -> OMNI 1 + OMNI 2 [2 patches]"},
            {"a value beyond the ports", twoPorts, 1, 99, false,
             "Change patch?\n[MIX 1] : OMNI 1 [2 patches] -> OMNI 1 [3 patches]"},
        });
    // The stage-box model counts all 32 omni and stage-box ports and allows more omni sources.
    setModel(2);
    // Here source 100 is within the limit and is named: insert sends start at 79 for CH 1, so 100
    // is INS CH22 (79 + 21), and the same choice of port 2 now asks. OMNI 20 counts as well,
    // giving 2 patches before the change.
    const auto stageBox = [this] {
        clearPatches();
        omni(1, 1);
        omni(20, 1);
        omni(2, 100);
    };
    runTable(confirm, BoxKind::Closable,
             {{"the stage-box ports count", stageBox, 1, 2, true,
               "Change patch?\n[MIX 1] : ES 1 [2 patches] -> ES 1 + ES 2 [3 patches]\n\nINS CH22 is already "
               "patched "
               "to ES 2."}});
    searchable.setChannel(84);
    runTable(confirm, BoxKind::Closable,
             {{"a monitor channel", [this] { clearPatches(); }, 0, 0, false,
               "Change patch?\n[MONITOR R] : NONE -> NONE"}});
}

// CH 1's direct out is its source 31.
TEST_F(OutputPatchConfirmTest, DirectOutPortsAskWhenAnOmniOrSlotPortIsTaken) {
    searchable.setChannel(0);
    MultiSelectionDirectOutIConfirmUserAction confirm(memAPI, window.get(), &searchable);
    // The rack input is held by MIX 5 on purpose: choosing it still doesn't ask, whereas SLOT1-2
    // (value 34, held by MIX 3) does.
    const auto onOmni2 = [this] {
        clearPatches();
        omni(2, 31);
        slot(1, 3);
        rack(0, 5);
    };
    runTable(confirm, BoxKind::Plain,
             {
                 {"a slot port of a mix", onOmni2, 2, 34, true,
                  "Change patch?\n[DIR CH 1] : OMNI 2 -> OMNI 2 + SLOT1-2 [2 patches]\n\nMIX 3 is already "
                  "patched to "
                  "SLOT1-2."},
                 {"rack inputs are beyond direct outs", onOmni2, 2, 81, false,
                  "Change patch?\n[DIR CH 1] : OMNI 2 -> OMNI 2 + RACK1A [2 patches]"},
                 {"removed", onOmni2, 2, 0, false, "Change patch?\n[DIR CH 1] : OMNI 2 -> NONE"},
                 {"deselected", onOmni2, 2, 2, false, "Change patch?\n[DIR CH 1] : OMNI 2 -> OMNI 2"},
             });
    searchable.setChannel(90);
    runTable(confirm, BoxKind::Plain,
             {{"a channel beyond the table", [this] { clearPatches(); }, 0, 1, false,
               "Change patch?\n[DIR ] : NONE -> OMNI 1"}});
}

// CH 1's insert send is source 79, MIX 5's 131; sends are chosen in the input-port numbering.
TEST_F(OutputPatchConfirmTest, InsertSendPortsAskWhenASlotOrRackInputIsTaken) {
    searchable.setChannel(0);
    MultiSelectionInsertOutIConfirmUserAction confirm(memAPI, window.get(), &searchable);
    // In the input numbering slot ports start at 57 and rack inputs at 105 (57 + 48). Value 49
    // stands for the first omni output, which is omni port 1 in one model and port 25 in the
    // stage-box model, so the two hold different mixes, 4 and 5, to show which one was read.
    const auto onSlot = [this] {
        clearPatches();
        slot(0, 79);
        rack(0, 1);
        omni(1, 4);
        omni(25, 5);
    };
    runTable(confirm, BoxKind::Plain,
             {
                 {"a rack input fed by a mix", onSlot, 57, 105, true,
                  "Change patch?\n[INS CH 1] : SLOT1-1 -> SLOT1-1 + RACK1A [2 patches]\n\nMIX 1 is already "
                  "patched to "
                  "RACK1A."},
                 {"deselected", onSlot, 57, 57, false, "Change patch?\n[INS CH 1] : SLOT1-1 -> SLOT1-1"},
                 {"an omni output", onSlot, 57, 49, true,
                  "Change patch?\n[INS CH 1] : SLOT1-1 -> SLOT1-1 + STIN1L [2 patches]\n\nMIX 4 is already "
                  "patched to "
                  "STIN1L."},
                 {"an input port has no source", onSlot, 57, 3, false,
                  "Change patch?\n[INS CH 1] : SLOT1-1 -> SLOT1-1 + IN 3 [2 patches]"},
             });
    // The stage-box model's omni outputs sit after its 24 stage-box outputs.
    setModel(2);
    runTable(confirm, BoxKind::Plain,
             {{"an omni output of the stage-box model", onSlot, 57, 49, true,
               "Change patch?\n[INS CH 1] : SLOT1-1 -> SLOT1-1 + OMNI 1 [2 patches]\n\nMIX 5 is already "
               "patched to "
               "OMNI 1."}});
    // The model outlives the table above, so it is set back before the bus rows.
    setModel(1);
    searchable.setChannel(60);
    runTable(confirm, BoxKind::Plain,
             {{"a bus's send",
               [this] {
                   clearPatches();
                   slot(2, 131);
                   slot(3, 131);
                   slot(4, 131);
               },
               59, 59, false, "Change patch?\n[INS MIX 5] : SLOT1-3 [3 patches] -> SLOT1-3 [2 patches]"}});
}

TEST_F(OutputPatchConfirmTest, PortSourceAsksWhenASourceIsReplaced) {
    PortOutPatchIConfirmUserAction confirm(memAPI, window.get(), 0);
    // Each row overwrites the same port, so no clearing is needed between them; source 0 leaves
    // the port free.
    const auto holds = [this](int source) { return [this, source] { omni(1, source); }; };
    runTable(confirm, BoxKind::Plain,
             {
                 {"another source", holds(3), 3, 5, true, "Change patch?\n[OMNI 1] : MIX3 -> MIX5"},
                 {"removed", holds(3), 3, 0, false, "Change patch?\n[OMNI 1] : MIX3 -> NONE"},
                 {"the pop-up shows none, the port holds one", holds(3), 0, 5, true,
                  "Change patch?\n[OMNI 1] : MIX3 -> MIX5"},
                 {"a free port", holds(0), 0, 5, false, "Change patch?\n[OMNI 1] : NONE -> MIX5"},
                 // The stored source is named, not the pop-up's.
                 {"the pop-up shows a source the port lacks", holds(0), 2, 5, true,
                  "Change patch?\n[OMNI 1] : NONE -> MIX5"},
                 {"a source beyond the model's limit", holds(100), 3, 5, false,
                  "Change patch?\n[OMNI 1] : NONE -> MIX5"},
                 {"a value beyond the sources", holds(3), 3, 200, true, "Change patch?\n[OMNI 1] : MIX3 -> "},
             });
}

TEST_F(OutputPatchConfirmTest, PortNumbersFollowTheConsoleModel) {
    // port counts from 0 without gaps, while value counts from 1 in the pop-up's numbering, which
    // reserves 32 omni places in every model.
    struct Case {
        int model, port, value;
        std::function<void(int)> hold; // stores a source where the port keeps it
        const char* name;
    };
    // The port is captured by value because the returned function runs later, in the loop, after
    // this call has ended.
    const auto atOmni = [this](int port) { return [this, port](int s) { omni(port, s); }; };
    const auto atSlot = [this](int index) { return [this, index](int s) { slot(index, s); }; };
    // Models 0 and 1 have 16 omni ports, so from port 16 on the value skips the 16 unused places:
    // port 16 gives 33 and port 81 gives 98. Model 2 fills all 32, so its value is simply port +
    // 1.
    const Case cases[] = {
        {0, 0, 1, atOmni(1), "OMNI 1"},
        {0, 16, 33, atSlot(0), "SLOT1-1"},
        {1, 15, 16, atOmni(16), "OMNI16"},
        {1, 16, 33, atSlot(0), "SLOT1-1"},
        {1, 63, 80, atSlot(47), "SLOT3-16"},
        {1, 64, 81, [this](int s) { rack(0, s); }, "RACK1A"},
        {1, 81, 98, [this](int s) { twoTrack(1, s); }, "2TROUT R"},
        {2, 16, 17, atOmni(17), "ES17"},
        {2, 24, 25, atOmni(25), "OMNI 1"},
        {2, 32, 33, atSlot(0), "SLOT1-1"},
        {2, 96, 97, [this](int s) { twoTrack(0, s); }, "2TROUT L"},
    };
    for (const Case& c : cases) {
        setModel(c.model);
        EXPECT_EQ(PortOutPatchIConfirmUserAction::outputPortValue(c.model, c.port), c.value);
        clearPatches();
        // Filling the port through its own storage helper proves that the confirmation reads the
        // same place it names: a wrong mapping would show NONE instead of MIX9. The row below
        // therefore has no setup step.
        c.hold(9);
        PortOutPatchIConfirmUserAction confirm(memAPI, window.get(), c.port);
        const QString text = QStringLiteral("Change patch?\n[%1] : MIX9 -> MIX5").arg(QLatin1String(c.name));
        runTable(confirm, BoxKind::Plain, {{c.name, nullptr, 9, 5, true, text}});
    }
    // Beyond the last port: no name and no source.
    setModel(1);
    // Model 1 has 16 + 48 + 16 + 2 = 82 ports, numbered 0 to 81, so 82 is the first one past the
    // end.
    PortOutPatchIConfirmUserAction beyond(memAPI, window.get(), 82);
    runTable(beyond, BoxKind::Plain,
             {{"beyond the ports", nullptr, 0, 5, false, "Change patch?\n[] : NONE -> MIX5"}});
}

} // namespace
