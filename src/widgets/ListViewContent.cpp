/*
 * Lays out, paints and selects from a grid of cells it owns. Rows and columns are lines with a
 * size, a spacing and a computed position; changing a width or spacing only marks them stale, the
 * next position query or paint recomputes them, and the paint also resizes the widget. Mouse and
 * keys work on a set of selected rows plus an anchor row, and changed() reports the set and asks
 * for a repaint. setup must come first: it makes the lines and cells and stores the view.
 */
#include "ListViewContent.h"

#include "ListViewICell.h"
#include "ListViewICellFactory.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QShortcut>

#include <algorithm>

// Created without a parent; ListView::setup passes it to setWidget, which takes ownership.
ListViewContent* ListView::ICellFactory::createListViewContent() const {
    return new ListViewContent();
}

ListViewContent::ListViewContent(QWidget* parent) : QWidget(parent) {
    setAcceptDrops(true);
    mSelectAll = new QShortcut(QKeySequence::SelectAll, this, nullptr, nullptr, Qt::WidgetShortcut);
    connect(mSelectAll, &QShortcut::activated, this, &ListViewContent::selectAllRows);
}

ListViewContent::~ListViewContent() {
    deleteCells();
    delete mSelectAll;
}

void ListViewContent::deleteCells() {
    for (auto& row : mCells)
        for (ListView::ICell* c : row)
            delete c;
    mCells.clear();
}

void ListViewContent::setup(ListView& view, const Utility::MatrixSize& size, const QMargins& margins,
                            const QSize& cellSize, int rowSpacing, int columnSpacing,
                            const ListView::ICellFactory& factory) {
    mView = &view;
    mSize.rows = std::max(0, size.rows);
    mSize.columns = std::max(0, size.columns);
    mMargins = margins;
    mRows.resize(size_t(mSize.rows), Line{cellSize.height(), rowSpacing, 0});
    mColumns.resize(size_t(mSize.columns), Line{cellSize.width(), columnSpacing, 0});
    // Empties the grid first, so the resize starts from empty rows and no old cell is leaked.
    deleteCells();
    mCells.resize(size_t(mSize.rows));
    for (int r = 0; r < mSize.rows; ++r) {
        mCells[size_t(r)].resize(size_t(mSize.columns), nullptr);
        for (int c = 0; c < mSize.columns; ++c)
            mCells[size_t(r)][size_t(c)] = factory.createCell(Utility::MatrixPos{r, c});
    }
    calcRowColInfo();
    fixSize();
    update();
}

void ListViewContent::setMargins(const QMargins& margins) {
    mMargins = margins;
    calcRowColInfo();
}

// Spacing counts only between lines: three rows of 20 with spacing 4 and top margin 5 start at 5,
// 29 and 53 and end at 73, to which the bottom margin is added.
void ListViewContent::calcRowColInfo() {
    int y = mMargins.top();
    for (size_t r = 0; r < mRows.size(); ++r) {
        mRows[r].position = y;
        y += mRows[r].size;
        if (r + 1 < mRows.size())
            y += mRows[r].spacing;
    }
    int x = mMargins.left();
    for (size_t c = 0; c < mColumns.size(); ++c) {
        mColumns[c].position = x;
        x += mColumns[c].size;
        if (c + 1 < mColumns.size())
            x += mColumns[c].spacing;
    }
    mContentSize = QSize(x + mMargins.right(), y + mMargins.bottom());
}

void ListViewContent::fixSize() {
    if (mContentSize.isValid())
        resize(mContentSize);
}

void ListViewContent::polish() {
    setMouseTracking(true);
    calcRowColInfo();
    fixSize();
}

void ListViewContent::layoutIfSizeStale() {
    // Positions are brought up to date here; the resize itself stays due for the next paint, so
    // that reading a position never loses it.
    if (!mSizeStale && !mLayoutStale)
        return;
    calcRowColInfo();
    mLayoutStale = false;
}

int ListViewContent::colPos(int column) {
    layoutIfSizeStale();
    if (mColumns.empty())
        return 0;
    return mColumns[size_t(std::clamp(column, 0, int(mColumns.size()) - 1))].position;
}

