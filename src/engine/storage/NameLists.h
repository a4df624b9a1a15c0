#pragma once
// Names, patch sources and library titles as comma-separated text lines (the patch list's files).

#include <cstdint>

class CElement;

constexpr uint16_t kNameListKinds = 17;
constexpr uint16_t kNameListAllKinds = 17; // mem_GetCSVFileSize: a size that fits every kind
constexpr int16_t kMemNotOfThisKind = -17;

// Writes the kind's text into buffer. length: the buffer's size in, the bytes written out. -1 for a kind
// above 16, -16 when the buffer is below the kind's buffer size.
int16_t mem_WriteNameCSV(CElement** elements, uint16_t kind, uint8_t* buffer, uint32_t* length);
// Reads text of the kind; -1 for a kind above 16, -17 when the text is not of the kind or nothing could
// be taken from it (a patch text that fails its check changes nothing).
int16_t mem_ReadNameCSV(CElement** elements, uint16_t kind, const uint8_t* text, uint32_t length);
// The bytes the writer writes for the kind; for kind 17 a size that fits every kind's buffer.
int16_t mem_GetCSVFileSize(CElement** elements, uint16_t kind, uint32_t* size);
