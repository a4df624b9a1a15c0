/*
 * Writes and reads name, title and patch lists as CR/LF text, driven by the tables kKinds and
 * kPatchRows. Each kind supplies a header line and a content type, and both directions branch on
 * that type. Writing goes through a Writer that does not check bounds, so FileSize has to work out
 * the byte count beforehand; the line-length constants, FileSize and the Core writers must
 * therefore change together. Reading compares the header, then hands the rest to ReadLines, which
 * skips lines it cannot use, or to ReadPatchNameCore, which demands every line in the writer's
 * order.
 */
#include "NameLists.h"

#include "CElement.h"
#include "CLibraryBase.h"
#include "CMixerMemory.h"
#include "MemIds.h"
#include "MemResult.h"
#include "NameListTables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint8_t kCR = 13;
constexpr uint8_t kLF = 10;
constexpr uint8_t kTab = 9;
constexpr uint32_t kDirty = 2047;
// "_01," is 4 bytes, the name 4, CR and LF 2: 10 in all.
constexpr uint32_t kNameLine = 10;
// Port name 4, comma 1, value name 4, CR and LF 2: 11 in all.
constexpr uint32_t kPatchLine = 11;
// "_001," is 5 bytes, the title 16, CR and LF 2: 23 in all. An entry without valid data has no
// title, which leaves 7.
constexpr uint32_t kTitleLine = 23;
constexpr uint32_t kEmptyTitleLine = 7;
constexpr uint32_t kTitleLength = 16;
// Longest value text the patch reader accepts before the CR; only its first four characters are
// compared.
constexpr uint32_t kMaxValueText = 31;

using namelist::KindRow;
using namelist::PatchRow;

// True when the model name word reads "-ES " with the first character in the high byte; it selects
// the ES columns of the patch tables.
bool IsES(CElement** elements) {
    const int32_t model =
        elements[elem::kBackupModelName]->GetIndParamCore(0, param::kBackupModelName::kModelName2);
    return static_cast<uint32_t>(model) ==
           ((uint32_t('-') << 24) | (uint32_t('E') << 16) | (uint32_t('S') << 8) | ' ');
}

CLibraryBase* Library(CElement** elements, const KindRow& k) {
    return elements[0]->GetMemory()->GetLibrary(static_cast<uint32_t>(k.library));
}

// One line per channel and parameter of each row, lastParam included: 8 channels with parameters 0
// to 1 give 16 lines. The loops of WritePatchNameCore run over the same ranges.
uint32_t PatchLines(CElement** elements, const KindRow& k) {
    uint32_t n = 0;
    for (uint32_t r = k.firstRow; r <= k.lastRow; ++r) {
        const PatchRow& row = namelist::kPatchRows[r];
        n += elements[row.element]->GetNumChannels() * (uint32_t(row.lastParam) - row.firstParam + 1);
    }
    return n;
}

// The exact length of the text the writer produces; the 2 added to the header is its CR and LF.
// For titles it depends on which entries hold valid data at the time of the call.
uint32_t FileSize(CElement** elements, const KindRow& k) {
    const uint32_t header = static_cast<uint32_t>(std::strlen(k.header)) + 2;
    switch (k.content) {
    case namelist::kNames:
        return header + kNameLine * k.entries;
    case namelist::kPatch:
        return header + kPatchLine * PatchLines(elements, k);
    default: {
        CLibraryBase* lib = Library(elements, k);
        uint32_t size = header;
        for (uint32_t n = lib->GetLibNumMin(); n <= lib->GetLibNumMax(); ++n)
            size += lib->HasValidData(static_cast<uint16_t>(n), false) ? kTitleLine : kEmptyTitleLine;
        return size;
    }
    }
}

