// The Re-Synchronize editor over a memory interface whose run is scripted: the form's states from
// the preferences, the codec and the model; the preferences OK writes; the progress dialog, the
// progress coalescing, stop and the failure texts.
#include "AskUser2SyncIEditorExtensions.h"
#include "CMarshallDispatcher.h"
#include "FakeMemAPI.h"
#include "FakePlatformUi.h"
#include "IClientServices.h"
#include "IPrefsQuery.h"
#include "KCodec.h"
#include "KGuidConversion.h"
#include "PreferenceIds.h"
#include "QtTestApp.h"
#include "Screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLayout>
#include <QMainWindow>
#include <QMap>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

// Runs the Re-Synchronize editor without a console, against a memory interface that records each
// requested run and lets the test script what happens during it. A test sets preferences, codec
// and model first, because the form takes its state when make() attaches the editor. It then
// queues an answer if the form will open, and calls executeAndGone(). The scripted onRun executes
// inside the editor's EX_execute() with the progress dialog alive, which is where tests report
// progress, abort or press Stop. The editor deletes itself afterwards, so the fixture holds it
// only through a QPointer.
class MapPrefs : public IPrefsQuery {
public:
    // An id that was not set gives an invalid QVariant, which converts to 0; tests that skip
    // setPrefs() run with that.
    QVariant getProperty(int number) override { return values.value(number); }
    // Each write is logged as well as stored, repeats included. setPrefs() assigns the map
    // directly, so the log holds only what the editor wrote.
    void setProperty(int number, const QVariant& value) override {
        values.insert(number, value);
        written.append(number);
    }
    QMap<int, QVariant> values;
    QList<int> written;
};

class Services : public IClientServices {
public:
    // setCentralWidget() gives the window ownership of workspace, so it goes with main and must
    // not be deleted separately.
    Services() { main.setCentralWidget(workspace = new QWidget); }
    // Hands out the central widget, not the window around it, while the recorded runs check that
    // the progress dialog's parent is the window itself.
    std::int32_t CS_mainWidget(QWidget** out) override {
        if (!out)
            return kE_FAIL;
        *out = workspace;
        return 0;
    }
    std::int32_t CS_openEditor(const QUuid&, int, QWidget**, const QRect*, bool) override { return kE_FAIL; }
    std::int32_t CS_closeEditor(QWidget*) override { return kE_FAIL; }
    std::int32_t CS_reopenDefaultEditors(bool) override { return kE_FAIL; }
    // Clearing codec makes the codec query answer null, which is how a form case disables the
    // fast-sync box even though the preference allows it.
    void* CS_queryInterface(const QUuid& iid) override {
        if (!codec || iid != toQUuid(KICodec::guid))
            return nullptr;
        return Default_Codec_Factory(nullptr);
    }
    bool codec = true;
    QMainWindow main;
    QWidget* workspace = nullptr;
};

// Copies what a run was given, including facts read from the dialog, because the dialog is gone by
// the time the test looks.
struct RunCall {
    void* context;
    bool upload;
    unsigned flags;
    QString title;
    bool dialogParentIsMain;
};

class SyncMemAPI : public FakeMemAPI {
public:
    IPrefsQuery* MAPI_prefs() override { return &prefs; }
    IClientServices* MAPI_cs() override { return &services; }
    int MAPI_getModelType(int*) override { return model; }
    // The text carries the code, so a message box shows exactly which code the editor looked up.
    int32_t MAPI_translateErrorCode(int code, QString* text) override {
        *text = QStringLiteral("text of %1").arg(code);
        return 0;
    }
    // Records the call before handing over to onRun, so the run counts even while it is still
    // going; a second run started from inside would show up as another record. The result of onRun
    // becomes the result of the run, and without a script the run succeeds with 0. The checks on
    // the abort word and the dialog therefore apply to every test that reaches a run.
    int32_t MAPI_totalRecallEx(void* context, bool upload, unsigned flags, IMPClientProgressHandler*,
                               int* abort, QProgressDialog* dialog) override {
        runs.push_back(
            {context, upload, flags, dialog->windowTitle(), dialog->parentWidget() == &services.main});
        EXPECT_EQ(*abort, 0);
        EXPECT_EQ(dialog->labelText(), QString());
        EXPECT_EQ(dialog->minimumWidth(), 360);
        return onRun ? onRun(dialog) : 0;
    }
    MapPrefs prefs;
    Services services;
    int model = 2;
    std::vector<RunCall> runs;
    std::function<int(QProgressDialog*)> onRun;
};

