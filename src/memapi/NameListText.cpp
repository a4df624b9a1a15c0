/*
 * Reads name-list files of comma-separated lines and judges whether they fit the console's lists,
 * filling a report as it goes. Raw text goes through normalise, which settles the line ends, and
 * then to check, which compares the header and hands the rows to one of two checkers: numbered
 * name rows, or patch rows that must follow the ports in order. The first real problem ends the
 * check with its text and line, while rows that merely have no use are listed and passed. Patch
 * rows are measured against slots built from the tables and the console model held in the
 * elements.
 */
#include "NameListText.h"

#include "CElement.h"
#include "MemIds.h"
#include "NameListTables.h"

#include <QCoreApplication>

#include <cstring>

namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr char kQuote = '"';
constexpr int kPortLength = 4;
constexpr int kNameNumberDigits = 2;
const char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr int kByteOrderMarkLength = 3;

QString nameListTr(const char* text) {
    return QCoreApplication::translate("NameListText", text);
}

bool refuse(TNameListReport* report, int line, const QString& problem) {
    report->problem = problem;
    report->problemLine = line;
    return false;
}

// A field that starts with a quote: at the start of the line or after a comma.
bool hasQuotedField(const QByteArray& line) {
    for (int i = 0; i < line.size(); ++i)
        if (line.at(i) == kQuote && (i == 0 || line.at(i - 1) == ','))
            return true;
    return false;
}

// CR, LF and the pair CR LF each end one line, so "A\r\n\r\nB" gives A, an empty line and B. A
// line end at the very end of the text adds no empty line after it.
QList<QByteArray> splitLines(const QByteArray& text) {
    QList<QByteArray> lines;
    int start = 0;
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        const char c = text.at(i);
        if (c != kCR && c != kLF)
            continue;
        lines.append(text.mid(start, i - start));
        if (c == kCR && i + 1 < size && text.at(i + 1) == kLF)
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

// A cell from its first byte (from) to the end of the line may hold name characters only: a file
// whose bytes no name can hold is refused with the line and column (counted in characters, as an
// editor shows them, from 1).
bool checkCharacters(const QByteArray& line, int from, int lineNumber, TNameListReport* report) {
    QString what;
    const int at = NameListText::firstForeignCharacter(line.mid(from), &what);
    if (at < 0)
        return true;
    // The bytes before the bad one are decoded to count characters, not bytes. In "_01,Va{" from
    // is 4 and at is 2, so six characters stand before it and the column is 7.
    const int column = QString::fromUtf8(line.left(from + at)).size() + 1;
    return refuse(report, lineNumber,
                  nameListTr("Line %1, column %2: %3 cannot stand in a console name.")
                      .arg(lineNumber)
                      .arg(column)
                      .arg(what));
}

// Rows may come in any order, and a number may be missing or come twice, since each line is judged
// by itself. Numbers above present are valid but set apart as absent.
bool checkNameRows(const namelist::KindRow& kind, const QList<QByteArray>& lines, TNameListReport* report,
                   int present) {
    report->present = present;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        const int lineNumber = i + 1;
        if (line.isEmpty())
            continue;
        int pos = 0;
        while (pos < line.size() && line.at(pos) == ' ')
            ++pos;
        // Exactly two digits must follow the underscore: "_7,x" fails at the comma and "_071,x" at
        // the third digit. wellFormed is tested first in each later step, so pos may run past the
        // end of a bad line without being read there.
        bool wellFormed = pos < line.size() && line.at(pos) == '_';
        int number = 0;
        for (int d = 0; wellFormed && d < kNameNumberDigits; ++d) {
            const int at = pos + 1 + d;
            wellFormed = at < line.size() && line.at(at) >= '0' && line.at(at) <= '9';
            if (wellFormed)
                number = number * 10 + (line.at(at) - '0');
        }
        pos += 1 + kNameNumberDigits;
        while (wellFormed && pos < line.size() && line.at(pos) == ' ')
            ++pos;
        wellFormed = wellFormed && pos < line.size() && line.at(pos) == ',';
        if (!wellFormed)
            return refuse(report, lineNumber,
                          nameListTr("Line %1 does not read \"_NN,name\".").arg(lineNumber));
        if (number < 1 || number > kind.entries)
            return refuse(report, lineNumber,
                          nameListTr("Line %1: the number must lie between 01 and %2.")
                              .arg(lineNumber)
                              .arg(kind.entries, 2, 10, QLatin1Char('0')));
        // A length in bytes, which equals characters only once checkCharacters has let the cell
        // pass. That is why the foreign character is reported before the length.
        const int valueLength = line.size() - pos - 1;
        if (!checkCharacters(line, pos + 1, lineNumber, report))
            return false;
        if (valueLength > NameListText::kMaxValueLength)
            return refuse(report, lineNumber,
                          nameListTr("Line %1: the name is longer than %2 characters.")
                              .arg(lineNumber)
                              .arg(NameListText::kMaxValueLength));
        // Comes after the other checks, so a faulty row is refused even when its entry is absent.
        // The line numbers count from 1, as withoutLines takes them.
        if (number > present) {
            report->absentLines.append(lineNumber);
            continue;
        }
        ++report->rows;
        // An empty name counts as a row and is listed as unused as well.
        if (valueLength == 0)
            report->unusedLines.append(lineNumber);
    }
    // A file whose rows are all absent is not an empty one, so it passes with rows at 0.
    if (report->rows == 0 && report->absentLines.isEmpty())
        return refuse(report, 0, nameListTr("The file holds no rows."));
    return true;
}

