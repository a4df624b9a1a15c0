// The window server's client services and editor windows over test add-ons with plain widgets.
#include "FakePlatformUi.h"
#include "IMemAPI.h"
#include "MemoryLockProbe.h"
#include "TGP_Information.h"
#include "WindowFixture.h"
#include "WindowStateRecords.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace componenttest;

namespace {

// Checks what the window server answers to its clients and how it opens, finds, hides and deletes
// editor windows. Two add-ons under different identifiers describe their editors by flags, and a
// window is found again by identifier and sub-id. Deletion is deferred in Qt, so tests send the
// deferred-delete events before they look for a window that should be gone. After work that
// deletes or arranges windows, several tests also check that this thread kept no hold on the
// memory lock.
const QUuid kEditors("{0A000000-0000-0000-0000-000000000001}");
const QUuid kDefaults("{0B000000-0000-0000-0000-000000000002}");

class WindowServerTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // The position in the list plus one is the sub-id: 1 has the default description, 2 no
        // flags at all, 3 a single window of fixed size.
        editors =
            new TestAddOn(kEditors, {EditorSpec{}, EditorSpec{0},
                                     EditorSpec{TGP_Information::kSingleWindow, 0, QSize(180, 90), true}});
        // The two descriptions with 0x41 are the ones a request for sub-id 0 opens. The second
        // also carries the instance sub-id 7, under which its window is registered in place of 2.
        defaults = new TestAddOn(
            kDefaults, {EditorSpec{TGP_Information::kSingleWindow}, EditorSpec{0x41, 7}, EditorSpec{0x41}});
        start({editors, defaults});
    }
    TestAddOn* editors = nullptr;
    TestAddOn* defaults = nullptr;
};

} // namespace

TEST_F(WindowServerTest, EveryNullOutPointerFails) {
    QString path;
    // Each call is wrapped with its name, so the loop can run them all and say which one did not
    // fail.
    const std::vector<std::pair<const char*, std::function<int()>>> calls = {
        {"CS_mainWidget", [&] { return server->CS_mainWidget(nullptr); }},
        {"CS_iUnk", [&] { return server->CS_iUnk(kEditors, nullptr); }},
        {"CS_isEditorOpened", [&] { return server->CS_isEditorOpened(kEditors, 1, nullptr); }},
        {"CS_openEditor", [&] { return server->CS_openEditor(kEditors, 1, nullptr, nullptr, true); }},
        {"CS_menuObject", [&] { return server->CS_menuObject(QStringLiteral("&File"), nullptr); }},
        {"CS_menuObjectFromID", [&] { return server->CS_menuObjectFromID(80, nullptr); }},
        {"CS_activeWindow", [&] { return server->CS_activeWindow(nullptr); }},
        {"CS_modulePath", [&] { return server->CS_modulePath(nullptr, path); }},
        {"CS_reparent", [&] { return server->CS_reparent(nullptr, nullptr, QPoint(), false); }},
    };
    for (const auto& call : calls)
        EXPECT_EQ(call.second(), kE_FAIL) << call.first;
    // A call that fails must also leave its other output alone.
    EXPECT_TRUE(path.isNull());
}

TEST_F(WindowServerTest, ServicesAnswerWorkspaceModulesAndAddOnServices) {
    QWidget* main = nullptr;
    EXPECT_EQ(server->CS_mainWidget(&main), 0);
    // The main widget handed to clients is the workspace, not the main window around it.
    EXPECT_EQ(main, area);
    QString path;
    EXPECT_EQ(server->CS_modulePath(editors, path), 0);
    EXPECT_EQ(path, QStringLiteral("."));
    EXPECT_EQ(server->CS_compInitialize(), component);
    // A fresh identifier cannot match another add-on by chance, and a second fresh one below has
    // no owner and yields null.
    defaults->serviceId = QUuid::createUuid();
    EXPECT_EQ(server->CS_queryInterface(defaults->serviceId), &defaults->service);
    EXPECT_EQ(server->CS_queryInterface(QUuid::createUuid()), nullptr);
    EXPECT_EQ(server->CS_updatePortInformation(), 0);

    // A marker that is never dereferenced. Starting from something other than null shows that the
    // later null was written by the call.
    QWidget* window = reinterpret_cast<QWidget*>(1);
    // Sub-id 0 names no single editor and fails, whereas a valid sub-id without a window succeeds
    // with null.
    EXPECT_EQ(server->CS_isEditorOpened(kEditors, 0, &window), kE_FAIL);
    EXPECT_EQ(server->CS_isEditorOpened(kEditors, 2, &window), 0);
    EXPECT_EQ(window, nullptr) << "a key never opened succeeds with null";
}