// Appends to a buffer it does not own and whose size it does not know. mem_WriteNameCSV compares
// the size with FileSize before it builds one.
class Writer {
public:
    explicit Writer(uint8_t* out) : mOut(out) {}
    void Bytes(const void* p, uint32_t n) {
        std::memcpy(mOut + mPos, p, n);
        mPos += n;
    }
    void Text(const char* s) { Bytes(s, static_cast<uint32_t>(std::strlen(s))); }
    void Byte(uint8_t b) { mOut[mPos++] = b; }
    void EndLine() {
        Byte(kCR);
        Byte(kLF);
    }
    // Four characters of a 32-bit name, high byte first; control bytes become blanks so that the text
    // reads back as written.
    void Name(uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            const uint8_t c = static_cast<uint8_t>(v >> shift);
            Byte(c < 32 ? ' ' : c);
        }
    }
    // Same blanking as Name, for a four-character array that needs no terminator. The cast comes
    // before the comparison because a plain char may be signed, and codes above 127 would then
    // count as below 32.
    void Name4(const char* n) {
        for (int i = 0; i < 4; ++i)
            Byte(static_cast<uint8_t>(n[i]) < 32 ? ' ' : static_cast<uint8_t>(n[i]));
    }
    uint32_t Pos() const { return mPos; }

private:
    uint8_t* mOut;
    uint32_t mPos = 0;
};

void WriteNameHeader(Writer& w, const char* header) {
    w.Text(header);
    w.EndLine();
}

// Numbers count from 1 while the stores count from 0. The line keeps its 10 bytes, and ReadLines
// can parse it, only while the number has two digits, so up to entry 99.
void WriteNameCore(CElement** elements, const KindRow& k, Writer& w) {
    CElement* e = elements[k.element];
    const uint32_t* separate = elements[0]->GetMemory()->GetEffectReturnNames();
    char number[8];
    for (uint32_t n = 0; n < k.entries; ++n) {
        std::snprintf(number, sizeof number, "_%02u,", n + 1);
        w.Text(number);
        w.Name(k.separateStore ? separate[n] : static_cast<uint32_t>(e->GetIndParamCore(k.first + n, 0)));
        w.EndLine();
    }
}

void WritePatchNameCore(CElement** elements, const KindRow& k, Writer& w) {
    const bool es = IsES(elements);
    for (uint32_t r = k.firstRow; r <= k.lastRow; ++r) {
        const PatchRow& row = namelist::kPatchRows[r];
        CElement* e = elements[row.element];
        const vocab::Name4* ports = es ? row.portsES : row.ports;
        const vocab::Name4* values = es ? row.valuesES : row.values;
        const uint32_t count = es ? row.valueCountES : row.valueCount;
        uint32_t line = 0;
        for (uint32_t ch = 0; ch < e->GetNumChannels(); ++ch) {
            for (uint32_t p = row.firstParam; p <= row.lastParam; ++p, ++line) {
                w.Name4(ports[line]);
                w.Byte(',');
                const int32_t v = e->GetIndParamCore(ch, p);
                // A value outside the table still gets its line, with four blanks: the reader
                // tells ports by the order of lines, so none may be left out.
                w.Name4(v >= 0 && static_cast<uint32_t>(v) < count ? values[v] : "    ");
                w.EndLine();
            }
        }
    }
}

void WriteTitleCore(CElement** elements, const KindRow& k, Writer& w) {
    CLibraryBase* lib = Library(elements, k);
    char number[8];
    char title[kTitleLength + 1];
    for (uint32_t n = lib->GetLibNumMin(); n <= lib->GetLibNumMax(); ++n) {
        std::snprintf(number, sizeof number, "_%03u,", n);
        w.Text(number);
        if (lib->HasValidData(static_cast<uint16_t>(n), false)) {
            // Blanks go in first, so that any character GetTitle leaves untouched comes out as a
            // blank.
            std::memset(title, ' ', sizeof title);
            lib->GetTitle(static_cast<uint16_t>(n), title);
            for (uint32_t i = 0; i < kTitleLength; ++i) {
                const uint8_t c = static_cast<uint8_t>(title[i]);
                w.Byte(c < 32 ? 127 : c); // as the reader takes them
            }
        }
        // An entry without valid data ends right after its comma; ReadLines takes such an empty
        // text as no change.
        w.EndLine();
    }
}

