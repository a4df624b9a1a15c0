// The editor document: the editor file and the console file saved, erased and loaded back, the
// whole state in a stream, files refused before anything of the session changes, the question
// about modified library files, a new session, the model type after a load and the
// re-synchronisation that follows a load with the console answering, and the head amp that an
// input-channel recall shows through recalls, a change of model and a reopen.
#include "CLibraryBase.h"
#include "CMarshallDispatcher.h"
#include "CMixerMemory.h"
#include "CSmtDataDecoder.h"
#include "ConsoleFileCodec.h"
#include "ConsoleLoadProgress.h"
#include "DocumentTestSupport.h"
#include "EditorFileSettings.h"
#include "FakePlatformUi.h"
#include "MemAPITask.h"
#include "MemIds.h"
#include "QtTestApp.h"
#include "Screenshot.h"
#include "TLibData.h"
#include "TParamInfo.h"
#include "TRecallController.h"
#include "ToralIMemAPIQObject.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace doctest;

namespace {

// The number of the preference that holds the model type.
constexpr int kModelType = 514;
constexpr unsigned kAllPlanes = ToralIMemAPI::kAllPlanes;
const QString kEditorFilter = QStringLiteral("Editor File( *.TKD)");
const QString kConsoleFilter = QStringLiteral("Console File( *.K9R)");
// The class id expected in services.opened once a load has led to a re-synchronisation.
const QUuid kMasterAddOn(QStringLiteral("{2786BF57-952C-403C-ADDE-93E0F040CC0B}"));

using namespace param::kBackupKeySelect;

class EditorDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        api = std::make_unique<prototest::ProtocolMemAPI>();
        api->setProtocolClock(clock);
        // Set before the association, so the memory finds a model type in the preferences from the
        // start.
        prefs.setProperty(kModelType, 0);
        api->MAPI_associate(&port, &prefs, 0, &services);
        // The image of an untouched memory; tests compare against it to prove that fill changed
        // something.
        fresh = image();
    }
    void TearDown() override {
        // Events already posted are delivered while the memory still exists; the second call
        // delivers what its destruction may have left in the queue.
        QCoreApplication::sendPostedEvents();
        api.reset();
        QCoreApplication::sendPostedEvents();
    }

    ToralIMemAPIQObject& doc() { return *api->qobject(); }
    // Every stored entry and block of the memory, as the console file holds them.
    QByteArray image() {
        QByteArray bytes;
        // EXPECT, because GoogleTest's ASSERT macros cannot be used in a function that returns a
        // value. After a failure the test goes on with whatever bytes there are.
        EXPECT_EQ(ConsoleFileCodec(*api).save(&bytes), 0);
        return bytes;
    }
    // The three selections are stored behind the image in an editor file, so image() does not
    // stand in for them and they are compared separately.
    struct Selections {
        int unit, channel, geq;
        bool operator==(const Selections& o) const {
            return unit == o.unit && channel == o.channel && geq == o.geq;
        }
    };
    Selections selections() {
        // The effect unit has its own getter; channel and GEQ are read from the key select
        // element, the same places fill writes.
        return {api->MAPI_selectedEffectUnit(nullptr),
                api->MAPI_getIndParam(elem::kBackupKeySelect, kKeySelectSelCh, 0, false, nullptr),
                api->MAPI_getIndParam(elem::kBackupKeySelect, kKeySelectGEQ, 0, false, nullptr)};
    }
    // A scene stored, a stored block changed, the three selections moved and a window state.
    void fill(int scene, int unit, int channel, int geq, const QString& windows) {
        // The library states the size of an entry, which sizes the buffer for the read and the
        // store. An ASSERT that fails here leaves fill alone; the calling test continues.
        IMemAPI::TLibData info;
        ASSERT_EQ(api->MAPI_getLibInfo(0, 1, nullptr, &info, false, 0), 0);
        std::vector<std::uint8_t> current(info.dataSize);
        ASSERT_EQ(api->MAPI_getLibData(false, 0, 512, 0, current.data(), int(current.size()), nullptr), 0);
        // The current data just read is stored under the number scene, so calls with different
        // scenes fill different entries.
        ASSERT_EQ(api->MAPI_setLibData(0, short(scene), 0, current.data(), int(current.size()), true), 0);
        ASSERT_EQ(api->MAPI_setCurrentEffectUnit(unit), 0);
        api->MAPI_setIndParam(elem::kBackupKeySelect, kKeySelectSelCh, 0, channel, kAllPlanes,
                              IMemAPI::eNoPostAction);
        api->MAPI_setIndParam(elem::kBackupKeySelect, kKeySelectGEQ, 0, geq, kAllPlanes,
                              IMemAPI::eNoPostAction);
        services.windowState = windows;
        // An ordinary parameter: the document becomes dirty.
        api->MAPI_setIndParam(elem::kInputFader, 0, 12, 100 + scene, kAllPlanes, IMemAPI::eNoPostAction);
        // Posted notifications are delivered here, so the caller sees the document after its
        // changes have been handled.
        QCoreApplication::sendPostedEvents();
    }
    QString saveAs(const QString& name, const QString& filter) {
        // The file answer must be queued before the call that shows the dialog. The document's own
        // name is returned, since the chosen name has no extension: "show" becomes "show.TKD".
        ui.saveAnswers.push_back({folder.filePath(name), filter});
        EXPECT_EQ(doc().DSL_saveAs(nullptr, 0), 0);
        return doc().DSL_documentName();
    }
    HRESULT open(const QString& path, const QString& filter) {
        // The result is handed back unchecked, as some tests expect a refusal. With unsaved
        // changes the caller must also queue an answer to the question about them.
        ui.openAnswers.push_back({path, filter});
        return doc().DSL_load(nullptr, 0);
    }
    static QByteArray read(const QString& path) {
        QFile file(path);
        // A file that cannot be opened reads as empty, just like an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = folder.filePath(name);
        // An existing file of that name is replaced. The bytes are flushed when the QFile goes out
        // of scope, before the caller opens the path.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    static bool ownerOnly(const QString& path) {
        // Looks at the read and write bits of group and others; the execute bits are not part of
        // the answer.
        return (QFileInfo(path).permissions() &
                (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther)) == 0;
    }

    QTemporaryDir folder;
    FakePlatformUi ui;
    // Declared after ui, which it points to, so it is destroyed before it.
    ScopedPlatformUi scope{&ui};
    CMarshallDispatcher dispatcher;
    prototest::RecordingPort port;
    RecordPrefs prefs;
    RecordingServices services;
    // Shared with the memory; the test keeps its own hold to move the time and count waiting
    // calls.
    std::shared_ptr<ScheduledClock> clock = std::make_shared<ScheduledClock>();
    std::unique_ptr<prototest::ProtocolMemAPI> api;
    QByteArray fresh;
};

