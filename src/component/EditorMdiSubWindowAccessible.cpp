/*
 * Describes editor frames to assistive technology through a factory registered with Qt. The
 * factory picks frames by class name, and the description starts from Qt's own answers, then
 * corrects the name and the state flags.
 */
#include "EditorMdiSubWindowAccessible.h"

#include "EditorMdiSubWindow.h"

#include <QApplication>

EditorMdiSubWindowAccessible::EditorMdiSubWindowAccessible(QWidget* frame)
    : QAccessibleWidget(frame, QAccessible::Window) {}

QMdiSubWindow* EditorMdiSubWindowAccessible::frame() const {
    return static_cast<QMdiSubWindow*>(widget());
}

QString EditorMdiSubWindowAccessible::text(QAccessible::Text type) const {
    // Qt's placeholder for the modified mark would otherwise be read out as part of the name.
    if (type == QAccessible::Name)
        return frame()->windowTitle().remove(QStringLiteral("[*]"));
    return QAccessibleWidget::text(type);
}

QAccessible::State EditorMdiSubWindowAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    const QMdiSubWindow* window = frame();
    state.focusable = true;
    if (!window->isMaximized()) {
        state.movable = true;
        state.sizeable = true;
    }
    const QWidget* focus = QApplication::focusWidget();
    // Focus on a widget inside the editor counts as the frame's own.
    state.focused = focus && (focus == window || window->isAncestorOf(focus));
    if (!window->isVisible())
        state.invisible = true;
    // Replaces the base class's flag. In a parent 800 wide, a frame at x 700 still overlaps and is
    // on screen; at x 800 it is off screen.
    if (const QWidget* workspace = window->parentWidget())
        state.offscreen = !workspace->rect().intersects(window->geometry());
    return state;
}

namespace {
QAccessibleInterface* editorFrameFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(EditorMdiSubWindow::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new EditorMdiSubWindowAccessible(static_cast<QWidget*>(object));
    return nullptr;
}
} // namespace

void EditorMdiSubWindowAccessible::install() {
    static const bool installed = [] {
        QAccessible::installFactory(editorFrameFactory);
        return true;
    }();
    (void)installed;
}
