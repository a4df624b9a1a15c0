#pragma once

#include <QVector>

#include <cstdint>
#include <vector>

class QDataStream;
class ToralIMemAPI;

// The settings a window offers that no data image of the console file holds: the effect units'
// MIDI CLK and the like, kept in the console's backup memory, and the settings that live in the
// editor alone (EditorOnlySettings). The editor file carries them in a record after the window
// state, which a reader that stops at the window state never reaches. The console file is the
// console's own format and cannot carry them.
//
// Record: a 32-bit mark, a 32-bit count, then count entries of element, parameter and channel
// (16 bits each) and the value (signed 32 bits); a setting that lives in the editor alone is filed
// under element kEditorOnly with its setting as parameter. Only the addresses this version keeps
// are taken from a file (those the record is written with); anything else in it is passed over.
class EditorFileSettings {
public:
    struct Setting {
        std::uint16_t element, param, channel;
        std::int32_t value;
    };
    // What the record keeps, in its order: each kept address on every one of its channels.
    struct Kept {
        std::uint16_t element, param;
        int channels;
    };
    static constexpr std::uint32_t kMark = 0x4B395342; // "K9SB"
    // No console element has this number.
    static constexpr std::uint16_t kEditorOnly = 0xFFFF;
    // More entries than any version writes: a damaged count.
    static constexpr std::uint32_t kMaxEntries = 4096;

    static const std::vector<Kept>& kept();
    // A kept address's value in the session, and the value set as the user's windows set it (and
    // sent when online); false for a value that the address does not take.
    static std::int32_t value(ToralIMemAPI& api, const Setting& address);
    static bool setValue(ToralIMemAPI& api, const Setting& setting);

    // The record of the session's current values; every session's has the same length.
    static void write(QDataStream& stream, ToralIMemAPI& api);
    static int recordLength();
    // The record's entries into settings (none at the end of the stream, a file of an earlier
    // version); false for a record that the file cuts short, that does not begin with the mark or
    // whose count is beyond any version's.
    static bool read(QDataStream& stream, QVector<Setting>* settings);
    // Sets the kept entries as the user's windows would.
    static void apply(ToralIMemAPI& api, const QVector<Setting>& settings);
};
