// The assignment grid: cells of fields by channels over console parameters, read as a bit mask or
// a field number, one parameter per field, or one appended address per field. A click or Space
// toggles a cell; every change is one undo step and is announced first, so that the owner may
// refuse it.
#pragma once

#include "CGrid_PD.h"
#include "TMemProxy.h"
#include "TParamInfo.h"

#include <QColor>
#include <QWidget>

#include <memory>
#include <vector>

class QTimer;

// Settings for layout and behaviour sit in the record behind d, and many methods just forward to
// it. Cells are named either by row and column or by channel and field; the orientation links the
// two pairs, so code that mixes them has to convert.
class CGrid : public QWidget, public TMemProxy {
    Q_OBJECT
public:
    // ChannelsDown gives each channel a row and each field a column; ChannelsAcross turns this
    // round.
    enum GridOrientation { ChannelsDown = 0, ChannelsAcross = 1 };
    Q_ENUM(GridOrientation)

private:
    Q_PROPERTY(QPixmap ballImg READ ballImg WRITE setBallImg)
    Q_PROPERTY(int horCount READ horCount WRITE setHorCount)
    Q_PROPERTY(int verCount READ verCount WRITE setVerCount)
    Q_PROPERTY(int groupIndexStart READ groupIndexStart WRITE setGroupIndexStart)
    Q_PROPERTY(QString cellWidths READ cellWidths WRITE setCellWidths)
    Q_PROPERTY(QString cellHeights READ cellHeights WRITE setCellHeights)
    Q_PROPERTY(QString gridWidths READ gridWidths WRITE setGridWidths)
    Q_PROPERTY(QString gridHeights READ gridHeights WRITE setGridHeights)
    Q_PROPERTY(QString bitOrder READ bitOrder WRITE setBitOrder)
    Q_PROPERTY(QString disabledRects READ disabledRects WRITE setDisabledRects)
    Q_PROPERTY(int cursorThickness READ cursorThickness WRITE setCursorThickness)
    Q_PROPERTY(GridOrientation orientation READ orientation WRITE setOrientation)
    Q_PROPERTY(bool valueAsBitMask READ valueAsBitMask WRITE setValueAsBitMask)
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
    Q_PROPERTY(QColor cursorLineColor READ cursorLineColor WRITE setCursorLineColor)
    Q_PROPERTY(QColor gridLineColor READ gridLineColor WRITE setGridLineColor)
    Q_PROPERTY(bool multiMode READ multiMode WRITE setMultiMode)

public:
    explicit CGrid(QWidget* parent = nullptr, const char* name = nullptr);
    ~CGrid() override;

    QPixmap ballImg() const { return d->ballImg; }
    // The horizontal count is the number of rows and the vertical count the number of columns;
    // rows() and cols() return the same numbers.
    int horCount() const { return d->rows.size(); }
    int verCount() const { return d->columns.size(); }
    int groupIndexStart() const { return d->groupIndexStart; }
    QString cellWidths() const { return d->cellWidths; }
    QString cellHeights() const { return d->cellHeights; }
    QString gridWidths() const { return d->gridWidths; }
    QString gridHeights() const { return d->gridHeights; }
    QString bitOrder() const { return d->bitOrder; }
    QString disabledRects() const { return d->disabledRects; }
    int cursorThickness() const { return d->cursorThickness; }
    GridOrientation orientation() const { return GridOrientation(d->orientation); }
    bool valueAsBitMask() const { return d->valueAsBitMask; }
    QColor cursorLineColor() const { return mCursorColor; }
    QColor gridLineColor() const { return mGridColor; }
    bool multiMode() const { return d->multiMode; }
    // The reference belongs to the grid and must not outlive it.
    const CGrid_PD& record() const { return *d; }

