/*
 * Checks a grid of cells that shows and edits parameters of the memory, in two tiers. The first
 * tests use a grid alone and read back its geometry, bit order, disabled rectangles and field
 * mapping. The fixture tests bind a grid to the recording memory, click or call it, then compare
 * the stored parameter, the emitted signals and the undo depth. Two tests go further and render
 * the grid or save its picture. Most fixture tests share one parameter, which is written by number
 * and bound by name.
 */
#include "CElement.h"
#include "CGrid.h"
#include "CMixerMemory.h"
#include "CSimpleNotifier.h"
#include "GraphTestSupport.h"
#include "Screenshot.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace graphtest;

namespace {

// A 32-bit parameter on many channels that no rule of the memory adjusts.
const QString kSafe = QStringLiteral("00kSetupTCEvent/kTCEventTime");
// The numeric form of the address in kSafe. Both must name the same parameter, because the tests
// write through these numbers and the grid finds its address through the string.
constexpr int kSafeElement = elem::kSetupTCEvent;
constexpr int kSafeParam = param::kSetupTCEvent::kTCEventTime;

TEST(GridModelTest, NewGridIsSixteenBySixteenInTheDefaultStyle) {
    testApp();
    CGrid grid;
    EXPECT_EQ(grid.size(), QSize(230, 238));
    EXPECT_EQ(grid.gridWidth(0), 1);
    EXPECT_EQ(grid.gridWidth(1), 2);
    EXPECT_EQ(grid.gridHeight(5), 2);
    EXPECT_EQ(grid.pixelToIndexX(13), 1) << "a line pixel belongs to the cell after it";
    EXPECT_EQ(grid.pixelToIndexX(12), 0);
    // A pixel far beyond the grid gives 16, one past the last index 15, so a caller has to check
    // the range before using the result as a cell.
    EXPECT_EQ(grid.pixelToIndexX(5000), 16);
    EXPECT_EQ(grid.numDefaultKind(), 0);
    EXPECT_FALSE(grid.isUndoEnable());
}

TEST(GridModelTest, SizeListsAndCounts) {
    testApp();
    CGrid grid;
    grid.setVerCount(5);
    // Only the 20 is taken. The empty item, the x and the 60 leave their columns at the default
    // 13, and the fifth column has no item at all.
    grid.setCellWidths(QStringLiteral("20 , , x,60"));
    EXPECT_EQ((std::vector<int>{grid.cellWidth(0), grid.cellWidth(1), grid.cellWidth(2), grid.cellWidth(3),
                                grid.cellWidth(4)}),
              (std::vector<int>{20, 13, 13, 13, 13}));
    // The size list outlives a change of count: column 0 is still 20 and the new columns get 13.
    // The widget ends exactly at the right edge of its last column.
    grid.setVerCount(20);
    EXPECT_EQ(grid.cellWidth(0), 20);
    EXPECT_EQ(grid.cellWidth(19), 13);
    EXPECT_EQ(grid.gridWidth(19), 1);
    EXPECT_EQ(grid.width(), grid.cellRight(19));
    // A line height of 3 is accepted, while 15 and 0 both end as 1.
    grid.setGridHeights(QStringLiteral("3,15,0"));
    EXPECT_EQ(grid.gridHeight(0), 3);
    EXPECT_EQ(grid.gridHeight(1), 1);
    EXPECT_EQ(grid.gridHeight(2), 1);
    CGrid plain;
    // A width set for one column, unlike one from a size list, is lost when the count changes.
    plain.setCellWidth(0, 40);
    plain.setVerCount(3);
    EXPECT_EQ(plain.cellWidth(0), 13) << "without a size list a count change restores the default style";
    plain.setCursorThickness(14);
    EXPECT_EQ(plain.cursorThickness(), 3);
    plain.setCursorThickness(2);
    EXPECT_EQ(plain.cursorThickness(), 2);
}

// One row of the bit order table: the order text and first group index, the channel and field
// asked for, and the number of the single bit expected in the mask.
struct BitCase {
    const char* bitOrder;
    int groupIndexStart, channel, field, bit;
};

class GridBitTest : public ::testing::TestWithParam<BitCase> {};

TEST_P(GridBitTest, FieldToBit) {
    testApp();
    const BitCase& c = GetParam();
    CGrid grid;
    grid.setBitOrder(QString::fromLatin1(c.bitOrder));
    grid.setGroupIndexStart(c.groupIndexStart);
    EXPECT_EQ(grid.getMemApiBitMask(c.channel, c.field), 1u << c.bit) << c.bitOrder;
}

// The part before the colon is an inclusive channel range, the part after it lists a bit for each
// field in turn. Field 1 gives 11 and field 15 gives 5. Field 20 is past the sixteen items and
// channel 56 is past 55, so both keep the field's own number.
const char* const kOrder = " 0 , 55 : 0, 11 ,13,15,14,16,12,1,2,3,7,6,9,8,4,5 ";
// A groupIndexStart of 1 leaves the listed bit as it is, and each step above that raises it by
// one: with 2, field 1 moves from bit 11 to 12. With 33 a listed 0 becomes 32, which wraps to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridBitTest,
    ::testing::Values(BitCase{kOrder, 1, 0, 1, 11}, BitCase{kOrder, 1, 55, 15, 5},
                      BitCase{kOrder, 1, 10, 20, 20}, BitCase{kOrder, 1, 56, 1, 1},
                      BitCase{kOrder, 2, 0, 1, 12},
                      BitCase{kOrder, 1, 0, 40, 8},              // field past 32: bit modulo 32
                      BitCase{"0,9:0,40,-3,x,2", 1, 3, 1, 1},    // out-of-range bits keep the field's own
                      BitCase{"0,9:0,40,-3,x,2", 1, 3, 2, 2},    //
                      BitCase{"0,9:0,40,-3,x,2", 1, 3, 3, 3},    // non-numeric too
                      BitCase{"0,9:0,40,-3,x,2", 1, 3, 4, 2},    //
                      BitCase{"a0,9:5;0,9;0,1,9:5", 1, 0, 0, 0}, // malformed groups skipped
                      BitCase{"0,9:7;0,9:3", 1, 0, 0, 7},        // the earlier group of one setting wins
                      BitCase{"0,9:0,0,0", 33, 0, 1, 0}));       // groupIndexStart wraps too

