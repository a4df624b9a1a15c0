#include "EditorFileCheck.h"

#include "EditorFileHead.h"
#include "MemAPIResult.h"
#include "TDocuSaveLoad.h"

#include <QBuffer>
#include <QDataStream>
#include <QVariant>
#include <QtEndian>

#include <algorithm>
#include <iterator>

using namespace NS_MemAPIResult;

namespace {

// The window-state record begins with a value's type.
constexpr int kWindowStateMinimum = 4;

// Values of the preference record are plain: Qt reserves what a container value claims before it
// reads it, so anything else counts as damage. Type numbers of the files' stream version.
bool plainValueAt(const QByteArray& file, qint64 at) {
    if (at < 0 || file.size() - at < 4)
        return true; // too short to hold a value: reading it fails on its own
    const quint32 type = qFromBigEndian<quint32>(file.constData() + at);
    static const quint32 plain[] = {0, 3, 16, 17, 18, 19, 20, 26, 27, 28, 29, 30, 33, 34};
    if (std::find(std::begin(plain), std::end(plain), type) == std::end(plain))
        return false;
    // A text, byte string or bit array (an invalid value carries an empty text) states its length
    // next, as the preference reader checks it: one beyond the file is damage. Qt would allocate
    // towards it, and takes a bit count near 2^32 for no bytes at all.
    const bool bytes = type == 0 || type == 3 || type == 20 || type == 29;
    const bool bits = type == 30;
    if ((!bytes && !bits) || file.size() - at < 8)
        return true;
    const quint32 length = qFromBigEndian<quint32>(file.constData() + at + 4);
    if (bytes && length == 0xFFFFFFFFu)
        return true; // a null text or byte string
    const qint64 needed = bits ? (qint64(length) + 7) / 8 : qint64(length);
    return needed <= file.size() - at - 8;
}

} // namespace

namespace NS_EditorFileCheck {

int preferenceRecordLength(const QByteArray& file, int offset) {
    if (offset < 0 || offset > file.size())
        return -1;
    QByteArray bytes = file;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(offset);
    QDataStream stream(&buffer);
    stream.setVersion(NS_Utilities::TDocuSaveLoad::kStreamVersion);
    quint32 count = 0;
    stream >> count;
    for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        qint32 number = 0;
        stream >> number;
        if (!plainValueAt(file, buffer.pos()))
            return -1;
        QVariant value;
        stream >> value;
    }
    if (stream.status() != QDataStream::Ok)
        return -1;
    return int(buffer.pos()) - offset;
}

std::int32_t check(const QByteArray& file, bool withPreferences, bool withWindowState) {
    int at = 0;
    if (const std::int32_t code = NS_EditorFileHead::check(file, nullptr, &at))
        return code;
    if (file.size() - at < kSelectionBytes)
        return kFail;
    at += kSelectionBytes;
    if (withPreferences) {
        const int length = preferenceRecordLength(file, at);
        if (length < 0)
            return kFail;
        at += length;
    }
    if (withWindowState && file.size() - at < kWindowStateMinimum)
        return kFail;
    return kOk;
}

} // namespace NS_EditorFileCheck