// One session is saved, a second one laid over it, and the first loaded back. Image, selections,
// windows and preferences are compared one by one because they are separate parts of the file.
TEST_F(EditorDocumentTest, AnEditorFileBringsBackTheWholeSession) {
    fill(7, 2, 5, 3, QStringLiteral("mixer and master"));
    prefs.setProperty(600, QStringLiteral("kept"));
    const QByteArray before = image();
    // Without a difference from the fresh memory, the comparison after the load would prove
    // nothing.
    ASSERT_NE(before, fresh);
    const Selections chosen = selections();
    const QString path = saveAs(QStringLiteral("show"), kEditorFilter);
    EXPECT_TRUE(path.endsWith(QStringLiteral("show.TKD")));
    EXPECT_TRUE(ownerOnly(path));
    EXPECT_FALSE(doc().DSL_documentDirty());
    // A save to a file writes the preferences with mode 0; a save to a stream uses mode 1.
    EXPECT_EQ(prefs.lastWriteMode, 0);

    // All parts get other values, so that anything the load fails to restore shows up.
    fill(9, 0, 1, 1, QStringLiteral("other windows"));
    prefs.setProperty(600, QStringLiteral("changed"));
    // The second fill left unsaved changes; No discards them and lets the load go on.
    ui.boxAnswers.push_back(QMessageBox::No);
    ASSERT_EQ(open(path, kEditorFilter), 0);
    EXPECT_EQ(image(), before);
    EXPECT_EQ(selections(), chosen);
    EXPECT_EQ(services.windowState, QStringLiteral("mixer and master"));
    EXPECT_EQ(prefs.getProperty(600).toString(), QStringLiteral("kept"));
    // The document takes the name of the file it was loaded from.
    EXPECT_EQ(doc().DSL_documentName(), path);
    EXPECT_TRUE(doc().DSL_documentHasFile());
    EXPECT_FALSE(doc().DSL_documentDirty());
    // The load erased the session first: the windows were closed.
    EXPECT_EQ(services.closed, 1);
}

TEST_F(EditorDocumentTest, AConsoleFileBringsBackEveryEntryAndBlock) {
    fill(4, 1, 2, 2, QString());
    const QByteArray before = image();
    const QString path = saveAs(QStringLiteral("desk"), kConsoleFilter);
    ASSERT_TRUE(path.endsWith(QStringLiteral("desk.K9R")));
    EXPECT_TRUE(ownerOnly(path));
    // The console file is the bare image, byte for byte; the editor file puts a version record and
    // a length in front and more parts behind.
    EXPECT_EQ(read(path), before);

    fill(11, 0, 0, 0, QString());
    ui.boxAnswers.push_back(QMessageBox::No);
    ASSERT_EQ(open(path, kConsoleFilter), 0);
    EXPECT_EQ(image(), before);
    // A console file erases into the default windows.
    EXPECT_EQ(services.reopened, 1);
}

TEST_F(EditorDocumentTest, TheWholeStateTravelsThroughAStream) {
    fill(5, 3, 4, 6, QStringLiteral("state"));
    const QByteArray before = image();
    const Selections chosen = selections();
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QDataStream stream(&buffer);
        ASSERT_EQ(api->MAPI_saveViaStream(stream), 0);
    }
    // Mode 1 marks the stream; saving to an editor file gives 0.
    EXPECT_EQ(prefs.lastWriteMode, 1);
    // Gives the document a file name, so that the checks below can show the stream load taking it
    // away again.
    saveAs(QStringLiteral("named"), kEditorFilter);
    fill(12, 0, 0, 0, QStringLiteral("none"));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    ASSERT_EQ(api->MAPI_loadViaStream(stream), 0);
    EXPECT_EQ(image(), before);
    EXPECT_EQ(selections(), chosen);
    EXPECT_EQ(services.windowState, QStringLiteral("state"));
    EXPECT_FALSE(doc().DSL_documentHasFile());
    EXPECT_FALSE(doc().DSL_documentDirty());
    // A state from a stream belongs to no file, so the document is named as an unsaved one.
    EXPECT_TRUE(doc().DSL_documentName().startsWith(QStringLiteral("Untitled")));
}

// A damaged or foreign file: the answer, and the session untouched.
struct Damage {
    // Also used as the file's name in the temporary folder and as the trace text, so a failure
    // tells which damage it was.
    std::string name;
    // Gets its own copy of the good editor file and the length of the image inside it. Console
    // file cases cut their bytes out of that same file.
    std::function<QByteArray(QByteArray file, int imageLength)> make;
    HRESULT expected;
    // Chooses the extension, .K9R or .TKD, and the filter the file is opened with.
    bool consoleFile;
    // The start of the cause the load names; empty: none beyond the result code.
    std::string cause = std::string();
};

