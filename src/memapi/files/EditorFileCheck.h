#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// Checks a whole editor file before the session is erased for it: the head (version record, the
// console image behind its length), the three selections, the preference record and the start
// of the window-state record, as far as the session reads them. Reads only the given bytes and
// allocates nothing beyond their size.
namespace NS_EditorFileCheck {

// Bytes of the three selections behind the console image.
constexpr int kSelectionBytes = 12;

// 0, or the head check's answer (kE_FAIL, -7, -9), or kE_FAIL for a file that ends before
// a record the session reads; a file cut short or damaged has its cause in problem (may be null).
std::int32_t check(const QByteArray& file, bool withPreferences, bool withWindowState,
                   QString* problem = nullptr);

// The length of the preference record at offset (a count, then number and plain value pairs),
// or -1 when it is damaged or runs past the end (endedEarly, may be null, tells which).
int preferenceRecordLength(const QByteArray& file, int offset, bool* endedEarly = nullptr);

} // namespace NS_EditorFileCheck