int ListViewContent::colWidth(int column) const {
    return column >= 0 && size_t(column) < mColumns.size() ? mColumns[size_t(column)].size : 0;
}

void ListViewContent::setColWidth(int column, int width) {
    if (column < 0 || size_t(column) >= mColumns.size())
        return;
    mColumns[size_t(column)].size = width;
    // Both flags are needed: a position query clears mLayoutStale, and mSizeStale still tells the
    // paint to resize.
    mLayoutStale = mSizeStale = true;
    update();
}

int ListViewContent::rowPos(int row) {
    layoutIfSizeStale();
    if (mRows.empty())
        return 0;
    return mRows[size_t(std::clamp(row, 0, int(mRows.size()) - 1))].position;
}

int ListViewContent::rowHeight(int row) const {
    return row >= 0 && size_t(row) < mRows.size() ? mRows[size_t(row)].size : 0;
}

int ListViewContent::rowSpacing(int row) const {
    return row >= 0 && size_t(row) < mRows.size() ? mRows[size_t(row)].spacing : 0;
}

void ListViewContent::setRowSpacing(int row, int spacing) {
    if (row < 0 || size_t(row) >= mRows.size())
        return;
    mRows[size_t(row)].spacing = spacing;
    mLayoutStale = mSizeStale = true;
}

QRect ListViewContent::cellRect(const Utility::MatrixPos& pos) {
    if (mLayoutStale) {
        calcRowColInfo();
        mLayoutStale = false;
    }
    if (pos.row < 0 || pos.column < 0 || size_t(pos.row) >= mRows.size() ||
        size_t(pos.column) >= mColumns.size())
        return QRect();
    const Line& r = mRows[size_t(pos.row)];
    const Line& c = mColumns[size_t(pos.column)];
    return QRect(c.position, r.position, c.size, r.size);
}

ListView::ICell* ListViewContent::cell(const Utility::MatrixPos& pos) const {
    if (pos.row < 0 || pos.column < 0 || size_t(pos.row) >= mCells.size() ||
        size_t(pos.column) >= mCells[size_t(pos.row)].size())
        return nullptr;
    return mCells[size_t(pos.row)][size_t(pos.column)];
}

// Answers -1 before the first line and past the end of the last. A gap is split between its
// neighbours: with a line at 10, size 20 and spacing 4, coordinate 31 still belongs to it and 32
// to the next.
int ListViewContent::lineAt(const std::vector<Line>& lines, int coordinate) {
    // Rows sit in ascending order: a binary search finds the candidate, so long lists stay fast.
    auto it = std::upper_bound(lines.begin(), lines.end(), coordinate,
                               [](int v, const Line& l) { return v < l.position; });
    if (it == lines.begin())
        return -1;
    const int i = int(it - lines.begin()) - 1;
    const Line& l = lines[size_t(i)];
    if (coordinate < l.position + l.size)
        return i;
    const bool last = size_t(i) + 1 == lines.size();
    if (!last && coordinate < l.position + l.size + l.spacing)
        return coordinate - (l.position + l.size) < l.spacing / 2 ? i : i + 1;
    return -1;
}

int ListViewContent::posToRow(const QPoint& pos) const {
    // Only y counts, so a press beside the columns still finds its row.
    return lineAt(mRows, pos.y());
}

bool ListViewContent::cellMatrixPos(const QPoint& pos, Utility::MatrixPos& out) const {
    const int row = lineAt(mRows, pos.y());
    const int column = lineAt(mColumns, pos.x());
    if (row < 0 || column < 0)
        return false;
    out = Utility::MatrixPos{row, column};
    return true;
}

void ListViewContent::changed() {
    emit selectionChanged(mSelected);
    update();
}

bool ListViewContent::setSelectedRow(int row) {
    setSelectedRows(std::set<int>{row});
    return true;
}

void ListViewContent::setSelectedRows(const std::set<int>& rows) {
    // An unchanged set sends no signal, so a listener that sets the same rows back does not loop.
    if (rows == mSelected)
        return;
    // The lowest row becomes the start for later Shift ranges and arrow keys; an empty set leaves
    // the anchor where it was.
    if (!rows.empty())
        mAnchor = mPending = *rows.begin();
    mSelected = rows;
    changed();
}

