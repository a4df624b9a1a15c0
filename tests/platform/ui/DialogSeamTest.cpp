// The closable question and the folder chooser: the desktop's own dialogs run offscreen and are
// ended by the closer's signal or by a simulated click, and the test double answers the same calls.
#include "FakePlatformUi.h"
#include "QtTestApp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

// Emits its signal when told, from whichever thread tells it.
class Changer : public QObject {
    Q_OBJECT
public:
    void change(int to) { emit changed(to); }
signals:
    void changed(int to);
};

// Ignore is not among these buttons, so a box ended by the guard below cannot pass for one that
// was answered.
const QMessageBox::StandardButtons kYesNo = QMessageBox::Yes | QMessageBox::No;

// Runs once the next modal dialog is open: after the given action, or when that never ends the
// dialog, a guard rejects it with Ignore so that a fault fails the test instead of blocking it.
void whenModalOpens(std::function<void(QWidget*)> action) {
    // The zero timer fires once an event loop runs, which is the one the modal dialog starts. This
    // must therefore be called before the blocking call that opens the dialog.
    QTimer::singleShot(0, [action] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        // The dialog is usually gone long before the guard's timer fires, perhaps during a later
        // test. The pointer is null by then and both casts give null, so the timer does nothing.
        QPointer<QWidget> guarded(modal);
        action(modal);
        QTimer::singleShot(5000, [guarded] {
            // A message box is a QDialog too, so it is tried first. Otherwise it would be rejected
            // like any dialog and could return an ordinary answer.
            if (auto* box = qobject_cast<QMessageBox*>(guarded.data()))
                box->done(QMessageBox::Ignore);
            else if (auto* dialog = qobject_cast<QDialog*>(guarded.data()))
                dialog->reject();
        });
    });
}

// Asks through the desktop's own dialogs: installing null takes away any double for the length of
// the call, and the previous one is put back before the answer is returned. The call blocks until
// the box ends, so whatever ends it must be set up with whenModalOpens first.
PlatformUi::ClosableAnswer askDesktop(QObject* closer, const char* signal,
                                      QMessageBox::StandardButton escape = QMessageBox::No) {
    PlatformUi* previous = PlatformUi::install(nullptr);
    const PlatformUi::ClosableAnswer answer = PlatformUi::current().questionWithCloser(
        QMessageBox::Question, nullptr, QStringLiteral("Confirmation"), QStringLiteral("Change it?"), kYesNo,
        QMessageBox::No, escape, closer, signal);
    PlatformUi::install(previous);
    return answer;
}