    // Owner's configuration.
    void appendAddress(short element, short param, short channel, int offset, int altOffset);
    // Channels from this number on use the alternative offset of their element, if one was
    // appended.
    void setAltChannelThreshold(unsigned short threshold) { d->altChannelThreshold = threshold; }
    // Both ends are included. Later fields then stand for higher values: with 4 to 5 removed,
    // field 4 serves value 6.
    void removeFieldRange(int first, int last) { d->removeFieldRange(first, last); }
    void swapChannels(uint a, uint b, uint c, uint e);
    void setAutoUpdates(bool on) { d->autoUpdates = on; }
    int getValue(int index, bool ignoreAlt);
    // To be set by a receiver of aboutToChangeValue while the signal is being delivered. A flag
    // set at another time stays and refuses the next toggle that gets as far as its announcement.
    void setChangeOperationCancelled(bool on) { d->changeOperationCancelled = on; }
    bool changeOperationCancelled() const { return d->changeOperationCancelled; }
    void index2PixelRect(const QPoint& cell, QRect& out) const;
    void clearRow(int row);
    void clearBG() {}

    // Geometry and indexing.
    int rows() const { return horCount(); }
    int cols() const { return verCount(); }
    int channels() const { return d->orientation == ChannelsAcross ? cols() : rows(); }
    int fields() const { return d->orientation == ChannelsAcross ? rows() : cols(); }
    // With ChannelsAcross, row 2 and column 5 are channel 5 and field 2; with ChannelsDown they
    // are channel 2 and field 5.
    int getChannelIndex(int row, int column) const { return d->orientation == ChannelsAcross ? column : row; }
    int getFieldIndex(int row, int column) const { return d->orientation == ChannelsAcross ? row : column; }
    // Together with getGridRow this reverses getChannelIndex and getFieldIndex, so the four must
    // keep to the same rule.
    int getGridCol(int channel, int field) const {
        return d->orientation == ChannelsAcross ? channel : field;
    }
    int getGridRow(int channel, int field) const {
        return d->orientation == ChannelsAcross ? field : channel;
    }
    // An index outside the grid reads a default-constructed CCellProp, so these getters need no
    // range test.
    int cellWidth(int i) const { return d->columns.value(i).cellSize; }
    int cellHeight(int i) const { return d->rows.value(i).cellSize; }
    int gridWidth(int i) const { return d->columns.value(i).gridThickness; }
    int gridHeight(int i) const { return d->rows.value(i).gridThickness; }
    void setCellWidth(int i, int v);
    void setCellHeight(int i, int v);
    void setGridWidth(int i, int v);
    void setGridHeight(int i, int v);
    int cellLeft(int i) const { return d->cellLeft(i); }
    int cellTop(int i) const { return d->cellTop(i); }
    int cellRight(int i) const { return d->cellRight(i); }
    int cellBottom(int i) const { return d->cellBottom(i); }
    int gridWidth() const { return d->gridWidth(); }
    int gridHeight() const { return d->gridHeight(); }
    // A pixel past the last cell gives the count, one more than the last valid index, so the
    // result needs a range test before it is used on the lists.
    int pixelToIndexX(int x) const { return d->pixelToIndexX(x); }
    int pixelToIndexY(int y) const { return d->pixelToIndexY(y); }
    void initGridArea();
    void initDefaultStyle();

    // Addresses, values and bits.
    quint32 getMemApiBitMask(int channel, int field) const { return 1u << d->bitOf(channel, field); }
    // The result points into the parsed entries and must not be kept longer than they live. The
    // output pointer may be null.
    const IMemAPI::TSingleAddress* lookupAddress(int channel, int* consoleChannel) const;
    int lookup_multiAddressModeOffset(short element, int channel, bool ignoreAlt) const {
        return d->multiAddressModeOffset(element, channel, ignoreAlt);
    }
    int getBitParam(short element, short param, short channel);
    int setBitParam(short element, short param, short channel, int value);
    uint remapSwapValues(uint value, bool channelMap) const;
    int fieldToValue(int field) const { return d->fieldToValue(field); }
    // The record may be null when just the state of the cell is wanted.
    bool valueAt(int row, int column, TParamInfo* record);

    // Editing.
    void connectionChange(int row, int column, bool withUndo);
    void moveLineCursor(int dx, int dy);
    // Takes the state before the change: true hides the line cursor, false may bring it back.
    void windowActivationChange(bool wasActive);
    // Parameter reads of the last paint: one per channel (one per field with appended addresses).
    int readsOfLastPaint() const { return mReadsOfLastPaint; }
    int paintCount() const { return mPaintCount; }

    void drawBG(QPainter& painter);
    void drawDisabledCellBG(QPainter& painter);
    void drawGrid(QPainter& painter);
    void drawBall(QPainter& painter);
    void drawLineCursor(QPainter& painter, const QColor& colour, int column, int row, bool horizontal,
                        bool vertical, bool fullCell);

