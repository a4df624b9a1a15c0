// The library console files: each kind saved, closed and opened again byte for byte, and the
// files that are refused without touching the file side.
#include "CLibTemplateFile.h"
#include "CSmtDataDecoder.h"
#include "CSmtDataEncoder.h"
#include "ImagePacker.h"
#include "LibraryTestSupport.h"
#include "ListViewICellFactory.h"
#include "MemChecksum.h"
#include "MemIds.h"
#include "MemTableTypes.h"
#include "PreferenceIds.h"

#include <QDir>
#include <QFile>
#include <QLabel>

#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace librarytest {
namespace {

// Checks how CLibTemplateFile saves, closes and loads library files against the program's memory.
// Most tests build a file side for one library kind, fill entries with a console image, run
// doSaveAs, doClose or doLoad, and then compare the entries, the dirty flag, the file name and the
// boxes shown. Files with a particular fault are written through CSmtDataEncoder or by changing
// bytes in a good file. Dialog answers must be queued before the operation that asks for them.
// Filling an entry marks the library dirty, so a test clears that flag or saves before a load that
// should not ask about changes.
struct NoCells : ListView::ICellFactory {
    ListView::ICell* createCell(const Utility::MatrixPos&) const override { return nullptr; }
};

// A file side over a list with the rows of the kind's user entries.
template <class File> struct FileSideOf {
    FileSideOf(IMemAPI* api, int kind) {
        IMemAPI::TLibData b;
        api->MAPI_getLibInfo(kind, 0, nullptr, &b, true, 0);
        // One row for each user entry: these run from lastReadOnly + 1 to lastEntry, so the
        // difference is their number.
        list.setup(Utility::MatrixSize{b.lastEntry - b.lastReadOnly, 1}, QMargins(), QSize(10, 19), 1, 1,
                   NoCells());
        file.setListView(&list);
        file.setMemApi(api);
        file.setFileNameDisp(&display);
        // Called once the list, the memory and the label are connected. A side built later on the
        // same kind shows the file name that the memory already holds.
        file.getValues(kind);
    }
    ListView list;
    QLabel display;
    // Declared last so that it is destroyed first, while the list and the label it points to still
    // exist.
    File file;
};
using FileSide = FileSideOf<CLibTemplateFile>;

QByteArray readAll(const QString& path) {
    QFile f(path);
    // A file that can't be opened gives the same empty result as an empty file, so callers check
    // for content where the difference matters.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs that; a failed open ends only this helper and not the
// calling test. The file is closed when the helper returns.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class LibraryFileTest : public LibraryFixture, public ::testing::WithParamInterface<int> {
protected:
    // Fills the first and the last user entry of the kind's file side with a console image.
    QByteArray fillEnds(int kind) {
        // The two ends of the range are used because a wrong bound would lose one of them first.
        // Without a console image nothing is filled, and the caller must check for the empty
        // result.
        const QByteArray data = sampleImage(kind);
        const IMemAPI::TLibData b = bounds(kind, true);
        if (data.isEmpty())
            return data;
        fill(kind, b.lastReadOnly + 1, true, data, QStringLiteral("First"));
        fill(kind, b.lastEntry, true, data, QStringLiteral("Last"));
        return data;
    }
};

TEST_P(LibraryFileTest, SavesClosesAndReopensByteForByte) {
    const int kind = GetParam();
    FileSide side(api, kind);
    const QByteArray data = fillEnds(kind);
    ASSERT_FALSE(data.isEmpty()) << "no console entry of kind " << kind << " holds data";
    const IMemAPI::TLibData b = bounds(kind, true);
    // Read back after filling, so it carries the title "Last" and is what the reloaded entry has
    // to match.
    const QByteArray last = image(kind, b.lastEntry, true);

    ui.saveAnswers.push_back({path(QStringLiteral("first.K9R")), QString()});
    side.file.doSaveAs();
    const QByteArray saved = readAll(path(QStringLiteral("first.K9R")));
    ASSERT_FALSE(saved.isEmpty());
    // The label shows the bare file name, while the memory keeps the full path.
    EXPECT_EQ(side.display.text(), QStringLiteral("first.K9R"));
    EXPECT_FALSE(api->MAPI_xtndInterface(nullptr)->MAPI_libFileDirty(kind, nullptr));
    EXPECT_EQ(api->MAPI_xtndInterface(nullptr)->MAPI_libFileName(kind, nullptr),
              path(QStringLiteral("first.K9R")));

    // The container: the kind's category, the name byte for byte, a record per user entry.
    CSmtDataDecoder decoder;
    std::uint8_t name[32] = {};
    bool newer = false;
    // Start also copies out the container's name, which is compared over all 32 bytes, including
    // the zeros that pad it.
    ASSERT_TRUE(decoder.Start(name, saved.constData(), std::uint64_t(saved.size()), 0, &newer));
    EXPECT_EQ(decoder.category(), CLibTemplateFile::convLibToFileId(kind));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(name), 32),
              QByteArray(CLibTemplateFile::kContainerName).leftJustified(32, '\0'));
    // Empty entries are counted too: the file has a record for every user entry, filled or not.
    EXPECT_EQ(decoder.count(), b.lastEntry - b.lastReadOnly);
    std::uint16_t category = 0;
    std::int16_t id = 0;
    std::uint64_t length = 0;
    int expectedId = b.lastReadOnly + 1;
    while (decoder.GetData(&category, &id, &length)) {
        EXPECT_EQ(id, expectedId);
        // Only the two ends were filled. The records between them must still be there, in order of
        // id, with length 0.
        const bool filled = id == b.lastReadOnly + 1 || id == b.lastEntry;
        EXPECT_EQ(length, filled ? std::uint64_t(data.size()) : 0u) << "entry " << id;
        ++expectedId;
    }

    // The file was just saved and is clean, so closing asks nothing and no box answer is queued.
    ASSERT_TRUE(side.file.doClose(true));
    EXPECT_EQ(side.display.text(), QStringLiteral("NO FILE"));
    // The entry must really be gone here, or the comparison after loading would pass without
    // anything having been read.
    EXPECT_TRUE(image(kind, b.lastEntry, true).isEmpty());

    ui.openAnswers.push_back({path(QStringLiteral("first.K9R")), QString()});
    side.file.doLoad();
    EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().text.toStdString();
    EXPECT_EQ(image(kind, b.lastEntry, true), last);
    EXPECT_EQ(entry(kind, b.lastReadOnly + 1, true)->property("lib_title").toString().trimmed(),
              QStringLiteral("First"));

    ui.saveAnswers.push_back({path(QStringLiteral("second.K9R")), QString()});
    side.file.doSaveAs();
    // Equal bytes show that loading lost nothing and that saving the same entries gives the same
    // file again.
    EXPECT_EQ(readAll(path(QStringLiteral("second.K9R"))), saved);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, LibraryFileTest,
                         ::testing::Values(kLibScene, kLibInputChannel, kLibOutputChannel, kLibInputEQ,
                                           kLibOutputEQ, kLibDynamics, kLibGEQ, kLibEffect));

