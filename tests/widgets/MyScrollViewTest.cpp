// The scroll area that Tab does not scroll: the focus moves on, the view stays where it was.
#include "MyScrollView.h"
#include "QtTestApp.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The first flag picks the class under test, the second says whether its view is expected to move.
struct TabCase {
    bool keepsPlace;
    bool scrolls;
};

// Bases are constructed in this order, so TestAppFirst is complete before the test itself begins.
class ScrollViewTabTest : public TestAppFirst, public ::testing::TestWithParam<TabCase> {};

TEST_P(ScrollViewTabTest, TabMovesTheFocusAndScrollsOnlyAPlainArea) {
    QWidget window;
    QScrollArea* view = GetParam().keepsPlace ? new MyScrollView(&window) : new QScrollArea(&window);
    view->setGeometry(0, 0, 200, 60);
    auto* content = new QWidget;
    content->setFixedSize(1000, 40);
    auto* first = new QLineEdit(content);
    first->setGeometry(0, 0, 60, 20);
    auto* far = new QLineEdit(content);
    // At x = 900 in a view 200 wide, this field is out of sight until the area scrolls.
    far->setGeometry(900, 0, 60, 20);
    view->setWidget(content);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(far->hasFocus());
    EXPECT_EQ(view->horizontalScrollBar()->value() > 0, GetParam().scrolls);
}

// The plain QScrollArea is the control: it does scroll, which shows that the layout really calls
// for it.
INSTANTIATE_TEST_SUITE_P(Views, ScrollViewTabTest,
                         ::testing::Values(TabCase{true, false}, TabCase{false, true}));

} // namespace