TEST(GridModelTest, BitOrderIsStrippedAndANewOneReplacesTheOld) {
    testApp();
    CGrid grid;
    grid.setBitOrder(QStringLiteral(" 0 , 3 : 5 ; "));
    EXPECT_EQ(grid.bitOrder(), QStringLiteral("0,3:5;"));
    EXPECT_EQ(grid.getMemApiBitMask(0, 0), 1u << 5);
    // Had the old group stayed, it would still answer with bit 5, since the earlier of two groups
    // for one setting wins. Unlike disabled rectangles, bit orders do not add up.
    grid.setBitOrder(QStringLiteral("0,3:6"));
    EXPECT_EQ(grid.getMemApiBitMask(0, 0), 1u << 6);
    EXPECT_EQ(grid.record().bitGroups.size(), 1);
}

TEST(GridModelTest, DisabledRectanglesAddUp) {
    testApp();
    CGrid grid;
    // Each rectangle is column, row, width, height: (2,1,3,2) covers columns 2 to 4 and rows 1 to
    // 2. cellDisabled takes the column first too.
    grid.setDisabledRects(QStringLiteral("(2,1,3,2) ;  ( 0, 0, 1, 1 )"));
    const CGrid_PD& d = grid.record();
    EXPECT_TRUE(d.cellDisabled(2, 1) && d.cellDisabled(4, 2) && d.cellDisabled(0, 0));
    EXPECT_FALSE(d.cellDisabled(5, 1) || d.cellDisabled(2, 3) || d.cellDisabled(1, 0));
    // The pixel rectangle runs up to the pixel before column 5 and row 3, so it also covers the
    // lines between the disabled cells.
    EXPECT_EQ(d.disabledPixelRects[0], QRect(QPoint(grid.cellLeft(2), grid.cellTop(1)),
                                             QPoint(grid.cellLeft(5) - 1, grid.cellTop(3) - 1)));
    // Neither entry adds to the two rectangles: the first has no parentheses and repeats an
    // existing one, the second has no size.
    grid.setDisabledRects(QStringLiteral("2,1,3,2;(9,9,0,0)"));
    EXPECT_EQ(d.disabledCellRects.size(), 2);
    grid.setDisabledRects(QStringLiteral("(7,7,1,1)"));
    EXPECT_TRUE(d.cellDisabled(7, 7));
    EXPECT_TRUE(d.cellDisabled(0, 0));
}

