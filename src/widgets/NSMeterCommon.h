// The meter pages' metering points: labels, meter addresses by page and point, and the functions
// that rebind every cell of a page to the addresses of a chosen point.
#pragma once

#include <QList>
#include <QString>

class IMemAPI;
class QWidget;

namespace NSMeterCommon {

enum PageKind { kInputPage = 0, kOutputPage = 1, kCueMonitorPage = 2 };
constexpr int kPoints = 3;

// Output page cells: mixes, matrices, stereo channels, monitor meters, cue meters.
constexpr int kMixCells = 16;
constexpr int kMatrixCells = 8;
constexpr int kStereoCells = 3;
constexpr int kMonitorCells = 3;
constexpr int kCueCells = 2;
constexpr int kFirstMatrixCell = kMixCells;
constexpr int kFirstStereoCell = kFirstMatrixCell + kMatrixCells;
constexpr int kFirstMonitorCell = kFirstStereoCell + kStereoCells;
constexpr int kFirstCueCell = kFirstMonitorCell + kMonitorCells;
constexpr int kOutputCells = kFirstCueCell + kCueCells;

// Point labels for the point pop-ups, separated by ";" in point order.
extern const char* const kInputPointLabels;
extern const char* const kOutputPointLabels;
extern const char* const kMonitorMeter;
extern const char* const kCueMeter;
extern const char* const kInputFader;
extern const char* const kMixFader;
extern const char* const kMatrixFader;
extern const char* const kStereoFader;

// The pair of a cell's two meters ("first;second", without channel digits) at a point 0 to 2.
QString inputMeters(int point);
QString mixMeters(int point);
QString matrixMeters(int point);
QString stereoMeters(int point);

void reconnectInputMeter(IMemAPI* memAPI, const QList<QWidget*>& cells, const QString& pair);
void reconnectOutputMeter(IMemAPI* memAPI, const QList<QWidget*>& cells, const QString& mixPair,
                          const QString& matrixPair, const QString& stereoPair);
void reconnectCueMonMeter(IMemAPI* memAPI, const QList<QWidget*>& cells, const QString& monitor,
                          const QString& cue);
// Picks the addresses of the point for the page kind; a point or kind outside 0 to 2 does nothing,
// the cue and monitor kind ignores the point.
void meterModeChange(IMemAPI* memAPI, const QList<QWidget*>& cells, int point, int kind);

} // namespace NSMeterCommon