TEST(ClosableQuestion, TheCloserSignalEndsTheOpenBoxUnanswered) {
    testApp();
    Changer changer;
    // The signal is emitted on the same thread, from inside the box's own event loop.
    whenModalOpens([&changer](QWidget*) { changer.change(3); });
    const PlatformUi::ClosableAnswer answer = askDesktop(&changer, SIGNAL(changed(int)));
    EXPECT_TRUE(answer.closed);
    // A closed box reports the escape button, which askDesktop sets to No unless told otherwise.
    EXPECT_EQ(answer.button, QMessageBox::No);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(ClosableQuestion, ASignalFromAnotherThreadEndsTheBox) {
    testApp();
    Changer changer;
    // Declared outside the action, since the thread must outlive the lambda that starts it and be
    // joined at the end of the test.
    std::thread worker;
    whenModalOpens(
        [&changer, &worker](QWidget*) { worker = std::thread([&changer] { changer.change(1); }); });
    // The signal is named here without the SIGNAL macro, and the box must accept this spelling as
    // well.
    const PlatformUi::ClosableAnswer answer = askDesktop(&changer, "changed(int)");
    // The box may end while the worker is still returning from the emit. Joining keeps the changer
    // alive until then, and destroying a thread that was not joined would end the program.
    worker.join();
    EXPECT_TRUE(answer.closed);
    EXPECT_EQ(answer.button, QMessageBox::No);
}

TEST(ClosableQuestion, ACloserDestroyedWhileOpenEndsTheBox) {
    testApp();
    // Created on the heap because the action deletes it while the box is open. It must not be
    // touched or deleted after the call.
    auto* changer = new Changer;
    whenModalOpens([changer](QWidget*) { delete changer; });
    const PlatformUi::ClosableAnswer answer =
        askDesktop(changer, SIGNAL(changed(int)), QMessageBox::NoButton);
    EXPECT_TRUE(answer.closed);
    EXPECT_EQ(answer.button, QMessageBox::No) << "without an escape button the No answer";
}

TEST(ClosableQuestion, TheUsersAnswerWhenTheCloserStaysQuiet) {
    testApp();
    struct Case {
        bool withCloser;
        const char* signal;
    };
    // Three ways for the closer to have no effect: it does not emit while the box is open, it
    // lacks the named signal, or there is no closer. In each case the box must stay open for the
    // click.
    for (const Case& c : {Case{true, SIGNAL(changed(int))}, Case{true, SIGNAL(noSuchSignal())},
                          Case{false, SIGNAL(changed(int))}}) {
        Changer changer;
        whenModalOpens([](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            // The click ends the box with Yes, which is neither the default nor the escape button,
            // so the answer can only come from the click.
            box->button(QMessageBox::Yes)->click();
        });
        const PlatformUi::ClosableAnswer answer = askDesktop(c.withCloser ? &changer : nullptr, c.signal);
        EXPECT_FALSE(answer.closed) << c.signal;
        EXPECT_EQ(answer.button, QMessageBox::Yes) << c.signal;
        changer.change(2); // after the box has gone: nothing to close
    }
}

// The window a question belongs to can go while the question is open (closed by a message from
// the console, or by loading a file): the box, its child, goes with it and the question ends
// unanswered instead of running on in a freed box.
TEST(ClosableQuestion, AParentDestroyedWhileOpenEndsTheBox) {
    testApp();
    // Done by hand here because askDesktop gives the box no parent.
    PlatformUi* previous = PlatformUi::install(nullptr);
    for (bool closable : {true, false}) {
        // The action deletes this window while the box, its child, is open, so nothing after the
        // question may use it.
        auto* parent = new QWidget;
        parent->show();
        whenModalOpens([parent](QWidget*) { delete parent; });
        if (closable) {
            // The parent is also the closer, but with a signal it lacks. No signal can end the
            // box, only the destruction of the window.
            const PlatformUi::ClosableAnswer answer = PlatformUi::current().questionWithCloser(
                QMessageBox::Question, parent, QStringLiteral("Confirmation"), QStringLiteral("Change it?"),
                kYesNo, QMessageBox::No, QMessageBox::No, parent, SIGNAL(noSuchSignal()));
            EXPECT_TRUE(answer.closed);
            EXPECT_EQ(answer.button, QMessageBox::No);
        } else {
            // The plain call has no closed flag, so the escape button is its only sign that nobody
            // answered.
            EXPECT_EQ(PlatformUi::current().messageBox(
                          QMessageBox::Question, parent, QStringLiteral("Confirmation"),
                          QStringLiteral("Change it?"), kYesNo, QMessageBox::No, QMessageBox::No),
                      QMessageBox::No);
        }
        // Neither way of asking may leave a modal window behind, since it would block the next
        // round.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    PlatformUi::install(previous);
}

TEST(ClosableQuestion, ClosedAnswerPrefersEscapeThenNoThenCancel) {
    struct Case {
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton escape;
        QMessageBox::StandardButton expected;
    };
    // A given escape button wins even when it is Yes. Without one, No comes before Cancel. A box
    // with only Ok gives NoButton, so a closed box is not taken for an agreement.
    const Case cases[] = {
        {kYesNo, QMessageBox::Yes, QMessageBox::Yes},
        {kYesNo, QMessageBox::NoButton, QMessageBox::No},
        {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton, QMessageBox::Cancel},
        {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::NoButton, QMessageBox::No},
        {QMessageBox::Ok, QMessageBox::NoButton, QMessageBox::NoButton},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlatformUi::closedButton(c.buttons, c.escape), c.expected) << int(c.buttons);
}

TEST(ClosableQuestion, TheDoubleAnswersRecordsAndIsClosedByTheSignal) {
    testApp();
    FakePlatformUi fake;
    // From here on current() leads to the double, so the calls below open no window and return at
    // once.
    ScopedPlatformUi scope(&fake);
    Changer changer;
    auto ask = [&changer](const char* signal) {
        return PlatformUi::current().questionWithCloser(
            QMessageBox::Question, nullptr, QStringLiteral("Confirmation"), QStringLiteral("Go?"), kYesNo,
            QMessageBox::No, QMessageBox::No, &changer, signal);
    };

    // Answers are taken from the front: the first question gets Yes, the second is closed as if by
    // its closer.
    fake.boxAnswers = {QMessageBox::Yes, FakePlatformUi::kClosedByCloser};
    PlatformUi::ClosableAnswer answer = ask(SIGNAL(changed(int)));
    EXPECT_FALSE(answer.closed);
    EXPECT_EQ(answer.button, QMessageBox::Yes);
    answer = ask(SIGNAL(changed(int)));
    EXPECT_TRUE(answer.closed) << "a queued close";
    EXPECT_EQ(answer.button, QMessageBox::No);

    // What happens while the box is open decides it: the closer's signal closes it, and the
    // queued answer stays for the next box.
    fake.boxAnswers = {QMessageBox::Yes};
    // Runs while the double's box counts as open, in place of the modal loop the desktop's box
    // has.
    fake.whileClosableBoxOpen = [&changer] { changer.change(5); };
    answer = ask(SIGNAL(changed(int)));
    EXPECT_TRUE(answer.closed);
    EXPECT_EQ(answer.button, QMessageBox::No);
    // The signal decided this box, so the queued Yes was not used up.
    EXPECT_EQ(fake.boxAnswers.size(), 1u);

    // The Yes left over from the box before answers this one.
    answer = ask(SIGNAL(unknown()));
    EXPECT_FALSE(answer.closed) << "a signal the closer lacks never closes";
    EXPECT_EQ(answer.button, QMessageBox::Yes);

    // One record for each of the four questions, in the order asked. The last one named a signal
    // the closer lacks, so it is the one not watched.
    ASSERT_EQ(fake.closableBoxes.size(), 4u);
    EXPECT_EQ(fake.closableBoxes[0].box.title, QStringLiteral("Confirmation"));
    EXPECT_EQ(fake.closableBoxes[0].closer.data(), &changer);
    EXPECT_TRUE(fake.closableBoxes[0].closerWatched);
    EXPECT_FALSE(fake.closableBoxes[3].closerWatched);
    EXPECT_TRUE(fake.boxes.empty()) << "closable boxes are recorded apart from plain ones";
}

TEST(FolderChooser, TheDesktopDialogAnswersTheChosenFolderOrNothing) {
    testApp();
    // Two different folders, so that an answer that merely repeats the start folder fails.
    QTemporaryDir start;
    QTemporaryDir chosen;
    ASSERT_TRUE(start.isValid() && chosen.isValid());
    // No double may be installed at this point, because the test needs the desktop's dialog. As
    // there was none, nothing has to be put back at the end.
    ASSERT_EQ(PlatformUi::install(nullptr), nullptr);

    whenModalOpens([&chosen](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Export To"));
        EXPECT_TRUE(dialog->testOption(QFileDialog::ShowDirsOnly));
        // Nothing is selected in the dialog, so accepting it answers the folder it is showing.
        dialog->setDirectory(chosen.path());
        // accept is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    // Compared as QDir and not as text, so a different spelling of the same folder still matches.
    EXPECT_EQ(QDir(PlatformUi::current().chooseFolder(nullptr, QStringLiteral("Export To"), start.path())),
              QDir(chosen.path()));

    // A rejected dialog answers an empty path, which is how a caller tells a cancel from a choice.
    whenModalOpens([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_TRUE(
        PlatformUi::current().chooseFolder(nullptr, QStringLiteral("Export To"), start.path()).isEmpty());
}

TEST(FolderChooser, TheDoubleAnswersFromItsQueueAndRecords) {
    testApp();
    FakePlatformUi fake;
    ScopedPlatformUi scope(&fake);
    QWidget parent;
    // One answer for two calls, so the second call finds the queue empty.
    fake.folderAnswers = {QStringLiteral("/tmp/lists")};
    EXPECT_EQ(
        PlatformUi::current().chooseFolder(&parent, QStringLiteral("Export To"), QStringLiteral("/home")),
        QStringLiteral("/tmp/lists"));
    EXPECT_TRUE(PlatformUi::current().chooseFolder(nullptr, QStringLiteral("Again"), QString()).isEmpty())
        << "an empty queue cancels";
    ASSERT_EQ(fake.folderDialogs.size(), 2u);
    EXPECT_EQ(fake.folderDialogs[0].parent.data(), &parent);
    EXPECT_EQ(fake.folderDialogs[0].caption, QStringLiteral("Export To"));
    EXPECT_EQ(fake.folderDialogs[0].startPath, QStringLiteral("/home"));
    // The second call had no parent. The double notes this apart from the pointer itself.
    EXPECT_FALSE(fake.folderDialogs[1].hadParent);
}

// A question whose title is longer than its text: the box holds the width asked for, whatever its
// text needs, and still answers the button pressed; the double records the width.
TEST(SizedMessageBox, TheBoxIsAtLeastTheWidthAskedAndAnswersTheButtonPressed) {
    testApp();
    PlatformUi* previous = PlatformUi::install(nullptr);
    struct Case {
        int minimumWidth;
        QMessageBox::StandardButton pressed;
    };
    // Each width goes with a different button, so a fixed answer could not pass both rounds.
    for (const Case& c : {Case{256, QMessageBox::Ok}, Case{420, QMessageBox::Cancel}}) {
        SCOPED_TRACE(c.minimumWidth);
        int shownWidth = 0;
        whenModalOpens([&shownWidth, c](QWidget* modal) {
            // The width is read while the box is shown, because the box is gone once the call
            // returns.
            shownWidth = modal->width();
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            box->button(c.pressed)->click();
        });
        EXPECT_EQ(PlatformUi::current().messageBoxWithMinimumWidth(
                      QMessageBox::Information, nullptr, QStringLiteral("MIX SEND [ CH 5 : to MIX 3 ]"),
                      QStringLiteral("Ok?"), QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel,
                      QMessageBox::Cancel, c.minimumWidth),
                  c.pressed);
        // At least and not exactly: the title or the text may need more than the width asked for.
        EXPECT_GE(shownWidth, c.minimumWidth);
    }
    // The desktop half ends here, and what was installed before is restored before the double
    // takes over.
    PlatformUi::install(previous);

    FakePlatformUi fake;
    ScopedPlatformUi scope(&fake);
    fake.boxAnswers = {QMessageBox::Ok};
    EXPECT_EQ(PlatformUi::current().messageBoxWithMinimumWidth(
                  QMessageBox::Information, nullptr, QStringLiteral("t"), QStringLiteral("x"),
                  QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel, QMessageBox::Cancel, 256),
              QMessageBox::Ok);
    // The queue is empty by now, and the box answers Ok, the only button it has.
    EXPECT_EQ(PlatformUi::current().messageBox(QMessageBox::Information, nullptr, QStringLiteral("t"),
                                               QStringLiteral("x"), QMessageBox::Ok, QMessageBox::Ok,
                                               QMessageBox::Ok),
              QMessageBox::Ok);
    ASSERT_EQ(fake.boxes.size(), 2u);
    EXPECT_EQ(fake.boxes[0].minimumWidth, 256);
    // A plain box is recorded with width 0, which tells it apart from one that asked for a width.
    EXPECT_EQ(fake.boxes[1].minimumWidth, 0);
}

// A box with a short text ("Read only") is still as wide as its title needs: the window manager
// never cuts "Error" to "E...", whichever way the box is asked.
TEST(SizedMessageBox, EveryBoxHoldsItsTitleWhole) {
    testApp();
    PlatformUi* previous = PlatformUi::install(nullptr);
    // Much longer than the texts below, so a box sized by its text alone would be too narrow.
    const QString title = QStringLiteral("Error in the scene list");
    using Ask = std::function<void()>;
    const Ask asks[] = {
        [&] {
            PlatformUi::current().messageBox(QMessageBox::Critical, nullptr, title,
                                             QStringLiteral("Read only"), QMessageBox::Ok, QMessageBox::Ok,
                                             QMessageBox::Ok);
        },
        [&] {
            // The 10 asked for is far less than the title needs, so the title's width has to win
            // over the minimum.
            PlatformUi::current().messageBoxWithMinimumWidth(QMessageBox::Critical, nullptr, title,
                                                             QStringLiteral("Read only"), QMessageBox::Ok,
                                                             QMessageBox::Ok, QMessageBox::Ok, 10);
        },
        [&] {
            // Neither a closer nor a signal is given. The box then acts as an ordinary question
            // and stays open until it is closed below.
            PlatformUi::current().questionWithCloser(QMessageBox::Question, nullptr, title,
                                                     QStringLiteral("x"), kYesNo, QMessageBox::No,
                                                     QMessageBox::No, nullptr, nullptr);
        },
    };
    for (const Ask& ask : asks) {
        int shownWidth = 0;
        whenModalOpens([&shownWidth](QWidget* modal) {
            shownWidth = modal->width();
            // A message box can be closed this way only if it has an escape button, and each call
            // above names one.
            modal->close();
        });
        ask();
        // The same function that measures the title sets the bound, so the check follows the font
        // in use.
        EXPECT_GE(shownWidth, PlatformUi::widthForTitle(nullptr, title));
    }
    PlatformUi::install(previous);
}

// A box asked without a title shows the program's, never the program's file name, whichever way
// it is asked; a title of its own stays. The double records the title the desktop's box shows.
TEST(UntitledBox, TakesTheProgramsTitle) {
    testApp();
    using Ask = std::function<void(const QString& title)>;
    // The order matters for the checks at the end: the double files the first two ways under boxes
    // and the third under closableBoxes.
    const Ask asks[] = {
        [](const QString& title) {
            PlatformUi::current().messageBox(QMessageBox::Warning, nullptr, title, QStringLiteral("x"),
                                             QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
        },
        [](const QString& title) {
            PlatformUi::current().messageBoxWithMinimumWidth(QMessageBox::Warning, nullptr, title,
                                                             QStringLiteral("x"), QMessageBox::Ok,
                                                             QMessageBox::Ok, QMessageBox::Ok, 100);
        },
        [](const QString& title) {
            PlatformUi::current().questionWithCloser(QMessageBox::Question, nullptr, title,
                                                     QStringLiteral("x"), kYesNo, QMessageBox::No,
                                                     QMessageBox::No, nullptr, nullptr);
        },
    };
    struct Case {
        QString asked, shown;
    };
    // The untitled case comes first and the titled one second. The checks on the double's records
    // rely on this order.
    const Case cases[] = {{QString(), QStringLiteral("K9RX V3")},
                          {QStringLiteral("Error"), QStringLiteral("Error")}};
    PlatformUi* previous = PlatformUi::install(nullptr);
    for (const Ask& ask : asks)
        for (const Case& c : cases) {
            QString shown;
            whenModalOpens([&shown](QWidget* modal) {
                // Read while the box is open, since this is the title a user would see.
                shown = modal->windowTitle();
                // Any answer will do here, the box only has to end so that the loop can go on.
                qobject_cast<QDialog*>(modal)->reject();
            });
            ask(c.asked);
            EXPECT_EQ(shown, c.shown);
        }
    PlatformUi::install(previous);

    FakePlatformUi fake;
    ScopedPlatformUi scope(&fake);
    // Runs in the same order as the desktop half, both cases for each way of asking, so each list
    // of records alternates between untitled and titled.
    for (const Ask& ask : asks)
        for (const Case& c : cases)
            ask(c.asked);
    // Three ways with two cases each make 6 records, 4 of them plain and 2 closable.
    ASSERT_EQ(fake.boxes.size() + fake.closableBoxes.size(), 6u);
    // An even index is an untitled box and an odd one is titled "Error". For example, record 2 is
    // the untitled box of the second way and must show "K9RX V3".
    for (std::size_t i = 0; i < fake.boxes.size(); ++i)
        EXPECT_EQ(fake.boxes[i].title, cases[i % 2].shown);
    for (std::size_t i = 0; i < fake.closableBoxes.size(); ++i)
        EXPECT_EQ(fake.closableBoxes[i].box.title, cases[i % 2].shown);
}

} // namespace

#include "DialogSeamTest.moc"
