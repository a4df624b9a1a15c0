#include "EditorFileCheck.h"

#include "EditorFileHead.h"
#include "LoadProblem.h"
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

int preferenceRecordLength(const QByteArray& file, int offset, bool* endedEarly) {
    if (endedEarly)
        *endedEarly = false;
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
    if (stream.status() != QDataStream::Ok) {
        if (endedEarly)
            *endedEarly = stream.status() == QDataStream::ReadPastEnd;
        return -1;
    }
    return int(buffer.pos()) - offset;
}

std::int32_t check(const QByteArray& file, bool withPreferences, bool withWindowState, QString* problem) {
    int at = 0;
    if (const std::int32_t code = NS_EditorFileHead::check(file, nullptr, &at, problem))
        return code;
    const auto tooShort = [&] {
        NS_LoadProblem::set(problem, NS_LoadProblem::tooShort(file.size()));
        return kFail;
    };
    if (file.size() - at < kSelectionBytes)
        return tooShort();
    at += kSelectionBytes;
    if (withPreferences) {
        bool endedEarly = false;
        const int length = preferenceRecordLength(file, at, &endedEarly);
        if (length < 0) {
            if (endedEarly)
                return tooShort();
            NS_LoadProblem::set(problem, NS_LoadProblem::damaged());
            return kFail;
        }
        at += length;
    }
    if (withWindowState && file.size() - at < kWindowStateMinimum)
        return tooShort();
    return kOk;
}

} // namespace NS_EditorFileCheck
