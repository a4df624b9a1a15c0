/*
 * Checks how the MDI workspace arranges its editor windows: tiling in a grid, maximising within
 * size limits, title width and wheel scrolling. Each case sizes the fixture's area, adds
 * sub-windows to it and compares the resulting geometry with exact pixels. The area has to be
 * sized and shown before the windows are arranged, because the cells are derived from its size.
 */
#include "EditorMdiArea.h"
#include "EditorMdiSubWindow.h"
#include "QtTestApp.h"
#include "Screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A first base of the fixture: the application exists before the widget members do.
class WorkspaceTest : public ::testing::Test, TestAppFirst {
protected:
    void SetUp() override { testApp(); }

    // Builds a labelled window, adds it to the area and shows it. The area becomes its parent and
    // deletes it, so the tests keep plain pointers and never free them.
    EditorMdiSubWindow* addWindow(const QString& title) {
        auto* window = new EditorMdiSubWindow;
        auto* label = new QLabel(title);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("background: #f4f0e0;"));
        window->setWidget(label);
        window->setWindowTitle(title);
        // An explicit minimum overrides the one derived from title bar and content. With only 10
        // pixels here, the grid cell decides the size and not the window.
        window->setMinimumSize(10, 10);
        mArea.addSubWindow(window);
        window->show();
        return window;
    }

    EditorMdiArea mArea;
};

TEST_F(WorkspaceTest, ThreeWindowsTileTwoByTwo) {
    mArea.resize(600, 400);
    mArea.show();
    std::vector<EditorMdiSubWindow*> windows;
    for (const char* title : {"Master", "Scene", "Patch Editor"})
        windows.push_back(addWindow(QString::fromLatin1(title)));
    // Three windows need 2 columns and 2 rows, so a cell is 600 / 2 = 300 by 400 / 2 = 200. Cells
    // fill row by row, and the fourth stays empty.
    mArea.specificTileSubWindows();
    EXPECT_EQ(windows[0]->geometry(), QRect(0, 0, 300, 200));
    EXPECT_EQ(windows[1]->geometry(), QRect(300, 0, 300, 200));
    EXPECT_EQ(windows[2]->geometry(), QRect(0, 200, 300, 200));
    EXPECT_EQ(mArea.activeSubWindow(), windows[2]) << "the last window placed ends active";
    EXPECT_FALSE(K9Screenshot::save(&mArea, QStringLiteral("workspace_three_tiled_windows")).isEmpty());
}

TEST_F(WorkspaceTest, ANarrowFixedWindowShowsItsWholeTitle) {
    // The Sends On Fader window: 140 wide, fixed, with its minimise and close buttons.
    mArea.resize(400, 300);
    mArea.show();
    auto* window =
        new EditorMdiSubWindow(nullptr, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                            Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    auto* content = new QLabel;
    content->setFixedSize(140, 60);
    window->setWidget(content);
    window->setWindowTitle(QStringLiteral("Sends On Fader"));
    mArea.addSubWindow(window, window->windowFlags());
    window->show();
    // Lets pending layout and resize events run, so that width() below is the width the window
    // really ends up with.
    QCoreApplication::processEvents();

    // Rebuilds by hand what the window tells the style about its title bar. The style can then
    // answer how much room is left for the text once the buttons have taken theirs, which depends
    // on flags, state and width.
    QStyleOptionTitleBar option;
    option.initFrom(window);
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = window->windowFlags();
    option.titleBarState = window->windowState();
    option.text = window->windowTitle();
    option.rect = QRect(0, 0, window->width(),
                        window->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, window));
    const QRect label =
        window->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, window);
    const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
    EXPECT_LE(metrics.horizontalAdvance(window->windowTitle()), label.width());
    EXPECT_EQ(QApplication::font("QMdiSubWindowTitleBar").pixelSize(), EditorMdiArea::kTitlePixelSize);
}

TEST_F(WorkspaceTest, GridHasAtLeastAsManyColumnsAsRows) {
    mArea.resize(600, 600);
    mArea.show();
    // Columns are the square root of the window count, rounded up: 4 windows still fit 2 columns,
    // 5 need 3, 9 fill 3 by 3 and the tenth opens a fourth column.
    const int expectedColumns[] = {1, 2, 2, 2, 3, 3, 3, 3, 3, 4};
    std::vector<EditorMdiSubWindow*> windows;
    for (int n = 1; n <= 10; ++n) {
        windows.push_back(addWindow(QString::number(n)));
        mArea.specificTileSubWindows();
        const int columns = expectedColumns[n - 1];
        // The narrowest cell is 600 / 4 = 150, so the floor of 100 pixels does not come into play
        // in this case.
        EXPECT_EQ(windows[0]->width(), std::max(600 / columns, 100)) << n;
    }
}