// Name and title lines: "_", the number, blanks, ",", the text up to CR; TAB and LF never count.
int16_t ReadLines(CElement** elements, const KindRow& k, const uint8_t* text, uint32_t length, uint32_t pos) {
    // A state machine over single characters. "_07 ,Ab" and CR runs through kNumber (7),
    // kBeforeComma (the blank is passed over) and kText, and stores "Ab" padded with two blanks as
    // name 7. A line that breaks the pattern goes to kSkip until its CR, without harm to the lines
    // after it.
    const bool titles = k.content == namelist::kTitles;
    const uint32_t digits = titles ? 3 : 2;
    const uint32_t maxText = titles ? kTitleLength : 4;
    CLibraryBase* lib = titles ? Library(elements, k) : nullptr;
    enum { kLineStart, kNumber, kBeforeComma, kText, kSkip } state = kLineStart;
    uint32_t numberDigits = 0, number = 0, used = 0;
    uint8_t value[kTitleLength];
    bool stored = false;

    // Called at the comma, when the number is complete. It keeps number - 1 and the library calls
    // in store within range.
    const auto valid = [&]() {
        if (titles)
            return number >= lib->GetLibNumMin() && number <= lib->GetLibNumMax();
        return number >= 1 && number <= k.entries;
    };
    const auto store = [&]() {
        // An empty text neither clears the entry nor counts as something taken from the file.
        if (used == 0)
            return;
        for (uint32_t i = used; i < maxText; ++i)
            value[i] = ' ';
        // Set before the comparison below, so that a file equal to what is stored still returns
        // kMemOk although nothing is written.
        stored = true;
        // A text that reads as the file's writer writes what is stored (control bytes as blanks in
        // a name, as 127 in a title) is what is stored: the program's own file changes nothing.
        if (titles) {
            char title[kTitleLength + 1];
            // An entry without valid data has nothing to compare with and is written at once.
            if (lib->HasValidData(static_cast<uint16_t>(number), false)) {
                std::memset(title, ' ', sizeof title);
                lib->GetTitle(static_cast<uint16_t>(number), title);
                bool same = true;
                for (uint32_t i = 0; i < kTitleLength && same; ++i) {
                    const uint8_t c = static_cast<uint8_t>(title[i]);
                    same = (c < 32 ? 127 : c) == value[i];
                }
                if (same)
                    return;
            }
            std::memcpy(title, value, kTitleLength);
            title[kTitleLength] = 0;
            lib->SetTitle(static_cast<uint16_t>(number), title, kDirty, 0);
        } else {
            // The first character lands in the high byte, as Name writes it: "Ab" with two blanks
            // becomes 0x41622020.
            const uint32_t v = (uint32_t(value[0]) << 24) | (uint32_t(value[1]) << 16) |
                               (uint32_t(value[2]) << 8) | value[3];
            const uint32_t index = number - 1;
            const uint32_t current =
                k.separateStore
                    ? elements[0]->GetMemory()->GetEffectReturnNames()[index]
                    : static_cast<uint32_t>(elements[k.element]->GetIndParamCore(k.first + index, 0));
            bool same = true;
            // Compares in the form the writer would give the stored name. A name with a zero byte
            // thus keeps that byte when the file shows a blank there.
            for (int shift = 24, i = 0; shift >= 0 && same; shift -= 8, ++i) {
                const uint8_t c = static_cast<uint8_t>(current >> shift);
                same = (c < 32 ? ' ' : c) == value[i];
            }
            if (same)
                return;
            if (k.separateStore)
                elements[0]->GetMemory()->GetEffectReturnNames()[index] = v;
            else
                elements[k.element]->SetIndParamAndDirty(k.first + index, 0, static_cast<int32_t>(v), kDirty,
                                                         0);
        }
    };

    for (; pos < length; ++pos) {
        const uint8_t c = text[pos];
        // Skipped in every state, so CR LF and a lone CR both end a line, and a tab inside a text
        // disappears.
        if (c == kTab || c == kLF)
            continue;
        if (c == kCR) {
            if (state == kText)
                store();
            state = kLineStart;
            continue;
        }
        switch (state) {
        case kLineStart:
            if (c == '_') {
                state = kNumber;
                numberDigits = number = 0;
            } else if (c != ' ') {
                state = kSkip;
            }
            break;
        case kNumber:
            // Exactly 2 digits for names and 3 for titles: "_7," fails at the comma, and "_007,"
            // in a name list fails at its third digit.
            if (c >= '0' && c <= '9' && numberDigits < digits) {
                number = number * 10 + (c - '0');
                if (++numberDigits == digits)
                    state = kBeforeComma;
            } else {
                state = kSkip;
            }
            break;
        case kBeforeComma:
            if (c == ',') {
                state = valid() ? kText : kSkip;
                used = 0;
            } else if (c != ' ') {
                state = kSkip;
            }
            break;
        case kText:
            // Characters beyond the maximum are dropped; the line is still stored. Leading blanks
            // belong to the text.
            if (used < maxText)
                value[used++] = c < 32 ? (titles ? 127 : ' ') : c;
            break;
        case kSkip:
            break;
        }
    }
    // The last line may lack its CR.
    if (state == kText)
        store();
    // Fails only if no line had both a valid number and some text.
    return stored ? int16_t(kMemOk) : kMemNotOfThisKind;
}

