// The window-state records of the editor file: four values per open editor window (key, rectangle,
// private state, window state), ended by a record of four invalid values. What is read back is
// outside input: the list is bounded and the rectangles are kept within the workspace's reach.
#pragma once

#include <QRect>
#include <QString>
#include <QUuid>
#include <QVariant>
#include <QVector>

class QDataStream;

struct TWindowStateRecord {
    QString key;    // "<sub-id>;<class identifier>"
    QRect rect;     // top-left of the sub-window, size of the editor window
    QVariant state; // the editor's private state, or invalid
    int windowState = 0;
};

namespace WindowStateRecords {

constexpr int kMaxRecords = 256;
constexpr int kMaxExtent = 10000;   // width and height lie in 1 .. kMaxExtent
constexpr int kMaxPosition = 10000; // the top-left corner lies within +-kMaxPosition

// "%1;%2" of the decimal sub-id and the identifier's text form (lower case, in braces).
QString key(int subId, const QUuid& clsid);

void write(QDataStream& stream, const TWindowStateRecord& record);
void writeEnd(QDataStream& stream);

// Reads records up to the closing one (or the end of the stream), at most kMaxRecords of them;
// records past the bound are read and dropped. Rectangles come back clamped. Every value is a
// plain value (numbers, texts, byte arrays, dates, geometry); a container or a type of its own
// ends the list as damage.
QVector<TWindowStateRecord> read(QDataStream& stream);

// A rectangle as the reopening uses it: a top equal to the bottom becomes a height of 100, then
// the size is clamped to 1 .. kMaxExtent and the corner to +-kMaxPosition.
QRect sanitized(const QRect& rect);

} // namespace WindowStateRecords
