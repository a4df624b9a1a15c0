// The patch list page's files: the export of the five files into a folder with the overwrite
// question steering the series, the import of one file, and what a refused file says.
#include "CNameValidator.h"
#include "NameListText.h"
#include "PatchListFixture.h"
#include "TNameObserver.h"
#include "export_confirm.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using patchlisttest::PatchListFixture;

constexpr short kPatch = elem::kPatchInInput;

class PatchListFilesTest : public PatchListFixture {
protected:
    void SetUp() override {
        PatchListFixture::SetUp();
        startList(1, false);
        makePage();
        ASSERT_TRUE(folder.isValid());
    }
    QString path(const char* name) const { return QDir(folder.path()).filePath(QString::fromLatin1(name)); }
    static QByteArray contents(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static void put(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void exportTo(const QString& where) {
        ui.folderAnswers = {where};
        page->exportCSV();
    }
    void import(const QString& file) {
        ui.openAnswers = {{file, QString()}};
        page->importCSV();
    }
    QString lastBox() const { return ui.boxes.empty() ? QString() : ui.boxes.back().text; }

    QTemporaryDir folder;
};

TEST_F(PatchListFilesTest, ExportWritesTheFiveFilesAndSaysSo) {
    set(kPatch, 0, 0, 1);
    exportTo(folder.path());
    const struct {
        const char* name;
        int size;
        const char* start;
    } files[] = {{"INNAME.CSV", 489, "IN,NAME\r\n_01,"},
                 {"STNAME.CSV", 89, "ST,NAME\r\n"},
                 {"FXNAME.CSV", 89, "FX,NAME\r\n"},
                 {"INPATCH.CSV", 1898, "IN PATCH,SOURCE\r\nCH 1,AD 1\r\n"},
                 {"OUTPATCH.CSV", 744, "OUT PATCH,SOURCE\r\n"}};
    for (const auto& f : files) {
        const QByteArray bytes = contents(path(f.name));
        EXPECT_EQ(bytes.size(), f.size) << f.name;
        EXPECT_TRUE(bytes.startsWith(f.start)) << f.name;
    }
    EXPECT_TRUE(contents(path("INNAME.CSV")).contains("\r\n_48,"));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes.back().title, QStringLiteral("K9RX V3"));
    EXPECT_TRUE(lastBox().contains(QStringLiteral("OUTPATCH.CSV")));
    EXPECT_TRUE(ui.dialogs.empty());
}

// A patch list opened anew starts its Export and Import dialogs in the folder last used, as the
// session's dialogs do; the folder a session was saved in counts as used.
TEST_F(PatchListFilesTest, ANewListStartsInTheFolderLastUsed) {
    exportTo(folder.path());
    page.reset();
    makePage();
    page->exportCSV(); // cancelled
    ASSERT_FALSE(ui.folderDialogs.empty());
    EXPECT_EQ(QDir(ui.folderDialogs.back().startPath), QDir(folder.path()));
    page->importCSV(); // cancelled
    ASSERT_FALSE(ui.openDialogs.empty());
    EXPECT_EQ(QDir(ui.openDialogs.back().startPath), QDir(folder.path()));

    QTemporaryDir shows;
    prefs->setProperty(NS_Prefs::kDocumentFolder, shows.path());
    page.reset();
    makePage();
    page->exportCSV();
    EXPECT_EQ(QDir(ui.folderDialogs.back().startPath), QDir(shows.path()));
}

// The patch files are plain comma-separated text: Python's csv module reads two fields of four
// characters per row and writes them back, with its CR LF, to the same bytes.
TEST_F(PatchListFilesTest, PythonsCsvModuleReadsAndRewritesThePatchFiles) {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    exportTo(folder.path());
    const char* script = "import csv, io, sys\n"
                         "data = open(sys.argv[1], 'rb').read()\n"
                         "assert b'\\0' not in data\n"
                         "rows = list(csv.reader(io.StringIO(data.decode('ascii'), newline='')))\n"
                         "assert all(len(r) == 2 for r in rows)\n"
                         "assert all(len(f) == 4 for r in rows[1:] for f in r)\n"
                         "out = io.StringIO(newline='')\n"
                         "csv.writer(out).writerows(rows)\n"
                         "assert out.getvalue().encode('ascii') == data\n";
    for (const char* name : {"INPATCH.CSV", "OUTPATCH.CSV"}) {
        QProcess process;
        process.start(python, {QStringLiteral("-c"), QString::fromLatin1(script), path(name)});
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 0) << name << process.readAllStandardError().toStdString();
    }
}

