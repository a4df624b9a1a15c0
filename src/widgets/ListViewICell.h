// One cell of a list view: paints itself and may react to clicks. Owned by the content.
#pragma once

#include "ListView.h"

class QPainter;
class QRect;

class ListView::ICell {
public:
    virtual ~ICell() = default;
    virtual void paint(QPainter& painter, const QRect& rect, bool selected) = 0;
    // A press on the content released over this cell.
    virtual void clicked(ListView& view, const QRect& rect) {
        (void)view;
        (void)rect;
    }
    virtual void doubleClicked(ListView& view, const QRect& rect) {
        (void)view;
        (void)rect;
    }
};