TEST_F(WorkspaceTest, HiddenAndMinimisedWindowsAreNeitherCountedNorMoved) {
    mArea.resize(400, 300);
    mArea.show();
    EditorMdiSubWindow* a = addWindow(QStringLiteral("a"));
    EditorMdiSubWindow* hidden = addWindow(QStringLiteral("hidden"));
    EditorMdiSubWindow* minimised = addWindow(QStringLiteral("minimised"));
    EditorMdiSubWindow* b = addWindow(QStringLiteral("b"));
    hidden->hide();
    // Set after hiding, to an odd place and size that no grid cell could produce by chance.
    hidden->setGeometry(7, 8, 120, 110);
    minimised->showMinimized();
    // Taken after minimising, since that changes the geometry by itself. Only a change made by the
    // tiling should count.
    const QRect minimisedBefore = minimised->geometry();
    EXPECT_FALSE(EditorMdiArea::isTileTarget(*hidden));
    EXPECT_FALSE(EditorMdiArea::isTileTarget(*minimised));

    mArea.specificTileSubWindows();
    // Two windows are counted, giving 2 columns and 1 row of 200 by 300. Had all four been
    // counted, the grid would be 2 by 2 and the height only 150.
    EXPECT_EQ(a->geometry(), QRect(0, 0, 200, 300));
    EXPECT_EQ(b->geometry(), QRect(200, 0, 200, 300));
    EXPECT_EQ(hidden->geometry(), QRect(7, 8, 120, 110));
    EXPECT_EQ(minimised->geometry(), minimisedBefore);
}

TEST_F(WorkspaceTest, NarrowWorkspaceGivesWindowsTheirHundredPixels) {
    mArea.resize(150, 300);
    mArea.show();
    EditorMdiSubWindow* a = addWindow(QStringLiteral("a"));
    EditorMdiSubWindow* b = addWindow(QStringLiteral("b"));
    EditorMdiSubWindow* big = nullptr;
    mArea.specificTileSubWindows();
    // The cell is 150 / 2 = 75 wide and the window is widened to 100. Positions still advance by
    // the cell, so b starts at 75 and covers the last 25 pixels of a.
    EXPECT_EQ(a->geometry(), QRect(0, 0, 100, 300));
    EXPECT_EQ(b->geometry(), QRect(75, 0, 100, 300)) << "overlapping at the cell step";

    big = addWindow(QStringLiteral("big"));
    big->setMinimumSize(260, 220);
    mArea.specificTileSubWindows();
    // With a third window the grid has 2 rows of 150, and this one goes to the first column of the
    // second. Its minimum of 260 by 220 exceeds the 100 by 150 it would otherwise get, so it
    // reaches beyond the area on both sides.
    EXPECT_EQ(big->geometry(), QRect(0, 150, 260, 220)) << "a minimum size wins over the cell";
}

TEST_F(WorkspaceTest, MaximiseGrowsOnlyToTheMaximumSize) {
    mArea.resize(500, 400);
    mArea.show();
    EditorMdiSubWindow* fixed = addWindow(QStringLiteral("fixed"));
    fixed->setFixedSize(200, 150);
    fixed->move(40, 30);
    fixed->showMaximized();
    // The maximum of 200 by 150 fits into the area at (40, 30), so neither size nor position has a
    // reason to change.
    EXPECT_EQ(fixed->geometry(), QRect(40, 30, 200, 150));
    EXPECT_FALSE(fixed->isMaximized());

    EditorMdiSubWindow* free = addWindow(QStringLiteral("free"));
    free->setGeometry(60, 50, 120, 100);
    free->showMaximized();
    EXPECT_EQ(free->geometry(), QRect(0, 0, 500, 400)) << "no maximum: fills from the top-left corner";

    EditorMdiSubWindow* large = addWindow(QStringLiteral("large"));
    large->setMinimumSize(100, 450);
    large->setMaximumSize(300, 600);
    large->setGeometry(90, 20, 150, 450);
    large->showMaximized();
    // The width grows to its maximum of 300, and 90 + 300 still fits into 500, so x stays. The
    // height would be cut to the area's 400, but the minimum raises it to 450. That no longer fits
    // at y 20, so the window moves to the top.
    EXPECT_EQ(large->geometry(), QRect(90, 0, 300, 450)) << "too high: from the top, not below the minimum";

    EditorMdiSubWindow detached;
    detached.resize(50, 40);
    detached.specificMaximize();
    EXPECT_EQ(detached.size(), QSize(50, 40)) << "outside a workspace nothing happens";
}

TEST_F(WorkspaceTest, WheelScrollsOnlyFromTheBackground) {
    mArea.resize(300, 200);
    mArea.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mArea.show();
    EditorMdiSubWindow* window = addWindow(QStringLiteral("editor"));
    window->setGeometry(0, 0, 150, 100);
    EditorMdiSubWindow* far = addWindow(QStringLiteral("far"));
    // Lies far below the 200 pixels of the area, which is what gives the vertical scroll bar a
    // range at all.
    far->setGeometry(0, 700, 150, 100);
    QCoreApplication::processEvents();
    QScrollBar* bar = mArea.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    ASSERT_EQ(bar->value(), 0);

    // Sends one notch towards the user, as an angle of -120 without a pixel distance. The event
    // goes straight to the target widget, so the position does not choose the receiver.
    auto wheel = [](QWidget* target, const QPoint& local) {
        QWheelEvent event(QPointF(local), QPointF(target->mapToGlobal(local)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    };
    QWidget* label = window->widget();
    // A label makes no use of the wheel, and Qt offers an ignored wheel event to the parents in
    // turn. It must be stopped on that way before it reaches the area.
    wheel(label, QPoint(10, 10));
    EXPECT_EQ(bar->value(), 0) << "a wheel over an editor leaves the workspace where it is";

    // The point (250, 150) lies outside the first window, which ends at 150 by 100, and so on bare
    // background.
    wheel(mArea.viewport(), QPoint(250, 150));
    EXPECT_GT(bar->value(), 0);
}

} // namespace
