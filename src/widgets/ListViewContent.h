// The widget inside a list view: holds the cells, lays out rows and columns, paints the cells of
// the damaged region off screen and turns mouse and keys into a selection of rows.
#pragma once

#include "ListView.h"

#include <QMargins>
#include <QSize>
#include <QWidget>

#include <set>
#include <vector>

class QShortcut;

// The virtual members are the points a derived content may change;
// ICellFactory::createListViewContent() decides which class a view gets.
class ListViewContent : public QWidget {
    Q_OBJECT
public:
    explicit ListViewContent(QWidget* parent = nullptr);
    ~ListViewContent() override;

    // View and factory come by reference, so neither can be left out. One size and one spacing
    // serve all rows and columns here; setColWidth() and setRowSpacing() take a single line.
    void setup(ListView& view, const Utility::MatrixSize& size, const QMargins& margins,
               const QSize& cellSize, int rowSpacing, int columnSpacing,
               const ListView::ICellFactory& factory);

    Utility::MatrixSize matrixSize() const { return mSize; }
    QMargins margins() const { return mMargins; }
    virtual void setMargins(const QMargins& margins);
    int colPos(int column);
    int colWidth(int column) const;
    virtual void setColWidth(int column, int width);
    int rowPos(int row);
    int rowHeight(int row) const;
    int rowSpacing(int row) const;
    virtual void setRowSpacing(int row, int spacing);
    QRect cellRect(const Utility::MatrixPos& pos);
    // The cell stays the content's property: a caller must not delete it, nor keep the pointer
    // beyond the life of the cells.
    ListView::ICell* cell(const Utility::MatrixPos& pos) const;
    int posToRow(const QPoint& pos) const;
    bool cellMatrixPos(const QPoint& pos, Utility::MatrixPos& out) const;

    // Returns a copy in ascending order, so a caller can walk it while changing the selection.
    std::set<int> selectedRows() const { return mSelected; }
    virtual bool setSelectedRow(int row);
    virtual void setSelectedRows(const std::set<int>& rows);
    virtual void selectAllRows();
    void clearSelection();
    // Sets the flag alone: rows already selected stay selected, and no selectionChanged() goes out
    // from here.
    virtual void setMultiSelectionEnabled(bool on) { mMultiSelection = on; }
    bool isMultiSelectionEnabled() const { return mMultiSelection; }
    int anchorRow() const { return mAnchor; }
    void ensureRowVisible(int row);

    virtual void polish();
    virtual void calcRowColInfo();
    virtual void fixSize();
    // Cells painted by the last paint, for measuring that a paint stays inside its region.
    int lastPaintedCells() const { return mLastPainted; }

signals:
    void selectionChanged(const std::set<int>& rows);
    void clicked();

protected:
    virtual void paintBackground(QPainter& painter, const QRegion& region);
    virtual void paintCell(QPainter& painter, const QRegion& region);

    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    ListView* view() const { return mView; }

private:
    // Serves rows and columns alike, so that lineAt() can take either list.
    struct Line {
        int size = 0;
        int spacing = 0;
        int position = 0;
    };
    static int lineAt(const std::vector<Line>& lines, int coordinate);
    void deleteCells();
    void layoutIfSizeStale();
    void changed();

    Utility::MatrixSize mSize;
    // Raw pointers free nothing by themselves: clearing or replacing these vectors without
    // deleting the cells first would leak them.
    std::vector<std::vector<ListView::ICell*>> mCells;
    std::vector<Line> mRows;
    std::vector<Line> mColumns;
    QSize mContentSize;
    bool mLayoutStale = false;
    bool mSizeStale = false;
    std::set<int> mSelected;
    // Starts at 0, a real row number, while mSelected starts empty: an anchor alone does not mean
    // that its row is selected. The two fields below start at -1, which is no row.
    int mAnchor = 0;
    int mPending = -1;
    int mRangeEnd = -1;
    QMargins mMargins;
    ListView* mView = nullptr;
    bool mMultiSelection = true;
    bool mPressed = false;
    QShortcut* mSelectAll = nullptr;
    int mLastPainted = 0;
};