    void connectMemAPI() override;

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override { TMemProxy::setNamedAddress(text); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    void setBallImg(const QPixmap& image);
    void setHorCount(int count);
    void setVerCount(int count);
    void setGroupIndexStart(int start) { d->groupIndexStart = start; }
    // Sizes are separated by commas and apply from the first column on. A missing, empty or out of
    // range entry takes the default.
    void setCellWidths(const QString& text) { setSizeList(CGrid_PD::SizeList::CellWidths, text); }
    void setCellHeights(const QString& text) { setSizeList(CGrid_PD::SizeList::CellHeights, text); }
    void setGridWidths(const QString& text) { setSizeList(CGrid_PD::SizeList::GridWidths, text); }
    void setGridHeights(const QString& text) { setSizeList(CGrid_PD::SizeList::GridHeights, text); }
    // Replaces the earlier order, whereas setDisabledRects adds to the rectangles already there.
    void setBitOrder(const QString& text) { d->setBitOrder(text); }
    // Pixel positions are computed at once from the current layout, so counts and sizes have to be
    // set first.
    void setDisabledRects(const QString& text) { d->addDisabledRects(text); }
    void setCursorThickness(int thickness);
    // Changes how cells map to channels and fields. The row and column counts stay as they are,
    // and no repaint is requested.
    void setOrientation(GridOrientation orientation) { d->orientation = orientation; }
    void setValueAsBitMask(bool on) { d->valueAsBitMask = on; }
    void setCursorLineColor(const QColor& colour) { mCursorColor = colour; }
    void setGridLineColor(const QColor& colour) { mGridColor = colour; }
    // When on, a channel is spread over consecutive params, one for each field, beginning at the
    // param of its address.
    void setMultiMode(bool on) { d->multiMode = on; }
    // -1 means that no field excludes the others. The index is compared with the field value,
    // which already skips removed ranges.
    void setAllFieldIndex(int index) { d->allFieldIndex = index; }
    void setAllChannelsForField(int field, bool on);
    void setAllFieldsForChannel(int channel, int value);
    void clearAll();
    void onAutoUpdate();
    void onUpdate();

signals:
    // Carries a grid position, unlike aboutToChangeValue, which carries a channel index and a
    // field value.
    void patchUpdated(int row, int column, bool on);
    void cursorMoved(int column, int row);
    // Follows cursorMoved when moveLineCursor moved the cursor; mouse moves send cursorMoved
    // alone.
    void kbCursorMoved(int column, int row);
    // The value is the complete new parameter value, not the state of the single cell, so in a bit
    // mask it includes the other fields.
    void aboutToChangeValue(CGrid* grid, int channel, int field, int value);
    void cursorOff();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The parameter that serves a cell: element, param and console channel, and which list it came from.
    struct CellAddress {
        // While this is false, the numbers below are placeholders and no parameter may be read or
        // written with them.
        bool valid = false;
        short element = -1, param = -1, channel = -1;
    };
    CellAddress addressOf(int channelIndex, int fieldValue) const;
    CellAddress namedAddressOf(int channelIndex) const;
    // Takes a value that was already read, so that drawBall can test many cells against one read.
    bool filled(int channelIndex, int fieldValue, int value, const CellAddress& address) const;
    void recordOf(int row, int column, TParamInfo& record);
    void setSizeList(CGrid_PD::SizeList which, const QString& text);
    void setupAutoUpdate();

    // Created before the constructor body runs and not replaced later, so the methods use it
    // without a null test.
    std::unique_ptr<CGrid_PD> d;
    QColor mCursorColor = Qt::red;
    QColor mGridColor = QColor(58, 58, 71);
    // Values of one paint, allocated once: per channel index, or per field value with appended addresses.
    std::vector<int> mPaintValues;
    // Runs parallel to mPaintValues; the same key indexes both.
    std::vector<CellAddress> mPaintAddresses;
    int mReadsOfLastPaint = 0;
    int mPaintCount = 0;
    // Created on the first notification. The widget owns it as a child object, so it needs no
    // delete.
    QTimer* mAutoUpdateTimer = nullptr;
};
