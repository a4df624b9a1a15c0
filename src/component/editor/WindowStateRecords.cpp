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

quint32 wordAt(const QDataStream& stream, const QByteArray& bytes, int at) {
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + at;
    return stream.byteOrder() == QDataStream::BigEndian ? qFromBigEndian<quint32>(p)
                                                        : qFromLittleEndian<quint32>(p);
}

// A text or byte string states its length first, and Qt allocates towards that length before it
// finds the data missing: a length beyond the data that remains is damage, refused before Qt reads.
bool statedLengthWithinData(QDataStream& stream, quint32 type) {
    const int version = stream.version();
    // Before 5.0 an invalid value is followed by a text.
    const bool text = version < QDataStream::Qt_4_0
                          ? type == 0 || type == 3 || type == 20 || type == 29
                          : type == QMetaType::QString || type == QMetaType::QByteArray ||
                                (type == QMetaType::UnknownType && version < QDataStream::Qt_5_0);
    QIODevice* device = stream.device();
    if (!text || device->isSequential())
        return true; // nothing stated, or what remains is unknown (Qt then reads in steps)
    // The length follows the type and, from 4.2 on, the null flag.
    const int at = version >= QDataStream::Qt_4_2 ? 5 : 4;
    const QByteArray head = device->peek(at + 4);
    if (head.size() < at + 4)
        return true; // Qt reports the short read itself
    const quint32 length = wordAt(stream, head, at);
    return length == 0xFFFFFFFFu || qint64(length) <= device->size() - device->pos() - at - 4;
}

// Qt reads a container's element count from the stream and reserves that many elements before
// it reads any: a damaged file could ask for gigabytes. Values of a window-state record are plain
// values; anything else marks the stream as damaged before Qt sees it.
bool plainTypeFollows(QDataStream& stream) {
    QIODevice* device = stream.device();
    if (!device)
        return false;
    const QByteArray head = device->peek(4);
    if (head.size() < 4)
        return true; // Qt reports the short read itself
    const quint32 type = wordAt(stream, head, 0);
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

bool plainValueFollows(QDataStream& stream) {
    if (!plainTypeFollows(stream))
        return false;
    const QByteArray head = stream.device()->peek(4);
    return head.size() < 4 || statedLengthWithinData(stream, wordAt(stream, head, 0));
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