bool checkPatchRows(CElement** elements, int kind, const QList<QByteArray>& lines, TNameListReport* report) {
    const std::vector<NameListText::PatchSlot> patchParams = NameListText::patchSlots(elements, kind);
    int i = 1;
    for (const NameListText::PatchSlot& slot : patchParams) {
        const int lineNumber = i + 1;
        const QByteArray port = QByteArray(slot.port, kPortLength);
        if (i >= lines.size())
            return refuse(report, lineNumber,
                          nameListTr("Line %1: the row of %2 is missing.")
                              .arg(lineNumber)
                              .arg(QString::fromLatin1(port)));
        const QByteArray& line = lines.at(i);
        // A port with a second name is accepted under either one; the refusal below names only the
        // first.
        const bool unitNamed = slot.unitPort && line.startsWith(QByteArray(slot.unitPort, kPortLength));
        // The size is compared first, so the byte at kPortLength exists when it is read.
        if (line.size() <= kPortLength || !(line.startsWith(port) || unitNamed) ||
            line.at(kPortLength) != ',')
            return refuse(report, lineNumber,
                          nameListTr("Line %1 must begin with \"%2,\".")
                              .arg(lineNumber)
                              .arg(QString::fromLatin1(port)));
        const QByteArray value = line.mid(kPortLength + 1);
        if (!checkCharacters(line, kPortLength + 1, lineNumber, report))
            return false;
        if (value.size() > NameListText::kMaxValueLength)
            return refuse(report, lineNumber,
                          nameListTr("Line %1: the source is longer than %2 characters.")
                              .arg(lineNumber)
                              .arg(NameListText::kMaxValueLength));
        // A source that matches no name within the parameter's maximum does not refuse the file:
        // its line is listed as unused and still counted as a row.
        const int32_t max = elements[slot.element]->GetIndParamMaxCore(slot.param);
        if (NameListText::matchValue(slot, value, max) < 0)
            report->unusedLines.append(lineNumber);
        ++report->rows;
        ++i;
    }
    // Past the last port only empty lines may follow.
    for (; i < lines.size(); ++i)
        if (!lines.at(i).isEmpty())
            return refuse(report, i + 1,
                          nameListTr("Line %1: the file has more rows than ports.").arg(i + 1));
    return true;
}

} // namespace

constexpr int NameListText::kFileKinds[5];

bool NameListText::isFileKind(int kind) {
    for (int k : kFileKinds)
        if (k == kind)
            return true;
    return false;
}

// Null for a kind that has no file; kKinds is indexed by the kind itself.
const char* NameListText::header(int kind) {
    return isFileKind(kind) ? namelist::kKinds[kind].header : nullptr;
}