// The window state and the settings record the good file ends with.
int windowStateLength() {
    // Measured by writing the state through the same service as the save does. The text must be
    // the one the damage test sets before saving its good file; another length would shift the
    // cuts counted from the end.
    RecordingServices services;
    services.windowState = QStringLiteral("w1");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    // The encoding of a QVariant depends on the stream version, so the length is right only with
    // the version used for documents.
    stream.setVersion(NS_Utilities::TDocuSaveLoad::kStreamVersion);
    services.CS_saveViaStream(stream);
    // The distance from the end of the file back to the first byte of the window state.
    return bytes.size() + EditorFileSettings::recordLength();
}

// Offsets in an editor file: the version record takes 66 bytes, the image length 4.
constexpr int kImageStart = 70;

QByteArray be32(quint32 v) {
    // Most significant byte first, the default order of QDataStream: be32(7) gives 00 00 00 07.
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (24 - 8 * i));
    return b;
}

QByteArray withVersion(QByteArray file, const char* version) {
    // Overwrites the low bytes of four 16-bit characters, at offsets 25, 27, 29 and 31. The high
    // bytes stay, so version must have four plain ASCII characters.
    for (int i = 0; i < 4; ++i)
        file[8 + 2 * 8 + 2 * i + 1] = version[i];
    return file;
}

const char* const kTooShort = "The file is too short";
const char* const kDamaged = "The file is damaged";

// The settings record at the end of an editor file.
QByteArray settingsDamaged(QByteArray f, int at, const QByteArray& bytes) {
    // The position at counts from the start of the settings record. As many bytes are removed as
    // inserted, so the file keeps its length.
    return f.replace(f.size() - EditorFileSettings::recordLength() + at, bytes.size(), bytes);
}

// The console image of an editor file, cut to a share of its length.
QByteArray consoleCut(const QByteArray& f, int n, int share, int of) {
    // For an image of 4000 bytes, 2 of 5 keeps 1600, and 1 of n / 40, that is 1 of 100, keeps 40.
    // The product is taken in 64 bits so that a large image cannot overflow it.
    return f.mid(kImageStart, n).left(int(qint64(n) * share / of));
}

// The image with its first data record's type byte damaged.
QByteArray damagedBlock(QByteArray image) {
    CSmtDataDecoder decoder;
    std::uint8_t name[32];
    // An image the decoder does not accept comes back unchanged, without the damage.
    if (!decoder.Start(name, image.constData(), std::uint64_t(image.size()), 0, nullptr))
        return image;
    const std::uint8_t* data = decoder.GetData(nullptr, nullptr, nullptr);
    if (!data)
        return image;
    // The decoder's pointer lies inside the image, so subtracting the start gives an offset; the
    // record header is the 8 bytes before the data. The offset is worked out before the write
    // below, which may give the array new storage and leave the pointer behind.
    const int header = int(data - reinterpret_cast<const std::uint8_t*>(image.constData())) - 8;
    image[header] = char(0x7E);
    return image;
}

