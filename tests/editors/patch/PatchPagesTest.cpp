// The output patch, input insert, output insert and direct out pages over the real memory
// interface: the grids of each model, the parameter each cell writes, the questions the two patch
// preferences ask for, the row headers, the ganged insert grids and the simulated console.
#include "CLabelDisplay.h"
#include "CPatchEditor.h"
#include "DirectOutPatchAddOn.h"
#include "InputInsertPatchAddOn.h"
#include "OutputInsertPatchAddOn.h"
#include "OutputPatchAddOn.h"
#include "PatchConfirmFrame.h"
#include "PatchPageGeometry.h"
#include "PatchPagesFixture.h"
#include "PatchRowHeaders.h"
#include "Screenshot.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

using patchpagestest::PatchPagesFixture;
namespace tabs = patchpagestest;

// The lit row's label colour depends on the page: orange on the output patch page and blue on the
// input insert page. The pointer test compares these with painted pixels, so a restyled page needs
// them changed too.
const QColor kOrangeHighlight(255, 102, 0);
const QColor kBlueHighlight(10, 109, 255);
const QColor kRowLabelBackground(51, 51, 51);

// Shared base of the page tests: it adds ways to read a row header's label as drawn and to move
// the pointer over a grid without pressing. The parameterised classes below derive from it.
class PatchPagesTest : public PatchPagesFixture {
protected:
    // Renders the label and reads the pixel at (1, 1), near its corner, so the check sees the
    // painted colour and not just a palette entry. A missing row or label gives an invalid QColor,
    // which equals none of the expected colours, so the comparison fails instead of crashing.
    static QColor labelBackground(QWidget* row) {
        auto* label = row ? row->findChild<CLabelDisplay*>() : nullptr;
        return label ? label->grab().toImage().pixelColor(1, 1) : QColor();
    }
    // A row that is null or has no label reads as an empty string, so asking for an index past the
    // last row fails the comparison and does not dereference null.
    static QString labelText(QWidget* row) {
        auto* label = row ? row->findChild<CLabelDisplay*>() : nullptr;
        return label ? label->text() : QString();
    }
    // The grid takes its cell as a QPoint, so the column goes first as x and the row second as y.
    // The event is sent, not posted, so the grid has handled the move when this returns.
    static void moveTo(CGrid* grid, int row, int column) {
        QRect cell;
        grid->index2PixelRect(QPoint(column, row), cell);
        QMouseEvent move(QEvent::MouseMove, cell.center(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid, &move);
    }
};

// The expected sizes for one model. The insert sizes hold for both grids of the input insert page,
// and the output insert page needs no row field because it has 27 rows on each model tested.
struct ShapeCase {
    int model;
    int outputColumns;
    int insertRows, insertColumns;
    int outputInsertColumns;
    int directRows, directColumns;
};

class PatchPageShapeTest : public PatchPagesTest, public ::testing::WithParamInterface<ShapeCase> {};

// Rows and columns of every grid, and the looks the pages give them.
TEST_P(PatchPageShapeTest, TheGridsOfEachModel) {
    const ShapeCase& c = GetParam();
    startPages(c.model);
    auto* output = openPage<OutputPatchIEditorExtensions>(tabs::kOutputTab);
    ASSERT_NE(output, nullptr);
    ASSERT_NE(output->grid(), nullptr);
    // horCount() is the number of rows and verCount() the number of columns, which is easy to read
    // the wrong way round.
    EXPECT_EQ(output->grid()->horCount(), 30);
    EXPECT_EQ(output->grid()->verCount(), c.outputColumns);
    EXPECT_EQ(output->rowFrames().size(), 30);
    EXPECT_EQ(output->grid()->cursorLineColor(), QColor(255, 214, 135));
    // A column is 14.5 pixels wide, so the product is taken before halving: 82 columns give 82 *
    // 29 / 2 = 1189, and 98 give 1421. Writing 29 / 2 first would truncate to 14 and come out
    // short.
    EXPECT_EQ(output->patchEditor()->columnHeaderGroup()->width(), c.outputColumns * 29 / 2);
    EXPECT_EQ(output->focusProxy(), output->grid());
    EXPECT_EQ(output->windowTitle(), QStringLiteral("Output Patch"));

    auto* input = openPage<InputInsertPatchIEditorExtensions>(tabs::kInputInsertTab);
    ASSERT_NE(input, nullptr);
    for (CGrid* grid : {input->insertOutGrid(), input->insertInGrid()}) {
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->horCount(), c.insertRows);
        EXPECT_EQ(grid->verCount(), c.insertColumns);
        EXPECT_EQ(grid->cursorLineColor(), QColor(177, 204, 255));
        EXPECT_EQ(grid->gridLineColor(), QColor(102, 102, 102));
    }
    EXPECT_EQ(input->rowFrames().size(), c.insertRows);
    // One-digit channel numbers are padded in the row headers: "CH 1" here, but "CH32" for row 31.
    // The confirmation questions do not pad, as in "INS CH2".
    EXPECT_EQ(labelText(input->rowFrames().value(0)), QStringLiteral("CH 1"));

    auto* outputInsert = openPage<OutputInsertPatchIEditorExtensions>(tabs::kOutputInsertTab);
    ASSERT_NE(outputInsert, nullptr);
    for (CGrid* grid : {outputInsert->insertOutGrid(), outputInsert->insertInGrid()}) {
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->horCount(), 27);
        EXPECT_EQ(grid->verCount(), c.outputInsertColumns);
        EXPECT_EQ(grid->cursorLineColor(), QColor(255, 214, 135));
    }
    // Row 26 is the last of the 27 bus rows: 0 to 15 are the mixes, 16 to 23 the matrices, and the
    // mono bus comes at the end.
    EXPECT_EQ(labelText(outputInsert->rowFrames().value(26)), QStringLiteral("MONO(C)"));

    auto* direct = openPage<DirectOutPatchIEditorExtensions>(tabs::kDirectOutTab);
    ASSERT_NE(direct, nullptr);
    ASSERT_NE(direct->grid(), nullptr);
    EXPECT_EQ(direct->grid()->horCount(), c.directRows);
    EXPECT_EQ(direct->grid()->verCount(), c.directColumns);
    EXPECT_EQ(direct->rowFrames().size(), c.directRows);
}

