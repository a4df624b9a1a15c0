// The 31-band pair-link dialog: the names of the pair, the direction written, Reset Both, the break
// question of a set link, the undo history, and the window's link button around it.
#include "COnOffButton.h"
#include "FakePlatformUi.h"
#include "GEQWindowFixture.h"
#include "LinkingIEditorExtensions.h"

#include <QPushButton>

#include <algorithm>
#include <array>
#include <vector>

#include <gtest/gtest.h>

namespace {

using geqtest::GEQWindowFixture;

// Opens pair-link dialogs through the window server, or by the window's link button, and runs them
// against a fake user interface that replies from queues. An answer therefore has to be queued
// before EX_execute or the click that consumes it. The outcome is read from the link stored for
// each rack, the recorded dialogs and boxes, the undo count and, in one test, the messages the
// console received.
class GEQLinkingTest : public GEQWindowFixture {
protected:
    // A dialog as the window server hands it back, for the rack given; not yet run.
    QPointer<LinkingIEditorExtensions> linkDialog(int rack) {
        // The rack goes in through the "channel" property, which must be set before EX_execute.
        // The QPointer turns null when the dialog deletes itself, so tests can follow its
        // lifetime; it is also null when the server gave no such dialog.
        QWidget* opened = nullptr;
        EXPECT_EQ(
            server->CS_openEditor(GEQAddOn::classId(), GEQAddOn::kLinkingSubId, &opened, nullptr, false), 0);
        auto* dialog = dynamic_cast<LinkingIEditorExtensions*>(opened);
        if (dialog)
            dialog->setProperty("channel", rack);
        return dialog;
    }
    // 0 means no link; otherwise the value is the source rack's index plus one, held by both racks
    // of the pair. Racks 4 and 5 hold 5 when GEQ5 is the source and 6 when GEQ6 is.
    int link(int rack) { return get(elem::kGEQ, param::kGEQ::kGEQLink, static_cast<short>(rack)); }
    void setLink(int rack, int value) {
        set(elem::kGEQ, param::kGEQ::kGEQLink, static_cast<short>(rack), value);
    }
};

TEST_F(GEQLinkingTest, ADirectionNamesThePairAndWritesItsSource) {
    startGEQ();
    struct Case {
        int answer;
        int written;
    };
    for (const Case& c : {Case{Linking::kLeftToRight, 5}, Case{Linking::kRightToLeft, 6}}) {
        // The link left by the previous case has to go, since a dialog on a linked pair asks to
        // break the link instead of offering directions.
        setLink(4, 0);
        setLink(5, 0);
        // Rack 5 is the second of its pair, yet the buttons must still name GEQ5 first: the pair
        // is the same from either rack.
        auto dialog = linkDialog(5);
        ASSERT_TRUE(dialog);
        ui.dialogAnswers.push_back(c.answer);
        EXPECT_EQ(dialog->EX_execute(), 0);
        ASSERT_TRUE(dialog) << "deleted later, not at once";
        EXPECT_EQ(dialog->left2right_button->text(), QStringLiteral("GEQ5 -> GEQ6"));
        EXPECT_EQ(dialog->right2left_button->text(), QStringLiteral("GEQ6 -> GEQ5"));
        EXPECT_EQ(ui.dialogs.back().title, QStringLiteral("GEQ LINKING"));
        EXPECT_EQ(link(4), c.written);
        EXPECT_EQ(link(5), c.written);
        // Rack 3 is the neighbour but belongs to the pair 2 and 3, so it must stay untouched.
        EXPECT_EQ(link(3), 0);
        // EX_execute only schedules the deletion. Sending the deferred deletes by hand carries it
        // out here, and the QPointer then reads null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(dialog);
    }
    EXPECT_TRUE(ui.boxes.empty());
}

// Reset Both is a third answer of the same dialog. It clears the gains, switches both racks off
// and links them with the first rack as source, hence the 3 stored for racks 2 and 3.
TEST_F(GEQLinkingTest, ResetBothFlattensSwitchesOffAndLinks) {
    startGEQ();
    setMount(2, 1);
    setMount(3, 1);
    for (int r : {2, 3}) {
        setGain(r, 7, 80);
        set(elem::kGEQ, param::kGEQ::kGEQOnL, static_cast<short>(r), 1);
    }
    // A rack's L side has channel 2 * rack and its R side the next one: racks 2 and 3 have their L
    // sides at 4 and 6. Channel 5 is the R side of rack 2 and is set only to show that the reset
    // leaves it assigned.
    for (int ch : {4, 5, 6})
        set(elem::kBackupKeySelectGEQ, param::kBackupKeySelectGEQ::kKeySelectGEQFaderAssign,
            static_cast<short>(ch), 1);
    auto dialog = linkDialog(2);
    ASSERT_TRUE(dialog);
    ui.dialogAnswers.push_back(Linking::kResetBoth);
    dialog->EX_execute();
    for (int r : {2, 3}) {
        EXPECT_EQ(gain(r, 7), 0) << r;
        EXPECT_EQ(get(elem::kGEQ, param::kGEQ::kGEQOnL, static_cast<short>(r)), 0) << r;
        EXPECT_EQ(link(r), 3) << r;
    }
    // The L sides of the pair only.
    const auto assign = [this](int ch) {
        return get(elem::kBackupKeySelectGEQ, param::kBackupKeySelectGEQ::kKeySelectGEQFaderAssign,
                   static_cast<short>(ch));
    };
    EXPECT_EQ(assign(4), 0);
    EXPECT_EQ(assign(5), 1);
    EXPECT_EQ(assign(6), 0);
}

// Checks the sequence of messages, not just the final values. The starting values are sent to the
// console first, then Reset Both runs, and each expected message must come later in the console's
// log than the one before it.
TEST_F(GEQLinkingTest, ResetBothReachesTheConsoleInOrder) {
    startGEQ();
    goOnline();
    const unsigned flags = api->MAPI_dirtyAllFlags(nullptr);
    // Writes a value and confirms that the console holds it before going on, so the preparation is
    // finished when the reset starts.
    const auto post = [&](short element, short param, short channel, int value) {
        api->MAPI_setIndParam(element, param, channel, value, flags, IMemAPI::ePostToConsole);
        EXPECT_TRUE(consoleHolds(element, param, channel, value));
    };
    using Change = std::array<int, 4>; // element, parameter, channel, value
    // Every value first differs from what Reset Both writes, so that each write is sent.
    const std::vector<Change> order = {
        {elem::kGEQ, param::kGEQ::kGEQFlatL, 2, 1},
        {elem::kGEQ, param::kGEQ::kGEQFlatL, 3, 1},
        {elem::kGEQ, param::kGEQ::kGEQOnL, 2, 0},
        {elem::kGEQ, param::kGEQ::kGEQOnL, 3, 0},
        {elem::kBackupKeySelectGEQ, param::kBackupKeySelectGEQ::kKeySelectGEQFaderAssign, 4, 0},
        {elem::kBackupKeySelectGEQ, param::kBackupKeySelectGEQ::kKeySelectGEQFaderAssign, 6, 0},
        // The pair's second link is the engine's copy of the first, on both sides of the link.
        {elem::kGEQ, param::kGEQ::kGEQLink, 2, 3},
    };
    for (int r : {2, 3}) {
        setMount(r, 1);
        post(elem::kGEQ, param::kGEQ::kGEQFlatL, static_cast<short>(r), 0);
        post(elem::kGEQ, param::kGEQ::kGEQOnL, static_cast<short>(r), 1);
        post(elem::kGEQ, param::kGEQ::kGEQLink, static_cast<short>(r), 0);
    }
    for (short ch : {4, 6})
        post(elem::kBackupKeySelectGEQ, param::kBackupKeySelectGEQ::kKeySelectGEQFaderAssign, ch, 1);
    auto dialog = linkDialog(2);
    ASSERT_TRUE(dialog);
    ui.dialogAnswers.push_back(Linking::kResetBoth);
    dialog->EX_execute();
    // The link of rack 3 has to reach the console before the log is copied; otherwise the copy
    // could miss the end of the sequence.
    ASSERT_TRUE(consoleHolds(elem::kGEQ, param::kGEQ::kGEQLink, 3, 3));
    const QList<QByteArray> received = console->received();
    int last = -1;
    for (const Change& c : order) {
        const QByteArray message =
            k9::console::SimulatedConsole::paramChange(console->device(), c[0], c[1], c[2], c[3]);
        // The last occurrence is taken because the log also holds traffic from before the reset,
        // which may contain the same message. A message that never arrived gives -1 and fails the
        // comparison below.
        const int at = received.lastIndexOf(message);
        EXPECT_GT(at, last) << "element " << c[0] << " parameter " << c[1] << " channel " << c[2];
        // Keeps the furthest position reached, so after a missing or early message the later ones
        // are still measured against the right place.
        last = std::max(last, at);
    }
}

// On a linked pair EX_execute shows only the question box: No keeps the 5 in both racks, Yes
// clears both.
TEST_F(GEQLinkingTest, ASetLinkOnlyAsksToBreakIt) {
    startGEQ();
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        setLink(4, 5);
        setLink(5, 5);
        auto dialog = linkDialog(4);
        ASSERT_TRUE(dialog);
        ui.boxAnswers.push_back(answer);
        // The count must be the same after the run, which proves that the dialog with the
        // directions was not shown besides the question.
        const size_t dialogsBefore = ui.dialogs.size();
        dialog->EX_execute();
        ASSERT_FALSE(ui.boxes.empty());
        EXPECT_EQ(ui.boxes.back().title, QStringLiteral("CONFIRMATION"));
        EXPECT_EQ(ui.boxes.back().text, QStringLiteral("Break Link? (GEQ5-GEQ6)"));
        EXPECT_EQ(ui.dialogs.size(), dialogsBefore);
        const int expected = answer == QMessageBox::Yes ? 0 : 5;
        EXPECT_EQ(link(4), expected);
        EXPECT_EQ(link(5), expected);
    }
}

