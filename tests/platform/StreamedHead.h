#pragma once

#include <QByteArray>
#include <QDataStream>

// A value's head as Qt's stream writes it: type, the null flag from 4.2 on, a stated length or
// count, then `tail`.
inline QByteArray streamedHead(int version, quint32 type, quint32 stated, const QByteArray& tail) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(version);
    out << type;
    if (version >= QDataStream::Qt_4_2)
        out << qint8(0);
    out << stated;
    bytes.append(tail);
    return bytes;
}