// Roughly in the order of the file: version record, image length, image, three selections of 4
// bytes, preferences, window state, settings record. With an image of n bytes the selections end
// at kImageStart + n + 12. A cut at n + 20 thus leaves the preferences their count and first
// number, but no value.
const Damage kDamages[] = {
    {"empty", [](QByteArray, int) { return QByteArray(); }, kE_FAIL, false},
    {"newer version", [](QByteArray f, int) { return withVersion(f, "5.51"); }, -9, false},
    {"another program", [](QByteArray f, int) { return f.replace(kImageStart - 6, 2, QByteArray("\0Y", 2)); },
     -7, false},
    {"not a string", [](QByteArray f, int) { return f.replace(3, 1, "\x0a"); }, -7, false},
    {"length beyond the file",
     [](QByteArray f, int n) {
         // States one byte more than the image has, so the length would take in the first byte of
         // the effect unit.
         const quint32 more = quint32(n) + 1;
         for (int i = 0; i < 4; ++i)
             f[66 + i] = char(more >> (24 - 8 * i));
         return f;
     },
     kE_FAIL, false},
    {"corrupt container", [](QByteArray f, int) { return f.replace(kImageStart, 4, "XXXX"); }, -7, false},
    {"ends after the version record", [](QByteArray f, int) { return f.left(66); }, kE_FAIL, false},
    {"ends after the length", [](QByteArray f, int) { return f.left(kImageStart); }, kE_FAIL, false},
    {"ends after the image", [](QByteArray f, int n) { return f.left(kImageStart + n); }, kE_FAIL, false,
     kTooShort},
    {"ends inside the image", [](QByteArray f, int n) { return f.left(kImageStart + n / 2); }, kE_FAIL, false,
     kTooShort},
    {"a damaged block in the image",
     [](QByteArray f, int n) { return f.replace(kImageStart, n, damagedBlock(f.mid(kImageStart, n))); },
     kE_FAIL, false, kDamaged},
    {"ends after the effect unit", [](QByteArray f, int n) { return f.left(kImageStart + n + 4); }, kE_FAIL,
     false},
    {"ends after the channel", [](QByteArray f, int n) { return f.left(kImageStart + n + 8); }, kE_FAIL,
     false},
    {"ends after the selections", [](QByteArray f, int n) { return f.left(kImageStart + n + 12); }, kE_FAIL,
     false},
    {"ends inside the preferences", [](QByteArray f, int n) { return f.left(kImageStart + n + 20); }, kE_FAIL,
     false},
    {"ends after the preferences", [](QByteArray f, int) { return f.left(f.size() - windowStateLength()); },
     kE_FAIL, false},
    // A preference value stating a length beyond the file, the window state whole behind it.
    {"a preference text beyond the file",
     [](QByteArray f, int n) {
         // A record of one pair in the form RecordPrefs writes: count 1, number 7, then a value
         // stating the length 0x7FFFFFFE. It starts behind the three selections, and the intact
         // end of the file follows it.
         return f.left(kImageStart + n + 12) + be32(1) + be32(7) + be32(3) + be32(0x7FFFFFFE) +
                f.right(windowStateLength());
     },
     kE_FAIL, false},
    {"a preference bit array beyond the file",
     [](QByteArray f, int n) {
         // The same one-pair record, this time with the largest length 32 bits can state.
         return f.left(kImageStart + n + 12) + be32(1) + be32(7) + be32(30) + be32(0xFFFFFFFF) +
                f.right(windowStateLength());
     },
     kE_FAIL, false},
    {"an empty console file", [](QByteArray, int) { return QByteArray(); }, kE_FAIL, true},
    {"a user key file as console file",
     [](QByteArray f, int n) {
         QByteArray console = f.mid(kImageStart, n);
         // Byte 10 of the top record, the same place in a record where recordDamages finds a
         // category. The container itself stays readable, so the answer is -7 and not the general
         // failure.
         console[10] = 4;
         return console;
     },
     -7, true},
    // A console file cut short anywhere, from its head to its last byte, or with a damaged block.
    {"a console file's head", [](QByteArray f, int n) { return consoleCut(f, n, 1, n / 40); }, kE_FAIL, true,
     kTooShort},
    {"a fifth of a console file", [](QByteArray f, int n) { return consoleCut(f, n, 1, 5); }, kE_FAIL, true,
     kTooShort},
    {"two fifths of a console file", [](QByteArray f, int n) { return consoleCut(f, n, 2, 5); }, kE_FAIL,
     true, kTooShort},
    {"a console file but its last byte", [](QByteArray f, int n) { return f.mid(kImageStart, n - 1); },
     kE_FAIL, true, kTooShort},
    {"a console file with a damaged block",
     [](QByteArray f, int n) { return damagedBlock(f.mid(kImageStart, n)); }, kE_FAIL, true, kDamaged},
    // Behind the preferences: the window state and the settings record that ends the file.
    {"ends inside the window state",
     [](QByteArray f, int) { return f.left(f.size() - windowStateLength() + 9); }, kE_FAIL, false,
     "The file is too short: its "},
    {"a settings record cut short", [](QByteArray f, int) { return f.left(f.size() - 3); }, kE_FAIL, false,
     kTooShort},
    {"a settings record with its mark damaged", [](QByteArray f, int) { return settingsDamaged(f, 1, "X"); },
     kE_FAIL, false, "The file is damaged: the settings record cannot be read."},
    {"a settings record counting beyond any version",
     [](QByteArray f, int) { return settingsDamaged(f, 4, be32(EditorFileSettings::kMaxEntries + 1)); },
     kE_FAIL, false, kDamaged},
    {"a settings record counting one more",
     [](QByteArray f, int) {
         // The record is 8 bytes of head and 10 for each entry. One of 58 bytes holds 5 entries
         // and is made to state 6, so it ends before the sixth.
         return settingsDamaged(f, 4, be32(quint32(EditorFileSettings::recordLength() - 8) / 10 + 1));
     },
     kE_FAIL, false, kTooShort},
    {"bytes behind the settings record", [](QByteArray f, int) { return f + QByteArray(1, '\0'); }, kE_FAIL,
     false, kDamaged},
};

// The child category records of a console image at offset base of a file: where each starts.
std::vector<int> categoryRecords(const QByteArray& file, int base) {
    // The named top record (8 + 40 bytes), then its table's header and its entries.
    const int table = base + 48;
    // The table header gives the length in bytes, most significant first, and an entry takes 8: a
    // length of 40 means 5 entries.
    const int entries = int(qFromBigEndian<quint32>(file.constData() + table + 4)) / 8;
    std::vector<int> children;
    for (int i = 0; i < entries; ++i)
        children.push_back(base + int(qFromBigEndian<quint32>(file.constData() + table + 8 + 8 * i + 4)));
    return children;
}

// Every category record's category byte, and one byte of every image that holds data, damaged in
// turn: in a console file and in the image inside an editor file.
std::vector<Damage> recordDamages(const QByteArray& editorFile, int imageLength) {
    std::vector<Damage> damages;
    const QByteArray console = editorFile.mid(kImageStart, imageLength);
    for (const bool consoleFile : {true, false}) {
        const QByteArray file = consoleFile ? console : editorFile;
        const int base = consoleFile ? 0 : kImageStart;
        // Makes one case that differs from the good file in a single byte. The lambda kept in the
        // case holds its own copy of the bytes, since file ends with this turn of the loop.
        const auto damaged = [&](std::string name, int at, char byte, const char* cause) {
            QByteArray bytes = file;
            bytes[at] = byte;
            damages.push_back(
                {std::move(name), [bytes](QByteArray, int) { return bytes; }, kE_FAIL, consoleFile, cause});
        };
        for (const int child : categoryRecords(file, base)) {
            // Taken as unsigned, so that a category above 127 is not printed as a negative number.
            const int category = quint8(file[child + 10]);
            // A category the console has no place for, and one it has, but for other data.
            damaged("category " + std::to_string(category) + " made 200", child + 10, char(200),
                    "The file is damaged: ");
            // A record that already has category 70 gets 72 instead; otherwise nothing would be
            // damaged. The case keeps the name "made 70" even then.
            damaged("category " + std::to_string(category) + " made 70", child + 10,
                    char(category == 70 ? 72 : 70), "The file is damaged: ");
            // The number of data records is a 16-bit value in the category's table header, 12
            // bytes into the record.
            const int records = int(qFromBigEndian<quint16>(file.constData() + child + 8 + 4));
            for (int r = 0; r < records; ++r) {
                // The entries start 24 bytes into the category record, 8 bytes each, with the
                // offset in the second half, again counted from the start of the image.
                const int record =
                    base + int(qFromBigEndian<quint32>(file.constData() + child + 24 + 8 * r + 4));
                const int length = int(qFromBigEndian<quint32>(file.constData() + record + 4));
                // A record without data has no byte to flip.
                if (length == 0)
                    continue;
                // The middle byte of the data, behind the 8-byte header: with 100 bytes of data it
                // is record + 58.
                const int at = record + 8 + length / 2;
                // Flipping one bit always gives a different byte, which writing a fixed value
                // would not.
                damaged("category " + std::to_string(category) + " record " + std::to_string(r) + " flipped",
                        at, char(file[at] ^ 0x10), "The file is damaged: ");
            }
        }
    }
    return damages;
}

