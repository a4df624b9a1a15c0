// The Re-Synchronize editor running real synchronisations against the simulated console on a
// simulated clock: titles, a partial run, stop and failed runs.
#include "AskUser2SyncIEditorExtensions.h"
#include "FakePlatformUi.h"
#include "MemIds.h"
#include "PreferenceIds.h"
#include "SyncTestSupport.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

using namespace synctest;

// Drives the editor through whole runs while a zero-interval timer plays the user. A test sets
// preferences or flags and calls execute(), whose modal windows keep the event loop turning, so
// the timer's slot can answer the form, note the progress title and press Stop. What the slot saw
// is left in formAnswered and title, which the test checks afterwards with the message boxes the
// fake UI collected. Flags must be set before execute(), as nothing returns to the test until the
// run has ended.
class ReSynchronizeRunTest : public SyncTest {
protected:
    void SetUp() override {
        SyncTest::SetUp();
        editor = new AskUser2SyncIEditorExtensions(nullptr, nullptr, Qt::Dialog);
        ASSERT_EQ(editor->EX_postInitialize(api.get()), 0);
        // Watches the modal windows: answers the form, notes the progress dialog's title and
        // presses Stop when asked to.
        watcher.setInterval(0);
        QObject::connect(&watcher, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* form = qobject_cast<askUser2Sync*>(modal)) {
                // The timer can fire again while the form is still the active modal window, so the
                // flag keeps OK from being clicked twice.
                if (!formAnswered) {
                    formAnswered = true;
                    if (upload)
                        QTest::mouseClick(form->pc2console_item, Qt::LeftButton);
                    form->ok_item->click();
                }
            } else if (auto* progress = qobject_cast<QProgressDialog*>(modal)) {
                // Stays empty if no progress dialog was ever the active modal window, so a
                // non-empty title also proves that one came up.
                title = progress->windowTitle();
                if (pressStop)
                    for (QPushButton* button : progress->findChildren<QPushButton*>())
                        if (button->text() == QStringLiteral("Stop"))
                            button->click();
            }
        });
        watcher.start();
    }
    void TearDown() override {
        // Stopped first, so that no slot runs while the editor is being taken down.
        watcher.stop();
        // The pointer is null when the editor already went away by itself, and deleting null does
        // nothing.
        delete editor.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SyncTest::TearDown();
    }
    // Runs the editor to its end; true when it went away afterwards.
    bool execute() {
        EXPECT_EQ(editor->EX_execute(), 0);
        // Delivers a pending deleteLater() now; the QPointer turns null only once the editor is
        // really destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return editor.isNull();
    }

    FakePlatformUi ui;
    // Declared after ui because it holds its address: members are destroyed in reverse order, so
    // ui outlives it.
    ScopedPlatformUi scopedUi{&ui};
    QPointer<AskUser2SyncIEditorExtensions> editor;
    QTimer watcher;
    bool formAnswered = false;
    bool upload = false;
    bool pressStop = false;
    QString title;
};

TEST_F(ReSynchronizeRunTest, AWholeDownloadWithLibrariesCompletes) {
    prefs.setProperty(NS_Prefs::kSyncAllLibraries, 1);
    prefs.setProperty(NS_Prefs::kSyncDirection, 0);
    EXPECT_TRUE(execute());
    EXPECT_TRUE(formAnswered);
    EXPECT_EQ(title, QStringLiteral("K9RX V3 - Synchronization (console->pc)"));
    EXPECT_TRUE(ui.boxes.empty()) << (ui.boxes.empty() ? std::string() : ui.boxes[0].text.toStdString());
    EXPECT_TRUE(differences().isEmpty());
}

TEST_F(ReSynchronizeRunTest, APartialUploadSaysSoAndAsksNothing) {
    QMap<int, QBitArray> selection;
    selection.insert(0, QBitArray(1, false));
    // The selection's address travels as an integer, so the map must stay alive until execute()
    // has returned.
    editor->setrecall_selective(reinterpret_cast<quintptr>(&selection));
    // The fixture's own upload flag would have no effect here, since it is read only when the form
    // appears.
    editor->setrecall_upload(true);
    EXPECT_TRUE(execute());
    EXPECT_FALSE(formAnswered);
    EXPECT_EQ(title, QStringLiteral("K9RX V3 - Partial Synchronization (pc->console)"));
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ReSynchronizeRunTest, StopEndsTheRunWithoutAMessage) {
    pressStop = true;
    EXPECT_TRUE(execute());
    // Without this, a run that never showed its dialog would pass as a stopped one.
    EXPECT_FALSE(title.isEmpty());
    EXPECT_TRUE(ui.boxes.empty());
}

struct FailingConsole {
    const char* name;
    bool upload;
    // Sets the console up to fail the run.
    void (*prepare)(SimulatedConsole&);
    const char* reason;
};

class ReSynchronizeFailureTest : public ReSynchronizeRunTest,
                                 public ::testing::WithParamInterface<FailingConsole> {};

// A failed run must end, close its dialog, say why and let the editor go.
TEST_P(ReSynchronizeFailureTest, EndsWithItsReasonAndTheEditorGoes) {
    const FailingConsole c = GetParam();
    upload = c.upload;
    c.prepare(console());
    QPointer<QProgressDialog> dialog;
    // A second slot on the same timer, keeping the first dialog the editor reports. It refers to a
    // local, which is sound because TearDown stops the timer before it delivers events.
    QObject::connect(&watcher, &QTimer::timeout, [this, &dialog] {
        if (!dialog && editor)
            dialog = editor->progressDialog();
    });

    EXPECT_TRUE(execute());

    EXPECT_FALSE(title.isEmpty());
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
    // Must be an ASSERT, as the checks below index the first box.
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(ui.boxes[0].text.contains(QString::fromUtf8(c.reason))) << ui.boxes[0].text.toStdString();
    EXPECT_FALSE(api->synchronisationRunning());
}

// The last argument names each case by its name field, giving for example
// Consoles/ReSynchronizeFailureTest.EndsWithItsReasonAndTheEditorGoes/Silent, so names must be
// unique and hold only characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    Consoles, ReSynchronizeFailureTest,
    ::testing::Values(FailingConsole{"Silent", false,
                                     [](SimulatedConsole& console) { console.setSilent(true); },
                                     "Please ensure that your cables are connected."},
                      FailingConsole{"Busy", true,
                                     [](SimulatedConsole& console) {
                                         console.setValue(elem::kConsoleInfo,
                                                          param::kConsoleInfo::kLoadingStatus, 0, 0x400000);
                                     },
                                     "Console is busy. Please try again later."}),
    [](const ::testing::TestParamInfo<FailingConsole>& info) { return std::string(info.param.name); });

} // namespace
