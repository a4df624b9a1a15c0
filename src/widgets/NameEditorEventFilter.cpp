/*
 * Watches focus events of the widgets it is installed on and asks the enclosing scroll area to
 * show the one reached by keyboard. Each path returns false, so the widget still handles its
 * event.
 */
#include "NameEditorEventFilter.h"

#include <QFocusEvent>
#include <QScrollArea>

bool NameEditorEventFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusIn)
        return false;
    const auto* focus = static_cast<QFocusEvent*>(event);
    // Focus gained by a mouse click or from code does not scroll.
    if (focus->reason() != Qt::TabFocusReason && focus->reason() != Qt::BacktabFocusReason)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    QScrollArea* area = nullptr;
    // Climbs from the parent and stops at the nearest scroll area; without one there is nothing to
    // scroll.
    for (QWidget* up = widget->parentWidget(); up && !area; up = up->parentWidget())
        area = qobject_cast<QScrollArea*>(up);
    if (!area)
        return false;
    const QPoint at = area->mapFromGlobal(widget->mapToGlobal(QPoint(0, 0))) +
                      QPoint(area->viewport()->x(), area->viewport()->y());
    area->ensureVisible(at.x(), at.y(), widget->width(), widget->height());
    return false;
}