void ListViewContent::selectAllRows() {
    std::set<int> all;
    for (int r = 0; r < mSize.rows; ++r)
        all.insert(all.end(), r);
    setSelectedRows(all);
}

// The anchor survives, so the arrow keys go on from the same row.
void ListViewContent::clearSelection() {
    if (mSelected.empty())
        return;
    mSelected.clear();
    mPending = -1;
    changed();
}

// Qt sends Polish before the widget is first shown, so positions and size are settled by then.
bool ListViewContent::event(QEvent* event) {
    if (event->type() == QEvent::Polish)
        polish();
    return QWidget::event(event);
}

void ListViewContent::mousePressEvent(QMouseEvent* event) {
    mPressed = true;
    mPending = -1;
    const int row = posToRow(event->localPos().toPoint());
    // A press outside the rows leaves the selection alone but is still reported as a click.
    if (row < 0) {
        QWidget::mousePressEvent(event);
        emit clicked();
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (mMultiSelection && (mods & Qt::ShiftModifier)) {
        // Takes back the previous Shift range before adding the new one: with anchor 3, a
        // Shift-click on 6 selects 3 to 6, and a further one on 1 leaves 1 to 3.
        if (mRangeEnd >= 0)
            for (int r = std::min(mAnchor, mRangeEnd); r <= std::max(mAnchor, mRangeEnd); ++r)
                mSelected.erase(r);
        for (int r = std::min(mAnchor, row); r <= std::max(mAnchor, row); ++r)
            mSelected.insert(r);
        mRangeEnd = row;
    } else if (mMultiSelection && (mods & Qt::ControlModifier)) {
        if (!mSelected.erase(row))
            mSelected.insert(row);
        mAnchor = row;
        mRangeEnd = -1;
    } else {
        if (mSelected.count(row) == 0) {
            mSelected = {row};
            mAnchor = row;
        } else {
            // Keeps a selection of several rows for a drag that may start here.
            mPending = row;
        }
        mRangeEnd = -1;
    }
    // With a row pending the selection has not changed yet; mouseReleaseEvent applies and reports
    // it.
    if (mPending < 0)
        changed();
    QWidget::mousePressEvent(event);
    emit clicked();
}

void ListViewContent::mouseReleaseEvent(QMouseEvent* event) {
    if (mPressed) {
        mPressed = false;
        if (mPending >= 0) {
            mSelected = {mPending};
            mAnchor = mPending;
            mPending = -1;
            changed();
        }
        // The cell under the release point is clicked, which need not be the one pressed.
        Utility::MatrixPos pos;
        if (mView && cellMatrixPos(event->localPos().toPoint(), pos))
            if (ListView::ICell* c = cell(pos))
                c->clicked(*mView, cellRect(pos));
    }
    QWidget::mouseReleaseEvent(event);
}

void ListViewContent::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends this in place of the second press, so the flag must be set for the release that
    // follows.
    mPressed = true;
    Utility::MatrixPos pos;
    if (mView && cellMatrixPos(event->localPos().toPoint(), pos))
        if (ListView::ICell* c = cell(pos))
            c->doubleClicked(*mView, cellRect(pos));
}

