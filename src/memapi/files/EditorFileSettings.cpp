/*
 * Carries a fixed list of settings between the session and a record in a stream. The table from
 * kept decides which addresses are written, how long the record is and which entries read lets
 * through, so these stay in step. value and setValue choose by element between the editor's own
 * settings and the console parameters. Reading is separate from applying, so a file can be checked
 * with read while the session stays as it is.
 */
#include "EditorFileSettings.h"

#include "EditorOnlySettings.h"
#include "MemIds.h"
#include "ToralIMemAPI.h"

#include <QDataStream>

namespace {

// The pointer leads into the static table and stays valid; null means that the address is not
// kept.
const EditorFileSettings::Kept* keptAddress(int element, int param) {
    for (const EditorFileSettings::Kept& k : EditorFileSettings::kept())
        if (k.element == element && k.param == param)
            return &k;
    return nullptr;
}

quint32 keptEntryCount() {
    quint32 count = 0;
    for (const EditorFileSettings::Kept& k : EditorFileSettings::kept())
        count += quint32(k.channels);
    return count;
}

} // namespace

// Built on the first call and shared afterwards. The row order is the order of writing, but
// reading finds entries by address and does not depend on it.
const std::vector<EditorFileSettings::Kept>& EditorFileSettings::kept() {
    static const std::vector<Kept> rows = [] {
        // The effect units' settings that a window offers: MIDI CLK (the Effect window) and the VU
        // meter's type and adjustment (the tape deck's record switch and VU adjust knob). The play
        // and record flags, the tap and the tempo bases are actions and derived values.
        namespace be = param::kBackupEffect;
        std::vector<Kept> k;
        for (const int param : {be::kEffectMidiClkFlag, be::kEffectVUType, be::kEffectVUAdjust})
            k.push_back(
                {std::uint16_t(elem::kBackupEffect), std::uint16_t(param), EditorOnlySettings::kEffectUnits});
        // Then every setting that lives in the editor alone.
        for (int setting = 0; setting < EditorOnlySettings::kSettings; ++setting)
            k.push_back({kEditorOnly, std::uint16_t(setting), EditorOnlySettings::channels(setting)});
        return k;
    }();
    return rows;
}

// Only the address part of the argument is used; its value field is ignored.
std::int32_t EditorFileSettings::value(ToralIMemAPI& api, const Setting& address) {
    if (address.element == kEditorOnly)
        return api.editorOnlySettings().value(address.param, address.channel);
    return api.MAPI_getIndParam(short(address.element), short(address.param), short(address.channel), false,
                                nullptr);
}

bool EditorFileSettings::setValue(ToralIMemAPI& api, const Setting& setting) {
    if (setting.element == kEditorOnly)
        return api.editorOnlySettings().setValue(setting.param, setting.channel, setting.value);
    return api.MAPI_setIndParam(short(setting.element), short(setting.param), short(setting.channel),
                                setting.value, ToralIMemAPI::kAllPlanes, IMemAPI::ePostToConsole) == 0;
}

// Three effect settings and one editor setting, each on 4 channels, make 16 entries, so the length
// is 8 + 16 * 10 = 168. The widths here must match what write streams.
int EditorFileSettings::recordLength() {
    // The mark and the count, then element, parameter, channel and value of each entry.
    return 4 + 4 + int(keptEntryCount()) * (2 + 2 + 2 + 4);
}

void EditorFileSettings::write(QDataStream& stream, ToralIMemAPI& api) {
    stream << quint32(kMark) << keptEntryCount();
    for (const Kept& k : kept())
        for (int ch = 0; ch < k.channels; ++ch)
            stream << quint16(k.element) << quint16(k.param) << quint16(ch)
                   << qint32(value(api, {k.element, k.param, std::uint16_t(ch), 0}));
}

// settings must not be null. It is emptied first and filled only once the whole record has been
// read, so a failure leaves it empty.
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
        // The entry's ten bytes are already consumed, so skipping it leaves the stream at the next
        // one. Channel 4 of a setting with 4 channels is passed over in this way.
        const Kept* address = keptAddress(element, param);
        if (address && channel < address->channels)
            read.push_back({element, param, channel, value});
    }
    *settings = read;
    return true;
}

// Entries are set in file order, so the last of two with the same address wins. A refused value
// does not stop the rest, and settings absent from the list keep their values.
void EditorFileSettings::apply(ToralIMemAPI& api, const QVector<Setting>& settings) {
    for (const Setting& s : settings)
        setValue(api, s);
}
