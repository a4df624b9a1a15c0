#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>

// How entry fields travel between the engine's records and the entry objects' Qt values.
namespace LibFieldCodec {

// The engine's date record: year from 2000, month and day from 0, hour, minute, second.
constexpr int kDateTimeSize = 6;
void now(std::uint8_t* record);
void fromDateTime(const QDateTime& when, std::uint8_t* record);
// Invalid for a record that names no date.
QDateTime toDateTime(const std::uint8_t* record);

// A MIDI message of twenty 16-bit words as 40 bytes, high byte first, and back.
void blockToWords(const std::uint8_t* block, std::uint16_t* words);
void wordsToBlock(const std::uint16_t* words, std::uint8_t* block);

// Titles and comments are Latin-1 in the console: cut to `size` bytes, '?' for characters
// Latin-1 lacks, zero-filled. ASCII stays as it is.
QByteArray encodeText(const QString& text, int size);
// The bytes up to the first zero (at most size), as Latin-1.
QString decodeText(const char* bytes, int size);

} // namespace LibFieldCodec