// A library entry written by an older program: a data image of an older version of the kind's
// first variant, with title, version, variant and checksum and every parameter 0.
struct OlderImage {
    int kind;
    std::uint32_t verTable;
    std::uint16_t version;
};

QByteArray olderImage(const OlderImage& c) {
    // The version is an index into the kind's table, and the layout found there decides how long
    // the older image is.
    const Layout* layout = gVersionTable[c.verTable]->entries[c.version].layout;
    const std::uint32_t size = CalcLayoutDataSize(TImageShapes(gElementDesc, gParamDesc), layout, 1);
    QByteArray image(int(size), '\0');
    auto* bytes = reinterpret_cast<std::uint8_t*>(image.data());
    // The text is 11 characters and 5 spaces, which fills the 16-byte title exactly; no
    // terminating zero is copied.
    std::memcpy(bytes, "Older entry     ", 16);
    mem_WriteBE16(bytes + 16, c.version);
    // Stored last, because a later change to the title or version would no longer match the
    // checksum.
    mem_StoreCheckSumLong(bytes, size);
    return image;
}

class LibraryOlderFileTest : public LibraryFixture, public ::testing::WithParamInterface<OlderImage> {};

TEST_P(LibraryOlderFileTest, AnOlderDataVersionConvertsOnLoad) {
    const OlderImage c = GetParam();
    FileSide side(api, c.kind);
    const IMemAPI::TLibData b = bounds(c.kind, true);
    const int tag = CLibTemplateFile::convLibToFileId(c.kind);
    const QByteArray old = olderImage(c);
    // The newest version is the last index of the table, so a table of 5 entries gives 4.
    const std::uint16_t current = static_cast<std::uint16_t>(gVersionTable[c.verTable]->count - 1);
    // Guards the test data: a version that is not older would load without any conversion being
    // tested.
    ASSERT_LT(c.version, current);

    CSmtDataEncoder encoder;
    encoder.Start(CLibTemplateFile::kContainerName, CLibTemplateFile::kContainerNameLength,
                  static_cast<std::uint8_t>(tag));
    encoder.SetData(static_cast<std::uint8_t>(tag), static_cast<std::int16_t>(b.lastEntry), old.constData(),
                    static_cast<std::uint32_t>(old.size()));
    std::uint64_t length = 0;
    const std::uint8_t* bytes = encoder.End(&length);
    const QString file = path(QStringLiteral("older.K9R"));
    // The byte array takes its own copy of the coder's buffer, so nothing here has to free it.
    writeAll(file, QByteArray(reinterpret_cast<const char*>(bytes), int(length)));
    ui.openAnswers.push_back({file, QString()});
    side.file.doLoad();
    EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().text.toStdString();

    // The entry holds the current version's image: its size, version and checksum, the old title.
    unsigned dataSize = 0;
    api->MAPI_xtndInterface(nullptr)->MAPI_getLibDataSize(c.kind, &dataSize);
    const QByteArray loaded = image(c.kind, b.lastEntry, true);
    // The size to expect comes from the memory and not from the older image, whose layout may have
    // another length.
    ASSERT_EQ(loaded.size(), int(dataSize));
    const auto* converted = reinterpret_cast<const std::uint8_t*>(loaded.constData());
    EXPECT_EQ(mem_ReadBE16(converted + 16), current);
    EXPECT_TRUE(mem_CheckCheckSumLong(converted, dataSize));
    // The title is padded with spaces to 16 bytes, hence the trimming.
    EXPECT_EQ(entry(c.kind, b.lastEntry, true)->property("lib_title").toString().trimmed(),
              QStringLiteral("Older entry"));
    EXPECT_EQ(side.display.text(), QStringLiteral("older.K9R"));
}

