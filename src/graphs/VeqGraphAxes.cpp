/*
 * Converts between values and pixel offsets, logarithmically for frequency and linearly for level,
 * and draws both scales with their labels. The offsets count from the graph's minimum frequency or
 * top level and may fall outside the graph, so the horizontal scale clamps them before adding the
 * rectangle's position.
 */
#include "VeqGraphAxes.h"

#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace VeqGraphAxes {

int FreqToBin(double f, double minimum, double maximum, int width) {
    if (f <= 0 || minimum <= 0 || maximum <= minimum || width <= 0)
        return 0;
    // From 20 Hz to 20 kHz over 300 pixels a decade takes 100, so 200 Hz lies at about 100.
    const double bin = std::log10(f / minimum) / (std::log10(maximum / minimum) / width);
    // Limited before the cast, because converting a double that does not fit an int is undefined.
    return std::isfinite(bin) ? static_cast<int>(std::clamp(bin, -1e6, 1e6)) : 0;
}

double BinToFreq(int bin, double minimum, double maximum, int width) {
    return minimum * std::pow(10.0, bin * std::log10(maximum / minimum) / std::max(1, width));
}

int LevToBin(double level, double top, double bottom, int height) {
    if (top == bottom)
        return 0;
    // With 12 at the top, -12 at the bottom and height 240, level 6 gives 6 * 240 / 24 = 60.
    return static_cast<int>(std::clamp((top - level) * height / (top - bottom), -1e6, 1e6));
}

double BinToLev(int bin, double top, double bottom, int height) {
    return top - double(bin) / std::max(1, height) * (top - bottom);
}

QString levelLabel(double value, double top, double bottom) {
    if (top >= 10 || bottom <= -10) {
        // The cast truncates towards zero, so taking off 0.5 rounds -3.6 to -4.
        if (value <= -0.5)
            return QString::asprintf("%d", int(value - 0.5));
        if (value >= 0.5)
            return QString::asprintf("+%d", int(value + 0.5));
        return QStringLiteral("0dB");
    }
    if (value <= -0.05)
        return QString::asprintf("%2.1f", value);
    if (value >= 0.05)
        return QString::asprintf("+%2.1f", value);
    return QStringLiteral("0dB");
}

QString frequencyLabel(int frequency) {
    return frequency < 1000 ? QString::asprintf("%d", frequency) : QString::asprintf("%dk", frequency / 1000);
}

void drawVerticalScale(QPainter& painter, const QRect& graph, double top, double bottom) {
    const int h = graph.bottom() - graph.top() - 1;
    for (int k = 0; k <= 8; ++k) {
        const int y = graph.top() + 1 + std::clamp(int(h * 0.125 * k), 0, h);
        painter.drawLine(graph.left() - 2, y, graph.left() + 1, y);
        const double value = top - k * 0.125 * (top - bottom);
        painter.drawText(QRect(QPoint(graph.left() - 26, y - 5), QPoint(graph.left() - 7, y + 4)),
                         Qt::AlignRight | Qt::AlignVCenter, levelLabel(value, top, bottom));
    }
}

QStringList drawHorizontalScale(QPainter& painter, const QRect& graph, double minimum, double maximum) {
    QStringList labels;
    const int low = int(std::lround(minimum)), high = int(std::lround(maximum));
    if (low > high || low <= 0)
        return labels;
    const int w = graph.right() - graph.left() - 1;
    // The power of ten nearest to low on a logarithmic scale: 20 gives step 10, 40 gives step 100.
    int step = int(std::lround(std::pow(10.0, std::round(std::log10(double(low))))));
    for (int f = low; f <= high; f += step) {
        // The step grows before the tick is judged, so 100 after 90 is major with ratio 1 and 200
        // follows.
        if (f >= 10 * step)
            step *= 10;
        const int x = graph.left() + 1 + std::clamp(FreqToBin(f, minimum, maximum, w), 0, w);
        const int ratio = f % step == 0 ? f / step : 0;
        const bool major = ratio == 1 || ratio == 2 || ratio == 5 || ratio == 10 || f == high;
        painter.drawLine(x, graph.bottom(), x, graph.bottom() + (major ? 4 : 2));
        if (major) {
            const QString label = frequencyLabel(f);
            labels << label;
            painter.drawText(QRect(QPoint(x - 10, graph.bottom() + 6), QPoint(x + 9, graph.bottom() + 15)),
                             Qt::AlignHCenter | Qt::AlignVCenter, label);
        }
    }
    return labels;
}

} // namespace VeqGraphAxes