TEST_F(PatchListFilesTest, TheOverwriteQuestionSteersTheSeries) {
    const struct {
        const char* what;
        std::deque<int> answers;
        int asked;
        bool replaced[5]; // by file index; the three name files and the two patch files exist
    } cases[] = {
        {"yes, no, yes, no, yes",
         {export_confirm::kYes, export_confirm::kNo, export_confirm::kYes, export_confirm::kNo,
          export_confirm::kYes},
         5,
         {true, false, true, false, true}},
        {"yes to all", {export_confirm::kYesToAll}, 1, {true, true, true, true, true}},
        {"no, then cancel",
         {export_confirm::kNo, export_confirm::kCancel},
         2,
         {false, false, false, false, false}},
        {"yes, then cancel",
         {export_confirm::kYes, export_confirm::kCancel},
         2,
         {true, false, false, false, false}},
        {"closed", {}, 1, {false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        for (const char* name : PatchList::kFileNames)
            put(path(name), "old");
        ui.dialogs.clear();
        ui.dialogAnswers = c.answers;
        exportTo(folder.path());
        ASSERT_EQ(static_cast<int>(ui.dialogs.size()), c.asked) << c.what;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(contents(path(PatchList::kFileNames[i])) != "old", c.replaced[i]) << c.what << " " << i;
    }
    const FakePlatformUi::DialogAsked& first = ui.dialogs.front();
    EXPECT_EQ(first.title, QStringLiteral("File already exists"));
    EXPECT_TRUE(first.texts.contains(
        QStringLiteral("The file %1/INNAME.CSV already exists.\nDo you want to overwrite it?")
            .arg(folder.path())));
    EXPECT_TRUE(lastBox().contains(QStringLiteral("No file was written.")));
}

TEST_F(PatchListFilesTest, AFolderThatRefusesTheFilesKeepsTheOldOnes) {
    // INNAME.CSV is a folder here: nothing can replace it, and the series stops at once.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("INNAME.CSV")));
    put(path("STNAME.CSV"), "old");
    ui.dialogAnswers = {export_confirm::kYesToAll};
    exportTo(folder.path());
    EXPECT_TRUE(QFileInfo(path("INNAME.CSV")).isDir());
    EXPECT_EQ(contents(path("STNAME.CSV")), QByteArray("old"));
    EXPECT_FALSE(QFile::exists(path("INPATCH.CSV")));
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes.front().icon, QMessageBox::Critical);
    EXPECT_EQ(ui.boxes.front().title, QStringLiteral("Error"));
    EXPECT_TRUE(ui.boxes.front().text.contains(QDir::toNativeSeparators(path("INNAME.CSV"))));
    // A folder that is not there at all.
    ui.boxes.clear();
    exportTo(path("missing/deeper"));
    EXPECT_EQ(ui.boxes.front().icon, QMessageBox::Critical);
}

TEST_F(PatchListFilesTest, AnExportAChangeAndAnImportRestoreTheMemory) {
    for (int ch = 0; ch < 8; ++ch)
        set(kPatch, 0, static_cast<short>(ch), ch + 1);
    set(elem::kNameInputChannel, 0, 2, 0x4B69636B);
    exportTo(folder.path());
    for (int ch = 0; ch < 8; ++ch)
        set(kPatch, 0, static_cast<short>(ch), 60);
    set(elem::kNameInputChannel, 0, 2, 0x536E7220);
    settle();
    ui.boxes.clear();
    import(path("INPATCH.CSV"));
    import(path("INNAME.CSV"));
    settle();
    // Each import says what it took.
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text.toStdString(),
              "INPATCH.CSV was imported: 171 row(s) of the input patch, 8 value(s) changed.");
    EXPECT_EQ(ui.boxes[1].text.toStdString(),
              "INNAME.CSV was imported: 48 row(s) of input channel names, 1 value(s) changed.");
    for (int ch = 0; ch < 8; ++ch)
        EXPECT_EQ(get(kPatch, 0, static_cast<short>(ch)), ch + 1);
    EXPECT_EQ(get(elem::kNameInputChannel, 0, 2), 0x4B69636B);
    // The page follows at once.
    EXPECT_EQ(page->inputPopup(5)->currentRawSelection(), 6);
    EXPECT_TRUE(inRow<CNameEditor>(2, "nameEditor")->text().startsWith(QStringLiteral("Kick")));
}

