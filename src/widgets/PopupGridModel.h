// The rows of a pop-up grid: choices grouped so that related ones start rows of their own, each
// group spread evenly over its rows, and the moves of the keyboard highlight through the rows.
// Plain data, so the layout and the navigation can be checked without a window.
#pragma once

#include <QPoint>
#include <QStringList>
#include <QVector>

class PopupGridModel {
public:
    // The sizes of the groups, in order. Without grouping one group of every item. With it, the
    // override sizes in turn (the last carrying on), clamped to the items left; where no size
    // applies (or it is 0), the run of items that share the first matchCount characters.
    static QVector<int> groupSizes(const QStringList& items, bool grouping, int matchCount,
                                   const QVector<quint16>& override);
    // The run of items from position from that begin with the first matchCount characters (at
    // least 1) of item from, compared case-sensitively; 1 at least while from is an item.
    static int countLabels(const QStringList& items, int from, int matchCount);

    // Lays out itemCount items in groups over rows of columns cells (below 1 counts as 1).
    void build(int itemCount, int columns, const QVector<int>& groups);

    const QVector<QVector<int>>& rows() const { return mRows; }
    int columns() const { return mColumns; }
    int itemCount() const { return mItems; }
    // The item in a cell; -1 for an empty cell or one outside the grid.
    int itemAt(int row, int column) const;
    // (row as x, column as y) of the first row that holds the item; (0, 0) when none does.
    QPoint findGridPos(int item) const;

    // Highlight moves; -1 when there is no move. Left and right wrap through the item list; up and
    // down wrap through the rows, stepping one column at the wrap, and skip empty cells.
    int nextLeft(int start) const;
    int nextRight(int start) const;
    int nextUp(int start) const;
    int nextDown(int start) const;

private:
    int step(int start, int rowStep) const;

    QVector<QVector<int>> mRows;
    int mColumns = 1;
    int mItems = 0;
};
