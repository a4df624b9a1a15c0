// The editor windows in the workspace as a user meets them: the windows opened at start-up fit, any
// window closes by its title-bar button and by key wherever it stands, no two actions share keys,
// and assistive technology hears that a window on screen is shown.
#include "EditorMdiArea.h"
#include "IGenericEditorPluginInterface.h"
#include "ProgramFixture.h"
#include "TGP_Information.h"
#include "TSlotRouter.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>

#include <gtest/gtest.h>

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

// The title bar's close button of a frame, in the frame's coordinates.
QPoint closeButtonOf(QMdiSubWindow* frame) {
    QStyleOptionTitleBar option;
    option.initFrom(frame);
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = frame->windowFlags();
    option.titleBarState = int(frame->windowState());
    option.text = frame->windowTitle();
    const int height = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, frame);
    option.rect = QRect(0, 0, frame->width(), height);
    return frame->style()
        ->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, frame)
        .center();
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

// Opening every window is slow under the sanitizers: both checks look at the one program.
TEST_F(WindowsTest, WithEveryWindowOpenNoKeysAreSharedAndEveryWindowOnScreenIsShown) {
    startWith(QRect(0, 0, 1400, 1000));
    openEveryWindow();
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

} // namespace