TEST_F(GEQLinkingTest, AcceptingEmptiesTheUndoHistoryCancellingDoesNot) {
    startGEQ();
    auto* w = openGEQ(1, 0);
    ASSERT_NE(w, nullptr);
    // A flat that changes a gain: one undo step.
    setGain(0, 4, 60);
    ui.boxAnswers.push_back(QMessageBox::Yes);
    w->form().eqflat->click();
    // The count of one is the baseline: without a step in the history, the later check for an
    // empty one would prove nothing.
    ASSERT_EQ(undoSteps(), 1);
    auto cancelled = linkDialog(0);
    // 0 is the result of a rejected QDialog, so this run counts as cancelled and must leave both
    // the history and the link alone.
    ui.dialogAnswers.push_back(0);
    cancelled->EX_execute();
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(link(0), 0);
    auto accepted = linkDialog(0);
    ui.dialogAnswers.push_back(Linking::kLeftToRight);
    accepted->EX_execute();
    EXPECT_EQ(undoSteps(), 0);
    EXPECT_EQ(link(0), 1);
}

// A dialog with no usable rack returns 0 without showing anything, so the caller sees no error and
// no answer is needed in the queues.
TEST_F(GEQLinkingTest, OutOfRangeOrUnboundDialogsAskNothing) {
    startGEQ();
    for (int rack : {-1, 8, 100}) {
        auto dialog = linkDialog(rack);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->EX_execute(), 0);
    }
    // Built directly, without the server and with null arguments, this dialog has no rack or
    // memory to work on.
    auto unbound = QPointer<LinkingIEditorExtensions>(new LinkingIEditorExtensions(nullptr, nullptr));
    EXPECT_EQ(unbound->EX_execute(), 0);
    EXPECT_TRUE(ui.dialogs.empty());
    EXPECT_TRUE(ui.boxes.empty());
    // Even when nothing was asked, EX_execute has scheduled the dialog's deletion, so a caller
    // must not delete it as well.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(unbound);
}

