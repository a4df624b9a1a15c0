/*
 * Points the meters of a page at the addresses of a metering point. meterModeChange() picks the
 * address strings for the page kind and hands them to a reconnect function, which splits each
 * pair, works out the channel from the cell's place on the page and binds the meters found inside
 * the cell. Cells are known only by their position in the list, so the list must follow the page
 * layout given by the constants in the header.
 */
#include "NSMeterCommon.h"

#include "CMeter.h"
#include "IMemAPI.h"

#include <QFrame>

namespace NSMeterCommon {

const char* const kInputPointLabels = "PRE HPF;PRE FADER;POST ON";
const char* const kOutputPointLabels = "PRE EQ;PRE FADER;POST ON";
const char* const kMonitorMeter = "kMeterMonitor/kMeter";
const char* const kCueMeter = "kMeterCue/kMeter";
const char* const kInputFader = "kInputFader/kFader";
const char* const kMixFader = "kMixFader/kFader";
const char* const kMatrixFader = "kMatrixFader/kFader";
const char* const kStereoFader = "kStereoFader/kFader";

namespace {

// Indexed by point, so the order must match the labels above: point 0 is "PRE HPF" for inputs and
// "PRE EQ" for outputs.
const char* const kInputPoints[kPoints] = {"kMeterInPreHpf", "kMeterInPreFader", "kMeterInPostOn"};
const char* const kOutputPoints[kPoints] = {"kMeterOutPreAtt", "kMeterOutPreFader", "kMeterOutPostOn"};

// A cell's level meter and its sigma (overload) meter at one point.
QString pair(const char* strip, const char* const points[kPoints], int point) {
    // The empty result splits into a single part, so the reconnect functions leave the bindings
    // alone.
    if (point < 0 || point >= kPoints)
        return QString();
    const QString p = QString::fromLatin1(points[point]);
    const QString s = QString::fromLatin1(strip);
    // Point 1 of an input gives "kMeterInput/kMeterInPreFader;kMeterInputSigma/kMeterInPreFader".
    return s + QLatin1Char('/') + p + QLatin1Char(';') + s + QStringLiteral("Sigma/") + p;
}

QList<CMeter*> metersOf(QWidget* cell) {
    // A null cell fails this cast too and yields no meters.
    if (!qobject_cast<QFrame*>(cell))
        return {};
    return cell->findChildren<CMeter*>();
}

void bind(IMemAPI* memAPI, CMeter* meter, int channel, const QString& address, int cellIndex) {
    // The channel becomes two hex digits in front of the address: channel 10 gives "0a".
    meter->setNamedAddress(QString::asprintf("%02x", channel) + address);
    memAPI->MAPI_assignServer(meter, cellIndex);
}

// Binds a cell's two meters; a cell with another number of meters keeps its bindings.
void bindPair(IMemAPI* memAPI, QWidget* cell, int channel, const QStringList& parts, int cellIndex) {
    const QList<CMeter*> meters = metersOf(cell);
    if (meters.size() != 2)
        return;
    // Meters and addresses are matched by position: the first child meter takes the level address,
    // the second the sigma address. Creating them in the other order would swap the two.
    bind(memAPI, meters[0], channel, parts[0], cellIndex);
    bind(memAPI, meters[1], channel, parts[1], cellIndex);
}

} // namespace

QString inputMeters(int point) {
    return pair("kMeterInput", kInputPoints, point);
}
QString mixMeters(int point) {
    return pair("kMeterMix", kOutputPoints, point);
}
QString matrixMeters(int point) {
    return pair("kMeterMatrix", kOutputPoints, point);
}
QString stereoMeters(int point) {
    return pair("kMeterStereo", kOutputPoints, point);
}

void reconnectInputMeter(IMemAPI* memAPI, const QList<QWidget*>& cells, const QString& addressPair) {
    if (!memAPI)
        return;
    const QStringList parts = addressPair.split(QLatin1Char(';'));
    if (parts.size() < 2)
        return;
    // On the input page the cell index is also the channel.
    for (int i = 0; i < cells.size(); ++i)
        bindPair(memAPI, cells[i], i, parts, i);
}

void reconnectOutputMeter(IMemAPI* memAPI, const QList<QWidget*>& cells, const QString& mixPair,
                          const QString& matrixPair, const QString& stereoPair) {
    if (!memAPI)
        return;
    const QStringList mix = mixPair.split(QLatin1Char(';'));
    const QStringList matrix = matrixPair.split(QLatin1Char(';'));
    const QStringList stereo = stereoPair.split(QLatin1Char(';'));
    // All three pairs are checked before the first binding, so an incomplete one leaves the whole
    // page as it was.
    if (mix.size() < 2 || matrix.size() < 2 || stereo.size() < 2)
        return;
    // Stops before the monitor and cue cells, which reconnectCueMonMeter() binds.
    const int last = std::min<int>(cells.size(), kFirstMonitorCell);
    for (int i = 0; i < last; ++i) {
        // Channels restart at 0 in each group, while the last argument stays the index on the
        // page: cell 16 is matrix channel 0, cell 24 stereo channel 0.
        if (i < kFirstMatrixCell)
            bindPair(memAPI, cells[i], i, mix, i);
        else if (i < kFirstStereoCell)
            bindPair(memAPI, cells[i], i - kFirstMatrixCell, matrix, i);
        else
            bindPair(memAPI, cells[i], i - kFirstStereoCell, stereo, i);
    }
}

void reconnectCueMonMeter(IMemAPI* memAPI, const QList<QWidget*>& cells, const QString& monitor,
                          const QString& cue) {
    if (!memAPI || cells.size() <= kFirstMonitorCell)
        return;
    const int last = std::min<int>(cells.size(), kOutputCells);
    for (int i = kFirstMonitorCell; i < last; ++i) {
        const QList<CMeter*> meters = metersOf(cells[i]);
        // These cells hold one meter without a sigma partner; a cell with another number is
        // skipped and the rest still bound.
        if (meters.size() != 1)
            continue;
        // Cells 27 to 29 are monitor channels 0 to 2, cells 30 and 31 cue channels 0 and 1.
        if (i < kFirstCueCell)
            bind(memAPI, meters[0], i - kFirstMonitorCell, monitor, i);
        else
            bind(memAPI, meters[0], i - kFirstCueCell, cue, i);
    }
}

void meterModeChange(IMemAPI* memAPI, const QList<QWidget*>& cells, int point, int kind) {
    // Checked before the kind, so a point out of range stops the cue and monitor page as well.
    if (point < 0 || point >= kPoints)
        return;
    switch (kind) {
    case kInputPage:
        reconnectInputMeter(memAPI, cells, inputMeters(point));
        break;
    case kOutputPage:
        reconnectOutputMeter(memAPI, cells, mixMeters(point), matrixMeters(point), stereoMeters(point));
        break;
    case kCueMonitorPage:
        reconnectCueMonMeter(memAPI, cells, QString::fromLatin1(kMonitorMeter),
                             QString::fromLatin1(kCueMeter));
        break;
    default:
        break;
    }
}

} // namespace NSMeterCommon
