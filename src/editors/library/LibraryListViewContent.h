// The content of every list of library entries: maps rows to entry numbers, shows the selection
// only while it has the focus, draws the drop indicators and copies or moves entries by drag and
// drop, within one list or between the two lists of one library kind.
#pragma once

#include "IMemAPI.h"
#include "ListViewContent.h"
#include "TLibData.h"

#include <QPointer>
#include <QVariant>

#include <set>
#include <vector>

class LibraryListViewContent : public ListViewContent {
    Q_OBJECT
public:
    enum DragOperation { DragNone = 0, DragOverwrite = 1, DragInsert = 2 };
    Q_ENUM(DragOperation)
    // The drag data's format: the source's row numbers joined by ";".
    static const char kDragFormat[];

    LibraryListViewContent(QWidget* parent, IMemAPI& memAPI, int kind, bool fileSide, bool allowCopyReadOnly);

    void selectedLibIndices(std::set<int>& out) const;
    void setSelectionDrawingEnabled(bool on);
    bool selectionDrawingEnabled() const { return mSelectionDrawing; }

    int libKind() const { return mKind; }
    int libIndexOffset() const { return mOffset; }
    bool isFileSide() const { return mFileSide; }
    bool allowCopyReadOnlyRow() const { return mAllowCopyReadOnly; }
    const IMemAPI::TLibData& libData() const { return mBounds; }
    DragOperation dragOperation() const { return mOperation; }
    int dropTargetRow() const { return mDropRow; }
    bool isDragMoveEnabled() const { return mDragMove; }
    void setDragMoveEnabled(bool on) { mDragMove = on; }
    IMemAPI& memapi() const { return mMemAPI; }

    void libBuffer(int row, QVariant& out) const;
    void setLibBuffer(int row, const QVariant& value) const;
    QObject* entryAt(int row) const;

    // The drag logic, with the list the rows come from: whether a drag may enter; the operation
    // at a point (content coordinates); the drop of the rows' text at a point. Drops act only
    // between lists of one kind.
    bool dragEnterFrom(const LibraryListViewContent* source);
    DragOperation dragMoveFrom(const LibraryListViewContent* source, const QPoint& pos,
                               bool* accepted = nullptr);
    void dropFrom(LibraryListViewContent* source, const QString& rowsText, const QPoint& pos);
    // The drag data of the current selection.
    QString dragText() const;
    void setDragStartRow(int row) { mDragStartRow = row; }

signals:
    void dragging(int row, int dropTargetRow, LibraryListViewContent::DragOperation dop);
    void endDragging();

public slots:
    void setDraggingState(int row, int dropTargetRow, LibraryListViewContent::DragOperation dop);
    void cancelDragging();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintCell(QPainter& painter, const QRegion& region) override;

private:
    // The first entry among rows [first, first + count) that is protected; -1 when none.
    int firstProtected(int firstRow, int count) const;
    bool refuseProtected(int entry);
    bool confirmStore(int targetRow, int count);
    void restoreSource(LibraryListViewContent* source, const std::vector<int>& rows);

    IMemAPI& mMemAPI;
    int mKind;
    bool mFileSide;
    bool mAllowCopyReadOnly;
    IMemAPI::TLibData mBounds;
    int mOffset = 0;
    int mDragStartRow = 0;
    int mDropRow = 0;
    bool mDragMove = false;
    DragOperation mOperation = DragNone;
    bool mSelectionDrawing = true;
};
