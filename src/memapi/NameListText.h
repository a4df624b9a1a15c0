// The name and patch lists that the patch list page exchanges with files: the engine writes and
// reads their text, this side makes outside text safe for the engine's reader first. Files of
// other programs come with bare LF or CR line ends, a UTF-8 byte-order mark or no line end after
// the last row; they are normalised to CR LF. Then every row is checked, value lengths and
// characters included, before anything is written, so a refused file changes nothing and says which
// line and column are wrong.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <vector>

class CElement;

// What an import found: the reason and line of a refusal, or the rows it left unchanged.
struct TNameListReport {
    QString problem;        // empty when the file was taken
    int problemLine = 0;    // 1 for the header; 0 when the file as a whole is refused
    int rows = 0;           // rows taken from the file
    QList<int> unusedLines; // lines whose value names nothing, so their row stays unchanged
    QList<int> absentLines; // lines naming a channel the console model lacks, left out
    int present = 0;        // the channels of the list that the console model has
    int changed = 0;        // parameters that changed
};

class NameListText {
public:
    // The kinds of the patch list's five files, as the engine numbers its name lists.
    static constexpr int kInputNames = 0;
    static constexpr int kStereoNames = 1;
    static constexpr int kEffectNames = 2;
    static constexpr int kInputPatch = 4;
    static constexpr int kOutputPatch = 5;
    static constexpr int kFileKinds[5] = {kInputNames, kStereoNames, kEffectNames, kInputPatch, kOutputPatch};
    // Larger files are refused before they are read.
    static constexpr int kMaxFileBytes = 64 * 1024;
    // A value longer than this is refused.
    static constexpr int kMaxValueLength = 31;

    // One parameter a patch kind's rows name, in the order of the rows.
    struct PatchSlot {
        uint16_t element;
        uint16_t channel;
        uint16_t param;
        const char* port;     // four characters
        const char* unitPort; // four characters: what earlier files wrote instead; null when none
        const char* values;   // value names, four characters each
        uint32_t valueCount;
    };

    // True for the five kinds above.
    static bool isFileKind(int kind);
    static bool isPatchKind(int kind) { return kind == kInputPatch || kind == kOutputPatch; }
    // The kind's header line, or null for a kind that is not a file kind.
    static const char* header(int kind);
    // The file kind whose header the text's first line is, or -1.
    static int kindOfHeader(const QByteArray& text);

    // Makes text fit for the engine's reader: refuses an empty or too large text and quoted fields,
    // drops a UTF-8 byte-order mark and ends every line with CR LF. False with the report's
    // problem set when refused.
    static bool normalise(const QByteArray& text, QByteArray* out, TNameListReport* report);
    // Checks normalised text of the kind against the memory's channels and value names; fills the
    // report's unused lines. False with the report's problem set when the file is refused.
    // present: how many of the list's channels the console model has (all when negative); rows
    // beyond them are left out and listed in the report's absent lines.
    static bool check(CElement** elements, int kind, const QByteArray& normalised, TNameListReport* report,
                      int present = -1);
    // The normalised text without the given lines (numbered from 1), each left as an empty line.
    static QByteArray withoutLines(const QByteArray& normalised, const QList<int>& lineNumbers);
    // The input channels a K9RX-32 has; the name file still carries a row for each of 48.
    static constexpr int kInputChannels32 = 32;

    // The parameters a patch kind's rows name, in row order.
    static std::vector<PatchSlot> patchSlots(CElement** elements, int kind);
    // The index of the first value name that the first four characters of value (padded with
    // blanks) equal, at most max, or -1.
    static int matchValue(const PatchSlot& slot, const QByteArray& value, int32_t max);
    // True for the characters a console name can hold: those the name editor lets a user type, with
    // white space as the plain space the console stores.
    static bool isNameCharacter(char c);
    // The first byte of the cell that is no name character: its index in the cell, or -1, and in
    // *what the character or byte it starts named for a person.
    static int firstForeignCharacter(const QByteArray& cell, QString* what);

    // True when the memory holds the stage-box model, whose input sources have their own names.
    static bool isStageBoxModel(CElement** elements);
};
