/*
 * Shows parameters as a grid of balls and turns clicks and keys into parameter writes. A row and
 * column become a channel index and a field value, addressOf finds the address for them,
 * getBitParam reads it, and filled decides whether the cell carries a ball. A toggle follows the
 * same path and ends in setBitParam, after the owner has had the chance to refuse it. Layout, bit
 * order and disabled cells sit in the record d. Once an address is appended, toggling and painting
 * use the appended list instead of the parsed named address. Balls appear only after connectMemAPI
 * has succeeded.
 */
#include "CGrid.h"

#include "CSimpleNotifier.h"
#include "ComTypes.h"
#include "GridPainter.h"
#include "K_Guard.h"
#include "MainThread.h"
#include "MemAPIMouseFilter.h"
#include "TBoundValue.h"
#include "UndoEdit.h"

#include <QBitmap>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <optional>

namespace {

constexpr int kAutoUpdateDelayMs = 10;
constexpr int kDefaultCount = 16;
// Returned by setBitParam when there is nothing to write to; its callers recognise a failure by a
// result below zero.
constexpr int32_t kNoFields = kE_FAIL;

} // namespace

// The rows and columns must exist before initDefaultStyle runs, because it styles the entries
// already in the lists. The widget is sized last, from the finished layout.
CGrid::CGrid(QWidget* parent, const char*) : QWidget(parent), d(std::make_unique<CGrid_PD>()) {
    setObjectName(QString());
    d->columns.resize(kDefaultCount);
    d->rows.resize(kDefaultCount);
    d->initDefaultStyle();
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events come only while a button is held, and the line cursor would
    // not follow a hovering mouse.
    setMouseTracking(true);
    QPalette pal = palette();
    const QColor background =
        parent ? parent->palette().color(parent->backgroundRole()) : pal.color(QPalette::Window);
    pal.setBrush(QPalette::All, backgroundRole(), QBrush(background));
    setPalette(pal);
    TMemProxy::setNumDefaultKind(0);
    TMemProxy::setUndoEnable(false);
    // The grid records its own steps; a press on a cell still holds Undo and Redo until its release.
    setProperty(MemAPIMouseFilter::kOwnStepsProperty, true);
    initGridArea();
}

CGrid::~CGrid() = default;

// ---- Properties -----------------------------------------------------------------------------

void CGrid::setBallImg(const QPixmap& image) {
    // The mask is guessed from the image itself, so that its surroundings become transparent. A
    // null image is stored as it is.
    d->ballImg = image;
    if (!d->ballImg.isNull())
        d->ballImg.setMask(d->ballImg.createHeuristicMask(true));
}

void CGrid::setHorCount(int count) {
    d->setCount(d->rows, count);
    initGridArea();
    update();
}

void CGrid::setVerCount(int count) {
    d->setCount(d->columns, count);
    initGridArea();
    update();
}

// The text is applied to the rows or columns that exist now, so the counts have to be set before
// the sizes.
void CGrid::setSizeList(CGrid_PD::SizeList which, const QString& text) {
    d->setSizeList(which, text);
    initGridArea();
    update();
}

// A thickness outside 2 to 13 leaves the old one in place.
void CGrid::setCursorThickness(int thickness) {
    if (thickness >= 2 && thickness <= 13)
        d->cursorThickness = thickness;
}

// Changes one column without a resize or repaint, so the widget keeps its old size until
// initGridArea runs. An index outside the grid is ignored.
void CGrid::setCellWidth(int i, int v) {
    if (i >= 0 && i < d->columns.size())
        d->columns[i].cellSize = v;
}
void CGrid::setCellHeight(int i, int v) {
    if (i >= 0 && i < d->rows.size())
        d->rows[i].cellSize = v;
}
void CGrid::setGridWidth(int i, int v) {
    if (i >= 0 && i < d->columns.size())
        d->columns[i].gridThickness = v;
}
void CGrid::setGridHeight(int i, int v) {
    if (i >= 0 && i < d->rows.size())
        d->rows[i].gridThickness = v;
}

