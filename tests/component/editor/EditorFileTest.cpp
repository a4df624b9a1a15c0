// The editor file through the window server: the open editor windows, their rectangles and their
// private state are saved with the session and come back when the file is opened again.
#include "ComTypes.h"
#include "ConsoleFileCodec.h"
#include "EditorFileSettings.h"
#include "FakePlatformUi.h"
#include "IMemAPI.h"
#include "MemIds.h"
#include "ToralIMemAPI.h"
#include "ToralIMemAPIQObject.h"
#include "WindowFixture.h"

#include <QDataStream>
#include <QFile>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace componenttest;

namespace {

// Runs the saving and loading of an editor file through a connected component with a real main
// window and workspace, while queued answers stand in for the file and message dialogs. A test
// arranges editors and one fader, saves with DSL_saveAs, changes both, then loads with DSL_load
// and compares. The load alone does not finish the work on the windows: a further server call,
// UI_triggerSavedUILoading or CS_reopenDefaultEditors, has to follow before they are checked.
// Answers must be queued before the call that uses them up.
const QUuid kEditors("{0A000000-0000-0000-0000-000000000001}");

// Test preferences that also write and read their record of the editor file.
class RecordMapPrefs : public MapPrefs {
public:
    std::int32_t writeToStream(QDataStream& stream, int) override {
        // The count written next is a literal and has to equal the number of entries here. With a
        // third number and the count still 2, the reader would stop after two pairs and leave the
        // third for whatever reads the stream next.
        const int numbers[] = {0, 514};
        stream << quint32(2);
        // The value goes through toInt() before it is wrapped again, so the stream holds an int
        // variant whatever type the property had, and 0 for one that does not convert.
        for (int number : numbers)
            stream << qint32(number) << QVariant(getProperty(number).toInt());
        // QDataStream keeps its first error, so one check at the end covers all the writes above.
        return stream.status() == QDataStream::Ok ? 0 : kNotImplemented;
    }
    // Mirrors writeToStream: a quint32 count, then that many pairs of qint32 and QVariant. The two
    // must change together.
    std::int32_t readFromStream(QDataStream& stream, int) override {
        quint32 count = 0;
        stream >> count;
        // The status is tested on each round as well as the count, so a large count in front of
        // too little data ends at the first failed read.
        for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
            qint32 number = 0;
            QVariant value;
            stream >> number >> value;
            setProperty(number, value);
        }
        return stream.status() == QDataStream::Ok ? 0 : kNotImplemented;
    }
};

class EditorFileTest : public WindowFixture {
protected:
    // Builds the component by hand instead of calling start(), because the preferences have to be
    // a RecordMapPrefs, handed in through the options. The steps after connect() follow start(),
    // except that no default menus are set up.
    void SetUp() override {
        WindowFixture::SetUp();
        editors = new TestAddOn(kEditors, {EditorSpec{}, EditorSpec{}, EditorSpec{}});
        CompIMPInitialise::Options options;
        // The pointer is kept in the fixture and also returned. The lambda captures the fixture,
        // which therefore has to outlive the calls to it.
        options.makePreferences = [this] {
            prefs = new RecordMapPrefs;
            return prefs;
        };
        options.fillRegistry = [this](AddOnArchiver& registry) {
            registry.appendAddOn(editors, editors->clsid(), QStringLiteral("Test1"));
        };
        component = new CompIMPInitialise(nullptr, options);
        ASSERT_EQ(connect(), 0);
        window = std::make_unique<QMainWindow>();
        window->resize(1000, 700);
        area = static_cast<EditorMdiArea*>(component->workspace(window.get()));
        window->setCentralWidget(area);
        server = component->server();
        server->UI_assignContext(window->menuBar(), area);
        window->show();
        // Delivers the pending show and layout events, so that geometry is measured on a window
        // that is already laid out.
        QCoreApplication::processEvents();
    }
    // Gives null when the memory interface's QObject is of another class, which is why each test
    // asserts the result before using it.
    ToralIMemAPIQObject* document() {
        return qobject_cast<ToralIMemAPIQObject*>(component->memAPI()->MAPI_qself());
    }
    // Editors 1 and 2 opened at the rectangles, each with a private state of its own.
    void openPlaced(const QRect (&rects)[2]) {
        // Sub-ids count from 1 and the array from 0, so editor 1 takes rects[0] and editor 2 takes
        // rects[1].
        for (int subId = 1; subId <= 2; ++subId) {
            QWidget* editor = open(kEditors, subId);
            // A failed ASSERT leaves only this helper, not the test that called it. Callers
            // therefore check HasFatalFailure() afterwards.
            ASSERT_NE(editor, nullptr);
            // The rectangle is split: its corner places the frame, its size goes to the editor
            // inside. The frame is fitted around the editor last, once the size is known. The
            // tests join the same two halves again when they compare.
            editor->parentWidget()->move(rects[subId - 1].topLeft());
            editor->resize(rects[subId - 1].size());
            CUserInterfaceServer::resizeSubWindow(editor);
            dynamic_cast<TestEditor*>(editor)->privateState = QStringLiteral("state %1").arg(subId);
        }
    }
    TestEditor* opened(int subId) {
        // Starts as null, so a key with no open editor yields null, and the cast passes null
        // through.
        QWidget* editor = nullptr;
        server->CS_isEditorOpened(kEditors, subId, &editor);
        return dynamic_cast<TestEditor*>(editor);
    }

