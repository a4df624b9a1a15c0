#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// The head of the editor file: the version record and the console image behind its length. The
// document writes the selections, preferences and window state after it. Checking the head reads
// only the given bytes, so that a wrong, damaged or foreign file is refused before the session is
// touched.
namespace NS_EditorFileHead {

constexpr std::int32_t kDifferentKind = -7;
constexpr std::int32_t kWrongVersion = -9;
// The string type of a variant in the files' stream version.
constexpr std::uint32_t kStringType = 3;

// "Version;5.50;Name;K9RX Editor".
QString createVersionInfo();
// 0 accepted; -7 fewer than four fields or another program's name; -9 a newer version.
std::int32_t checkVersionInfo(const QString& record);

// The version record as the file holds it (a string variant of stream version 6), the image's
// length big-endian and the image.
QByteArray write(const QByteArray& consoleImage);
// Checks a file's head: kE_FAIL for an empty file or a length beyond the file, the version
// check's answer, or the console image's load test answer. On 0, image receives the console
// image and bodyOffset the position of what follows it; a file cut short or damaged has its
// cause in problem.
std::int32_t check(const QByteArray& file, QByteArray* image = nullptr, int* bodyOffset = nullptr,
                   QString* problem = nullptr);

} // namespace NS_EditorFileHead
