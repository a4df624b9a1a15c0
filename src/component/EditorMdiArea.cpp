#include "EditorMdiArea.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QWheelEvent>

#include <algorithm>

EditorMdiArea::EditorMdiArea(QWidget* parent) : QMdiArea(parent) {
    // Editor windows are small and fixed in size: their frames take a compact title, so that a narrow
    // window such as Sends On Fader still shows its whole title beside its buttons. Sub-windows take
    // the title bar's font when they are made, so it is set before any of them exists.
    QFont title = QApplication::font("QMdiSubWindowTitleBar");
    title.setPixelSize(kTitlePixelSize);
    QApplication::setFont(title, "QMdiSubWindowTitleBar");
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
