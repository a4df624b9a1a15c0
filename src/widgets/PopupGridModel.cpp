/*
 * Turns a flat list of texts into group sizes, those into a grid of item numbers, and walks the
 * grid for highlight moves. The sizes from groupSizes go into build, which numbers the items
 * consecutively and marks unused cells with -1; itemAt, findGridPos and step rely on that. The
 * moves need build to have run first.
 */
#include "PopupGridModel.h"

#include <algorithm>
#include <cmath>

int PopupGridModel::countLabels(const QStringList& items, int from, int matchCount) {
    if (from < 0 || from >= items.size())
        return 0;
    const QString prefix = items.at(from).left(std::max(1, matchCount));
    int count = 1;
    while (from + count < items.size() && items.at(from + count).startsWith(prefix, Qt::CaseSensitive))
        ++count;
    return count;
}

QVector<int> PopupGridModel::groupSizes(const QStringList& items, bool grouping, int matchCount,
                                        const QVector<quint16>& override) {
    QVector<int> groups;
    const int total = items.size();
    if (total == 0)
        return groups;
    if (!grouping) {
        groups.append(total);
        return groups;
    }
    int carried = 0;
    for (int p = 0; p < total;) {
        // Once the override sizes run out, carried keeps the last one: sizes 2 and 3 over 10 items
        // give 2, 3, 3, 2.
        if (groups.size() < override.size())
            carried = override.at(groups.size());
        // A size that claims more than is left takes what is left; 0 groups by prefix.
        const int size = carried >= 1 ? std::min(carried, total - p) : countLabels(items, p, matchCount);
        groups.append(size);
        // The size is at least 1 here, because p is still a valid position, so the loop ends.
        p += size;
    }
    return groups;
}

void PopupGridModel::build(int itemCount, int columns, const QVector<int>& groups) {
    mRows.clear();
    mColumns = std::max(1, columns);
    mItems = std::max(0, itemCount);
    int item = 0;
    for (int size : groups) {
        // Groups that claim more than the remaining items are cut, so no cell gets a number of
        // mItems or above.
        size = std::min(size, mItems - item);
        if (size <= 0)
            continue;
        int rowsLeft = size / mColumns + (size % mColumns ? 1 : 0);
        int left = size;
        while (rowsLeft > 0) {
            // Dividing what is left by the rows left evens out the rows: 7 items in 3 columns need
            // 3 rows and fill them 3, 2, 2 rather than 3, 3, 1.
            const int take = static_cast<int>(std::ceil(float(left) / float(rowsLeft)));
            QVector<int> row(mColumns, -1);
            for (int c = 0; c < take && c < mColumns; ++c)
                row[c] = item++;
            mRows.append(row);
            left -= take;
            --rowsLeft;
        }
    }
}

int PopupGridModel::itemAt(int row, int column) const {
    if (row < 0 || row >= mRows.size() || column < 0 || column >= mColumns)
        return -1;
    return mRows.at(row).at(column);
}

QPoint PopupGridModel::findGridPos(int item) const {
    for (int r = 0; r < mRows.size(); ++r) {
        const QVector<int>& row = mRows.at(r);
        // A row holds consecutive items from column 0, so the distance from its first item is the
        // column. The test for item >= 0 keeps -1 from matching an empty cell.
        if (row.contains(item) && item >= 0)
            return QPoint(r, item - row.first());
    }
    return QPoint(0, 0);
}

int PopupGridModel::nextLeft(int start) const {
    if (mItems == 0)
        return -1;
    return start <= 0 ? mItems - 1 : start - 1;
}

int PopupGridModel::nextRight(int start) const {
    if (mItems == 0)
        return -1;
    return start >= mItems - 1 ? 0 : start + 1;
}

int PopupGridModel::nextUp(int start) const {
    return step(start, -1);
}

int PopupGridModel::nextDown(int start) const {
    return step(start, +1);
}

int PopupGridModel::step(int start, int rowStep) const {
    const int rowCount = mRows.size();
    if (rowCount == 0)
        return 0;
    const QPoint pos = findGridPos(start);
    int row = pos.x();
    int column = pos.y();
    // Every cell once at most, so that a move past empty cells always finds the next item.
    const int limit = rowCount * mColumns;
    for (int examined = 0; examined < limit; ++examined) {
        row += rowStep;
        if (row < 0) {
            // Moving up from row 0 in column 2 continues at the bottom of column 1; from column 0
            // it continues in the last column.
            row = rowCount - 1;
            column = column == 0 ? mColumns - 1 : column - 1;
        } else if (row >= rowCount) {
            row = 0;
            column = column == mColumns - 1 ? 0 : column + 1;
        }
        const int item = itemAt(row, column);
        if (item >= 0)
            return item;
    }
    return -1;
}
