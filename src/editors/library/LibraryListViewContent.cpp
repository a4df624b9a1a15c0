/*
 * Turns dragging rows of a library list into copying or moving library entries. A row becomes an
 * entry number by adding mOffset, and contents are read and written through the entry object's
 * "lib_buffer" property. During a drag, dragEnterFrom settles whether the rows may be moved,
 * dragMoveFrom then sets mOperation and mDropRow for the pointer position, and paintEvent draws
 * the indicator from those two. dropFrom acts on the mOperation left by the last dragMoveFrom, so
 * that call has to come first. It checks protection before it writes.
 */
#include "LibraryListViewContent.h"

#include "LibraryFunctions.h"
#include "LibraryOperationHelpers.h"
#include "ListViewICell.h"
#include "PlatformUi.h"
#include "PreferenceIds.h"

#include <QCoreApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>

using namespace NSLibrary;

// Has to name the type under which QMimeData::setHtml stores its text, because mouseMoveEvent
// writes the rows that way and the drag events test for this format.
const char LibraryListViewContent::kDragFormat[] = "text/html";

namespace {

const QColor kIndicatorColour(0, 255, 255);
const QColor kListBackground(102, 102, 102);

QString contentTr(const char* text) {
    return QCoreApplication::translate("LibraryListViewContent", text);
}

} // namespace

LibraryListViewContent::LibraryListViewContent(QWidget* parent, IMemAPI& memAPI, int kind, bool fileSide,
                                               bool allowCopyReadOnly)
    : ListViewContent(parent), mMemAPI(memAPI), mKind(kind), mFileSide(fileSide),
      mAllowCopyReadOnly(allowCopyReadOnly) {
    if (memAPI.MAPI_getLibInfo(kind, 0, nullptr, &mBounds, fileSide, 0) != 0)
        mBounds = IMemAPI::TLibData();
    // The file list leaves out the read-only entries. With firstEntry 0 and lastReadOnly 3, row 0
    // is entry 4 in the file list and entry 0 in the other.
    mOffset = fileSide ? mBounds.lastReadOnly + 1 : mBounds.firstEntry;
    QPalette pal = palette();
    pal.setColor(QPalette::All, QPalette::Window, kListBackground);
    setPalette(pal);
}

QObject* LibraryListViewContent::entryAt(int row) const {
    return getLibInfo(mMemAPI, mKind, mOffset + row, mFileSide);
}

void LibraryListViewContent::selectedLibIndices(std::set<int>& out) const {
    for (int row : selectedRows())
        out.insert(mOffset + row);
}

void LibraryListViewContent::setSelectionDrawingEnabled(bool on) {
    mSelectionDrawing = on;
    update();
}

// Leaves out untouched when the row has no entry object, so a fresh QVariant stays invalid, which
// setLibBuffer takes as a request to clear.
void LibraryListViewContent::libBuffer(int row, QVariant& out) const {
    if (QObject* info = entryAt(row))
        out = info->property("lib_buffer");
}

void LibraryListViewContent::setLibBuffer(int row, const QVariant& value) const {
    QObject* info = entryAt(row);
    if (!info)
        return;
    if (!value.isValid()) {
        if (info->property("lib_valid").toBool())
            info->setProperty("lib_clear", QVariant(true));
        return;
    }
    info->setProperty("lib_buffer", value.toByteArray());
}

void LibraryListViewContent::setDraggingState(int, int dropTargetRow, DragOperation dop) {
    mDropRow = dropTargetRow;
    mOperation = dop;
    update();
}

void LibraryListViewContent::cancelDragging() {
    mOperation = DragNone;
    update();
}

// ---- painting ----

void LibraryListViewContent::paintCell(QPainter& painter, const QRegion& region) {
    const Utility::MatrixSize size = matrixSize();
    const std::set<int> selected = selectedRows();
    for (int r = 0; r < size.rows; ++r) {
        const int top = rowPos(r);
        if (top > region.boundingRect().bottom())
            break;
        if (top + rowHeight(r) < region.boundingRect().top())
            continue;
        const bool lit = mSelectionDrawing && selected.count(r) != 0;
        for (int c = 0; c < size.columns; ++c) {
            ListView::ICell* item = cell(Utility::MatrixPos{r, c});
            const QRect rect(colPos(c), top, colWidth(c), rowHeight(r));
            if (!item || !region.intersects(rect))
                continue;
            painter.save();
            item->paint(painter, rect, lit);
            painter.restore();
        }
    }
}

