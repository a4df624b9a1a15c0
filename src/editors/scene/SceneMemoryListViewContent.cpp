/*
 * Makes two list contents, left and right, act as one scene list for focus, selection and
 * dragging. Each reaches the other through partnerContent, and sameSide turns a drag that began in
 * the partner into one that began here. Entering a drag decides whether its rows may be moved,
 * moving and dropping pass the work to dragMoveFrom and dropFrom, and paintEvent draws the target
 * mark over the finished list. The left list draws the arrow, so that the mark reads as one across
 * both halves.
 */
#include "SceneMemoryListViewContent.h"

#include "ILibAccessor.h"
#include "LibraryFunctions.h"
#include "ListViewContent.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>

using namespace NSLibrary;

namespace {
const QColor kSceneIndicator(0, 255, 255);
} // namespace

SceneMemoryListViewContent::SceneMemoryListViewContent(IMemAPI& memAPI, ListView& partner, bool fileSide,
                                                       bool leftList)
    : LibraryListViewContent(nullptr, memAPI, kLibScene, fileSide, true), mPartner(&partner),
      mLeft(leftList) {}

// Null when the partner's content is not a library list; callers test for that.
LibraryListViewContent* SceneMemoryListViewContent::partnerContent() const {
    return mPartner ? qobject_cast<LibraryListViewContent*>(mPartner->content()) : nullptr;
}

LibraryListViewContent* SceneMemoryListViewContent::sameSide(LibraryListViewContent* source) {
    if (source && source == partnerContent()) {
        // The drag start row was set in the partner, so it is taken over here as the lowest
        // selected row, or 0 with no selection. The set is ordered, so begin() is the lowest.
        setDragStartRow(source->selectedRows().empty() ? 0 : *source->selectedRows().begin());
        return this;
    }
    return source;
}

void SceneMemoryListViewContent::focusInEvent(QFocusEvent* event) {
    setSelectionDrawingEnabled(true);
    // Both halves switch together, so a selected scene is not highlighted in one list only.
    if (LibraryListViewContent* partner = partnerContent())
        partner->setSelectionDrawingEnabled(true);
    ListViewContent::focusInEvent(event);
}

void SceneMemoryListViewContent::focusOutEvent(QFocusEvent* event) {
    setSelectionDrawingEnabled(false);
    if (LibraryListViewContent* partner = partnerContent())
        partner->setSelectionDrawingEnabled(false);
    ListViewContent::focusOutEvent(event);
}

bool SceneMemoryListViewContent::sceneDragEnter(LibraryListViewContent* source) {
    if (!source || source->libKind() != libKind())
        return false;
    // Only a drag from this list or its partner can be a move. Each test below can only withdraw
    // that, and a refused move still returns true, so the drag itself goes on.
    bool move = source == this || source == partnerContent();
    const std::set<int> rows = selectedRows();
    // On the console side the lowest row decides: if its number is above lastReadOnly, so are the
    // others.
    if (move && !isFileSide() && !rows.empty() && libIndexOffset() + *rows.begin() <= libData().lastReadOnly)
        move = false;
    // Only a block without gaps may move: rows 2, 3, 4 give 4 - 2 + 1 = 3, equal to their count,
    // while 2, 3, 5 give 4 against 3.
    if (move && !rows.empty() && *rows.rbegin() - *rows.begin() + 1 != int(rows.size()))
        move = false;
    if (move) {
        std::set<int> numbers;
        selectedLibIndices(numbers);
        // One protected scene is enough to block the move of the whole selection.
        for (int number : numbers) {
            ILibAccessor* accessor = getLibAccessor(memapi(), kLibScene, number, isFileSide());
            bool on = false;
            if (accessor && accessor->GetProtect(static_cast<std::uint16_t>(number), &on) == 0 && on) {
                move = false;
                break;
            }
        }
    }
    setDragMoveEnabled(move);
    return true;
}

void SceneMemoryListViewContent::dragEnterEvent(QDragEnterEvent* event) {
    if (!sceneDragEnter(qobject_cast<LibraryListViewContent*>(event->source())))
        return;
    if (event->mimeData()->hasFormat(QString::fromLatin1(kDragFormat)))
        event->acceptProposedAction();
}

void SceneMemoryListViewContent::dragMoveEvent(QDragMoveEvent* event) {
    LibraryListViewContent* source = sameSide(qobject_cast<LibraryListViewContent*>(event->source()));
    if (!source)
        return;
    // Starts as false, so the event is refused unless dragMoveFrom sets it.
    bool accepted = false;
    dragMoveFrom(source, event->pos(), &accepted);
    if (!accepted) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void SceneMemoryListViewContent::dropEvent(QDropEvent* event) {
    LibraryListViewContent* source = sameSide(qobject_cast<LibraryListViewContent*>(event->source()));
    if (!event->mimeData()->hasFormat(QString::fromLatin1(kDragFormat)))
        return;
    dropFrom(source, event->mimeData()->html(), event->pos());
    const Qt::DropAction action = event->proposedAction();
    if (action == Qt::CopyAction || action == Qt::MoveAction || action == Qt::LinkAction)
        event->acceptProposedAction();
}

void SceneMemoryListViewContent::dragLeaveEvent(QDragLeaveEvent*) {
    cancelDragging();
    if (LibraryListViewContent* partner = partnerContent()) {
        // The connection outlives the event; UniqueConnection keeps repeated leaves from adding
        // more, which would cancel the partner several times per signal.
        connect(this, &SceneMemoryListViewContent::requestCancelDragging, partner,
                &LibraryListViewContent::cancelDragging, Qt::UniqueConnection);
        emit requestCancelDragging();
    }
}

void SceneMemoryListViewContent::paintEvent(QPaintEvent* event) {
    ListViewContent::paintEvent(event);
    const int rows = matrixSize().rows;
    if (dragOperation() == DragNone || matrixSize().columns == 0)
        return;
    QPainter painter(this);
    painter.setPen(kSceneIndicator);
    const int drop = dropTargetRow();
    if (dragOperation() == DragOverwrite) {
        // An overwrite is marked only beside an existing row, and only in the left list.
        if (!mLeft || drop < 0 || drop >= rows)
            return;
        const int x = colPos(0) + colWidth(0);
        const int c = rowPos(drop) + rowHeight(drop) / 2;
        // A triangle pointing right at the edge of the first column: with x = 30 and c = 50 its
        // tip is (29, 50) and its back corners are (24, 55) and (24, 45).
        const QPoint tip[3] = {QPoint(x - 1, c), QPoint(x - 6, c + 5), QPoint(x - 6, c - 5)};
        painter.setBrush(kSceneIndicator);
        painter.drawPolygon(tip, 3);
        return;
    }
    // A drop past the end has no row of its own, so the line goes under the last one: with five
    // rows of height 20 from 0, y is 80 + 20 = 100.
    const int y = drop >= rows && rows > 0 ? rowPos(rows - 1) + rowHeight(rows - 1) : rowPos(drop);
    const int x0 = mLeft ? colPos(0) + colWidth(0) : colPos(0);
    painter.drawLine(x0, y - 1, width(), y - 1);
    // Two short strokes meet at the line's start as an arrowhead; the right list draws the bare
    // line from its first column.
    if (mLeft) {
        painter.drawLine(x0 - 5, y - 6, x0, y - 1);
        painter.drawLine(x0 - 5, y + 4, x0, y - 1);
    }
}
