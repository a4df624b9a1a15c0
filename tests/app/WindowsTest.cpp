// The editor windows in the workspace as a user meets them: the windows opened at start-up fit, any
// window closes by its title-bar button and by key wherever it stands, no two actions share keys,
// and assistive technology hears that a window on screen is shown.
#include "EditorMdiArea.h"
#include "EditorMdiSubWindow.h"
#include "IGenericEditorPluginInterface.h"
#include "ProgramFixture.h"
#include "TGP_Information.h"
#include "TSlotRouter.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <future>
#include <map>

using namespace programtest;

namespace {

QStringList g_warnings;
void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg)
        g_warnings << text;
}

class WindowsTest : public ProgramFixture {
protected:
    void startWith(const QRect& screen) {
        screenArea = screen;
        start();
        QApplication::setActiveWindow(window());
        QCoreApplication::processEvents();
    }
    EditorMdiArea* area() const { return qobject_cast<EditorMdiArea*>(window()->centralWidget()); }
    QMdiSubWindow* frameTitled(const QString& title) const {
        for (QMdiSubWindow* frame : area()->subWindowList())
            if (frame->windowTitle() == title)
                return frame;
        return nullptr;
    }
    // Whether another thread can take the memory lock (the GUI thread's own is recursive).
    bool memoryFree() const {
        IMemAPI* api = memAPI();
        return std::async(std::launch::async,
                          [api] {
                              if (api->MAPI_tryLock() != 0)
                                  return false;
                              api->MAPI_lock(false);
                              return true;
                          })
            .get();
    }
    // Runs the GUI thread's events until the memory lock is free; false only for a hang.
    bool waitUntilMemoryFree() const {
        QElapsedTimer hangGuard;
        hangGuard.start();
        while (!memoryFree()) {
            if (hangGuard.elapsed() > 60000)
                return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        }
        return true;
    }
    // Every window the menus open that is not a modal dialog, opened one after another.
    void openEveryWindow() {
        for (TSlotRouter* router : server()->findChildren<TSlotRouter*>()) {
            IGenericEditorPluginInterface* addOn = router->descriptor()->addOn;
            int result = 0;
            TGP_Information* info = addOn->GP_inforamtion(router->subId(), &result);
            if (!info)
                continue;
            const bool modal = (info->flags & TGP_Information::kModalDialog) != 0;
            addOn->GP_releaseInformation(info);
            if (!modal)
                server()->editor_helper(static_cast<uint>(router->subId()), router->descriptor(), 0);
            // As between a user's clicks: what the open left to do, the windows it closed
            // included, is done before the next. A session command (New, Open, Save) starts
            // deferred, holding the memory lock from the click until it runs.
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            ASSERT_TRUE(waitUntilMemoryFree());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
    }
};

struct ScreenCase {
    const char* name;
    QRect screen;
    bool roomForAll; // the screen holds the main window at the size the windows need
};

class StartUpFitTest : public WindowsTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(StartUpFitTest, TheWindowsOpenedAtStartUpStandInsideTheWorkspace) {
    const ScreenCase& c = GetParam();
    startWith(c.screen);
    const QRect main = window()->frameGeometry();
    EXPECT_GE(window()->width(), 1020);
    EXPECT_GE(window()->height(), 700);
    EXPECT_TRUE(c.screen.contains(main) || main.size() == QSize(1020, 700)) << main.x() << "," << main.y();
    const QList<QMdiSubWindow*> frames = area()->subWindowList();
    ASSERT_GE(frames.size(), 2); // the Master and CH 1-16
    const QRect room = area()->viewport()->rect();
    for (QMdiSubWindow* frame : frames) {
        const QRect g = frame->geometry();
        EXPECT_GE(g.x(), 0) << frame->windowTitle().toStdString();
        EXPECT_GE(g.y(), 0) << frame->windowTitle().toStdString();
        if (c.roomForAll)
            EXPECT_TRUE(room.contains(g))
                << frame->windowTitle().toStdString() << " " << g.width() << "x" << g.height() << " at "
                << g.x() << "," << g.y() << " in " << room.width() << "x" << room.height();
        else if (g.width() <= room.width()) {
            EXPECT_LE(g.right(), room.right()) << frame->windowTitle().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, StartUpFitTest,
                         ::testing::Values(ScreenCase{"Large", QRect(0, 0, 1400, 1000), true},
                                           ScreenCase{"Small", QRect(0, 0, 1024, 740), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A button of a frame's title bar, in the frame's coordinates.
QPoint titleBarButtonOf(QMdiSubWindow* frame, QStyle::SubControl button) {
    QStyleOptionTitleBar option;
    option.initFrom(frame);
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = frame->windowFlags();
    option.titleBarState = int(frame->windowState());
    option.text = frame->windowTitle();
    const int height = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, frame);
    option.rect = QRect(0, 0, frame->width(), height);
    return frame->style()->subControlRect(QStyle::CC_TitleBar, &option, button, frame).center();
}

QPoint closeButtonOf(QMdiSubWindow* frame) {
    return titleBarButtonOf(frame, QStyle::SC_TitleBarCloseButton);
}

enum class CloseBy { TitleBarButton, CtrlF4, CtrlW, WindowsMenu };

class CloseByTest : public WindowsTest, public ::testing::WithParamInterface<CloseBy> {};

TEST_P(CloseByTest, AWindowClosesWhereverItWasPlaced) {
    startWith(QRect(0, 0, 1400, 1000));
    QPointer<QMdiSubWindow> frame = frameTitled(QStringLiteral("CH 1-16"));
    ASSERT_TRUE(frame);
    // Placed far down and right, as a saved state from a larger screen would place it: it is moved
    // back in so that its title bar is in the workspace.
    frame->move(area()->viewport()->width() - 60, area()->viewport()->height() - 30);
    area()->fitSubWindow(frame);
    area()->setActiveSubWindow(frame);
    frame->widget()->setFocus();
    QCoreApplication::processEvents();
    const QPoint button = closeButtonOf(frame);
    EXPECT_TRUE(area()->viewport()->rect().contains(frame->mapToParent(button)));

    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    switch (GetParam()) {
    case CloseBy::TitleBarButton:
        // The frame takes the control under the pointer from the move before the press.
        QTest::mouseMove(frame, button);
        QTest::mouseClick(frame, Qt::LeftButton, Qt::NoModifier, button);
        break;
    case CloseBy::CtrlF4:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
        break;
    case CloseBy::CtrlW:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
        break;
    case CloseBy::WindowsMenu:
        entry("&Windows", "Close")->trigger();
        break;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(frame.isNull() || !frame->isVisible());
    EXPECT_TRUE(g_warnings.filter(QStringLiteral("Ambiguous")).isEmpty())
        << g_warnings.join('\n').toStdString();
}

std::string closeByName(const ::testing::TestParamInfo<CloseBy>& info) {
    static const char* const names[] = {"TitleBarButton", "CtrlF4", "CtrlW", "WindowsMenu"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseByTest,
                         ::testing::Values(CloseBy::TitleBarButton, CloseBy::CtrlF4, CloseBy::CtrlW,
                                           CloseBy::WindowsMenu),
                         closeByName);

// The widget in which an action's keys work: its window for a window shortcut (an editor frame
// counts as a window of its own, as the toolkit only lets the focused frame's keys work), else the
// widget itself.
QWidget* scopeOf(QAction* action, QWidget* holder) {
    if (action->shortcutContext() == Qt::ApplicationShortcut)
        return nullptr;
    if (action->shortcutContext() == Qt::WindowShortcut) {
        QWidget* w = holder;
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            // A menu's entries work in the window of the bar or menu that holds the menu.
            const QList<QWidget*> holders = menu->menuAction()->associatedWidgets();
            if (!holders.isEmpty())
                return scopeOf(menu->menuAction(), holders.first());
        }
        while (w && !w->isWindow() && w->windowType() != Qt::SubWindow)
            w = w->parentWidget();
        return w;
    }
    return holder;
}

bool overlaps(QWidget* a, QWidget* b) {
    return !a || !b || a == b || a->isAncestorOf(b) || b->isAncestorOf(a);
}

void expectNoTwoActionsShareKeys() {
    struct Bound {
        QAction* action;
        QWidget* scope;
    };
    std::map<QString, std::vector<Bound>> byKeys;
    for (QWidget* holder : QApplication::allWidgets())
        for (QAction* action : holder->actions()) {
            if (!action->isEnabled())
                continue;
            for (const QKeySequence& keys : action->shortcuts()) {
                std::vector<Bound>& list = byKeys[keys.toString()];
                const Bound bound{action, scopeOf(action, holder)};
                bool known = false;
                for (const Bound& b : list)
                    known = known || b.action == action;
                if (!known)
                    list.push_back(bound);
            }
        }
    EXPECT_GT(byKeys.size(), 10u);
    for (const auto& [keys, list] : byKeys)
        for (std::size_t i = 0; i < list.size(); ++i)
            for (std::size_t j = i + 1; j < list.size(); ++j)
                EXPECT_FALSE(overlaps(list[i].scope, list[j].scope))
                    << keys.toStdString() << ": \"" << list[i].action->text().toStdString() << "\" and \""
                    << list[j].action->text().toStdString() << "\"";
}

void expectWindowsOnScreenAreShown(EditorMdiArea* area, QMdiSubWindow* frame) {
    const QRect room = area->viewport()->rect();
    int checked = 0;
    for (QMdiSubWindow* frame : area->subWindowList()) {
        if (!frame->isVisible())
            continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(frame);
        ASSERT_NE(face, nullptr);
        const QAccessible::State state = face->state();
        const bool onScreen = room.intersects(frame->geometry());
        EXPECT_EQ(bool(state.offscreen), !onScreen) << frame->windowTitle().toStdString();
        EXPECT_FALSE(state.invisible) << frame->windowTitle().toStdString();
        EXPECT_EQ(face->text(QAccessible::Name), frame->windowTitle().remove(QStringLiteral("[*]")));
        ++checked;
    }
    EXPECT_GT(checked, 10);
    // A window moved partly out of the workspace is still on screen; one moved wholly out is not.
    frame->move(room.width() - 40, 10);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(frame)->state().offscreen);
    frame->move(room.width() + 10, 10);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(frame)->state().offscreen);
}

// What a user sees of one window: its title, where its frame stands (where it is restored to, for a
// minimised one), the size of the editor inside and whether it is minimised; in stacking order.
struct Seen {
    QString title;
    QRect frame;
    QSize editor;
    bool minimised;
    bool operator==(const Seen& o) const {
        return title == o.title && frame == o.frame && editor == o.editor && minimised == o.minimised;
    }
};

std::vector<Seen> seen(QMdiArea& area) {
    std::vector<Seen> windows;
    for (QMdiSubWindow* frame : area.subWindowList(QMdiArea::StackingOrder)) {
        auto* own = qobject_cast<EditorMdiSubWindow*>(frame);
        const bool minimised = frame->isMinimized();
        const QPoint place = own && minimised ? own->normalPos() : frame->pos();
        windows.push_back({frame->windowTitle(), QRect(place, frame->size()),
                           frame->widget() ? frame->widget()->size() : QSize(), minimised});
    }
    return windows;
}

std::string describe(const std::vector<Seen>& windows) {
    std::string text;
    for (const Seen& w : windows)
        text += QStringLiteral("  %1 %2,%3 %4x%5 editor %6x%7%8\n")
                    .arg(w.title)
                    .arg(w.frame.x())
                    .arg(w.frame.y())
                    .arg(w.frame.width())
                    .arg(w.frame.height())
                    .arg(w.editor.width())
                    .arg(w.editor.height())
                    .arg(w.minimised ? QStringLiteral(" minimised") : QString())
                    .toStdString();
    return text;
}

// File dialogs that are real modal windows: the main window gives the activation away while one
// is open and takes it back when it closes, as with the desktop's dialogs.
class ModalFileDialogs : public FakePlatformUi {
public:
    QString getSaveFileName(QWidget* parent, const QString& caption, const QString& startPath,
                            const QString& filter, QString* selectedFilter) override {
        passModalDialog(parent);
        return FakePlatformUi::getSaveFileName(parent, caption, startPath, filter, selectedFilter);
    }
    QString getOpenFileName(QWidget* parent, const QString& caption, const QString& startPath,
                            const QString& filter, QString* selectedFilter) override {
        passModalDialog(parent);
        return FakePlatformUi::getOpenFileName(parent, caption, startPath, filter, selectedFilter);
    }

private:
    static void passModalDialog(QWidget* parent) {
        QDialog dialog(parent);
        QTimer::singleShot(50, &dialog, &QDialog::reject);
        dialog.exec();
    }
};

std::string sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a == b)
        return {};
    int at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    return QStringLiteral("%1 and %2 bytes, first difference at %3")
        .arg(a.size())
        .arg(b.size())
        .arg(at)
        .toStdString();
}

} // namespace

// Opening every window is slow under the sanitizers: every check looks at the one program.
TEST_F(WindowsTest, WithEveryWindowOpen) {
    ModalFileDialogs dialogs;
    dialogs.documents = documents.path();
    ScopedPlatformUi modal{&dialogs};
    startWith(QRect(0, 0, 1920, 1200));
    openEveryWindow();
    // Tiled with three windows minimised by their buttons, the session is saved twice, opened and
    // saved again: every save writes the same bytes and leaves every window as it stood, and the
    // Open brings back every window at its place and size, minimised or not, in its stacking order.
    {
        SCOPED_TRACE("a tiled session with minimised windows saves without a change and reopens as it stood");
        if (!frameTitled(QStringLiteral("Sends On Fader")))
            entry("&Windows", "Sends On Fader")->trigger();
        entry("&Windows", "Tile")->trigger();
        for (const char* title : {"CH17-32", "CH33-48", "DCA"}) {
            QMdiSubWindow* frame = frameTitled(QLatin1String(title));
            ASSERT_NE(frame, nullptr) << title;
            const QPoint button = titleBarButtonOf(frame, QStyle::SC_TitleBarMinButton);
            QTest::mouseMove(frame, button);
            QTest::qWait(20);
            QTest::mouseClick(frame, Qt::LeftButton, Qt::NoModifier, button);
            QCoreApplication::processEvents();
            ASSERT_TRUE(frame->isMinimized()) << title;
        }
        const auto saveAs = [&](const QString& name) {
            dialogs.saveAnswers.push_back({documents.filePath(name), QString()});
            EXPECT_EQ(document()->DSL_saveAs(window(), 0), NS_Utilities::TDocuSaveLoad::kOk);
            QCoreApplication::processEvents();
            QFile file(documents.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            return file.readAll();
        };
        const std::vector<Seen> before = seen(*area());
        const QByteArray first = saveAs(QStringLiteral("first.TKD"));
        EXPECT_TRUE(seen(*area()) == before) << describe(before) << "after the save\n"
                                             << describe(seen(*area()));
        EXPECT_EQ(sameBytes(saveAs(QStringLiteral("again.TKD")), first), "");

        dialogs.openAnswers.push_back({documents.filePath(QStringLiteral("first.TKD")), QString()});
        ASSERT_EQ(document()->DSL_load(window(), 0), NS_Utilities::TDocuSaveLoad::kOk);
        server()->CS_reopenDefaultEditors(true);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(seen(*area()) == before) << describe(before) << "reopened\n" << describe(seen(*area()));
        EXPECT_EQ(sameBytes(saveAs(QStringLiteral("reopened.TKD")), first), "");
    }
    {
        SCOPED_TRACE("no two enabled actions of one window share keys");
        expectNoTwoActionsShareKeys();
    }
    {
        SCOPED_TRACE("assistive technology hears every window on screen as shown");
        QMdiSubWindow* frame = frameTitled(QStringLiteral("CH 1-16"));
        ASSERT_NE(frame, nullptr);
        expectWindowsOnScreenAreShown(area(), frame);
    }
}