// A name file carries four characters of each name: longer names are taken cut, and the notice
// names each one; names that fit pass without a word.
TEST_F(PatchListFilesTest, CutNamesAreNamedInTheNotice) {
    put(path("cut.csv"), "IN,NAME\r\n_01,Kick\r\n_02,Snare\r\n_03,Hi Hat L\r\n_04,Tom \r\n");
    ui.boxes.clear();
    import(path("cut.csv"));
    settle();
    EXPECT_EQ(get(elem::kNameInputChannel, 0, 1), 0x536E6172); // "Snar"
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes.back().icon, QMessageBox::Information);
    const QString said = lastBox();
    EXPECT_TRUE(said.contains(QStringLiteral("2 longer name(s) were cut"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("line 3 \"Snare\" became \"Snar\""))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("line 4 \"Hi Hat L\" became \"Hi H\""))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("Kick"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("Tom"))) << said.toStdString();

    put(path("fits.csv"), "IN,NAME\r\n_01,Kick\r\n");
    ui.boxes.clear();
    import(path("fits.csv"));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(lastBox(),
              QStringLiteral("fits.csv was imported: 1 row(s) of input channel names, nothing changed."));
}

// The export's files hold four characters of a name too: the notice names every name it cut, by
// file and line, and none that fit.
TEST_F(PatchListFilesTest, TheExportNamesTheNamesItCut) {
    const auto name = [&](int channel, const QString& text) {
        set(elem::kNameInputChannel, 0, static_cast<short>(channel), TNameObserver::packWord(text, 0, true));
        set(elem::kNameInputChannel, 1, static_cast<short>(channel), TNameObserver::packWord(text, 4, true));
    };
    name(0, QStringLiteral("Kick"));
    name(1, QStringLiteral("Snare"));
    name(47, QStringLiteral("KeysL"));
    name(48, QStringLiteral("Hi Hat L"));
    settle();
    exportTo(folder.path());
    ASSERT_EQ(ui.boxes.size(), 1u);
    const QString said = lastBox();
    EXPECT_TRUE(said.contains(QStringLiteral("A name file holds 4 characters of a name; 3 longer name(s) "
                                             "were cut: INNAME.CSV line 3 \"Snare\" became "
                                             "\"Snar\", INNAME.CSV line 49 \"KeysL\" became \"Keys\", "
                                             "STNAME.CSV line 2 \"Hi Hat L\" became \"Hi H\".")))
        << said.toStdString();
    EXPECT_TRUE(contents(path("INNAME.CSV")).contains("_02,Snar\r\n"));
}