// A click toggles a checkable button by itself, so the window has to set it back to what the
// memory holds after the dialog, whatever the answer was.
TEST_F(GEQLinkingTest, TheLinkButtonShowsOnlyTheStoredLink) {
    startGEQ();
    setMount(4, 1);
    setMount(5, 1);
    auto* w = openGEQ(1, 5);
    ASSERT_NE(w, nullptr);
    COnOffButton* button = w->form().link_button;
    EXPECT_FALSE(button->isChecked());
    // Cancelled: the click's toggle is undone.
    button->click();
    EXPECT_FALSE(button->isChecked());
    // Shows that the first click did run the dialog, so the unchecked button is the result of a
    // cancel and not of a click that did nothing.
    ASSERT_EQ(ui.dialogs.size(), 1u);
    ui.dialogAnswers.push_back(Linking::kRightToLeft);
    button->click();
    EXPECT_EQ(link(4), 6);
    EXPECT_TRUE(button->isChecked());
    // A link set elsewhere shows too.
    setLink(4, 0);
    setLink(5, 0);
    // The window learns of a link written elsewhere through an alert, so the button can't change
    // before this delivery.
    deliverAlerts();
    EXPECT_FALSE(button->isChecked());
}

// Runs something while a dialog is "open"; a dialog that ends meanwhile answers 0, as exec would.
class DialogHookUi : public FakePlatformUi {
public:
    std::function<void()> whileDialogOpen;
    int runDialog(QDialog* dialog) override {
        bool ended = false;
        QObject::connect(dialog, &QDialog::finished, dialog, [&ended] { ended = true; });
        // The hook runs after the signal is connected and before the queued answer is taken, so a
        // dialog it closes is noticed even though an accepting answer is waiting.
        if (whileDialogOpen)
            whileDialogOpen();
        const int answer = FakePlatformUi::runDialog(dialog);
        return ended ? 0 : answer;
    }
};

