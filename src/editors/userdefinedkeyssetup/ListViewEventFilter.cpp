/*
 * Returning true swallows an event before the list sees it. Left presses on an entry pass, as do
 * left releases anywhere and every event other than a press or release.
 */
#include "ListViewEventFilter.h"

#include <QListWidget>
#include <QMouseEvent>

ListViewEventFilter::ListViewEventFilter(QListWidget* list) : QObject(list), m_list(list) {
    m_list->viewport()->installEventFilter(this);
}

bool ListViewEventFilter::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        return mouse->button() == Qt::RightButton || !m_list->itemAt(mouse->localPos().toPoint());
    }
    if (event->type() == QEvent::MouseButtonRelease)
        return static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
    return false;
}
