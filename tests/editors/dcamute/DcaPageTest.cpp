// The DCA group assign page over the real memory interface: membership clicks and keys, the columns
// a 32-channel console lacks, the clear question, the DCA names, the cursors and name highlight, and
// the keyboard focus that follows the pointer.
#include "CCursorLabel.h"
#include "CNameEditor.h"
#include "CSimpleNotifier.h"
#include "GroupLinkFixture.h"
#include "TNameObserver.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

using grouplinktest::GroupLinkFixture;
using grouplinktest::kDcaSubId;

constexpr short kDca = elem::kInputDCA;

// Each test calls openDca() first, since w, dca and grid are null until then. Clicks, moves and
// keys reach the grid as Qt events, and membership is read back from the parameter memory, not
// from what the grid shows.
class DcaPageTest : public GroupLinkFixture {
protected:
    // A failed ASSERT leaves only this helper, not the test that called it, so the test would go
    // on with null pointers.
    void openDca(int model = grouplinktest::kModel48) {
        startGroupLink(model);
        w = openGroupLink(kDcaSubId);
        ASSERT_NE(w, nullptr);
        dca = page<DCAIEditorExtensions>(w, 0);
        ASSERT_NE(dca, nullptr);
        grid = dca->inputSection.grid;
    }
    // The DCA is the parameter id and the column is the channel, both counted from zero: DCA 3 on
    // the sixth input is get(kDca, 2, 5).
    int member(int dcaRow, int channel) {
        return get(kDca, static_cast<short>(dcaRow), static_cast<short>(channel));
    }

    DcaMuteIEditorExtensions* w = nullptr;
    DCAIEditorExtensions* dca = nullptr;
    CGrid* grid = nullptr;
};

TEST_F(DcaPageTest, AClickFlipsOnlyTheRowsDcaOfTheColumnsChannel) {
    openDca();
    set(kDca, 0, 5, 1);
    set(kDca, 1, 5, 1);
    clickCell(grid, 2, 5);
    // Rows 0 and 1 were set beforehand and row 2 by the click, so the column must read 1, 1, 1, 0,
    // 0, 0, 0, 0. A click that took the channel out of its other DCAs would fail here.
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(member(row, 5), row <= 2 ? 1 : 0) << row;
    // The neighbouring columns catch a pixel position that maps to a cell one off.
    EXPECT_EQ(member(2, 4), 0);
    EXPECT_EQ(member(2, 6), 0);
    clickCell(grid, 2, 5);
    EXPECT_EQ(member(2, 5), 0);
    EXPECT_EQ(member(1, 5), 1);
    // The stereo inputs' columns follow the input channels.
    clickCell(grid, 7, 55);
    EXPECT_EQ(member(7, 55), 1);
}

TEST_F(DcaPageTest, On32ChannelsTheColumnsOfChannels33To48IgnoreClicksKeysAndClear) {
    openDca(grouplinktest::kModel32);
    EXPECT_TRUE(dca->on32Channels());
    set(kDca, 0, 40, 1);
    set(kDca, 0, 48, 1);
    struct Case {
        int column;
        bool live;
    };
    // Columns 32 to 47 are the dead range, so the cases sit on both sides of each of its edges.
    for (const Case c : {Case{31, true}, Case{32, false}, Case{47, false}, Case{48, true}}) {
        const int before = member(1, c.column);
        clickCell(grid, 1, c.column);
        EXPECT_EQ(member(1, c.column) != before, c.live) << c.column;
    }
    // The keyboard cursor: from (0, 0) to column 33 and then each key.
    grid->setFocus();
    // The one step down makes row 1 the target, and 33 steps right from column 0 end on column 33,
    // inside the dead range.
    key(grid, Qt::Key_Down);
    for (int i = 0; i < 33; ++i)
        key(grid, Qt::Key_Right);
    for (int code : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
        key(grid, code);
    // This cell was never set. Three working keys would flip it three times and leave 1.
    EXPECT_EQ(member(1, 33), 0);
    // Both members were set at the start: column 40 is in the dead range and keeps its 1, while
    // the stereo column 48 is emptied.
    grid->clearRow(0);
    EXPECT_EQ(member(0, 40), 1);
    EXPECT_EQ(member(0, 48), 0);
}

TEST_F(DcaPageTest, TheClearQuestionEmptiesTheDcaOnlyOnYesAsOneUndoStep) {
    openDca();
    const int members[] = {0, 7, 33, 50};
    // DCA 4 gets the same members as DCA 3 and serves as the control: a clear that reaches beyond
    // its own row shows up there.
    auto fill = [&] {
        for (int ch : members) {
            set(kDca, 2, static_cast<short>(ch), 1);
            set(kDca, 3, static_cast<short>(ch), 1);
        }
    };
    fill();
    // No, Escape and a closed box all answer No.
    for (QMessageBox::StandardButton answer :
         {QMessageBox::No, QMessageBox::Escape, FakePlatformUi::kClosedByCloser}) {
        // The answer must be queued before the click, because the question is asked and answered
        // within click().
        ui.boxAnswers.push_back(answer);
        dca->clearButtons()->button(2)->click();
        for (int ch : members)
            EXPECT_EQ(member(2, ch), 1) << ch;
    }
    ASSERT_EQ(ui.closableBoxes.size(), 3u);
    const FakePlatformUi::BoxAsked& box = ui.closableBoxes.front().box;
    EXPECT_EQ(box.title, QStringLiteral("CONFIRMATION"));
    EXPECT_EQ(box.text, QStringLiteral("Clear DCA 3 Assigns?"));
    EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.defaultButton, QMessageBox::No);
    // No is both the default and the escape button, so a stray Enter or Escape keeps the assigns.
    EXPECT_EQ(box.escapeButton, QMessageBox::No);

    ui.boxAnswers.push_back(QMessageBox::Yes);
    dca->clearButtons()->button(2)->click();
    for (int ch : members) {
        EXPECT_EQ(member(2, ch), 0) << ch;
        EXPECT_EQ(member(3, ch), 1) << ch;
    }
    // A single undo has to bring back all four members; a clear stored channel by channel would
    // bring back only the last one written.
    ASSERT_GE(api->MAPI_performUndoRedo(true), 0);
    for (int ch : members)
        EXPECT_EQ(member(2, ch), 1) << ch;
}

