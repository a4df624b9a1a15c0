/*
 * Drives the base class that saves and loads documents through its dialogs, questions, files and
 * failures, without a real desktop. A small document class supplies the body format and can be
 * told to fail, while a fake desktop hands out queued answers and records what was asked. A
 * typical test queues answers, calls save, load or discard, then checks the result code, the
 * recorded dialogs and boxes, the files on disk and the dirty and bound state. A dialog that finds
 * no queued answer counts as cancelled, and several tests rely on that.
 */
#include "FakePlatformUi.h"
#include "QtTestApp.h"
#include "TDocuSaveLoad.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iterator>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using NS_Utilities::TDocuSaveLoad;

// Both filters must equal, character for character, the text built from the descriptions and
// extensions registered below, because tests compare them with the prompt and the remembered
// filter.
const QString kEditorFilter = QStringLiteral("Editor File( *.TKD)");
const QString kConsoleFilter = QStringLiteral("Console File( *.K9R)");

// A document whose body is a kind word and a byte array.
class TestDocument : public TDocuSaveLoad {
public:
    // The order matters: a kind's number is its place in the registration, so .TKD is kind 0 and
    // .K9R is kind 1.
    TestDocument() {
        DSL_registerExtension(QStringLiteral(".TKD"), QStringLiteral("Editor File"));
        DSL_registerExtension(QStringLiteral(".K9R"), QStringLiteral("Console File"));
    }

    QByteArray content = "initial";
    // A nonzero value here or in testResult is returned as it stands, so a test can use an unusual
    // code such as 0x4321 and see it come back unchanged.
    HRESULT saveResult = 0;
    HRESULT testResult = 0;
    int failingLoads = 0; // the next so many body reads fail half way
    // No real kind is -1, so this value shows that no body has been written or read.
    int savedKind = -1;
    int loadedKind = -1;
    // Lets a test see that a refused load stopped before the old document was touched.
    int erased = 0;

    QString DSL_moduleName() const override { return QStringLiteral("K9RX V3 Editor"); }
    // Drops the content, the name and the file binding, but does not itself touch the dirty flag.
    void DSL_newSession() override {
        content.clear();
        setDocumentName(QString());
        setDocumentHasFile(false);
    }
    HRESULT DSL_saveViaStream(QDataStream& stream, int kind) override {
        if (saveResult != 0) {
            stream << qint32(-1); // a writer that fails after writing something
            return saveResult;
        }
        // Set after the failure branch, so it names the kind of the last write that did not fail.
        savedKind = kind;
        stream << qint32(kind) << content;
        return 0;
    }
    // Reads the whole body into locals first, so the content changes only on success or when a
    // failure is requested. What loadedKind records is the kind passed in by the caller, not the
    // one stored in the file.
    HRESULT DSL_loadViaStream(QDataStream& stream, int kind) override {
        qint32 storedKind = -1;
        QByteArray body;
        stream >> storedKind >> body;
        // Uses up one failure per call. With 1, the read of the file fails and the restore that
        // follows succeeds; with 2, both fail.
        if (failingLoads > 0) {
            --failingLoads;
            content = "partial";
            return kE_FAIL;
        }
        // The status stays bad after the first failed read, so one check covers both values.
        if (stream.status() != QDataStream::Ok)
            return kE_FAIL;
        loadedKind = kind;
        content = body;
        return 0;
    }
    HRESULT DSL_loadTest(QDataStream&, int) override { return testResult; }
    void DSL_eraseCurrentDocument(int) override {
        ++erased;
        content.clear();
    }
    // Name, file binding and clean state are set together; this is the state the tests expect
    // after a save or load that worked.
    void DSL_updateDocumentStatus(QString& path) override {
        setDocumentName(path);
        setDocumentHasFile(true);
        DSL_setDocumentDirty(false);
    }
    const char* DSL_hostAppName() const override { return "K9RX V3 Editor"; }
};

// An unreadable file gives the same empty array as an empty one, so comparing before and after
// means something only if the first result has bytes in it.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the layout that DSL_loadViaStream() reads: the kind word, then the byte array. Kind 1
// with "console" takes 4 bytes for the kind, 4 for the length and 7 for the text, 15 in all. The
// stream version is pinned so that the layout does not follow the default of the Qt in use.
void writeDocumentFile(const QString& path, int kind, const QByteArray& content) {
    QFile file(path);
    // A failed ASSERT leaves this helper but not the test that called it, which goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QDataStream stream(&file);
    stream.setVersion(6);
    stream << qint32(kind) << content;
}

class DocuSaveLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        ASSERT_TRUE(mDir.isValid());
        // Makes the dialogs start in the temporary folder instead of the user's own documents.
        mUi.documents = mDir.path();
    }
    QString path(const QString& name) const { return mDir.filePath(name); }
    // Queues one answer for a save dialog: the path as if typed and the filter as if chosen. The
    // name goes in as given, so adding an extension is left to the class under test.
    void answerSave(const QString& name, const QString& filter = kEditorFilter) {
        mUi.saveAnswers.push_back({path(name), filter});
    }
    void answerOpen(const QString& name, const QString& filter = kEditorFilter) {
        mUi.openAnswers.push_back({path(name), filter});
    }

    // The order of these members matters. They are destroyed in reverse: first the document, then
    // the scope, which puts the real desktop back, then the fake it pointed to, and the folder
    // with its files last.
    QTemporaryDir mDir;
    FakePlatformUi mUi;
    ScopedPlatformUi mScope{&mUi};
    TestDocument mDoc;
};

TEST_F(DocuSaveLoadTest, FilterTextListsTheKindsInOrder) {
    // Two semicolons are what a Qt file dialog expects between filters, giving "Editor File(
    // *.TKD);;Console File( *.K9R)".
    EXPECT_EQ(mDoc.DSL_prompt(), kEditorFilter + QStringLiteral(";;") + kConsoleFilter);
}

TEST_F(DocuSaveLoadTest, CleanDocumentGoesStraightToTheOpenDialog) {
    // A new document is clean, so discarding returns 0 without a question. The load then reaches
    // the open dialog, which has no answer queued and is cancelled.
    EXPECT_EQ(mDoc.DSL_discardCurrentDocument(nullptr, 0), 0);
    EXPECT_EQ(mDoc.DSL_load(nullptr, 0), TDocuSaveLoad::kCancelled);
    EXPECT_TRUE(mUi.boxes.empty());
    ASSERT_EQ(mUi.openDialogs.size(), 1u);
    EXPECT_EQ(mUi.openDialogs[0].caption, "Choose a document to load");
    EXPECT_EQ(mUi.openDialogs[0].startPath, mDir.path() + "/");
    EXPECT_EQ(mUi.openDialogs[0].filter, mDoc.DSL_prompt());
    EXPECT_TRUE(mUi.openDialogs[0].selectedFilter.isEmpty());
    EXPECT_FALSE(mDoc.DSL_documentDirty());
}

TEST_F(DocuSaveLoadTest, UnnamedDocumentsAreCountedOnePerObject) {
    answerSave(QStringLiteral("first"));
    EXPECT_EQ(mDoc.DSL_save(nullptr, 0), 0);
    ASSERT_EQ(mUi.saveDialogs.size(), 1u);
    EXPECT_EQ(mUi.saveDialogs[0].caption, "Choose a filename to save under");
    EXPECT_EQ(mUi.saveDialogs[0].startPath, mDir.path() + "/Untitled 1");
    // The new session drops the name, so the next save asks again. The count goes on within the
    // same object, hence "Untitled 2" although the first file got another name.
    mDoc.DSL_newSession();
    answerSave(QStringLiteral("second"));
    EXPECT_EQ(mDoc.DSL_save(nullptr, 0), 0);
    ASSERT_EQ(mUi.saveDialogs.size(), 2u);
    EXPECT_EQ(mUi.saveDialogs[1].startPath, mDir.path() + "/Untitled 2");
}

TEST_F(DocuSaveLoadTest, TheSelectedFilterDecidesKindAndExtension) {
    struct Case {
        QString path;
        QString filter;
        QString expected;
        unsigned kind;
    };
    // A registered extension is replaced: name.K9R under the editor filter becomes name.TKD.
    // Anything else after a dot belongs to the name, so v1.2 becomes v1.2.TKD. An empty or unknown
    // filter means kind 0, a filter matches in either case, and a dot in a folder name does not
    // count.
    const Case cases[] = {
        {"/d/name.K9R", kEditorFilter, "/d/name.TKD", 0},
        {"/d/name.TKD", kConsoleFilter, "/d/name.K9R", 1},
        {"/d/name.txt", QString(), "/d/name.txt.TKD", 0},
        {"/d/v1.2", kEditorFilter, "/d/v1.2.TKD", 0},
        {"/d/Gig 14.13", kConsoleFilter, "/d/Gig 14.13.K9R", 1},
        {"/d/name", QStringLiteral("console file( *.k9r)"), "/d/name.K9R", 1},
        {"/d/my.folder/name", kConsoleFilter, "/d/my.folder/name.K9R", 1},
        {"/d/name", QStringLiteral("Something else"), "/d/name.TKD", 0},
    };
    for (const Case& c : cases) {
        // A copy, because the call rewrites the path in place.
        QString p = c.path;
        EXPECT_EQ(mDoc.DSL_appendExt(p, c.filter), c.kind) << c.path.toStdString();
        EXPECT_EQ(p, c.expected);
    }
}