// Counts the progress updates that reach the GUI thread.
class CountingEditor : public AskUser2SyncIEditorExtensions {
public:
    using AskUser2SyncIEditorExtensions::AskUser2SyncIEditorExtensions;
    // Counts, then forwards to the base class, so the dialog is still updated as usual.
    void handle_MPProgress() override {
        ++updates;
        AskUser2SyncIEditorExtensions::handle_MPProgress();
    }
    int updates = 0;
};

class AskUser2SyncTest : public ::testing::Test {
protected:
    void SetUp() override { testApp(); }
    // Removes an editor that was never executed, as in the form tests. After a run the QPointer is
    // already null and the delete does nothing. Remaining deferred deletions are flushed while api
    // and ui still exist.
    void TearDown() override {
        delete editor.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The editor is a child of the fixture's main window. The returned pointer is valid only until
    // the editor deletes itself after a run.
    CountingEditor* make() {
        editor = new CountingEditor(nullptr, &api.services.main, Qt::Dialog);
        EXPECT_EQ(editor->EX_postInitialize(&api), 0);
        return editor.data();
    }
    void setPrefs(int allowed, int chosen, int libraries, int direction, int stageBox) {
        api.prefs.values = {{NS_Prefs::kFastSyncAllowed, allowed},
                            {NS_Prefs::kFastSyncChosen, chosen},
                            {NS_Prefs::kSyncAllLibraries, libraries},
                            {NS_Prefs::kSyncDirection, direction},
                            {NS_Prefs::kStageBoxSetup, stageBox}};
    }
    // Answers the form when it runs: OK or Cancel, after an optional change.
    void answerForm(bool ok, std::function<void(askUser2Sync*)> change = {}) {
        // The timer can fire only when an event loop runs, which is the form's own modal loop
        // inside EX_execute(). So answerForm() has to be called before executeAndGone(). The
        // lambda copies ok and change because answerForm() has returned by then.
        QTimer::singleShot(0, [ok, change] {
            auto* form = qobject_cast<askUser2Sync*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            if (change)
                change(form);
            QTest::mouseClick(ok ? form->ok_item : form->cancel_item, Qt::LeftButton);
        });
    }
    // Runs the editor and reports whether it deleted itself afterwards.
    bool executeAndGone() {
        // EX_execute() must answer 0 on every path, also after a cancel or a failed run. The
        // editor's deleteLater() takes effect only when the deferred deletions are sent, and that
        // clears the QPointer; after a true result the editor must not be touched.
        EXPECT_EQ(editor->EX_execute(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return editor.isNull();
    }

    // Members are constructed in the order of declaration, and api contains a QMainWindow, which
    // needs the application object. SetUp() would be too late, since it runs after the whole
    // fixture is built.
    const bool appReady = (testApp(), true); // before any widget of the fixture
    CMarshallDispatcher dispatcher;
    SyncMemAPI api;
    FakePlatformUi ui;
    ScopedPlatformUi scoped{&ui};
    QPointer<CountingEditor> editor;
};

// One row: five preference values, the codec switch and the model, followed by the seven states
// expected of the form.
struct FormCase {
    int allowed, chosen, libraries, direction, stageBox;
    bool codec;
    int model;
    // expected
    bool fastEnabled, fastChecked, librariesChecked, upload, stageVisible, stageEnabled, stageChecked;
};

class AskUser2SyncFormTest : public AskUser2SyncTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(AskUser2SyncFormTest, BoxesFollowPreferencesCodecAndModel) {
    const FormCase& c = GetParam();
    setPrefs(c.allowed, c.chosen, c.libraries, c.direction, c.stageBox);
    api.services.codec = c.codec;
    api.model = c.model;
    make();
    EXPECT_EQ(editor->size(), QSize(432, 150));
    EXPECT_EQ(editor->minimumSize(), editor->maximumSize());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Re-Synchronize"));
    EXPECT_EQ(editor->fastsync_item->isEnabled(), c.fastEnabled);
    EXPECT_EQ(editor->fastsync_item->isChecked(), c.fastChecked);
    EXPECT_EQ(editor->allLibs_item->isChecked(), c.librariesChecked);
    EXPECT_EQ(editor->pc2console_item->isChecked(), c.upload);
    EXPECT_EQ(editor->console2pc_item->isChecked(), !c.upload);
    // The form is not shown in this test, so isVisible() would be false for every box.
    // isVisibleTo() tells whether the box would appear once the editor does.
    EXPECT_EQ(editor->stageBoxSetup_item->isVisibleTo(editor), c.stageVisible);
    EXPECT_EQ(editor->stageBoxSetup_item->isEnabled(), c.stageEnabled);
    EXPECT_EQ(editor->stageBoxSetup_item->isChecked(), c.stageChecked);
    EXPECT_EQ(editor->EX_postInitialize(&api), kE_FAIL) << "bound once";
    EXPECT_EQ(editor->ppd_save(nullptr), kE_FAIL);

    // A download forces the stage-box setup in; the upload choice comes back with the upload.
    QTest::mouseClick(editor->console2pc_item, Qt::LeftButton);
    EXPECT_TRUE(editor->stageBoxSetup_item->isChecked());
    EXPECT_FALSE(editor->stageBoxSetup_item->isEnabled());
    QTest::mouseClick(editor->pc2console_item, Qt::LeftButton);
    EXPECT_TRUE(editor->stageBoxSetup_item->isEnabled());
    // A form that began as an upload returns to its first state. One that began as a download
    // showed a forced tick, which now gives way to the preference: in the last case stageBox is 0,
    // so the box goes from ticked to clear.
    EXPECT_EQ(editor->stageBoxSetup_item->isChecked(), c.upload ? c.stageChecked : c.stageBox != 0);
}

// Every box shows its whole text inside its group and the fixed dialog, in whatever font the
// platform gives ("Stage Box Setup" is the longest).
TEST_F(AskUser2SyncTest, EveryTextFitsWithinTheFixedDialog) {
    setPrefs(1, 1, 1, 1, 1);
    api.model = 2;
    make();
    editor->show();
    // Applies the layout at once, so that the sizes measured below are final and do not wait for a
    // layout event.
    editor->layout()->activate();
    ASSERT_TRUE(editor->stageBoxSetup_item->isVisible());
    EXPECT_EQ(editor->size(), QSize(432, 150));
    for (QAbstractButton* button : editor->findChildren<QAbstractButton*>()) {
        const std::string text = button->text().toStdString();
        // A push button's size hint includes padding chosen by the style, so only its text plus 8
        // pixels is required. For check boxes and radio buttons the hint is used, as it covers the
        // indicator next to the text.
        const int needed = qobject_cast<QPushButton*>(button)
                               ? button->fontMetrics().horizontalAdvance(button->text()) + 8
                               : button->sizeHint().width();
        EXPECT_GE(button->width(), needed) << text;
        // A button's geometry is relative to its parent, so it is mapped into the editor's
        // coordinates here. The group check below can use the geometry as it is, since the group
        // is that parent.
        EXPECT_TRUE(editor->rect().contains(QRect(button->mapTo(editor, QPoint(0, 0)), button->size())))
            << text;
        if (auto* group = qobject_cast<QGroupBox*>(button->parentWidget())) {
            EXPECT_TRUE(group->contentsRect().contains(button->geometry())) << text;
        }
    }
    EXPECT_FALSE(K9Screenshot::save(editor, QStringLiteral("master_resynchronize_form")).isEmpty());
    editor->hide();
}

// In the third row fast sync is allowed but the codec is missing, so the box is disabled. Model 1
// hides the stage box there, yet its enabled and ticked states still follow the upload and the
// preference.
INSTANTIATE_TEST_SUITE_P(
    Cases, AskUser2SyncFormTest,
    ::testing::Values(
        // defaults, stage-box model, download
        FormCase{1, 1, 1, 0, 1, true, 2, true, true, true, false, true, false, true},
        // fast sync not allowed: disabled but still showing the choice; an upload without stage box
        FormCase{0, 1, 1, 1, 0, true, 2, false, true, true, true, true, true, false},
        // no codec; another model hides the stage box
        FormCase{1, 0, 0, 1, 1, false, 1, false, false, false, true, false, true, true},
        FormCase{1, 1, 1, 0, 0, true, 0, true, true, true, false, false, false, true}));

struct WriteCase {
    int model;
    bool upload;
    bool ok;
    // Must be in ascending order of id, because the test sorts the actual writes before comparing.
    QList<int> written;
};

class AskUser2SyncWriteTest : public AskUser2SyncTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(AskUser2SyncWriteTest, OkWritesTheChoicesCancelNothing) {
    const WriteCase& c = GetParam();
    setPrefs(1, 1, 1, 0, 1);
    api.model = c.model;
    make();
    answerForm(c.ok, [&](askUser2Sync* form) {
        // Every row starts as a download. Switching to upload has to come before the stage box is
        // cleared, because the switch brings back the preferred choice, 1 here, and would undo an
        // earlier change.
        if (c.upload)
            QTest::mouseClick(form->pc2console_item, Qt::LeftButton);
        form->allLibs_item->setChecked(false);
        if (c.upload)
            form->stageBoxSetup_item->setChecked(false);
    });
    EXPECT_TRUE(executeAndGone()) << "the editor deletes itself in every case";
    // The order of the writes does not matter, but their number does: an id written twice would
    // still make the lists differ.
    std::sort(api.prefs.written.begin(), api.prefs.written.end());
    EXPECT_EQ(api.prefs.written, c.written);
    EXPECT_EQ(api.runs.size(), c.ok ? 1u : 0u);
    // After a cancel there is no run, so runs[0] below would not exist.
    if (!c.ok)
        return;
    EXPECT_EQ(api.prefs.values.value(NS_Prefs::kSyncAllLibraries).toInt(), 0);
    EXPECT_EQ(api.prefs.values.value(NS_Prefs::kSyncDirection).toInt(), c.upload ? 1 : 0);
    EXPECT_EQ(api.runs[0].upload, c.upload);
    EXPECT_EQ(api.runs[0].flags, 1u) << "no libraries";
    EXPECT_EQ(api.runs[0].context, nullptr);
    EXPECT_TRUE(api.runs[0].dialogParentIsMain);
    EXPECT_EQ(api.runs[0].title, c.upload ? QStringLiteral("K9RX V3 - Synchronization (pc->console)")
                                          : QStringLiteral("K9RX V3 - Synchronization (console->pc)"));
    if (c.written.contains(NS_Prefs::kStageBoxSetup)) {
        EXPECT_EQ(api.prefs.values.value(NS_Prefs::kStageBoxSetup).toInt(), 0);
    }
    EXPECT_TRUE(ui.boxes.empty());
}

// The choices every answer writes, and the stage-box setup an upload to that model adds.
const QList<int> kSyncChoices = {NS_Prefs::kFastSyncChosen, NS_Prefs::kSyncAllLibraries,
                                 NS_Prefs::kSyncDirection};
// Built from the list above, which therefore has to be defined first in this file. The stage-box
// id is appended last, so it must be greater than the other three to match the sorted writes.
const QList<int> kStageBoxUpload = kSyncChoices + QList<int>{NS_Prefs::kStageBoxSetup};

// Only an upload with model 2 adds the stage-box write; the same upload with model 1 writes just
// the three choices. The last row changes the form in the same way but cancels, so nothing may be
// written.
INSTANTIATE_TEST_SUITE_P(Cases, AskUser2SyncWriteTest,
                         ::testing::Values(WriteCase{2, true, true, kStageBoxUpload},
                                           WriteCase{2, false, true, kSyncChoices},
                                           WriteCase{1, true, true, kSyncChoices},
                                           WriteCase{2, true, false, {}}));

TEST_F(AskUser2SyncTest, PartialUploadAsksNothingAndSaysSo) {
    setPrefs(1, 1, 0, 0, 1);
    make();
    // A non-zero selection skips the form, so no answer is queued. The value arrives in the run as
    // its context pointer; the fake only compares it, so it need not point to anything.
    editor->setProperty("recall_selective", QVariant::fromValue<qulonglong>(0x1234));
    // The preferences above say download and no libraries, which would give flags 1 in a full run.
    // This property decides the direction instead, and the libraries are included.
    editor->setProperty("recall_upload", true);
    EXPECT_TRUE(executeAndGone());
    ASSERT_EQ(api.runs.size(), 1u);
    EXPECT_EQ(api.runs[0].context, reinterpret_cast<void*>(0x1234));
    EXPECT_TRUE(api.runs[0].upload);
    EXPECT_EQ(api.runs[0].flags, 0u) << "a partial run always takes the libraries";
    EXPECT_EQ(api.runs[0].title, QStringLiteral("K9RX V3 - Partial Synchronization (pc->console)"));
}

struct FailureCase {
    int result;
    int abortCode;      // 0: none reported
    const char* reason; // null: no box
};

class AskUser2SyncFailureTest : public AskUser2SyncTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AskUser2SyncFailureTest, FailureBoxFollowsTheRules) {
    const FailureCase& c = GetParam();
    make();
    // Any non-zero selection will do here: it keeps the form from opening, so each case goes
    // straight to the run.
    editor->setrecall_selective(1);
    api.onRun = [&](QProgressDialog*) {
        if (c.abortCode)
            editor->MPAbort(nullptr, c.abortCode);
        return c.result;
    };
    EXPECT_TRUE(executeAndGone());
    if (!c.reason) {
        EXPECT_TRUE(ui.boxes.empty());
        return;
    }
    ASSERT_EQ(ui.boxes.size(), 1u);
    // A reported abort code takes the place of the run's result in the translated text. With
    // result 1460 and abort code 5 the box ends in "text of 5".
    const int code = c.abortCode ? c.abortCode : c.result;
    EXPECT_EQ(ui.boxes[0].icon, QMessageBox::Warning);
    EXPECT_FALSE(ui.boxes[0].hadParent);
    EXPECT_EQ(ui.boxes[0].title, QStringLiteral("Re-Synchronize"));
    EXPECT_EQ(ui.boxes[0].buttons, QMessageBox::Ok);
    EXPECT_EQ(ui.boxes[0].text, QStringLiteral("Synchronization failed.\n\n%1\n[ text of %2 ]")
                                    .arg(QString::fromLatin1(c.reason))
                                    .arg(code));
}

// The reason can come from either number: result 0 with abort code -665 still says the console is
// busy, while result 1460 with abort code 5 keeps the cable text. Abort code 1223, which is what
// Stop sets, and the result kE_ABORT show no box.
INSTANTIATE_TEST_SUITE_P(
    Codes, AskUser2SyncFailureTest,
    ::testing::Values(FailureCase{0, 0, nullptr}, FailureCase{0, 1223, nullptr},
                      FailureCase{kE_ABORT, 0, nullptr},
                      FailureCase{-665, 0, "Console is busy. Please try again later."},
                      FailureCase{-666, 0, "Console is busy. Please try again later."},
                      FailureCase{0, -665, "Console is busy. Please try again later."},
                      FailureCase{-664, 0, "Admin Password is wrong. Please confirm it."},
                      FailureCase{-6, 0, "Some data transfer was not complete."},
                      FailureCase{-6, -6, "Some data transfer was not complete."},
                      // A run that stopped because the console fell silent answers its time-out.
                      FailureCase{1460, 0, "Please ensure that your cables are connected."},
                      FailureCase{1460, 1460, "Please ensure that your cables are connected."},
                      FailureCase{1460, 5, "Please ensure that your cables are connected."}));

TEST_F(AskUser2SyncTest, AFailureSaysWhatArrivedAndWhatWasLeftAsItWas) {
    make();
    editor->setrecall_selective(1);
    const QString outcome =
        QStringLiteral("Received: Current Mixer Setting.\nNot received, the editor keeps its older data: Scene.");
    api.onRun = [&](QProgressDialog*) {
        const QString last = QStringLiteral("Failure [text of 1460] [3 secs]\n") + outcome;
        // The last progress text has a failure line followed by the outcome. The box must leave
        // out that first line and append the rest after the translated code.
        editor->MPProgress(nullptr, 2, 9, last.utf16());
        editor->MPAbort(nullptr, 1460);
        return 1460;
    };
    EXPECT_TRUE(executeAndGone());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text,
              QStringLiteral("Synchronization failed.\n\nPlease ensure that your cables are "
                             "connected.\n[ text of 1460 ]\n\n") +
                  outcome);
}

TEST_F(AskUser2SyncTest, StopAndASecondRunDuringTheFirst) {
    make();
    editor->setrecall_selective(1);
    api.onRun = [&](QProgressDialog* dialog) {
        // The script runs in the middle of EX_execute(), so the editor already exposes the dialog
        // that was passed to the run.
        EXPECT_EQ(editor->progressDialog(), dialog);
        // A second run while this one goes starts nothing; the object deletes itself only later.
        editor->EX_execute();
        QPushButton* stop = nullptr;
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("Stop"))
                stop = button;
        EXPECT_NE(stop, nullptr);
        if (stop)
            stop->click();
        EXPECT_EQ(editor->abortWord(), 1223);
        return 0;
    };
    EXPECT_TRUE(executeAndGone());
    EXPECT_EQ(api.runs.size(), 1u);
    EXPECT_TRUE(ui.boxes.empty()) << "a stop shows nothing";