// A good file is saved, a different session with an undo history is set up, and then damaged
// copies are opened one after another. All share that session, so a refusal that altered anything
// would also show in the cases after it.
TEST_F(EditorDocumentTest, DamagedAndForeignFilesAreRefusedBeforeTheSessionChanges) {
    // Must stay the text used in windowStateLength, which locates the cuts near the end of the
    // file.
    services.windowState = QStringLiteral("w1");
    prefs.setProperty(600, QStringLiteral("abc"));
    const QString good = saveAs(QStringLiteral("good"), kEditorFilter);
    const QByteArray file = read(good);
    const int imageLength = image().size();
    // Confirms the offsets the damages are built on. If the header grew, the test would stop here
    // and not damage the wrong places.
    ASSERT_EQ(file.mid(kImageStart, imageLength), image());

    // Differs from the saved file, so a load that went partly through would be seen in the image
    // or the window state.
    fill(3, 1, 2, 1, QStringLiteral("session"));
    // A history to keep: one step to undo, one to redo.
    for (int value : {101, 102}) {
        TParamInfo change;
        change.element = elem::kInputFader;
        change.channel = 12;
        change.value = value;
        auto* step = new QBuffer;
        step->open(QIODevice::WriteOnly);
        QDataStream out(step);
        // The step has to be in the version TParamInfo streams use, and the buffer is closed
        // before it is handed over.
        out.setVersion(TParamInfo::kStreamVersion);
        TParamInfoWriter(change, &out);
        step->close();
        // The buffer is passed on as a raw pointer, and the test does not delete it.
        ASSERT_EQ(api->MAPI_pushUndoObject(step), 0);
    }
    // Takes back one of the two steps, which leaves something on both the undo and the redo side.
    ASSERT_EQ(api->MAPI_performUndoRedo(true), 0);
    // Delivered before the state is recorded, so late effects of the undo are not taken for
    // effects of a load.
    QCoreApplication::sendPostedEvents();
    const QByteArray before = image();
    const int undo = api->undoStores().undoCount();
    const int redo = api->undoStores().redoCount();
    // The counts are compared later; with an empty history that comparison would hold even if a
    // load cleared it.
    ASSERT_GT(undo, 0);
    ASSERT_GT(redo, 0);
    // Makes the load ask about changes, and gives the dirty mark checked in each turn something to
    // lose.
    doc().DSL_setDocumentDirty(true);
    std::vector<Damage> damages(std::begin(kDamages), std::end(kDamages));
    const std::vector<Damage> records = recordDamages(file, imageLength);
    damages.insert(damages.end(), records.begin(), records.end());
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        const QString path =
            write(QString::fromStdString(damage.name) + (damage.consoleFile ? ".K9R" : ".TKD"),
                  damage.make(file, imageLength));
        // The counters start from zero for each file, so a window closed or opened is tied to the
        // damage that caused it.
        services.closed = 0;
        services.reopened = 0;
        services.opened.clear();
        // The changes are not to be saved: the refused file must still leave them as they were.
        ui.boxAnswers.push_back(QMessageBox::No);
        EXPECT_EQ(open(path, damage.consoleFile ? kConsoleFilter : kEditorFilter), damage.expected);
        if (!damage.cause.empty()) {
            // The table holds just the beginning of the text, because what follows may name the
            // place of the damage.
            EXPECT_TRUE(doc().DSL_loadProblem().startsWith(QString::fromStdString(damage.cause)))
                << qPrintable(doc().DSL_loadProblem());
        }
        // The refused path is remembered as the last one tried, while the document keeps the name
        // of the good file.
        EXPECT_EQ(doc().DSL_lastLoadPath(), path);
        EXPECT_EQ(services.closed, 0);
        EXPECT_EQ(services.reopened, 0);
        EXPECT_TRUE(services.opened.empty());
        EXPECT_EQ(image(), before);
        EXPECT_EQ(api->undoStores().undoCount(), undo);
        EXPECT_EQ(api->undoStores().redoCount(), redo);
        EXPECT_EQ(services.windowState, QStringLiteral("session"));
        EXPECT_EQ(doc().DSL_documentName(), good);
        EXPECT_TRUE(doc().DSL_documentHasFile());
        EXPECT_TRUE(doc().DSL_documentDirty());
    }
}

// The save fails in two ways: while the contents are being written, with a good file already at
// the path, and because the target folder does not exist.
TEST_F(EditorDocumentTest, AFailedSaveLeavesTheFileAsItWas) {
    const QString path = saveAs(QStringLiteral("kept"), kEditorFilter);
    const QByteArray first = read(path);
    fill(6, 1, 1, 1, QStringLiteral("later"));
    prefs.failWriting = true;
    EXPECT_EQ(doc().DSL_save(nullptr, 0), kE_FAIL);
    EXPECT_EQ(read(path), first);
    // The changes are still not on disk, so the dirty mark has to remain.
    EXPECT_TRUE(doc().DSL_documentDirty());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes.back().text, QStringLiteral("Document \"%1\" not saved.").arg(path));

    // A folder that cannot be written to: the error is shown.
    prefs.failWriting = false;
    ui.saveAnswers.push_back({folder.filePath(QStringLiteral("missing/sub/file")), kEditorFilter});
    EXPECT_EQ(doc().DSL_saveAs(nullptr, 0), kE_FAIL);
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes.back().icon, QMessageBox::Critical);
}