TEST(GridModelTest, RemovedFieldRanges) {
    testApp();
    CGrid grid;
    // Both ends are included, so twelve fields drop out and field 136 stands for 136 + 12 = 148.
    // Fields below the range keep their number.
    grid.removeFieldRange(136, 147);
    EXPECT_EQ(grid.fieldToValue(135), 135);
    EXPECT_EQ(grid.fieldToValue(136), 148);
    grid.removeFieldRange(5, 4); // empty
    EXPECT_EQ(grid.record().removedFieldRanges.size(), 1);
}

class GridTest : public GraphTest {
protected:
    // Returns a shown grid bound to the memory and owned by the window. setVerCount takes the
    // columns and setHorCount the rows. The address is set before the server is assigned, and
    // settle() then delivers what is still posted.
    CGrid* grid(const QString& address, int columns = 56, int rows = 16, int channel = 0) {
        auto* g = new CGrid(window.get());
        g->setVerCount(columns);
        g->setHorCount(rows);
        g->setNamedAddress(address);
        window->resize(g->size() + QSize(10, 10));
        window->show();
        api->MAPI_assignServer(g, channel);
        settle();
        return g;
    }
    // Takes the row first, as valueAt and patchUpdated do. getMemApiBitMask, aboutToChangeValue
    // and the disabled rectangles put the channel or column first, so the order needs care when
    // adding a test.
    QPoint centre(CGrid* g, int row, int column) {
        return QPoint((g->cellLeft(column) + g->cellRight(column)) / 2,
                      (g->cellTop(row) + g->cellBottom(row)) / 2);
    }
    void click(CGrid* g, int row, int column) {
        QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, centre(g, row, column));
    }
    int safe(int channel) { return read(kSafeElement, kSafeParam, channel); }
};

TEST_F(GridTest, BitMaskCellTogglesItsBit) {
    set(kSafeElement, kSafeParam, 3, 5);
    CGrid* g = grid(kSafe);
    QSignalSpy updated(g, &CGrid::patchUpdated);
    // A column is a channel and a row is a bit: 5 is binary 101, so row 1 adds 2 and gives 7, and
    // the second click takes it away again.
    click(g, 1, 3);
    EXPECT_EQ(safe(3), 7);
    click(g, 1, 3);
    EXPECT_EQ(safe(3), 5);
    ASSERT_EQ(updated.count(), 2);
    EXPECT_EQ(updated[0], (QList<QVariant>{1, 3, true}));
    EXPECT_EQ(updated[1], (QList<QVariant>{1, 3, false}));
    EXPECT_TRUE(g->valueAt(2, 3, nullptr));
    EXPECT_FALSE(g->valueAt(1, 3, nullptr));
    EXPECT_EQ(g->getValue(3, false), 5);
}