void CGrid::initGridArea() {
    resize(gridWidth(), gridHeight());
}

void CGrid::initDefaultStyle() {
    d->initDefaultStyle();
}

// A QRect built from two points includes both, so the result reaches one pixel past the cell: a
// cell at 0 that is 16 wide gives x from 0 to 16, a width of 17.
void CGrid::index2PixelRect(const QPoint& cell, QRect& out) const {
    const int left = cellLeft(cell.x()), top = cellTop(cell.y());
    out = QRect(QPoint(left, top), QPoint(left + cellWidth(cell.x()), top + cellHeight(cell.y())));
}

// Each pair is stored in both directions. After swapChannels(1, 10, 2, 20), channels 1 and 2
// change places, and so do values 10 and 20.
void CGrid::swapChannels(uint a, uint b, uint c, uint e) {
    d->channelSwapMap.insert(a, c);
    d->channelSwapMap.insert(c, a);
    d->valueSwapMap.insert(b, e);
    d->valueSwapMap.insert(e, b);
}

uint CGrid::remapSwapValues(uint value, bool channelMap) const {
    const QMap<quint32, quint32>& map = channelMap ? d->channelSwapMap : d->valueSwapMap;
    // A number that belongs to no pair comes back unchanged.
    return map.value(value, value);
}

// ---- Addresses and values -------------------------------------------------------------------

void CGrid::appendAddress(short e, short p, short c, int offset, int altOffset) {
    // The position in the list is the field value that the entry serves, so the order of the calls
    // matters. The first call already moves the grid off the named address, because addressOf
    // tests whether this list is empty.
    IMemAPI::TSingleAddress entry;
    entry.element = e;
    entry.param = p;
    entry.channel = c;
    entry.first = 0;
    entry.count = 0;
    d->addresses.append(entry);
    if (mMemAPI)
        mMemAPI->MAPI_registerObserver(this, IMemAPI::observerKey(e, p, c), nullptr);
    // Offsets are kept per element, so a second address with the same element replaces the offset
    // of the first.
    d->modeOffsets.insert(e, offset);
    if (altOffset > 0)
        d->altModeOffsets.insert(e, altOffset);
}

// Finds the parsed entry that covers a channel index and works out the console channel. Without
// entries the output is not written, which is why namedAddressOf presets it to -1.
const IMemAPI::TSingleAddress* CGrid::lookupAddress(int c, int* consoleChannel) const {
    const int count = mParsed.count;
    if (count <= 0 || !mParsed.entries)
        return nullptr;
    // A single entry serves whatever index is asked for, without a range test, and the index
    // itself is the console channel.
    if (count == 1) {
        if (consoleChannel)
            *consoleChannel = c;
        return &mParsed.entries[0];
    }
    for (int i = 0; i < count; ++i) {
        const IMemAPI::TSingleAddress& entry = mParsed.entries[i];
        if (entry.first <= c && c < entry.first + entry.count) {
            const int span = channels() - entry.first;
            // A wide entry is spread over the channels left in the grid: with first 0, count 32
            // and 16 channels the step is 2, and index 3 gives console channel 6. A count below
            // the span divides to 0, which would put all indexes on channel 0, so the step is
            // raised to 1.
            int step = span > 0 ? entry.count / span : 0;
            if (step == 0)
                step = 1;
            if (consoleChannel)
                *consoleChannel = (c - entry.first) * step;
            return &entry;
        }
    }
    if (consoleChannel)
        *consoleChannel = -1;
    return nullptr;
}

CGrid::CellAddress CGrid::namedAddressOf(int channelIndex) const {
    CellAddress a;
    int consoleChannel = -1;
    const IMemAPI::TSingleAddress* entry = lookupAddress(channelIndex, &consoleChannel);
    if (!entry || consoleChannel < 0)
        return a;
    a.valid = true;
    a.element = entry->element;
    a.param = entry->param;
    a.channel = static_cast<short>(consoleChannel);
    return a;
}