// The column counts are sums of port groups. Models 0 and 1 have 16 omni, 48 slot, 16 rack and 2
// two-track columns on the output page, 82 in all; model 2 has 24 ES and 8 omni columns in place
// of the 16, giving 98. The insert grids have slots and racks, 48 + 16 = 64, plus the 8 omnis on
// model 2, 72. Direct out has no rack columns: 16 + 48 = 64, or 24 + 8 + 48 = 80.
INSTANTIATE_TEST_SUITE_P(Models, PatchPageShapeTest,
                         ::testing::Values(ShapeCase{0, 82, 32, 64, 64, 32, 64},
                                           ShapeCase{1, 82, 48, 64, 64, 48, 64},
                                           ShapeCase{2, 98, 48, 72, 72, 48, 80}));

// One click and its expected result: the cell to press, and the element, parameter and channel
// that must then hold the value. insertIn matters just for the two insert tabs; the other pages
// have a single grid.
struct ValueCase {
    const char* what;
    int model;
    int tab;
    bool insertIn; // the right grid of an insert page
    int row, column;
    short element, param, channel;
    int value;
};

class PatchPageValueTest : public PatchPagesTest, public ::testing::WithParamInterface<ValueCase> {};

// Which parameter a click writes, and what; the lit cell takes the patch away.
TEST_P(PatchPageValueTest, ACellWritesItsParameter) {
    const ValueCase& c = GetParam();
    startPages(c.model);
    // With both preferences off neither click may ask, so the write happens at once; the check on
    // closableBoxes at the end confirms it for the patching click and the removing one.
    setPrefs(false, false);
    CGrid* grid = nullptr;
    if (c.tab == tabs::kOutputTab) {
        grid = openPage<OutputPatchIEditorExtensions>(c.tab)->grid();
    } else if (c.tab == tabs::kDirectOutTab) {
        grid = openPage<DirectOutPatchIEditorExtensions>(c.tab)->grid();
    } else {
        // The two insert pages are different types, so one branch is cast to their common base to
        // give the conditional a single type. The base is enough to reach either grid.
        InsertPatchPageBase* page =
            c.tab == tabs::kInputInsertTab
                ? static_cast<InsertPatchPageBase*>(openPage<InputInsertPatchIEditorExtensions>(c.tab))
                : openPage<OutputInsertPatchIEditorExtensions>(c.tab);
        ASSERT_NE(page, nullptr);
        grid = c.insertIn ? page->insertInGrid() : page->insertOutGrid();
    }
    ASSERT_NE(grid, nullptr);
    click(grid, c.row, c.column);
    EXPECT_EQ(get(c.element, c.param, c.channel), c.value);
    EXPECT_TRUE(grid->valueAt(c.row, c.column, nullptr));
    // The same cell is now the lit one, so this click must write 0, meaning no patch, and not the
    // source again.
    click(grid, c.row, c.column);
    EXPECT_EQ(get(c.element, c.param, c.channel), 0);
    EXPECT_TRUE(ui.closableBoxes.empty());
}

// Sources are numbered in one run: output page row + 1 (1 to 30), direct outs from 31, channel
// insert outs from 79 and bus insert outs from 127. So CH5 direct is 31 + 4 = 35, and the mono
// insert out is 127 + 26 = 153. Insert-in values count input ports: the first column is 57, or 49
// on model 2, so column 63 on model 0 gives 57 + 63 = 120. For slot ports the channel is the slot
// and the parameter the port in it: direct out column 63 is slot field 47, channel 47 / 16 = 2,
// parameter 47 % 16 = 15.
INSTANTIATE_TEST_SUITE_P(Cells, PatchPageValueTest,
                         ::testing::Values(ValueCase{"output mix 1 to omni 1", 1, tabs::kOutputTab, false, 0,
                                                     0, elem::kPatchOutOmniOutSrc, 0, 0, 1},
                                           ValueCase{"output matrix 1 to slot 1-1", 1, tabs::kOutputTab,
                                                     false, 16, 16, elem::kPatchOutSlotOutSrc, 0, 0, 17},
                                           ValueCase{"output monitor C to 2TR R", 1, tabs::kOutputTab, false,
                                                     29, 81, elem::kPatchOutD2trSrc, 0, 1, 30},
                                           ValueCase{"output mono to rack 8B", 0, tabs::kOutputTab, false, 26,
                                                     79, elem::kPatchOutRackSrc, 1, 7, 27},
                                           ValueCase{"output mix 2 to stage-box omni 1", 2, tabs::kOutputTab,
                                                     false, 1, 24, elem::kPatchOutOmniOutSrc, 0, 24, 2},
                                           ValueCase{"input insert CH1 to slot 1-1", 0, tabs::kInputInsertTab,
                                                     false, 0, 0, elem::kPatchOutSlotOutSrc, 0, 0, 79},
                                           ValueCase{"input insert CH48 to rack 1A", 1, tabs::kInputInsertTab,
                                                     false, 47, 48, elem::kPatchOutRackSrc, 0, 0, 126},
                                           ValueCase{"input insert CH1 to omni 1", 2, tabs::kInputInsertTab,
                                                     false, 0, 0, elem::kPatchOutOmniOutSrc, 0, 24, 79},
                                           ValueCase{"insert in CH1 from slot 1-1", 1, tabs::kInputInsertTab,
                                                     true, 0, 0, elem::kPatchInInsertInput, 0, 0, 57},
                                           ValueCase{"insert in CH3 from rack 8B", 0, tabs::kInputInsertTab,
                                                     true, 2, 63, elem::kPatchInInsertInput, 0, 2, 120},
                                           ValueCase{"insert in CH1 from omni 1", 2, tabs::kInputInsertTab,
                                                     true, 0, 0, elem::kPatchInInsertInput, 0, 0, 49},
                                           ValueCase{"output insert mono", 1, tabs::kOutputInsertTab, false,
                                                     26, 0, elem::kPatchOutSlotOutSrc, 0, 0, 153},
                                           ValueCase{"insert in matrix 3", 1, tabs::kOutputInsertTab, true,
                                                     18, 0, elem::kPatchInInsertMatrix, 0, 2, 57},
                                           ValueCase{"insert in mix 16", 2, tabs::kOutputInsertTab, true, 15,
                                                     8, elem::kPatchInInsertMix, 0, 15, 57},
                                           ValueCase{"insert in mono", 0, tabs::kOutputInsertTab, true, 26, 1,
                                                     elem::kPatchInInsertStereo, 0, 2, 58},
                                           ValueCase{"direct out CH5 to omni 1", 1, tabs::kDirectOutTab,
                                                     false, 4, 0, elem::kPatchOutOmniOutSrc, 0, 0, 35},
                                           ValueCase{"direct out CH1 to slot 3-16", 0, tabs::kDirectOutTab,
                                                     false, 0, 63, elem::kPatchOutSlotOutSrc, 15, 2, 31},
                                           ValueCase{"direct out CH2 to omni 1", 2, tabs::kDirectOutTab,
                                                     false, 1, 24, elem::kPatchOutOmniOutSrc, 0, 24, 32}));

