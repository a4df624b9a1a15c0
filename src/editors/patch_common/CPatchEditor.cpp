/*
 * Lays out a patch grid and its headers two by two and keeps the parts in step. Initialise puts
 * the corner and column header on top, the row header and scroll area below. The scroll bars drive
 * scroll(), which shifts the header groups by hand, since they lie outside the scroll area. The
 * grid's cursor signals drive the column highlight, and a focused name editor scrolls the grid,
 * which in turn moves the headers. Parts left out stay null, so the slots test their pointers
 * before use.
 */
#include "CPatchEditor.h"

#include "CCursorLabel.h"
#include "CGrid.h"
#include "CGridLayout.h"
#include "CNameEditor.h"
#include "PatchRowHeaders.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const char* const kPatchGridFontFamily = "Dewarden Dot Font 3";
constexpr int kPatchGridFontPoints = 8;

// A frame whose background is the picture; answers whether the picture loaded.
bool paintFrameWith(QWidget& frame, const QString& picture, QPixmap* loaded) {
    // A picture that cannot be loaded gives a null pixmap. The result is then false, and the
    // callers skip the fixed size rather than shrink the frame to 0 by 0.
    const QPixmap pixmap(picture);
    QPalette pal = frame.palette();
    pal.setBrush(QPalette::All, frame.backgroundRole(), QBrush(pixmap));
    frame.setPalette(pal);
    frame.setAutoFillBackground(true);
    *loaded = pixmap;
    return !pixmap.isNull();
}

// A frame with no margins around one inner frame, in the given direction.
QFrame* headerColumn(QWidget* parent, bool horizontal, QFrame** inner) {
    // The inner frame clips the header group placed in it: the group can be larger than the
    // visible part, and scroll() moves it about inside.
    auto* outer = new QFrame(parent);
    QBoxLayout* layout = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(outer))
                                    : static_cast<QBoxLayout*>(new QVBoxLayout(outer));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    *inner = new QFrame(outer);
    layout->addWidget(*inner);
    return outer;
}

} // namespace

CPatchEditor::CPatchEditor(QWidget* host, const char* gridName, const QString& namedAddress, quint16 rows,
                           quint16 columns, const QString& cornerPicture, const QString& columnHeaderPicture,
                           const QString& rowHeaderPicture, const QString& cellPicture,
                           const QString& cursorBackground, const QString& cursorHighlight,
                           const QString& rowLines, const QString& columnLines,
                           NS_Utilities::CGridLayout* rowHeader, NS_Utilities::CGridLayout* columnHeader,
                           Qt::ScrollBarPolicy horizontalPolicy, Qt::ScrollBarPolicy verticalPolicy)
    : QObject(host), mHost(host), mRowHeader(rowHeader), mColumnHeader(columnHeader), mRows(rows),
      mColumns(columns) {
    Initialise(gridName, namedAddress, cornerPicture, columnHeaderPicture, rowHeaderPicture, cellPicture,
               cursorBackground, cursorHighlight, rowLines, columnLines, horizontalPolicy, verticalPolicy);
}

CPatchEditor::~CPatchEditor() = default;

// The accessors read QPointers, so they give null for a part that was never built and also after
// Qt has deleted it.
QWidget* CPatchEditor::host() const {
    return mHost;
}
CGrid* CPatchEditor::grid() const {
    return mGrid;
}
QScrollArea* CPatchEditor::scrollArea() const {
    return mScrollArea;
}
QFrame* CPatchEditor::columnHeaderGroup() const {
    return mColumnGroup;
}
QFrame* CPatchEditor::rowHeaderGroup() const {
    return mRowGroup;
}
CCursorLabel* CPatchEditor::cursorLabel() const {
    return mCursorLabel;
}
QFrame* CPatchEditor::rowHeaderFiller() const {
    return mFiller;
}