TEST_F(WindowServerTest, TheWindowsMenuKeepsItsIdentifierOnlyUntilRenamed) {
    QMenu* menu = nullptr;
    EXPECT_EQ(server->CS_menuObjectFromID(CUserInterfaceServer::kWindowsMenuId, &menu), 0);
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = server->windowsActions();
    ASSERT_EQ(actions.size(), 4);
    // Index i ties a shortcut to the number its action carries: Ctrl+W goes with 82 and Ctrl+Alt+W
    // with 81. The order of the actions is therefore part of what is checked.
    const char* keys[] = {"Ctrl+W", "Ctrl+Alt+W", "Ctrl+T", "Ctrl+Alt+T"};
    const int data[] = {82, 81, 84, 83};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(actions[i]->shortcut(), QKeySequence(QString::fromLatin1(keys[i])));
        EXPECT_EQ(actions[i]->data().toInt(), data[i]);
    }
    QMenu* same = nullptr;
    // Asking for the menu by its title returns the same object, but from then on the lookup by
    // number fails.
    EXPECT_EQ(server->CS_menuObject(QStringLiteral("&Windows"), &same), 0);
    EXPECT_EQ(same, menu);
    QMenu* byId = nullptr;
    EXPECT_EQ(server->CS_menuObjectFromID(CUserInterfaceServer::kWindowsMenuId, &byId), kE_FAIL);
    // Preparing the menu for showing gives it its number back, so the lookup succeeds again.
    server->windowsMenuAboutToShow();
    EXPECT_EQ(server->CS_menuObjectFromID(CUserInterfaceServer::kWindowsMenuId, &byId), 0);
    EXPECT_EQ(byId, menu);
    EXPECT_FALSE(actions[0]->isEnabled()) << "no window is open";
    open(kEditors, 1);
    // The actions are enabled or disabled when the menu is about to show, so this has to run again
    // after a window has opened.
    server->windowsMenuAboutToShow();
    EXPECT_TRUE(actions[0]->isEnabled());
}

TEST_F(WindowServerTest, ASingleWindowIsRaisedInsteadOfOpenedTwice) {
    QWidget* first = open(kEditors, 1);
    ASSERT_NE(first, nullptr);
    auto* editor = dynamic_cast<TestEditor*>(first);
    EXPECT_EQ(editor->postInitialized, 1);
    // The second request gives back the same editor, and neither the creation count nor the
    // post-initialisation count moves.
    EXPECT_EQ(open(kEditors, 1), first);
    EXPECT_EQ(editors->created, 1);
    EXPECT_EQ(editor->postInitialized, 1) << "not bound again";
    EXPECT_EQ(area->activeSubWindow()->widget(), first);

    // Without the single-window flag a second window opens; the key keeps the first one.
    QWidget* second = open(kEditors, 2);
    QWidget* third = open(kEditors, 2);
    EXPECT_NE(second, third);
    QWidget* found = nullptr;
    EXPECT_EQ(server->CS_isEditorOpened(kEditors, 2, &found), 0);
    // The third window is open but not registered under the key, so a lookup still leads to the
    // second.
    EXPECT_EQ(found, second);
}

TEST_F(WindowServerTest, SubIdZeroOpensOnlyTheDefaultEditorsUnderTheirInstanceSubIds) {
    QWidget* window = nullptr;
    // Sub-id 0 with a null identifier is put to all add-ons. Only descriptions marked as default
    // open, which leaves out sub-id 1 of the second add-on and the whole first one.
    component->createEditorByCLSID(0, true, QUuid(), 5, &window, server, nullptr);
    QWidget* found = nullptr;
    EXPECT_EQ(server->CS_isEditorOpened(kDefaults, 7, &found), 0);
    EXPECT_NE(found, nullptr) << "sub-id 2 opens under its instance sub-id 7";
    EXPECT_EQ(server->CS_isEditorOpened(kDefaults, 3, &found), 0);
    EXPECT_NE(found, nullptr);
    EXPECT_EQ(server->CS_isEditorOpened(kDefaults, 1, &found), 0);
    EXPECT_EQ(found, nullptr) << "not a default editor";
    EXPECT_EQ(editors->created, 0);
    EXPECT_EQ(shownSubWindows().size(), 2);
}

class SharedIdentifierTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // Both are registered under the same identifier, so a request for it has two add-ons that
        // can answer.
        a = new TestAddOn(kEditors, {EditorSpec{}});
        b = new TestAddOn(kEditors, {EditorSpec{}});
        start({a, b});
    }
    TestAddOn* a = nullptr;
    TestAddOn* b = nullptr;
};

TEST_F(SharedIdentifierTest, TwoAddOnsUnderOneIdentifierAreBothAsked) {
    open(kEditors, 1);
    EXPECT_EQ(a->created, 1);
    // The second finds the key open and shows that window: it was asked all the same.
    EXPECT_EQ(b->created, 0);
    // Each add-on records the requests it received: one apiece, although a single editor was
    // created.
    EXPECT_EQ(a->selected.size(), 1u);
    EXPECT_EQ(b->selected.size(), 1u);
}

TEST_F(WindowServerTest, FixedSizeEditorsGetAFixedFrameWithoutMaximiseButton) {
    QWidget* fixed = open(kEditors, 3);
    ASSERT_NE(fixed, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(fixed->parentWidget());
    ASSERT_NE(sub, nullptr);
    // Equal minimum and maximum sizes are what keep the frame from being resized.
    EXPECT_EQ(sub->minimumSize(), sub->maximumSize());
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);
    // A quarter more than 8 points is 8 * 1.25 = 10.
    EXPECT_EQ(fixed->font().pointSize(), 10) << "8 points, enlarged by a quarter";
}

TEST_F(WindowServerTest, AHiddenWindowGetsBackItsGeometryWhenOpenedAgain) {
    QWidget* editor = open(kEditors, 1);
    editor->resize(260, 150);
    CUserInterfaceServer::resizeSubWindow(editor);
    editor->parentWidget()->move(40, 30);
    editor->close(); // hides the editor; its frame stays
    // The remembered rectangle joins the frame's position with the editor's own size, not the size
    // of the frame.
    EXPECT_EQ(server->lastGeometry(WindowStateRecords::key(1, kEditors)),
              QRect(QPoint(40, 30), QSize(260, 150)));
    // Changed while hidden, so the 260 by 150 seen later can only come from the remembered
    // geometry.
    editor->resize(100, 100);
    EXPECT_EQ(open(kEditors, 1), editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->size(), QSize(260, 150));
    EXPECT_EQ(editor->parentWidget()->pos(), QPoint(40, 30));
}

TEST_F(WindowServerTest, DescriptionFlagsShapeTheWindow) {
    // Sub-id 1 stays on top, 2 is created disabled, 3 closes its siblings, and 4 is an ordinary
    // sibling to be closed.
    auto* flagged = new TestAddOn(QUuid::createUuid(),
                                  {EditorSpec{0x81}, EditorSpec{0x101}, EditorSpec{0x201}, EditorSpec{0x01}});
    component->registry().appendAddOn(flagged, QUuid(flagged->clsid()));
    // This add-on joins after the component has connected, so the test initialises it itself
    // before opening an editor.
    flagged->GP_initialize(component->memAPI(), server);

    QWidget* onTop = open(flagged->clsid(), 1);
    ASSERT_NE(onTop, nullptr);
    EXPECT_TRUE(onTop->windowFlags() & Qt::WindowStaysOnTopHint);

    // Created disabled, enabled again once its frame is sized.
    QWidget* unwrapped = nullptr;
    server->CS_openEditor(flagged->clsid(), 2, &unwrapped, nullptr, false);
    ASSERT_NE(unwrapped, nullptr);
    EXPECT_FALSE(unwrapped->isEnabled()) << "created disabled and never sized in a sub-window";
    // Removed at once so that the next request under this key has to create a new editor.
    delete unwrapped;
    QWidget* disabled = open(flagged->clsid(), 2);
    ASSERT_NE(disabled, nullptr);
    EXPECT_TRUE(disabled->isEnabled()) << "the sizing of its sub-window enabled it";

    open(flagged->clsid(), 4);
    QWidget* four = nullptr;
    server->CS_isEditorOpened(flagged->clsid(), 4, &four);
    ASSERT_NE(four, nullptr);
    // Both siblings, 4 and 1, are open at this point; the lookups after the deferred deletion show
    // that neither survives.
    open(flagged->clsid(), 3); // closes its siblings
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    server->CS_isEditorOpened(flagged->clsid(), 4, &four);
    EXPECT_EQ(four, nullptr);
    QWidget* top = nullptr;
    server->CS_isEditorOpened(flagged->clsid(), 1, &top);
    EXPECT_EQ(top, nullptr);
}