// The libraries with older data versions: every older scene version and the first input channel.
INSTANTIATE_TEST_SUITE_P(OlderVersions, LibraryOlderFileTest,
                         ::testing::Values(OlderImage{kLibScene, vertable::kSceneVerTable, 0},
                                           OlderImage{kLibScene, vertable::kSceneVerTable, 1},
                                           OlderImage{kLibScene, vertable::kSceneVerTable, 2},
                                           OlderImage{kLibScene, vertable::kSceneVerTable, 3},
                                           OlderImage{kLibInputChannel, vertable::kChChVerTable, 0}));

// One record of each data version a file may hold, against the kind's current version: older ones
// convert, the current one loads, a later one is a version error, a damaged one is refused as such.
struct RecordVersion {
    const char* name;
    int kind;
    int versionStep;     // the record's data version less the kind's current one
    bool damaged;        // a byte after the header flipped, the checksum left as it was
    const char* refusal; // nullptr when the record loads
};

class LibraryRecordVersionTest : public LibraryFixture,
                                 public ::testing::WithParamInterface<RecordVersion> {};

// Builds one record from a good image according to the case, puts it alone in a file at the last
// user entry and loads it. Another entry is filled beforehand as a witness: after a refusal it
// must be unchanged and the target entry empty.
TEST_P(LibraryRecordVersionTest, ARecordLoadsOrIsRefusedByItsDataVersion) {
    const RecordVersion c = GetParam();
    FileSide side(api, c.kind);
    const IMemAPI::TLibData b = bounds(c.kind, true);
    const int tag = CLibTemplateFile::convLibToFileId(c.kind);
    const QByteArray current = sampleImage(c.kind);
    ASSERT_FALSE(current.isEmpty());
    const std::uint16_t currentVersion = mem_ReadBE16(
        reinterpret_cast<const std::uint8_t*>(current.constData()) + CLibTemplateFile::kDataVersionOffset);
    // The memory's record of the kind's current version is the one its own entries carry.
    EXPECT_EQ(api->MAPI_getIndParam(elem::kBackupLibraryVersion, param::kBackupLibraryVersion::kVersion,
                                    static_cast<short>(c.kind), false, nullptr),
              currentVersion);
    QByteArray record = current;
    if (c.versionStep < 0) {
        // The choice is between these two tables only, because the cases with a negative step use
        // no other kinds.
        const std::uint32_t verTable =
            c.kind == kLibScene ? vertable::kSceneVerTable : vertable::kChChVerTable;
        record = olderImage(
            OlderImage{c.kind, verTable, static_cast<std::uint16_t>(currentVersion + c.versionStep)});
    } else if (c.versionStep > 0) {
        // Only the version number is raised, and the checksum is then made right again, so the
        // refusal must come from the version and not from damage.
        mem_WriteBE16(reinterpret_cast<std::uint8_t*>(record.data()) + CLibTemplateFile::kDataVersionOffset,
                      static_cast<std::uint16_t>(currentVersion + c.versionStep));
        mem_StoreCheckSumLong(reinterpret_cast<std::uint8_t*>(record.data()), std::uint32_t(record.size()));
    }
    // Done after the checksum was stored, so the two no longer agree. The exclusive or with a
    // value other than zero is certain to change the byte.
    if (c.damaged)
        record[40] = char(record[40] ^ 0x5a);

    fill(c.kind, b.lastReadOnly + 1, true, current, QStringLiteral("Kept"));
    const QByteArray kept = image(c.kind, b.lastReadOnly + 1, true);
    // Filling the witness entry made the library dirty; left so, the load would first ask whether
    // to save.
    api->MAPI_xtndInterface(nullptr)->MAPI_setLibFileDirty(c.kind, false);
    CSmtDataEncoder encoder;
    encoder.Start(CLibTemplateFile::kContainerName, CLibTemplateFile::kContainerNameLength,
                  static_cast<std::uint8_t>(tag));
    encoder.SetData(static_cast<std::uint8_t>(tag), static_cast<std::int16_t>(b.lastEntry),
                    record.constData(), static_cast<std::uint32_t>(record.size()));
    std::uint64_t length = 0;
    const std::uint8_t* bytes = encoder.End(&length);
    const QString file = path(QString::fromLatin1(c.name) + QStringLiteral(".K9R"));
    writeAll(file, QByteArray(reinterpret_cast<const char*>(bytes), int(length)));
    ui.openAnswers.push_back({file, QString()});
    side.file.doLoad();

    if (!c.refusal) {
        // The text after the operator is evaluated only when the check fails, and then there is a
        // box to quote.
        EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().text.toStdString();
        const QByteArray loaded = image(c.kind, b.lastEntry, true);
        ASSERT_EQ(loaded.size(), current.size());
        EXPECT_EQ(mem_ReadBE16(reinterpret_cast<const std::uint8_t*>(loaded.constData()) +
                               CLibTemplateFile::kDataVersionOffset),
                  currentVersion);
        return;
    }
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes.front().text, QString::fromLatin1(c.refusal));
    EXPECT_EQ(ui.boxes.front().title, QStringLiteral("Error"));
    EXPECT_EQ(image(c.kind, b.lastReadOnly + 1, true), kept);
    EXPECT_TRUE(image(c.kind, b.lastEntry, true).isEmpty());
}

