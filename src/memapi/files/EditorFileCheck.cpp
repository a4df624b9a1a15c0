/*
 * Walks a whole editor file held in memory with one offset that moves past the head, the
 * selections and the preference record, then leaves the rest to a stream. The order is fixed,
 * because a part is found only by knowing where the one before it ends. Readers decides which
 * parts are expected and how far the walk goes. The first failure ends it, with the cause left in
 * problem when one is known.
 */
#include "EditorFileCheck.h"

#include "EditorFileHead.h"
#include "EditorFileSettings.h"
#include "LoadProblem.h"
#include "MemAPIResult.h"
#include "PreferenceRecordTypes.h"
#include "StatedLength.h"
#include "TDocuSaveLoad.h"

#include <QBuffer>
#include <QDataStream>
#include <QObject>
#include <QVariant>

using namespace NS_MemAPIResult;

namespace NS_EditorFileCheck {

// The record states no byte length, so it is measured by reading it through and seeing how far the
// buffer moved. A count of 0 gives a length of 4. An offset equal to the file size is in range,
// but then the count cannot be read and endedEarly becomes true.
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
    // Testing the status in each round stops a damaged count, which may be in the billions, at the
    // first failed read.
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

std::int32_t check(const QByteArray& file, const Readers& readers, QString* problem) {
    int at = 0;
    QByteArray image;
    if (const std::int32_t code = NS_EditorFileHead::check(file, &image, &at, problem))
        return code;
    if (readers.image) {
        if (const std::int32_t code = readers.image(image, problem))
            return code;
    }
    const auto tooShort = [&] {
        NS_LoadProblem::set(problem, NS_LoadProblem::tooShort(file.size()));
        return kFail;
    };
    // A part that ends with the file is cut short; any other fault in it is damage.
    const auto refuse = [&](bool cutShort, const QString& part) {
        NS_LoadProblem::set(problem, cutShort ? NS_LoadProblem::tooShortIn(file.size(), part)
                                              : NS_LoadProblem::damagedIn(part));
        return kFail;
    };
    // The selections only have to be present; their values are not examined. With at = 1000 and
    // 1010 bytes in the file, 10 remain of the 12 needed and the file is too short.
    if (file.size() - at < kSelectionBytes)
        return tooShort();
    at += kSelectionBytes;
    if (readers.preferences) {
        bool endedEarly = false;
        const int length = preferenceRecordLength(file, at, &endedEarly);
        if (length < 0)
            return refuse(endedEarly, QObject::tr("the preference record"));
        at += length;
    }
    // Without a window-state reader the walk ends here, so bytes behind the preference record are
    // not looked at.
    if (!readers.windowState)
        return kOk;
    QByteArray bytes = file;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(at);
    QDataStream stream(&buffer);
    stream.setVersion(NS_Utilities::TDocuSaveLoad::kStreamVersion);
    const auto readPastEnd = [&] { return stream.status() == QDataStream::ReadPastEnd; };
    // The stream status is tested beside the reader's answer, so a failed read that the reader did
    // not report still refuses the file.
    if (readers.windowState(stream) != kOk || stream.status() != QDataStream::Ok)
        return refuse(readPastEnd(), QObject::tr("the window state"));
    // The settings record ends the file: a file of an earlier version ends before it.
    QVector<EditorFileSettings::Setting> settings;
    if (!EditorFileSettings::read(stream, &settings) || !stream.atEnd())
        return refuse(readPastEnd(), QObject::tr("the settings record"));
    return kOk;
}

} // namespace NS_EditorFileCheck
