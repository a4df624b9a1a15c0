#include "EditorFileSettings.h"

#include "IMemAPI.h"
#include "MemIds.h"
#include "ToralIMemAPI.h"

#include <QDataStream>

namespace {

struct KeptAddress {
    int element, param, channels;
};

// The effect units' settings that a window offers: MIDI CLK (the Effect window) and the VU meter's
// type and adjustment (the tape effect's window). PLAY, REC, the tap and the tempo bases are
// actions and derived values, not settings.
const KeptAddress kKeptAddresses[] = {
    {elem::kBackupEffect, param::kBackupEffect::kEffectMidiClkFlag, 4},
    {elem::kBackupEffect, param::kBackupEffect::kEffectVUType, 4},
    {elem::kBackupEffect, param::kBackupEffect::kEffectVUAdjust, 4},
};

const KeptAddress* keptAddress(int element, int param) {
    for (const KeptAddress& a : kKeptAddresses)
        if (a.element == element && a.param == param)
            return &a;
    return nullptr;
}

quint32 keptEntryCount() {
    quint32 count = 0;
    for (const KeptAddress& a : kKeptAddresses)
        count += quint32(a.channels);
    return count;
}

} // namespace

int EditorFileSettings::recordLength() {
    // The mark and the count, then element, parameter, channel and value of each entry.
    return 4 + 4 + int(keptEntryCount()) * (2 + 2 + 2 + 4);
}

void EditorFileSettings::write(QDataStream& stream, IMemAPI& api) {
    stream << quint32(kMark) << keptEntryCount();
    for (const KeptAddress& a : kKeptAddresses)
        for (int ch = 0; ch < a.channels; ++ch)
            stream << quint16(a.element) << quint16(a.param) << quint16(ch)
                   << qint32(api.MAPI_getIndParam(a.element, a.param, ch, false, nullptr));
}

bool EditorFileSettings::read(QDataStream& stream, QVector<Setting>* settings) {
    settings->clear();
    if (stream.atEnd())
        return true;
    quint32 mark = 0;
    stream >> mark;
    if (stream.status() != QDataStream::Ok || mark != kMark)
        return false;
    quint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok || count > kMaxEntries)
        return false;
    QVector<Setting> read;
    for (quint32 i = 0; i < count; ++i) {
        quint16 element = 0, param = 0, channel = 0;
        qint32 value = 0;
        stream >> element >> param >> channel >> value;
        if (stream.status() != QDataStream::Ok)
            return false;
        const KeptAddress* address = keptAddress(element, param);
        if (address && channel < address->channels)
            read.push_back({element, param, channel, value});
    }
    *settings = read;
    return true;
}

void EditorFileSettings::apply(IMemAPI& api, const QVector<Setting>& settings) {
    for (const Setting& s : settings)
        api.MAPI_setIndParam(s.element, s.param, s.channel, s.value, ToralIMemAPI::kAllPlanes,
                             IMemAPI::ePostToConsole);
}