// Works on raw text, before normalise, so it skips the byte order mark itself and stops at either
// line end. The whole first line must equal a header: a trailing space already gives -1.
int NameListText::kindOfHeader(const QByteArray& text) {
    int start = text.startsWith(kByteOrderMark) ? kByteOrderMarkLength : 0;
    int end = start;
    while (end < text.size() && text.at(end) != kCR && text.at(end) != kLF)
        ++end;
    const QByteArray first = text.mid(start, end - start);
    for (int kind : kFileKinds)
        if (first == namelist::kKinds[kind].header)
            return kind;
    return -1;
}

bool NameListText::isNameCharacter(char c) {
    // The name editor's set: letters, digits, the plain space and this punctuation; { | } ~ are not
    // among it, nor control characters, nor anything beyond ASCII.
    static const char kPunctuation[] = " /!$%&*+,-.:;<=>?@^_'`()[]\"#\\";
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    // strchr also finds the terminating zero, so without the first test a zero byte would pass as
    // a name character.
    return c != '\0' && std::strchr(kPunctuation, c) != nullptr;
}

// Answers the byte index in the cell, or -1 when every byte may stand. what is written only when
// something is found, and may be null.
int NameListText::firstForeignCharacter(const QByteArray& cell, QString* what) {
    for (int i = 0; i < cell.size(); ++i) {
        const char c = cell.at(i);
        // A tab is no part of a cell: the reader skips it.
        if (isNameCharacter(c) || c == '\t')
            continue;
        // char may be signed; as an unsigned value, bytes from 0x80 up compare correctly in the
        // ranges below and print as two hex digits.
        const auto byte = static_cast<unsigned char>(c);
        if (what) {
            const QString hex = QStringLiteral("0x") +
                                QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0'));
            if (byte < 0x20 || byte == 0x7F) {
                *what = nameListTr("the control character %1").arg(hex);
            } else if (byte < 0x80) {
                *what = nameListTr("\"%1\"").arg(QLatin1Char(c));
            } else {
                // A whole UTF-8 character is named as it reads; a byte that starts none, by its value.
                const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
                // mid gives fewer bytes when the cell ends inside a character, which the size test
                // then catches. The bytes C3 A9 read as U+00E9, while a lone C3 is named as a
                // byte.
                const QByteArray sequence = cell.mid(i, length);
                const QString text = QString::fromUtf8(sequence);
                const bool whole = length > 1 && sequence.size() == length && text.size() >= 1 &&
                                   !text.contains(QChar::ReplacementCharacter);
                *what = whole ? nameListTr("\"%1\" (U+%2)")
                                    .arg(text)
                                    .arg(QString::number(text.toUcs4().value(0), 16)
                                             .toUpper()
                                             .rightJustified(4, QLatin1Char('0')))
                              : nameListTr("the byte %1, which is no UTF-8 text,").arg(hex);
            }
        }
        return i;
    }
    return -1;
}

bool NameListText::isStageBoxModel(CElement** elements) {
    const int32_t model =
        elements[elem::kBackupModelName]->GetIndParamCore(0, param::kBackupModelName::kModelName2);
    // The word holds four characters, the first in the highest byte: "-ES " is 0x2D455320.
    return static_cast<uint32_t>(model) ==
           ((uint32_t('-') << 24) | (uint32_t('E') << 16) | (uint32_t('S') << 8) | uint32_t(' '));
}

// Lists the ports in the order the file must have them: table row, then channel, then parameter.
// checkPatchRows relies on this order, one slot to a line. A kind that is no patch gives an empty
// list.
std::vector<NameListText::PatchSlot> NameListText::patchSlots(CElement** elements, int kind) {
    std::vector<PatchSlot> patchParams;
    if (!isPatchKind(kind))
        return patchParams;
    // The model chooses the port names, the source names and their count together; mixing the two
    // sets would match values against the wrong list.
    const bool es = isStageBoxModel(elements);
    const namelist::KindRow& k = namelist::kKinds[kind];
    for (uint32_t r = k.firstRow; r <= k.lastRow; ++r) {
        const namelist::PatchRow& row = namelist::kPatchRows[r];
        const vocab::Name4* ports = es ? row.portsES : row.ports;
        const vocab::Name4* values = es ? row.valuesES : row.values;
        const uint32_t count = es ? row.valueCountES : row.valueCount;
        const uint32_t channels = elements[row.element]->GetNumChannels();
        // Runs on through all channels of a row, as the port names do: with two parameters per
        // channel, channel 1 starts at port 2. The unit ports go by channel alone.
        uint32_t line = 0;
        for (uint32_t ch = 0; ch < channels; ++ch)
            for (uint32_t p = row.firstParam; p <= row.lastParam; ++p, ++line)
                patchParams.push_back({row.element, static_cast<uint16_t>(ch), static_cast<uint16_t>(p),
                                       ports[line], row.unitPorts ? row.unitPorts[ch] : nullptr, values[0],
                                       count});
    }
    return patchParams;
}