TEST_F(WindowServerTest, ADialogRunsDeletesItselfAndStopsTheRequest) {
    // The first description runs as a dialog and the second is an ordinary default editor, placed
    // after it to show that the request stops at the dialog.
    auto* dialogs = new TestAddOn(QUuid::createUuid(), {EditorSpec{0x49}, EditorSpec{0x41}});
    component->registry().appendAddOn(dialogs, dialogs->clsid());
    // The counter is shared by all test dialogs, so it starts from zero here.
    TestDialog::executions() = 0;
    QWidget* out = nullptr;
    component->createEditorByCLSID(0, true, dialogs->clsid(), 0, &out, server, nullptr);
    EXPECT_EQ(TestDialog::executions(), 1);
    EXPECT_EQ(dialogs->created, 1) << "the later default editor is not opened";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(memoryLockNotHeldHere(component->memAPI())) << "the deletion's lock was released once";
}

TEST_F(WindowServerTest, DeletingEmbeddedAndFreeWindowsLeavesTheMemoryLockFree) {
    QWidget* free = nullptr;
    // Opened without a frame, so this window can be moved into a host and out again.
    server->CS_openEditor(kEditors, 2, &free, nullptr, false);
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(server->subIdNumber(free), 2);
    QWidget host;
    EXPECT_EQ(server->CS_reparent(free, &host, QPoint(3, 4), false), 0);
    // The sign tells how a window is held: sub-id 2 reads as -2 while embedded in a host and as 2
    // when free.
    EXPECT_EQ(server->subIdNumber(free), -2);
    // Taken out of the host again before the deletion, so the host, a local object, does not own
    // it when the test ends.
    EXPECT_EQ(server->CS_reparent(free, nullptr, QPoint(), false), 0);
    EXPECT_EQ(server->subIdNumber(free), 2) << "the magnitude stays";
    free->deleteLater();
    // Asking twice still deletes the widget once, so the lock belonging to the deletion must be
    // released once and not twice.
    free->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(memoryLockNotHeldHere(component->memAPI()));
}

TEST_F(WindowServerTest, ALockLeakedWhileDeletingAWindowIsReported) {
    IMemAPI* api = component->memAPI();
    QWidget* free = nullptr;
    server->CS_openEditor(kEditors, 2, &free, nullptr, false);
    ASSERT_NE(free, nullptr);
    // A faulty editor that takes the lock twice on its way out and never lets go.
    QObject::connect(free, &QObject::destroyed, [api] {
        api->MAPI_lock(true);
        api->MAPI_lock(true);
    });
    free->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Kept in a variable because both the outcome and the message are checked, and asking again
    // would be a second measurement.
    const ::testing::AssertionResult leaked = memoryLockNotHeldHere(api);
    EXPECT_FALSE(leaked);
    EXPECT_STREQ(leaked.message(), "this thread still holds the memory lock 2 time(s)");
    // Two releases match the two holds taken above; with one fewer, the memory would stay locked
    // for the teardown.
    api->MAPI_lock(false);
    api->MAPI_lock(false);
    EXPECT_TRUE(memoryLockNotHeldHere(api));
}