TEST_F(GridTest, SeveralEntriesServeTheirChannelRanges) {
    auto* g = new CGrid(window.get());
    g->setVerCount(27);
    // The address table is filled by hand, without a call to assign a server, so the grid needs
    // the memory pointer set directly.
    g->mMemAPI = api.get();
    g->mParsed.count = 3;
    g->mParsed.entries = new IMemAPI::TSingleAddress[3];
    const int ranges[3][2] = {{0, 16}, {16, 8}, {24, 3}};
    for (int i = 0; i < 3; ++i) {
        g->mParsed.entries[i].element = kSafeElement;
        g->mParsed.entries[i].param = kSafeParam;
        g->mParsed.entries[i].channel = 0;
        g->mParsed.entries[i].first = qint16(ranges[i][0]);
        g->mParsed.entries[i].count = qint16(ranges[i][1]);
    }
    set(kSafeElement, kSafeParam, 4, 77);
    // Starts at a value that no lookup here returns, so the -1 expected after a failed lookup must
    // have been written by the call.
    int consoleChannel = -2;
    // Channel 20 lies in the second entry, which serves 16 to 23. Its console channel is 20 - 16 +
    // 0 = 4, where the 77 was stored.
    EXPECT_EQ(g->lookupAddress(20, &consoleChannel), &g->mParsed.entries[1]);
    EXPECT_EQ(consoleChannel, 4);
    EXPECT_EQ(g->getValue(20, false), 77);
    EXPECT_EQ(g->lookupAddress(27, &consoleChannel), nullptr);
    EXPECT_EQ(consoleChannel, -1);
    EXPECT_EQ(g->getValue(27, false), -1);
}

TEST_F(GridTest, FieldNumberCells) {
    struct Case {
        int before, after;
        bool flag;
    } cases[] = {{0, 4, true}, {2, 4, false}, {4, 0, false}};
    CGrid* g = grid(kSafe);
    // Without bit masks the parameter holds the connected row plus one, and 0 means no connection.
    // Row 3 is therefore stored as 4, and choosing it again stores 0.
    g->setValueAsBitMask(false);
    QSignalSpy updated(g, &CGrid::patchUpdated);
    for (const Case& c : cases) {
        set(kSafeElement, kSafeParam, 0, c.before);
        updated.clear();
        g->connectionChange(3, 0, true);
        EXPECT_EQ(safe(0), c.after) << c.before;
        ASSERT_EQ(updated.count(), 1);
        // The flag is true only when the channel was empty before. Moving the connection from 2 to
        // 4 reports false, just like removing it.
        EXPECT_EQ(updated[0][2].toBool(), c.flag) << c.before;
    }
    set(kSafeElement, kSafeParam, 0, 0);
    for (int row = 0; row < 16; ++row)
        EXPECT_FALSE(g->valueAt(row, 0, nullptr));
}

TEST_F(GridTest, AppendedAddressesWithOffsets) {
    CGrid* g = grid(kSafe, 56, 2);
    // Each appended address serves one row, and the column becomes the value. The last two
    // arguments are the offsets below and past the threshold: column 5 is stored as 5 + 1 = 6,
    // column 33 as 33 + 17 = 50.
    g->appendAddress(elem::kPatchInInput, 0, 0, 1, 17);
    g->appendAddress(elem::kPatchInInput, 0, 1, 1, 17);
    g->setAltChannelThreshold(32);
    set(elem::kPatchInInput, 0, 1, 50);
    click(g, 0, 5);
    EXPECT_EQ(read(elem::kPatchInInput, 0, 0), 6);
    EXPECT_TRUE(g->valueAt(0, 5, nullptr));
    EXPECT_TRUE(g->valueAt(1, 33, nullptr)) << "channel index 33 is value 50 past the threshold";
    EXPECT_EQ(g->getValue(1, true), 49) << "the entry's value less its ordinary offset";
    click(g, 0, 5);
    EXPECT_EQ(read(elem::kPatchInInput, 0, 0), 0);
    // Column 5 now stands for channel 7, so the click stores 7 + 1 = 8 instead of 6.
    g->swapChannels(5, 0, 7, 0);
    click(g, 0, 5);
    EXPECT_EQ(read(elem::kPatchInInput, 0, 0), 8) << "a swapped channel writes its partner";
}

