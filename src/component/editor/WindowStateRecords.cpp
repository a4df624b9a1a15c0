#include "WindowStateRecords.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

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

// Qt reads a container's element count from the stream and reserves that many elements before
// it reads any: a damaged file could ask for gigabytes. Values of a window-state record are plain
// values; anything else marks the stream as damaged before Qt sees it.
bool plainValueFollows(QDataStream& stream) {
    QIODevice* device = stream.device();
    if (!device)
        return false;
    const QByteArray head = device->peek(4);
    if (head.size() < 4)
        return true; // Qt reports the short read itself
    const quint32 type = stream.byteOrder() == QDataStream::BigEndian
                             ? qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(head.constData()))
                             : qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(head.constData()));
    if (stream.version() < QDataStream::Qt_4_0) {
        // The numbering of the older stream versions.
        switch (type) {
        case 0:
        case 3:
        case 8:
        case 9:
        case 14:
        case 16:
        case 17:
        case 18:
        case 19:
        case 20:
        case 26:
        case 27:
        case 28:
        case 29:
        case 33:
        case 34:
            return true;
        default:
            return false;
        }
    }
    switch (type) {
    case QMetaType::UnknownType:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
    case QMetaType::QRect:
    case QMetaType::QRectF:
    case QMetaType::QSize:
    case QMetaType::QSizeF:
    case QMetaType::QPoint:
    case QMetaType::QPointF:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

QVector<TWindowStateRecord> read(QDataStream& stream) {
    QVector<TWindowStateRecord> records;
    for (;;) {
        QVariant values[4];
        for (QVariant& value : values) {
            if (!plainValueFollows(stream)) {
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
