// The program as main runs it: the main window before the ports, every port opened, the menus of
// the internal add-ons, the default windows, the question on closing and a shutdown after which
// nothing of the editor runs.
#include "CompIMPEventFilter.h"
#include "ConsoleLook.h"
#include "EditorMdiArea.h"
#include "MemIds.h"
#include "ProgramFixture.h"
#include "ProgramSettings.h"
#include "Screenshot.h"
#include "TVirtualMIDIPortAccessor.h"
#include "ToralIMemAPI.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLockFile>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

using namespace programtest;
using componenttest::waitUntil;
using hosttest::hex;

namespace {

CForeignWindowWrapper* shownMainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<CForeignWindowWrapper*>(widget))
            return window;
    return nullptr;
}

class ProgramTest : public ProgramFixture {};

TEST_F(ProgramTest, TheMainWindowStandsPlacedAndTitledBeforeAnyPortOpens) {
    // A port that fails to open is reported while the ports are opened: the window is there by then.
    system->destination(0).setOpenFails(true);
    QRect geometryWhenPortsOpen;
    QString titleWhenPortsOpen;
    bool visibleWhenPortsOpen = false;
    notifier->onReport = [&] {
        if (CForeignWindowWrapper* window = shownMainWindow()) {
            geometryWhenPortsOpen = window->geometry();
            titleWhenPortsOpen = window->windowTitle();
            visibleWhenPortsOpen = window->isVisible();
        }
    };
    start();
    ASSERT_EQ(notifier->reports.size(), 1);
    EXPECT_EQ(geometryWhenPortsOpen, QRect(20, 20, 1020, 700));
    EXPECT_EQ(titleWhenPortsOpen, "K9RX V3");
    EXPECT_TRUE(visibleWhenPortsOpen);

    // Every listed input is open and the workspace is the central widget.
    EXPECT_TRUE(program->host()->isPortActive(0, 1));
    auto* area = qobject_cast<EditorMdiArea*>(window()->centralWidget());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->objectName(), "K9RX V3");
    EXPECT_EQ(window()->memAPI(), memAPI());
    EXPECT_NE(memAPI(), nullptr);
    EXPECT_TRUE(program->component()->eventFilter()->isEnable());
    EXPECT_EQ(window()->foreignParent(), 0u);
    // The program's own icon, not the toolkit's default, for the main window and editor windows alike.
    EXPECT_FALSE(QIcon(EditorProgram::iconPath()).isNull());
    EXPECT_EQ(QApplication::windowIcon().pixmap(64).toImage(),
              QIcon(EditorProgram::iconPath()).pixmap(64).toImage());
}