TEST_F(GridTest, MultiModePacksOneParameterPerField) {
    for (int k = 0; k < 8; ++k)
        set(elem::kInputDCA, k, 4, k % 3 == 0);
    CGrid* g = grid(QStringLiteral("00kInputDCA/kDCAAssign1"), 56, 8);
    g->setMultiMode(true);
    // Parameters 0, 3 and 6 are on for channel 4, and each supplies the bit of its own number: 1 +
    // 8 + 64.
    EXPECT_EQ(g->getBitParam(elem::kInputDCA, 0, 4), 0b01001001);
    click(g, 1, 4);
    EXPECT_EQ(read(elem::kInputDCA, 1, 4), 1);
    TParamInfo record;
    EXPECT_TRUE(g->valueAt(1, 4, &record));
    EXPECT_EQ(record.param, 1);
    EXPECT_EQ(record.value, 1);
}

TEST_F(GridTest, VetoLeavesParameterUndoAndSignalsUntouched) {
    set(kSafeElement, kSafeParam, 2, 0);
    CGrid* g = grid(kSafe);
    QSignalSpy updated(g, &CGrid::patchUpdated);
    int asked = 0;
    // The signal comes before the write, so the receiver can still refuse it. It refuses only the
    // first click. The grid drops the refusal by itself afterwards, which is why the second click
    // goes through without a reset.
    QObject::connect(g, &CGrid::aboutToChangeValue, [&](CGrid* grid, int c, int f, int value) {
        ++asked;
        EXPECT_EQ(c, 2);
        EXPECT_EQ(f, 0);
        EXPECT_EQ(value, 1);
        if (asked == 1)
            grid->setChangeOperationCancelled(true);
    });
    const int depth = undoDepth();
    click(g, 0, 2);
    EXPECT_EQ(safe(2), 0);
    EXPECT_EQ(undoDepth(), depth);
    EXPECT_EQ(updated.count(), 0);
    EXPECT_FALSE(g->changeOperationCancelled());
    click(g, 0, 2);
    EXPECT_EQ(safe(2), 1);
    EXPECT_EQ(undoDepth(), depth + 1);
    EXPECT_EQ(updated.count(), 1);
}

// A cell's step holds what the receivers of its change and the rules write beside it: Undo brings
// back the whole state before the click, Redo the whole state after.
TEST_F(GridTest, ACellsStepHoldsWhatIsWrittenBesideIt) {
    set(kSafeElement, kSafeParam, 3, 5);
    set(kSafeElement, kSafeParam, 9, 100);
    CGrid* g = grid(kSafe);
    // The receiver runs while the click is still being handled, so its write to channel 9 belongs
    // to the same step as the cell's write to channel 3.
    QObject::connect(g, &CGrid::patchUpdated, g, [this] {
        // What a rule writes beside the cell reaches the memory without the interface.
        api->memory()->GetElement(kSafeElement)->SetIndParamAndDirty(9, kSafeParam, safe(9) + 1, 0x7ff, 0);
    });
    // Empties the undo history first, so that the depth of 1 expected below counts the click
    // alone.
    api->MAPI_flushUndoBuffers();
    click(g, 1, 3);
    EXPECT_EQ(safe(3), 7);
    EXPECT_EQ(safe(9), 101);
    EXPECT_EQ(undoDepth(), 1);
    ASSERT_EQ(api->MAPI_performUndoRedo(true), 0);
    EXPECT_EQ(safe(3), 5);
    EXPECT_EQ(safe(9), 100);
    ASSERT_EQ(api->MAPI_performUndoRedo(false), 0);
    EXPECT_EQ(safe(3), 7);
    EXPECT_EQ(safe(9), 101);
}

