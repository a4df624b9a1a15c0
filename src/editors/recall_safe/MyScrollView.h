// A scroll area that leaves Tab focus moves alone: the focused child is not scrolled into view
// (name edits bring themselves into view through their own event filter).
#pragma once

#include <QScrollArea>

class MyScrollView : public QScrollArea {
public:
    explicit MyScrollView(QWidget* parent = nullptr) : QScrollArea(parent) {}

protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};