// A name typed with one of the kinds' extensions, in either case, is saved as typed and in that kind,
// whichever filter is selected, as Open reads it; another name gets the selected filter's extension.
TEST_F(DocuSaveLoadTest, SaveAsFollowsAnExtensionTypedAndKeepsItsCase) {
    struct Case {
        const char* typed;
        QString filter;
        const char* written;
        int kind;
    };
    // For fx2.tkd under the console filter the typed extension wins: kind 0, and the name stays in
    // lower case. For scenes1.bak there is no registered extension to follow, so the filter adds
    // .K9R and the kind is 1.
    const Case cases[] = {
        {"a1.K9R", kEditorFilter, "a1.K9R", 1},    {"fx1.tkd", kEditorFilter, "fx1.tkd", 0},
        {"fx2.tkd", kConsoleFilter, "fx2.tkd", 0}, {"b2.k9r", kEditorFilter, "b2.k9r", 1},
        {"plain", kConsoleFilter, "plain.K9R", 1}, {"notes.txt", kEditorFilter, "notes.txt.TKD", 0},
        {"v1.2", kEditorFilter, "v1.2.TKD", 0},    {"scenes1.bak", kConsoleFilter, "scenes1.bak.K9R", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        answerSave(QString::fromLatin1(c.typed), c.filter);
        ASSERT_EQ(mDoc.DSL_saveAs(nullptr, 0), 0);
        EXPECT_EQ(mDoc.savedKind, c.kind);
        EXPECT_EQ(mDoc.DSL_documentName(), path(QString::fromLatin1(c.written)));
        EXPECT_TRUE(QFileInfo(mDir.filePath(QString::fromLatin1(c.written))).isFile());
        // The filter remembered is that of the kind written, not the one answered: a1.K9R saved
        // under the editor filter leaves the console filter.
        EXPECT_EQ(mDoc.lastSelectedFilter(), c.kind == 0 ? kEditorFilter : kConsoleFilter);
        // Save writes the same file again, without a dialog.
        const std::size_t asked = mUi.saveDialogs.size();
        // No answer is queued for this save, so if it opened a dialog it would be cancelled and
        // not return 0.
        mDoc.DSL_setDocumentDirty(true);
        EXPECT_EQ(mDoc.DSL_save(nullptr, 0), 0);
        EXPECT_EQ(mUi.saveDialogs.size(), asked);
        EXPECT_EQ(mDoc.savedKind, c.kind);
        EXPECT_EQ(mDoc.DSL_documentName(), path(QString::fromLatin1(c.written)));
    }
    // The eight rows write eight different names, so any other count means a name that went wrong
    // or a file left behind.
    const QStringList files = QDir(mDir.path()).entryList(QDir::Files);
    EXPECT_EQ(files.size(), int(std::size(cases))) << qPrintable(files.join(' '));
    EXPECT_TRUE(mUi.boxes.empty());
}

// The file a save writes, its extension added, is asked about before it is replaced: No keeps it byte
// for byte and goes back to the dialog, Yes replaces it; a name that only begins like an existing
// file's ("v1.5" beside "v1.TKD") writes its own file without a question.
TEST_F(DocuSaveLoadTest, SaveAsAsksBeforeItReplacesTheFileItWrites) {
    struct Case {
        const char* existing;
        const char* typed;
        QString filter;
        QMessageBox::StandardButton answer; // NoButton: no question
        const char* written;                // null: nothing written
    };
    // In the third row the typed .TKD outranks the console filter, so the save is aimed at the
    // existing keep3.TKD and has to ask.
    const Case cases[] = {
        {"keep3.TKD", "keep3", kEditorFilter, QMessageBox::No, nullptr},
        {"keep3.TKD", "keep3", kEditorFilter, QMessageBox::Yes, "keep3.TKD"},
        {"keep3.TKD", "keep3.TKD", kConsoleFilter, QMessageBox::No, nullptr},
        {"b2.k9r", "b2.k9r", kEditorFilter, QMessageBox::No, nullptr},
        {"v1.TKD", "v1.5", kEditorFilter, QMessageBox::NoButton, "v1.5.TKD"},
        {"scenes1.K9R", "scenes1.bak", kConsoleFilter, QMessageBox::NoButton, "scenes1.bak.K9R"},
    };
    const QByteArray kept = "keep these bytes";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The rows share one folder and one fake, so files, records and answers are cleared; the
        // box and dialog indexes below then count for this row alone.
        for (const QString& name : QDir(mDir.path()).entryList(QDir::Files))
            QFile::remove(path(name));
        QFile existing(path(QString::fromLatin1(c.existing)));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write(kept);
        existing.close();
        mUi.boxes.clear();
        mUi.saveDialogs.clear();
        mUi.boxAnswers.clear();
        if (c.answer != QMessageBox::NoButton)
            mUi.boxAnswers.push_back(c.answer);
        answerSave(QString::fromLatin1(c.typed), c.filter);
        // Differs from the bytes already in the file, so a replaced file can be told from a kept
        // one.
        mDoc.content = "the session";
        const HRESULT result = mDoc.DSL_saveAs(nullptr, 0);
        if (c.answer == QMessageBox::NoButton) {
            EXPECT_TRUE(mUi.boxes.empty());
        } else {
            ASSERT_EQ(mUi.boxes.size(), 1u);
            EXPECT_EQ(mUi.boxes[0].icon, QMessageBox::Warning);
            EXPECT_EQ(mUi.boxes[0].text, "This file already exists:\n" +
                                             path(QString::fromLatin1(c.existing)) +
                                             "\nDo you want to replace it?");
            EXPECT_EQ(mUi.boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
            // With No as the default, pressing Enter out of habit keeps the old file.
            EXPECT_EQ(mUi.boxes[0].defaultButton, QMessageBox::No);
        }
        QStringList expected{QString::fromLatin1(c.existing)};
        if (!c.written) {
            // No: back in the dialog, at the name it would have written, which is then cancelled.
            EXPECT_EQ(result, TDocuSaveLoad::kCancelled);
            ASSERT_EQ(mUi.saveDialogs.size(), 2u);
            EXPECT_EQ(mUi.saveDialogs[1].startPath, path(QString::fromLatin1(c.existing)));
            EXPECT_EQ(fileBytes(path(QString::fromLatin1(c.existing))), kept);
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(mDoc.DSL_documentName(), path(QString::fromLatin1(c.written)));
            EXPECT_NE(fileBytes(path(QString::fromLatin1(c.written))), kept);
            // A replaced file is listed once. For "v1.5" the save adds a second name, so v1.TKD
            // and v1.5.TKD are both expected.
            if (QString::fromLatin1(c.written) != expected.front())
                expected << QString::fromLatin1(c.written);
        }
        QStringList files = QDir(mDir.path()).entryList(QDir::Files);
        // Both lists are sorted the same way, since a folder listing and the order built above
        // need not agree.
        files.sort();
        expected.sort();
        EXPECT_EQ(files, expected);
    }
}

TEST_F(DocuSaveLoadTest, SaveReusesTheFileAndSaveAsAlwaysAsks) {
    answerSave(QStringLiteral("doc"));
    ASSERT_EQ(mDoc.DSL_save(nullptr, 0), 0);
    EXPECT_TRUE(mDoc.DSL_documentHasFile());

    mDoc.content = "second";
    mDoc.DSL_setDocumentDirty(true);
    EXPECT_EQ(mDoc.DSL_save(nullptr, 0), 0);
    EXPECT_EQ(mUi.saveDialogs.size(), 1u) << "no dialog for a bound document";
    EXPECT_FALSE(mDoc.DSL_documentDirty());

    // No answer is queued, so the dialog is cancelled. Name and binding must survive that, and the
    // plain save below writes doc.TKD again without asking.
    EXPECT_EQ(mDoc.DSL_saveAs(nullptr, 0), TDocuSaveLoad::kCancelled);
    EXPECT_EQ(mUi.saveDialogs.size(), 2u);
    EXPECT_EQ(mUi.saveDialogs[1].selectedFilter, kEditorFilter) << "the last filter is preselected";
    EXPECT_TRUE(mDoc.DSL_documentHasFile());
    mDoc.content = "third";
    EXPECT_EQ(mDoc.DSL_save(nullptr, 0), 0);
    EXPECT_EQ(mUi.saveDialogs.size(), 2u);
    EXPECT_EQ(mDoc.DSL_documentName(), path("doc.TKD"));

    answerSave(QStringLiteral("other"), kConsoleFilter);
    EXPECT_EQ(mDoc.DSL_saveAs(nullptr, 0), 0);
    EXPECT_EQ(mDoc.DSL_documentName(), path("other.K9R"));
    EXPECT_EQ(mDoc.savedKind, 1);
}

TEST_F(DocuSaveLoadTest, QuestionAnswersDecideDirtyAndBindingAfterACancelledOpen) {
    // No, then cancel: dirty and unbound.
    answerSave(QStringLiteral("doc"));
    ASSERT_EQ(mDoc.DSL_save(nullptr, 0), 0);
    mDoc.DSL_setDocumentDirty(true);
    // No gives up the file even though the open is then cancelled: the changes stay, but the next
    // save has to ask for a name.
    mUi.boxAnswers.push_back(QMessageBox::No);
    EXPECT_EQ(mDoc.DSL_load(nullptr, 0), TDocuSaveLoad::kCancelled);
    ASSERT_EQ(mUi.boxes.size(), 1u);
    EXPECT_EQ(mUi.boxes[0].icon, QMessageBox::Question);
    EXPECT_EQ(mUi.boxes[0].text, "Save changes to " + path("doc.TKD") + "?");
    EXPECT_EQ(mUi.boxes[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(mUi.boxes[0].defaultButton, QMessageBox::Yes);
    EXPECT_EQ(mUi.boxes[0].escapeButton, QMessageBox::Cancel);
    EXPECT_TRUE(mDoc.DSL_documentDirty());
    EXPECT_FALSE(mDoc.DSL_documentHasFile());

    // Yes (a save under a new name), then cancel: clean and bound.
    mUi.boxAnswers.push_back(QMessageBox::Yes);
    // Needed because the No above unbound the document, so the save started by Yes opens a dialog.
    answerSave(QStringLiteral("kept"));
    EXPECT_EQ(mDoc.DSL_load(nullptr, 0), TDocuSaveLoad::kCancelled);
    EXPECT_FALSE(mDoc.DSL_documentDirty());
    EXPECT_TRUE(mDoc.DSL_documentHasFile());
    EXPECT_EQ(mDoc.DSL_documentName(), path("kept.TKD"));

    // Cancel in the question: nothing opens.
    mDoc.DSL_setDocumentDirty(true);
    mUi.boxAnswers.push_back(QMessageBox::Cancel);
    EXPECT_EQ(mDoc.DSL_load(nullptr, 0), TDocuSaveLoad::kCancelled);
    // Both come from the two loads above; the cancelled question adds none.
    EXPECT_EQ(mUi.openDialogs.size(), 2u);
}

// The question names a document only once it has a file: an unnamed one (or one let go of its
// file by a No) is asked about as the main window asks, never by a made-up "Untitled" name.
TEST_F(DocuSaveLoadTest, TheSaveQuestionNamesOnlyADocumentThatHasAFile) {
    const QString unnamed = QStringLiteral("Save changes to a file ?");
    // Marks the document dirty each time, because a clean one raises no question. The result of
    // the discard is ignored, as only the wording is compared.
    const auto ask = [&](QMessageBox::StandardButton answer) {
        mDoc.DSL_setDocumentDirty(true);
        mUi.boxAnswers.push_back(answer);
        mDoc.DSL_discardCurrentDocument(nullptr, 0);
        return mUi.boxes.back().text;
    };
    EXPECT_EQ(ask(QMessageBox::No), unnamed);
    mDoc.DSL_newSession();
    EXPECT_EQ(ask(QMessageBox::Cancel), unnamed);

    answerSave(QStringLiteral("doc"));
    ASSERT_EQ(mDoc.DSL_save(nullptr, 0), 0);
    // Asking used up no untitled name: the first save proposes the first.
    EXPECT_EQ(mUi.saveDialogs[0].startPath, mDir.path() + "/Untitled 1");
    EXPECT_EQ(ask(QMessageBox::No), "Save changes to " + path("doc.TKD") + "?");
    EXPECT_EQ(ask(QMessageBox::Cancel), unnamed);
}

TEST_F(DocuSaveLoadTest, LoadReadsTheChosenKindAndBindsTheDocument) {
    writeDocumentFile(path("console.K9R"), 1, "from file");
    answerOpen(QStringLiteral("console.K9R"), kConsoleFilter);
    // Kept clean so that no question comes before the open dialog.
    mDoc.DSL_setDocumentDirty(false);
    EXPECT_EQ(mDoc.DSL_load(nullptr, 0), 0);
    EXPECT_EQ(mDoc.loadedKind, 1);
    EXPECT_EQ(mDoc.content, "from file");
    EXPECT_FALSE(mDoc.DSL_documentDirty());
    EXPECT_TRUE(mDoc.DSL_documentHasFile());
    EXPECT_EQ(mDoc.DSL_documentName(), path("console.K9R"));
    EXPECT_EQ(mDoc.lastSelectedFilter(), kConsoleFilter);
}

// Open opens the file named, whichever filter was chosen: its extension, in either case, gives its
// kind; a name without one of the kinds' extensions is refused, and a missing file is named as typed.
TEST_F(DocuSaveLoadTest, OpenOpensTheFileNamedWhateverTheFilter) {
    // The name s6 exists in both kinds with different bodies, so opening the wrong one of the pair
    // would show in the content.
    writeDocumentFile(path("s6.K9R"), 1, "console");
    writeDocumentFile(path("s6.TKD"), 0, "editor");
    writeDocumentFile(path("lower.tkd"), 0, "lower");
    writeDocumentFile(path("notes.txt"), 0, "text");
    // A pipe or a folder under a document's name is no document: it is refused, never waited on.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo.TKD")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(mDir.path()).mkdir("folder.K9R"));
    struct Case {
        const char* name;
        QString filter;
        int kind; // -1: refused
        QByteArray content;
        QString message;
    };
    const Case cases[] = {
        {"s6.K9R", kEditorFilter, 1, "console", {}},
        {"s6.TKD", kConsoleFilter, 0, "editor", {}},
        {"lower.tkd", kEditorFilter, 0, "lower", {}},
        {"rand.K9R", kEditorFilter, -1, {}, "Could not open '" + path("rand.K9R") + "' for reading: "},
        {"notes.txt",
         kEditorFilter,
         -1,
         {},
         "Could not open '" + path("notes.txt") + "': only files ending in .TKD or .K9R can be opened here."},
        {"fifo.TKD",
         kEditorFilter,
         -1,
         {},
         "Could not open '" + path("fifo.TKD") + "': it is not a regular file."},
        {"folder.K9R",
         kEditorFilter,
         -1,
         {},
         "Could not open '" + path("folder.K9R") + "': it is not a regular file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mUi.boxes.clear();
        // Content and kind are reset so that a value left by the previous row cannot satisfy the
        // checks of this one.
        mDoc.content = "initial";
        mDoc.loadedKind = -1;
        answerOpen(QString::fromLatin1(c.name), c.filter);
        const HRESULT result = mDoc.DSL_load(nullptr, 0);
        if (c.kind < 0) {
            EXPECT_EQ(result, kE_FAIL);
            ASSERT_EQ(mUi.boxes.size(), 1u);
            // Compares just the beginning, because the message for a missing file goes on with a
            // reason that the table does not spell out.
            EXPECT_TRUE(mUi.boxes[0].text.startsWith(c.message)) << qPrintable(mUi.boxes[0].text);
            EXPECT_EQ(mDoc.content, "initial");
            continue;
        }
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(mUi.boxes.empty());
        EXPECT_EQ(mDoc.loadedKind, c.kind);
        EXPECT_EQ(mDoc.content, c.content);
        EXPECT_EQ(mDoc.DSL_documentName(), path(QString::fromLatin1(c.name)));
        EXPECT_EQ(mDoc.lastSelectedFilter(), c.kind == 0 ? kEditorFilter : kConsoleFilter);
    }
}

// Save writes the file that was opened, under its own name, in the kind it was opened as.
TEST_F(DocuSaveLoadTest, SaveWritesTheOpenedFileUnderItsOwnName) {
    const QString files[] = {"lower.tkd", "s6.K9R"};
    writeDocumentFile(path(files[0]), 0, "lower");
    writeDocumentFile(path(files[1]), 1, "console");
    for (const QString& name : files) {
        SCOPED_TRACE(qPrintable(name));
        // The editor filter is answered for both files, so for s6.K9R the kind must come from the
        // name and stay 1 through the save.
        answerOpen(name, kEditorFilter);
        ASSERT_EQ(mDoc.DSL_load(nullptr, 0), 0);
        const int kind = mDoc.loadedKind;
        mDoc.content = "edited " + name.toLatin1();
        mDoc.DSL_setDocumentDirty(true);
        EXPECT_EQ(mDoc.DSL_save(nullptr, 0), 0);
        EXPECT_EQ(mDoc.savedKind, kind);
        // Emptied so that the text compared below must have come from the disk. The save left the
        // document clean, so the second load asks nothing.
        mDoc.content.clear();
        answerOpen(name, kEditorFilter);
        ASSERT_EQ(mDoc.DSL_load(nullptr, 0), 0);
        EXPECT_EQ(mDoc.content, "edited " + name.toLatin1());
    }
    EXPECT_EQ(QDir(mDir.path()).entryList(QDir::Files, QDir::Name), (QStringList{"lower.tkd", "s6.K9R"}));
}

TEST_F(DocuSaveLoadTest, FailedLoadTestLeavesTheDocumentAsItWas) {
    writeDocumentFile(path("doc.TKD"), 0, "from file");
    mDoc.DSL_setDocumentDirty(true);
    mUi.boxAnswers.push_back(QMessageBox::No);
    answerOpen(QStringLiteral("doc.TKD"));
    // The load test comes before anything is erased. Its refusal must return this same code and
    // leave the content, and the dirty flag despite the No, as they were.
    mDoc.testResult = 0x1234;
    EXPECT_EQ(mDoc.DSL_load(nullptr, 0), 0x1234);
    EXPECT_EQ(mDoc.content, "initial");
    EXPECT_EQ(mDoc.erased, 0);
    EXPECT_TRUE(mDoc.DSL_documentDirty());
}

TEST_F(DocuSaveLoadTest, FailedBodyReadRestoresTheDocument) {
    answerSave(QStringLiteral("mine"));
    ASSERT_EQ(mDoc.DSL_save(nullptr, 0), 0);
    mDoc.content = "edited";
    mDoc.DSL_setDocumentDirty(true);
    writeDocumentFile(path("damaged.TKD"), 0, "from file");

    mUi.boxAnswers.push_back(QMessageBox::Yes); // saves "edited" into mine.TKD first
    answerOpen(QStringLiteral("damaged.TKD"));
    mDoc.content = "edited";
    // One failure: reading damaged.TKD leaves "partial" in the document, then the restore succeeds
    // and brings "edited" back.
    mDoc.failingLoads = 1;
    EXPECT_EQ(mDoc.DSL_load(nullptr, 0), kE_FAIL);
    EXPECT_EQ(mDoc.content, "edited");
    // Clean, because the Yes had just saved these changes to mine.TKD.
    EXPECT_FALSE(mDoc.DSL_documentDirty());
    EXPECT_TRUE(mDoc.DSL_documentHasFile());
    EXPECT_EQ(mDoc.DSL_documentName(), path("mine.TKD"));

    // When the document cannot even be restored it counts as changed and unbound.
    answerOpen(QStringLiteral("damaged.TKD"));
    // Now the restore fails as well and "partial" stays. Being unbound, the document cannot
    // replace the good mine.TKD through a plain save without a dialog.
    mDoc.failingLoads = 2;
    EXPECT_EQ(mDoc.DSL_load(nullptr, 0), kE_FAIL);
    EXPECT_TRUE(mDoc.DSL_documentDirty());
    EXPECT_FALSE(mDoc.DSL_documentHasFile());
}

TEST_F(DocuSaveLoadTest, FailedBodyWriteLeavesTheOldFileByteForByte) {
    answerSave(QStringLiteral("doc"));
    ASSERT_EQ(mDoc.DSL_save(nullptr, 0), 0);
    const QByteArray before = fileBytes(path("doc.TKD"));
    // An unreadable file also gives an empty array, and two empty arrays would compare as equal
    // below.
    ASSERT_FALSE(before.isEmpty());

    mDoc.content = "changed";
    // The writer puts one word on the stream before it fails, so an unchanged file shows that the
    // broken body never reached doc.TKD.
    mDoc.saveResult = 0x4321;
    EXPECT_EQ(mDoc.DSL_save(nullptr, 0), 0x4321);
    EXPECT_EQ(fileBytes(path("doc.TKD")), before);
    EXPECT_TRUE(mDoc.DSL_documentDirty());
    EXPECT_FALSE(mDoc.DSL_documentHasFile());
    EXPECT_TRUE(mUi.boxes.empty()) << "the writer reports its own failure";
    EXPECT_EQ(QDir(mDir.path()).entryList(QDir::Files), QStringList{"doc.TKD"}) << "no temporary file left";
}

// A folder in which nothing can be created while the object lives: read-only for a normal user,
// immutable for the superuser, whom permissions do not bind.
class LockedFolder {
public:
    explicit LockedFolder(const QString& path) : m_path(path) {
        if (geteuid() != 0) {
            // Without write permission on the folder no entry can be added, renamed or removed,
            // while the files in it can still be listed and read.
            m_locked = QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            return;
        }
        // Remembered apart from m_locked, because the destructor has to know which of the two
        // locks to undo.
        m_immutable = setImmutable(true);
        m_locked = m_immutable;
    }
    // Has to run before the temporary folder is cleaned up, since either lock would keep the files
    // inside from being removed.
    ~LockedFolder() {
        if (m_immutable)
            setImmutable(false);
        else
            QFile::setPermissions(m_path,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // False when the lock could not be set, for example on a file system without such flags; the
    // test is then skipped.
    bool locked() const { return m_locked; }

private:
    // Reads the flags, changes one bit and writes them back, so the folder's other attributes
    // survive: 0x80000 becomes 0x80010 when switched on and 0x80000 again when switched off.
    // Returns false if the folder cannot be opened or either request is refused.
    bool setImmutable(bool on) {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QString m_path;
    bool m_locked = false;
    bool m_immutable = false;
};

TEST_F(DocuSaveLoadTest, UnwritableTargetLeavesTheOldFileAndSaysSo) {
    const QString folder = path("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    writeDocumentFile(folder + "/doc.TKD", 0, "old");
    const QByteArray before = fileBytes(folder + "/doc.TKD");
    {
        // The block ends the lock before the folder is checked and cleaned up. The skip returns
        // from inside it, and the destructor still runs.
        LockedFolder lock(folder);
        if (!lock.locked())
            GTEST_SKIP() << "this file system cannot lock a folder";
        mUi.saveAnswers.push_back({folder + "/doc", kEditorFilter});
        mUi.boxAnswers.push_back(QMessageBox::Yes); // replace it
        // For a normal user doc.TKD itself stays writable and only the folder is locked, so the
        // failure shows that a save needs to create something beside the old file.
        EXPECT_EQ(mDoc.DSL_save(nullptr, 0), kE_FAIL);
    }
    EXPECT_EQ(fileBytes(folder + "/doc.TKD"), before);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"doc.TKD"});
    // The first box is the question about replacing the file, the second the error.
    ASSERT_EQ(mUi.boxes.size(), 2u);
    EXPECT_EQ(mUi.boxes[1].icon, QMessageBox::Critical);
    EXPECT_EQ(mUi.boxes[1].title, "K9RX V3 Editor");
    EXPECT_TRUE(mUi.boxes[1].text.startsWith("Could not open '" + folder + "/doc.TKD' for writing: "));
    EXPECT_FALSE(mDoc.DSL_documentHasFile());
}

TEST_F(DocuSaveLoadTest, UnreadableFileIsReportedWithTheModuleName) {
    answerOpen(QStringLiteral("absent.TKD"));
    EXPECT_EQ(mDoc.DSL_load(nullptr, 0), kE_FAIL);
    ASSERT_EQ(mUi.boxes.size(), 1u);
    EXPECT_EQ(mUi.boxes[0].title, "K9RX V3 Editor");
    EXPECT_FALSE(mUi.boxes[0].hadParent);
    EXPECT_TRUE(mUi.boxes[0].text.startsWith("Could not open '" + path("absent.TKD") + "' for reading: "));
    EXPECT_EQ(mDoc.erased, 0);

    mDoc.DSL_setDocumentDirty(true);
    // No answer is queued, so the box ends as if escaped, which here means Cancel.
    EXPECT_EQ(mDoc.DSL_discardCurrentDocument(nullptr, 0), TDocuSaveLoad::kCancelled); // escape
    ASSERT_EQ(mUi.boxes.size(), 2u);
    // Without a parent window or a document kind the question has a general caption, while the
    // error box above carries the module name.
    EXPECT_EQ(mUi.boxes[1].title, "Save Changes...");
}

TEST_F(DocuSaveLoadTest, OpenPopupIsClosedBeforeTheQuestion) {
    // An open popup grabs mouse and keyboard, so a question shown while it is up might get no
    // input.
    QWidget popup(nullptr, Qt::Popup);
    popup.show();
    // Makes sure the popup really is the active one; otherwise the test could pass without closing
    // anything.
    ASSERT_EQ(QApplication::activePopupWidget(), &popup);
    mDoc.DSL_setDocumentDirty(true);
    mUi.boxAnswers.push_back(QMessageBox::No);
    EXPECT_EQ(mDoc.DSL_discardCurrentDocument(nullptr, 0), 0);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(mUi.boxes.size(), 1u);
    // A plain discard answered with No leaves the document clean; in a load that is then cancelled
    // it ends up dirty again.
    EXPECT_FALSE(mDoc.DSL_documentDirty());
}

TEST_F(DocuSaveLoadTest, CaptionsFollowTheParentWindowAndTheDocumentKind) {
    struct KindDocument : TestDocument {
        QString DSL_documentKind() const override { return QStringLiteral("Scene"); }
    } doc;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Library"));
    // The child is passed instead of the window, so the title has to come from the top-level
    // window around it: "Library" and "Scene" give "Library - Scene".
    QWidget child(&window);
    doc.DSL_setDocumentDirty(true);
    doc.DSL_discardCurrentDocument(&child, 0);
    ASSERT_EQ(mUi.boxes.size(), 1u);
    EXPECT_EQ(mUi.boxes[0].title, "Library - Scene");
    EXPECT_TRUE(mUi.boxes[0].hadParent);
    window.setWindowTitle(QString());
    // The first question was escaped, so the document is still dirty and asks again. With no
    // window title the dash goes too.
    doc.DSL_discardCurrentDocument(&child, 0);
    EXPECT_EQ(mUi.boxes[1].title, "Scene");
}

TEST_F(DocuSaveLoadTest, DeletedWorkingDirectoryFallsBackToDocuments) {
    const QString gone = path("gone");
    ASSERT_TRUE(QDir().mkpath(gone));
    // A file path is cut back to its folder, and the file itself need not exist.
    mDoc.DSL_setWorkingDirectry(gone + "/file.TKD");
    EXPECT_EQ(mDoc.DSL_getWorkingDirectry(), gone + "/");
    // Removed after it was set, so the folder has to be checked again when it is asked for.
    ASSERT_TRUE(QDir(gone).removeRecursively());
    EXPECT_EQ(mDoc.DSL_getWorkingDirectry(), mDir.path() + "/");

    // A relative path is not taken as a working folder, so the documents folder is the answer
    // again.
    mDoc.DSL_setWorkingDirectry(QStringLiteral("relative/path"));
    EXPECT_EQ(mDoc.DSL_getWorkingDirectry(), mDir.path() + "/");

    mUi.documents = QString(); // the desktop's own lookup
    mDoc.DSL_setWorkingDirectry(gone);
    // The result now depends on the machine, so the home folder or any folder that exists is
    // accepted.
    const QString fallback = mDoc.DSL_getWorkingDirectry();
    EXPECT_TRUE(fallback == QDir::homePath() + "/" || QDir(fallback).exists()) << fallback.toStdString();

    QString p;
    // An empty path gets its slash as well, which turns it into the root folder.
    TDocuSaveLoad::DSL_pathLastCharacterSlash(p);
    EXPECT_EQ(p, "/");
}

} // namespace
