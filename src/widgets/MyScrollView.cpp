/*
 * Sends Tab to QWidget's focus step, past QScrollArea's own.
 */
#include "MyScrollView.h"

MyScrollView::MyScrollView(QWidget* parent) : QScrollArea(parent) {}

bool MyScrollView::focusNextPrevChild(bool next) {
    return QWidget::focusNextPrevChild(next);
}