TEST_F(PatchPagesTest, MonitorRowsDoNotFeedRackInputs) {
    startPages(2);
    setPrefs(false, false);
    CGrid* grid = openPage<OutputPatchIEditorExtensions>(tabs::kOutputTab)->grid();
    // Rows 27 to 29 are the monitor buses, and 80 and 95 are the first and last rack columns on
    // model 2, so both ends of the blocked range are tried.
    for (int row : {27, 28, 29})
        for (int column : {80, 95}) {
            click(grid, row, column);
            // Rack inputs alternate A and B: the parameter is the side and the channel the rack.
            // Column 80 is side 0 of rack 0; column 95 is side 95 % 2 = 1 of rack 15 / 2 = 7. Both
            // must still be unpatched.
            EXPECT_EQ(get(elem::kPatchOutRackSrc, column % 2, static_cast<short>((column - 80) / 2)), 0);
        }
    // The two-track outputs follow the racks at column 96 and do take a monitor bus: row 27 writes
    // 28. This shows that the refusal belongs to the rack columns and not to the monitor rows as a
    // whole.
    click(grid, 27, 96);
    EXPECT_EQ(get(elem::kPatchOutD2trSrc, 0, 0), 28);
}

// Under each pair of preferences, whether a click on the output patch page asks and what: a free
// port, a fed port given another bus, and the lit cell that takes the source away.
TEST_F(PatchPagesTest, ThePreferencesDecideWhichClicksAsk) {
    startPages(0);
    CGrid* grid = openPage<OutputPatchIEditorExtensions>(tabs::kOutputTab)->grid();
    ASSERT_NE(grid, nullptr);
    // The click always lands in column 0, omni 1 on this model, so a case needs just the row.
    // after is the value the parameter holds once the answer is Yes, with 0 for a patch taken
    // away.
    struct Case {
        const char* what;
        int stored; // omni 1's source before the click
        int row;
        int after;
        const char* text;
    };
    // A row writes its index plus one, so row 16 gives 17, MATRIX1. The lit cell case stores 3 and
    // clicks row 2, which is the cell showing 3, so the result is 0.
    const Case cases[] = {
        {"free port", 0, 16, 17, "Change patch?\n[OMNI 1] : NONE -> MATRIX1"},
        {"fed port", 1, 16, 17, "Change patch?\n[OMNI 1] : MIX1 -> MATRIX1"},
        {"lit cell", 3, 2, 0, "Change patch?\n[OMNI 1] : MIX3 -> NONE"},
        // Shown as no source, but the console holds one: it is not replaced without a question.
        {"source beyond the model", 100, 0, 1, "Change patch?\n[OMNI 1] : NONE -> MIX1"},
    };
    // Each of the four cases runs under the four pairs of preferences. The stored source is set
    // again on each pass because the click before it has changed the parameter.
    for (bool always : {false, true}) {
        for (bool steal : {false, true}) {
            for (const Case& c : cases) {
                const std::string where =
                    std::string(c.what) + (always ? " / patch" : "") + (steal ? " / steal" : "");
                set(elem::kPatchOutOmniOutSrc, 0, 0, c.stored);
                setPrefs(always, steal);
                ui.closableBoxes.clear();
                ui.boxAnswers = {QMessageBox::Yes};
                click(grid, c.row, 0);
                // The first preference asks about any change. The second asks only when a fed port
                // gets another source: 1 to 17 asks, while 0 to 17 takes a free port and 3 to 0
                // removes a patch, so neither does. The test is on the stored value, so 100 to 1
                // asks even though the text says NONE.
                const bool asks = always || (steal && c.stored != 0 && c.after != 0);
                // An assertion and not an expectation, because the lines below take the front of
                // this list, which must not be empty.
                ASSERT_EQ(ui.closableBoxes.size(), asks ? 1u : 0u) << where;
                if (asks) {
                    const FakePlatformUi::BoxAsked& box = ui.closableBoxes.front().box;
                    EXPECT_EQ(box.text, QString::fromLatin1(c.text)) << where;
                    EXPECT_EQ(box.title, QStringLiteral("Confirmation"));
                    EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::No);
                    // No is both the default and the escape button, so pressing Enter or Escape by
                    // reflex leaves the patch as it was.
                    EXPECT_EQ(box.defaultButton, QMessageBox::No);
                    EXPECT_EQ(box.escapeButton, QMessageBox::No);
                }
                EXPECT_EQ(get(elem::kPatchOutOmniOutSrc, 0, 0), c.after) << where;
                // When no question was asked the Yes is still queued, so it is dropped here and
                // cannot answer a later one.
                ui.boxAnswers.clear();
            }
        }
    }
}