void CPatchEditor::Initialise(const char* gridName, const QString& namedAddress, const QString& cornerPicture,
                              const QString& columnHeaderPicture, const QString& rowHeaderPicture,
                              const QString& cellPicture, const QString& cursorBackground,
                              const QString& cursorHighlight, const QString& rowLines,
                              const QString& columnLines, Qt::ScrollBarPolicy horizontalPolicy,
                              Qt::ScrollBarPolicy) {
    if (!mHost)
        return;
    auto* outer = new QFrame(mHost);
    // A host laid out already keeps its layout and takes the grid area into it.
    QLayout* hostLayout = mHost->layout();
    if (!hostLayout) {
        hostLayout = new QVBoxLayout(mHost);
        hostLayout->setContentsMargins(0, 0, 0, 0);
        hostLayout->setSpacing(0);
    }
    hostLayout->addWidget(outer);
    auto* layout = new QGridLayout(outer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The font is set on the outer frame, so that its children inherit it while the host keeps its
    // own.
    QFont font = mHost->font();
    font.setFamily(QString::fromLatin1(kPatchGridFontFamily));
    font.setPointSize(kPatchGridFontPoints);
    outer->setFont(font);

    QPixmap picture;
    if (!cornerPicture.isEmpty()) {
        auto* corner = new QFrame(outer);
        corner->move(0, 0);
        if (paintFrameWith(*corner, cornerPicture, &picture))
            corner->setFixedSize(picture.size());
        layout->addWidget(corner, 0, 0);
    }

    if (!columnHeaderPicture.isEmpty()) {
        QFrame* inner = nullptr;
        QFrame* column = headerColumn(outer, true, &inner);
        layout->addWidget(column, 0, 1);
        mColumnGroup = mColumnHeader ? mColumnHeader->createGroup(inner) : new QFrame(inner);
        if (mColumnGroup) {
            int width = 0;
            if (paintFrameWith(*mColumnGroup, columnHeaderPicture, &picture)) {
                // Only the height of the inner frame is fixed. Its width follows the layout, while
                // the group keeps the picture's full width and is cut off at the edge until
                // scrolled.
                inner->setFixedHeight(picture.height());
                mColumnGroup->setFixedSize(picture.size());
                width = picture.width();
            }
            // The cells start at 0 and step by the grid's column pitch, 14 and 15 in turn.
            mCursorLabel = new CCursorLabel(mColumnGroup, "cursolLabel", cursorBackground, cursorHighlight,
                                            mColumns, kCellSize, kCellSize, tr("14;15"), true, 0, 0);
            mCursorLabel->setGeometry(0, kCursorLabelTop, width, kCellSize);
        }
    }

    if (!rowHeaderPicture.isEmpty()) {
        QFrame* inner = nullptr;
        mRowColumn = headerColumn(outer, false, &inner);
        layout->addWidget(mRowColumn, 1, 0);
        mRowGroup = mRowHeader ? mRowHeader->createGroup(inner) : new QFrame(inner);
        if (mRowGroup && paintFrameWith(*mRowGroup, rowHeaderPicture, &picture)) {
            inner->setFixedWidth(picture.width());
            mRowGroup->setFixedSize(picture.size());
        }
        if (horizontalPolicy != Qt::ScrollBarAlwaysOff) {
            // Stands for the horizontal scroll bar under the grid, so that no row shows beside it.
            mFiller = new QFrame(mRowColumn);
            QPalette pal = mFiller->palette();
            pal.setBrush(QPalette::All, mFiller->backgroundRole(),
                         inner->palette().brush(inner->backgroundRole()));
            mFiller->setPalette(pal);
            mFiller->setAutoFillBackground(true);
            // minimumWidth is above 0 once setFixedWidth has run, that is, when the picture
            // loaded; otherwise the size hint stands in. The height is the style's scroll bar
            // thickness, so the filler covers just the strip beside the bar.
            mFiller->resize(inner->minimumWidth() > 0 ? inner->minimumWidth() : inner->sizeHint().width(),
                            mFiller->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, mFiller));
            // Stays hidden until the scroll bar's own show event reaches eventFilter.
            mFiller->hide();
            mRowColumn->installEventFilter(this);
        }
    }

    mScrollArea = new QScrollArea(outer);
    mScrollArea->setFrameShape(QFrame::NoFrame);
    mScrollArea->setLineWidth(0);
    mScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The grid starts as a child of the viewport; setWidget then makes the scroll area its owner,
    // which deletes it.
    mGrid = createGrid(mScrollArea->viewport(), gridName, namedAddress, cellPicture, mColumns, mRows,
                       rowLines, columnLines);
    mScrollArea->setWidget(mGrid);
    layout->addWidget(mScrollArea, 1, 1);

    if (mFiller) {
        mHScrollBar = mScrollArea->horizontalScrollBar();
        mHScrollBar->installEventFilter(this);
    }

    connect(mGrid, &CGrid::cursorMoved, this, &CPatchEditor::cursorMoved);
    connect(mGrid, &CGrid::cursorOff, this, &CPatchEditor::cursorOff);
    connect(mScrollArea->horizontalScrollBar(), &QScrollBar::valueChanged, this, &CPatchEditor::scroll_x);
    connect(mScrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this, &CPatchEditor::scroll_y);
}

CGrid* CPatchEditor::createGrid(QWidget* parent, const char* name, const QString& namedAddress,
                                const QString& cellPicture, int columns, int rows, const QString& rowLines,
                                const QString& columnLines) {
    auto* grid = new CGrid(parent, name);
    grid->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // setHorCount takes the rows and setVerCount the columns; swapping them would turn the grid on
    // its side.
    grid->setHorCount(rows);
    grid->setVerCount(columns);
    // One value per channel, the number of its set field.
    grid->setOrientation(CGrid::ChannelsDown);
    grid->setValueAsBitMask(false);
    // setGridLines counts in quint16, so the int is clamped to 0 to 65535 first; a plain cast
    // would wrap, 65537 becoming 1.
    setGridLines(grid, rowLines, static_cast<quint16>(qBound(0, rows, 0xFFFF)), false);
    setGridLines(grid, columnLines, static_cast<quint16>(qBound(0, columns, 0xFFFF)), true);
    grid->setBallImg(QPixmap(cellPicture));
    grid->setNamedAddress(namedAddress);
    grid->setFocusPolicy(Qt::ClickFocus);
    return grid;
}