// Another live holder keeps the settings lock through the whole start, over a damaged file: the
// start waits no longer than the program's bound, then shows one box, over the standing main
// window, that lists what was not kept (each also said on stderr).
TEST_F(ProgramTest, AHeldSettingsLockAndADamagedFileAreShownInOneBoxOnceTheWindowStands) {
    {
        QFile file(settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[preferences]\nenum7=1\nenum9=@Variant(\\0\\0\\0\\v\\x10\\0\\0\\0)\n");
    }
    QLockFile holder(settingsPath() + ".lock");
    ASSERT_TRUE(holder.tryLock(0));
    setSettingsLockWait(20);
    bool windowStood = false;
    ui.whileBoxOpen = [&] { windowStood = shownMainWindow() && shownMainWindow()->isVisible(); };
    start();
    setSettingsLockWait(10000);
    ASSERT_EQ(ui.boxes.size(), 1u);
    const FakePlatformUi::BoxAsked& box = ui.boxes.front();
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_EQ(box.title, "K9RX V3");
    EXPECT_TRUE(windowStood);
    const QString shown = QDir::toNativeSeparators(settingsPath());
    EXPECT_EQ(box.text, "The settings file " + shown +
                            " holds damaged values (preferences/enum9). They are not used; the "
                            "file stays as it is (it is locked by another program).\n\n"
                            "The MIDI port identities could not be saved. The settings file " +
                            shown + " could not be written: it is locked by another program.");
    holder.unlock();
}

TEST_F(ProgramTest, TheMenuBarHoldsTheSessionCommandsHelpAndWindowsThenAnEmptyMenu) {
    start();
    EXPECT_EQ(menuTitles(),
              QStringList({"&File", "&Edit", "&Windows", "&Synchronization", "&View", "&Help", ""}));
    struct Expected {
        const char* menu;
        QStringList texts; // "-" for a separator
    };
    const Expected expected[] = {
        {"&File",
         {"New Session", "Open Session...", "Save Session...", "Save Session As...", "-", "System Setup...",
          "Mixer Setup...", "Create User Key..."}},
        {"&Edit", {"Undo", "Redo"}},
        {"&Help", {"Help", "-", "Info for K9RX V3 Editor", "Legal "}},
    };
    for (const Expected& e : expected) {
        QMenu* m = menu(e.menu);
        ASSERT_NE(m, nullptr) << e.menu;
        QStringList texts;
        for (QAction* action : m->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        EXPECT_EQ(texts, e.texts) << e.menu;
    }
    EXPECT_EQ(entry("&File", "Open Session...")->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_TRUE(entry("&File", "Save Session As...")->shortcut().isEmpty());
    EXPECT_EQ(entry("&Help", "Help")->shortcut(), QKeySequence("F1"));
    // The User Defined Keys Setup window stands in the Windows menu after a separator.
    if (QMenu* windows = menu("&Windows")) {
        const QList<QAction*> actions = windows->actions();
        const int keys = actions.indexOf(entry("&Windows", "User Defined Keys Setup"));
        ASSERT_GT(keys, 0);
        EXPECT_TRUE(actions[keys - 1]->isSeparator());
    }
    K9Screenshot::save(window(), QStringLiteral("app_main_window"));
}

TEST_F(ProgramTest, DefaultEditorsOpenOnAFirstStart) {
    auto* first = new TestAddOn(QUuid::createUuid(),
                                {{TGP_Information::kSingleWindow | TGP_Information::kDefaultEditor},
                                 {TGP_Information::kSingleWindow}});
    auto* second = new TestAddOn(QUuid::createUuid(),
                                 {{TGP_Information::kSingleWindow | TGP_Information::kDefaultEditor}});
    start({first, second}, false);
    EXPECT_TRUE(waitUntil([&] { return first->created == 1 && second->created == 1; }));
    auto* area = qobject_cast<QMdiArea*>(window()->centralWidget());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->subWindowList().size(), 2);
    // The menus are built first, and every add-on hears of it.
    EXPECT_EQ(first->uiEvents.front(), 0u);
}

// Boxes, dialogs and menus set no colours of their own: from the start they take the console's
// look, as the editor windows do, instead of the desktop's.
TEST_F(ProgramTest, DialogsBoxesAndMenusTakeTheConsoleLook) {
    start();
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmation"), QStringLiteral("Store?"),
                    QMessageBox::Yes | QMessageBox::No);
    QProgressDialog progress;
    QFileDialog files;
    QDialog dialog;
    QLineEdit field(&dialog);
    QMenu* fileMenu = menu(QStringLiteral("&File"));
    ASSERT_NE(fileMenu, nullptr);
    const std::pair<const char*, QWidget*> widgets[] = {{"message box", &box},
                                                        {"progress box", &progress},
                                                        {"file box", &files},
                                                        {"dialog", &dialog},
                                                        {"field in a dialog", &field},
                                                        {"menu", fileMenu},
                                                        {"menu bar", window()->menuBar()}};
    for (const auto& [what, widget] : widgets) {
        EXPECT_EQ(widget->palette().color(QPalette::Window), ConsoleLook::kWindow) << what;
        EXPECT_EQ(widget->palette().color(QPalette::WindowText), ConsoleLook::kText) << what;
        EXPECT_EQ(widget->palette().color(QPalette::Base), ConsoleLook::kCell) << what;
        EXPECT_EQ(widget->palette().color(QPalette::Highlight), ConsoleLook::kHighlight) << what;
    }
}

TEST_F(ProgramTest, KeyPressesThatReachTheMainWindowEndThere) {
    start();
    for (int key : {Qt::Key_A, Qt::Key_Escape, Qt::Key_F4}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(window(), &press);
        EXPECT_TRUE(press.isAccepted()) << key;
        EXPECT_TRUE(window()->isVisible());
    }
}

TEST_F(ProgramTest, HidingTheMainWindowSaysSoFirst) {
    start();
    bool visibleWhenTold = false;
    int told = 0;
    QObject::connect(window(), &CForeignWindowWrapper::aboutToHide, [&] {
        ++told;
        visibleWhenTold = window()->isVisible();
    });
    window()->hide();
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(visibleWhenTold);
    EXPECT_FALSE(window()->isVisible());
}

// Closing the main window: what is asked and whether the window goes, by the session's state
// and the answers given.
struct CloseCase {
    const char* name;
    bool dirty;
    bool modalOpen;
    std::vector<QMessageBox::StandardButton> answers;
    const char* savePath; // relative to the documents folder; null: the save dialog is cancelled
    bool closes;
    bool dirtyAfter;
    bool fileWritten;
};

class CloseTest : public ProgramFixture, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, ClosingAsksToSaveAChangedSession) {
    const CloseCase& c = GetParam();
    start();
    if (!document())
        GTEST_SKIP() << "the session document is not there yet";
    document()->DSL_setDocumentDirty(c.dirty);
    ui.boxAnswers.assign(c.answers.begin(), c.answers.end());
    const QString path = c.savePath ? documents.filePath(QString::fromLatin1(c.savePath)) : QString();
    if (c.savePath)
        ui.saveAnswers.push_back({path, QString()});
    std::unique_ptr<QDialog> modal;
    if (c.modalOpen) {
        modal = std::make_unique<QDialog>();
        modal->setModal(true);
        modal->show();
        ASSERT_TRUE(waitUntil([] { return QApplication::activeModalWidget() != nullptr; }));
    }
    QPointer<CForeignWindowWrapper> guard(window());
    window()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(guard.isNull(), c.closes);
    EXPECT_EQ(document()->DSL_documentDirty(), c.dirtyAfter);
    const bool asked = c.dirty && !c.modalOpen;
    ASSERT_EQ(!ui.boxes.empty(), asked);
    if (asked) {
        const FakePlatformUi::BoxAsked& box = ui.boxes.front();
        EXPECT_EQ(box.title, "K9RX V3");
        EXPECT_EQ(box.text, "Save changes to a file ?");
        EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_EQ(box.defaultButton, QMessageBox::Yes);
        EXPECT_EQ(box.escapeButton, QMessageBox::Cancel);
    }
    if (c.savePath) {
        EXPECT_EQ(QFileInfo::exists(path), c.fileWritten);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CloseTest,
    ::testing::Values(
        CloseCase{"Clean", false, false, {}, nullptr, true, false, false},
        CloseCase{"No", true, false, {QMessageBox::No}, nullptr, true, false, false},
        CloseCase{"Cancel", true, false, {QMessageBox::Cancel}, nullptr, false, true, false},
        CloseCase{"YesSaved", true, false, {QMessageBox::Yes}, "closing.TKD", true, false, true},
        CloseCase{"YesDialogCancelled", true, false, {QMessageBox::Yes}, nullptr, false, true, false},
        CloseCase{"YesUnwritable",
                  true,
                  false,
                  {QMessageBox::Yes, QMessageBox::Ok},
                  "missing-folder/closing.TKD",
                  false,
                  true,
                  false},
        CloseCase{"ChangedWithModalOpen", true, true, {}, nullptr, false, true, false},
        CloseCase{"CleanWithModalOpen", false, true, {}, nullptr, true, false, false}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// After Open, closing with changes names the opened file and Yes saves to it without a dialog;
// a session without a file still asks for one.
TEST_F(ProgramTest, ClosingAfterOpenAsksAboutTheOpenedFileAndSavesThere) {
    start();
    if (!document())
        GTEST_SKIP() << "the session document is not there yet";
    const QString path = documents.filePath(QStringLiteral("show2.TKD"));
    ui.saveAnswers.push_back({path, QString()});
    ASSERT_EQ(document()->DSL_saveAs(window(), 0), NS_Utilities::TDocuSaveLoad::kOk);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray before = saved.readAll();
    saved.close();
    // A new session, then the file opened again.
    document()->DSL_newSession();
    ASSERT_TRUE(ui.boxes.empty());
    ui.openAnswers.push_back({path, QString()});
    ASSERT_EQ(document()->DSL_load(window(), 0), NS_Utilities::TDocuSaveLoad::kOk);
    ASSERT_FALSE(document()->DSL_documentDirty());
    ASSERT_EQ(memAPI()->MAPI_setIndParam(elem::kInputFader, param::kInputFader::kFader, 0, 123,
                                         ToralIMemAPI::kAllPlanes, IMemAPI::eNoPostAction),
              0);
    ASSERT_TRUE(document()->DSL_documentDirty());

    ui.boxes.clear();
    ui.saveDialogs.clear();
    ui.boxAnswers.push_back(QMessageBox::Yes);
    QPointer<CForeignWindowWrapper> guard(window());
    window()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].title, "K9RX V3");
    EXPECT_EQ(ui.boxes[0].text, QStringLiteral("Save changes to ") + path + QStringLiteral("?"));
    EXPECT_TRUE(ui.saveDialogs.empty());
    EXPECT_TRUE(guard.isNull());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_NE(saved.readAll(), before) << "the change went into the opened file";
}

TEST_F(ProgramTest, ClosingAsksAboutUnsavedLibraryFilesFirst) {
    start();
    IMemAPIxtnd* xtnd = memAPI()->MAPI_xtndInterface(nullptr);
    xtnd->MAPI_setLibFileDirty(7, true);
    xtnd->MAPI_setLibFileDirty(9, true);
    QPointer<CForeignWindowWrapper> guard(window());
    ui.boxAnswers.push_back(QMessageBox::No);
    window()->close();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(
        ui.boxes.front().text,
        QStringLiteral("Library file has been modified. Close K9RX V3 Editor anyway?\n\n(Dynamics/Effect)"));
    EXPECT_FALSE(guard.isNull());
    EXPECT_TRUE(xtnd->MAPI_libFileDirty(7, nullptr));

    ui.boxes.clear();
    ui.boxAnswers.push_back(QMessageBox::Yes);
    window()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_TRUE(guard.isNull());
}

QStringList threadNames() {
    QStringList names;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        // A task whose entry is already gone has exited.
        if (comm.open(QIODevice::ReadOnly))
            names << QString::fromLatin1(comm.readAll().trimmed());
    }
    return names;
}

int threadCount() {
    return static_cast<int>(threadNames().size());
}

TEST_F(ProgramTest, TheEventLoopEndsWithTheMainWindowAndShutdownLeavesNothingRunning) {
    const int threadsBefore = threadCount();
    start();
    // Console traffic keeps arriving while the program ends.
    for (int i = 0; i < 20; ++i)
        system->source(0).inject(hex("F0 7D 10 5A 27 7F F7"));
    QTimer::singleShot(0, window(), [this] { window()->close(); });
    EXPECT_EQ(program->exec(), 0);
    EXPECT_EQ(window(), nullptr);
    program->shutdown();
    EXPECT_EQ(program->component(), nullptr);
    EXPECT_EQ(program->host(), nullptr);
    // The pusher, the memory's background task and the host's push threads have all ended: none
    // of them can deliver or marshal anything once the application object goes.
    // A joined thread can stay listed for a moment while the kernel reaps it.
    for (int i = 0; i < 200 && threadCount() > threadsBefore; ++i)
        QThread::msleep(5);
    EXPECT_LE(threadCount(), threadsBefore) << threadNames().join(',').toStdString();
    // Later marshalled or posted work finds nothing of the editor.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
