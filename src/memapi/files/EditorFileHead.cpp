/*
 * Builds and checks the start of an editor file: the version text as a typed string with its byte
 * count, then the console image behind its length. write and check follow the same layout field by
 * field through the same big-endian helpers, so a change to one needs the same change in the
 * other. check holds each length against the bytes that remain before using it, and fills its
 * outputs only when the whole head is accepted.
 */
#include "EditorFileHead.h"

#include "ConsoleFileCodec.h"
#include "LoadProblem.h"
#include "MemAPIResult.h"
#include "StatedLength.h"

#include <QObject>
#include <QStringList>

using namespace NS_MemAPIResult;

namespace {

// createVersionInfo spells the version out in its text, so the two must be changed together, or a
// file just written could be refused as newer.
constexpr double kVersion = 5.50;
constexpr const char* kProgramName = "K9RX Editor";

void putU32(QByteArray& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xFF));
}

// On false neither the position nor the value has changed.
bool getU32(const QByteArray& in, int* at, std::uint32_t* value) {
    if (*at < 0 || in.size() - *at < 4)
        return false;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | std::uint8_t(in[*at + i]);
    *at += 4;
    *value = v;
    return true;
}

} // namespace

namespace NS_EditorFileHead {

QString createVersionInfo() {
    return QStringLiteral("Version;5.50;Name;") + QLatin1String(kProgramName);
}

std::int32_t checkVersionInfo(const QString& record) {
    const QStringList fields = record.split(QLatin1Char(';'));
    if (fields.size() < 4 || fields.at(3) != QLatin1String(kProgramName))
        return kDifferentKind;
    bool ok = false;
    const float version = fields.at(1).toFloat(&ok);
    if (!ok)
        return kDifferentKind;
    return version > float(kVersion) ? kWrongVersion : 0;
}

QByteArray write(const QByteArray& consoleImage) {
    QByteArray out;
    const QString record = createVersionInfo();
    putU32(out, NS_EditorFileHead::kStringType);
    // The count is in bytes, two for each character: the 29 characters of the record give 58. The
    // image then starts at 4 + 4 + 58 + 4 = 70.
    putU32(out, std::uint32_t(record.size() * 2));
    for (QChar c : record) {
        out.append(char(c.unicode() >> 8));
        out.append(char(c.unicode() & 0xFF));
    }
    putU32(out, std::uint32_t(consoleImage.size()));
    out.append(consoleImage);
    return out;
}

std::int32_t check(const QByteArray& file, QByteArray* image, int* bodyOffset, QString* problem) {
    if (file.isEmpty()) {
        NS_LoadProblem::set(problem, NS_LoadProblem::empty());
        return kFail;
    }
    int at = 0;
    std::uint32_t type = 0;
    std::uint32_t bytes = 0;
    if (!getU32(file, &at, &type) || type != NS_EditorFileHead::kStringType || !getU32(file, &at, &bytes))
        return kDifferentKind;
    // A null string is written as all ones; any other count must be even and inside the file.
    if (bytes % 2 != 0 || !StatedLength::fits(bytes, file.size() - at))
        return kDifferentKind;
    QString record;
    record.reserve(int(bytes / 2));
    for (std::uint32_t i = 0; i < bytes; i += 2)
        record.append(
            QChar(char16_t((std::uint8_t(file[at + int(i)]) << 8) | std::uint8_t(file[at + int(i) + 1]))));
    at += int(bytes);
    // The version is judged before the image length is read, so a newer file is reported as newer
    // whatever its layout is from here on.
    if (const std::int32_t code = checkVersionInfo(record))
        return code;
    std::uint32_t length = 0;
    if (!getU32(file, &at, &length) || !StatedLength::fits(length, file.size() - at)) {
        NS_LoadProblem::set(problem, NS_LoadProblem::tooShort(file.size()));
        return kFail;
    }
    const QByteArray console = file.mid(at, int(length));
    QString imageProblem;
    if (const std::int32_t code = ConsoleFileCodec::loadTest(console, &imageProblem)) {
        // The image inside is whole (its length fits the file): what is wrong with it is damage.
        if (imageProblem == NS_LoadProblem::tooShort(console.size()))
            imageProblem = NS_LoadProblem::damagedIn(QObject::tr("the console data"));
        if (!imageProblem.isEmpty())
            NS_LoadProblem::set(problem, imageProblem);
        return code;
    }
    if (image)
        *image = console;
    // With the 70-byte head and an image of 100 bytes this is 170, where the selections begin.
    if (bodyOffset)
        *bodyOffset = at + int(length);
    return 0;
}

} // namespace NS_EditorFileHead