// The texts of the other pages' questions, each asked under "Patch Confirmation".
TEST_F(PatchPagesTest, EachPageNamesItsDestinationAndSources) {
    startPages(1);
    setPrefs(true, false);
    // The three tabs are opened one after another and their grids are clicked afterwards, so
    // opening a later tab must leave the earlier pages alive.
    auto* input = openPage<InputInsertPatchIEditorExtensions>(tabs::kInputInsertTab);
    auto* output = openPage<OutputInsertPatchIEditorExtensions>(tabs::kOutputInsertTab);
    auto* direct = openPage<DirectOutPatchIEditorExtensions>(tabs::kDirectOutTab);
    ASSERT_TRUE(input && output && direct);
    struct Case {
        const char* what;
        CGrid* grid;
        int row, column;
        const char* text;
    };
    // The columns on model 1: insert out 48 is the first after 48 slot ports, RACK1A; 16 is the
    // first port of the second slot, SLOT2-1; insert in 63 is the last rack port. On the direct
    // out grid 16 omni columns come first, so the same column 16 is SLOT1-1 there.
    const Case cases[] = {
        {"insert out", input->insertOutGrid(), 1, 48, "Change patch?\n[RACK1A] : NONE -> INS CH2"},
        {"insert in", input->insertInGrid(), 0, 0, "Change patch?\n[INS CH1] : NONE -> SLOT1-1"},
        {"bus insert out", output->insertOutGrid(), 0, 16, "Change patch?\n[SLOT2-1] : NONE -> INS MIX1"},
        {"bus insert in", output->insertInGrid(), 18, 63, "Change patch?\n[INS MTRX3] : NONE -> RACK8R(B)"},
        {"direct out", direct->grid(), 4, 16, "Change patch?\n[SLOT1-1] : NONE -> DIR CH5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGrid* grid = c.grid;
        ASSERT_NE(grid, nullptr);
        ui.closableBoxes.clear();
        // The answer is No, so the question can be read without changing the patch; the cell must
        // stay unlit afterwards.
        ui.boxAnswers = {QMessageBox::No};
        click(grid, c.row, c.column);
        ASSERT_EQ(ui.closableBoxes.size(), 1u);
        EXPECT_EQ(ui.closableBoxes.front().box.text, QString::fromLatin1(c.text));
        EXPECT_FALSE(grid->valueAt(c.row, c.column, nullptr));
    }
}

// A channel's insert out sent to an equaliser's rack input that another equaliser input already
// takes it on asks even under "Steal Patch Confirmation" alone, and names that input.
TEST_F(PatchPagesTest, AnInsertOutAlreadyOnAnEqualiserAsks) {
    startPages(1);
    setPrefs(false, true);
    set(elem::kRackMount, param::kRackMount::kRackMountType, 0, 1);
    set(elem::kPatchOutRackSrc, 1, 0, 80); // rack 1 B takes CH2's insert out
    // Column 48 of the insert-out grid is RACK1A, and row 1 is CH2, source 79 + 1 = 80, the one
    // RACK1B already takes. RACK1A itself is free, so the steal rule alone would not ask; the
    // question comes from the pair, and its second paragraph names the other input.
    CGrid* grid = openPage<InputInsertPatchIEditorExtensions>(tabs::kInputInsertTab)->insertOutGrid();
    ui.boxAnswers = {QMessageBox::Yes};
    click(grid, 1, 48);
    ASSERT_EQ(ui.closableBoxes.size(), 1u);
    EXPECT_EQ(ui.closableBoxes.front().box.text,
              QStringLiteral(
                  "Change patch?\n[RACK1A] : NONE -> INS CH2\n\nRACK1B is already patched to INS OUT CH2"));
    EXPECT_EQ(get(elem::kPatchOutRackSrc, 0, 0), 80);
    // Without an equaliser in the rack the free port takes it without a question.
    set(elem::kRackMount, param::kRackMount::kRackMountType, 0, 0);
    set(elem::kPatchOutRackSrc, 0, 0, 0);
    // RACK1B still holds 80 at this point, so the mounted type is the one thing that differs from
    // the first click. An unmounted rack's two inputs may share a source without a question.
    ui.closableBoxes.clear();
    click(grid, 1, 48);
    EXPECT_TRUE(ui.closableBoxes.empty());
    EXPECT_EQ(get(elem::kPatchOutRackSrc, 0, 0), 80);
}

// The same rule on the bus page, with mount type 2 where the channel test used 1, so both types
// count as equalisers. It also works in the other direction, with input A taken and input B
// clicked.
TEST_F(PatchPagesTest, TheBusInsertOutOnAnEqualiserNamesItsSend) {
    startPages(1);
    setPrefs(false, true);
    set(elem::kRackMount, param::kRackMount::kRackMountType, 1, 2);
    set(elem::kPatchOutRackSrc, 0, 1, 127); // rack 2 A takes mix 1's insert out
    CGrid* grid = openPage<OutputInsertPatchIEditorExtensions>(tabs::kOutputInsertTab)->insertOutGrid();
    ui.boxAnswers = {QMessageBox::Escape};
    // Column 51 is rack field 51 - 48 = 3: side 3 % 2 = 1 and rack 3 / 2 = 1, so RACK2B. Row 0 is
    // mix 1, whose insert out is source 127.
    click(grid, 0, 51);
    ASSERT_EQ(ui.closableBoxes.size(), 1u);
    EXPECT_EQ(ui.closableBoxes.front().box.text,
              QStringLiteral(
                  "Change patch?\n[RACK2B] : NONE -> INS MIX1\n\nRACK2A is already patched to INS OUT MIX1"));
    // Escape counts as a refusal, so the second equaliser input stays unpatched.
    EXPECT_EQ(get(elem::kPatchOutRackSrc, 1, 1), 0);
}

// No and Escape leave the parameter and give the grid the focus; removing under "Steal Patch
// Confirmation" alone never asks.
TEST_F(PatchPagesTest, RefusalsWriteNothingAndRemovalsPass) {
    startPages(1);
    auto* page = openPage<InputInsertPatchIEditorExtensions>(tabs::kInputInsertTab);
    CGrid* grid = page->insertInGrid();
    set(elem::kPatchInInsertInput, 0, 3, 60);
    setPrefs(false, true);
    // The second pass relies on the first having written nothing: the channel must still hold 60,
    // slot 1-4, for the question to read SLOT1-4 again.
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Escape}) {
        ui.closableBoxes.clear();
        ui.boxAnswers = {answer};
        click(grid, 3, 0);
        ASSERT_EQ(ui.closableBoxes.size(), 1u);
        EXPECT_EQ(ui.closableBoxes.front().box.text,
                  QStringLiteral("Change patch?\n[INS CH4] : SLOT1-4 -> SLOT1-1"));
        EXPECT_EQ(get(elem::kPatchInInsertInput, 0, 3), 60);
        // Where the platform gives no widget the focus, focusWidget() is null and the check
        // passes; otherwise the grid must have it back after the question closes.
        EXPECT_TRUE(grid->hasFocus() || !QApplication::focusWidget());
    }
    ui.closableBoxes.clear();
    // Column 3 is 57 + 3 = 60, the value stored above, so this is the lit cell. The click removes
    // the patch, and under the steal preference alone that does not ask.
    click(grid, 3, 3);
    EXPECT_TRUE(ui.closableBoxes.empty());
    EXPECT_EQ(get(elem::kPatchInInsertInput, 0, 3), 0);
}