// With appended addresses the field value picks the entry and the channel index plays no part
// here. It matters later, when filled compares it with the value.
CGrid::CellAddress CGrid::addressOf(int channelIndex, int fieldValue) const {
    if (d->addresses.isEmpty())
        return namedAddressOf(channelIndex);
    CellAddress a;
    if (fieldValue < 0 || fieldValue >= d->addresses.size())
        return a;
    const IMemAPI::TSingleAddress& entry = d->addresses[fieldValue];
    a.valid = true;
    a.element = entry.element;
    a.param = entry.param;
    a.channel = entry.channel;
    return a;
}

int CGrid::getBitParam(short e, short p, short c) {
    if (!mMemAPI)
        return 0;
    if (!d->multiMode)
        return mMemAPI->MAPI_getIndParam(e, p, c, false, nullptr);
    // The nonzero states of the field parameters are packed into one number, with param p + k as
    // bit k. Starting at the last field leaves field 0 in the lowest bit: on, off, on gives 5.
    quint32 value = 0;
    for (int k = fields() - 1; k >= 0; --k) {
        value <<= 1;
        if (mMemAPI->MAPI_getIndParam(e, short(p + k), c, false, nullptr) != 0)
            value |= 1;
    }
    return static_cast<int>(value);
}

int CGrid::setBitParam(short e, short p, short c, int value) {
    if (!mMemAPI)
        return kNoFields;
    const unsigned flags = mMemAPI->MAPI_dirtyAllFlags(nullptr);
    if (!d->multiMode)
        return mMemAPI->MAPI_setIndParam(e, p, c, value, flags, IMemAPI::ePostToConsole);
    if (fields() <= 0)
        return kNoFields;
    // Unpacks from the lowest bit, the reverse of getBitParam: 5 over three fields writes 1, 0 and
    // 1. The loop stops at the first nonzero result, and parameters written before that keep their
    // new values.
    for (int k = 0; k < fields(); ++k) {
        const int32_t result =
            mMemAPI->MAPI_setIndParam(e, short(p + k), c, value & 1, flags, IMemAPI::ePostToConsole);
        if (result != 0)
            return result;
        value >>= 1;
    }
    return 0;
}

bool CGrid::filled(int c, int f, int value, const CellAddress& address) const {
    if (!d->addresses.isEmpty()) {
        // Here a cell is on when the value equals its swapped channel plus the mode offset:
        // channel 3 with offset 10 is on at 13.
        const int swapped = static_cast<int>(remapSwapValues(uint(c), true));
        return value == swapped + lookup_multiAddressModeOffset(address.element, swapped, false);
    }
    if (d->valueAsBitMask)
        return (quint32(value) & getMemApiBitMask(c, f)) != 0;
    // Value 0 means that no field is chosen, so fields are stored one higher: value 3 fills field
    // 2.
    return value == f + 1;
}

bool CGrid::valueAt(int row, int column, TParamInfo* record) {
    const int c = getChannelIndex(row, column);
    const int f = fieldToValue(getFieldIndex(row, column));
    // Without an address the result is false and the record stays as the caller set it up.
    const CellAddress a = addressOf(c, f);
    if (!a.valid)
        return false;
    const int value = getBitParam(a.element, a.param, a.channel);
    const bool on = filled(c, f, value, a);
    if (record) {
        // In multi mode the record names the cell's own parameter and holds 0 or 1. Otherwise it
        // carries the whole value, which the cells of that channel share.
        record->element = a.element;
        record->channel = a.channel;
        record->param = static_cast<qint16>(d->multiMode ? a.param + f : a.param);
        record->value = d->multiMode ? (on ? 1 : 0) : value;
    }
    return on;
}