// Patch lines in the writer's order: checked whole first, so a refusal writes nothing. A line names its
// port, or for a unit of several ports the unit, as earlier files did: the order tells the port.
int16_t ReadPatchNameCore(CElement** elements, const KindRow& k, const uint8_t* text, uint32_t length,
                          uint32_t start) {
    const bool es = IsES(elements);
    // Pass 0 walks the whole text and only checks it; pass 1 repeats the same walk and writes.
    // Both passes must move pos in the same way, or pass 1 could stop after some values were
    // already set.
    for (int pass = 0; pass < 2; ++pass) {
        uint32_t pos = start;
        for (uint32_t r = k.firstRow; r <= k.lastRow; ++r) {
            const PatchRow& row = namelist::kPatchRows[r];
            CElement* e = elements[row.element];
            const vocab::Name4* ports = es ? row.portsES : row.ports;
            const vocab::Name4* values = es ? row.valuesES : row.values;
            const uint32_t count = es ? row.valueCountES : row.valueCount;
            uint32_t line = 0;
            for (uint32_t ch = 0; ch < e->GetNumChannels(); ++ch) {
                for (uint32_t p = row.firstParam; p <= row.lastParam; ++p, ++line) {
                    // pos never exceeds length here, because mem_ReadNameCSV limits the start and
                    // the steps below stop at the end; otherwise the unsigned subtraction would
                    // wrap and let the reads run past the text.
                    if (length - pos < 5 || text[pos + 4] != ',' ||
                        (std::memcmp(text + pos, ports[line], 4) != 0 &&
                         (row.unitPorts == nullptr || std::memcmp(text + pos, row.unitPorts[ch], 4) != 0)))
                        return kMemNotOfThisKind;
                    pos += 5;
                    const uint32_t valueStart = pos;
                    while (pos < length && text[pos] != kCR)
                        ++pos;
                    // Every patch line needs its CR, the last one too; without it the whole text
                    // is refused.
                    if (pos >= length || pos - valueStart > kMaxValueText)
                        return kMemNotOfThisKind;
                    if (pass == 1) {
                        // Brings the value to the four characters of the table: "AD" is padded to
                        // "AD" and two blanks, a longer text is cut.
                        char padded[4] = {' ', ' ', ' ', ' '};
                        std::memcpy(padded, text + valueStart, pos - valueStart < 4 ? pos - valueStart : 4);
                        const int32_t max = e->GetIndParamMaxCore(p);
                        // Only values within both the table and the parameter's maximum are
                        // candidates, and the first match wins. A name that matches none leaves
                        // the parameter as it is, without an error.
                        for (uint32_t v = 0; v < count && static_cast<int32_t>(v) <= max; ++v) {
                            if (std::memcmp(values[v], padded, 4) == 0) {
                                e->SetIndParamAndDirty(ch, p, static_cast<int32_t>(v), kDirty, 0);
                                break;
                            }
                        }
                    }
                    ++pos; // CR
                    if (pos < length && text[pos] == kLF)
                        ++pos;
                }
            }
        }
    }
    return kMemOk;
}

} // namespace