TEST_F(WindowServerTest, AnotherThreadsHoldOnTheLockIsNoLeakOfThisThread) {
    IMemAPI* api = component->memAPI();
    std::promise<void> taken;
    std::promise<void> release;
    std::future<void> released = release.get_future();
    // The other thread takes the lock, reports it through the first promise and keeps it until the
    // second is set, so the checks in between run while it surely holds it.
    std::thread other([&] {
        api->MAPI_lock(true);
        taken.set_value();
        released.wait();
        api->MAPI_lock(false);
    });
    taken.get_future().wait();
    const bool tookIt = api->MAPI_tryLock() == 0;
    // If the lock could be taken after all, it is given back, so the check of this thread's holds
    // is not spoilt by the test itself.
    if (tookIt)
        api->MAPI_lock(false);
    // A check that lets the test go on is needed here: leaving now would destroy a thread that has
    // not been joined, which ends the program.
    EXPECT_FALSE(tookIt) << "the other thread holds it";
    EXPECT_TRUE(memoryLockNotHeldHere(api));
    release.set_value();
    other.join();
    EXPECT_TRUE(memoryLockNotHeldHere(api));
}

TEST_F(WindowServerTest, WindowsMenuClosesTilesAndCascadesUnderTheLock) {
    open(kEditors, 1);
    open(kEditors, 2);
    open(kEditors, 3);
    ASSERT_EQ(shownSubWindows().size(), 3);
    server->doTileWindows();
    QCoreApplication::processEvents();
    EXPECT_TRUE(memoryLockNotHeldHere(component->memAPI()));
    server->doCascadeWindows();
    // One window of the three closes, which leaves the two counted below.
    server->doCloseWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(shownSubWindows().size(), 2);
    server->doCloseAllWindows();
    QCoreApplication::processEvents();
    EXPECT_TRUE(shownSubWindows().isEmpty());
    EXPECT_TRUE(memoryLockNotHeldHere(component->memAPI()));
}

TEST_F(WindowServerTest, CloseEditorWithNullClosesAllAndDeletesHiddenWindows) {
    QWidget* wrapped = open(kEditors, 1);
    QWidget* hidden = nullptr;
    // This editor has no frame, and once hidden it is not among the workspace's windows, so
    // closing all has to reach it by another way.
    server->CS_openEditor(kEditors, 3, &hidden, nullptr, false);
    ASSERT_NE(hidden, nullptr);
    hidden->hide();
    // These turn null on deletion, which tells a deleted widget from one that was merely hidden.
    QPointer<QWidget> a(wrapped), b(hidden);
    EXPECT_EQ(server->CS_closeEditor(nullptr), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(b.isNull());
    EXPECT_TRUE(memoryLockNotHeldHere(component->memAPI()));
}

TEST_F(WindowServerTest, HelpOpensTheGuideBesideTheProgramAndWarnsWhenItCannot) {
    FakePlatformUi ui;
    ScopedPlatformUi installed(&ui);
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("bin")));
    // The program is placed in bin, and the guide is looked for in Help next to that folder, not
    // inside it.
    ui.program = root.filePath(QStringLiteral("bin"));
    const QString guide = root.filePath(QStringLiteral("Help/index.html"));

    // No guide installed: said so, nothing handed to the desktop.
    EXPECT_EQ(server->CS_showHelp(QStringLiteral("DW_K9RX_V3")), 0);
    EXPECT_TRUE(ui.openedUrls.empty());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(ui.boxes[0].text.contains(guide)) << ui.boxes[0].text.toStdString();

    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("Help")));
    // An empty file is enough, since the guide only has to exist for the request to be passed on.
    QFile file(guide);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Cleared so that the box count further down covers only the request made there.
    ui.boxes.clear();
    EXPECT_EQ(server->CS_showHelp(QStringLiteral("DW_K9RX_V3")), 0);
    ASSERT_EQ(ui.openedUrls.size(), 1u);
    EXPECT_EQ(ui.openedUrls[0], QUrl::fromLocalFile(guide));
    EXPECT_TRUE(ui.boxes.empty());

    // The guide is present but the desktop refuses to open it: the call still returns 0 and the
    // user gets a warning.
    ui.openUrlResult = false;
    EXPECT_EQ(server->CS_showHelp(QString()), 0);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(ui.boxes[0].title, QStringLiteral("K9RX V3"));
    // The guide's file is named, to be opened by hand.
    EXPECT_EQ(ui.boxes[0].text,
              QStringLiteral("Failed to open a web browser.\n\nThe user guide is the file\n%1\n").arg(guide));
}

TEST_F(WindowServerTest, CloseParentClosesTheMainWindow) {
    EXPECT_EQ(server->CS_closeParent(), 0);
    // The window is closed but not destroyed; the fixture still owns it, so its visibility can be
    // read.
    EXPECT_FALSE(window->isVisible());
}
