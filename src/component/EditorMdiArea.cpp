#include "EditorMdiArea.h"

#include <QApplication>
#include <QLayout>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

EditorMdiArea::EditorMdiArea(QWidget* parent) : QMdiArea(parent) {
    // Editor windows are small and fixed in size: their frames take a compact title, so that a narrow
    // window such as Sends On Fader still shows its whole title beside its buttons. Sub-windows take
    // the title bar's font when they are made, so it is set before any of them exists.
    QFont title = QApplication::font("QMdiSubWindowTitleBar");
    title.setPixelSize(kTitlePixelSize);
    QApplication::setFont(title, "QMdiSubWindowTitleBar");
    // Every change of the active window may have raised a window below those that stay on top.
    connect(this, &QMdiArea::subWindowActivated, this, [this] {
        if (m_onTopCheckQueued)
            return;
        m_onTopCheckQueued = true;
        QMetaObject::invokeMethod(
            this, [this] { keepOnTopOrder(); }, Qt::QueuedConnection);
    });
}

bool EditorMdiArea::staysOnTop(const QMdiSubWindow& window) {
    return !window.isHidden() && (window.windowFlags() & Qt::WindowStaysOnTopHint);
}

QList<QMdiSubWindow*> EditorMdiArea::onTopWindows() const {
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : subWindowList(QMdiArea::StackingOrder))
        if (staysOnTop(*window))
            windows.append(window);
    return windows;
}

void EditorMdiArea::noteOnTopOrder() {
    m_onTopOrder.clear();
    for (QMdiSubWindow* window : onTopWindows())
        m_onTopOrder.append(window);
}

void EditorMdiArea::keepOnTopOrder() {
    m_onTopCheckQueued = false;
    const QList<QMdiSubWindow*> current = onTopWindows();
    // The toolkit raises the window that stays on top that is activated above the others: that is
    // its place from now on.
    QMdiSubWindow* active = activeSubWindow();
    if (active && current.contains(active) && (m_onTopOrder.isEmpty() || m_onTopOrder.last() != active)) {
        m_onTopOrder.removeAll(active);
        m_onTopOrder.append(active);
    }
    QList<QMdiSubWindow*> kept;
    for (const QPointer<QMdiSubWindow>& window : qAsConst(m_onTopOrder))
        if (window && current.contains(window))
            kept.append(window);
    for (QMdiSubWindow* window : current)
        if (!kept.contains(window))
            kept.append(window);
    m_onTopOrder.clear();
    for (QMdiSubWindow* window : kept)
        m_onTopOrder.append(window);
    if (kept == current)
        return;
    for (QMdiSubWindow* window : kept)
        window->raise();
}

bool EditorMdiArea::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate)
        noteLeaving();
    else if (event->type() == QEvent::WindowActivate)
        comeBack();
    return QMdiArea::event(event);
}

void EditorMdiArea::noteLeaving() {
    m_stackOnLeaving.clear();
    for (QMdiSubWindow* window : subWindowList(QMdiArea::StackingOrder))
        m_stackOnLeaving.append(window);
    m_activeOnLeaving = activeSubWindow();
    QWidget* focus = QApplication::focusWidget();
    m_focusOnLeaving =
        focus && m_activeOnLeaving && (focus == m_activeOnLeaving || m_activeOnLeaving->isAncestorOf(focus))
            ? focus
            : nullptr;
}

void EditorMdiArea::comeBack() {
    const QPointer<QMdiSubWindow> active = std::exchange(m_activeOnLeaving, nullptr);
    const QPointer<QWidget> focus = std::exchange(m_focusOnLeaving, nullptr);
    const QList<QPointer<QMdiSubWindow>> left = std::exchange(m_stackOnLeaving, {});
    if (!active || active->isHidden())
        return;
    // Windows opened, closed or raised meanwhile are the program's doing: the toolkit's choice
    // stands then.
    const QList<QMdiSubWindow*> stack = subWindowList(QMdiArea::StackingOrder);
    if (stack.size() != left.size())
        return;
    for (int i = 0; i < stack.size(); ++i)
        if (left[i] != stack[i])
            return;
    if (activeSubWindow() != active)
        setActiveSubWindow(active);
    // The window takes back the focus before the toolkit hands it to the widget that had it last
    // in the main window, which may lie in another window and would activate and raise that one.
    QWidget* target = focus && focus->isVisible() ? focus.data() : active.data();
    target->setFocus(Qt::ActiveWindowFocusReason);
}

bool EditorMdiArea::isTileTarget(const QMdiSubWindow& window) {
    return window.isVisible() && !window.isMinimized();
}

