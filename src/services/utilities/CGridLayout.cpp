/*
 * Walks a position through the cells of a group, has the subclass make a widget at each stop and
 * sizes the frame from where the walk ends. The extent along a line comes from the first full
 * line, the extent across the lines from the last position.
 */
#include "CGridLayout.h"

#include <QFrame>

namespace NS_Utilities {

CGridLayout::CGridLayout(QObject* parent) : QObject(parent) {}

QFrame* CGridLayout::createGroup(QWidget* parent) {
    return createGroup(parent, mGroupPosition, mKind, mCount, mPerLine, mHorizontalGap, mVerticalGap,
                       mRowWise, mFirstCellPosition);
}

QFrame* CGridLayout::createGroup(QWidget* parent, const QPoint& groupPosition, int kind, int count,
                                 int perLine, int horizontalGap, int verticalGap, bool rowWise,
                                 const QPoint& firstCellPosition) {
    // The parameter hides QObject::parent(), hence the qualified calls.
    if (!parent && QObject::parent() && QObject::parent()->isWidgetType())
        parent = static_cast<QWidget*>(QObject::parent());

    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Plain);
    frame->setLineWidth(0);

    QPoint position = firstCellPosition;
    int lineExtent = -1;
    int lastWidth = -1;
    int lastHeight = -1;
    QPoint lastCell = firstCellPosition; // where the last cell was placed
    // Row-wise with 5 cells of 20x10, 2 per line, gaps 5 and 3, from (0,0): cells land at (0,0),
    // (25,0), (0,13), (25,13) and (0,26). The second cell sets lineExtent to 45, and the frame
    // becomes 45x36.
    for (int index = 1; index <= count; ++index) {
        QWidget* cell = createWidget(frame, position, index, kind);
        emit widgetCreated(cell);
        if (!cell)
            continue;
        lastWidth = cell->width();
        lastHeight = cell->height();
        lastCell = position;
        // Fewer than one cell per line: the line never fills.
        const bool lineFull = perLine > 0 && index % perLine == 0;
        if (!lineFull) {
            if (rowWise)
                position.rx() += lastWidth + horizontalGap;
            else
                position.ry() += lastHeight + verticalGap;
            continue;
        }
        if (lineExtent == -1)
            lineExtent = rowWise ? position.x() + lastWidth : position.y() + lastHeight;
        // After a full last line the position stays put; moving on would add an empty line to the
        // frame.
        if (index == count)
            continue;
        if (rowWise) {
            position.ry() += lastHeight + verticalGap;
            position.setX(firstCellPosition.x());
        } else {
            position.rx() += lastWidth + horizontalGap;
            position.setY(firstCellPosition.y());
        }
    }

    // Without a full line the frame ends at the last cell's far edge, not one step beyond it.
    int width;
    int height;
    if (rowWise) {
        width = lineExtent != -1 ? lineExtent : lastCell.x() + lastWidth;
        height = position.y() + lastHeight;
    } else {
        width = position.x() + lastWidth;
        height = lineExtent != -1 ? lineExtent : lastCell.y() + lastHeight;
    }
    // With no cell made the last sizes are still -1, so a first position of (0,0) gives -1, raised
    // here to 0.
    frame->setGeometry(groupPosition.x(), groupPosition.y(), qMax(0, width), qMax(0, height));
    return frame;
}

} // namespace NS_Utilities