// The buffer must hold both the kind's fixed bufferSize and the current FileSize, since nothing
// after this check guards the writes. On a refusal *length keeps its input value.
int16_t mem_WriteNameCSV(CElement** elements, uint16_t kind, uint8_t* buffer, uint32_t* length) {
    if (kind >= kNameListKinds)
        return kMemOutOfRange;
    const KindRow& k = namelist::kKinds[kind];
    if (buffer == nullptr || length == nullptr || *length < k.bufferSize || *length < FileSize(elements, k))
        return kMemBufferTooSmall;
    Writer w(buffer);
    WriteNameHeader(w, k.header);
    switch (k.content) {
    case namelist::kNames:
        WriteNameCore(elements, k, w);
        break;
    case namelist::kPatch:
        WritePatchNameCore(elements, k, w);
        break;
    default:
        WriteTitleCore(elements, k, w);
        break;
    }
    *length = w.Pos();
    return kMemOk;
}

int16_t mem_ReadNameCSV(CElement** elements, uint16_t kind, const uint8_t* text, uint32_t length) {
    if (kind >= kNameListKinds)
        return kMemOutOfRange;
    const KindRow& k = namelist::kKinds[kind];
    const uint32_t headerLength = static_cast<uint32_t>(std::strlen(k.header));
    if (text == nullptr || length < headerLength || std::memcmp(text, k.header, headerLength) != 0)
        return kMemNotOfThisKind;
    // Steps over the one byte after the header, where the writer puts CR, and then over an LF if
    // there is one.
    uint32_t pos = headerLength + 1;
    if (pos < length && text[pos] == kLF)
        ++pos;
    // A text that ends with the header leaves pos one past the end; the limit keeps length - pos
    // in ReadPatchNameCore from wrapping.
    if (pos > length)
        pos = length;
    if (k.content == namelist::kPatch)
        return ReadPatchNameCore(elements, k, text, length, pos);
    return ReadLines(elements, k, text, length, pos);
}

// For a single kind this is the length of the text alone; mem_WriteNameCSV may still ask for more
// if the kind's bufferSize is larger. The size is set to 0 before the kind is checked, so an
// unknown kind leaves 0.
int16_t mem_GetCSVFileSize(CElement** elements, uint16_t kind, uint32_t* size) {
    if (size == nullptr)
        return kMemOutOfRange;
    *size = 0;
    if (kind > kNameListAllKinds)
        return kMemOutOfRange;
    if (kind < kNameListKinds) {
        *size = FileSize(elements, namelist::kKinds[kind]);
        return kMemOk;
    }
    // Every kind's writer wants at least its buffer size.
    for (uint16_t k = 0; k < kNameListKinds; ++k) {
        // The larger of the two sizes that mem_WriteNameCSV checks, so a buffer of the result
        // passes for any kind as long as the data stays the same.
        const uint32_t need =
            std::max<uint32_t>(namelist::kKinds[k].bufferSize, FileSize(elements, namelist::kKinds[k]));
        *size = std::max(*size, need);
    }
    return kMemOk;
}
