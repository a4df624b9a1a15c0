// The text of the program's settings files, read and written by the program itself: sections and
// keys as Qt's INI files have them, values as plain text (numbers as their digits), lists of texts,
// byte strings (@ByteArray) and rectangles, sizes and points. A file that Qt's INI writer made
// reads the same, except for its values in Qt's stream form (@Variant, @DateTime): they state
// lengths that a damaged file need not hold, so they are never decoded but set aside, as is every
// value the reader cannot take apart. Nothing here reserves memory for a length the text states.
#pragma once

#include <QByteArray>
#include <QSettings>
#include <QStringList>

namespace SettingsText {

struct Read {
    QSettings::SettingsMap values;
    // The keys whose values were set aside, in the order of their lines.
    QStringList setAside;
    // Lines that name no usable key: a key of other than printable ASCII characters (raw or
    // escaped), a line without "=", a key under a section whose header is not closed.
    int unreadableLines = 0;

    bool damaged() const { return !setAside.isEmpty() || unreadableLines > 0; }
};

Read read(const QByteArray& text);

// Values of a type the text cannot hold (a map, a list of lists, a type of no text form) and keys
// the reader refuses (any character but printable ASCII) are left out, and their keys answered
// in `leftOut`.
QByteArray write(const QSettings::SettingsMap& values, QStringList* leftOut = nullptr);

} // namespace SettingsText