TEST_F(GridTest, ClearRowIsOneUndoStep) {
    for (int c : {1, 4, 9})
        set(kSafeElement, kSafeParam, c, 0b1010);
    CGrid* g = grid(kSafe);
    QSignalSpy asked(g, &CGrid::aboutToChangeValue);
    const int depth = undoDepth();
    // Row 1 is bit 1, so binary 1010 becomes 1000. Just the three channels that have the bit set
    // are asked about, and a single undo restores them all.
    g->clearRow(1);
    EXPECT_EQ(asked.count(), 3);
    EXPECT_EQ(undoDepth(), depth + 1);
    for (int c : {1, 4, 9})
        EXPECT_EQ(safe(c), 0b1000);
    api->MAPI_performUndoRedo(true);
    for (int c : {1, 4, 9})
        EXPECT_EQ(safe(c), 0b1010);
}

TEST_F(GridTest, WholeFieldAndWholeChannel) {
    set(kSafeElement, kSafeParam, 2, 0);
    CGrid* g = grid(kSafe, 8, 4);
    // Disables column 2 over all four rows, so a change to a whole row has to skip channel 2.
    g->setDisabledRects(QStringLiteral("(2,0,1,4)"));
    int depth = undoDepth();
    g->setAllChannelsForField(1, true);
    EXPECT_EQ(undoDepth(), depth + 1);
    EXPECT_EQ(safe(0), 2);
    EXPECT_EQ(safe(2), 0) << "disabled column untouched";
    depth = undoDepth();
    QSignalSpy updated(g, &CGrid::patchUpdated);
    // Clearing everything leaves no undo step, unlike setting a whole field. It announces all 32
    // cells, including those already empty and those in the disabled column.
    g->clearAll();
    EXPECT_EQ(undoDepth(), depth);
    EXPECT_EQ(safe(0), 0);
    EXPECT_EQ(updated.count(), 8 * 4);
    // All 32 bits are set although the grid shows four rows, hence the -1.
    g->setAllFieldsForChannel(3, 1);
    EXPECT_EQ(safe(3), -1);
    // A channel no address serves writes nothing and announces nothing.
    updated.clear();
    CGrid* unbound = new CGrid(window.get());
    QSignalSpy none(unbound, &CGrid::patchUpdated);
    unbound->setAllFieldsForChannel(0, 1);
    EXPECT_EQ(none.count(), 0);
}

TEST_F(GridTest, AllFieldIndex) {
    set(kSafeElement, kSafeParam, 0, 0b101);
    CGrid* g = grid(kSafe);
    // Field 0 now stands for all fields. Clicking row 2 of binary 101 clears bit 2 and bit 0 with
    // it, where a plain toggle would leave 1. Clicking row 0 then sets its own bit alone.
    g->setAllFieldIndex(0);
    click(g, 2, 0);
    EXPECT_EQ(safe(0), 0);
    click(g, 0, 0);
    EXPECT_EQ(safe(0), 1);
}

TEST_F(GridTest, MouseAndKeyboardCursor) {
    CGrid* g = grid(kSafe);
    QSignalSpy moved(g, &CGrid::cursorMoved), keyMoved(g, &CGrid::kbCursorMoved), off(g, &CGrid::cursorOff);
    QSignalSpy asked(g, &CGrid::aboutToChangeValue);
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, centre(g, 0, 0));
    QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, centre(g, 0, 1));
    EXPECT_EQ(asked.count(), 0) << "press and release on different cells change nothing";
    // Drops the moves reported for the press and release, so that the count covers the two moves
    // within one cell, which give one signal.
    moved.clear();
    QTest::mouseMove(g, centre(g, 3, 3));
    QTest::mouseMove(g, centre(g, 3, 3) + QPoint(1, 1));
    EXPECT_EQ(moved.count(), 1);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(g, &leave);
    EXPECT_EQ(off.count(), 1);
    // Steps beyond the first cell stop at 0,0, yet this call and both keys each emit a signal,
    // which makes three.
    g->moveLineCursor(-10, -10);
    QTest::keyClick(g, Qt::Key_Left);
    QTest::keyClick(g, Qt::Key_Up);
    EXPECT_EQ(keyMoved.count(), 3);
    EXPECT_EQ(keyMoved.last(), (QList<QVariant>{0, 0}));
    // Space acts on the cell under the keyboard cursor like a click, here bit 0 of channel 0.
    // Another key such as A changes nothing.
    QTest::keyClick(g, Qt::Key_Space);
    EXPECT_EQ(safe(0), 1);
    QTest::keyClick(g, Qt::Key_A);
    EXPECT_EQ(safe(0), 1);
}