    // Destroying the dialog stops the run as well.
    make();
    // The first editor is gone, so make() has created a new one, and it needs its own selection to
    // skip the form.
    editor->setrecall_selective(1);
    api.onRun = [&](QProgressDialog* dialog) {
        // The abort word is read right after the delete, so it must be set while the dialog is
        // being destroyed and not by a later event. The editor also has to finish without that
        // dialog.
        delete dialog;
        EXPECT_EQ(editor->abortWord(), 1223);
        return 0;
    };
    EXPECT_TRUE(executeAndGone());
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(AskUser2SyncTest, ProgressFromAThreadGivesOneUpdateWithTheLastValue) {
    make();
    editor->setrecall_selective(1);
    QPointer<QProgressDialog> seen;
    api.onRun = [&](QProgressDialog* dialog) {
        seen = dialog;
        // The GUI thread is held here while the thread reports.
        std::thread reporter([&] {
            for (int i = 1; i <= 1000; ++i) {
                // The text dies at the end of each pass, long before the label is checked, so the
                // editor has to keep its own copy.
                const QString text = QStringLiteral("block %1").arg(i);
                editor->MPProgress(nullptr, i, 2000, reinterpret_cast<const unsigned short*>(text.utf16()));
            }
        });
        // Joining blocks the GUI thread, so no queued update can run and all 1000 reports are
        // still pending afterwards. The single processEvents() call then delivers one update,
        // showing the last report: value 1000 of 2000.
        reporter.join();
        EXPECT_EQ(editor->pendingProgress(), 1000);
        QCoreApplication::processEvents();
        EXPECT_EQ(editor->updates, 1);
        EXPECT_EQ(editor->pendingProgress(), 0);
        EXPECT_EQ(dialog->value(), 1000);
        EXPECT_EQ(dialog->maximum(), 2000);
        EXPECT_EQ(dialog->labelText(), QStringLiteral("block 1000"));
        return 0;
    };
    EXPECT_TRUE(executeAndGone());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(seen.isNull()) << "the progress dialog goes with its editor";
}

TEST_F(AskUser2SyncTest, WithoutAnInterfaceNothingRunsAndTheEditorStillGoes) {
    // Bypasses make(), so no memory interface is attached. No form answer is queued either: the
    // editor has to return 0 and delete itself without opening anything modal.
    editor = new CountingEditor(nullptr, nullptr, Qt::Dialog);
    EXPECT_TRUE(executeAndGone());
    EXPECT_TRUE(api.runs.empty());
}

} // namespace
