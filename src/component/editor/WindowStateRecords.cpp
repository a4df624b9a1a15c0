#include "WindowStateRecords.h"

#include "StatedLength.h"

#include <QDataStream>
#include <QMetaType>

#include <algorithm>

namespace WindowStateRecords {

QString key(int subId, const QUuid& clsid) {
    return QStringLiteral("%1;%2").arg(subId).arg(clsid.toString());
}

void write(QDataStream& stream, const TWindowStateRecord& record) {
    stream << QVariant(record.key) << QVariant(record.rect) << record.state << QVariant(record.windowState);
}

void writeEnd(QDataStream& stream) {
    stream << QVariant() << QVariant() << QVariant() << QVariant();
}

namespace {

// Values of a window-state record are plain values: Qt reserves what a container claims before it
// reads it, so anything else marks the stream as damaged before Qt sees it, as does a stated length
// beyond the data.
bool recordValueFollows(QDataStream& stream) {
    return StatedLength::plainValueFollows(
        stream,
        {QMetaType::UnknownType, QMetaType::Bool, QMetaType::Int, QMetaType::UInt, QMetaType::LongLong,
         QMetaType::ULongLong, QMetaType::Double, QMetaType::Float, QMetaType::QString, QMetaType::QByteArray,
         QMetaType::QDate, QMetaType::QTime, QMetaType::QDateTime, QMetaType::QRect, QMetaType::QRectF,
         QMetaType::QSize, QMetaType::QSizeF, QMetaType::QPoint, QMetaType::QPointF});
}

} // namespace

QVector<TWindowStateRecord> read(QDataStream& stream) {
    QVector<TWindowStateRecord> records;
    for (;;) {
        QVariant values[4];
        for (QVariant& value : values) {
            if (!recordValueFollows(stream)) {
                stream.setStatus(QDataStream::ReadCorruptData);
                break;
            }
            stream >> value;
        }
        if (values[0].isNull() || stream.status() != QDataStream::Ok)
            break;
        if (records.size() >= kMaxRecords)
            continue;
        TWindowStateRecord record;
        record.key = values[0].toString();
        record.rect = sanitized(values[1].toRect());
        record.state = values[2];
        record.windowState = values[3].toInt();
        records.append(record);
    }
    return records;
}

QRect sanitized(const QRect& rect) {
    // Computed wide: a rectangle from a file may span the whole integer range.
    const qint64 left = rect.left();
    const qint64 top = rect.top();
    const qint64 right = rect.right();
    qint64 bottom = rect.bottom();
    if (top == bottom)
        bottom = top + 99;
    const qint64 x = std::clamp<qint64>(left, -kMaxPosition, kMaxPosition);
    const qint64 y = std::clamp<qint64>(top, -kMaxPosition, kMaxPosition);
    const qint64 w = std::clamp<qint64>(right - left + 1, 1, kMaxExtent);
    const qint64 h = std::clamp<qint64>(bottom - top + 1, 1, kMaxExtent);
    return QRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
}

} // namespace WindowStateRecords
