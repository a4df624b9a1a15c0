/*
 * Exercises the menu button and the list window it drops: filling it from a semicolon list,
 * following memory, choosing by mouse and stepping through the frames of a combined image.
 * setPan() stores a raw value and delivers the refresh, bind() shows the window and connects the
 * menu, and checks() tells which entries are ticked. Memory counts from -63, so entry 2 is written
 * as -61. Setting a list or refreshing has to leave memory unwritten; only a choice or a step
 * writes.
 */
#include "CMenuObject.h"
#include "CPullDownMenu.h"
#include "LightDesktop.h"
#include "WidgetTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QSignalSpy>
#include <QTest>

using namespace widgettest;

namespace {

const QString kPanAddress = QStringLiteral("FEkInputPan/kChannelPan");
constexpr int kPanMinimum = -63;
constexpr int kMenuChannel = 3;
const QString kModels = QStringLiteral("Swiss 70;Swiss 78;Swiss 85;America 70");

class PullDownMenuTest : public WidgetTest {
protected:
    // With an empty address the menu stays unconnected and shows its first entry instead of a
    // value from memory.
    CPullDownMenu* menu(const QString& address = kPanAddress) {
        auto* m = new CPullDownMenu(window.get());
        m->setGeometry(10, 10, 80, 16);
        if (!address.isEmpty())
            m->setNamedAddress(address);
        return m;
    }
    void bind() {
        window->resize(300, 200);
        showAndBind(kMenuChannel);
    }
    // Takes a raw value, so 2 is stored as -61. Sending the posted events brings a connected menu
    // up to date before the caller reads it; before bind() the call only prepares memory.
    void setPan(int raw) {
        set(elem::kInputPan, param::kInputPan::kChannelPan, kMenuChannel, kPanMinimum + raw);
        QCoreApplication::sendPostedEvents();
    }
    // Gives one flag for each action in list order, so a comparison also shows that no second
    // entry is ticked.
    static std::vector<bool> checks(CPullDownMenu* m) {
        std::vector<bool> marks;
        for (QAction* a : m->actions())
            marks.push_back(a->isChecked());
        return marks;
    }
};

TEST_F(PullDownMenuTest, ListOnAConnectedMenuShowsWhatMemoryHoldsWithoutWriting) {
    auto* m = menu();
    setPan(0);
    bind();
    // The binding came first here, so the menu was connected while it had no entries. Filling it
    // has to pick the entry for raw 0 without writing that value back.
    m->setMenuItemList(kModels);
    EXPECT_EQ(m->items(), 4);
    EXPECT_EQ(m->selectedItem(), 0);
    EXPECT_EQ(checks(m), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(m->valueOffset(), kPanMinimum);
    EXPECT_TRUE(api->writes().empty());
    // A list set before the binding still follows the parameter's own values.
    auto* early = menu();
    early->setMenuItemList(kModels);
    setPan(2);
    // Runs a second time for the menu created since the first call; raw 2 has to survive as the
    // entry shown.
    bind();
    EXPECT_EQ(early->selectedItem(), 2);
    EXPECT_EQ(early->valueOffset(), kPanMinimum);
    EXPECT_TRUE(api->writes().empty());
}

TEST_F(PullDownMenuTest, ChoosingAnEntryWritesItOnceAndAReleaseOutsideKeepsTheMenuOpen) {
    auto* m = menu();
    setPan(0);
    bind();
    m->setMenuItemList(kModels);
    QSignalSpy values(m, &CPullDownMenu::valueChanged);
    QTest::mousePress(m, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    CMenuObject* open = m->menu();
    ASSERT_TRUE(open->isVisible());
    EXPECT_EQ(open->owner(), m);
    // The list begins on the button's last pixel row, so the two overlap by one pixel.
    EXPECT_EQ(open->pos(), m->mapToGlobal(QPoint(0, m->height() - 1)));
    // This release ends the press that opened the list. If it closed the list, a plain click on
    // the button could never keep it open.
    QTest::mouseRelease(open, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
    EXPECT_TRUE(open->isVisible());
    // The position is asked of the open list, because the height of an entry depends on font and
    // style.
    const QPoint third = open->actionGeometry(m->actions().at(2)).center();
    QTest::mouseClick(open, Qt::LeftButton, Qt::NoModifier, third);
    EXPECT_FALSE(open->isVisible());
    ASSERT_EQ(api->writes().size(), 1u);
    // Memory receives 2 - 63 = -61, while the signal below carries the entry number 2.
    EXPECT_EQ(api->writes()[0].value, kPanMinimum + 2);
    ASSERT_EQ(values.count(), 1);
    EXPECT_EQ(values[0][0].toInt(), 2);
    EXPECT_EQ(checks(m), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(open->owner(), nullptr); // released on closing
    // Other buttons do not open it.
    QTest::mousePress(m, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(open->isVisible());
}

// The dropped list is a window of its own: it keeps the console's dark look rather than the
// desktop's light one, and shows every entry.
TEST_F(PullDownMenuTest, DroppedListKeepsTheDarkLookAndShowsEveryEntry) {
    auto* m = menu();
    setPan(1);
    bind();
    m->setMenuItemList(kModels + QStringLiteral(";R&B"));
    // Created before popup(), so that the list is shown with the light desktop in force.
    const LightDesktop desktop;
    m->popup();
    CMenuObject* open = m->menu();
    ASSERT_TRUE(open->isVisible());
    EXPECT_LT(open->palette().color(QPalette::Window).lightness(), 100);
    EXPECT_GT(open->palette().color(QPalette::WindowText).lightness(), 160);
    const QImage picture = open->grab().toImage();
    const QRect last = open->actionGeometry(m->actions().last());
    EXPECT_TRUE(open->rect().contains(last)) << "the last entry lies outside the list";
    // The ground between and under the entries is dark.
    EXPECT_LT(picture.pixelColor(picture.width() - 3, picture.height() - 3).lightness(), 100);
    // Near the right edge of the last entry, where the short text leaves plain ground.
    EXPECT_LT(picture.pixelColor(last.right() - 2, last.center().y()).lightness(), 100);
    open->close();
}

TEST_F(PullDownMenuTest, AmpersandShowsAsItselfAndFormsNoShortcut) {
    auto* m = menu(QString());
    m->setMenuItemList(QStringLiteral("R&B;Rock"));
    // Qt reads a single ampersand in an action's text as the mark of a shortcut key and shows a
    // doubled one as one sign. The action therefore holds two, while menuItemList() returns the
    // text as it was set.
    EXPECT_EQ(m->actions().at(0)->text(), QStringLiteral("R&&B"));
    EXPECT_TRUE(QKeySequence::mnemonic(m->actions().at(0)->text()).isEmpty());
    EXPECT_EQ(m->menuItemList(), QStringLiteral("R&B;Rock"));
    // Not connected: the first entry is shown and checked.
    EXPECT_EQ(m->selectedItem(), 0);
    EXPECT_TRUE(m->actions().at(0)->isChecked());
}

TEST_F(PullDownMenuTest, RawValueOutsideTheEntriesChangesNothing) {
    auto* m = menu();
    setPan(1);
    bind();
    m->setMenuItemList(kModels);
    EXPECT_EQ(m->selectedItem(), 1);
    // Four entries cover raw 0 to 3, so 4 is the first value outside and 40 lies far beyond.
    for (int raw : {4, 40}) {
        setPan(raw);
        EXPECT_EQ(m->selectedItem(), 1) << raw;
    }
    m->process(nullptr, 4, 0);
    EXPECT_EQ(m->selectedItem(), 1);
    EXPECT_EQ(checks(m), (std::vector<bool>{false, true, false, false}));
    EXPECT_TRUE(api->writes().empty());
}

TEST_F(PullDownMenuTest, ImageModeStepsWithinItsFrames) {
    auto* m = menu();
    QPixmap strip(30, 40);
    strip.fill(Qt::gray);
    m->setCombinedImage(strip);
    m->setnSubImages(4);
    m->setMenuItemList(QStringLiteral("A;B;C;D"));
    // Four frames share a strip 40 high, which makes each 10 high. The menu takes the size of one
    // frame in place of its earlier 80 by 16.
    EXPECT_EQ(m->size(), QSize(30, 10));
    setPan(0);
    bind();
    m->incMenu();
    m->incMenu();
    m->incMenu();
    EXPECT_EQ(m->currentItem(), 3);
    EXPECT_EQ(api->writes().size(), 3u);
    api->clearWrites();
    // Already at the last frame, the step neither goes round to 0 nor writes.
    m->incMenu();
    EXPECT_EQ(m->currentItem(), 3);
    EXPECT_TRUE(api->writes().empty());
    // Unlike incMenu(), this leads from the last frame back to the first. It is the one write
    // counted below, as decMenu() at 0 and a frame past the end write nothing.
    m->toggleImage();
    EXPECT_EQ(m->currentItem(), 0);
    m->decMenu();
    EXPECT_EQ(m->currentItem(), 0);
    m->setCurrentImage(4); // past the frames
    EXPECT_EQ(m->currentItem(), 0);
    EXPECT_EQ(api->writes().size(), 1u);
    m->indexChanged(2);
    EXPECT_EQ(m->currentItem(), 2);
    // The ticked entry moves along with the frame.
    EXPECT_EQ(checks(m), (std::vector<bool>{false, false, true, false}));
}

} // namespace