void CGrid::recordOf(int row, int column, TParamInfo& record) {
    valueAt(row, column, &record);
}

// The index is a channel with the named address and a list position with appended addresses. The
// value swap comes first and the offset is taken off after it, so an unswapped 13 with offset 10
// gives 3. An index without an address gives -1.
int CGrid::getValue(int index, bool ignoreAlt) {
    CellAddress a;
    int offset = 0;
    if (d->addresses.isEmpty()) {
        a = namedAddressOf(index);
    } else {
        a = addressOf(0, index);
        if (a.valid)
            offset = lookup_multiAddressModeOffset(a.element, index, ignoreAlt);
    }
    if (!a.valid)
        return -1;
    const int value =
        static_cast<int>(remapSwapValues(uint(getBitParam(a.element, a.param, a.channel)), false));
    return value - offset;
}

// ---- Binding --------------------------------------------------------------------------------

void CGrid::connectMemAPI() {
    if (!memAPIReady() || !mMemAPI)
        return;
    // Until mConnected is set, process ignores its calls and drawBall paints nothing. The
    // autoUpdates setting is read here, so it has to be chosen before connecting.
    mMemAPI->MAPI_registerObserver(this, observerKey(), nullptr);
    mConnected = true;
    if (d->autoUpdates)
        setupAutoUpdate();
    initGridArea();
    update();
}

void CGrid::setupAutoUpdate() {
    for (int c = 0; c < channels(); ++c) {
        const IMemAPI::TSingleAddress* entry = lookupAddress(c, nullptr);
        if (!entry)
            continue;
        // The leading 1 is the mark that Qt's SLOT macro puts before a slot signature, which
        // string-based connections expect.
        CSimpleNotifier::Create(*mMemAPI, this, *entry, 0, "1onAutoUpdate()");
    }
}

void CGrid::onAutoUpdate() {
    // The first notification of a burst starts the timer and the others are just counted, so forty
    // within the delay cost one repaint. The running timer is not restarted, so a steady stream
    // cannot keep putting the repaint off.
    if (d->autoUpdatePending == 0) {
        if (!mAutoUpdateTimer) {
            mAutoUpdateTimer = new QTimer(this);
            mAutoUpdateTimer->setObjectName(QStringLiteral("autoUpdateTimer"));
            mAutoUpdateTimer->setSingleShot(true);
            mAutoUpdateTimer->setInterval(kAutoUpdateDelayMs);
            connect(mAutoUpdateTimer, &QTimer::timeout, this, &CGrid::onUpdate);
        }
        mAutoUpdateTimer->start();
    }
    ++d->autoUpdatePending;
}

void CGrid::onUpdate() {
    // Cleared before painting, so that the next notification starts the timer again.
    d->autoUpdatePending = 0;
    repaint();
}