TEST_F(EditorDocumentTest, ANewSessionAsksAboutChangesAndRebuildsTheMemory) {
    // A clean session is renewed without a question.
    doc().DSL_newSession();
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(services.closed, 1);
    // The later new session is compared with this image, since it must arrive at the same memory
    // from a changed state.
    const QByteArray renewed = image();

    fill(8, 2, 3, 2, QStringLiteral("w"));
    const QByteArray changed = image();
    ASSERT_TRUE(doc().DSL_documentDirty());
    // The changes made by fill end the state of being a new session.
    ASSERT_FALSE(doc().newSession());

    // Cancel stops the new session before anything is touched: memory, windows and dirty mark
    // stay.
    ui.boxAnswers.push_back(QMessageBox::Cancel);
    doc().DSL_newSession();
    EXPECT_EQ(image(), changed);
    EXPECT_EQ(services.closed, 1);
    EXPECT_TRUE(doc().DSL_documentDirty());

    ui.boxAnswers.push_back(QMessageBox::No);
    doc().DSL_newSession();
    // One box for the cancelled attempt and one for this; the first, clean renewal asked nothing.
    EXPECT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(image(), renewed);
    EXPECT_TRUE(doc().newSession());
    EXPECT_FALSE(doc().DSL_documentDirty());
    EXPECT_FALSE(doc().DSL_documentHasFile());
    // Two sessions went ahead, the clean one and this one; the cancelled one in between closed and
    // reopened nothing.
    EXPECT_EQ(services.closed, 2);
    EXPECT_EQ(services.reopened, 2);
    // The rebuilt memory takes writes and marks the document again.
    fill(2, 1, 1, 1, QString());
    EXPECT_TRUE(doc().DSL_documentDirty());
    EXPECT_FALSE(doc().newSession());
}

struct LibraryQuestion {
    // The library kinds marked as modified, in the order in which the test marks them.
    std::vector<int> dirtyKinds;
    QMessageBox::StandardButton answer; // NoButton: no question expected
    // The end of the question's text, which names the modified libraries in brackets.
    const char* listed;
    // Going ahead also drops the modifications, so the dirty flags are expected to be cleared
    // exactly when this is true.
    bool goesAhead;
};

// In the second row kind 8 is marked before kind 0, yet Scene, kind 0 as in fill, has to be listed
// first: the order of marking does not matter.
const LibraryQuestion kQuestions[] = {
    {{}, QMessageBox::NoButton, "", true},
    {{8, 0}, QMessageBox::No, "(Scene/GEQ)", false},
    {{4, 7}, QMessageBox::Yes, "(Dynamics/Output Channel)", true},
};

// The question names what drops the files: opening a session or starting a new one, not closing.
TEST_F(EditorDocumentTest, ModifiedLibraryFilesAreAskedAboutBeforeALoadOrANewSession) {
    // Saving leaves the document clean, so no question about unsaved changes mixes with the one
    // about libraries.
    const QString path = saveAs(QStringLiteral("lib"), kEditorFilter);
    struct Action {
        const char* asks;
        std::function<bool()> run; // true: it went ahead
    };
    const Action actions[] = {
        {"Open a session anyway?", [&] { return open(path, kEditorFilter) == 0; }},
        {"Start a new session anyway?",
         [&] {
             // The result of the call says nothing here; that the windows were closed shows the
             // new session went ahead.
             const int closed = services.closed;
             doc().DSL_newSession();
             return services.closed != closed;
         }},
    };
    for (const Action& action : actions) {
        for (const LibraryQuestion& q : kQuestions) {
            SCOPED_TRACE(std::string(action.asks) + " " + q.listed);
            ui.boxes.clear();
            for (int kind : q.dirtyKinds)
                api->MAPI_setLibFileDirty(kind, true);
            // An answer is queued only where a question is expected, so none is left over for the
            // next case.
            if (q.answer != QMessageBox::NoButton)
                ui.boxAnswers.push_back(q.answer);
            EXPECT_EQ(action.run(), q.goesAhead);
            if (q.answer == QMessageBox::NoButton) {
                EXPECT_TRUE(ui.boxes.empty());
                continue;
            }
            ASSERT_EQ(ui.boxes.size(), 1u);
            EXPECT_EQ(ui.boxes[0].title, QStringLiteral("K9RX V3 Editor"));
            EXPECT_EQ(ui.boxes[0].text, QStringLiteral("Library file has been modified. ") +
                                            QLatin1String(action.asks) + QStringLiteral("\n\n") +
                                            QLatin1String(q.listed));
            EXPECT_EQ(ui.boxes[0].defaultButton, QMessageBox::No);
            // After Yes the flags are gone; after No the libraries still count as modified.
            for (int kind : q.dirtyKinds)
                EXPECT_EQ(api->MAPI_libFileDirty(kind, nullptr), !q.goesAhead);
            // A refused action leaves its flags set, and they would add to the list of the next
            // case.
            for (int kind : q.dirtyKinds)
                api->MAPI_setLibFileDirty(kind, false);
            // open queues its path before the question is asked, so a refusal can leave it behind
            // for a later load.
            ui.openAnswers.clear();
        }
    }
}

// The file is saved with model 1 and loaded while model 2 is in effect. Online the preference must
// still be 2 afterwards; offline it becomes 1.
TEST_F(EditorDocumentTest, OnlineTheModelTypeInEffectStaysOfflineTheFilesApplies) {
    for (bool online : {true, false}) {
        SCOPED_TRACE(online);
        // Both rounds save in the offline state, 1; the state the load meets is set after the
        // save.
        api->MAPI_setOnline(1);
        prefs.setProperty(kModelType, 1);
        api->reloadModelFromPrefs();
        const QString path =
            saveAs(online ? QStringLiteral("model-online") : QStringLiteral("model-offline"), kEditorFilter);
        prefs.setProperty(kModelType, 2);
        // The changed preference takes effect through this call, so the load meets a memory that
        // really runs model 2.
        api->reloadModelFromPrefs();
        api->MAPI_setOnline(online ? 3 : 1);
        ASSERT_EQ(open(path, kEditorFilter), 0);
        EXPECT_EQ(prefs.getProperty(kModelType).toInt(), online ? 2 : 1);
        if (!online) {
            EXPECT_EQ(api->MAPI_getModelType(nullptr), 1);
        }
    }
}