    QTemporaryDir folder;
    FakePlatformUi ui;
    // Declared after ui and so destroyed before it; the installed pointer must not outlast the
    // object it points to.
    ScopedPlatformUi scope{&ui};
    TestAddOn* editors = nullptr;
};

} // namespace

TEST_F(EditorFileTest, TheWindowsComeBackWithTheSession) {
    ToralIMemAPIQObject* doc = document();
    ASSERT_NE(doc, nullptr);
    // The two differ in place and in size, so windows that come back with each other's geometry
    // fail the comparison.
    const QRect rects[] = {QRect(20, 30, 240, 150), QRect(300, 40, 200, 120)};
    openPlaced(rects);
    ASSERT_FALSE(HasFatalFailure());
    IMemAPI* api = component->memAPI();
    api->MAPI_setIndParam(elem::kInputFader, 0, 3, 321, ToralIMemAPI::kAllPlanes, IMemAPI::eNoPostAction);
    QByteArray image;
    // The encoded settings as a whole. Comparing them after the load finds a change in parameters
    // other than the one fader.
    ASSERT_EQ(ConsoleFileCodec(*dynamic_cast<ToralIMemAPI*>(api)).save(&image), 0);

    ui.saveAnswers.push_back(
        {folder.filePath(QStringLiteral("session")), QStringLiteral("Editor File( *.TKD)")});
    ASSERT_EQ(doc->DSL_saveAs(nullptr, 0), 0);
    // The answer named the file without a suffix, so the real path is asked from the document and
    // not put together here.
    const QString path = doc->DSL_documentName();
    ASSERT_TRUE(QFile::exists(path));

    // Another session: other windows, another fader.
    server->CS_closeEditor(nullptr);
    // Editors are deleted through deferred deletion. Sending those events now makes the old
    // windows really go before the next one opens.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    open(kEditors, 3);
    api->MAPI_setIndParam(elem::kInputFader, 0, 3, 11, ToralIMemAPI::kAllPlanes, IMemAPI::eNoPostAction);
    // Answers the message box raised over the fader change that was not saved; with No the load
    // goes ahead.
    ui.boxAnswers.push_back(QMessageBox::No);

    ui.openAnswers.push_back({path, QStringLiteral("Editor File( *.TKD)")});
    ASSERT_EQ(doc->DSL_load(nullptr, 0), 0);
    server->UI_triggerSavedUILoading(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(api->MAPI_getIndParam(elem::kInputFader, 0, 3, false, nullptr), 321);
    QByteArray loaded;
    ASSERT_EQ(ConsoleFileCodec(*dynamic_cast<ToralIMemAPI*>(api)).save(&loaded), 0);
    EXPECT_EQ(loaded, image);
    // Editor 3 was opened after the save, so the file does not know it and the load has to close
    // it.
    EXPECT_EQ(opened(3), nullptr);
    for (int subId = 1; subId <= 2; ++subId) {
        TestEditor* editor = opened(subId);
        ASSERT_NE(editor, nullptr) << subId;
        EXPECT_EQ(editor->privateState, QStringLiteral("state %1").arg(subId));
        EXPECT_EQ(QRect(editor->parentWidget()->pos(), editor->size()), rects[subId - 1]) << subId;
    }
    EXPECT_FALSE(doc->DSL_documentDirty());
    EXPECT_EQ(doc->DSL_documentName(), path);
}

// A file whose window state ends in damage is refused with the error, and the session it was to
// replace stays whole: its settings, its windows and its name.
TEST_F(EditorFileTest, AFileWithADamagedWindowStateLeavesTheSessionWhole) {
    ToralIMemAPIQObject* doc = document();
    ASSERT_NE(doc, nullptr);
    open(kEditors, 1);
    IMemAPI* api = component->memAPI();
    api->MAPI_setIndParam(elem::kInputFader, 0, 3, 321, ToralIMemAPI::kAllPlanes, IMemAPI::eNoPostAction);
    ui.saveAnswers.push_back(
        {folder.filePath(QStringLiteral("damaged")), QStringLiteral("Editor File( *.TKD)")});
    ASSERT_EQ(doc->DSL_saveAs(nullptr, 0), 0);
    const QString path = doc->DSL_documentName();
    QFile file(path);
    // ReadWrite opens the file without truncating it, so the resize below works on the saved
    // content.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The closing record cut short (and the settings record after it gone).
    ASSERT_TRUE(file.resize(file.size() - EditorFileSettings::recordLength() - 3));
    file.close();

    // Saved again under a second name, so the name check at the end can tell the running session
    // from the damaged file.
    ui.saveAnswers.push_back(
        {folder.filePath(QStringLiteral("session")), QStringLiteral("Editor File( *.TKD)")});
    ASSERT_EQ(doc->DSL_saveAs(nullptr, 0), 0);
    const QString session = doc->DSL_documentName();
    server->CS_closeEditor(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The session now holds editor 3 and the file editor 1, so each window check below can tell
    // which of the two is in force.
    open(kEditors, 3)->parentWidget()->move(70, 80);
    api->MAPI_setIndParam(elem::kInputFader, 0, 3, 11, ToralIMemAPI::kAllPlanes, IMemAPI::eNoPostAction);
    ui.boxAnswers.push_back(QMessageBox::No);

    ui.openAnswers.push_back({path, QStringLiteral("Editor File( *.TKD)")});
    EXPECT_EQ(doc->DSL_load(nullptr, 0), kE_FAIL);
    // Called even though the load was refused: no window state of the refused file may be left
    // waiting to be applied.
    server->UI_triggerSavedUILoading(false);
    QCoreApplication::processEvents();
    // 11 was set after both saves and 321 is what the file holds, so settings taken over before
    // the damage was noticed would show here.
    EXPECT_EQ(api->MAPI_getIndParam(elem::kInputFader, 0, 3, false, nullptr), 11);
    ASSERT_NE(opened(3), nullptr);
    EXPECT_EQ(opened(3)->parentWidget()->pos(), QPoint(70, 80));
    EXPECT_EQ(opened(1), nullptr);
    EXPECT_EQ(doc->DSL_documentName(), session);
    // The fader change is still unsaved, and the refused load must not clear that mark.
    EXPECT_TRUE(doc->DSL_documentDirty());
}

// Opened over open windows, the file's windows are the ones already open under their keys, put at
// the file's places, with its private state, in its order; the others close.
TEST_F(EditorFileTest, OpeningOverOpenWindowsKeepsTheOnesTheFileNames) {
    ToralIMemAPIQObject* doc = document();
    ASSERT_NE(doc, nullptr);
    IMemAPI* api = component->memAPI();
    const QRect rects[] = {QRect(20, 30, 240, 150), QRect(300, 40, 200, 120)};
    openPlaced(rects);
    ASSERT_FALSE(HasFatalFailure());
    // The file lists 2 below 1: the order in which the workspace is to hold them.
    opened(1)->parentWidget()->raise();
    api->MAPI_setIndParam(elem::kInputFader, 0, 3, 321, ToralIMemAPI::kAllPlanes, IMemAPI::eNoPostAction);
    ui.saveAnswers.push_back(
        {folder.filePath(QStringLiteral("session")), QStringLiteral("Editor File( *.TKD)")});
    ASSERT_EQ(doc->DSL_saveAs(nullptr, 0), 0);
    const QString path = doc->DSL_documentName();

    {
        // Other places, states and data under the same windows, and one window more.
        for (int subId = 1; subId <= 2; ++subId) {
            opened(subId)->parentWidget()->move(500, 400);
            opened(subId)->privateState = QStringLiteral("changed");
        }
        // A minimised window has to come back in its normal state, not merely at the right place.
        opened(2)->parentWidget()->showMinimized();
        open(kEditors, 3);
        // QPointer turns null when its widget is deleted, so these tell a reused window from a new
        // one under the same key.
        const QPointer<QWidget> before[] = {opened(1), opened(2), opened(3)};
        api->MAPI_setIndParam(elem::kInputFader, 0, 3, 11, ToralIMemAPI::kAllPlanes, IMemAPI::eNoPostAction);
        ui.boxAnswers.push_back(QMessageBox::No);
        ui.openAnswers.push_back({path, QStringLiteral("Editor File( *.TKD)")});
        ASSERT_EQ(doc->DSL_load(nullptr, 0), 0);
        server->CS_reopenDefaultEditors(true);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_EQ(api->MAPI_getIndParam(elem::kInputFader, 0, 3, false, nullptr), 321);
        EXPECT_EQ(opened(3), nullptr);
        // The key being free does not prove the widget is gone; the null pointer does, once the
        // deferred deletions have been sent.
        EXPECT_TRUE(before[2].isNull());
        QList<QWidget*> order;
        for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
            order.append(sub->widget());
        // Editor 1 was opened first, so the list would read 1, 2 if the load left the order alone.
        // Raising 1 before the save put 2 below it, hence 2, 1.
        EXPECT_EQ(order, (QList<QWidget*>{opened(2), opened(1)}));
        for (int subId = 1; subId <= 2; ++subId) {
            TestEditor* editor = opened(subId);
            ASSERT_NE(editor, nullptr) << subId;
            EXPECT_EQ(editor, before[subId - 1].data()) << subId;
            EXPECT_FALSE(editor->parentWidget()->isMinimized()) << subId;
            EXPECT_EQ(editor->privateState, QStringLiteral("state %1").arg(subId));
            EXPECT_EQ(QRect(editor->parentWidget()->pos(), editor->size()), rects[subId - 1]) << subId;
        }
    }
}