void LibraryListViewContent::paintEvent(QPaintEvent* event) {
    ListViewContent::paintEvent(event);
    if (mOperation == DragNone || matrixSize().columns == 0)
        return;
    QPainter painter(this);
    painter.setPen(kIndicatorColour);
    const int x = colPos(0) + colWidth(0);
    const int rows = matrixSize().rows;
    if (mOperation == DragInsert) {
        // An insert may target the gap after the last row, where mDropRow equals the row count and
        // names no row; the line then goes to the bottom edge of the last row.
        const int y =
            mDropRow >= rows && rows > 0 ? rowPos(rows - 1) + rowHeight(rows - 1) : rowPos(mDropRow);
        painter.drawLine(x, y - 1, width(), y - 1);
        painter.drawLine(x - 5, y - 6, x, y - 1);
        painter.drawLine(x - 5, y + 4, x, y - 1);
    } else if (mDropRow >= 0 && mDropRow < rows) {
        const int c = rowPos(mDropRow) + rowHeight(mDropRow) / 2;
        const QPoint tip[3] = {QPoint(x - 1, c), QPoint(x - 6, c + 5), QPoint(x - 6, c - 5)};
        painter.setBrush(kIndicatorColour);
        painter.drawPolygon(tip, 3);
    }
}

void LibraryListViewContent::focusInEvent(QFocusEvent* event) {
    mSelectionDrawing = true;
    ListViewContent::focusInEvent(event);
}

void LibraryListViewContent::focusOutEvent(QFocusEvent* event) {
    mSelectionDrawing = false;
    ListViewContent::focusOutEvent(event);
}

// ---- dragging ----

QString LibraryListViewContent::dragText() const {
    QStringList parts;
    for (int row : selectedRows())
        parts << QString::number(row);
    return parts.join(QLatin1Char(';'));
}

void LibraryListViewContent::mouseMoveEvent(QMouseEvent* event) {
    ListViewContent::mouseMoveEvent(event);
    if (!(event->buttons() & Qt::LeftButton) || selectedRows().empty())
        return;
    mDragStartRow = *selectedRows().begin();
    auto* data = new QMimeData;
    data->setHtml(dragText());
    QPointer<QDrag> drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::LinkAction);
}

bool LibraryListViewContent::dragEnterFrom(const LibraryListViewContent* source) {
    if (!source || source->libKind() != mKind)
        return false;
    const std::set<int> rows = source->selectedRows();
    // The set is sorted, so testing its lowest row is enough to tell whether a read-only entry is
    // among the rows. Such rows may be copied if the list allows it, but not moved.
    if (!rows.empty() && *rows.begin() + source->libIndexOffset() <= source->libData().lastReadOnly) {
        if (!mAllowCopyReadOnly)
            return false;
        mDragMove = false;
        return true;
    }
    mDragMove = source == this;
    if (mDragMove) {
        // A move rewrites the source rows too, so one protected entry among them leaves only
        // copying.
        for (int row : rows) {
            QObject* info = entryAt(row);
            const QVariant protect = info ? info->property("lib_protect") : QVariant();
            if (protect.isValid() && protect.toBool()) {
                mDragMove = false;
                break;
            }
        }
    }
    // Only an unbroken block can be moved: rows 3 to 5 give 5 - 3 + 1 = 3, equal to their count,
    // while rows 3 and 5 give 3 against a count of 2.
    if (mDragMove && !rows.empty() && *rows.rbegin() - *rows.begin() + 1 != int(rows.size()))
        mDragMove = false;
    return true;
}

LibraryListViewContent::DragOperation
LibraryListViewContent::dragMoveFrom(const LibraryListViewContent* source, const QPoint& pos,
                                     bool* accepted) {
    if (accepted)
        *accepted = false;
    mOperation = DragNone;
    if (!source || source->libKind() != mKind)
        return DragNone;
    const int row = posToRow(pos);
    if (row < 0)
        return DragNone;
    mDropRow = row;
    const bool readOnlyTarget = !mFileSide && mOffset + row <= mBounds.lastReadOnly;
    if (readOnlyTarget || (source == this && row == mDragStartRow)) {
        update();
        emit dragging(row, row, DragNone);
        return DragNone;
    }
    mOperation = DragOverwrite;
    if (mDragMove) {
        const int y = pos.y() - rowPos(row);
        const int h = rowHeight(row);
        int gap = -1;
        // The outer four pixels of a row mean the gap beside it. In a row 20 high, y 0 to 3 is the
        // gap above, 16 to 19 the gap below, and 4 to 15 the row itself.
        if (y < 4)
            gap = row;
        else if (y >= h - 4)
            gap = row + 1;
        const std::set<int> rows = source->selectedRows();
        // Gaps that touch or lie within the dragged block would leave it where it is. For rows 3
        // to 5 these are gaps 3 to 6, so an insert needs gap 2 or lower, or 7 or higher; otherwise
        // it stays an overwrite.
        if (gap >= 0 && !rows.empty() && (gap < *rows.begin() || gap > *rows.rbegin() + 1)) {
            mOperation = DragInsert;
            mDropRow = gap;
        }
    }
    if (accepted)
        *accepted = true;
    update();
    emit dragging(row, mDropRow, mOperation);
    return mOperation;
}