// A new session keeps the model in effect: the rebuilt memory's own default model must not pass
// for a change of model and replace the preference before it is applied.
TEST_F(EditorDocumentTest, ANewSessionKeepsTheModelInEffect) {
    // Each turn starts from a different model, and 0 comes last so that going back to it is
    // covered as well.
    for (int model : {1, 2, 0}) {
        SCOPED_TRACE(model);
        prefs.setProperty(kModelType, model);
        api->reloadModelFromPrefs();
        ASSERT_EQ(api->MAPI_getModelType(nullptr), model);
        doc().DSL_newSession();
        // A change of model reported by a posted event would arrive here, before the checks.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(api->MAPI_getModelType(nullptr), model);
        EXPECT_EQ(prefs.getProperty(kModelType).toInt(), model);
        EXPECT_FALSE(doc().DSL_documentDirty());
    }
}

// A load with the preference on and the console answering takes the memory offline and schedules a
// call. That call opens the editor only if the console is online again when it runs.
TEST_F(EditorDocumentTest, ALoadWithTheConsoleAnsweringResynchronisesOnlyOnceItIsFoundAgain) {
    const QString path = saveAs(QStringLiteral("sync"), kEditorFilter);
    struct Case {
        // What syncOnFileLoad answers during the load.
        bool sync;
        // Whether the memory is online, state 3, when the file is opened; otherwise the state is
        // 1.
        bool answering;
        // Whether the memory is set online again before the delay runs out.
        bool foundAgain;
        bool opens;
    };
    // The first case meets all three conditions, and each of the others lacks exactly one of them.
    const Case cases[] = {
        {true, true, true, true},
        {true, true, false, false},
        {false, true, true, false},
        {true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sync << c.answering << c.foundAgain);
        services.opened.clear();
        prefs.sync = c.sync;
        api->MAPI_setOnline(c.answering ? 3 : 1);
        ASSERT_EQ(open(path, kEditorFilter), 0);
        const bool scheduled = c.sync && c.answering;
        EXPECT_EQ(api->MAPI_online(), scheduled ? 1u : (c.answering ? 3u : 1u));
        // The clock is shared by the cases. A pending call has run by the end of its case, so the
        // count starts from zero each time.
        EXPECT_EQ(clock->pending(), scheduled ? 1u : 0u);
        if (c.foundAgain)
            api->MAPI_setOnline(3);
        // One millisecond short of the delay nothing may open yet; the next millisecond makes the
        // call due.
        clock->pass(ToralIMemAPIQObject::kAutoSyncDelayMs - 1);
        EXPECT_TRUE(services.opened.empty());
        clock->pass(1);
        ASSERT_EQ(services.opened.size(), c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_EQ(services.opened[0].first, kMasterAddOn);
            EXPECT_EQ(services.opened[0].second, 3);
        }
    }
}

// Tearing down the memory has to end the running task although this thread holds the lock. A reset
// that waited for a task blocked on that lock would hang the test here.
TEST_F(EditorDocumentTest, TheMemoryIsRebuiltWhileTheTaskRunsAndTheCallerHoldsTheLock) {
    MemAPITask* task = api->MAPI_memApiTaskObject(nullptr);
    ASSERT_NE(task, nullptr);
    bool ended = false;
    // Connected without a context object, the lambda runs directly in the thread that emits the
    // signal and needs no event loop here.
    QObject::connect(task, &QThread::finished, [&ended] { ended = true; });
    fill(5, 1, 1, 1, QString());
    ASSERT_NE(image(), fresh);
    // A recall still waiting refers to the old memory, so the reset must drop it and stop its
    // timer, as checked below.
    api->pushSelectiveRecall(0, 5, false);
    ASSERT_TRUE(api->recallController().selectivePending(false));
    api->MAPI_lock(true);
    // The reset has two halves: false takes the memory down and leaves a null pointer, true builds
    // the new one.
    api->reset2defaults(false);
    EXPECT_EQ(api->memory(), nullptr);
    api->reset2defaults(true);
    api->MAPI_lock(false);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(api->recallController().selectivePending(false));
    EXPECT_FALSE(api->recallController().selectiveTimer()->isActive());
    ASSERT_NE(api->memory(), nullptr);
    // A task is made again on demand and the new memory takes writes.
    EXPECT_NE(api->MAPI_memApiTaskObject(nullptr), nullptr);
    api->MAPI_setIndParam(elem::kInputFader, 0, 12, 77, kAllPlanes, IMemAPI::eNoPostAction);
    EXPECT_EQ(api->MAPI_getIndParam(elem::kInputFader, 0, 12, false, nullptr), 77);
}

TEST_F(EditorDocumentTest, TheLoadProgressShowsTheRecordBeingLoaded) {
    ConsoleLoadProgress progress(1000);
    QProgressDialog* dialog = progress.dialog();
    ASSERT_NE(dialog, nullptr);
    // Takes the text and the position reached, measured against the total of 1000 given above.
    progress.show(QStringLiteral("Loading Scene [12]"), 400);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("K9RX V3"));
    EXPECT_EQ(dialog->labelText(), QStringLiteral("Loading Scene [12]"));
    EXPECT_EQ(dialog->value(), 400);
    EXPECT_EQ(dialog->maximum(), 1000);
    EXPECT_GE(dialog->width(), 288);
    // QProgressDialog normally brings its own cancel button; finding none shows that a load cannot
    // be cancelled from here.
    EXPECT_EQ(dialog->findChild<QPushButton*>(), nullptr);
    EXPECT_FALSE(K9Screenshot::save(dialog, QStringLiteral("console_load_progress")).isEmpty());
}