void CGrid::process(const quint8* data, int operation, quint32 extra) {
    if (!mConnected || !memAPIReady() || !mMemAPI)
        return;
    if (TBoundValue::repostOffGuiThread(*this))
        return;
    // The cell comes packed in one number: 0x00020005 is row 2, column 5.
    const int row = int(extra >> 16), column = int(extra & 0xffff);
    // Copy and paste hand the stream through the data pointer.
    auto* stream = const_cast<QDataStream*>(reinterpret_cast<const QDataStream*>(data));
    switch (operation) {
    case 0:
        update();
        break;
    case 3:
        if (stream) {
            TParamInfo record;
            recordOf(row, column, record);
            TParamInfoWriter(record, stream);
        }
        break;
    case 2:
        if (stream) {
            TParamInfoReader record(stream);
            // A stream that ends too early has another status, and nothing is written then. The
            // target address comes from the record, not from row and column.
            if (stream->status() == QDataStream::Ok)
                mMemAPI->MAPI_setIndParam(record.element, record.param, record.channel, record.value,
                                          mMemAPI->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
        }
        update();
        break;
    default:
        break;
    }
}

// ---- Editing --------------------------------------------------------------------------------

void CGrid::connectionChange(int row, int column, bool withUndo) {
    // Works out the new value of a cell, announces it, then writes it unless it was refused. A
    // click past the last cell arrives with an index equal to the count and is dropped by the
    // range test below.
    if (d->cellDisabled(column, row) || !NS_Utilities::mainThreadRunning())
        return;
    if (row < 0 || column < 0 || row >= rows() || column >= cols())
        return;
    const int c = getChannelIndex(row, column);
    const int f = fieldToValue(getFieldIndex(row, column));
    const CellAddress a = addressOf(c, f);
    int next = 0;
    bool wasSet = false;
    if (a.valid) {
        int v = getBitParam(a.element, a.param, a.channel);
        if (!d->addresses.isEmpty()) {
            const int swapped = static_cast<int>(remapSwapValues(uint(c), true));
            const int target = swapped + lookup_multiAddressModeOffset(a.element, swapped, false);
            // Pressing the value already held clears the parameter, and another press replaces it:
            // with a target of 13, 13 becomes 0 and 7 becomes 13.
            next = (v != 0 && v == target) ? 0 : target;
            wasSet = v != 0;
        } else if (d->valueAsBitMask) {
            const quint32 bit = getMemApiBitMask(c, f);
            // The field at allFieldIndex and the other fields exclude each other. If its mask is
            // 0x8000, pressing it at value 0x0003 drops the low bits and gives 0x8000; pressing
            // mask 0x0004 after that drops 0x8000 and gives 0x0004.
            if (d->allFieldIndex != -1) {
                const quint32 all = getMemApiBitMask(c, d->allFieldIndex);
                v = f == d->allFieldIndex ? int(quint32(v) & all) : int(quint32(v) & ~all);
            }
            wasSet = (quint32(v) & bit) != 0;
            next = int(quint32(v) ^ bit);
        } else {
            // For field value 2, a value of 3 becomes 0 and another value becomes 3.
            next = v == f + 1 ? 0 : f + 1;
            wasSet = v != 0;
        }
    }
    // A receiver that asks the user may see the grid's window close before the answer.
    const QPointer<CGrid> alive(this);
    // Sent even when the cell has no address, with 0 as the new value. A receiver that refuses has
    // to set the cancel flag before this call returns.
    emit aboutToChangeValue(this, c, f, next);
    if (!alive)
        return;
    // A refusal counts for one toggle, so the flag is cleared here.
    if (d->changeOperationCancelled) {
        d->changeOperationCancelled = false;
        return;
    }
    if (!a.valid)
        return;
    // The cell and whatever its rules and the receivers write beside it are one undo step.
    std::optional<UndoEdit> edit;
    // Opened after the announcement, so a refused toggle opens no step, and held until the method
    // ends, so that receivers of patchUpdated still write inside it. clearRow passes false because
    // it holds a step of its own.
    if (withUndo)
        edit.emplace(mMemAPI);
    if (setBitParam(a.element, a.param, a.channel, next) < 0)
        return;
    emit patchUpdated(row, column, !wasSet);
    update();
}

void CGrid::clearRow(int row) {
    // This step spans the whole row. Each filled cell is still announced on its own, so the owner
    // may refuse single cells.
    const UndoEdit edit(mMemAPI);
    for (int column = 0; column < cols(); ++column)
        if (valueAt(row, column, nullptr))
            connectionChange(row, column, false);
}

// Works through the named address and on bit masks, whatever mode the grid is in. Disabled cells
// are left out. There is no aboutToChangeValue here, so the owner cannot refuse.
void CGrid::setAllChannelsForField(int field, bool on) {
    if (!NS_Utilities::mainThreadRunning()) {
        update();
        return;
    }
    std::vector<std::pair<int, int>> cells;
    for (int c = 0; c < channels(); ++c) {
        const int row = getGridRow(c, field), column = getGridCol(c, field);
        if (!d->cellDisabled(column, row))
            cells.push_back({row, column});
    }
    const UndoEdit edit(mMemAPI);
    for (const auto& cell : cells) {
        const int c = getChannelIndex(cell.first, cell.second);
        const CellAddress a = namedAddressOf(c);
        if (!a.valid)
            continue;
        const quint32 v = quint32(getBitParam(a.element, a.param, a.channel));
        const quint32 m = getMemApiBitMask(c, field);
        // The other bits of the channel are kept: 0x0005 with mask 0x0002 becomes 0x0007 when
        // switched on and stays 0x0005 when switched off.
        setBitParam(a.element, a.param, a.channel, int(on ? (v | m) : (v & ~m)));
        emit patchUpdated(cell.first, cell.second, on);
    }
    update();
}

void CGrid::setAllFieldsForChannel(int channel, int value) {
    // Only what was written is announced, and only on the GUI thread.
    if (NS_Utilities::mainThreadRunning()) {
        const CellAddress a = namedAddressOf(channel);
        // -1 has all bits set, so it fills the mask whatever the bit order is, and in multi mode
        // it hands a 1 to each field's parameter.
        if (a.valid && setBitParam(a.element, a.param, a.channel, value != 0 ? -1 : 0) >= 0) {
            for (int k = 0; k < fields(); ++k)
                emit patchUpdated(getGridRow(channel, k), getGridCol(channel, k), value != 0);
        }
    }
    update();
}

void CGrid::clearAll() {
    for (int c = 0; c < channels(); ++c)
        setAllFieldsForChannel(c, 0);
}

// ---- Mouse and keyboard ---------------------------------------------------------------------

void CGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->localPos().toPoint();
    // The press just remembers its cell. The release toggles if it falls on the same one, so
    // dragging away before letting go abandons the click.
    d->pressedColumn = pixelToIndexX(p.x());
    d->pressedRow = pixelToIndexY(p.y());
}

void CGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->localPos().toPoint();
    const int column = pixelToIndexX(p.x()), row = pixelToIndexY(p.y());
    if (column == d->pressedColumn && row == d->pressedRow)
        connectionChange(row, column, true);
}

void CGrid::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->localPos().toPoint();
    const int column = pixelToIndexX(p.x()), row = pixelToIndexY(p.y());
    // Movement inside one cell is dropped, so signals and repaints come per cell and not per
    // pixel.
    if (column == d->cursorColumn && row == d->cursorRow)
        return;
    d->cursorColumn = column;
    d->cursorRow = row;
    emit cursorMoved(column, row);
    update();
}

void CGrid::enterEvent(QEvent*) {
    d->cursorShown = d->cursorShownSaved = true;
    update();
}

void CGrid::leaveEvent(QEvent*) {
    d->cursorShown = d->cursorShownSaved = false;
    emit cursorOff();
    update();
}

void CGrid::changeEvent(QEvent* event) {
    // The window already has its new state when this event arrives, so the opposite of that state
    // is the one before the change.
    if (event->type() == QEvent::ActivationChange)
        windowActivationChange(!isActiveWindow());
    QWidget::changeEvent(event);
}

void CGrid::windowActivationChange(bool wasActive) {
    if (wasActive) {
        d->cursorShownSaved = d->cursorShown;
        d->cursorShown = false;
    } else {
        d->cursorShown = d->cursorShownSaved;
        if (d->cursorShown) {
            // The mouse may have left while the window was inactive. The line cursor returns only
            // if the mouse is still over the grid; otherwise cursorOff tells the owner that it is
            // gone.
            d->cursorShown = underMouse();
            if (!d->cursorShown)
                emit cursorOff();
        }
        d->cursorShownSaved = d->cursorShown;
    }
    update();
}

