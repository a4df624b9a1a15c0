// Lengths that outside input states for what follows it, checked against the bytes that remain
// before anything is set aside for them: Qt reserves towards a stated length (or element count)
// before it finds the data missing, so a damaged file of a few bytes could make it reserve
// megabytes, or gigabytes for a container.
#pragma once

#include <QtGlobal>

#include <initializer_list>

class QDataStream;

namespace StatedLength {

// Whether a stated count of bytes lies within `left` bytes; a negative `left` holds nothing.
constexpr bool fits(quint64 stated, qint64 left) {
    return left >= 0 && stated <= quint64(left);
}

// The bytes that a stated count of bits takes, computed wide: a count near 2^32 stays large.
constexpr quint64 bytesOfBits(quint64 bits) {
    return (bits + 7) / 8;
}

// The bytes between the stream's position and the end of its device; -1 when that is unknown (no
// device, or a sequential one, which Qt reads in steps of at most a few megabytes).
qint64 bytesLeft(const QDataStream& stream);

// The type of a value (QVariant) in the stream's version, in today's numbering (a stream older than
// Qt 4 numbers its types its own way); a type of the older numbering with no counterpart comes back
// as QMetaType::User.
quint32 currentType(quint32 streamType, int streamVersion);

// Whether the value (QVariant) that follows has one of the `plain` types (today's numbering) and
// whatever length it states (texts, byte strings, bit arrays) lies within the data that remains.
// The type and the length are looked at, not read. Too few bytes to hold them pass: reading them
// then fails on its own.
bool plainValueFollows(QDataStream& stream, std::initializer_list<quint32> plain);

} // namespace StatedLength