// A destination changed (by the console or another window) while the question is open keeps its
// new value, whatever the answer.
TEST_F(PatchPagesTest, AQuestionOverAMovedDestinationWritesNothing) {
    startPages(1);
    setPrefs(true, false);
    struct Case {
        const char* what;
        bool insertIn;
        short element, param, channel;
        int row, column;
        int moved; // what the destination holds once the question is answered
    };
    auto* page = openPage<OutputInsertPatchIEditorExtensions>(tabs::kOutputInsertTab);
    // Both cells are free at the start. Left to itself the insert-out click would write 127 + 2 =
    // 129 and the insert-in click 57 + 4 = 61; the moved values 5 and 70 differ from these and
    // from 0, so a late write or a reset would show.
    for (const Case& c : {Case{"insert out", false, elem::kPatchOutSlotOutSrc, 4, 0, 2, 4, 5},
                          Case{"insert in", true, elem::kPatchInInsertMix, 0, 2, 2, 4, 70}}) {
        SCOPED_TRACE(c.what);
        CGrid* grid = c.insertIn ? page->insertInGrid() : page->insertOutGrid();
        ui.boxAnswers = {QMessageBox::Yes};
        // Runs while the question is up, after the page has read the old value and before it gets
        // the Yes. The page therefore has to compare the destination again once the answer comes.
        ui.whileClosableBoxOpen = [&] { set(c.element, c.param, c.channel, c.moved); };
        click(grid, c.row, c.column);
        // The callback holds c by reference, so it is removed before the loop moves on.
        ui.whileClosableBoxOpen = nullptr;
        EXPECT_EQ(get(c.element, c.param, c.channel), c.moved);
    }
}

// The whole editor goes away inside the page's own call. Once the question returns, the code that
// asked must notice that its page is gone and touch neither the page nor the memory.
TEST_F(PatchPagesTest, APageClosedUnderAnOpenQuestionDropsTheAnswer) {
    startPages(1);
    setPrefs(true, false);
    CGrid* grid = openPage<DirectOutPatchIEditorExtensions>(tabs::kDirectOutTab)->grid();
    ui.boxAnswers = {QMessageBox::Yes};
    ui.whileClosableBoxOpen = [this] {
        server->CS_closeEditor(editorWindow);
        // Deferred deletes are normally held back until control returns to the event loop; sending
        // them by name destroys the page here, while the question is still open.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const QPointer<CGrid> alive(grid);
    // The change is requested directly and not through a mouse click, so no mouse event is being
    // delivered to the grid when it is deleted. After this line grid dangles, and just the
    // QPointer may be looked at.
    grid->connectionChange(0, 0, true);
    ui.whileClosableBoxOpen = nullptr;
    EXPECT_EQ(ui.closableBoxes.size(), 1u);
    EXPECT_TRUE(alive.isNull());
    // The answer was Yes, yet omni 1 keeps 0, because nobody was left to carry the answer out.
    EXPECT_EQ(get(elem::kPatchOutOmniOutSrc, 0, 0), 0);
}

// The row under the pointer is lit in the page's colour; leaving the grid unlights it, and coming
// back onto the same row lights it again.
TEST_F(PatchPagesTest, TheRowUnderThePointerIsLit) {
    startPages(1);
    struct Case {
        PatchPageBase* page;
        CGrid* grid;
        QColor lit;
    };
    auto* output = openPage<OutputPatchIEditorExtensions>(tabs::kOutputTab);
    auto* input = openPage<InputInsertPatchIEditorExtensions>(tabs::kInputInsertTab);
    // The two pages differ in the highlight colour, and the cursor reaches the second through its
    // insert-in grid. The row frames belong to the page, so the lookup is the same for both.
    for (const Case& c : {Case{output, output->grid(), kOrangeHighlight},
                          Case{input, input->insertInGrid(), kBlueHighlight}}) {
        moveTo(c.grid, 3, 10);
        EXPECT_EQ(c.page->highlightedRow(), 3);
        EXPECT_EQ(labelBackground(c.page->rowFrames().value(3)), c.lit);
        moveTo(c.grid, 5, 10);
        EXPECT_EQ(labelBackground(c.page->rowFrames().value(3)), kRowLabelBackground);
        EXPECT_EQ(labelBackground(c.page->rowFrames().value(5)), c.lit);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(c.grid, &leave);
        EXPECT_EQ(labelBackground(c.page->rowFrames().value(5)), kRowLabelBackground);
        // Leaving must forget the row and not just repaint it. If 5 were kept, the next move onto
        // row 5 would look like no change and the label would stay dark.
        EXPECT_EQ(c.page->highlightedRow(), -1);
        moveTo(c.grid, 5, 11);
        EXPECT_EQ(labelBackground(c.page->rowFrames().value(5)), c.lit);
        // 99 lies beyond both the rows and the columns of these grids, so the position is ignored
        // and row 5 stays highlighted.
        c.page->cursorMoved(0, 99);
        EXPECT_EQ(c.page->highlightedRow(), 5);
    }
    // The monitor rows keep white labels when unlit.
    moveTo(output->grid(), 28, 0);
    // Moving from row 28 to 27 unlights 28, so its label has been through the unlit styling when
    // its text colour is read.
    moveTo(output->grid(), 27, 0);
    auto* label = output->rowFrames().value(28)->findChild<CLabelDisplay*>();
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::white));
}