// Answers the index of the first source name equal to the value, or -1. Names are four bytes each,
// back to back, so name v starts at 4 * v.
int NameListText::matchValue(const PatchSlot& slot, const QByteArray& value, int32_t max) {
    char padded[kPortLength] = {' ', ' ', ' ', ' '};
    // Short values are filled with spaces and longer ones compared by their first four bytes: "AB"
    // is looked up as "AB  ", and an empty cell as four spaces.
    std::memcpy(padded, value.constData(), static_cast<size_t>(qMin(value.size(), kPortLength)));
    // Names beyond the parameter's maximum are not tried. The wider type keeps a negative max
    // negative, so that nothing matches, where an unsigned comparison would let every name
    // through.
    for (uint32_t v = 0; v < slot.valueCount && static_cast<int64_t>(v) <= max; ++v)
        if (std::memcmp(slot.values + kPortLength * v, padded, kPortLength) == 0)
            return static_cast<int>(v);
    return -1;
}

// Removes the byte order mark and gives every line a CR LF end. Blank lines in the middle stay, so
// the line numbers check reports are those of the user's file. out stays empty when the text is
// refused.
bool NameListText::normalise(const QByteArray& text, QByteArray* out, TNameListReport* report) {
    out->clear();
    if (text.size() > kMaxFileBytes)
        return refuse(report, 0, nameListTr("The file is larger than 64 KiB."));
    const QByteArray body = text.startsWith(kByteOrderMark) ? text.mid(kByteOrderMarkLength) : text;
    QList<QByteArray> lines = splitLines(body);
    // Only empty lines at the end go; otherwise a file of nothing but line ends would not count as
    // empty.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return refuse(report, 0, nameListTr("The file is empty."));
    // A quote inside a cell passes, as in ab"c; one that opens a field is refused, since no step
    // here undoes quoting and the marks would become part of the name.
    for (int i = 0; i < lines.size(); ++i)
        if (hasQuotedField(lines.at(i)))
            return refuse(report, i + 1, nameListTr("Line %1: Quoted fields are not supported.").arg(i + 1));
    // Each line gains at most two bytes, so this is enough room for the whole result.
    out->reserve(body.size() + 2 * lines.size());
    for (const QByteArray& line : lines) {
        out->append(line);
        out->append(kCR);
        out->append(kLF);
    }
    return true;
}

QByteArray NameListText::withoutLines(const QByteArray& normalised, const QList<int>& lineNumbers) {
    if (lineNumbers.isEmpty())
        return normalised;
    QList<QByteArray> lines = splitLines(normalised);
    for (int number : lineNumbers)
        if (number >= 1 && number <= lines.size())
            lines[number - 1].clear();
    QByteArray out;
    for (const QByteArray& line : lines)
        out += line + "\r\n";
    return out;
}

// Expects text from normalise, since a byte order mark would spoil the comparison with the header.
// elements is used only for the patch kinds.
bool NameListText::check(CElement** elements, int kind, const QByteArray& normalised, TNameListReport* report,
                         int present) {
    if (!isFileKind(kind))
        return refuse(report, 0, nameListTr("This kind of list has no file."));
    const QList<QByteArray> lines = splitLines(normalised);
    const char* expected = header(kind);
    if (lines.isEmpty() || lines.first() != expected)
        return refuse(report, 1,
                      nameListTr("Line 1 is not the header \"%1\".").arg(QString::fromLatin1(expected)));
    if (isPatchKind(kind))
        return checkPatchRows(elements, kind, lines, report);
    // A negative present, or one above the list's size, means every entry: with 16 entries, -1 and
    // 20 both become 16, while 8 makes row _12 absent.
    const int entries = int(namelist::kKinds[kind].entries);
    return checkNameRows(namelist::kKinds[kind], lines, report,
                         present < 0 || present > entries ? entries : present);
}
