#include "StatedLength.h"

#include <QDataStream>
#include <QIODevice>
#include <QMetaType>
#include <QtEndian>

#include <algorithm>

namespace StatedLength {

namespace {

quint32 wordAt(const QDataStream& stream, const char* p) {
    return stream.byteOrder() == QDataStream::BigEndian ? qFromBigEndian<quint32>(p)
                                                        : qFromLittleEndian<quint32>(p);
}

// The types of the older numbering that have a plain counterpart today.
struct OlderType {
    quint32 older;
    quint32 current;
};
constexpr OlderType kOlderTypes[] = {
    {0, QMetaType::UnknownType}, {3, QMetaType::QString},     {8, QMetaType::QRect},
    {9, QMetaType::QSize},       {14, QMetaType::QPoint},     {16, QMetaType::Int},
    {17, QMetaType::UInt},       {18, QMetaType::Bool},       {19, QMetaType::Double},
    {20, QMetaType::QByteArray}, {26, QMetaType::QDate},      {27, QMetaType::QTime},
    {28, QMetaType::QDateTime},  {29, QMetaType::QByteArray}, {30, QMetaType::QBitArray},
    {33, QMetaType::LongLong},   {34, QMetaType::ULongLong},
};

// The first type of Qt 4's extended core types; Qt 5 numbers them 97 lower.
constexpr quint32 kQt4ExtendedTypes = 128;
constexpr quint32 kQt4ExtendedShift = 97;
constexpr quint32 kQt4UserType = 127;

// A date and time in a time zone (Qt 5.2 on) carries the zone's names, each with a stated length.
constexpr qint8 kTimeZoneSpec = 3;

} // namespace

qint64 bytesLeft(const QDataStream& stream) {
    const QIODevice* device = stream.device();
    if (!device || device->isSequential())
        return -1;
    return device->size() - device->pos();
}

quint32 currentType(quint32 streamType, int streamVersion) {
    if (streamVersion < QDataStream::Qt_4_0) {
        for (const OlderType& t : kOlderTypes)
            if (t.older == streamType)
                return t.current;
        return QMetaType::User;
    }
    if (streamVersion < QDataStream::Qt_5_0) {
        if (streamType == kQt4UserType)
            return QMetaType::User;
        if (streamType >= kQt4ExtendedTypes && streamType != quint32(QMetaType::User))
            return streamType - kQt4ExtendedShift;
    }
    return streamType;
}

bool plainValueFollows(QDataStream& stream, std::initializer_list<quint32> plain) {
    QIODevice* device = stream.device();
    if (!device)
        return false;
    const int version = stream.version();
    // The type, the null flag (from 4.2 on), and what follows them: a stated length, or a date and
    // time's parts up to its zone.
    const int flag = version >= QDataStream::Qt_4_2 ? 1 : 0;
    char head[4 + 1 + 8 + 4 + 1];
    const qint64 seen = device->peek(head, sizeof head);
    if (seen < 4)
        return true;
    const quint32 type = currentType(wordAt(stream, head), version);
    if (std::find(plain.begin(), plain.end(), type) == plain.end())
        return false;

    const bool bytes = type == QMetaType::QString || type == QMetaType::QByteArray ||
                       (type == QMetaType::UnknownType && version < QDataStream::Qt_5_0);
    const bool bits = type == QMetaType::QBitArray;
    const int at = 4 + flag;
    if (type == QMetaType::QDateTime && version >= QDataStream::Qt_5_2) {
        // Julian day (8 bytes), milliseconds (4), then the kind of time.
        const int kindAt = at + 8 + 4;
        return seen <= kindAt || qint8(head[kindAt]) != kTimeZoneSpec;
    }
    if ((!bytes && !bits) || seen < at + 4)
        return true;
    const quint32 length = wordAt(stream, head + at);
    if (bytes && length == 0xFFFFFFFFu)
        return true; // a null text or byte string
    const qint64 left = bytesLeft(stream);
    if (left < 0)
        return true;
    return fits(bits ? bytesOfBits(length) : length, left - at - 4);
}

} // namespace StatedLength