const char kVersionRefusal[] = "Version error.";
// Also expected for a damaged record, whether its version is current or older; those cases must
// not be reported as version errors.
const char kKindRefusal[] = "Different Kinds of Data!";

INSTANTIATE_TEST_SUITE_P(
    Versions, LibraryRecordVersionTest,
    ::testing::Values(RecordVersion{"scene_older", kLibScene, -1, false, nullptr},
                      RecordVersion{"scene_same", kLibScene, 0, false, nullptr},
                      RecordVersion{"scene_newer", kLibScene, 1, false, kVersionRefusal},
                      RecordVersion{"scene_damaged", kLibScene, 0, true, kKindRefusal},
                      RecordVersion{"channel_older", kLibInputChannel, -1, false, nullptr},
                      RecordVersion{"channel_newer", kLibInputChannel, 1, false, kVersionRefusal},
                      RecordVersion{"channel_older_damaged", kLibInputChannel, -1, true, kKindRefusal},
                      RecordVersion{"dynamics_same", kLibDynamics, 0, false, nullptr},
                      RecordVersion{"dynamics_newer", kLibDynamics, 2, false, kVersionRefusal},
                      RecordVersion{"dynamics_damaged", kLibDynamics, 0, true, kKindRefusal},
                      RecordVersion{"geq_newer", kLibGEQ, 1, false, kVersionRefusal}),
    [](const ::testing::TestParamInfo<RecordVersion>& info) { return std::string(info.param.name); });

class LibraryBadFileTest : public LibraryFixture {
protected:
};

// A dynamics file of five entries, written through the container coder.
QByteArray dynamicsFile(const QByteArray& data, const std::vector<int>& ids, int category = 62,
                        const char* name = CLibTemplateFile::kContainerName) {
    CSmtDataEncoder encoder;
    // One record is written for each id in the list, all with the same data, so the list decides
    // how many there are. The ids go in unchecked, which lets a test store some that lie outside
    // the user entries.
    encoder.Start(name, std::strlen(name), static_cast<std::uint8_t>(category));
    for (int id : ids)
        encoder.SetData(static_cast<std::uint8_t>(category), static_cast<std::int16_t>(id), data.constData(),
                        static_cast<std::uint32_t>(data.size()));
    std::uint64_t length = 0;
    const std::uint8_t* bytes = encoder.End(&length);
    return QByteArray(reinterpret_cast<const char*>(bytes), int(length));
}

