/*
 * Turns a 1-based cell index into an x position and builds the meter cell there. The shared base
 * class sets up the grid; each builder's createWidget asks its static cellX for the x, makes the
 * cell at the y the grid passes in, and emits it. Since cells are handed out only by that signal,
 * a page has to connect before it calls createGroup.
 */
#include "MeterLayouts.h"

#include <QFrame>

namespace {

constexpr int kPitch = 25;    // one cell and its one-pixel gap
constexpr int kBlockGap = 11; // between blocks of eight channels
constexpr int kStereoInputShift = 592;
constexpr int kBusStereoCells = 3;
// Left edges within the group for cells 1 to 3 (stereo bus), 4 to 6 (monitor) and 7 and 8 (cue);
// the wide steps, 75 to 160 and 210 to 300, part the three sets.
const int kBusCellX[kMeterBusCells] = {0, 25, 75, 160, 185, 210, 300, 325};

// The integer division adds one gap for each full block of eight before d: 7 gives 175, 8 gives
// 200 + 11 = 211 and 31 gives 775 + 33 = 808.
int blockX(int d) {
    return kPitch * d + kBlockGap * (d / 8);
}

} // namespace

MeterCellLayout::MeterCellLayout(QObject* parent, const QPoint& origin, int count, int perRow)
    : CGridLayout(parent) {
    setGroupPosition(origin);
    setKind(0);
    setCellCount(count);
    setCellsPerLine(perRow);
    setGaps(0, kMeterRowGap);
    setRowWise(true);
    setFirstCellPosition(QPoint(0, 0));
}

meterLayout1::meterLayout1(QObject* parent)
    : MeterCellLayout(parent, kMeterCellsOrigin, kMeterInputCells, kMeterInputCellsPerRow) {}

int meterLayout1::cellX(int index) {
    if (index < 1 || index > kMeterInputCells)
        return -1;
    if (index <= kMeterInputCellsPerRow)
        return blockX(index - 1);
    if (index <= 48)
        return blockX(index - 33);
    // The shift lines the stereo inputs up with the first row: 49 gives 1225 - 592 = 633, the same
    // as cell 25, and 56 gives 808, the same as cell 32.
    return kPitch * index - kStereoInputShift;
}

QWidget* meterLayout1::createWidget(QWidget* frame, QPoint& position, int index, int) {
    const int x = cellX(index);
    if (x < 0)
        return nullptr;
    QWidget* cell = NSMeterCell::makeCell(frame, x, position.y(), {});
    emit inputCreated(cell);
    // The x was chosen here and not by the grid, so it is written back for the caller.
    position.setX(x);
    return cell;
}

meterLayoutOut1::meterLayoutOut1(QObject* parent)
    : MeterCellLayout(parent, kMeterCellsOrigin, kMeterMixMatrixCells, kMeterMixMatrixCellsPerRow) {}

int meterLayoutOut1::cellX(int index) {
    if (index < 1 || index > kMeterMixMatrixCells)
        return -1;
    // The matrices start again at the left edge: 17 gives 0 and 24 gives 175, while mix 16 gives
    // 375 + 11 = 386.
    return blockX(index <= kMeterMixMatrixCellsPerRow ? index - 1 : index - 17);
}

QWidget* meterLayoutOut1::createWidget(QWidget* frame, QPoint& position, int index, int) {
    const int x = cellX(index);
    if (x < 0)
        return nullptr;
    QWidget* cell =
        NSMeterCell::makeCell(frame, x, position.y(), {true, NSMeterCell::kOutputSigmaHeight, false});
    emit outputCreated(cell);
    position.setX(x);
    return cell;
}

meterLayoutOut2::meterLayoutOut2(QObject* parent)
    : MeterCellLayout(parent, kMeterBusCellsOrigin, kMeterBusCells, kMeterBusCells) {}

int meterLayoutOut2::cellX(int index) {
    return index >= 1 && index <= kMeterBusCells ? kBusCellX[index - 1] : -1;
}

QWidget* meterLayoutOut2::createWidget(QWidget* frame, QPoint& position, int index, int) {
    const int x = cellX(index);
    if (x < 0)
        return nullptr;
    // From cell 4 on the first flag is false, so the cell holds a level meter only and the other
    // two values go unused.
    QWidget* cell = NSMeterCell::makeCell(frame, x, position.y(),
                                          {index <= kBusStereoCells, NSMeterCell::kOutputSigmaHeight, false});
    emit outputCreated(cell);
    position.setX(x);
    return cell;
}
