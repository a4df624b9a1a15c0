/*
 * Drives the popup button and the grid of cells it opens through simulated mouse and key events,
 * and compares the outcome with the writes recorded by the memory interface. A test makes its
 * button with popup(), usually puts a start value into memory, and calls bind() to show the window
 * and connect it; open() then presses the button and choose() clicks a cell. The widget speaks in
 * raw values from 0, while memory holds raw plus kMinimum. A closed grid is deleted later, so
 * tests that open another one call finishDeletes() in between.
 */
#include "CPopup.h"
#include "CPopupItem.h"
#include "CPopupLabel.h"
#include "FontMap.h"
#include "IConfirmUserAction.h"
#include "LightDesktop.h"
#include "WidgetTestSupport.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <cstdlib>

using namespace widgettest;

namespace {

// The channel pan runs from -63: every write shows the offset.
const QString kPan = QStringLiteral("FEkInputPan/kChannelPan");
// Raw value 0 is stored as -63, so raw 5 is expected as a write of -58. Mixing up the two scales
// makes a test fail.
constexpr int kMinimum = -63;
// The start values and the binding have to name the same channel, or the button would show a value
// the test never set.
constexpr int kChannel = 3;

// Counts from 1, so the text at index i ends in i + 1: with the prefix CH, index 3 reads CH4. The
// semicolon is the separator setLabels() splits at.
QString numberedLabels(const QString& prefix, int count) {
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << prefix + QString::number(i);
    return list.join(QLatin1Char(';'));
}

// Answers with a set code and records what it was asked.
struct TestConfirmation : NS_Utilities::IConfirmUserAction {
    // Both numbers are raw values, not memory values. An answer of 0 lets the choice through and 1
    // turns it down.
    int CUA_accept(QWidget*, int oldRaw, int newRaw) override {
        asked.push_back({oldRaw, newRaw});
        return answer;
    }
    // Starts at 0, so a test that leaves it alone has its choices accepted.
    int answer = 0;
    // Pairs of old and new value in the order of the calls.
    std::vector<std::pair<int, int>> asked;
};

// The buttons are children of the fixture's window, so tests keep plain pointers and never delete
// them.
class PopupTest : public WidgetTest {
protected:
    // An empty address leaves the button unconnected, for tests that look only at labels, sizes or
    // grouping. The width of 60 matters to the label area test, which counts its x positions from
    // this geometry.
    CPopup* popup(const QString& labels, const QString& address = kPan) {
        auto* p = new CPopup(window.get());
        p->setLabels(labels);
        p->setGeometry(10, 10, 60, 16);
        if (!address.isEmpty())
            p->setNamedAddress(address);
        return p;
    }
    // A start value set before this call is what the first refresh delivers, which the tests that
    // count signals depend on.
    void bind() {
        window->resize(300, 200);
        showAndBind(kChannel);
    }
    // Presses the button once the tracking time of an earlier release has run out.
    static CPopupItem* open(CPopup* p) {
        // A running click delay would swallow the press, so the timer is fired by hand instead of
        // waited for. A button that has no such timer yet is pressed straight away.
        if (QTimer* delay = p->findChild<QTimer*>(QStringLiteral("clickDelay")))
            fire(delay);
        // The press alone opens the grid, so no release is sent; the button then stays down until
        // the grid closes.
        QTest::mousePress(p, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        return p->PopupItem();
    }
    // A failed ASSERT leaves only this helper, not the calling test, whose later checks still run.
    static void choose(CPopupItem* grid, int index) {
        ASSERT_NE(grid, nullptr);
        ASSERT_NE(grid->cell(index), nullptr);
        QTest::mouseClick(grid->cell(index), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    }
    // Gives the memory values in the order they were written. Comparing the whole list also
    // catches a second or unwanted write, which a look at the last value would miss.
    std::vector<int> writtenValues() {
        std::vector<int> values;
        for (const Write& w : api->writes())
            values.push_back(w.value);
        return values;
    }
    // Deferred deletes have to be asked for by type, as a plain sendPostedEvents() outside an
    // event loop leaves them pending. Until this runs, a pointer to a closed grid can still be
    // read.
    static void finishDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(PopupTest, RefreshSelectsSilentlyAndSignalsOnlyAChange) {
    auto* p = popup(numberedLabels("CH", 10));
    QSignalSpy indexes(p, qOverload<int>(&CPopup::selectionChanged));
    QSignalSpy withSender(p, qOverload<int, CPopup*>(&CPopup::selectionChanged));
    QSignalSpy raws(p, &CPopup::rawSelectionChanged);
    set(elem::kInputPan, param::kInputPan::kChannelPan, kChannel, kMinimum + 3);
    // The first refresh finds -60 in memory: -60 + 63 gives raw 3, which is index 3 and the text
    // CH4.
    bind();
    EXPECT_EQ(p->currentSelection(), 3);
    EXPECT_EQ(p->currentRawSelection(), 3);
    EXPECT_EQ(p->valueOffset(), kMinimum);
    EXPECT_EQ(p->text(), QStringLiteral("CH4"));
    EXPECT_TRUE(api->writes().empty());
    ASSERT_EQ(indexes.count(), 1);
    EXPECT_EQ(indexes[0][0].toInt(), 3);
    EXPECT_EQ(withSender.count(), 1);
    EXPECT_EQ(withSender[0][1].value<CPopup*>(), p);
    EXPECT_EQ(raws.count(), 1);
    // A refresh that finds the same value again is no change, so the signal count stays at 1.
    p->process(nullptr, 0, 0);
    EXPECT_EQ(indexes.count(), 1);
    // The default (0, raw 63) is not in the list: shown as no choice, nothing written by it.
    p->process(nullptr, 1, 0);
    // 0 + 63 is raw 63, past the ten entries 0 to 9. The raw value is kept although no index
    // belongs to it.
    EXPECT_EQ(p->currentSelection(), -1);
    EXPECT_EQ(p->currentRawSelection(), 63);
    EXPECT_EQ(p->text(), QString());
    EXPECT_TRUE(api->writes().empty());
}

TEST_F(PopupTest, AfterRemovingARangeACellWritesItsOwnRawValue) {
    auto* p = popup(numberedLabels("CH", 64));
    set(elem::kInputPan, param::kInputPan::kChannelPan, kChannel, kMinimum);
    bind();
    // Both ends are included: sixteen entries go and 48 of 64 stay. What stood at index 48 moves
    // to index 32 but keeps raw value 48.
    p->removeMenuRange(32, 47);
    EXPECT_EQ(p->items().size(), 48);
    EXPECT_EQ(p->calculateValueFromIndex(32), 48);
    QSignalSpy closed(p, &CPopup::closePopup);
    CPopupItem* grid = open(p);
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->isVisible());
    EXPECT_TRUE(p->isDown());
    choose(grid, 32);
    // 48 - 63 writes -15. Working from the index would write 32 - 63 = -31, the value of an entry
    // that was removed.
    EXPECT_EQ(writtenValues(), std::vector<int>{48 + kMinimum});
    EXPECT_EQ(p->currentSelection(), 32);
    EXPECT_EQ(p->text(), QStringLiteral("CH49"));
    // The grid closed and released the button.
    EXPECT_FALSE(grid->isVisible());
    EXPECT_FALSE(p->isDown());
    // Only a minimum is asked for here; the Escape test is the one that expects exactly one
    // signal.
    EXPECT_GE(closed.count(), 1);
    finishDeletes();
    EXPECT_EQ(p->PopupItem(), nullptr);
    // A value that no entry stands for any more shows without a choice.
    set(elem::kInputPan, param::kInputPan::kChannelPan, kChannel, kMinimum + 40);
    // The change in memory reaches the button by posted events, so they are delivered before the
    // button is read.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(p->currentSelection(), -1);
    EXPECT_EQ(p->currentRawSelection(), 40);
}

TEST_F(PopupTest, OfTwoChoicesWithTheSameTextTheChosenOneIsWritten) {
    auto* p = popup(QStringLiteral("VOCAL;GUITAR;VOCAL"));
    bind();
    // Looking the choice up by its text would find index 0 first and write -63; the position of
    // the cell gives 2 - 63 = -61.
    choose(open(p), 2);
    EXPECT_EQ(writtenValues(), std::vector<int>{2 + kMinimum});
    EXPECT_EQ(p->currentSelection(), 2);
    finishDeletes();
    // After removing the first of the pair, the other keeps its raw value.
    p->removeMenuEntry(0);
    EXPECT_EQ(p->items(), (QStringList{"GUITAR", "VOCAL"}));
    EXPECT_EQ(p->calculateValueFromIndex(1), 2);
}

TEST_F(PopupTest, ConfirmationDecidesTheWriteAndTheGridClosesEitherWay) {
    auto* p = popup(numberedLabels("IN", 13));
    TestConfirmation confirm;
    p->setUserConfirmAction(&confirm);
    set(elem::kInputPan, param::kInputPan::kChannelPan, kChannel, kMinimum + 2);
    bind();
    confirm.answer = 1;
    CPopupItem* grid = open(p);
    choose(grid, 5);
    // The question names the old value first. Turning it down leaves the selection at 2 and memory
    // untouched.
    EXPECT_EQ(confirm.asked, (std::vector<std::pair<int, int>>{{2, 5}}));
    EXPECT_TRUE(api->writes().empty());
    EXPECT_EQ(p->currentSelection(), 2);
    EXPECT_FALSE(grid->isVisible());
    EXPECT_FALSE(p->isDown());
    // The closed grid has to be gone before the next press, so that open() returns a new one.
    finishDeletes();
    confirm.answer = 0;
    choose(open(p), 5);
    EXPECT_EQ(writtenValues(), std::vector<int>{5 + kMinimum});
    finishDeletes();
    // With no current choice nothing is asked and nothing is written.
    set(elem::kInputPan, param::kInputPan::kChannelPan, kChannel, kMinimum + 50);
    QCoreApplication::sendPostedEvents();
    // Raw 50 lies past the thirteen entries 0 to 12, which is how a connected button comes to have
    // no current choice.
    EXPECT_EQ(p->currentSelection(), -1);
    // Drops the earlier questions, so that the check below sees only what this click asks.
    confirm.asked.clear();
    grid = open(p);
    choose(grid, 7);
    EXPECT_TRUE(confirm.asked.empty());
    EXPECT_TRUE(api->writes().empty());
    EXPECT_FALSE(grid->isVisible());
}

TEST_F(PopupTest, MultiSelectionAsksWithTheExtraSelectionsRawValues) {
    auto* p = popup(numberedLabels("IN", 13));
    TestConfirmation confirm;
    p->setUserConfirmAction(&confirm);
    p->setExtSelectionsEnabled(true);
    set(elem::kInputPan, param::kInputPan::kChannelPan, kChannel, kMinimum + 4);
    bind();
    p->addExtSelection(9);
    // No entry has been removed yet, so index and raw value are equal and both ways of adding fill
    // the same list.
    p->addExtRawSelection(11);
    EXPECT_EQ(p->extSelections(), (QList<int>{9, 11}));
    // The smallest of 4, 9 and 11: the current choice counts together with the extra ones.
    EXPECT_EQ(p->minRawSelection(), 4);
    p->setSelectionConfirm(4); // the current one: the first extra selection's raw value
    p->setSelectionConfirm(9); // an extra one: the old raw value again
    p->setSelectionConfirm(6); // 9 is the current one now
    // The second number is not always the choice itself. The first pair has 9, the first extra
    // selection; the second repeats the old value 4; only the third, a plain new choice, names its
    // own 6.
    EXPECT_EQ(confirm.asked, (std::vector<std::pair<int, int>>{{4, 9}, {4, 4}, {9, 6}}));
    // Every accepted choice writes in multi-selection mode, the current one too.
    EXPECT_EQ(writtenValues(), (std::vector<int>{4 + kMinimum, 9 + kMinimum, 6 + kMinimum}));
    p->removeMenuEntry(0);
    // With entry 0 gone, raw value 6 stands at index 5. A result of 5 would mean that an index was
    // returned in place of a raw value.
    EXPECT_EQ(p->minRawSelection(), 6);
}

TEST_F(PopupTest, GroupOverrideIsParsedAndReadsBackEmpty) {
    auto* p = popup(numberedLabels("CH", 20), QString());
    p->setGroupOverride(QStringLiteral("1;2"));
    EXPECT_EQ(p->groupOverride(), QString());
    EXPECT_EQ(p->getGroupOverride(), (QVector<quint16>{1, 2}));
    p->setGroupOverride(QStringLiteral("x;70000;3"));
    // Text that is no number becomes 0, which groups by prefix. 70000 is capped at 65535, the
    // largest quint16, rather than wrapping round to 4464.
    EXPECT_EQ(p->getGroupOverride(), (QVector<quint16>{0, 0xFFFF, 3}));
    // The grid applies the sizes: the last one carries on, the last group takes what is left.
    p->setGroupOverride(QStringLiteral("8;5"));
    // The button has no address, so showing the window is enough and bind() is not needed.
    window->show();
    CPopupItem* grid = open(p);
    ASSERT_NE(grid, nullptr);
    const auto& rows = grid->grid().rows();
    // Sizes 8 and 5 split twenty entries into 8, 5, 5 and 2. The groups begin at 0, 8, 13 and 18,
    // and each starts a row.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0][0], 0);
    EXPECT_EQ(rows[1][0], 8);
    EXPECT_EQ(rows[2][0], 13);
    EXPECT_EQ(rows[3][0], 18);
    // The last group holds only 18 and 19; the columns after them are filled with -1.
    EXPECT_EQ(rows[3][2], -1);
}

TEST_F(PopupTest, DisabledButtonShowsOnlyItsBackgroundAndTakesNoSelection) {
    auto* p = popup(numberedLabels("CH", 5));
    bind();
    p->setSelection(1);
    // The selection made while enabled is not the subject here, so its write is dropped before the
    // button is disabled.
    api->clearWrites();
    p->setEnabled(false);
    p->setSelection(3);
    EXPECT_EQ(p->currentSelection(), 1);
    EXPECT_TRUE(api->writes().empty());
    // The whole face has to be black: one pixel of a caption or a frame in another colour fails
    // the test.
    const QImage face = p->grab().toImage();
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            ASSERT_EQ(face.pixel(x, y), QColor(Qt::black).rgb()) << x << "," << y;
    // greyOnDisable: the text shows in grey and selections are taken.
    p->setGreyOnDisable(true);
    p->setSelection(3);
    EXPECT_EQ(writtenValues(), std::vector<int>{3 + kMinimum});
    const QImage grey = p->grab().toImage();
    // A single pixel that is not black is enough; the shade of the text is not checked.
    bool greyText = false;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            greyText = greyText || grey.pixel(x, y) != QColor(Qt::black).rgb();
    EXPECT_TRUE(greyText);
}

TEST_F(PopupTest, RightButtonModeAndLabelArea) {
    auto* p = popup(numberedLabels("CH", 5));
    bind();
    p->rightButtonOnly = true;
    // Covers x from 40 to 59, the right third of the button. The presses at x 5 fall outside it,
    // the one at x 45 inside.
    p->setLabelContains(QRect(40, 0, 20, 16));
    QSignalSpy hide(p, &CPopup::hideLabel), edit(p, &CPopup::labelEdit);
    QTest::mousePress(p, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(p->PopupItem(), nullptr);
    QTest::mouseRelease(p, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mousePress(p, Qt::LeftButton, Qt::NoModifier, QPoint(45, 5));
    EXPECT_EQ(p->PopupItem(), nullptr);
    // Within the label area the left button asks for the label to be edited instead of opening the
    // grid, even in right button mode.
    EXPECT_EQ(hide.count(), 1);
    EXPECT_EQ(edit.count(), 1);
    QTest::mouseRelease(p, Qt::LeftButton, Qt::NoModifier, QPoint(45, 5));
    QTest::mousePress(p, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_NE(p->PopupItem(), nullptr);
    // The result tells whether there was a grid to close: true for the open one, false below once
    // it has been deleted.
    EXPECT_TRUE(p->cancel());
    EXPECT_FALSE(p->isDown());
    finishDeletes();
    EXPECT_FALSE(p->cancel());
}

TEST_F(PopupTest, KeysMoveTheHighlightAndReturnChooses) {
    auto* p = popup(numberedLabels("IN", 13));
    set(elem::kInputPan, param::kInputPan::kChannelPan, kChannel, kMinimum + 10);
    bind();
    CPopupItem* grid = open(p);
    ASSERT_NE(grid, nullptr);
    // Thirteen entries lie in rows of seven and six, so index 10 is row 1, column 3.
    EXPECT_EQ(grid->selectedIndex(), 10);
    // A cell's look is recognised by its Button colour, which differs between the three palettes.
    EXPECT_EQ(grid->cell(10)->palette().color(QPalette::Button),
              grid->cell(10)->selectedPalette().color(QPalette::Button));
    QTest::keyClick(grid, Qt::Key_Down); // row 1, column 3: row 0, column 4
    EXPECT_EQ(grid->highlightedIndex(), 4);
    EXPECT_EQ(grid->cell(4)->palette().color(QPalette::Button),
              grid->cell(4)->hoverPalette().color(QPalette::Button));
    QTest::keyClick(grid, Qt::Key_Left);
    EXPECT_EQ(grid->highlightedIndex(), 3);
    // The highlight has moved on to cell 3, so cell 4 has to fall back to the normal look.
    EXPECT_EQ(grid->cell(4)->palette().color(QPalette::Button),
              grid->cell(4)->normalPalette().color(QPalette::Button));
    // A key that means nothing to the grid leaves both the highlight and memory alone.
    QTest::keyClick(grid, Qt::Key_A);
    EXPECT_EQ(grid->highlightedIndex(), 3);
    EXPECT_TRUE(api->writes().empty());
    QTest::keyClick(grid, Qt::Key_Return);
    // Return takes the highlighted entry 3, not entry 10, which is still the selected one.
    EXPECT_EQ(writtenValues(), std::vector<int>{3 + kMinimum});
    EXPECT_FALSE(grid->isVisible());
    finishDeletes();
    // Return with nothing highlighted and no selection chooses nothing.
    set(elem::kInputPan, param::kInputPan::kChannelPan, kChannel, kMinimum + 60);
    QCoreApplication::sendPostedEvents();
    // Raw 60 has no entry, so the new grid opens without a selected cell.
    grid = open(p);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_TRUE(api->writes().empty());
    EXPECT_TRUE(grid->isVisible());
    // The mouse entering a cell highlights it; a refresh moves the selected mark.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(grid->cell(6), &enter);
    EXPECT_EQ(grid->highlightedIndex(), 6);
    set(elem::kInputPan, param::kInputPan::kChannelPan, kChannel, kMinimum + 8);
    QCoreApplication::sendPostedEvents();
    // An open grid follows memory as well. Its selected mark is kept apart from the highlight,
    // which the mouse and the keys move.
    EXPECT_EQ(grid->selectedIndex(), 8);
    p->cancel();
}

TEST_F(PopupTest, TableLoadsOnceThroughTheMemoryInterface) {
    auto* p = popup(QString());
    p->setTableId(30);
    QSignalSpy ids(p, &CPopup::updateTableId), created(p, &CPopup::dynamicListCreated);
    p->createDynamicStringList(); // no memory interface yet
    // The id stays as it was, so a later call can still load the table.
    EXPECT_EQ(p->tableId(), 30);
    EXPECT_EQ(created.count(), 1);
    bind();
    p->createDynamicStringList();
    // A loaded table is marked by the bitwise complement of its id, and ~30 is -31. The mark is
    // what lets the next call return without loading or signalling again.
    EXPECT_EQ(p->tableId(), ~30);
    EXPECT_EQ(p->items().size(), 48);
    p->createDynamicStringList();
    EXPECT_EQ(created.count(), 2);
    EXPECT_GE(ids.count(), 3);
    EXPECT_EQ(ids.last()[0].toInt(), ~30);
    // A value outside the list shows the table's own text for it; the labels mode shows none.
    p->removeMenuRange(10, 47);
    p->setRawSelection(20);
    EXPECT_EQ(p->currentSelection(), -1);
    QStringList table;
    api->MAPI_stringList(30, &table);
    // The removal left only raw values 0 to 9 in the button's list, so the text for 20 has to come
    // from the full table.
    EXPECT_EQ(p->text(), table.at(20));
    // Loads again although the id is already marked as loaded. All 48 entries return and the
    // mapping left by the removal is dropped.
    p->forceDynamicListRecreation(0);
    EXPECT_EQ(p->items().size(), 48);
    EXPECT_FALSE(p->choices().hasMappings());
}

TEST_F(PopupTest, CellsAreSizedToTheirTextsOnRequest) {
    auto* p = popup(QStringLiteral("A;LONGER NAME"), QString());
    // Until the size is asked to follow the contents, the texts play no part: the longer name does
    // not widen the cell.
    EXPECT_EQ(p->labelSize(), QSize(37, 16));
    p->setLabelSizeToContents(true);
    const QFontMetrics metrics(p->font());
    const QRect bounds =
        metrics.boundingRect(QStringLiteral("A")) | metrics.boundingRect(QStringLiteral("LONGER NAME"));
    // One size serves all cells, so the union of both text bounds decides and the border is added
    // once.
    EXPECT_EQ(p->labelSize(), bounds.size() + CPopup::smallBorder);
    EXPECT_EQ(p->labels(), QStringLiteral("A;LONGER NAME"));
    p->setLabels(QStringLiteral("a;;b"));
    // An empty part between two separators remains an entry. Dropping it would move b to index 1
    // and change the value it stands for.
    EXPECT_EQ(p->items(), (QStringList{"a", "", "b"}));
}

// Both legible against each other: the colours of a text and of what it stands on.
void expectReadable(const QPalette& look, const char* name) {
    const int text = look.color(QPalette::Active, QPalette::ButtonText).lightness();
    const int fill = look.color(QPalette::Active, QPalette::Button).lightness();
    // Lightness runs from 0 to 255, and the distance counts in both directions. A text of 200 on a
    // fill of 80 differs by 120 and passes; 180 on 80 differs by 100 and fails.
    EXPECT_GT(std::abs(text - fill), 110) << name;
}

TEST_F(PopupTest, GridKeepsTheDarkLookWhateverTheDesktopPalette) {
    auto* p = popup(numberedLabels("IN", 13));
    set(elem::kInputPan, param::kInputPan::kChannelPan, kChannel, kMinimum + 2);
    bind();
    // Has to exist before open(), because the grid is created there and must not pick up the
    // desktop's colours.
    const LightDesktop desktop;
    CPopupItem* grid = open(p);
    ASSERT_NE(grid, nullptr);
    EXPECT_LT(grid->palette().color(QPalette::Window).lightness(), 100);
    const CPopupLabel* cell = grid->cell(0);
    EXPECT_LT(cell->normalPalette().color(QPalette::Button).lightness(), 80);
    EXPECT_GT(cell->normalPalette().color(QPalette::ButtonText).lightness(), 160);
    expectReadable(cell->normalPalette(), "normal");
    expectReadable(cell->hoverPalette(), "hover");
    expectReadable(cell->selectedPalette(), "selected");
    // The three looks stay apart.
    EXPECT_NE(cell->hoverPalette().color(QPalette::Button), cell->normalPalette().color(QPalette::Button));
    EXPECT_NE(cell->selectedPalette().color(QPalette::Button), cell->normalPalette().color(QPalette::Button));
    EXPECT_NE(cell->selectedPalette().color(QPalette::Button), cell->hoverPalette().color(QPalette::Button));
    p->cancel();
}

// The selected-channel names in the master window's cells: the dot font, enlarged by a quarter as
// every editor window's fonts are, in cells of 50 by 16.
TEST_F(PopupTest, EveryCaptionStaysInsideItsCellWithAirToTheOutline) {
    // Comes before the font is used, since the family named below may be resolved through a
    // substitute.
    FontMap::installSubstitutions();
    const QStringList names = {"CH48", "STIN1L", "STIN4R", "MIX16", "MATRIX1", "MATRIX8", "ST L", "MONO(C)"};
    auto* p = popup(names.join(QLatin1Char(';')));
    QFont dot(QStringLiteral("Dewarden Dot Font 1"));
    dot.setPointSize(10);
    p->setFont(dot);
    p->setColumnsCount(8);
    p->setLabelSize(QSize(50, 16));
    bind();
    CPopupItem* grid = open(p);
    ASSERT_NE(grid, nullptr);
    for (int i = 0; i < names.size(); ++i) {
        CPopupLabel* cell = grid->cell(i);
        ASSERT_NE(cell, nullptr);
        // The outline takes one pixel on each side and the padding lies inside it. A cell 50 wide
        // leaves 48 minus twice the padding for the text.
        EXPECT_LE(QFontMetrics(cell->captionFont()).horizontalAdvance(names.at(i)),
                  cell->width() - 2 * (1 + CPopupLabel::kCaptionPadding))
            << names.at(i).toStdString();
        // A smaller font would satisfy the width check at any size, so 7 pixels is the lower
        // limit.
        EXPECT_GE(QFontInfo(cell->captionFont()).pixelSize(), 7) << names.at(i).toStdString();
        // Inside the outline the first and last two columns hold nothing but the cell's fill.
        const QImage picture = cell->grab().toImage();
        // Read from each cell's own palette, because a selected or highlighted cell has another
        // fill.
        const QColor fill = cell->palette().color(QPalette::Active, QPalette::Button);
        // At a width of 50 the columns looked at are 1, 2, 47 and 48; columns 0 and 49 belong to
        // the outline, as do the top and bottom rows.
        const int w = picture.width();
        for (int x : {1, 2, w - 3, w - 2})
            for (int y = 1; y < picture.height() - 1; ++y)
                ASSERT_EQ(picture.pixelColor(x, y), fill)
                    << names.at(i).toStdString() << " at " << x << "," << y;
    }
    p->cancel();
}

TEST_F(PopupTest, EscapeClosesTheGridWithoutChoosing) {
    auto* p = popup(numberedLabels("IN", 13));
    set(elem::kInputPan, param::kInputPan::kChannelPan, kChannel, kMinimum + 2);
    bind();
    QSignalSpy closed(p, &CPopup::closePopup);
    CPopupItem* grid = open(p);
    ASSERT_NE(grid, nullptr);
    // Turns null when the grid is deleted, which a plain pointer could not show.
    QPointer<CPopupItem> guard(grid);
    QTest::keyClick(grid, Qt::Key_Right); // a highlight that Escape must not choose
    EXPECT_EQ(grid->highlightedIndex(), 3);
    QTest::keyClick(grid, Qt::Key_Escape);
    // Closing hides the grid at once, while its deletion waits for finishDeletes() below; the grid
    // can still be asked here.
    EXPECT_FALSE(grid->isVisible());
    EXPECT_TRUE(api->writes().empty());
    EXPECT_EQ(p->currentSelection(), 2);
    EXPECT_FALSE(p->isDown());
    EXPECT_EQ(closed.count(), 1);
    finishDeletes();
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(p->PopupItem(), nullptr);
}

} // namespace