void CPatchEditor::setGridLines(CGrid* grid, const QString& pattern, quint16 count, bool columns) {
    if (!grid || pattern.isEmpty())
        return;
    // The modulo repeats the pattern, one character per line: "2224" for 6 rows gives 2,2,2,4,2,2,
    // with a comma after the last as well. An empty pattern has returned above, which leaves the
    // grid's lines as they were and avoids a modulo by zero.
    QString text;
    text.reserve(count * 2);
    for (int k = 0; k < count; ++k) {
        text += pattern.at(k % pattern.size());
        text += QLatin1Char(',');
    }
    if (columns)
        grid->setGridWidths(text);
    else
        grid->setGridHeights(text);
}

void CPatchEditor::postInitialise(IMemAPI* memAPI, bool input) {
    if (!memAPI)
        return;
    // Either builder may hold the name rows, so both are tried. The cast gives null for a missing
    // builder or one of another class, and that one is skipped.
    for (NS_Utilities::CGridLayout* builder : {mRowHeader.data(), mColumnHeader.data()}) {
        PatchRowHeaderBase* rows =
            input ? static_cast<PatchRowHeaderBase*>(qobject_cast<inputPatchRowHeader*>(builder))
                  : qobject_cast<outputPatchRowHeader*>(builder);
        if (!rows)
            continue;
        rows->postInitialise(memAPI);
        // A unique connection keeps a second call from delivering the signal twice.
        connect(rows, &PatchRowHeaderBase::nameEditorFocusIn, this, &CPatchEditor::nameEditorFocusIn,
                Qt::UniqueConnection);
    }
}

// The signal brings one axis only, so the other is read from its own bar before scroll() places
// both headers.
void CPatchEditor::scroll_x(int x) {
    if (!mScrollArea)
        return;
    scroll(x, mScrollArea->verticalScrollBar()->value());
}

void CPatchEditor::scroll_y(int y) {
    if (!mScrollArea)
        return;
    scroll(mScrollArea->horizontalScrollBar()->value(), y);
}

void CPatchEditor::scroll(int x, int y) {
    // A bar at 45 puts the group at -45, the same shift as the grid's, so each heading stays over
    // its column. The other coordinate is kept.
    if (mColumnGroup)
        mColumnGroup->move(-x, mColumnGroup->y());
    if (mRowGroup)
        mRowGroup->move(mRowGroup->x(), -y);
}

void CPatchEditor::gridValueAboutToChange(CGrid*, int, int) {}

void CPatchEditor::cursorMoved(int column, int) {
    if (mCursorLabel)
        mCursorLabel->setCursor(column);
}

void CPatchEditor::cursorOff() {
    if (mCursorLabel)
        mCursorLabel->clearCursor();
}

void CPatchEditor::nameEditorFocusIn(CNameEditor* editor) {
    // An editor outside this row header is ignored, because mapTo below needs an ancestor of the
    // editor.
    if (!editor || !mScrollArea || !mRowGroup || !mRowGroup->isAncestorOf(editor))
        return;
    // The top of the editor's row inside the row header, which runs in step with the grid.
    const int top = editor->mapTo(mRowGroup.data(), QPoint(0, 0)).y();
    // The editor's height as margin brings the whole row in: with a view 400 high, a top of 500
    // and a height of 14, the bar goes to 114 and the editor ends at the lower edge. The point
    // lies at x 0, so the grid also returns to its first column. The bar's change then moves the
    // row header through scroll_y.
    mScrollArea->ensureVisible(0, top, 0, editor->height());
}

bool CPatchEditor::eventFilter(QObject* watched, QEvent* event) {
    // The filler appears and goes with the bar, and is placed before it is shown so that it does
    // not flash up at an old position. It belongs to no layout, so a resize of the row column has
    // to place it again.
    if (mFiller && watched == mHScrollBar) {
        if (event->type() == QEvent::Show) {
            placeFiller();
            mFiller->show();
        } else if (event->type() == QEvent::Hide) {
            mFiller->hide();
        }
    } else if (mFiller && watched == mRowColumn && event->type() == QEvent::Resize) {
        placeFiller();
    }
    // False lets the watched widgets go on to handle the event themselves.
    return false;
}

void CPatchEditor::placeFiller() {
    if (!mFiller || !mRowColumn)
        return;
    // A column 500 high and a filler of 16 give a top of 484. Raising it keeps the inner frame,
    // which shares the column, from covering it.
    mFiller->move(0, mRowColumn->height() - mFiller->height());
    mFiller->raise();
}
