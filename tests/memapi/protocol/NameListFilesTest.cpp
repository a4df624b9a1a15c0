// The patch list's five files through the memory interface: the engine's exact bytes out, outside
// text normalised, checked whole and taken in as one undo step that reaches the console.
#include "AssociatedMemAPITest.h"
#include "CElement.h"
#include "CMixerMemory.h"
#include "MemIds.h"
#include "NameListText.h"
#include "ProtocolMessages.h"

#include <gtest/gtest.h>

#include <QList>
#include <QSet>

using namespace prototest;

namespace {

// Takes the five files out with MAPI_writeNameList, edits their bytes and feeds them back with
// MAPI_readNameList. The helpers turn one patched channel or all five files into bytes, so a test
// can compare the whole state before and after an import. A TNameListReport tells which line was
// at fault, which rows were used or skipped and how many values changed. The undo count shows
// whether an import left a step; tests that write values first flush the undo stores before they
// count. The online fixture at the end also looks at the messages sent to the port.
constexpr unsigned kAllFlags = 2047;

class NameListFilesTest : public AssociatedMemAPITest<ProtocolMemAPI> {
protected:
    // Offline is the default here; OnlineNameListFilesTest overrides the same hook to start
    // online.
    void beforeAssociate() override { startOnline = false; }