TEST_F(LibraryBadFileTest, RefusedFilesLeaveTheFileSideUntouched) {
    FileSide side(api, kLibDynamics);
    const QByteArray data = sampleImage(kLibDynamics);
    ASSERT_FALSE(data.isEmpty());
    const QByteArray good = dynamicsFile(data, {42, 43, 44, 45, 46});
    // Two bytes of the container's own header are changed here and the records are left alone, so
    // this refusal concerns the container and not the data in it.
    QByteArray newer = good;
    newer[8] = 0x03;
    newer[9] = 0x51;
    QByteArray flipped = good;
    {
        // The third record's data starts after its 8-byte header at the offset in its table entry.
        const int entry = 16 + 40 + 8 + 2 * 8;
        // The table entry starts at 16 + 40 + 8 + 2 * 8 = 80, so the offset stands in bytes 84 to
        // 87, highest byte first. Each char is made unsigned before shifting, since a negative one
        // would spread its sign bits over the result.
        const int offset = (std::uint8_t(good[entry + 4]) << 24) | (std::uint8_t(good[entry + 5]) << 16) |
                           (std::uint8_t(good[entry + 6]) << 8) | std::uint8_t(good[entry + 7]);
        // Skips the record's 8-byte header and then 40 bytes of data. The version at byte 16 of
        // the data is untouched, so only the checksum can give the change away.
        flipped[offset + 8 + 40] = char(flipped[offset + 8 + 40] ^ 0x5a);
    }
    // A record of a data version newer than this program's, with a right checksum.
    QByteArray newerData = data;
    mem_WriteBE16(reinterpret_cast<std::uint8_t*>(newerData.data()) + 16,
                  static_cast<std::uint16_t>(
                      mem_ReadBE16(reinterpret_cast<const std::uint8_t*>(data.constData()) + 16) + 1));
    mem_StoreCheckSumLong(reinterpret_cast<std::uint8_t*>(newerData.data()), std::uint32_t(newerData.size()));
    const QString different = QStringLiteral("Different Kinds of Data!");
    struct Case {
        const char* name;
        QByteArray bytes;
        QString message;
    };
    // The table starts at byte 64, so the truncated file of 76 bytes ends halfway through its
    // second 8-byte entry. The cut file keeps its whole table but lacks the last 20 bytes of data.
    const std::vector<Case> cases = {
        {"another kind", dynamicsFile(data, {42}, 49), different},
        {"newer container", newer, QStringLiteral("Version error.")},
        {"flipped byte in record 3", flipped, different},
        {"truncated table", good.left(16 + 40 + 8 + 12), different},
        {"cut record", good.left(good.size() - 20), different},
        {"no container", QByteArray("just some text that is no container at all"), different},
        {"newer data version", dynamicsFile(newerData, {42, 43, 44, 45, 46}),
         QStringLiteral("Version error.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Entry 100 is a witness that none of the files contains, so a load that cleared the
        // library before refusing would show up here.
        fill(kLibDynamics, 100, true, sampleImage(kLibDynamics, 2), QStringLiteral("Kept"));
        const QByteArray kept = image(kLibDynamics, 100, true);
        // Clears the mark left by the fill, so that the refusal is the only box and no question
        // about saving comes first.
        api->MAPI_xtndInterface(nullptr)->MAPI_setLibFileDirty(kLibDynamics, false);
        ui.boxes.clear();
        const QString file = path(QString::fromLatin1(c.name) + QStringLiteral(".K9R"));
        writeAll(file, c.bytes);
        ui.openAnswers.push_back({file, QString()});
        side.file.doLoad();
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes.front().text, c.message);
        EXPECT_EQ(ui.boxes.front().title, QStringLiteral("Error"));
        EXPECT_EQ(image(kLibDynamics, 100, true), kept);
        // Entry 42 is the first record in the files that carry records. With the damage in the
        // third one, two good records come before it, and even those must not be left behind in
        // the library.
        EXPECT_TRUE(image(kLibDynamics, 42, true).isEmpty());
    }
}

TEST_F(LibraryBadFileTest, AFifoIsRefusedWithoutBlocking) {
    FileSide side(api, kLibDynamics);
    fill(kLibDynamics, 100, true, sampleImage(kLibDynamics));
    api->MAPI_xtndInterface(nullptr)->MAPI_setLibFileDirty(kLibDynamics, false);
    const QString fifo = path(QStringLiteral("pipe.K9R"));
    // Nobody writes to this pipe, and an ordinary open for reading would wait for a writer, so a
    // load that simply opened it would hang the test.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ui.openAnswers.push_back({fifo, QString()});
    side.file.doLoad();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes.front().text, QStringLiteral("Different Kinds of Data!"));
    // The filled entry must survive, just as it does when a damaged file is refused.
    EXPECT_FALSE(image(kLibDynamics, 100, true).isEmpty());
}

TEST_F(LibraryBadFileTest, AnEmptyFileLoadsEmptyAndTakesItsName) {
    FileSide side(api, kLibDynamics);
    fill(kLibDynamics, 100, true, sampleImage(kLibDynamics));
    api->MAPI_xtndInterface(nullptr)->MAPI_setLibFileDirty(kLibDynamics, false);
    const QString empty = path(QStringLiteral("empty.K9R"));
    // Zero bytes count as a library without entries and not as a damaged file: the load clears
    // entry 100 and takes the new name without a message.
    writeAll(empty, QByteArray());
    ui.openAnswers.push_back({empty, QString()});
    side.file.doLoad();
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_TRUE(image(kLibDynamics, 100, true).isEmpty());
    EXPECT_EQ(side.display.text(), QStringLiteral("empty.K9R"));
}