// The channel rows take their labels from the pair-mode notifier, and take them again on a change.
TEST_F(PatchPagesTest, APairModeChangeRelabelsTheChannelRows) {
    startPages(0);
    auto* input = openPage<InputInsertPatchIEditorExtensions>(tabs::kInputInsertTab);
    auto* direct = openPage<DirectOutPatchIEditorExtensions>(tabs::kDirectOutTab);
    for (PatchPageBase* page : {static_cast<PatchPageBase*>(input), static_cast<PatchPageBase*>(direct)}) {
        EXPECT_EQ(labelText(page->rowFrames().value(31)), QStringLiteral("CH32"));
        // The text after the change is the same "CH32", so a marker is written first; only a real
        // relabelling can replace it.
        page->rowFrames().value(31)->findChild<CLabelDisplay*>()->setText(QStringLiteral("x"));
    }
    set(elem::kSetupPairMode, param::kSetupPairMode::kPairMode, 0, 1);
    // The pending events are run here, so the relabelling is in place before the labels are read
    // again.
    settle();
    for (PatchPageBase* page : {static_cast<PatchPageBase*>(input), static_cast<PatchPageBase*>(direct)})
        EXPECT_EQ(labelText(page->rowFrames().value(31)), QStringLiteral("CH32"));
}

