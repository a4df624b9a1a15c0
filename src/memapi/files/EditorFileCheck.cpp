#include "EditorFileCheck.h"

#include "EditorFileHead.h"
#include "MemAPIResult.h"
#include "PreferenceRecordTypes.h"
#include "StatedLength.h"
#include "TDocuSaveLoad.h"

#include <QBuffer>
#include <QDataStream>
#include <QVariant>

using namespace NS_MemAPIResult;

namespace {

// The window-state record begins with a value's type.
constexpr int kWindowStateMinimum = 4;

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
        // As the preference reader takes the record: plain values, no stated length beyond the file.
        if (!StatedLength::plainValueFollows(stream, NS_Prefs::kRecordValueTypes))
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