// Entries outside the user entries are another program's: skipped and counted, the rest loads.
TEST_F(LibraryBadFileTest, EntriesOutsideTheUserEntriesAreSkippedWithANotice) {
    FileSide side(api, kLibDynamics);
    const QByteArray data = sampleImage(kLibDynamics);
    const QString file = path(QStringLiteral("ids.K9R"));
    // The ids 0, 300, -16384 and 41 lie outside the user entries, which gives the 4 in the notice;
    // 42 is the first that can be loaded.
    writeAll(file, dynamicsFile(data, {0, 300, -16384, 41, 42}));
    ui.openAnswers.push_back({file, QString()});
    side.file.doLoad();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes.front().icon, QMessageBox::Information);
    EXPECT_TRUE(ui.boxes.front().text.startsWith(QStringLiteral("4 entries")))
        << ui.boxes.front().text.toStdString();
    // The good record comes last in the file, so this also shows that the skipped ones did not end
    // the load.
    EXPECT_EQ(image(kLibDynamics, 42, true), data);
}

TEST_F(LibraryBadFileTest, AFailedSaveKeepsTheOldFileAndTheDocumentDirty) {
    FileSide side(api, kLibDynamics);
    fill(kLibDynamics, 100, true, sampleImage(kLibDynamics));
    const QString file = path(QStringLiteral("kept.K9R"));
    ui.saveAnswers.push_back({file, QString()});
    side.file.doSaveAs();
    const QByteArray before = readAll(file);
    ASSERT_FALSE(before.isEmpty());

    // A folder that can't be written: the protocol's own message, and nothing else.
    QDir(dir.path()).mkdir(QStringLiteral("locked"));
    const QString locked = path(QStringLiteral("locked"));
    // Without the write permission no file can be created in the folder, though it can still be
    // entered and listed.
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    // A change after the first save makes the library dirty, and the failed save has to leave it
    // so.
    fill(kLibDynamics, 101, true, sampleImage(kLibDynamics));
    ui.boxes.clear();
    ui.saveAnswers.push_back({locked + QStringLiteral("/new.K9R"), QString()});
    side.file.doSaveAs();
    // Given back at once, before any assertion can leave the test, so that the temporary folder
    // can be removed.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The root user is not held back by permissions, so for root the save succeeds and these
    // checks don't apply. The first file must be unchanged in both cases.
    if (::geteuid() != 0) {
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_TRUE(ui.boxes.front().text.startsWith(QStringLiteral("Could not open")));
        EXPECT_TRUE(api->MAPI_xtndInterface(nullptr)->MAPI_libFileDirty(kLibDynamics, nullptr));
        EXPECT_EQ(side.display.text(), QStringLiteral("kept.K9R"));
    }
    EXPECT_EQ(readAll(file), before);
}

// A file side whose next body writes or real reads fail, as a full disk or a file changed
// between the trial read and the read would make them fail.
struct FailingFile : CLibTemplateFile {
    // Each counter is the number of coming calls that fail. A failing call uses up one and returns
    // at once, without touching the stream or the entries; at 0 the calls go through to the real
    // code.
    int failWrites = 0;
    int failReads = 0;
    HRESULT DSL_saveViaStream(QDataStream& stream, int kind) override {
        if (failWrites > 0) {
            --failWrites;
            return kWriteFailed;
        }
        return CLibTemplateFile::DSL_saveViaStream(stream, kind);
    }
    HRESULT DSL_loadViaStream(QDataStream& stream, int kind) override {
        if (failReads > 0) {
            --failReads;
            return kWrongKind;
        }
        return CLibTemplateFile::DSL_loadViaStream(stream, kind);
    }
};

using FailingSide = FileSideOf<FailingFile>;