// Scrolling the insert-in grid scrolls the insert-out grid and the row header to the same rows.
TEST_F(PatchPagesTest, TheInsertGridsScrollTogether) {
    startPages(1);
    auto* page = openPage<InputInsertPatchIEditorExtensions>(tabs::kInputInsertTab);
    // The window around the editor is made too small for 48 rows; otherwise the scroll range would
    // be 0 and the rest of the test would prove nothing. The assertion on maximum() guards this.
    editorWindow->parentWidget()->resize(900, 500);
    settle();
    QScrollBar* right = page->insertInEditor()->scrollArea()->verticalScrollBar();
    QScrollBar* left = page->insertOutEditor()->scrollArea()->verticalScrollBar();
    ASSERT_GT(right->maximum(), 0);
    // The left grid shows no bar of its own, but the hidden bar still holds its position and can
    // be read and set.
    EXPECT_EQ(page->insertOutEditor()->scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    right->setValue(right->maximum() / 2);
    EXPECT_EQ(left->value(), right->value());
    // The row header has no scroll bar; it is moved up by as many pixels as the grid is scrolled.
    EXPECT_EQ(page->insertOutEditor()->rowHeaderGroup()->y(), -right->value());
    // The link works both ways: moving the left bar brings the right one back. This also leaves
    // both at 0 for the keyboard part below.
    left->setValue(0);
    EXPECT_EQ(right->value(), 0);
    // The keyboard cursor of the right grid keeps its cell in view, and the left follows.
    QObject::connect(page->insertInGrid(), &CGrid::kbCursorMoved, page, [] {});
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // From row 0, 47 steps reach row 47, the last of the 48 channels, which cannot be in view
    // unless the grid has scrolled.
    for (int i = 0; i < 47; ++i)
        QCoreApplication::sendEvent(page->insertInGrid(), &down);
    EXPECT_GT(right->value(), 0);
    EXPECT_EQ(left->value(), right->value());
}

// The add-ons: one editor each without a menu, a new page per request, no saved data.
TEST_F(PatchPagesTest, TheAddOnsDescribeAndMakeTheirPages) {
    startPages(1);
    struct Case {
        const char* name;
        const char* title;
        QUuid id;
    };
    for (const Case& c :
         {Case{"OutputPatchAddOn", "OutputPatch Editor", OutputPatchAddOn::classId()},
          Case{"InputInsertPatchAddOn", "InputInsert Editor", InputInsertPatchAddOn::classId()},
          Case{"OutputInsertPatchAddOn", "OutputInsert Editor", OutputInsertPatchAddOn::classId()},
          Case{"DirectOutPatchAddOn", "DirectOutPatch Editor", DirectOutPatchAddOn::classId()}}) {
        SCOPED_TRACE(c.name);
        IGenericEditorPluginInterface* addOn = this->addOn(QString::fromLatin1(c.name));
        ASSERT_NE(addOn, nullptr);
        EXPECT_EQ(classIdOf(QString::fromLatin1(c.name)), c.id);
        // Starts at 7 so that the 0 below must have been written by the call and cannot be left
        // over.
        int result = 7;
        EXPECT_EQ(addOn->GP_editorCount(&result), 1);
        EXPECT_EQ(result, 0);
        // Editors are numbered from 1, so with a count of 1 the number 2 is the first invalid one;
        // both the information call and the create call return null for it and set kE_FAIL.
        TGP_Information* info = addOn->GP_inforamtion(1, &result);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(*info->title, QString::fromLatin1(c.title));
        EXPECT_EQ(info->menuPath, nullptr);
        EXPECT_EQ(info->flags, 0);
        // The information is handed back once its fields have been read; info is not used after
        // this.
        EXPECT_EQ(addOn->GP_releaseInformation(info), 0);
        EXPECT_EQ(addOn->GP_inforamtion(2, &result), nullptr);
        EXPECT_EQ(result, kE_FAIL);
        EXPECT_EQ(addOn->GP_create(2, &result), nullptr);
        EXPECT_EQ(result, kE_FAIL);
        QWidget* page = addOn->GP_create(1, &result);
        ASSERT_NE(page, nullptr);
        // A page deletes itself when it is closed. This one is never shown or closed, so the test
        // deletes it at the end of the pass.
        EXPECT_TRUE(page->testAttribute(Qt::WA_DeleteOnClose));
        IEditorExtensions* extensions = addOn->GP_extension(page, &result);
        ASSERT_NE(extensions, nullptr);
        QVariant state;
        EXPECT_EQ(extensions->ppd_save(&state), kE_NOTIMPL);
        EXPECT_EQ(extensions->ppd_load(&state), kE_NOTIMPL);
        EXPECT_EQ(extensions->EX_execute(), kE_NOTIMPL);
        IGenericEditorPluginInterface* owner = nullptr;
        EXPECT_EQ(extensions->EX_module(&owner), 0);
        EXPECT_EQ(owner, addOn);
        EXPECT_EQ(extensions->EX_module(nullptr), kE_FAIL);
        // Inert until it meets the memory interface; a second call with the same one changes nothing.
        EXPECT_TRUE(page->findChildren<CGrid*>().isEmpty());
        // The grids are built in this call and not in the constructor, so the widget count is
        // taken after it and compared after the second call, which must not build them again.
        EXPECT_EQ(extensions->EX_postInitialize(api), 0);
        const int grids = page->findChildren<CGrid*>().size();
        EXPECT_GE(grids, 1);
        EXPECT_EQ(extensions->EX_postInitialize(api), 0);
        EXPECT_EQ(page->findChildren<CGrid*>().size(), grids);
        EXPECT_EQ(addOn->GP_extension(nullptr, &result), nullptr);
        EXPECT_EQ(result, kE_FAIL);
        delete page;
    }
}

// Online: a confirmed cell reaches the console, a refused one does not, and a patch the console
// changes moves the ball.
TEST_F(PatchPagesTest, TheConsoleReceivesConfirmedCellsAndMovesTheBall) {
    startPages(1, true);
    setPrefs(true, false);
    CGrid* grid = openPage<OutputPatchIEditorExtensions>(tabs::kOutputTab)->grid();
    // Going online and clearing the patches also cause traffic. It has to be over before the
    // messages are counted, or the difference below would include it.
    console->waitUntilIdle();
    settle();
    const int before = console->received().size();
    ui.boxAnswers = {QMessageBox::No};
    // Column 17 is slot field 17 - 16 = 1, SLOT1-2, so parameter 1 of channel 0. This click on row
    // 2 is refused; the next, on row 4, writes 5.
    click(grid, 2, 17);
    ui.boxAnswers = {QMessageBox::Yes};
    click(grid, 4, 17);
    EXPECT_TRUE(consoleHolds(elem::kPatchOutSlotOutSrc, 1, 0, 5));
    EXPECT_EQ(get(elem::kPatchOutSlotOutSrc, 1, 0), 5);
    console->waitUntilIdle();
    // The count is exact, so it catches a message for the refused click as well as one sent twice
    // for the confirmed click.
    EXPECT_EQ(console->received().size(), before + 1)
        << "the refused cell sent nothing, the confirmed one once";

    console->sendParamChange(elem::kPatchOutSlotOutSrc, 1, 0, 9);
    // The change arrives asynchronously, so the test waits for the memory to hold 9 and then lets
    // the page catch up. Source 9 is row 8, so the ball leaves row 4 in the same column.
    ASSERT_TRUE(editorstest::waitUntil([&] { return get(elem::kPatchOutSlotOutSrc, 1, 0) == 9; }));
    settle();
    EXPECT_TRUE(grid->valueAt(8, 17, nullptr));
    EXPECT_FALSE(grid->valueAt(4, 17, nullptr));
}

// Pictures of the stage-box model's output and input insert pages, for a person to look at.
TEST_F(PatchPagesTest, StageBoxPagesArePictured) {
    // Sources from different groups are set so that the pictures show balls in several places:
    // insert-in value 49 is omni input 1, and 106 lies 57 columns further on, in the rack ports.
    startPages(2);
    set(elem::kPatchOutOmniOutSrc, 0, 0, 1);
    set(elem::kPatchOutOmniOutSrc, 0, 24, 28);
    set(elem::kPatchOutSlotOutSrc, 0, 0, 79);
    set(elem::kPatchInInsertInput, 0, 0, 49);
    set(elem::kPatchInInsertInput, 0, 2, 106);
    ASSERT_NE(openPage<OutputPatchIEditorExtensions>(tabs::kOutputTab), nullptr);
    // Just a non-empty result from the save is checked; how the page looks is not judged here.
    EXPECT_FALSE(K9Screenshot::save(editorWindow, QStringLiteral("patch_editor_output_model2")).isEmpty());
    ASSERT_NE(openPage<InputInsertPatchIEditorExtensions>(tabs::kInputInsertTab), nullptr);
    EXPECT_FALSE(
        K9Screenshot::save(editorWindow, QStringLiteral("patch_editor_input_insert_model2")).isEmpty());
}

// The grid under the pointer takes the keyboard focus, on either insert grid; leaving hands it back
// to the window.
TEST_F(PatchPagesTest, TheKeyboardFocusFollowsThePointerOntoEitherGrid) {
    startPages(1);
    auto* page = openPage<OutputInsertPatchIEditorExtensions>(tabs::kOutputInsertTab);
    auto* sub = qobject_cast<QMdiSubWindow*>(editorWindow->parentWidget());
    ASSERT_NE(sub, nullptr);
    // A widget has the keyboard focus only inside the active window, so the main window and the
    // sub-window are activated before any grid is tried.
    QApplication::setActiveWindow(window.get());
    area->setActiveSubWindow(sub);
    sub->setFocus(Qt::OtherFocusReason);
    settle();
    // Some platforms give no focus to a test window. Skipping keeps that apart from a page that
    // handles focus wrongly.
    if (!QApplication::focusWidget())
        GTEST_SKIP() << "the platform gives no focus";
    for (CGrid* grid : {page->insertOutGrid(), page->insertInGrid()}) {
        // Enter and leave are sent to the grid itself, so the result does not depend on where the
        // real pointer is.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(grid, &enter);
        EXPECT_TRUE(grid->hasFocus());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(grid, &leave);
        EXPECT_FALSE(grid->hasFocus());
    }
}

// A value outside a display table names nothing.
TEST_F(PatchPagesTest, ValuesOutsideTheTablesNameNothing) {
    startPages(1);
    for (int table :
         {NSPatchCommon::kOutputPortTable, NSPatchCommon::kOutputSourceTable, NSPatchCommon::kInputPortTable})
        for (int value : {-1, 500, 0x7fffffff})
            EXPECT_TRUE(NSPatchCommon::patchValueName(*api, table, value).isEmpty()) << table << " " << value;
    // The output page has rows 0 to 29, so 30 is the first index outside and 29, MONITOR C, the
    // last inside. For the direct out rows the lower end is tried with -1.
    EXPECT_TRUE(NSPatchPages::rowSourceName(*api, NSPatchPages::OutGrid::OutputPatch, 30).isEmpty());
    EXPECT_TRUE(NSPatchPages::rowSourceName(*api, NSPatchPages::OutGrid::DirectOut, -1).isEmpty());
    EXPECT_EQ(NSPatchPages::rowSourceName(*api, NSPatchPages::OutGrid::OutputPatch, 29),
              QStringLiteral("MONITOR C"));
}

// The ports the columns stand for, by the names the questions give them.
class PatchPageColumnTest : public PatchPagesTest, public ::testing::WithParamInterface<int> {};

// Runs once for each model and checks the table's entries for that model. A column is turned into
// a port number, and the number into the name the questions use, so a fault in either step shows.
TEST_P(PatchPageColumnTest, ColumnsNameTheirPorts) {
    using NSPatchPages::OutGrid;
    struct Case {
        int model;
        OutGrid grid;
        int column;
        const char* port;
    };
    // The entries sit at the edges between port groups. On model 2 the output page has 24 ES
    // columns, so OMNI 1 is column 24; its insert-out grids start with 8 omnis, so SLOT1-1 is
    // column 8; and direct out ends at 24 + 8 + 48 - 1 = 79, SLOT3-16.
    const Case cases[] = {
        {0, OutGrid::OutputPatch, 15, "OMNI16"},     {0, OutGrid::OutputPatch, 16, "SLOT1-1"},
        {0, OutGrid::DirectOut, 16, "SLOT1-1"},      {1, OutGrid::OutputPatch, 81, "2TROUT R"},
        {1, OutGrid::InputInsertOut, 0, "SLOT1-1"},  {1, OutGrid::InputInsertOut, 63, "RACK8R(B)"},
        {2, OutGrid::InputInsertOut, 0, "OMNI 1"},   {2, OutGrid::OutputInsertOut, 7, "OMNI 8"},
        {2, OutGrid::OutputInsertOut, 8, "SLOT1-1"}, {2, OutGrid::OutputPatch, 0, "ES 1"},
        {2, OutGrid::OutputPatch, 24, "OMNI 1"},     {2, OutGrid::DirectOut, 79, "SLOT3-16"},
    };
    const int model = GetParam();
    startPages(model);
    // Entries for other models are passed over, because the interface was started on one model and
    // the names are read through it.
    for (const Case& c : cases) {
        if (c.model != model)
            continue;
        SCOPED_TRACE(c.port);
        const int port = NSPatchPages::outputPortOfColumn(c.grid, model, c.column);
        EXPECT_EQ(NSPatchCommon::patchValueName(*api, NSPatchCommon::kOutputPortTable, port),
                  QString::fromLatin1(c.port));
    }
    // The first insert-in column: slot 1 input 1, or omni input 1 on the stage-box model.
    EXPECT_EQ(NSPatchPages::insertInSkippedFields(model) + 1, model == 2 ? 49 : 57);
}

INSTANTIATE_TEST_SUITE_P(Models, PatchPageColumnTest, ::testing::Values(0, 1, 2));

} // namespace