void LibraryListViewContent::dragEnterEvent(QDragEnterEvent* event) {
    auto* source = qobject_cast<LibraryListViewContent*>(event->source());
    if (!dragEnterFrom(source))
        return;
    if (event->mimeData()->hasFormat(QString::fromLatin1(kDragFormat)))
        event->acceptProposedAction();
}

void LibraryListViewContent::dragMoveEvent(QDragMoveEvent* event) {
    auto* source = qobject_cast<LibraryListViewContent*>(event->source());
    if (!source)
        return;
    bool accepted = false;
    dragMoveFrom(source, event->pos(), &accepted);
    if (!accepted) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void LibraryListViewContent::dragLeaveEvent(QDragLeaveEvent*) {
    cancelDragging();
}

void LibraryListViewContent::dropEvent(QDropEvent* event) {
    auto* source = qobject_cast<LibraryListViewContent*>(event->source());
    if (!event->mimeData()->hasFormat(QString::fromLatin1(kDragFormat)))
        return;
    dropFrom(source, event->mimeData()->html(), event->pos());
    const Qt::DropAction action = event->proposedAction();
    if (action == Qt::CopyAction || action == Qt::MoveAction || action == Qt::LinkAction)
        event->acceptProposedAction();
}

// ---- dropping ----

int LibraryListViewContent::firstProtected(int firstRow, int count) const {
    // Gives an entry number rather than a row, as refuseProtected expects. Rows past the last
    // entry end the search, and rows without entry object are passed over.
    for (int j = 0; j < count; ++j) {
        const int entry = mOffset + firstRow + j;
        if (entry > mBounds.lastEntry)
            break;
        QObject* info = entryAt(firstRow + j);
        if (info && info->property("lib_protect").toBool())
            return entry;
    }
    return -1;
}

bool LibraryListViewContent::refuseProtected(int entry) {
    if (entry < 0)
        return false;
    // The method hides the free function of the same name, so without the qualifier this would
    // look up the method itself.
    NSLibrary::refuseProtected(this, mKind, entry);
    return true;
}

bool LibraryListViewContent::confirmStore(int targetRow, int count) {
    // With the preference off the store goes ahead unasked. Otherwise, in a list of 100 rows, 3
    // rows dropped on row 98 would need 101 and bring the warning.
    if (!preferenceOn(mMemAPI, NS_Prefs::kConfirmStore, true))
        return true;
    QString text;
    if (count == 1) {
        // A drop into the file's list stores into the file, not into the library the console holds.
        text = storeQuestion(mMemAPI, mKind, mOffset + targetRow, mFileSide);
    } else if (targetRow + count > matrixSize().rows)
        text = contentTr("Too many rows are selected.\nStore anyway?");
    else
        text = contentTr("Store to multiple locations");
    return PlatformUi::current().messageBox(QMessageBox::Question, this, contentTr("Confirmation"), text,
                                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                                            QMessageBox::No) == QMessageBox::Yes;
}

void LibraryListViewContent::restoreSource(LibraryListViewContent* source, const std::vector<int>& rows) {
    // The source is null if its list was destroyed while a box was open. Otherwise its rows are
    // selected again, since dropFrom clears this list's selection before it asks.
    if (source) {
        source->setSelectedRows(std::set<int>(rows.begin(), rows.end()));
        source->setFocus();
        if (source != this)
            update();
    }
    mOperation = DragNone;
    emit endDragging();
}

void LibraryListViewContent::dropFrom(LibraryListViewContent* source, const QString& rowsText,
                                      const QPoint& pos) {
    // Kept in a local because mOperation can change while a box below runs its event loop.
    const DragOperation operation = mOperation;
    // Only lists of this kind drop here, and only rows the source has.
    if (!source || source->libKind() != mKind) {
        cancelDragging();
        emit endDragging();
        return;
    }
    std::vector<int> rows;
    for (const QString& part : rowsText.split(QLatin1Char(';'))) {
        bool ok = false;
        const int row = part.trimmed().toInt(&ok);
        if (ok && row >= 0 && row < source->matrixSize().rows)
            rows.push_back(row);
    }
    if (rows.empty()) {
        cancelDragging();
        emit endDragging();
        return;
    }
    // Every image is taken before anything is written, so overlapping copies stay exact; a row
    // without entry object is left out rather than clearing its target.
    std::vector<QVariant> images;
    std::vector<int> taken;
    for (int row : rows) {
        QObject* info = source->entryAt(row);
        if (!info)
            continue;
        images.push_back(info->property("lib_buffer"));
        taken.push_back(row);
    }
    const int n = int(images.size());
    const int targetRow = posToRow(pos);
    clearSelection();
    std::set<int> selection;
    const int top = mBounds.lastEntry;
    const int rowCount = matrixSize().rows;

    // A box runs the event loop: either list may go meanwhile.
    QPointer<LibraryListViewContent> self(this);
    QPointer<LibraryListViewContent> from(source);
    if (operation == DragOverwrite && targetRow >= 0 && n > 0) {
        // Protection is tested first, so the store question is put only for a drop that can go
        // ahead. Both come before clearAllUndo and the first write, so a refusal changes no entry.
        const bool refused =
            refuseProtected(firstProtected(targetRow, n)) || (self && !confirmStore(targetRow, n));
        if (!self)
            return;
        if (refused) {
            restoreSource(from, rows);
            return;
        }
        clearAllUndo(mMemAPI, mKind);
        // The list may end before the images do: with 100 rows, 3 images dropped on row 98 fill
        // rows 98 and 99, and the third is left out.
        for (int j = 0, i = targetRow; j < n && mOffset + i <= top && i < rowCount; ++j, ++i) {
            setLibBuffer(i, images[size_t(j)]);
            if (QObject* info = entryAt(i))
                if (info->property("lib_protect").toBool())
                    info->setProperty("lib_protect", QVariant(false));
            selection.insert(i);
        }
    } else if (operation == DragInsert && source == this && targetRow >= 0 && n > 0) {
        const int first = taken.front();
        const int last = taken.back();
        // The gap is worked out from the pointer again, not taken from mDropRow: the lower half of
        // row 7 gives gap 8, the upper half gap 7.
        int gap = targetRow + ((pos.y() - rowPos(targetRow)) > rowHeight(targetRow) / 2 ? 1 : 0);
        const bool below = gap < first;
        const bool above = gap > last + 1;
        if (below || above) {
            // Every row the move rewrites must be free to write before anything is written.
            const int firstRewritten = below ? gap : first;
            // The rows between the block and the gap shift as well. Moving rows 3 to 5 to gap 1
            // rewrites rows 1 to 5, and moving them to gap 8 rewrites rows 3 to 7.
            const int lastRewritten = below ? last : gap - 1;
            const bool refused =
                refuseProtected(firstProtected(firstRewritten, lastRewritten - firstRewritten + 1));
            if (!self)
                return;
            if (refused) {
                restoreSource(from, rows);
                return;
            }
            clearAllUndo(mMemAPI, mKind);
            if (below) {
                // Starts next to the block and works towards the gap, so that a row is read before
                // another is written over it. With rows 3 to 5 and gap 1, row 2 goes to 5 and row
                // 1 to 4, leaving rows 1 to 3 for the images.
                for (int j = first - 1; j >= gap; --j) {
                    QVariant image;
                    libBuffer(j, image);
                    setLibBuffer(j + n, image);
                }
            } else {
                // The same in the other direction: with gap 8, row 6 goes to 3 and row 7 to 4.
                for (int k = last + 1; k <= gap - 1; ++k) {
                    QVariant image;
                    libBuffer(k, image);
                    setLibBuffer(k - n, image);
                }
                // The gap was counted with the block still in its old place. Without its 3 rows,
                // gap 8 becomes row 5, and the block fills rows 5 to 7.
                gap -= n;
            }
            for (int j = 0; j < n; ++j) {
                setLibBuffer(gap + j, images[size_t(j)]);
                selection.insert(gap + j);
            }
        }
    }
    setSelectedRows(selection);
    setFocus();
    mOperation = DragNone;
    update();
    emit endDragging();
}
