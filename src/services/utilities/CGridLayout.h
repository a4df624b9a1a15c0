// A group of equal cells inside one frame: a subclass makes one cell widget per index and the
// layout places the cells in lines of a fixed length, left to right or top to bottom, and sizes
// the frame around them.
#pragma once

#include <QObject>
#include <QPoint>

class QFrame;
class QWidget;

namespace NS_Utilities {

class CGridLayout : public QObject {
    Q_OBJECT
public:
    explicit CGridLayout(QObject* parent = nullptr);

    // A group from the members; a null parent means the layout's own parent when that is a widget.
    QFrame* createGroup(QWidget* parent = nullptr);
    // A group from explicit values; the frame belongs to the parent.
    QFrame* createGroup(QWidget* parent, const QPoint& groupPosition, int kind, int count, int perLine,
                        int horizontalGap, int verticalGap, bool rowWise, const QPoint& firstCellPosition);

    void setGroupPosition(const QPoint& position) { mGroupPosition = position; }
    void setKind(int kind) { mKind = kind; }
    void setCellCount(int count) { mCount = count; }
    void setCellsPerLine(int perLine) { mPerLine = perLine; }
    void setGaps(int horizontal, int vertical) {
        mHorizontalGap = horizontal;
        mVerticalGap = vertical;
    }
    void setRowWise(bool rowWise) { mRowWise = rowWise; }
    void setFirstCellPosition(const QPoint& position) { mFirstCellPosition = position; }

signals:
    // Emitted for every index, with null when no cell was made for it.
    void widgetCreated(QWidget* cell);

protected:
    // Makes and places the cell for index (counted from 1) at position inside frame; may move
    // position, and the layout goes on from there. Null: no cell, and no gap either.
    virtual QWidget* createWidget(QWidget* frame, QPoint& position, int index, int kind) = 0;

    QPoint mGroupPosition;
    int mKind = 0;
    int mCount = 0;
    int mPerLine = 1;
    int mHorizontalGap = 0;
    int mVerticalGap = 0;
    bool mRowWise = true;
    QPoint mFirstCellPosition;
};

} // namespace NS_Utilities