namespace {

// Outside the grids: no port, no rows; a model the pages do not know is the 48-channel one, but
// the direct out page has no grid for it.
TEST(PatchPageGeometryTest, CellsOutsideAndUnknownModels) {
    using NSPatchPages::OutGrid;
    // Port 0 stands for no port. Both edges are tried on each grid and model: -1, and the column
    // count itself, which is one past the last valid column.
    for (OutGrid grid :
         {OutGrid::OutputPatch, OutGrid::InputInsertOut, OutGrid::OutputInsertOut, OutGrid::DirectOut})
        for (int model : {0, 1, 2}) {
            EXPECT_EQ(NSPatchPages::outputPortOfColumn(grid, model, -1), 0);
            EXPECT_EQ(NSPatchPages::outputPortOfColumn(grid, model, NSPatchPages::columnCount(grid, model)),
                      0);
        }
    EXPECT_EQ(NSPatchPages::rowCount(OutGrid::DirectOut, 7), 0);
    EXPECT_EQ(NSPatchPages::columnCount(OutGrid::DirectOut, -1), 0);
    EXPECT_EQ(NSPatchPages::outputPortOfColumn(OutGrid::DirectOut, 7, 0), 0);
    // An unknown model falls back to 48 rows and 82 columns here, while the direct out grid above
    // has size 0, so that its column 0 is already outside.
    EXPECT_EQ(NSPatchPages::rowCount(OutGrid::InputInsertOut, 7), 48);
    EXPECT_EQ(NSPatchPages::columnCount(OutGrid::OutputPatch, 7), 82);
    // A port number is not the column plus one: on model 1 column 64 is port 81, because the
    // numbering leaves room for the 32 ES and omni ports of model 2 although 16 omnis are shown
    // here. The 16 rack inputs are therefore 81 to 96, and 97 is the first port past them.
    EXPECT_EQ(NSPatchPages::outputPortOfColumn(OutGrid::OutputPatch, 1, 64), 81);
    EXPECT_TRUE(NSPatchPages::isRackInputPort(81));
    EXPECT_FALSE(NSPatchPages::isRackInputPort(97));
}

} // namespace