// Yes to "Save changes to ...?" on Close or Open runs a save: when it can't write, that is said,
// the close or open does not happen, and the file keeps its name on the page and in the memory.
TEST_F(LibraryBadFileTest, AFailedSaveBeforeCloseOrOpenIsSaidAndKeepsTheFileAndItsName) {
    IMemAPIxtnd* xtnd = api->MAPI_xtndInterface(nullptr);
    for (bool closing : {true, false}) {
        SCOPED_TRACE(closing ? "close" : "open");
        // Built anew in each round, but the library's entries and file name live in the memory and
        // outlast it, which is why the round ends with a close.
        FailingSide side(api, kLibDynamics);
        const QString file = path(QStringLiteral("kept.K9R"));
        fill(kLibDynamics, 100, true, sampleImage(kLibDynamics));
        ui.saveAnswers.push_back({file, QString()});
        side.file.doSaveAs();
        const QByteArray before = readAll(file);
        ASSERT_FALSE(before.isEmpty());
        // The file was just saved, so it takes another change to make the library dirty and bring
        // up the question.
        fill(kLibDynamics, 101, true, sampleImage(kLibDynamics));
        ASSERT_TRUE(side.file.DSL_documentDirty());

        ui.boxes.clear();
        ui.boxAnswers = {QMessageBox::Yes};
        // Set only after the first save, which had to succeed so that there is a file and a name
        // to keep.
        side.file.failWrites = 1;
        if (closing)
            EXPECT_FALSE(side.file.doClose(true));
        else
            side.file.doLoad();
        // The question comes first and the error second; a third box would mean the failure was
        // reported twice.
        ASSERT_EQ(ui.boxes.size(), 2u);
        EXPECT_TRUE(ui.boxes[0].text.startsWith(QStringLiteral("Save changes to ")));
        EXPECT_EQ(ui.boxes[1].title, QStringLiteral("Error"));
        EXPECT_TRUE(ui.boxes[1].text.startsWith(QStringLiteral("The library file could not be written.")));
        // When opening, the failed save must stop the load before the user is even asked for a
        // file.
        EXPECT_TRUE(ui.openDialogs.empty());
        EXPECT_TRUE(side.file.DSL_documentHasFile());
        EXPECT_TRUE(side.file.DSL_documentDirty());
        EXPECT_EQ(side.display.text(), QStringLiteral("kept.K9R"));
        EXPECT_EQ(xtnd->MAPI_libFileName(kLibDynamics, nullptr), file);
        EXPECT_FALSE(image(kLibDynamics, 101, true).isEmpty());
        EXPECT_EQ(readAll(file), before);

        // Cleared for the next round: closed without saving.
        ui.boxAnswers = {QMessageBox::No};
        // Empties the library in the memory and lets go of its file, so the second round doesn't
        // start with the first one's entries.
        EXPECT_TRUE(side.file.doClose(true));
        ui.openDialogs.clear();
    }
}

TEST_F(LibraryBadFileTest, TheSaveThatCloseOffersStartsInTheDocumentFolder) {
    FailingSide side(api, kLibDynamics);
    QDir(dir.path()).mkdir(QStringLiteral("documents"));
    const QString folder = path(QStringLiteral("documents"));
    api->MAPI_prefs()->setProperty(NS_Prefs::kDocumentFolder, folder);
    fill(kLibDynamics, 100, true, sampleImage(kLibDynamics));
    // With no file behind the library, Yes can't just write to a known path and has to ask for
    // one.
    ASSERT_FALSE(side.file.DSL_documentHasFile());
    ui.boxAnswers = {QMessageBox::Yes};
    // No save answer is queued, so the dialog returns without a path; the close must then fail and
    // keep the entries.
    EXPECT_FALSE(side.file.doClose(true)); // the file dialog is cancelled
    ASSERT_EQ(ui.saveDialogs.size(), 1u);
    EXPECT_TRUE(ui.saveDialogs.front().startPath.startsWith(folder + QLatin1Char('/')))
        << ui.saveDialogs.front().startPath.toStdString();
    EXPECT_FALSE(image(kLibDynamics, 100, true).isEmpty());
}

// A file that passed the trial read but fails the real one: the open file comes back whole, under
// its name on the page and in the memory, and the failure is said.
TEST_F(LibraryBadFileTest, AReadThatFailsAfterItsTrialKeepsTheOpenFileAndItsName) {
    IMemAPIxtnd* xtnd = api->MAPI_xtndInterface(nullptr);
    FailingSide side(api, kLibDynamics);
    const QByteArray data = sampleImage(kLibDynamics);
    const QString open = path(QStringLiteral("open.K9R"));
    fill(kLibDynamics, 100, true, data);
    ui.saveAnswers.push_back({open, QString()});
    side.file.doSaveAs();
    ASSERT_EQ(xtnd->MAPI_libFileName(kLibDynamics, nullptr), open);
    const QString other = path(QStringLiteral("other.K9R"));
    writeAll(other, dynamicsFile(data, {42}));

    // The library was just saved, so no question comes up, and the trial read is not affected: the
    // one failure falls on the read that would replace the entries.
    side.file.failReads = 1;
    ui.openAnswers.push_back({other, QString()});
    side.file.doLoad();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes.front().title, QStringLiteral("Error"));
    // The old entry is back and the new file's entry 42 is absent, so the library is not a mixture
    // of the two files.
    EXPECT_EQ(image(kLibDynamics, 100, true), data);
    EXPECT_TRUE(image(kLibDynamics, 42, true).isEmpty());
    EXPECT_EQ(xtnd->MAPI_libFileName(kLibDynamics, nullptr), open);
    EXPECT_EQ(side.display.text(), QStringLiteral("open.K9R"));
    EXPECT_TRUE(side.file.DSL_documentHasFile());
    EXPECT_FALSE(side.file.DSL_documentDirty());
}

