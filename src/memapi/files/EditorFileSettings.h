#pragma once

#include <QVector>

#include <cstdint>

class IMemAPI;
class QDataStream;

// The settings a window offers that no data image of the console file holds (the effect units'
// MIDI CLK and the like, kept in the console's backup memory): the editor file carries them in a
// record after the window state, which a reader that stops at the window state never reaches. The
// console file is the console's own format and cannot carry them.
//
// Record: a 32-bit mark, a 32-bit count, then count entries of element, parameter and channel
// (16 bits each) and the value (signed 32 bits). Only the addresses this version keeps are taken
// from a file (those the record is written with); anything else in it is passed over.
class EditorFileSettings {
public:
    struct Setting {
        std::uint16_t element, param, channel;
        std::int32_t value;
    };
    static constexpr std::uint32_t kMark = 0x4B395342; // "K9SB"
    // More entries than any version writes: a damaged count.
    static constexpr std::uint32_t kMaxEntries = 4096;

    // The record of the memory's current values; every memory's has the same length.
    static void write(QDataStream& stream, IMemAPI& api);
    static int recordLength();
    // The record's entries into settings (none at the end of the stream, a file of an earlier
    // version); false for a record that the file cuts short, that does not begin with the mark or
    // whose count is beyond any version's.
    static bool read(QDataStream& stream, QVector<Setting>* settings);
    // Writes the kept entries as the user's windows would, and sends them when online.
    static void apply(IMemAPI& api, const QVector<Setting>& settings);
};