void CGrid::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        moveLineCursor(-1, 0);
        break;
    case Qt::Key_Up:
        moveLineCursor(0, -1);
        break;
    case Qt::Key_Right:
        moveLineCursor(1, 0);
        break;
    case Qt::Key_Down:
        moveLineCursor(0, 1);
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        connectionChange(d->cursorRow, d->cursorColumn, true);
        break;
    default:
        break;
    }
    // Keys without a meaning here are accepted too, so they do not travel on to the parent widget.
    event->accept();
}

void CGrid::moveLineCursor(int dx, int dy) {
    // The lower limit is applied last, so an empty grid gives 0 and not -1. In 16 columns a step
    // right from 15 stays at 15, and the signals go out even then.
    d->cursorColumn = std::max(0, std::min(d->cursorColumn + dx, cols() - 1));
    d->cursorRow = std::max(0, std::min(d->cursorRow + dy, rows() - 1));
    emit cursorMoved(d->cursorColumn, d->cursorRow);
    emit kbCursorMoved(d->cursorColumn, d->cursorRow);
    update();
}

void CGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
}

// ---- Painting -------------------------------------------------------------------------------

void CGrid::paintEvent(QPaintEvent*) {
    ++mPaintCount;
    QPainter painter(this);
    // Each step paints over the ones before it. The background fills the whole widget and would
    // wipe out anything drawn earlier; the balls come last, on top of the lines.
    drawBG(painter);
    drawDisabledCellBG(painter);
    if (d->cursorShown)
        drawLineCursor(painter, mCursorColor, d->cursorColumn, d->cursorRow, true, true, false);
    drawGrid(painter);
    drawBall(painter);
}

void CGrid::drawBG(QPainter& painter) {
    painter.setPen(QPen(palette().color(foregroundRole()), 1, Qt::SolidLine));
    painter.fillRect(rect(), Qt::white);
}

void CGrid::drawDisabledCellBG(QPainter& painter) {
    GridPainter::drawDisabledCells(painter, *d);
}

void CGrid::drawGrid(QPainter& painter) {
    GridPainter::drawGridLines(painter, *d, mGridColor, size());
}

void CGrid::drawBall(QPainter& painter) {
    if (cols() < 1 || !mConnected || !mMemAPI)
        return;
    // Each parameter is read once per paint: per channel index, or per field with appended addresses.
    const bool byField = !d->addresses.isEmpty();
    // A grid of 16 by 16 cells on a named address makes 16 reads here, where testing each cell
    // through valueAt would make 256.
    const int keys = byField ? d->addresses.size() : channels();
    mPaintValues.resize(size_t(std::max(0, keys)));
    mPaintAddresses.resize(size_t(std::max(0, keys)));
    mReadsOfLastPaint = 0;
    for (int k = 0; k < keys; ++k) {
        const CellAddress a = byField ? addressOf(0, k) : namedAddressOf(k);
        mPaintAddresses[size_t(k)] = a;
        if (a.valid) {
            mPaintValues[size_t(k)] = getBitParam(a.element, a.param, a.channel);
            // Counts calls of getBitParam; in multi mode one such call reads a parameter for each
            // field.
            ++mReadsOfLastPaint;
        }
    }
    GridPainter::drawBalls(painter, *d, [&](int column, int row) {
        const int c = getChannelIndex(row, column);
        const int f = fieldToValue(getFieldIndex(row, column));
        const int key = byField ? f : c;
        // Keys without an address may still hold a value from an earlier paint, so the valid flag
        // is tested first. The range test covers field values beyond the appended list.
        return key >= 0 && key < keys && mPaintAddresses[size_t(key)].valid &&
               filled(c, f, mPaintValues[size_t(key)], mPaintAddresses[size_t(key)]);
    });
}

void CGrid::drawLineCursor(QPainter& painter, const QColor& colour, int column, int row, bool horizontal,
                           bool vertical, bool fullCell) {
    GridPainter::drawLineCursor(painter, *d, colour, column, row, horizontal, vertical, fullCell, size());
}
