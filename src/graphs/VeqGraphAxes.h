// The vintage equaliser graph's axes: the conversions between frequency or level and pixels, and
// the drawing of the level and frequency scales with their labels.
#pragma once

#include <QRect>
#include <QString>

class QPainter;

namespace VeqGraphAxes {

int FreqToBin(double frequency, double minimum, double maximum, int width);
double BinToFreq(int bin, double minimum, double maximum, int width);
int LevToBin(double level, double top, double bottom, int height);
double BinToLev(int bin, double top, double bottom, int height);

// The label of a level tick: whole dB on wide windows, tenths on narrow ones, "0dB" near 0.
QString levelLabel(double value, double top, double bottom);
// The label of a frequency tick: "%d" below 1 kHz, "%dk" from there.
QString frequencyLabel(int frequency);

// Ticks and labels left of the graph rectangle (edges included).
void drawVerticalScale(QPainter& painter, const QRect& graph, double top, double bottom);
// Ticks and labels below it; answers the labels drawn, left to right.
QStringList drawHorizontalScale(QPainter& painter, const QRect& graph, double minimum, double maximum);

} // namespace VeqGraphAxes