TEST_F(DcaPageTest, APageClosedWhileTheQuestionIsOpenIsNotTouched) {
    openDca();
    set(kDca, 4, 3, 1);
    ui.boxAnswers.push_back(QMessageBox::Yes);
    // Runs while the question waits for its answer. Closing only schedules the deletion, so the
    // deferred deletes are flushed to destroy the page before the Yes arrives.
    ui.whileClosableBoxOpen = [this] {
        server->CS_closeEditor(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // The QPointer turns null when the page is destroyed. After the next call dca, w and grid
    // dangle, and only this pointer and the memory may be read.
    const QPointer<DCAIEditorExtensions> alive(dca);
    dca->clear_Dca_InputGrid(4);
    ui.whileClosableBoxOpen = nullptr;
    EXPECT_EQ(member(4, 3), 1);
    EXPECT_TRUE(alive.isNull());
}

TEST_F(DcaPageTest, ANameIsStoredAsLatin1WordsPaddedWithZeros) {
    openDca();
    CNameEditor* editor = dca->dcag_in_name[2];
    EXPECT_EQ(editor->maxLength(), 8);
    editor->setText(QStringLiteral("abc"));
    editor->setModified(true); // as typed
    emit editor->acceptEdit();
    // Four characters fill a word, the first in the top byte: a, b and c give 0x61, 0x62 and 0x63,
    // and the unused fourth byte is zero. Characters five to eight go into parameter 1, which
    // stays 0 for so short a name.
    EXPECT_EQ(static_cast<quint32>(get(elem::kDCAName, 0, 2)), 0x61626300u);
    EXPECT_EQ(get(elem::kDCAName, 1, 2), 0);
    set(elem::kDCAName, 0, 5, TNameObserver::packWord(QStringLiteral("DRUMS"), 0, false));
    set(elem::kDCAName, 1, 5, TNameObserver::packWord(QStringLiteral("DRUMS"), 4, false));
    // The name was split as DRUM in word 0 and S in word 1, and the editor must join both once the
    // queued updates have run.
    settle();
    EXPECT_EQ(dca->dcag_in_name[5]->text(), QStringLiteral("DRUMS"));
}

TEST_F(DcaPageTest, TheCursorsAndTheNameHighlightFollowThePointer) {
    openDca();
    const QColor highlight(227, 224, 10);
    // Reads the colour from the label's palette, so the check does not depend on a paint having
    // happened.
    auto background = [&](int row) {
        return dca->headers().at(row)->palette().color(dca->headers().at(row)->backgroundRole());
    };
    moveOver(grid, 1, 9);
    EXPECT_EQ(dca->highlightedRow(), 1);
    EXPECT_EQ(background(1), highlight);
    EXPECT_EQ(dca->channelCursor()->cursor(), 9);
    EXPECT_EQ(dca->dcaCursor()->cursor(), 1);
    moveOver(grid, 6, 9);
    EXPECT_EQ(dca->highlightedRow(), 6);
    // At most one name is lit: entering row 6 must also restore row 1 to black.
    EXPECT_EQ(background(1), QColor(0, 0, 0));
    EXPECT_EQ(background(6), highlight);

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(grid, &leave);
    EXPECT_EQ(dca->highlightedRow(), -1);
    EXPECT_EQ(background(6), QColor(0, 0, 0));
    EXPECT_EQ(dca->channelCursor()->cursor(), -1);
    EXPECT_EQ(dca->dcaCursor()->cursor(), -1);
    // This is the same cell as before the leave. If the page still held row 6 as current, it could
    // take the move for no change and light nothing.
    moveOver(grid, 6, 9);
    EXPECT_EQ(background(6), highlight);
    // Rows the header list lacks light nothing.
    EXPECT_FALSE(dca->setHeaderSelected(-1, true));
    EXPECT_FALSE(dca->setHeaderSelected(8, true));
}

TEST_F(DcaPageTest, TheKeyboardCursorScrollsTheViewAndStopsAtTheLastCell) {
    openDca();
    // The window must be narrower than the grid, or the scroll bar has no range and the test
    // proves nothing.
    w->resize(800, 600);
    settle();
    QScrollBar* bar = dca->scrollView()->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0);
    grid->setFocus();
    // 70 steps right and 10 down overshoot the 55 and 7 needed to reach the last cell, so the
    // cursor must stop at the edge and not wrap.
    for (int i = 0; i < 70; ++i)
        key(grid, Qt::Key_Right);
    for (int i = 0; i < 10; ++i)
        key(grid, Qt::Key_Down);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(dca->channelCursor()->cursor(), 55);
    EXPECT_EQ(dca->dcaCursor()->cursor(), 7);
}

TEST_F(DcaPageTest, TheGridTakesTheFocusOnlyWhileItsWindowIsActive) {
    openDca();
    QEvent enter(QEvent::Enter);
    // Another window in front: the grid leaves the focus where it is.
    QWidget* other = openEditor<QWidget>(QStringLiteral("SendsOnFaderAddOn"), 1);
    ASSERT_NE(other, nullptr);
    other->setFocus();
    settle();
    QWidget* active = nullptr;
    ASSERT_EQ(server->CS_activeWindow(&active), 0);
    // Checks the precondition: the active window, if there is one, does not hold the DCA page.
    ASSERT_EQ(active ? active->findChild<DCA_Group_Assign*>() : nullptr, nullptr);
    QCoreApplication::sendEvent(grid, &enter);
    EXPECT_FALSE(grid->hasFocus());

    auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(frame, nullptr);
    area->setActiveSubWindow(frame);
    // The focus goes to the window first, so that the grid can gain it only through the enter
    // event.
    w->setFocus();
    settle();
    QCoreApplication::sendEvent(grid, &enter);
    EXPECT_TRUE(grid->hasFocus());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(grid, &leave);
    EXPECT_FALSE(grid->hasFocus());
}

TEST_F(DcaPageTest, ASecondPostInitializeAddsNoNotifier) {
    openDca();
    // 448 is 8 DCAs times 56 channels, one for each cell.
    EXPECT_EQ(dca->notifierCount(), 448);
    const int notifiers = dca->findChildren<CSimpleNotifier*>().size();
    EXPECT_EQ(dca->EX_postInitialize(api), 0);
    EXPECT_EQ(dca->findChildren<CSimpleNotifier*>().size(), notifiers);
    EXPECT_EQ(dca->notifierCount(), 448);
    EXPECT_EQ(dca->ppd_save(nullptr), kE_NOTIMPL);
}

TEST_F(DcaPageTest, AClickReachesTheConsoleAndAConsoleChangeRepaintsTheGrid) {
    openDca();
    // The simulated console takes over the model value held in memory, so both sides agree on it
    // when the connection is made.
    console->setValue(elem::kBackupModelName, param::kBackupModelName::kModelName2, 0,
                      get(elem::kBackupModelName, param::kBackupModelName::kModelName2, 0));
    goOnline();
    settle();
    // Page and grid are looked up again, so the test does not rely on the old pointers outliving
    // the connection.
    dca = page<DCAIEditorExtensions>(w, 0);
    ASSERT_NE(dca, nullptr);
    grid = dca->inputSection.grid;
    clickCell(grid, 0, 3);
    EXPECT_TRUE(consoleHolds(kDca, 0, 3, 1));

    grid->repaint();
    // The baseline is read after a forced paint, so that paint cannot be mistaken for the answer
    // to the console's change.
    const int paints = grid->paintCount();
    console->sendParamChange(kDca, 4, 10, 1);
    ASSERT_TRUE(editorstest::waitUntil([&] { return member(4, 10) == 1; }));
    // The alert reaches the page through the marshalled queue; the paint follows in one pass.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_GT(grid->paintCount(), paints);
}

} // namespace