void EditorMdiArea::specificTileSubWindows() {
    const QList<QMdiSubWindow*> windows = subWindowList(QMdiArea::CreationOrder);
    const int count = static_cast<int>(std::count_if(
        windows.begin(), windows.end(), [](const QMdiSubWindow* w) { return isTileTarget(*w); }));
    if (count == 0)
        return;

    int columns = 1;
    int rows = 1;
    while (columns * rows < count) {
        if (columns <= rows)
            ++columns;
        else
            ++rows;
    }
    const int cellWidth = width() / columns;
    const int cellHeight = height() / rows;

    int column = 0;
    int row = 0;
    for (QMdiSubWindow* window : windows) {
        if (!isTileTarget(*window))
            continue;
        const int w = std::max({cellWidth, 100, window->minimumWidth()});
        const int h = std::max({cellHeight, 100, window->minimumHeight()});
        window->setGeometry(column * cellWidth, row * cellHeight, w, h);
        setActiveSubWindow(window);
        if (++column == columns) {
            column = 0;
            ++row;
        }
    }
}

void EditorMdiArea::wheelEvent(QWheelEvent* event) {
    const QPoint local = mapFromGlobal(event->globalPosition().toPoint());
    if (childAt(local) == viewport()) {
        QMdiArea::wheelEvent(event);
        return;
    }
    event->ignore();
}

void EditorMdiArea::setScreenArea(const QRect& area) {
    m_screenArea = area;
}

QRect EditorMdiArea::screenArea() const {
    if (!m_screenArea.isNull())
        return m_screenArea;
    const QScreen* screen = window()->screen();
    return screen ? screen->availableGeometry() : QRect();
}

QSize EditorMdiArea::growMainWindow(QSize wanted) {
    QWidget* top = window();
    // Only a workspace inside a main window grows it; a maximised or full-screen one has no room.
    if (top == this || top->isMaximized() || top->isFullScreen() || wanted.isEmpty())
        return {0, 0};
    const QRect screen = screenArea();
    if (screen.isNull())
        return {0, 0};
    const QRect frame = top->frameGeometry();
    QRect inner = top->geometry();
    const QSize decoration = frame.size() - inner.size();
    const int width = std::max(inner.width(),
                               std::min(inner.width() + wanted.width(), screen.width() - decoration.width()));
    const int height = std::max(
        inner.height(), std::min(inner.height() + wanted.height(), screen.height() - decoration.height()));
    const QSize grown(width - inner.width(), height - inner.height());
    if (grown.isNull())
        return grown;
    inner.setSize({width, height});
    // A larger window that would leave the screen moves back onto it.
    const int right = inner.right() + (frame.right() - top->geometry().right());
    if (right > screen.right())
        inner.moveLeft(std::max(screen.left() + (top->geometry().left() - frame.left()),
                                inner.left() - (right - screen.right())));
    const int bottom = inner.bottom() + (frame.bottom() - top->geometry().bottom());
    if (bottom > screen.bottom())
        inner.moveTop(std::max(screen.top() + (top->geometry().top() - frame.top()),
                               inner.top() - (bottom - screen.bottom())));
    top->setGeometry(inner);
    if (QLayout* layout = top->layout())
        layout->activate();
    return grown;
}

void EditorMdiArea::fitSubWindow(QMdiSubWindow* window) {
    if (!window || window->mdiArea() != this || window->isMaximized() || window->isMinimized())
        return;
    // Measured from the workspace's origin: scrolled, every window stands shifted by the scroll.
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    // The workspace without scroll bars: they only stand there while a window reaches past it.
    QSize room = maximumViewportSize();
    const QRect frame = window->geometry();
    const QSize past(std::max(0, frame.right() - (room.width() - 1)),
                     std::max(0, frame.bottom() - (room.height() - 1)));
    room += growMainWindow(past);
    QPoint place = frame.topLeft();
    if (frame.right() > room.width() - 1)
        place.setX(room.width() - frame.width());
    if (frame.bottom() > room.height() - 1)
        place.setY(room.height() - frame.height());
    place.setX(std::max(0, place.x()));
    place.setY(std::max(0, place.y()));
    if (place != frame.topLeft())
        window->move(place);
}

void EditorMdiArea::fitSubWindows() {
    // The workspace takes its place in the main window first, so that its size is the one shown.
    if (window() != this)
        if (QLayout* layout = window()->layout())
            layout->activate();
    for (QMdiSubWindow* frame : subWindowList(QMdiArea::CreationOrder))
        if (frame->isVisible())
            fitSubWindow(frame);
}

bool EditorMdiArea::withinReach(const QMdiSubWindow& window) const {
    const QRect room(QPoint(0, 0), maximumViewportSize());
    const QRect grip(window.pos(),
                     QSize(std::min(window.width(), kGripWidth), std::min(window.height(), kGripHeight)));
    return room.contains(grip);
}

void EditorMdiArea::fitSubWindowsOutOfReach() {
    if (window() != this)
        if (QLayout* layout = window()->layout())
            layout->activate();
    for (QMdiSubWindow* frame : subWindowList(QMdiArea::CreationOrder))
        if (frame->isVisible() && !frame->isMinimized() && !withinReach(*frame))
            fitSubWindow(frame);
}
