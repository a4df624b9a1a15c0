/*
 * Checks where CGridLayout puts the cells of a group, how large the group's frame becomes and what
 * is emitted for each cell. A subclass supplies labels of a fixed size, named by their index, so a
 * test can look them up in the frame that createGroup returns and compare exact pixels. The
 * settings reach createGroup either as arguments or through setters called before it. Each test
 * starts with SetUpLayout, which hands the layout to the parent widget.
 */
#include "CGridLayout.h"
#include "QtTestApp.h"
#include "Screenshot.h"

#include <QFrame>
#include <QLabel>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// A first base of the fixture: the application exists before the widget members do.
using NS_Utilities::CGridLayout;

// Cells of 20 x 10 labelled with their index; some indices give no cell.
class CellLayout : public CGridLayout {
public:
    std::set<int> nullIndices;
    std::vector<int> kinds;

protected:
    QWidget* createWidget(QWidget* frame, QPoint& position, int index, int kind) override {
        // Recorded before the null check, so an index that gives no cell still counts as a
        // request.
        kinds.push_back(kind);
        if (nullIndices.count(index))
            return nullptr;
        auto* cell = new QLabel(QString::number(index), frame);
        cell->setObjectName(QString::number(index));
        cell->setAlignment(Qt::AlignCenter);
        cell->setFrameShape(QFrame::Box);
        cell->setGeometry(position.x(), position.y(), 20, 10);
        return cell;
    }
};

std::vector<QPoint> cellPositions(QFrame* frame, int count) {
    std::vector<QPoint> positions;
    for (int i = 1; i <= count; ++i) {
        auto* cell = frame->findChild<QLabel*>(QString::number(i));
        // A missing cell reads as (-1, -1), which keeps one entry per index and matches no
        // expected place.
        positions.push_back(cell ? cell->pos() : QPoint(-1, -1));
    }
    return positions;
}

class GridLayoutTest : public ::testing::Test, TestAppFirst {
protected:
    void SetUp() override { testApp(); }
    QWidget mParent;
    CellLayout* mLayout = new CellLayout; // deleted with mParent
    // Until this runs the layout has no owner, and nothing would delete it.
    void SetUpLayout() { mLayout->setParent(&mParent); }
};

TEST_F(GridLayoutTest, TenCellsRowWise) {
    SetUpLayout();
    std::vector<QWidget*> emitted;
    QObject::connect(mLayout, &CGridLayout::widgetCreated, [&](QWidget* w) { emitted.push_back(w); });
    // A step is cell size plus gap: 20 + 2 = 22 across and 10 + 3 = 13 down. Cell 10 is the second
    // of the third row, so it lands at (5 + 22, 5 + 2 * 13) = (27, 31).
    QFrame* frame = mLayout->createGroup(nullptr, QPoint(30, 40), 7, 10, 4, 2, 3, true, QPoint(5, 5));
    ASSERT_EQ(frame->parentWidget(), &mParent) << "the layout's parent holds the group";
    const std::vector<QPoint> expected = {{5, 5},   {27, 5},  {49, 5},  {71, 5}, {5, 18},
                                          {27, 18}, {49, 18}, {71, 18}, {5, 31}, {27, 31}};
    EXPECT_EQ(cellPositions(frame, 10), expected);
    // The fourth column ends at 71 + 20 = 91 and the third row at 31 + 10 = 41; no margin follows
    // the last cell.
    EXPECT_EQ(frame->geometry(), QRect(30, 40, 91, 41));
    EXPECT_EQ(frame->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(emitted.size(), 10u);
    EXPECT_EQ(mLayout->kinds, std::vector<int>(10, 7));

    mParent.resize(160, 100);
    mParent.setStyleSheet(QStringLiteral("QLabel { background: #dde; font-size: 7px; }"));
    EXPECT_FALSE(K9Screenshot::save(&mParent, QStringLiteral("grid_group_ten_cells"), 3).isEmpty());
}

TEST_F(GridLayoutTest, TenCellsColumnWise) {
    SetUpLayout();
    mLayout->setCellCount(10);
    mLayout->setCellsPerLine(4);
    mLayout->setGaps(2, 3);
    mLayout->setRowWise(false);
    mLayout->setFirstCellPosition(QPoint(5, 5));
    QFrame* frame = mLayout->createGroup();
    const std::vector<QPoint> expected = {{5, 5},   {5, 18},  {5, 31},  {5, 44}, {27, 5},
                                          {27, 18}, {27, 31}, {27, 44}, {49, 5}, {49, 18}};
    EXPECT_EQ(cellPositions(frame, 10), expected);
    // The third column starts at 49, giving 49 + 20 = 69. The height comes from the full columns,
    // 44 + 10 = 54, although the last one holds two cells.
    EXPECT_EQ(frame->size(), QSize(69, 54));
}

TEST_F(GridLayoutTest, NullCellLeavesNoGapAndStartsNoLine) {
    SetUpLayout();
    mLayout->nullIndices = {2, 4};
    std::vector<QWidget*> emitted;
    QObject::connect(mLayout, &CGridLayout::widgetCreated, [&](QWidget* w) { emitted.push_back(w); });
    QFrame* frame = mLayout->createGroup(&mParent, QPoint(0, 0), 0, 6, 4, 2, 3, true, QPoint(5, 5));
    // The signal comes for null cells too, so entry i - 1 belongs to index i.
    ASSERT_EQ(emitted.size(), 6u);
    EXPECT_EQ(emitted[1], nullptr);
    EXPECT_EQ(emitted[3], nullptr);
    // 1 at 5; 3 where 2 would have gone; 5 continues the line that 4 did not end; 6 is still in it.
    const std::vector<QPoint> positions = cellPositions(frame, 6);
    EXPECT_EQ(positions[0], QPoint(5, 5));
    EXPECT_EQ(positions[2], QPoint(27, 5));
    EXPECT_EQ(positions[4], QPoint(49, 5));
    EXPECT_EQ(positions[5], QPoint(71, 5));
    EXPECT_EQ(frame->size(), QSize(91, 15));
}

TEST_F(GridLayoutTest, PartialLineAndEmptyGroupSizes) {
    SetUpLayout();
    QFrame* partial = mLayout->createGroup(&mParent, QPoint(0, 0), 0, 3, 4, 2, 3, true, QPoint(5, 5));
    EXPECT_EQ(partial->size(), QSize(69, 15)) << "ends at the last cell's far edge";
    QFrame* empty = mLayout->createGroup(&mParent, QPoint(1, 2), 0, 0, 4, 2, 3, true, QPoint(5, 5));
    // Without cells the frame is one less than the first cell position each way: 5 - 1 = 4.
    EXPECT_EQ(empty->geometry(), QRect(1, 2, 4, 4));
}

} // namespace