TEST_F(GridTest, AutoUpdatesRepaintOncePerBurst) {
    auto* g = new CGrid(window.get());
    g->setNamedAddress(kSafe);
    // Switched on before the server is assigned. Binding then leaves notifier children on the
    // grid, which the check below looks for.
    g->setAutoUpdates(true);
    window->show();
    api->MAPI_assignServer(g, 0);
    settle();
    EXPECT_FALSE(g->findChildren<CSimpleNotifier*>().isEmpty());
    const int before = g->paintCount();
    for (int i = 0; i < 5; ++i)
        g->onAutoUpdate();
    // The five updates only mark the grid as pending. The timer is fired by hand, so the test does
    // not wait, and its one repaint clears the pending count.
    auto* timer = g->findChild<QTimer*>(QStringLiteral("autoUpdateTimer"));
    fire(timer);
    settle();
    EXPECT_EQ(g->paintCount(), before + 1);
    EXPECT_EQ(g->record().autoUpdatePending, 0);
}

TEST_F(GridTest, PaintReadsEachChannelOnceAndDrawsBalls) {
    set(kSafeElement, kSafeParam, 1, 0b10);
    CGrid* g = grid(kSafe, 16, 16);
    g->setBallImg(QPixmap(QStringLiteral(":/img/k9rx_grid_ball.png")));
    g->setDisabledRects(QStringLiteral("(4,4,2,3)"));
    const QImage image = render(g);
    // One read for each of the 16 columns, not one for each of the 256 cells: a channel's value
    // serves its whole column.
    EXPECT_EQ(g->readsOfLastPaint(), 16);
    const QPoint ball = centre(g, 1, 1);
    EXPECT_NE(at(image, ball.x(), ball.y()), QColor(Qt::white));
    const QPoint empty = centre(g, 2, 1);
    EXPECT_EQ(at(image, empty.x(), empty.y()), QColor(Qt::white));
    // Row 5, column 4 lies in the rectangle of columns 4 to 5 and rows 4 to 6. The pixel at
    // cellRight(0) below is already the line after the cell, not part of it.
    const QPoint disabled = centre(g, 5, 4);
    EXPECT_EQ(at(image, disabled.x(), disabled.y()), QColor(200, 200, 200));
    EXPECT_EQ(at(image, g->cellRight(0), 5), g->gridLineColor());
}

TEST_F(GridTest, Screenshot) {
    // Draws a diagonal, and every third channel gets a second ball counted from the bottom row:
    // channel 9 has rows 9 and 15 - 4 = 11.
    for (int c = 0; c < 16; ++c)
        set(kSafeElement, kSafeParam, c, (1 << (c % 16)) | (c % 3 == 0 ? 0x8000 >> (c % 5) : 0));
    CGrid* g = grid(kSafe, 16, 16);
    g->setBallImg(QPixmap(QStringLiteral(":/img/k9rx_grid_ball.png")));
    g->setDisabledRects(QStringLiteral("(12,0,4,4);(0,14,2,2)"));
    // The enter event and the move put the mouse cursor on row 6, column 9 for the picture. The
    // test checks only that a picture was saved, not how it looks.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(g, &enter);
    QTest::mouseMove(g, centre(g, 6, 9));
    EXPECT_FALSE(K9Screenshot::save(g, QStringLiteral("graphs_grid"), 3).isEmpty());
}

} // namespace
