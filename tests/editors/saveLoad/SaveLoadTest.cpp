// The session add-on in the running program: its menu entries, its View menu over strip windows
// and other windows, and the session commands on the real editor document.
#include "CDial.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "CUserInterfaceServer.h"
#include "EditorFileSettings.h"
#include "EditorIPrefsQuery.h"
#include "MasterAddOn.h"
#include "MasterIEditorExtensions.h"
#include "MemIds.h"
#include "PreferenceIds.h"
#include "ProgramFixture.h"
#include "ProgramSettings.h"
#include "SaveLoadAddOn.h"
#include "TNameObserver.h"
#include "TUndoStores.h"
#include "TestStripWindow.h"
#include "UndoEdit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QtEndian>

#include <cmath>
#include <string>
#include <sys/stat.h>
#include <utility>

#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

using namespace programtest;
using componenttest::waitUntil;

namespace {

// An add-on with one strip window and one plain window.
class StripAddOn : public TestAddOn {
public:
    StripAddOn() : TestAddOn(QUuid::createUuid(), {{}, {}}) {}
    QWidget* GP_create(int subId, int* result) override {
        if (subId != 1)
            return TestAddOn::GP_create(subId, result);
        if (result)
            *result = 0;
        auto* strip =
            new layertest::TestStripWindow("TestStrip", {{"HEAD_AMP", true}, {"NAME", false}, {"EQ", true}});
        strip->resize(200, 300);
        return strip;
    }
};

class SaveLoadTest : public ProgramFixture {
protected:
    SaveLoadAddOn* addOn() const {
        for (TAddOnDescriptor* d : program->component()->modules())
            if (d->name == "SaveLoadAddOn")
                return dynamic_cast<SaveLoadAddOn*>(d->addOn);
        return nullptr;
    }
    QStringList viewTexts() {
        QMenu* view = menu("&View");
        emit view->aboutToShow();
        QStringList texts;
        for (QAction* action : view->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }
};

TEST_F(SaveLoadTest, DescribesItsEightEntriesAndRefusesOtherSubIds) {
    start();
    SaveLoadAddOn* session = addOn();
    ASSERT_NE(session, nullptr);
    struct Row {
        const char* path;
        const char* keys;
        int group;
        int order;
    };
    const Row rows[] = {{"&File[/]New Session", "Ctrl+N", 100, 100},
                        {"&File[/]Open Session...", "Ctrl+O", 100, 200},
                        {"&File[/]Save Session...", "Ctrl+S", 100, 300},
                        {"&File[/]Save Session As...", "", 100, 400},
                        {"&Help[/]Help", "F1", 600, 100},
                        {"&Edit[/]Undo", "Ctrl+Z", 200, 100},
                        {"&Edit[/]Redo", "Ctrl+Y", 200, 200},
                        {"&View[/]N/A", "", 500, 100}};
    EXPECT_EQ(session->GP_editorCount(nullptr), 8);
    for (int subId = 1; subId <= 8; ++subId) {
        const Row& row = rows[subId - 1];
        int result = -1;
        TGP_Information* info = session->GP_inforamtion(subId, &result);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(*info->menuPath, row.path);
        EXPECT_EQ(info->shortcut ? info->shortcut->toString() : QString(), row.keys) << subId;
        EXPECT_EQ(info->menuGroup, row.group);
        EXPECT_EQ(info->menuOrder, row.order);
        EXPECT_EQ(info->flags, 0x11);
        EXPECT_EQ(*info->title, subId == 5 ? "Help" : "SaveLoad Actions");
        EXPECT_EQ(info->clsid, SaveLoadAddOn::guid);
        session->GP_releaseInformation(info);
    }
    for (int subId : {0, 9}) {
        int result = 0;
        EXPECT_EQ(session->GP_inforamtion(subId, &result), nullptr);
        EXPECT_EQ(result, kE_FAIL);
    }
    EXPECT_EQ(session->GP_selectSubId(nullptr, 1), kE_NOTIMPL);
}

TEST_F(SaveLoadTest, TheViewMenuListsTheActiveStripWindowsLayersElseNone) {
    auto* strips = new StripAddOn;
    start();
    // The internal add-ons plus the strip add-on.
    program->component()->registry().appendAddOn(strips, strips->clsid(), QStringLiteral("Strips"));
    strips->GP_initialize(memAPI(), server());

    // No window at all: one disabled "None", not added twice.
    EXPECT_EQ(viewTexts(), QStringList({"None"}));
    EXPECT_EQ(viewTexts(), QStringList({"None"}));
    EXPECT_FALSE(menu("&View")->actions().first()->isEnabled());

    QWidget* strip = nullptr;
    server()->CS_openEditor(strips->clsid(), 1, &strip, nullptr, true);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(viewTexts(), QStringList({"Show All", "Hide All", "-", "HEAD-AMP", "EQ"}));
    // Choosing an entry folds the layer of the active strip window.
    menu("&View")->actions().at(4)->trigger();
    EXPECT_EQ(dynamic_cast<layerBase*>(strip)->getBitMask(), 0xFFFFFFFDu);

    // A plain window active: back to "None".
    QWidget* plain = nullptr;
    server()->CS_openEditor(strips->clsid(), 2, &plain, nullptr, true);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(viewTexts(), QStringList({"None"}));
}

// The window server's own slot fills the View menu as the session add-on's does, rather than
// leaving it empty; the add-on's is the one the menu calls.
TEST_F(SaveLoadTest, TheServersLayerMenuSlotListsTheActiveStripWindowsLayers) {
    auto* strips = new StripAddOn;
    start();
    program->component()->registry().appendAddOn(strips, strips->clsid(), QStringLiteral("Strips"));
    strips->GP_initialize(memAPI(), server());
    QWidget* strip = nullptr;
    server()->CS_openEditor(strips->clsid(), 1, &strip, nullptr, true);
    ASSERT_NE(strip, nullptr);
    auto texts = [this] {
        QStringList list;
        for (QAction* action : menu("&View")->actions())
            list << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return list;
    };
    server()->layerMenuAboutToShow();
    EXPECT_EQ(texts(), QStringList({"Show All", "Hide All", "-", "HEAD-AMP", "EQ"}));
    // Showing the menu runs the session add-on's slot once: the entries are not doubled.
    EXPECT_EQ(viewTexts(), QStringList({"Show All", "Hide All", "-", "HEAD-AMP", "EQ"}));
    QWidget* plain = nullptr;
    server()->CS_openEditor(strips->clsid(), 2, &plain, nullptr, true);
    server()->layerMenuAboutToShow();
    EXPECT_EQ(texts(), QStringList());
}

// The session commands on the real editor document.
class SessionTest : public SaveLoadTest {
protected:
    void startWithWindows() {
        windows = new TestAddOn(QUuid::createUuid(), {{}, {}, {}});
        start();
        program->component()->registry().appendAddOn(windows, windows->clsid(), QStringLiteral("Windows"));
        windows->GP_initialize(memAPI(), server());
    }
    bool haveDocument() const { return document() != nullptr; }
    // Chooses a menu entry and lets its deferred command run until the condition holds.
    bool choose(const char* menuTitle, const char* text, const std::function<bool()>& done,
                int safetyMs = 10000) {
        QAction* action = entry(QString::fromUtf8(menuTitle), QString::fromUtf8(text));
        if (!action)
            return false;
        action->trigger();
        return waitUntil(done, safetyMs);
    }
    QStringList boxTexts() const {
        QStringList texts;
        for (const FakePlatformUi::BoxAsked& box : ui.boxes)
            texts << box.text;
        return texts;
    }
    QList<QRect> openPlaces() const {
        QList<QRect> places;
        auto* area = qobject_cast<QMdiArea*>(window()->centralWidget());
        for (QMdiSubWindow* sub : area->subWindowList())
            if (!sub->isHidden())
                places << sub->geometry();
        std::sort(places.begin(), places.end(), [](const QRect& a, const QRect& b) { return a.x() < b.x(); });
        return places;
    }
    TestAddOn* windows = nullptr;
};

TEST_F(SessionTest, SaveAsWritesTheSessionAndOpenReopensItsWindowsAtTheirPlaces) {
    startWithWindows();
    if (!haveDocument())
        GTEST_SKIP() << "the session document is not there yet";
    // The program's own default windows (the Master) are part of the session too.
    const int defaults = openPlaces().size();
    for (int subId = 1; subId <= 3; ++subId) {
        const QRect place(40 * subId, 30 * subId, 220, 140);
        QWidget* editor = nullptr;
        server()->CS_openEditor(windows->clsid(), subId, &editor, &place, true);
        ASSERT_NE(editor, nullptr);
    }
    const QList<QRect> saved = openPlaces();
    ASSERT_EQ(saved.size(), defaults + 3);
    const QString path = documents.filePath("session.TKD");
    ui.saveAnswers.push_back({path, QString()});
    ASSERT_TRUE(choose("&File", "Save Session As...", [&] { return !ui.saveDialogs.empty(); }));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(ui.boxes.empty()) << boxTexts().join('|').toStdString();

    server()->CS_closeEditor(nullptr);
    ASSERT_TRUE(openPlaces().isEmpty());
    ui.openAnswers.push_back({path, QString()});
    ASSERT_TRUE(choose("&File", "Open Session...", [&] { return !ui.openDialogs.empty(); }));
    EXPECT_TRUE(waitUntil([&] { return openPlaces().size() == saved.size(); }));
    EXPECT_EQ(openPlaces(), saved);
    EXPECT_TRUE(ui.boxes.empty()) << boxTexts().join('|').toStdString();
    // The folder of the session is remembered for the next start.
    EXPECT_EQ(QDir(prefs->getProperty(NS_Prefs::kDocumentFolder).toString()), QDir(documents.path()));
}

TEST_F(SessionTest, ACancelledSaveSaysNothingAndAFailedOneSaysSoAfterTheDocumentsOwnMessage) {
    startWithWindows();
    if (!haveDocument())
        GTEST_SKIP() << "the session document is not there yet";
    document()->DSL_setDocumentDirty(true);
    ASSERT_TRUE(choose("&File", "Save Session As...", [&] { return ui.saveDialogs.size() == 1; }));
    EXPECT_TRUE(ui.boxes.empty());

    // An existing session file stays as it was when the new target cannot be written.
    const QString old = documents.filePath("old.TKD");
    ui.saveAnswers.push_back({old, QString()});
    ASSERT_TRUE(choose("&File", "Save Session As...", [&] { return ui.saveDialogs.size() == 2; }));
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    document()->DSL_setDocumentDirty(true);
    ui.boxes.clear();
    ui.saveAnswers.push_back({documents.filePath("missing-folder/new.TKD"), QString()});
    ASSERT_TRUE(choose("&File", "Save Session As...", [&] { return ui.saveDialogs.size() == 3; }));
    ASSERT_EQ(ui.boxes.size(), 2u) << boxTexts().join('|').toStdString();
    EXPECT_EQ(ui.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(ui.boxes[1].icon, QMessageBox::Warning);
    EXPECT_EQ(ui.boxes[1].title, "K9RX V3");
    EXPECT_EQ(ui.boxes[1].text, "Action failed!\n\n[error:-2147483640]");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_TRUE(document()->DSL_documentDirty());
}

// A file that is refused or cannot be read is said once, in one box: the document's own words where
// it refused the file, the load's failure where the file was read and found damaged.
TEST_F(SessionTest, ARefusedOpenSaysWhyOnceAndNothingMore) {
    auto* defaults = new TestAddOn(QUuid::createUuid(),
                                   {{TGP_Information::kSingleWindow | TGP_Information::kDefaultEditor}});
    start();
    if (!haveDocument())
        GTEST_SKIP() << "the session document is not there yet";
    program->component()->registry().appendAddOn(defaults, defaults->clsid(), QStringLiteral("Defaults"));
    defaults->GP_initialize(memAPI(), server());
    const QString damaged = documents.filePath("damaged.TKD");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(64, '\x5a'));
    file.close();
    ASSERT_TRUE(file.copy(documents.filePath("notes.txt")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(documents.filePath("fifo.TKD")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(documents.path()).mkdir("folder.TKD"));
    // A session saved whole in both kinds, then cut short: the box names the file and the cause.
    auto* session = dynamic_cast<NS_Utilities::TDocuSaveLoad*>(memAPI()->MAPI_qself());
    ASSERT_NE(session, nullptr);
    const auto cut = [&](const QString& whole, const QString& filter, const QString& name, int share) {
        ui.saveAnswers.push_back({documents.filePath(whole), filter});
        ASSERT_EQ(session->DSL_saveAs(nullptr, 0), 0);
        QFile saved(session->DSL_documentName());
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        QFile part(documents.filePath(name));
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        part.write(share > 0 ? bytes.left(bytes.size() * share / 100) : bytes.left(-share));
    };
    cut(QStringLiteral("whole"), QStringLiteral("Editor File( *.TKD)"), QStringLiteral("cut.TKD"), -1000);
    cut(QStringLiteral("whole"), QStringLiteral("Console File( *.K9R)"), QStringLiteral("cut.K9R"), 42);
    // Whole files with a byte damaged: the console data's last checksum, its first category, and
    // the window state cut short inside its closing record.
    const auto damage = [&](const QString& whole, const QString& name,
                            const std::function<void(QByteArray&)>& how) {
        QFile saved(documents.filePath(whole));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        QByteArray bytes = saved.readAll();
        how(bytes);
        QFile part(documents.filePath(name));
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        part.write(bytes);
    };
    const int consoleBytes = int(QFileInfo(documents.filePath("whole.K9R")).size());
    damage("whole.TKD", "checksum.TKD",
           [&](QByteArray& f) { f[70 + consoleBytes - 1] = char(f[70 + consoleBytes - 1] ^ 1); });
    damage("whole.K9R", "category.K9R",
           [](QByteArray& f) { f[qFromBigEndian<quint32>(f.constData() + 60) + 10] = char(200); });
    damage("whole.TKD", "windows.TKD", [](QByteArray& f) { f.chop(EditorFileSettings::recordLength() + 3); });
    const QString notLoaded = QStringLiteral("Load operation not complete due to an error.\n\n");
    struct Case {
        const char* name;
        QString says;
    };
    const Case cases[] = {
        {"damaged.TKD", notLoaded},
        {"cut.TKD", notLoaded + documents.filePath("cut.TKD") + "\nThe file is too short: its 1000 bytes"},
        {"cut.K9R", notLoaded + documents.filePath("cut.K9R") + "\nThe file is too short: its "},
        {"checksum.TKD",
         notLoaded + documents.filePath("checksum.TKD") +
             "\nThe file is damaged: Guest Preferences in the console data does not match its "
             "checksum."},
        {"category.K9R",
         notLoaded + documents.filePath("category.K9R") +
             "\nThe file is damaged: Mixer Setting (category 81) in the console data cannot be "
             "read."},
        {"windows.TKD", notLoaded + documents.filePath("windows.TKD") + "\nThe file is too short: its " +
                            QString::number(QFileInfo(documents.filePath("windows.TKD")).size()) +
                            " bytes end inside the window state."},
        {"notes.txt", "Could not open '"},
        {"fifo.TKD", "Could not open '"},
        {"folder.TKD", "Could not open '"},
        {"missing.TKD", "Could not open '"},
    };
    // A session with a history, changed since it was saved: a refused file changes none of it.
    {
        const UndoEdit edit(memAPI());
        memAPI()->MAPI_setIndParam(elem::kInputFader, 0, 0, 700, memAPI()->MAPI_dirtyAllFlags(nullptr),
                                   IMemAPI::ePostToConsole);
    }
    TUndoStores* stores = UndoEdit::storesOf(memAPI());
    ASSERT_NE(stores, nullptr);
    ASSERT_TRUE(waitUntil([&] { return stores->undoCount() == 1 && session->DSL_documentDirty(); }));
    auto* area = qobject_cast<QMdiArea*>(window()->centralWidget());
    ASSERT_NE(area, nullptr);
    const QList<QMdiSubWindow*> windowsBefore = area->subWindowList(QMdiArea::StackingOrder);
    const QString nameBefore = session->DSL_documentName();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.boxes.clear();
        ui.openAnswers.push_back({documents.filePath(QString::fromLatin1(c.name)), QString()});
        // The changes are not to be saved first.
        ui.boxAnswers.push_back(QMessageBox::No);
        const int createdBefore = defaults->created;
        const std::size_t asked = ui.openDialogs.size();
        ASSERT_TRUE(choose("&File", "Open Session...", [&] { return ui.openDialogs.size() == asked + 1; }));
        QCoreApplication::processEvents();
        ASSERT_EQ(ui.boxes.size(), 2u) << boxTexts().join('|').toStdString();
        EXPECT_TRUE(ui.boxes[1].text.startsWith(c.says)) << ui.boxes[1].text.toStdString();
        // Every box carries the program's title, never its file name.
        EXPECT_EQ(ui.boxes[1].title, "K9RX V3");
        EXPECT_EQ(defaults->created, createdBefore);
        EXPECT_EQ(area->subWindowList(QMdiArea::StackingOrder), windowsBefore);
        EXPECT_EQ(memAPI()->MAPI_getIndParam(elem::kInputFader, 0, 0, false, nullptr), 700);
        EXPECT_EQ(stores->undoCount(), 1);
        EXPECT_EQ(session->DSL_documentName(), nameBefore);
        EXPECT_TRUE(session->DSL_documentDirty());
    }
}

TEST_F(SessionTest, TheWorkingFolderComesFromTheRememberedPreferenceOrTheDocumentsFolder) {
    startWithWindows();
    if (!haveDocument())
        GTEST_SKIP() << "the session document is not there yet";
    QTemporaryDir remembered;
    struct Case {
        QString stored;
        QString startsIn;
    };
    const Case cases[] = {{remembered.path(), remembered.path()},
                          {remembered.filePath("gone/away"), documents.path()}};
    for (const Case& c : cases) {
        prefs->setProperty(NS_Prefs::kDocumentFolder, c.stored);
        const std::size_t asked = ui.saveDialogs.size();
        ASSERT_TRUE(
            choose("&File", "Save Session As...", [&] { return ui.saveDialogs.size() == asked + 1; }));
        EXPECT_EQ(QFileInfo(ui.saveDialogs.back().startPath).absolutePath().toStdString(),
                  QDir(c.startsIn).absolutePath().toStdString())
            << c.stored.toStdString();
        EXPECT_EQ(QDir(prefs->getProperty(NS_Prefs::kDocumentFolder).toString()).absolutePath().toStdString(),
                  QDir(c.startsIn).absolutePath().toStdString());
    }
}

TEST_F(SessionTest, UndoRedoHelpAndUnknownCommands) {
    start();
    if (!haveDocument())
        GTEST_SKIP() << "the session document is not there yet";
    SaveLoadAddOn* session = addOn();
    ASSERT_NE(session, nullptr);
    // Help opens the user guide that ships beside the program's folder.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("bin")) &&
                QDir(root.path()).mkpath(QStringLiteral("Help")));
    QFile guide(root.filePath(QStringLiteral("Help/index.html")));
    ASSERT_TRUE(guide.open(QIODevice::WriteOnly));
    guide.close();
    ui.program = root.filePath(QStringLiteral("bin"));
    int result = -1;
    EXPECT_EQ(session->GP_create(5, &result), nullptr);
    EXPECT_EQ(result, 0);
    ASSERT_EQ(ui.openedUrls.size(), 1u);
    EXPECT_EQ(ui.openedUrls[0], QUrl::fromLocalFile(guide.fileName()));
    for (int subId : {0, 9}) {
        result = 0;
        EXPECT_EQ(session->GP_create(subId, &result), nullptr);
        EXPECT_EQ(result, kE_FAIL);
    }
    EXPECT_EQ(session->GP_create(8, &result), nullptr);
    EXPECT_EQ(result, 0);
    // Undo and redo answer what the memory answers, and never open a window.
    for (int subId : {6, 7})
        EXPECT_EQ(session->GP_create(subId, &result), nullptr);
}

// Edit > Undo and Redo are enabled in the open menu only while there is something to undo or to
// redo (a recall may have emptied the stores); with the menu closed their keys stay live.
TEST_F(SessionTest, UndoAndRedoAreDisabledWhileThereIsNothingToTakeBack) {
    start();
    if (!haveDocument())
        GTEST_SKIP() << "the session document is not there yet";
    QAction* undo = entry(QStringLiteral("&Edit"), QStringLiteral("Undo"));
    QAction* redo = entry(QStringLiteral("&Edit"), QStringLiteral("Redo"));
    ASSERT_TRUE(undo && redo);
    auto* menu = qobject_cast<QMenu*>(undo->parent());
    ASSERT_NE(menu, nullptr);
    const auto shown = [&] {
        menu->popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        const std::pair<bool, bool> state{undo->isEnabled(), redo->isEnabled()};
        menu->hide();
        QCoreApplication::processEvents();
        EXPECT_TRUE(undo->isEnabled() && redo->isEnabled()) << "closed, the keys stay live";
        return state;
    };
    using State = std::pair<bool, bool>;
    memAPI()->MAPI_flushUndoBuffers();
    EXPECT_EQ(shown(), State(false, false)) << "nothing to undo or redo";
    {
        const UndoEdit edit(memAPI());
        const int fader = memAPI()->MAPI_getIndParam(elem::kInputFader, 0, 0, false, nullptr);
        memAPI()->MAPI_setIndParam(elem::kInputFader, 0, 0, fader == 0 ? 1 : 0,
                                   memAPI()->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
    }
    EXPECT_EQ(shown(), State(true, false)) << "an edit";
    TUndoStores* stores = UndoEdit::storesOf(memAPI());
    ASSERT_NE(stores, nullptr);
    {
        // An edit still open (a pop-up's choice made, the pop-up not yet gone): Undo takes it back.
        memAPI()->MAPI_flushUndoBuffers();
        const UndoEdit edit(memAPI());
        EXPECT_EQ(shown(), State(false, false)) << "an open edit that changed nothing";
        const int fader = memAPI()->MAPI_getIndParam(elem::kInputFader, 0, 0, false, nullptr);
        memAPI()->MAPI_setIndParam(elem::kInputFader, 0, 0, fader == 0 ? 1 : 0,
                                   memAPI()->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
        EXPECT_EQ(shown(), State(true, false)) << "an open edit that changed something";
        // While a button holds a control, Undo and Redo wait for its release.
        stores->holdForPress(true);
        EXPECT_EQ(shown(), State(false, false)) << "a press holding a control";
        stores->holdForPress(false);
    }
    undo->trigger();
    ASSERT_TRUE(waitUntil([stores] { return stores->redoCount() == 1; }));
    EXPECT_EQ(shown(), State(false, true)) << "the edit undone";
    // What a recall that empties the stores leaves.
    memAPI()->MAPI_flushUndoBuffers();
    EXPECT_EQ(shown(), State(false, false)) << "the stores emptied";
}

// A window with one knob on the first input channel's fader, as an editor window binds it.
class KnobAddOn : public TestAddOn {
public:
    KnobAddOn() : TestAddOn(QUuid::createUuid(), {{}}) {}
    QWidget* GP_create(int subId, int* result) override {
        if (subId != 1)
            return TestAddOn::GP_create(subId, result);
        if (result)
            *result = 0;
        auto* window = new QWidget;
        window->resize(120, 120);
        knob = new CDial(window);
        knob->setGeometry(20, 20, 40, 40);
        knob->setNamedAddress(QStringLiteral("00kInputFader/kFader"));
        return window;
    }
    QPointer<CDial> knob;
};

QPoint onDial(double degrees) {
    const double a = degrees * 3.14159265358979323846 / 180.0;
    return QPoint(20 + int(std::lround(15 * std::sin(a))), 20 - int(std::lround(15 * std::cos(a))));
}

// What a person does and takes back with Edit > Undo in the running program: a knob turned, a
// channel renamed in the Master window, a knob reset to its default with a Control-click.
TEST_F(SessionTest, EditUndoTakesBackAKnobTurnARenameAndAReset) {
    auto* knobs = new KnobAddOn;
    start();
    if (!haveDocument())
        GTEST_SKIP() << "the session document is not there yet";
    program->component()->registry().appendAddOn(knobs, knobs->clsid(), QStringLiteral("Knobs"));
    knobs->GP_initialize(memAPI(), server());
    QWidget* knobWindow = nullptr;
    server()->CS_openEditor(knobs->clsid(), 1, &knobWindow, nullptr, true);
    ASSERT_NE(knobWindow, nullptr);
    memAPI()->MAPI_assignServer(knobWindow, 0);
    QCoreApplication::processEvents();
    CDial* dial = knobs->knob;
    ASSERT_NE(dial, nullptr);
    auto fader = [this] { return memAPI()->MAPI_getIndParam(elem::kInputFader, 0, 0, false, nullptr); };
    QAction* undo = entry(QStringLiteral("&Edit"), QStringLiteral("Undo"));
    ASSERT_NE(undo, nullptr);

    // A knob turned, then taken back.
    const int before = fader();
    QTest::mousePress(dial, Qt::LeftButton, Qt::NoModifier, onDial(0));
    for (int deg = 10; deg <= 60; deg += 10) {
        QMouseEvent move(QEvent::MouseMove, onDial(deg), dial->mapToGlobal(onDial(deg)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(dial, &move);
    }
    QTest::mouseRelease(dial, Qt::LeftButton, Qt::NoModifier, onDial(60));
    const int turned = fader();
    ASSERT_NE(turned, before);
    undo->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(fader(), before);
    EXPECT_EQ(dial->value(), before);

    // Channel 1 renamed in the Master window, then taken back.
    QWidget* masterWindow = nullptr;
    ASSERT_EQ(server()->CS_isEditorOpened(MasterAddOn::classId(), 1, &masterWindow), 0);
    auto* master = dynamic_cast<MasterIEditorExtensions*>(masterWindow);
    ASSERT_NE(master, nullptr);
    QCoreApplication::processEvents();
    const QString factory = master->form().NameEditLabel->text();
    CNameEditor* name = master->form().ch_name;
    name->focusIn();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Kick"));
    QTest::keyClick(name, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(master->form().NameEditLabel->text(), QStringLiteral("Kick"));
    undo->trigger();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(master->form().NameEditLabel->text(), factory);
    auto word = [this](short part) {
        return TNameObserver::unpackWord(
            memAPI()->MAPI_getIndParam(elem::kNameInputChannel, part, 0, false, nullptr));
    };
    EXPECT_EQ(TNameObserver::withoutPadding(word(0) + word(1)), factory);

    // A Control-click resets the knob to its default; undo brings the turned value back.
    memAPI()->MAPI_setIndParam(elem::kInputFader, 0, 0, turned, memAPI()->MAPI_dirtyAllFlags(nullptr),
                               IMemAPI::ePostToConsole);
    QCoreApplication::processEvents();
    QTest::mouseClick(dial, Qt::LeftButton, Qt::ControlModifier, onDial(0));
    QCoreApplication::processEvents();
    const int reset = fader();
    EXPECT_EQ(reset, memAPI()->MAPI_getIndParamDefault(elem::kInputFader, 0, 0, false, nullptr));
    ASSERT_NE(reset, turned);
    undo->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(fader(), turned);
    EXPECT_EQ(dial->value(), turned);
}

// New and Open ask about a changed session alike, over the main window and so under its title; an
// unsaved session is not called by a name the user never saw.
TEST_F(SessionTest, NewAndOpenAskAboutChangesAlikeAndNameOnlyASessionFile) {
    start();
    if (!haveDocument())
        GTEST_SKIP() << "the session document is not there yet";
    const QString saved = documents.filePath("sess-a.TKD");
    struct Step {
        const char* entry;
        const char* asks; // null: the saved session's path
    };
    const Step steps[] = {{"New Session", "Save changes to a file ?"},
                          {"Open Session...", "Save changes to a file ?"},
                          {"New Session", nullptr},
                          {"Open Session...", nullptr}};
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.entry) + (step.asks ? " unsaved" : " saved"));
        if (!step.asks) {
            ui.saveAnswers.push_back({saved, QString()});
            const std::size_t dialogs = ui.saveDialogs.size();
            ASSERT_TRUE(
                choose("&File", "Save Session As...", [&] { return ui.saveDialogs.size() > dialogs; }));
            ASSERT_TRUE(document()->DSL_documentHasFile());
        }
        document()->DSL_setDocumentDirty(true);
        ui.boxes.clear();
        ui.boxAnswers.push_back(QMessageBox::Cancel);
        ASSERT_TRUE(choose("&File", step.entry, [&] { return !ui.boxes.empty(); }));
        QCoreApplication::processEvents();
        ASSERT_EQ(ui.boxes.size(), 1u) << boxTexts().join('|').toStdString();
        EXPECT_EQ(ui.boxes[0].title, "K9RX V3");
        EXPECT_EQ(ui.boxes[0].text,
                  step.asks ? QString::fromLatin1(step.asks) : "Save changes to " + saved + "?");
        EXPECT_EQ(ui.boxes[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_TRUE(document()->DSL_documentDirty());
    }
}

// The folder of the last session file outlasts the program, although the preferences reach the
// settings store only when the user keeps them as defaults.
TEST_F(SessionTest, TheNextStartOpensInTheFolderOfTheLastSessionFile) {
    // A settings store of its own: other test programs running beside this one save sessions too.
    QTemporaryDir store;
    struct OwnStore {
        explicit OwnStore(const QString& file) { setProgramSettingsFile(file); }
        ~OwnStore() { setProgramSettingsFile(QString()); }
    } own(store.filePath(QStringLiteral("k9rx.conf")));
    start();
    if (!haveDocument())
        GTEST_SKIP() << "the session document is not there yet";
    QTemporaryDir used;
    ui.saveAnswers.push_back({used.filePath("show.TKD"), QString()});
    ASSERT_TRUE(choose("&File", "Save Session As...", [&] { return !ui.saveDialogs.empty(); }));
    ASSERT_TRUE(QFileInfo::exists(used.filePath("show.TKD")));
    // A new start: the preferences hold no folder until a port is connected.
    prefs->setProperty(NS_Prefs::kDocumentFolder, QString());
    ASSERT_TRUE(choose("&File", "Open Session...", [&] { return !ui.openDialogs.empty(); }));
    EXPECT_EQ(QDir(ui.openDialogs.back().startPath).absolutePath(), QDir(used.path()).absolutePath());
    EditorIPrefsQuery::openUserSettings()->remove(EditorIPrefsQuery::settingsKey(NS_Prefs::kDocumentFolder));
}

// File > New Session keeps the model in effect, and with it the Master window's third input key.
TEST_F(SessionTest, NewSessionKeepsTheModelAndTheMastersThirdInputKey) {
    start();
    if (!haveDocument())
        GTEST_SKIP() << "the session document is not there yet";
    IMemAPIxtnd* model = memAPI()->MAPI_xtndInterface(nullptr);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->MAPI_getModelType(nullptr), 1);
    QWidget* first = nullptr;
    ASSERT_EQ(server()->CS_isEditorOpened(MasterAddOn::classId(), 1, &first), 0);
    const QPointer<QWidget> before(first);
    // The session closes every window and opens the default ones again.
    ASSERT_TRUE(choose("&File", "New Session", [&] {
        QWidget* masterWindow = nullptr;
        return before.isNull() &&
               server()->CS_isEditorOpened(MasterAddOn::classId(), 1, &masterWindow) == 0 && masterWindow;
    }));
    QCoreApplication::processEvents();
    EXPECT_EQ(model->MAPI_getModelType(nullptr), 1);
    EXPECT_EQ(prefs->getProperty(NS_Prefs::kModelType).toInt(), 1);
    QWidget* masterWindow = nullptr;
    ASSERT_EQ(server()->CS_isEditorOpened(MasterAddOn::classId(), 1, &masterWindow), 0);
    auto* master = dynamic_cast<MasterIEditorExtensions*>(masterWindow);
    ASSERT_NE(master, nullptr);
    EXPECT_FALSE(master->form().ch33_48_btn->isHidden());
}

} // namespace
