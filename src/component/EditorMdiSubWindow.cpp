#include "EditorMdiSubWindow.h"

#include "EditorMdiArea.h"
#include "EditorMdiSubWindowAccessible.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMoveEvent>
#include <QPointer>
#include <QWindowStateChangeEvent>

#include <algorithm>

EditorMdiSubWindow::EditorMdiSubWindow(QWidget* parent, Qt::WindowFlags flags)
    : QMdiSubWindow(parent, flags) {
    EditorMdiSubWindowAccessible::install();
    // Closing by key belongs to the Windows menu's Close, which closes the active window wherever
    // the focus is; the frame's own binding of the same keys would make every press ambiguous.
    const QList<QKeySequence> closeKeys = QKeySequence::keyBindings(QKeySequence::Close);
    QList<QAction*> own = actions();
    if (QMenu* menu = systemMenu())
        own += menu->actions();
    for (QAction* action : own)
        for (const QKeySequence& keys : closeKeys)
            if (action->shortcuts().contains(keys)) {
                action->setShortcuts({});
                break;
            }
}

void EditorMdiSubWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && mdiArea()) {
        auto* change = static_cast<QWindowStateChangeEvent*>(event);
        if (change->isOverride()) {
            event->ignore();
            return;
        }
        if (!(change->oldState() & Qt::WindowMaximized) && (windowState() & Qt::WindowMaximized)) {
            event->ignore();
            specificMaximize();
            return;
        }
        // Restored from minimised, the window stands where it stood before; once it is there, it is
        // fitted whole inside the workspace, as a window opened or reopened is.
        if (m_fitOnRestore && (change->oldState() & Qt::WindowMinimized) &&
            !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (auto* area = qobject_cast<EditorMdiArea*>(mdiArea()))
                        area->fitSubWindow(this);
                },
                Qt::QueuedConnection);
    }
    QMdiSubWindow::changeEvent(event);
}

void EditorMdiSubWindow::moveEvent(QMoveEvent* event) {
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        m_normalPos = pos();
    QMdiSubWindow::moveEvent(event);
}

void EditorMdiSubWindow::showNormalUnfitted() {
    m_fitOnRestore = false;
    showNormal();
    m_fitOnRestore = true;
}

void EditorMdiSubWindow::specificMaximize() {
    QMdiArea* area = mdiArea();
    if (!area)
        return;
    QPointer<QWidget> focus = QApplication::focusWidget();
    showNormal();
    if (focus)
        focus->setFocus(Qt::TabFocusReason);

    QSize size = maximumSize();
    QPoint position = pos();
    bool moved = false;
    if (area->height() < size.height()) {
        size.setHeight(std::max(area->height(), minimumHeight()));
        position.setY(0);
        moved = true;
    }
    if (area->width() < size.width()) {
        size.setWidth(std::max(area->width(), minimumWidth()));
        position.setX(0);
        moved = true;
    }
    if (moved)
        move(position);
    resize(size);
}