TEST_F(PatchListFilesTest, RefusedFilesSayWhichFileAndLineAndChangeNothing) {
    set(kPatch, 0, 2, 0);
    exportTo(folder.path());
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.csv")));
    QByteArray wrongRow = contents(path("INPATCH.CSV"));
    wrongRow.replace("CH 3,", "CH 9,");
    put(path("wrong.csv"), wrongRow);
    put(path("large.csv"), QByteArray(NameListText::kMaxFileBytes + 1, 'x'));
    put(path("empty.csv"), QByteArray());
    put(path("other.csv"), "DCA,NAME\r\n_01,Drum\r\n");
    const struct {
        const char* file;
        const char* says;
    } cases[] = {{"folder.csv", "folder"}, {"large.csv", "64 KiB"}, {"empty.csv", "empty"},
                 {"other.csv", "Line 1"},  {"wrong.csv", "Line 4"}, {"absent.csv", "does not exist"}};
    set(kPatch, 0, 2, 33);
    for (const auto& c : cases) {
        ui.boxes.clear();
        import(path(c.file));
        ASSERT_EQ(ui.boxes.size(), 1u) << c.file;
        EXPECT_EQ(ui.boxes.back().icon, QMessageBox::Critical) << c.file;
        EXPECT_TRUE(lastBox().contains(QString::fromLatin1(c.file))) << lastBox().toStdString();
        EXPECT_TRUE(lastBox().contains(QString::fromLatin1(c.says))) << lastBox().toStdString();
        EXPECT_EQ(get(kPatch, 0, 2), 33) << c.file;
    }
    // Rows whose source names nothing stay as they are and are reported by line.
    QByteArray unknown = contents(path("INPATCH.CSV"));
    unknown.replace("CH 3,NONE", "CH 3,AD99");
    put(path("unknown.csv"), unknown);
    ui.boxes.clear();
    import(path("unknown.csv"));
    EXPECT_EQ(get(kPatch, 0, 2), 33);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes.back().icon, QMessageBox::Information);
    EXPECT_TRUE(lastBox().contains(QStringLiteral("line 4"))) << lastBox().toStdString();
}

// A name cell holding bytes no console name can hold (here NUL, 0xFF, 0xFE, 0x01 in the name of
// CH 6) refuses the file, naming it, the line and the column, and no name changes.
TEST_F(PatchListFilesTest, ANameNoConsoleCanHoldRefusesTheFile) {
    exportTo(folder.path());
    const QByteArray names = contents(path("INNAME.CSV"));
    QByteArray bad = names;
    const int at = bad.indexOf("_06,") + 4;
    bad.replace(at, 4, QByteArray("\x00\xFF\xFE\x01", 4));
    bad.replace("_01,", "_01,Kick");
    put(path("bad.csv"), bad);
    ui.boxes.clear();
    import(path("bad.csv"));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes.back().icon, QMessageBox::Critical);
    for (const char* says : {"bad.csv", "Line 7, column 5", "0x00", "console name"})
        EXPECT_TRUE(lastBox().contains(QString::fromLatin1(says))) << says << ": " << lastBox().toStdString();
    QTemporaryDir again;
    ASSERT_TRUE(again.isValid());
    exportTo(again.path());
    EXPECT_EQ(contents(QDir(again.path()).filePath(QStringLiteral("INNAME.CSV"))), names);
}

// The file's check and the name editor agree on every character a name may hold.
TEST_F(PatchListFilesTest, TheFilesTakeTheCharactersTheNameEditorTakes) {
    CNameValidator validator;
    for (int byte = 1; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        QString typed = byte < 128 ? QString(QLatin1Char(c)) : QString(QChar(byte));
        int position = 0;
        const bool editorTakes = validator.validate(typed, position) == QValidator::Acceptable;
        const bool fileTakes = NameListText::isNameCharacter(c) || c == '\t';
        // The editor takes any white space as a plain space; a file keeps to the space and the tab.
        if (QChar(byte).isSpace() && byte != ' ' && byte != '\t')
            EXPECT_FALSE(fileTakes) << byte;
        else
            EXPECT_EQ(fileTakes, editorTakes) << byte;
    }
}

} // namespace