// An input-channel entry stored from CH 1 (-30 dB, +48V) and recalled onto CH 10 (-62 dB, +48V off):
// the channel's head-amp display shows the head amp that feeds it, after the recall, after a recall
// onto another channel, after a change of model and after the session is saved and opened again.
TEST_F(EditorDocumentTest, AnInputChannelRecallShowsTheHeadAmpThatFeedsTheChannelUntilItIsReopened) {
    namespace ha = param::kBackupInputHA;
    // Channels count from zero, so CH 10 is 9.
    constexpr short ch1 = 0, ch10 = 9, ch5 = 4;
    // Raw gain values are 10 minus the level in dB: -30 gives 40 and -62 gives 72.
    constexpr int minus30 = 40, minus62 = 72;
    const auto read = [this](short element, short parameter, short channel) {
        return api->MAPI_getIndParam(element, parameter, channel, false, nullptr);
    };
    api->MAPI_setIndParam(elem::kBackupInputHA, ha::kHAGain, ch1, minus30, kAllPlanes,
                          IMemAPI::eNoPostAction);
    api->MAPI_setIndParam(elem::kBackupInputHA, ha::kHAPhantom, ch1, 1, kAllPlanes, IMemAPI::eNoPostAction);
    // The gain was written to the channel's display; reading it from the head amp shows that the
    // write went through to it.
    ASSERT_EQ(read(elem::kInputHA, param::kInputHA::kHAGain, ch1), minus30);
    ASSERT_EQ(read(elem::kInputHA, param::kInputHA::kHAPhantom, ch1), 1);
    ASSERT_EQ(api->memory()->GetLibrary(library::kInputChannel)->Store(0, ch1, 1, kAllPlanes, 0), 0);
    // Compares display and head amp on the three channels, then checks CH 1 and CH 10 against
    // fixed values. Without the second part, a recall that wrongly moved both sides together would
    // pass.
    const auto shownIsHeld = [&](const char* when) {
        SCOPED_TRACE(when);
        for (const short c : {ch1, ch5, ch10}) {
            SCOPED_TRACE(c);
            EXPECT_EQ(read(elem::kBackupInputHA, ha::kHAConnected, c), 1);
            EXPECT_EQ(read(elem::kBackupInputHA, ha::kHAGain, c),
                      read(elem::kInputHA, param::kInputHA::kHAGain, c));
            EXPECT_EQ(read(elem::kBackupInputHA, ha::kHAPhantom, c),
                      read(elem::kInputHA, param::kInputHA::kHAPhantom, c));
        }
        EXPECT_EQ(read(elem::kBackupInputHA, ha::kHAGain, ch10), minus62);
        EXPECT_EQ(read(elem::kBackupInputHA, ha::kHAPhantom, ch10), 0);
        EXPECT_EQ(read(elem::kBackupInputHA, ha::kHAGain, ch1), minus30);
        EXPECT_EQ(read(elem::kBackupInputHA, ha::kHAPhantom, ch1), 1);
    };
    ASSERT_EQ(api->MAPI_recallLibrary(library::kInputChannel, 1, ch10, 0, IMemAPI::eNoPostAction), 0);
    QCoreApplication::sendPostedEvents();
    shownIsHeld("recalled onto CH 10");
    ASSERT_EQ(api->MAPI_recallLibrary(library::kInputChannel, 1, ch5, 0, IMemAPI::eNoPostAction), 0);
    QCoreApplication::sendPostedEvents();
    shownIsHeld("recalled onto CH 5");
    prefs.setProperty(kModelType, 1);
    api->reloadModelFromPrefs();
    shownIsHeld("after a change of model");
    const QString path = saveAs(QStringLiteral("recalled"), kEditorFilter);
    // Empties the memory between saving and opening, so the values checked afterwards come from
    // the file. The session was just saved, so no answer is queued.
    doc().DSL_newSession();
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(open(path, kEditorFilter), 0);
    shownIsHeld("saved and opened again");
}

TEST_F(EditorDocumentTest, TheEditorFileCarriesTheSessionsPasswordsAndNeverTheRemembered) {
    constexpr short kAdmin = elem::kUK_Password_Admin;
    // The last argument tells the two passwords apart: 0 is the session's, 1 the remembered one.
    ASSERT_EQ(api->MAPI_setUserKeyPassword(kAdmin, QStringLiteral("console1"), 0), 0);
    ASSERT_EQ(api->MAPI_setUserKeyPassword(kAdmin, QStringLiteral("remember"), 1), 0);
    const QString path = saveAs(QStringLiteral("secret"), kEditorFilter);
    const QByteArray file = read(path);
    QByteArray session;
    ASSERT_EQ(ConsoleFileCodec(*api, ConsoleFileCodec::Administrator::Session).save(&session), 0);
    QByteArray console;
    ASSERT_EQ(ConsoleFileCodec(*api).save(&console), 0);
    // If both images were equal, the next check could not tell which of them the file contains.
    ASSERT_NE(session, console);
    EXPECT_EQ(file.mid(kImageStart, session.size()), session);
    // Saving must leave the session's password as it was set.
    EXPECT_EQ(api->MAPI_getUserKeyPassword(kAdmin, 0, nullptr), "console1");

    // Loading takes nothing from the preferences' secret either.
    ui.boxAnswers.push_back(QMessageBox::No);
    ASSERT_EQ(open(path, kEditorFilter), 0);
    // The remembered password is still the one set at the start, so the load has not replaced it
    // with the file's.
    EXPECT_EQ(api->MAPI_getUserKeyPassword(kAdmin, 1, nullptr), "remember");
}

} // namespace