// Clicks the link button of a following window and changes something while the dialog is open. If
// the dialog closes, the answer waiting in the queue must not be written as a link.
TEST_F(GEQLinkingTest, AMountChangeOfEitherRackOrAnotherRackClosesTheDialogUnanswered) {
    startGEQ();
    for (int r : {4, 5, 6})
        setMount(r, 1);
    auto* w = openGEQ(9);
    ASSERT_NE(w, nullptr);
    set(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectGEQ, 0, 11); // rack index 5
    deliverAlerts();
    GEQWindowFixture::settle(w);
    ASSERT_EQ(w->channel(), 5);
    DialogHookUi hooked;
    // From here on dialogs go to the hooked interface and not to the fixture's ui, so answers must
    // be queued there. The scope is declared after the object it points to, so it ends first.
    ScopedPlatformUi scope(&hooked);
    struct Case {
        std::function<void()> meanwhile;
        bool closes;
    };
    // The window stands on rack 5, whose pair is 4 and 5: a mount change of either closes the
    // dialog, one of rack 6 does not. The last case selects another rack: 11 stands for rack 5 and
    // 13 for rack 6, that is 2 * rack + 1.
    const Case cases[] = {{[this] { setMount(4, 2); }, true},
                          {[this] { setMount(5, 2); }, true},
                          {[this] { setMount(6, 2); }, false},
                          {[this] {
                               set(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectGEQ, 0, 13);
                               // Delivered inside the hook, so that the window changes its rack
                               // while the dialog is still open.
                               deliverAlerts();
                           },
                           true}};
    int n = 0;
    for (const Case& c : cases) {
        // Each case alters a mount or the selected rack, so mounts, links and selection are all
        // put back before the next click.
        for (int r : {4, 5, 6})
            setMount(r, 1);
        setLink(4, 0);
        setLink(5, 0);
        set(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectGEQ, 0, 11);
        deliverAlerts();
        GEQWindowFixture::settle(w);
        hooked.whileDialogOpen = c.meanwhile;
        // This answer would write 5 to the pair. A link still at 0 afterwards shows that closing
        // the dialog discarded it.
        hooked.dialogAnswers.push_back(Linking::kLeftToRight);
        w->form().link_button->click();
        EXPECT_EQ(link(4), c.closes ? 0 : 5) << n;
        // An answer that was not consumed would otherwise be given to the next case's dialog.
        hooked.dialogAnswers.clear();
        ++n;
    }
}

} // namespace