    // Uses EXPECT because GoogleTest's ASSERT macros need a function that returns void. A failed
    // export is therefore recorded and the test goes on with whatever text came back.
    QByteArray exported(int kind) {
        QByteArray text;
        QString problem;
        EXPECT_EQ(api->MAPI_writeNameList(kind, &text, &problem), 0) << problem.toStdString();
        return text;
    }
    // Every file's bytes: what a refused import must leave as it was.
    QList<QByteArray> everything() {
        // The order is that of kFileKinds, so entry i can be read back as kind kFileKinds[i].
        // Entry 0 is the input names.
        QList<QByteArray> all;
        for (int kind : NameListText::kFileKinds)
            all << exported(kind);
        return all;
    }
    // The channel counts from zero, so channel 2 is the row "CH 3". The value is the number of the
    // source, 0 for none.
    void setPatch(int channel, int value) {
        api->MAPI_setIndParam(elem::kPatchInInput, 0, static_cast<short>(channel), value, kAllFlags,
                              IMemAPI::ePostToConsole);
    }
    int patch(int channel) {
        return api->MAPI_getIndParam(elem::kPatchInInput, 0, static_cast<short>(channel), false, nullptr);
    }
    // INPATCH.CSV as exported, with the source of one input channel's row replaced.
    QByteArray inPatchWith(int channel, const QByteArray& source) {
        // Splitting at the line feed leaves the carriage return on each piece, so the new row has
        // to bring its own. Joining the pieces again restores the line ends, including the last
        // one.
        QList<QByteArray> lines = exported(NameListText::kInputPatch).split('\n');
        // Piece 0 is the header, so channel 2 is found in piece 3. The first five characters are
        // the label and its comma: with source "AD 7" the row becomes "CH 3,AD 7" and a carriage
        // return.
        QByteArray& line = lines[channel + 1];
        line = line.left(5) + source + "\r";
        return lines.join('\n');
    }
};

TEST_F(NameListFilesTest, ExportGivesTheEnginesBytesWithoutPadding) {
    // Gives the first row a known source, since the expected start of the input patch file spells
    // out "CH 1,AD 1".
    setPatch(0, 1);
    // The sizes follow from fixed row widths. A name row takes 10 bytes and its header 9, so 48
    // names give 489 and 8 names give 89. A patch row takes 11 bytes: 17 + 171 * 11 = 1898 for the
    // inputs and 18 + 66 * 11 = 744 for the outputs.
    const struct {
        int kind;
        int size;
        const char* start;
    } cases[] = {{NameListText::kInputNames, 489, "IN,NAME\r\n_01,"},
                 {NameListText::kStereoNames, 89, "ST,NAME\r\n_01,"},
                 {NameListText::kEffectNames, 89, "FX,NAME\r\n_01,"},
                 {NameListText::kInputPatch, 1898, "IN PATCH,SOURCE\r\nCH 1,AD 1\r\n"},
                 {NameListText::kOutputPatch, 744, "OUT PATCH,SOURCE\r\n"}};
    for (const auto& c : cases) {
        const QByteArray text = exported(c.kind);
        EXPECT_EQ(text.size(), c.size) << c.kind;
        EXPECT_TRUE(text.startsWith(c.start)) << c.kind;
        EXPECT_FALSE(text.contains('\0')) << c.kind;
        EXPECT_TRUE(text.endsWith("\r\n")) << c.kind;
    }
    const QByteArray names = exported(NameListText::kInputNames);
    // The input name file ends at row 48; the stereo names have a file of their own.
    EXPECT_TRUE(names.contains("\r\n_48,"));
    EXPECT_FALSE(names.contains("_49,"));
}

TEST_F(NameListFilesTest, ExportRefusesAKindWithoutFileAndAValueWithoutName) {
    QByteArray text("old");
    QString problem;
    // Kind 3 has no file. The old text must be emptied, so a caller who overlooks the error cannot
    // save stale bytes.
    EXPECT_NE(api->MAPI_writeNameList(3, &text, &problem), 0);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_FALSE(problem.isEmpty());
    // A stored source beyond the names (only a damaged memory holds one) fails the file instead of
    // being written as blanks, which a re-import would not restore.
    api->memory()->GetElements()[elem::kPatchInInput]->SetIndParamCore(4, 0, 200, 0);
    EXPECT_NE(api->MAPI_writeNameList(NameListText::kInputPatch, &text, &problem), 0);
    EXPECT_TRUE(text.isEmpty());
    // The message names the port as the file does, counting from one: channel 4 is "CH 5".
    EXPECT_TRUE(problem.contains(QStringLiteral("CH 5"))) << problem.toStdString();
    EXPECT_TRUE(problem.contains(QStringLiteral("200"))) << problem.toStdString();
}

TEST_F(NameListFilesTest, HostileFilesAreRefusedWithTheirLineAndChangeNothing) {
    const QByteArray inPatch = exported(NameListText::kInputPatch);
    // The header and its line end take 17 bytes, so the search starts at the first row and finds
    // the offset just behind it, 28 with a row of 11 bytes. The cases use it to replace or drop
    // the row of channel 1.
    const int firstRowEnd = inPatch.indexOf('\n', 17) + 1;
    const struct {
        const char* what;
        int kind;
        QByteArray text;
        int line;
        const char* says;
    } cases[] = {
        {"too large", NameListText::kInputPatch, QByteArray(NameListText::kMaxFileBytes + 1, 'A'), 0,
         "64 KiB"},
        {"empty", NameListText::kInputNames, QByteArray(), 0, "empty"},
        {"blank lines only", NameListText::kInputNames, QByteArray("\r\n\n\r"), 0, "empty"},
        {"another kind's header", NameListText::kInputPatch, QByteArray("IN,NAME\r\n_01,Kick\r\n"), 1,
         "header"},
        {"header without line end", NameListText::kInputPatch, QByteArray("IN PATCH,SOURCE"), 2, "missing"},
        {"header joined to a row", NameListText::kInputNames, QByteArray("IN,NAME_01,Kick\r\n"), 1, "header"},
        {"wrong channel code", NameListText::kInputPatch,
         inPatch.left(17) + "CH 2,AD 1\r\n" + inPatch.mid(firstRowEnd), 2, "CH 1"},
        {"missing channel code", NameListText::kInputPatch, inPatch.left(17) + inPatch.mid(firstRowEnd), 2,
         "CH 1"},
        {"row cut before its comma", NameListText::kInputPatch, inPatch.left(17) + "CH 1\r\n", 2, "CH 1"},
        {"value over 31 characters", NameListText::kInputPatch, inPatchWith(3, QByteArray(32, 'x')), 5, "31"},
        {"name over 31 characters", NameListText::kInputNames, "IN,NAME\r\n_02," + QByteArray(32, 'x'), 2,
         "31"},
        {"row after the last port", NameListText::kInputPatch, inPatch + "CH 1,AD 2\r\n", 173, "more rows"},
        {"quoted field", NameListText::kInputNames, QByteArray("IN,NAME\r\n_01,\"Kick\"\r\n"), 2,
         "Quoted fields are not supported."},
        {"name number out of range", NameListText::kStereoNames, QByteArray("ST,NAME\r\n_09,Amb\r\n"), 2,
         "01 and 08"},
        {"name row without number", NameListText::kInputNames, QByteArray("IN,NAME\r\n_1,Kick\r\n"), 2,
         "_NN"},
        {"name file without rows", NameListText::kInputNames, QByteArray("IN,NAME\r\n"), 0, "no rows"},
    };
    // Taken once before the loop: no case may change anything, so the same snapshot holds for all
    // of them.
    const QList<QByteArray> before = everything();
    for (const auto& c : cases) {
        TNameListReport report;
        EXPECT_NE(api->MAPI_readNameList(c.kind, c.text, &report), 0) << c.what;
        EXPECT_EQ(report.problemLine, c.line) << c.what;
        EXPECT_TRUE(report.problem.contains(QString::fromLatin1(c.says)))
            << c.what << ": " << report.problem.toStdString();
        // Comparing all five files after each case also catches an import that wrote its good rows
        // before it met the bad one.
        EXPECT_EQ(everything(), before) << c.what;
    }
    EXPECT_EQ(api->undoStores().undoCount(), 0);
}

// Bytes a console name cannot hold, in a name cell or a source cell, refuse the whole file with the
// line and the column of the first such character, and nothing changes.
TEST_F(NameListFilesTest, CellsWithCharactersNoNameHoldsAreRefusedWithLineAndColumn) {
    const QByteArray names("IN,NAME\r\n_01,Kick\r\n_06,");
    // Texts with a NUL are built with an explicit length, because a plain C string would end
    // there. Some literals are split in two, because a digit or a letter from A to F straight
    // after a \x escape would be read as part of it. In a patch file the cell starts at column 6,
    // so a NUL after "AD" is in column 8.
    const struct {
        const char* what;
        int kind;
        QByteArray text;
        int line;
        const char* says;
    } cases[] = {
        {"NUL and bytes beyond ASCII", NameListText::kInputNames, names + QByteArray("\x00\xFF\xFE\x01", 4),
         3, "column 5: the control character 0x00"},
        {"NUL inside a name", NameListText::kInputNames, names + QByteArray("Ki\x00k", 4), 3,
         "column 7: the control character 0x00"},
        {"byte 0xFF", NameListText::kInputNames, names + "Sn\xFF", 3,
         "column 7: the byte 0xFF, which is no UTF-8"},
        {"invalid UTF-8", NameListText::kInputNames, names + "A\xC3\x28", 3, "column 6: the byte 0xC3"},
        {"a UTF-8 character", NameListText::kInputNames, names + "Caf\xC3\xA9", 3,
         "column 8: \"\xC3\xA9\" (U+00E9)"},
        {"control character", NameListText::kInputNames, names + "Sn\x01r", 3,
         "column 7: the control character 0x01"},
        {"escape", NameListText::kInputNames, names + "\x1B[1m", 3, "column 5: the control character 0x1B"},
        {"delete", NameListText::kInputNames, names + "Sn\x7F", 3, "column 7: the control character 0x7F"},
        {"a character the name editor refuses", NameListText::kStereoNames, "ST,NAME\r\n_02,a~b\r\n", 2,
         "column 6: \"~\""},
        {"a brace", NameListText::kEffectNames, "FX,NAME\r\n_01,{x}\r\n", 2, "column 5: \"{\""},
        {"a source cell", NameListText::kInputPatch,
         inPatchWith(3, QByteArray("AD\x00"
                                   "1",
                                   4)),
         5, "column 8: the control character 0x00"},
        {"a source cell beyond ASCII", NameListText::kInputPatch,
         inPatchWith(0, "\xC3\x84"
                        "D 1"),
         2, "column 6: \"\xC3\x84\" (U+00C4)"},
    };
    const QList<QByteArray> before = everything();
    for (const auto& c : cases) {
        TNameListReport report;
        EXPECT_NE(api->MAPI_readNameList(c.kind, c.text, &report), 0) << c.what;
        EXPECT_EQ(report.problemLine, c.line) << c.what;
        // The message has to begin with the line and the column, so the check is stricter than a
        // search for the text anywhere in it.
        const QString expected = QStringLiteral("Line %1, %2").arg(c.line).arg(QString::fromUtf8(c.says));
        EXPECT_TRUE(report.problem.startsWith(expected)) << c.what << ": " << report.problem.toStdString();
        EXPECT_TRUE(report.problem.endsWith(QStringLiteral("cannot stand in a console name.")))
            << report.problem.toStdString();
        EXPECT_EQ(everything(), before) << c.what;
    }
    EXPECT_EQ(api->undoStores().undoCount(), 0);
    // Every character the name editor takes passes, a tab (which the reader skips) too.
    TNameListReport report;
    // A quote is accepted inside a cell, whereas a cell that starts with one is refused as a
    // quoted field. The tab is dropped, so the second name becomes "ab]" and is padded with a
    // blank to four characters on export.
    ASSERT_EQ(
        api->MAPI_readNameList(NameListText::kInputNames, "IN,NAME\r\n_01,(#\\\"\r\n_02,a\tb]\r\n", &report),
        0)
        << report.problem.toStdString();
    EXPECT_TRUE(exported(NameListText::kInputNames).contains("_01,(#\\\"\r\n_02,ab] \r\n"));
}

// Every line of the output patch names its own port, as the input patch does: a slot's sixteen
// outputs and a rack's two inputs each by name.
TEST_F(NameListFilesTest, OutputPatchLinesNameEachPort) {
    // The text ends with a line feed, so the split leaves an empty last piece, which the loop
    // below skips along with the header.
    const QList<QByteArray> lines = exported(NameListText::kOutputPatch).split('\n');
    QList<QByteArray> labels;
    for (int i = 1; i < lines.size(); ++i)
        if (!lines.at(i).isEmpty())
            labels << lines.at(i).left(4);
    // Builds the 66 labels in file order: 3 * 16 slot outputs, 8 * 2 rack inputs and the two 2D
    // lines. Port numbers are padded to two places, so each label is four characters wide, as in
    // "S1 1" and "S116".
    QList<QByteArray> expected;
    for (int slot = 1; slot <= 3; ++slot)
        for (int port = 1; port <= 16; ++port)
            expected << QByteArray("S") + QByteArray::number(slot) +
                            QByteArray::number(port).rightJustified(2, ' ');
    for (int rack = 1; rack <= 8; ++rack)
        expected << "RK" + QByteArray::number(rack) + "L"
                 << "RK" + QByteArray::number(rack) + "R";
    expected << "2D L"
             << "2D R";
    EXPECT_EQ(labels, expected);
    EXPECT_EQ(QSet<QByteArray>(labels.begin(), labels.end()).size(), labels.size());
}

// Files of the earlier export named a slot or a rack on each of its lines; the order of the lines
// tells the port, so they still import.
TEST_F(NameListFilesTest, EarlierOutputPatchFilesStillImport) {
    // Starts from a current export and rewrites only the labels, so the sources still match the
    // memory and just the two rows edited below can count as changed.
    QList<QByteArray> lines = exported(NameListText::kOutputPatch).split('\n');
    for (int i = 1; i < lines.size(); ++i) {
        QByteArray& line = lines[i];
        const int index = i - 1;
        if (index < 48)
            line.replace(0, 4, "SLT" + QByteArray::number(index / 16 + 1));
        else if (index < 64)
            line.replace(0, 4, "RK " + QByteArray::number((index - 48) / 2 + 1));
    }
    // The second output of slot 2 and the right input of rack 3 from mix 5 and matrix 2.
    lines[1 + 17].replace(5, 4, "MX 5");
    // The source starts behind the four-character label and the comma, at offset 5. Index 48 + 5
    // is the second line of rack 3.
    lines[1 + 48 + 5].replace(5, 4, "MT 2");
    const QByteArray earlier = lines.join('\n');
    ASSERT_TRUE(earlier.contains("\r\nSLT2,MX 5\r\n")) << earlier.left(300).constData();
    ASSERT_TRUE(earlier.contains("\r\nRK 3,MT 2\r\n"));
    TNameListReport report;
    ASSERT_EQ(api->MAPI_readNameList(NameListText::kOutputPatch, earlier, &report), 0)
        << report.problem.toStdString();
    EXPECT_EQ(api->MAPI_getIndParam(elem::kPatchOutSlotOutSrc, 1, 1, false, nullptr), 5);
    // Parameter 1 is the right input and channel 2 is rack 3. Matrix sources are numbered after
    // the 16 mixes, so "MT 2" is stored as 18.
    EXPECT_EQ(api->MAPI_getIndParam(elem::kPatchOutRackSrc, 1, 2, false, nullptr), 16 + 2);
    EXPECT_EQ(report.changed, 2);
    // A unit's name on another unit's line is still refused.
    lines[1 + 17].replace(0, 4, "SLT1");
    EXPECT_NE(api->MAPI_readNameList(NameListText::kOutputPatch, lines.join('\n'), &report), 0);
    EXPECT_EQ(report.problemLine, 19);
}

TEST_F(NameListFilesTest, ValuesThatNameNothingLeaveTheirRowAndAreReported) {
    // A source that names nothing leaves its row alone, and the import as a whole still succeeds.
    // "AD 1xyz" is taken as "AD 1", while lower case "ad 1" is not recognised.
    const struct {
        const char* source;
        int expected; // -1: unchanged
    } cases[] = {{"AD", -1}, {"AD99", -1}, {"", -1}, {"ad 1", -1}, {"AD 1xyz", 1}, {"AD 7", 7}, {"S116", 72}};
    for (const auto& c : cases) {
        // Sets the starting value again for each case and before the file is built, so an
        // unchanged row reads 30 and not the result of the previous case.
        setPatch(2, 30);
        TNameListReport report;
        ASSERT_EQ(api->MAPI_readNameList(NameListText::kInputPatch, inPatchWith(2, c.source), &report), 0)
            << c.source;
        EXPECT_EQ(patch(2), c.expected < 0 ? 30 : c.expected) << c.source;
        EXPECT_EQ(report.unusedLines, c.expected < 0 ? QList<int>{4} : QList<int>{}) << c.source;
        // All 171 rows count as read, including one whose source was not used.
        EXPECT_EQ(report.rows, 171);
    }
}

TEST_F(NameListFilesTest, OtherLineEndsAndAByteOrderMarkImport) {
    const QByteArray crlf = inPatchWith(0, "AD 9");
    QByteArray lfOnly = crlf;
    lfOnly.replace("\r\n", "\n");
    QByteArray crOnly = crlf;
    crOnly.replace("\r\n", "\r");
    // Cuts the final carriage return and line feed, so the last row ends with the file.
    const QByteArray noLastEnd = crlf.left(crlf.size() - 2);
    const QByteArray withMark = "\xEF\xBB\xBF" + lfOnly;
    for (const QByteArray& text : {lfOnly, crOnly, noLastEnd, withMark}) {
        // Moves the channel away from the file's value before each import; otherwise the second
        // text would find 9 already stored and report no change.
        setPatch(0, 3);
        TNameListReport report;
        ASSERT_EQ(api->MAPI_readNameList(NameListText::kInputPatch, text, &report), 0)
            << report.problem.toStdString();
        EXPECT_EQ(patch(0), 9);
        EXPECT_EQ(report.changed, 1);
    }
    // The byte order mark must not hide the header. The last of these checks shows that the header
    // line has to match exactly: one extra letter gives -1.
    EXPECT_EQ(NameListText::kindOfHeader(withMark), NameListText::kInputPatch);
    EXPECT_EQ(NameListText::kindOfHeader("OUT PATCH,SOURCE\n"), NameListText::kOutputPatch);
    EXPECT_EQ(NameListText::kindOfHeader("OUT PATCH,SOURCES\r\n"), -1);
}

TEST_F(NameListFilesTest, ExportChangeImportRestoresAndIsOneUndoStep) {
    const QList<QByteArray> saved = everything();
    for (int ch = 0; ch < 10; ++ch)
        setPatch(ch, 100 - ch);
    api->MAPI_setIndParam(elem::kPatchOutOmniOutSrc, 0, 3, 17, kAllFlags, IMemAPI::ePostToConsole);
    // Channel 50 lies behind the 48 input channels, so this name belongs to the stereo file, in
    // row "_03".
    api->MAPI_setIndParam(elem::kNameInputChannel, 0, 50, 0x41424344, kAllFlags, IMemAPI::ePostToConsole);
    const QList<QByteArray> changed = everything();
    // Without a real difference the restore below would prove nothing.
    ASSERT_NE(changed, saved);
    // Drops the steps left by the edits above, so the count further down covers the imports alone.
    api->undoStores().flush();
    for (int i = 0; i < saved.size(); ++i) {
        TNameListReport report;
        ASSERT_EQ(api->MAPI_readNameList(NameListText::kFileKinds[i], saved.at(i), &report), 0)
            << report.problem.toStdString();
    }
    EXPECT_EQ(everything(), saved);
    // One step per file that changed something: the stereo names, and the input patch file with
    // the OMNI outputs it lists as well.
    EXPECT_EQ(api->undoStores().undoCount(), 2);
    // One undo for each of the two files that changed something. Afterwards the memory must hold
    // the edits again, not the saved state.
    api->MAPI_performUndoRedo(true);
    api->MAPI_performUndoRedo(true);
    EXPECT_EQ(everything(), changed);
}

// A name the name field wrote pads with NUL, the file with blanks: the program's own export read
// back changes no name, reports nothing changed and leaves no undo step.
TEST_F(NameListFilesTest, ItsOwnNameExportReadBackChangesNothing) {
    const std::uint32_t gtr = 0x47747200; // "Gtr" and a NUL
    api->MAPI_setIndParam(elem::kNameInputChannel, 0, 1, std::int32_t(gtr), kAllFlags,
                          IMemAPI::ePostToConsole);
    // Channel 49 is the second stereo name, again padded with NUL and not with blanks.
    api->MAPI_setIndParam(elem::kNameInputChannel, 0, 49, 0x53540000, kAllFlags, IMemAPI::ePostToConsole);
    // Effect return names are kept in a separate array in the memory, so the test writes the word
    // there directly. Index 2 is row "_03".
    std::uint32_t* effects = api->memory()->GetElements()[0]->GetMemory()->GetEffectReturnNames();
    effects[2] = 0x52760000;
    const QList<QByteArray> saved = everything();
    // The export writes the NUL as a blank, so the text alone cannot show which of the two is
    // stored.
    ASSERT_TRUE(saved.at(0).contains("_02,Gtr \r\n"));
    api->undoStores().flush();
    for (int i = 0; i < saved.size(); ++i) {
        SCOPED_TRACE(i);
        TNameListReport report;
        ASSERT_EQ(api->MAPI_readNameList(NameListText::kFileKinds[i], saved.at(i), &report), 0)
            << report.problem.toStdString();
        EXPECT_EQ(report.changed, 0);
    }
    // Compares the stored words instead of the exported text, since a name rewritten with a blank
    // would export the same bytes.
    EXPECT_EQ(std::uint32_t(api->MAPI_getIndParam(elem::kNameInputChannel, 0, 1, false, nullptr)), gtr);
    EXPECT_EQ(std::uint32_t(api->MAPI_getIndParam(elem::kNameInputChannel, 0, 49, false, nullptr)),
              0x53540000u);
    EXPECT_EQ(effects[2], 0x52760000u);
    EXPECT_EQ(api->undoStores().undoCount(), 0);
}

// The name file has a row for each of 48 input channels; a K9RX-32 has 32 of them: the rows for
// the others are left out and listed, the rows it has are taken and counted.
TEST_F(NameListFilesTest, AK9rx32TakesTheRowsOfTheChannelsItHas) {
    api->MAPI_setModelType(0);
    ASSERT_EQ(api->MAPI_getModelType(nullptr), 0);
    // Channel 40 is row "_41", which this model does not have. Its stored name is kept to show
    // that the import left it untouched.
    const std::int32_t hidden = api->MAPI_getIndParam(elem::kNameInputChannel, 0, 40, false, nullptr);
    TNameListReport report;
    ASSERT_EQ(api->MAPI_readNameList(NameListText::kInputNames,
                                     "IN,NAME\r\n_02,Gtr\r\n_41,Vox\r\n_48,Kick\r\n", &report),
              0)
        << report.problem.toStdString();
    EXPECT_EQ(report.rows, 1);
    EXPECT_EQ(report.present, 32);
    EXPECT_EQ(report.absentLines, (QList<int>{3, 4}));
    EXPECT_EQ(report.changed, 1);
    // The imported name is padded with a blank, 0x20, in its last byte.
    EXPECT_EQ(api->MAPI_getIndParam(elem::kNameInputChannel, 0, 1, false, nullptr), 0x47747220);
    EXPECT_EQ(api->MAPI_getIndParam(elem::kNameInputChannel, 0, 40, false, nullptr), hidden);
}

TEST_F(NameListFilesTest, EffectReturnNamesStayInTheirOwnStore) {
    TNameListReport report;
    ASSERT_EQ(api->MAPI_readNameList(NameListText::kEffectNames, "FX,NAME\r\n_08,Verb\r\n", &report), 0);
    EXPECT_TRUE(exported(NameListText::kEffectNames).contains("_08,Verb\r\n"));
    // The name element's last channel, the stereo input beside them, keeps its name.
    EXPECT_FALSE(exported(NameListText::kStereoNames).contains("Verb"));
}

// Reuses the helpers with an interface that starts online, so that writes can be followed in
// port.sent(). GoogleTest does not run the tests of the base fixture again for this class.
class OnlineNameListFilesTest : public NameListFilesTest {
protected:
    void beforeAssociate() override { startOnline = true; }
};

TEST_F(OnlineNameListFilesTest, ImportSendsExactlyTheChangedPatchesAndUndoSendsThemBack) {
    setPatch(5, 11);
    setPatch(6, 12);
    // Built after both patches are set, so the row of channel 5 still says AD11 and only channel 6
    // differs. The replacement below adds the second change.
    const QByteArray file = inPatchWith(6, "AD20");
    QByteArray twoChanges = file;
    twoChanges.replace("CH 6,AD11", "CH 6,AD21");
    // Delivers what the set-up posted and then empties the port, so the messages found later come
    // from the import alone.
    QCoreApplication::sendPostedEvents();
    port.clear();
    ASSERT_EQ(api->MAPI_readNameList(NameListText::kInputPatch, twoChanges, nullptr), 0);
    QList<QByteArray> patches;
    // Picks out the input patch messages by their first eight bytes. This relies on those bytes
    // being the same whatever the channel and the value; other traffic is ignored.
    const QByteArray prefix = ProtocolMessages::change(elem::kPatchInInput, 0, 0, 0).left(8);
    for (const QByteArray& m : port.sent())
        if (m.startsWith(prefix))
            patches << m;
    // The list is compared whole: one message for each changed channel in rising order, and none
    // for the rows that already matched.
    const QList<QByteArray> expected = {ProtocolMessages::change(elem::kPatchInInput, 0, 5, 21),
                                        ProtocolMessages::change(elem::kPatchInInput, 0, 6, 20)};
    EXPECT_EQ(patches, expected);
    // Emptied again so that the old values found below can only have been sent by the undo.
    port.clear();
    ASSERT_EQ(api->MAPI_performUndoRedo(true), 0);
    EXPECT_EQ(patch(5), 11);
    EXPECT_EQ(patch(6), 12);
    EXPECT_TRUE(port.sent().contains(ProtocolMessages::change(elem::kPatchInInput, 0, 5, 11)));
    EXPECT_TRUE(port.sent().contains(ProtocolMessages::change(elem::kPatchInInput, 0, 6, 12)));
}

} // namespace
