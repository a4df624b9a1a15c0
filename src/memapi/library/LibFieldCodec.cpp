/*
 * Converts between Qt values and the byte layouts of library entries. The functions keep no state
 * and work in pairs, one per direction. The pointer-based ones check no lengths, so the caller
 * supplies 6 bytes for a date record, 40 for a MIDI block and 20 words.
 */
#include "LibFieldCodec.h"

#include <cstring>

namespace LibFieldCodec {

namespace {
constexpr int kYearBase = 2000;
} // namespace

void fromDateTime(const QDateTime& when, std::uint8_t* record) {
    const QDate d = when.date();
    const QTime t = when.time();
    const int year = d.year() - kYearBase;
    // A year outside 2000 to 2255 is pulled to the nearer end instead of wrapping in the byte:
    // 1998 gives 0.
    record[0] = static_cast<std::uint8_t>(year < 0 ? 0 : (year > 255 ? 255 : year));
    // An invalid date has month 0, which becomes 255 here; toDateTime then sees month 256 and
    // answers an invalid value.
    record[1] = static_cast<std::uint8_t>(d.month() - 1);
    record[2] = static_cast<std::uint8_t>(d.day() - 1);
    record[3] = static_cast<std::uint8_t>(t.hour());
    record[4] = static_cast<std::uint8_t>(t.minute());
    record[5] = static_cast<std::uint8_t>(t.second());
}

void now(std::uint8_t* record) {
    fromDateTime(QDateTime::currentDateTime(), record);
}

QDateTime toDateTime(const std::uint8_t* record) {
    const QDate d(kYearBase + record[0], record[1] + 1, record[2] + 1);
    const QTime t(record[3], record[4], record[5]);
    if (!d.isValid() || !t.isValid())
        return QDateTime();
    return QDateTime(d, t);
}

void blockToWords(const std::uint8_t* block, std::uint16_t* words) {
    // Bytes 0x12, 0x34 give 0x1234.
    for (int i = 0; i < 20; ++i)
        words[i] = static_cast<std::uint16_t>((block[2 * i] << 8) | block[2 * i + 1]);
}

void wordsToBlock(const std::uint16_t* words, std::uint8_t* block) {
    for (int i = 0; i < 20; ++i) {
        block[2 * i] = static_cast<std::uint8_t>(words[i] >> 8);
        block[2 * i + 1] = static_cast<std::uint8_t>(words[i]);
    }
}

QByteArray encodeText(const QString& text, int size) {
    // Cutting first keeps the padding count below from going negative.
    QByteArray bytes = text.toLatin1().left(size);
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes;
}

QString decodeText(const char* bytes, int size) {
    int n = 0;
    while (n < size && bytes[n] != '\0')
        ++n;
    return QString::fromLatin1(bytes, n);
}

} // namespace LibFieldCodec