// Protect on an empty file entry has nothing to protect: the entry stays empty, and saves and
// loads as empty, while a protected entry with data keeps its mark through the file.
TEST_F(LibraryBadFileTest, AnEmptyEntryStaysEmptyWhenProtectedAndThroughTheFile) {
    FileSide side(api, kLibDynamics);
    const QByteArray data = sampleImage(kLibDynamics);
    fill(kLibDynamics, 43, true, data);
    entry(kLibDynamics, 43, true)->setProperty("lib_protect", true);
    IMemAPIxtnd* xtnd = api->MAPI_xtndInterface(nullptr);
    // The changes to entry 43 made the library dirty; cleared here, the flag shows whether
    // protecting an empty entry sets it again.
    xtnd->MAPI_setLibFileDirty(kLibDynamics, false);
    for (bool on : {true, false}) {
        entry(kLibDynamics, 42, true)->setProperty("lib_protect", on);
        EXPECT_FALSE(xtnd->MAPI_libFileDirty(kLibDynamics, nullptr)) << "nothing changed, nothing to save";
        EXPECT_TRUE(image(kLibDynamics, 42, true).isEmpty()) << on;
        EXPECT_FALSE(entry(kLibDynamics, 42, true)->property("lib_valid").toBool()) << on;
        EXPECT_FALSE(entry(kLibDynamics, 42, true)->property("lib_protect").toBool()) << on;
    }
    // Tried once more just before saving, so that the file is written with the attempt still the
    // latest change to that entry.
    entry(kLibDynamics, 42, true)->setProperty("lib_protect", true);
    const QString file = path(QStringLiteral("protect.K9R"));
    ui.saveAnswers.push_back({file, QString()});
    side.file.doSaveAs();
    // Closing empties the library, so whatever is checked below must have come from the file.
    ASSERT_TRUE(side.file.doClose(true));
    ui.openAnswers.push_back({file, QString()});
    side.file.doLoad();
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_TRUE(image(kLibDynamics, 42, true).isEmpty());
    EXPECT_FALSE(image(kLibDynamics, 43, true).isEmpty());
    EXPECT_TRUE(entry(kLibDynamics, 43, true)->property("lib_protect").toBool());
}

TEST_F(LibraryBadFileTest, SavingAnEmptyListSaysThereIsNoData) {
    auto* page = makePage(kLibEffect);
    (void)page;
    // This list is never set up and has no rows, unlike the one in FileSideOf, which has a row for
    // every user entry; that is why the parts are put together by hand here.
    ListView emptyList;
    CLibTemplateFile file;
    file.setListView(&emptyList);
    file.setMemApi(api);
    file.getValues(kLibEffect);
    file.doSave();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes.front().text, QStringLiteral("There is currently no data to save"));
    EXPECT_EQ(ui.boxes.front().title, QStringLiteral("Message"));
    // The message takes the place of the file dialog, so the user is not asked for a name when
    // nothing would be written.
    EXPECT_TRUE(ui.saveDialogs.empty());
}

TEST_F(LibraryBadFileTest, FileSideWritesMarkTheFileDirtyAndANewPageTakesFlagAndName) {
    FileSide side(api, kLibInputEQ);
    const QString file = path(QStringLiteral("eq.K9R"));
    fill(kLibInputEQ, 50, true, sampleImage(kLibInputEQ));
    ui.saveAnswers.push_back({file, QString()});
    side.file.doSaveAs();
    IMemAPIxtnd* xtnd = api->MAPI_xtndInterface(nullptr);
    EXPECT_FALSE(xtnd->MAPI_libFileDirty(kLibInputEQ, nullptr));
    // Changing the title alone, without touching the rest of the data, is enough to make the file
    // dirty.
    entry(kLibInputEQ, 50, true)->setProperty("lib_title", QStringLiteral("Changed"));
    EXPECT_TRUE(xtnd->MAPI_libFileDirty(kLibInputEQ, nullptr));

    // A second file side on the same kind has nothing to do with the first one, so its name and
    // its dirty state can only come from the memory they share.
    FileSide later(api, kLibInputEQ);
    EXPECT_EQ(later.display.text(), QStringLiteral("eq.K9R"));
    EXPECT_TRUE(later.file.DSL_documentDirty());
    // Closing a dirty file asks first; Cancel keeps everything.
    ui.boxAnswers.push_back(QMessageBox::Cancel);
    EXPECT_FALSE(later.file.doClose(true));
    EXPECT_FALSE(image(kLibInputEQ, 50, true).isEmpty());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_TRUE(ui.boxes.front().text.startsWith(QStringLiteral("Save changes to ")));
}

} // namespace
} // namespace librarytest
