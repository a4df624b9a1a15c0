// A cell that shows a picture scaled into the whole cell, selected or not.
#pragma once

#include "ListViewICell.h"

#include <QPixmap>

class ListView::ImageCell : public ListView::ICell {
public:
    ImageCell(const QPixmap& pixmap, int alignment) : mPixmap(pixmap), mAlignment(alignment) {}

    void paint(QPainter& painter, const QRect& rect, bool selected) override;
    const QPixmap& pixmap() const { return mPixmap; }
    int alignment() const { return mAlignment; }

private:
    QPixmap mPixmap;
    int mAlignment;
};
