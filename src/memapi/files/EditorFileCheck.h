#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

class QDataStream;

// Checks a whole editor file before the session is erased for it, part by part as the session reads
// them: the head (version record, the console image behind its length), the console image against
// the memory, the three selections, the preference record, the window state and the settings record
// behind it, and that nothing follows. Reads only the given bytes and allocates nothing beyond
// their size; changes nothing.
namespace NS_EditorFileCheck {

// Bytes of the three selections behind the console image.
constexpr int kSelectionBytes = 12;

// What the session reads beyond the head, each part by the reader the load uses.
struct Readers {
    // The console image as the load takes it (0 or its refusal, the cause in problem); none: only
    // the image's structure is checked.
    std::function<std::int32_t(const QByteArray& image, QString* problem)> image;
    // The session has preferences: the preference record follows the selections.
    bool preferences = false;
    // Reads the window-state record as the load does and keeps nothing: 0 when whole. None: the
    // session reads no window state, nor the settings record behind it.
    std::function<std::int32_t(QDataStream& stream)> windowState;
};

// 0, or the head check's answer (kE_FAIL, -7, -9), or kE_FAIL for a file that ends before
// a record the session reads or has one damaged; the cause, naming the part, in problem (may be
// null).
std::int32_t check(const QByteArray& file, const Readers& readers, QString* problem = nullptr);

// The length of the preference record at offset (a count, then number and plain value pairs),
// or -1 when it is damaged or runs past the end (endedEarly, may be null, tells which).
int preferenceRecordLength(const QByteArray& file, int offset, bool* endedEarly = nullptr);

} // namespace NS_EditorFileCheck
