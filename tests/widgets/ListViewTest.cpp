// The list view: layout, the row under a point, the selection rules of mouse and keys, painting
// of the damaged cells only, and the header.
#include "ListView.h"
#include "ListViewContent.h"
#include "ListViewHeader.h"
#include "ListViewICellFactory.h"
#include "ListViewImageCell.h"
#include "ListViewTextCell.h"
#include "WidgetTestSupport.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace widgettest;

namespace {

// Shows its selected state by colour alone and adds its clicks to a counter it does not own. The
// counter sits in the factory, which therefore has to live as long as cells can be clicked.
class CountingCell : public ListView::ICell {
public:
    explicit CountingCell(int* clicks) : mClicks(clicks) {}
    void paint(QPainter& p, const QRect& r, bool selected) override {
        p.fillRect(r, selected ? Qt::cyan : Qt::darkGray);
    }
    void clicked(ListView&, const QRect&) override { ++*mClicks; }

private:
    int* mClicks;
};

class CountingFactory : public ListView::ICellFactory {
public:
    ListView::ICell* createCell(const Utility::MatrixPos&) const override {
        return new CountingCell(&clicks);
    }
    // Mutable because createCell is const yet hands out a pointer through which the cells write.
    // All cells of one factory share this count.
    mutable int clicks = 0;
};

using Rows = std::set<int>;

// Rows of 20 with 10 between them, from y 0; two columns of 50.
class ListViewTest : public WidgetTest {
protected:
    // The content is 290 high in a view of 150, so the later rows start out of sight and the key
    // test has something to scroll. The content pointer is fetched after setup has succeeded.
    void SetUp() override {
        WidgetTest::SetUp();
        view = new ListView(window.get());
        view->resize(200, 150);
        ASSERT_TRUE(view->setup({10, 2}, QMargins(), QSize(50, 20), 10, 0, factory));
        window->resize(200, 150);
        window->show();
        content = view->content();
    }
    // A point in column 0, five pixels below the row's top, in the content's own coordinates. Rows
    // outside the visible part can thus be clicked without scrolling: row 7 is at y 215.
    static QPoint rowPoint(int row) { return QPoint(10, row * 30 + 5); }
    void click(int row, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::mouseClick(content, Qt::LeftButton, mods, rowPoint(row));
    }
    CountingFactory factory;
    ListView* view = nullptr;
    ListViewContent* content = nullptr;
};

TEST_F(ListViewTest, LayoutPlacesRowsAndColumnsWithSpacingAndMargins) {
    EXPECT_EQ(content->rowPos(3), 90);
    // A row past the end is held to the last one: 9 * 30 = 270.
    EXPECT_EQ(content->rowPos(99), 270);
    EXPECT_EQ(content->size(), QSize(100, 10 * 20 + 9 * 10));
    content->setMargins(QMargins(4, 6, 8, 10));
    // The left and top margins shift the cell: x is 4 + 50 and y is 6 + 30.
    EXPECT_EQ(content->cellRect({1, 1}), QRect(54, 36, 50, 20));
    EXPECT_EQ(content->cell({10, 0}), nullptr);
}

TEST_F(ListViewTest, ShiftExtendsFromTheAnchorAndReplacesTheLastRange) {
    QSignalSpy changed(view, &ListView::selectionChanged);
    click(3);
    EXPECT_EQ(view->selectedRows(), Rows({3}));
    click(6, Qt::ShiftModifier);
    EXPECT_EQ(view->selectedRows(), Rows({3, 4, 5, 6}));
    // The anchor is still 3, so this range runs upwards from it, and rows 4 to 6 of the range
    // before are dropped.
    click(1, Qt::ShiftModifier);
    EXPECT_EQ(view->selectedRows(), Rows({1, 2, 3}));
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(ListViewTest, ControlTogglesARowAndMakesItTheAnchor) {
    click(2);
    click(5, Qt::ControlModifier);
    EXPECT_EQ(view->selectedRows(), Rows({2, 5}));
    // The range starts at 5, the row last toggled, and row 2 stays selected because it was never
    // part of a range.
    click(7, Qt::ShiftModifier);
    EXPECT_EQ(view->selectedRows(), Rows({2, 5, 6, 7}));
    // Toggling takes out row 5 alone and leaves the rest of the range.
    click(5, Qt::ControlModifier);
    EXPECT_EQ(view->selectedRows(), Rows({2, 6, 7}));
}

TEST_F(ListViewTest, PressOnASelectedRowKeepsTheSelectionUntilRelease) {
    view->setSelectedRows({1, 2, 3});
    QSignalSpy changed(view, &ListView::selectionChanged);
    // A press must not yet reduce the selection to row 2; that waits for the release, which also
    // brings the single change signal.
    QTest::mousePress(content, Qt::LeftButton, Qt::NoModifier, rowPoint(2));
    EXPECT_EQ(view->selectedRows(), Rows({1, 2, 3}));
    EXPECT_EQ(changed.count(), 0);
    QTest::mouseRelease(content, Qt::LeftButton, Qt::NoModifier, rowPoint(2));
    EXPECT_EQ(view->selectedRows(), Rows({2}));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(factory.clicks, 1);
}

// With Shift the range 2 to 5 would be selected, and with Control row 7 would be added; here each
// click leaves just its own row.
TEST_F(ListViewTest, WithoutMultiSelectionModifiedClicksArePlainClicks) {
    view->setMultiSelectionEnabled(false);
    click(2);
    click(5, Qt::ShiftModifier);
    EXPECT_EQ(view->selectedRows(), Rows({5}));
    click(7, Qt::ControlModifier);
    EXPECT_EQ(view->selectedRows(), Rows({7}));
}

// The gap of 10 is split in the middle: below row 2, y 84 still belongs to row 2 and y 85 to row
// 3. After row 9 there is no neighbour, so y 290 already gives -1.
TEST_F(ListViewTest, SpacingBelongsHalfToEachNeighbourAndBelowTheLastRowToNone) {
    const struct {
        int y, row;
    } cases[] = {{2 * 30 + 20, 2}, {2 * 30 + 24, 2},  {2 * 30 + 25, 3}, {2 * 30 + 29, 3},
                 {9 * 30 + 19, 9}, {9 * 30 + 20, -1}, {-1, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(content->posToRow(QPoint(5, c.y)), c.row) << "y " << c.y;
    view->setSelectedRow(4);
    QSignalSpy clicked(content, &ListViewContent::clicked);
    QSignalSpy changed(view, &ListView::selectionChanged);
    // Makes room below the last row, which ends at 290, so that y 350 is inside the widget but on
    // no row. The content still reports the click, while the selection stays as it was.
    content->resize(content->width(), 400);
    QTest::mouseClick(content, Qt::LeftButton, Qt::NoModifier, QPoint(5, 350));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(view->selectedRows(), Rows({4}));
}

TEST_F(ListViewTest, KeysMoveFromTheAnchor) {
    content->setFocus();
    // Nothing is selected yet, and the first Down goes to row 1, as if the anchor were row 0.
    QTest::keyClick(content, Qt::Key_Down);
    EXPECT_EQ(view->selectedRows(), Rows({1}));
    QTest::keyClick(content, Qt::Key_Home);
    QSignalSpy changed(view, &ListView::selectionChanged);
    // Already at the top, so the row stays and no signal may follow.
    QTest::keyClick(content, Qt::Key_Up);
    EXPECT_EQ(view->selectedRows(), Rows({0}));
    EXPECT_EQ(changed.count(), 0);
    QTest::keyClick(content, Qt::Key_End);
    EXPECT_EQ(view->selectedRows(), Rows({9}));
    EXPECT_GT(view->verticalScrollBar()->value(), 0);
    QTest::keyClick(content, Qt::Key_PageUp);
    // How far a page reaches depends on the visible height, so only the direction is checked.
    EXPECT_LT(*view->selectedRows().begin(), 9);
}

TEST_F(ListViewTest, SameSelectionEmitsNothingAndSelectAllIgnoresMultiSelection) {
    view->setSelectedRows({2, 3});
    QSignalSpy changed(view, &ListView::selectionChanged);
    view->setSelectedRows({2, 3});
    EXPECT_EQ(changed.count(), 0);
    view->setMultiSelectionEnabled(false);
    // A widget gets the keyboard focus only in the active window.
    QApplication::setActiveWindow(window.get());
    content->setFocus();
    QTest::keySequence(content, QKeySequence::SelectAll);
    EXPECT_EQ(view->selectedRows().size(), 10u);
    view->clearSelection();
    EXPECT_TRUE(view->selectedRows().empty());
    // One signal for selecting all rows and one for clearing them.
    EXPECT_EQ(changed.count(), 2);
}

// The new column position holds at once, but the content keeps its old width of 100 until it is
// painted. grab() forces that paint, after which the width is 80 + 50.
TEST_F(ListViewTest, ColumnWidthMovesLaterColumnsAndResizesAtTheNextPaint) {
    view->setColWidth(0, 80);
    EXPECT_EQ(view->colPos(1), 80);
    EXPECT_EQ(content->width(), 100);
    content->grab();
    EXPECT_EQ(content->width(), 130);
}

TEST_F(ListViewTest, PaintingTouchesOnlyTheCellsOfTheRegion) {
    QPixmap target(content->size());
    // The band covers y 40 to 64, while row 1 covers 30 to 49 and row 2 covers 60 to 79. Its x
    // range ends at 39, short of the second column at 50.
    content->render(&target, QPoint(), QRegion(0, 40, 40, 25));
    // Rows 1 and 2 reach into the band; only column 0.
    EXPECT_EQ(content->lastPaintedCells(), 2);
}

// Uses no fixture, so testApp() has to come before the first widget is made. A title that names an
// image becomes an image cell, any other, even an empty one, a text cell.
TEST(ListViewHeaderTest, TitlesGiveTextAndImageCells) {
    testApp();
    ListViewHeader header;
    ASSERT_TRUE(header.setup(
        {{QStringLiteral("IN"), 40}, {QStringLiteral(":/img/k9rx_spin_btn_up.png"), 20}, {QString(), 30}},
        QMargins(), QSize(10, 16), 0, 0));
    EXPECT_EQ(header.matrixSize().rows, 1);
    auto* text = dynamic_cast<ListView::TextCell*>(header.cell({0, 0}));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("IN"));
    EXPECT_EQ(text->alignment(), 132);
    // The width given with the title wins over the 10 of the common cell size.
    EXPECT_EQ(header.colWidth(0), 40);
    auto* image = dynamic_cast<ListView::ImageCell*>(header.cell({0, 1}));
    ASSERT_NE(image, nullptr);
    // A null pixmap would mean that the image was not found under the title's path.
    EXPECT_FALSE(image->pixmap().isNull());
    EXPECT_EQ(header.colWidth(1), 20);
    auto* empty = dynamic_cast<ListView::TextCell*>(header.cell({0, 2}));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->text().isEmpty());
    // Selected or not, the header looks the same.
    EXPECT_EQ(text->palette().bgColor(true), QColor(1, 29, 80));
    EXPECT_EQ(text->palette().bgColor(false), QColor(1, 29, 80));
    EXPECT_EQ(text->palette().textColor(true), QColor(255, 255, 255));
    EXPECT_EQ(text->palette().textColor(false), QColor(255, 255, 255));
    EXPECT_EQ(header.content()->palette().color(QPalette::Window), QColor(102, 102, 102));
}

} // namespace
