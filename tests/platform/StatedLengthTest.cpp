// Stated lengths of outside input against the bytes that remain: the plain check, and the look at
// a stream value's type and length before Qt reads (and reserves for) it.
#include "StatedLength.h"
#include "StreamedHead.h"

#include <QBitArray>
#include <QByteArray>
#include <QDataStream>
#include <QDateTime>
#include <QRect>
#include <QStringList>
#include <QTimeZone>
#include <QVariant>

#include <gtest/gtest.h>

namespace {

constexpr int kOlderStream = 6; // the editor file's stream version, numbering its types its own way

// The types a value may have to be let through. String lists, maps and user types are absent,
// which is why the cases below expect them to be refused even when their length would fit.
const std::initializer_list<quint32> kPlain = {
    QMetaType::UnknownType, QMetaType::Int,   QMetaType::QString,   QMetaType::QByteArray,
    QMetaType::QBitArray,   QMetaType::QRect, QMetaType::QDateTime,
};

TEST(StatedLengthTest, AStatedCountFitsOnlyWithinTheBytesLeft) {
    struct Case {
        quint64 stated;
        qint64 left;
        bool fits;
    };
    // Equality still fits and one more does not. A negative remainder refuses even a count of
    // zero. In the last case the bits need 0x20000000 bytes, just one more than the 0x1FFFFFFF
    // left.
    const Case cases[] = {
        {0, 0, true},           {1, 0, false},
        {4, 4, true},           {5, 4, false},
        {0, -1, false},         {0xFFFFFFFFu, 0x7FFFFFFF, false},
        {0x100000, 300, false}, {StatedLength::bytesOfBits(0xFFFFFFFFu), 0x1FFFFFFF, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatedLength::fits(c.stated, c.left), c.fits) << c.stated << " in " << c.left;
    // Rounding up adds 7 before dividing by 8: 0x100000006 / 8 gives 0x20000000. In 32 bits the
    // sum would wrap to 6 and give 0 bytes, which fits anywhere.
    EXPECT_EQ(StatedLength::bytesOfBits(0xFFFFFFFFu), 0x20000000u); // no wrap to a few bytes
    EXPECT_EQ(StatedLength::bytesOfBits(9), 2u);
}

// A value's head with a stated length, then `data` bytes.
QByteArray head(int version, quint32 type, quint32 length, int data) {
    // The stated length and the number of data bytes are independent, so a head can promise more
    // than follows it.
    return streamedHead(version, type, length, QByteArray(data, 'a'));
}

// The version must be set before the look, since it decides both the type numbers and whether a
// null flag stands between type and length.
bool follows(const QByteArray& bytes, int version) {
    QDataStream in(bytes);
    in.setVersion(version);
    return StatedLength::plainValueFollows(in, kPlain);
}

TEST(StatedLengthTest, AValueIsLookedAtBeforeItIsRead) {
    struct Case {
        const char* what;
        int version;
        quint32 type;
        quint32 length;
        int data;
        bool follows;
    };
    // The same length means different things by type. 0xFFFFFFFF marks a null text in the older
    // stream and passes with no data, but for a bit array it is a real count and is refused. An
    // older invalid value still carries a text, so 300 with 2 bytes left is refused, while in 5.15
    // the length after an invalid value is not looked at.
    const Case cases[] = {
        {"older text beyond the data", kOlderStream, 3, 0x100000, 4, false},
        {"older text up to the end", kOlderStream, 3, 4, 4, true},
        {"older null text", kOlderStream, 3, 0xFFFFFFFFu, 0, true},
        {"older byte string beyond", kOlderStream, 29, 9, 8, false},
        {"older bit array of 2^32 bits", kOlderStream, 30, 0xFFFFFFFFu, 0, false},
        {"older bit array that fits", kOlderStream, 30, 16, 2, true},
        {"older invalid value with a text beyond", kOlderStream, 0, 300, 2, false},
        {"older string list", kOlderStream, 4, 1, 8, false},
        {"4.0 text beyond, no null flag", QDataStream::Qt_4_0, QMetaType::QString, 0x100000, 8, false},
        {"4.0 text that fits", QDataStream::Qt_4_0, QMetaType::QString, 8, 8, true},
        {"5.15 byte string beyond", QDataStream::Qt_5_15, QMetaType::QByteArray, 0x200000, 100, false},
        {"5.15 string list", QDataStream::Qt_5_15, QMetaType::QStringList, 0x10000000, 0, false},
        {"5.15 map", QDataStream::Qt_5_15, QMetaType::QVariantMap, 0x10000000, 0, false},
        {"5.15 user type", QDataStream::Qt_5_15, QMetaType::User, 4, 4, false},
        {"5.15 invalid value states nothing", QDataStream::Qt_5_15, QMetaType::UnknownType, 0x100000, 0,
         true},
        {"5.15 number", QDataStream::Qt_5_15, QMetaType::Int, 0xFFFFFFFFu, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(follows(head(c.version, c.type, c.length, c.data), c.version), c.follows) << c.what;
    // Three bytes cannot hold the four-byte type. The look answers true here because there is no
    // stated length to refuse.
    EXPECT_TRUE(follows(QByteArray(3, '\0'), QDataStream::Qt_5_15)) << "too short: the read fails on its own";
}

TEST(StatedLengthTest, ValuesAsQtWritesThemAreTakenAndAZoneIsNot) {
    // Ten bits take 2 bytes. A look that took the bit count for bytes would want 10 and refuse a
    // good value.
    QBitArray bits(10);
    bits.setBit(3);
    const QDateTime utc(QDate(2026, 12, 14), QTime(1, 2, 3), Qt::UTC);
    // One value for each type in kPlain, written by Qt itself rather than built by hand.
    const QVariant values[] = {
        QVariant(),     QVariant(QStringLiteral("CH 1")), QVariant(QByteArray("\0\1\2", 3)),
        QVariant(bits), QVariant(QRect(1, 2, 3, 4)),      QVariant(utc),
        QVariant(42)};
    // The three versions cover the older type numbers, the newer numbers without a null flag, and
    // the newer numbers with one.
    for (int version : {kOlderStream, int(QDataStream::Qt_4_0), int(QDataStream::Qt_5_15)})
        for (const QVariant& value : values) {
            QByteArray bytes;
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(version);
            out << value;
            EXPECT_TRUE(follows(bytes, version)) << value.typeName() << " at version " << version;
        }
    // A date and time in a time zone carries the zone's names with lengths of their own.
    QByteArray zoned;
    QDataStream out(&zoned, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_15);
    // QDateTime is in kPlain and the UTC value above passes, so it is the zone that causes the
    // refusal, not the type.
    out << QVariant(QDateTime(QDate(2026, 12, 14), QTime(1, 2, 3), QTimeZone(3600)));
    EXPECT_FALSE(follows(zoned, QDataStream::Qt_5_15));
}

} // namespace
