// One meter cell of the meter pages: a level meter, a small sigma (overload) meter above it and a
// read-only fader readout beneath. The level meter is always the first meter child and the sigma
// meter the second, since the rebinding of a metering point relies on that order.
#pragma once

#include <QRect>

class CTextSlider;
class QFrame;
class QWidget;

namespace NSMeterCell {

constexpr int kWidth = 24;
constexpr int kHeight = 160;
const QRect kLevelMeter(9, 9, 6, 136);
const QRect kReadout(0, 149, 24, 11);
constexpr int kInputSigmaHeight = 10;
constexpr int kOutputSigmaHeight = 3;

struct Parts {
    bool sigmaAndReadout = true; // monitor and cue cells hold the level meter only
    int sigmaHeight = kInputSigmaHeight;
    bool readoutFilled = true; // input readouts fill their background
};

// A cell frame at x, y in parent.
QFrame* makeCell(QWidget* parent, int x, int y, const Parts& parts);
// The cell's fader readout; null for a cell without one or a widget that is no cell.
CTextSlider* readoutOf(QWidget* cell);

} // namespace NSMeterCell