void ListViewContent::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::SelectAll)) {
        selectAllRows();
        return;
    }
    const int b = mAnchor;
    const int last = mSize.rows - 1;
    // Without an anchor or rows there is nothing to move from, and the base class leaves the key
    // to the parent.
    if (b < 0 || last < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int viewHeight = mView ? mView->viewport()->height() : height();
    // Stays -1 for other keys and for Up or Down at the list's ends, which then also go to the
    // base class.
    int n = -1;
    switch (event->key()) {
    case Qt::Key_Home:
        n = 0;
        break;
    case Qt::Key_End:
        n = last;
        break;
    case Qt::Key_Up:
        n = b > 0 ? b - 1 : -1;
        break;
    case Qt::Key_Down:
        n = b < last ? b + 1 : -1;
        break;
    case Qt::Key_PageUp: {
        // Steps back by the visible height: with rows of 20 from 0, no spacing and a view of 100,
        // row 7 at 140 goes to 40, which is row 2. Above the first row posToRow gives -1, hence
        // row 0.
        const int r = posToRow(QPoint(0, rowPos(b) - viewHeight));
        n = r < 0 ? 0 : r;
        break;
    }
    case Qt::Key_PageDown: {
        const int r = posToRow(QPoint(0, rowPos(b) + viewHeight));
        n = r < 0 ? last : r;
        break;
    }
    default:
        break;
    }
    if (n < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Clearing first makes setSelectedRow report even a row that was already selected; listeners
    // then see an empty set followed by the new row.
    clearSelection();
    setSelectedRow(n);
    mAnchor = n;
    ensureRowVisible(n);
}

void ListViewContent::ensureRowVisible(int row) {
    layoutIfSizeStale();
    if (!mView || row < 0 || row >= mSize.rows)
        return;
    // Aims at the row's middle with one row height as margin, so half a row's height on either
    // side is brought in too; passing the current horizontal value leaves that scroll bar alone.
    mView->ensureVisible(mView->horizontalScrollBar()->value(), rowPos(row) + rowHeight(row) / 2, 0,
                         rowHeight(row));
}

void ListViewContent::focusInEvent(QFocusEvent*) {
    update();
}

void ListViewContent::focusOutEvent(QFocusEvent*) {
    update();
}

void ListViewContent::paintBackground(QPainter& painter, const QRegion& region) {
    for (const QRect& r : region)
        painter.fillRect(r, palette().color(QPalette::Window));
}

void ListViewContent::paintCell(QPainter& painter, const QRegion& region) {
    mLastPainted = 0;
    const QRect bounds = region.boundingRect();
    // Only the rows the region reaches are visited: the last row starting at or above its top first.
    const int first = std::max(0, int(std::upper_bound(mRows.begin(), mRows.end(), bounds.top(),
                                                       [](int v, const Line& l) { return v < l.position; }) -
                                      mRows.begin()) -
                                      1);
    // Rows ascend, so the loop stops at the first one below the region: with rows of 20 from 0, no
    // spacing and a region from 50 to 90, only rows 2 to 4 are visited.
    for (int r = first; r < mSize.rows && mRows[size_t(r)].position <= bounds.bottom(); ++r) {
        const bool selected = mSelected.count(r) != 0;
        for (int c = 0; c < mSize.columns; ++c) {
            const QRect rect = cellRect(Utility::MatrixPos{r, c});
            ListView::ICell* item = mCells[size_t(r)][size_t(c)];
            if (!item || !region.intersects(rect))
                continue;
            // Keeps a cell's pen, clip or transform from reaching the next cell.
            painter.save();
            item->paint(painter, rect, selected);
            painter.restore();
            ++mLastPainted;
        }
    }
}

void ListViewContent::paintEvent(QPaintEvent* event) {
    // Positions come before the resize, which uses the size they yield, and both before rect() is
    // read below.
    if (mLayoutStale) {
        calcRowColInfo();
        mLayoutStale = false;
    }
    if (mSizeStale) {
        fixSize();
        mSizeStale = false;
    }
    // Painted off screen, but only as large as the damaged region, not the whole long content.
    const QRect bounds = event->region().boundingRect().intersected(rect());
    if (bounds.isEmpty())
        return;
    // At a pixel ratio of 2, a damaged area of 200 by 100 needs 400 by 200 device pixels; setting
    // the ratio lets cells go on drawing in logical units.
    QPixmap buffer(bounds.size() * devicePixelRatioF());
    buffer.setDevicePixelRatio(devicePixelRatioF());
    {
        QPainter p(&buffer);
        p.translate(-bounds.topLeft());
        paintBackground(p, event->region());
        paintCell(p, event->region());
    }
    // Pixels of the buffer between the region's rectangles may be unfilled; Qt clips a widget's
    // painting to the region, so they are not shown.
    QPainter screen(this);
    screen.drawPixmap(bounds.topLeft(), buffer);
}
