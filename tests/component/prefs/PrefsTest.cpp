/*
 * Exercises a preferences object through the three places its values travel: an editor file's data
 * stream, a settings file, and a secret store for the two password words. Small byte builders
 * assemble stream records by hand, so the format is checked against literal bytes as well as by
 * round trips. The fixture gives each test a fresh preferences object over an in-memory secret
 * store and a temporary directory, and collects the notices meant for the user. Saving and loading
 * are separate calls, and most password tests depend on their order: set the words, save, then
 * load into the same object or a new one.
 */
#include "ComTypes.h"
#include "EditorIPrefsQuery.h"
#include "HostInterfaces.h"
#include "MemorySecretStore.h"
#include "PreferenceIds.h"
#include "ProgramSettings.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace NS_Prefs;

// The port identities read as this text while no port is set, so a property equal to it means "no
// port", whereas an unset port name is an invalid variant.
const QString kNullId = QStringLiteral("{00000000-0000-0000-0000-000000000000}");
const QString kInputId = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
const QString kOutputId = QStringLiteral("{66666666-7777-8888-9999-aaaaaaaaaaaa}");

// The editor file's streams: version 6, big-endian.
QByteArray streamOut(EditorIPrefsQuery& prefs, int mode) {
    // The write result is checked with EXPECT because gtest's ASSERT macros need a function
    // returning void. A failed write therefore marks the test as failed, but still returns the
    // bytes written so far.
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(6);
    EXPECT_EQ(prefs.writeToStream(stream, mode), 0);
    return bytes;
}

// Hands the result back unchecked, unlike streamOut, because several tests expect the read to
// fail.
std::int32_t streamIn(EditorIPrefsQuery& prefs, const QByteArray& bytes, int mode) {
    QDataStream stream(bytes);
    stream.setVersion(6);
    return prefs.readFromStream(stream, mode);
}

// Most significant byte first, whatever the machine's own order: the shift runs 24, 16, 8, 0, so
// 514 (0x202) becomes 00 00 02 02.
QByteArray be32(quint32 v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
    return b;
}

// Variants as version 6 streams write them: the older type number, then the value.
QByteArray intVariant(qint32 v) {
    // Type number 16 marks an int in this form. The unsigned cast keeps the bit pattern of
    // negative values, so -2 is written as FF FF FF FE.
    return be32(16) + be32(static_cast<quint32>(v));
}
// The length counts bytes, not characters, hence the doubling: "In" becomes type 3, length 4, then
// 00 49 00 6E. Each UTF-16 unit is written high byte first to match the big-endian stream.
QByteArray stringVariant(const QString& s) {
    QByteArray b = be32(3) + be32(static_cast<quint32>(s.size() * 2));
    for (QChar c : s) {
        b.append(static_cast<char>(c.unicode() >> 8));
        b.append(static_cast<char>(c.unicode() & 0xFF));
    }
    return b;
}

// Entries are written in the order given, without sorting or merging, after a count taken from the
// list. A test must therefore list them in the order the writer uses, and can damage the result
// afterwards, for instance by overwriting the first four bytes.
QByteArray record(const QList<QPair<qint32, QByteArray>>& entries) {
    QByteArray b = be32(static_cast<quint32>(entries.size()));
    for (const auto& e : entries)
        b += be32(static_cast<quint32>(e.first)) + e.second;
    return b;
}

// The fixture owns the preferences object, which in turn owns the secret store; a test changes the
// store behind its back to play a keyring that fails, or one filled earlier.
class PrefsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // QCoreApplication keeps a reference to argc and uses argv for as long as it exists, so
        // these are static rather than locals. An application object that is already there is
        // reused, since Qt allows only one.
        static int argc = 1;
        static char name[] = "k9-prefs-tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
    }

    // The raw pointer must be taken before the store is moved into the preferences object, as the
    // unique_ptr is empty afterwards. It stays usable only while prefs holds that store.
    PrefsTest() {
        auto store = std::make_unique<MemorySecretStore>();
        secrets = store.get();
        prefs = std::make_unique<EditorIPrefsQuery>(std::move(store));
        prefs->setNoticeHandler([this](const QString& text) { notices << text; });
    }

    // Opens the same file anew on each call, which lets a test play a program restart. The file
    // lies in the temporary directory and vanishes with the fixture.
    std::unique_ptr<QSettings> settingsFile(const QString& name = QStringLiteral("k9rx.ini")) {
        return openSettingsFile(dir.filePath(name));
    }
    // Reads the raw text, so a test sees what is really on disk and not what a QSettings object
    // holds in memory. A file that cannot be opened reads as empty.
    QByteArray fileText(const QString& name = QStringLiteral("k9rx.ini")) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    MemorySecretStore* secrets = nullptr;
    std::unique_ptr<EditorIPrefsQuery> prefs;
    QStringList notices;
};

TEST_F(PrefsTest, FreshObjectAnswersTheBuiltInDefaults) {
    // An invalid QVariant stands for "no built-in default": the port names, the document folder
    // and the unknown number 9999.
    const struct {
        int number;
        QVariant value;
    } cases[] = {
        {kDeviceNumber, 0},
        {1, 1},
        {4, 1},
        {kConfirmPatch, 0},
        {kConfirmStore, 1},
        {kConfirmRecall, 0},
        {kInputPortId, kNullId},
        {kOutputPortId, kNullId},
        {kWindowControl, 1},
        {kInputPortName, QVariant()},
        {kOutputPortName, QVariant()},
        {kConfirmPatchSteal, 1},
        {kFastSyncAllowed, 1},
        {kFastSyncChosen, 1},
        {kSyncAllLibraries, 1},
        {kSyncDirection, 0},
        {kLevelMeterMode, 1},
        {kChannelSelectLink, 0},
        {kAdminPasswordFirst, 0},
        {kAdminPasswordSecond, 0},
        {kModelType, 1},
        {kStageBoxSetup, 1},
        {kDocumentFolder, QVariant()},
        {9999, QVariant()},
    };
    // Validity is compared on its own because QVariant equality can convert between types. The
    // availability check is false even where a default exists: it reports held values, not answers
    // that come from the defaults.
    for (const auto& c : cases) {
        EXPECT_EQ(prefs->getProperty(c.number), c.value) << c.number;
        EXPECT_EQ(prefs->getProperty(c.number).isValid(), c.value.isValid()) << c.number;
        EXPECT_FALSE(prefs->propertyValueAvailable(c.number, nullptr)) << c.number;
    }
    EXPECT_TRUE(prefs->getGUID(false).isNull());
    EXPECT_TRUE(prefs->getGUID(true).isNull());
    EXPECT_TRUE(prefs->syncOnFileLoad());
    // The setter answers true while false is being passed, so its result is not the new value.
    EXPECT_TRUE(prefs->setSyncOnFileLoad(false));
    EXPECT_FALSE(prefs->syncOnFileLoad());
}

TEST_F(PrefsTest, PropertiesOverDefaultsAndPortIdentities) {
    // getGUID(false) reads the input port and getGUID(true) the output port. Text that does not
    // parse as an identity gives a null QUuid instead of an error.
    prefs->setProperty(kInputPortId, kInputId);
    prefs->setProperty(kOutputPortId, QStringLiteral("not an identity"));
    EXPECT_EQ(prefs->getGUID(false), QUuid(kInputId));
    EXPECT_TRUE(prefs->getGUID(true).isNull());

    // The out parameter is optional: with a null pointer the call only says whether a value is
    // held.
    QVariant value;
    EXPECT_TRUE(prefs->propertyValueAvailable(kInputPortId, &value));
    EXPECT_EQ(value, kInputId);
    EXPECT_TRUE(prefs->propertyValueAvailable(kInputPortId, nullptr));

    // The document folder has no built-in default, so the value getProperty returns here can only
    // come from setDefault.
    prefs->setDefault(kDocumentFolder, QStringLiteral("/tmp"));
    EXPECT_EQ(prefs->getDefault(kDocumentFolder), QStringLiteral("/tmp"));
    EXPECT_EQ(prefs->getProperty(kDocumentFolder), QStringLiteral("/tmp"));
    EXPECT_FALSE(prefs->getDefault(kInputPortName).isValid());
}

// Each client holds its own values over the shared defaults. After the switch the model type reads
// 1 and the device number 0, the built-in answers, not the 2 and 5 of the first client; the 0 set
// meanwhile does not reach the first client either.
TEST_F(PrefsTest, SecondClientHidesTheFirstClientsValues) {
    prefs->setProperty(kModelType, 2);
    prefs->setProperty(kDeviceNumber, 5);
    EXPECT_EQ(prefs->setClient(true), 0);
    EXPECT_EQ(prefs->getProperty(kModelType), 1);
    EXPECT_EQ(prefs->getProperty(kDeviceNumber), 0);
    prefs->setProperty(kModelType, 0);
    EXPECT_EQ(prefs->getProperty(kModelType), 0);
    EXPECT_EQ(prefs->setClient(false), 0);
    EXPECT_EQ(prefs->getProperty(kModelType), 2);
    EXPECT_EQ(prefs->getProperty(kDeviceNumber), 5);
}

TEST_F(PrefsTest, EditorFileRecordBytes) {
    // Nothing held: an empty map.
    EXPECT_EQ(streamOut(*prefs, 1), be32(0));

    // The only entry expected in both modes is 514, the model type; defaults that were never set
    // are not written.
    prefs->setProperty(kModelType, 2);
    EXPECT_EQ(streamOut(*prefs, 0), record({{514, intVariant(2)}}));
    // Spelled out without the helpers, so an error shared by them and the writer would still show:
    // count 00000001, key 00000202 (514), type 00000010 (16), value 00000002.
    EXPECT_EQ(streamOut(*prefs, 0).toHex(), QByteArray("00000001000002020000001000000002"));

    prefs->setProperty(kInputPortId, kInputId);
    prefs->setProperty(kOutputPortId, kOutputId);
    prefs->setProperty(kInputPortName, QStringLiteral("In"));
    prefs->setProperty(kOutputPortName, QStringLiteral("Out"));
    prefs->setProperty(kAdminPasswordFirst, 1234);
    prefs->setProperty(kAdminPasswordSecond, 5678);
    prefs->setProperty(kDeviceNumber, 3);
    // Mode 0 leaves out the ports, and mode 1 adds their names and identities. Neither mode writes
    // the password words or the device number, although all three are set. The entries run from
    // the highest key to the lowest, so the expected list must do the same.
    EXPECT_EQ(streamOut(*prefs, 0), record({{514, intVariant(2)}}));
    EXPECT_EQ(streamOut(*prefs, 1), record({{514, intVariant(2)},
                                            {12, stringVariant(QStringLiteral("Out"))},
                                            {11, stringVariant(QStringLiteral("In"))},
                                            {9, stringVariant(kOutputId)},
                                            {8, stringVariant(kInputId)}}));
}

TEST_F(PrefsTest, EditorFileRecordIsReadBack) {
    EditorIPrefsQuery source;
    source.setProperty(kModelType, 0);
    source.setProperty(kInputPortId, kInputId);
    source.setProperty(kOutputPortName, QStringLiteral("Console out"));
    const QByteArray bytes = streamOut(source, 1);

    // The same bytes are read twice. Mode 0 takes only the model type although the record also
    // holds port entries; mode 1 then takes those too. The output port identity was not in the
    // record and keeps its default.
    EXPECT_EQ(streamIn(*prefs, bytes, 0), 0);
    EXPECT_EQ(prefs->getProperty(kModelType), 0);
    EXPECT_EQ(prefs->getProperty(kInputPortId), kNullId) << "mode 0 leaves the ports";
    EXPECT_EQ(streamIn(*prefs, bytes, 1), 0);
    EXPECT_EQ(prefs->getProperty(kInputPortId), kInputId);
    EXPECT_EQ(prefs->getProperty(kOutputPortName), QStringLiteral("Console out"));
    EXPECT_FALSE(prefs->getProperty(kOutputPortId) != kNullId);
}

TEST_F(PrefsTest, ReadingTakesOnlyKnownEntriesOfTheRightType) {
    prefs->setProperty(kConfirmRecall, 0);
    // Entries that are not wanted are skipped one by one and the read still succeeds. The numbers
    // under 12 and 8 stand where text belongs, and 513 and 512 must not set the password words,
    // since a password is never accepted from an editor file.
    const QByteArray bytes = record({{514, intVariant(2)},
                                     {513, intVariant(77)},
                                     {512, intVariant(66)},
                                     {12, intVariant(5)},
                                     {11, stringVariant(QStringLiteral("Port"))},
                                     {9, stringVariant(kOutputId)},
                                     {8, intVariant(8)},
                                     {7, intVariant(1)}});
    EXPECT_EQ(streamIn(*prefs, bytes, 1), 0);
    EXPECT_EQ(prefs->getProperty(kModelType), 2);
    EXPECT_EQ(prefs->getProperty(kConfirmRecall), 0);
    EXPECT_EQ(prefs->getProperty(kAdminPasswordFirst), 0);
    EXPECT_EQ(prefs->getProperty(kAdminPasswordSecond), 0);
    EXPECT_FALSE(prefs->getProperty(kOutputPortName).isValid()) << "a number where a name belongs";
    EXPECT_EQ(prefs->getProperty(kInputPortName), QStringLiteral("Port"));
    EXPECT_EQ(prefs->getProperty(kOutputPortId), kOutputId);
    EXPECT_EQ(prefs->getProperty(kInputPortId), kNullId);

    // A model type written as text is not a model type.
    EXPECT_EQ(streamIn(*prefs, record({{514, stringVariant(QStringLiteral("1"))}}), 0), 0);
    // The text "1" could be converted to a valid model type, so the 2 kept from the first record
    // shows that the stored type decides, not whether a conversion would work.
    EXPECT_EQ(prefs->getProperty(kModelType), 2);
    // Nor is a real number, or a flag where a port name belongs.
    const QByteArray realTwo = be32(19) + QByteArray::fromHex("4000000000000000");
    // Types 19 and 18 are followed by eight bytes and one byte. Both values have to be consumed in
    // full for the reader to stay in step with the record, even though neither is taken.
    EXPECT_EQ(streamIn(*prefs, record({{514, realTwo}, {11, be32(18) + QByteArray(1, '\x01')}}), 1), 0);
    EXPECT_EQ(prefs->getProperty(kModelType), 2);
    EXPECT_EQ(prefs->getProperty(kInputPortName), QStringLiteral("Port"));
}

// The whole record has to be read before any of it is applied. Apart from the cut count, each case
// carries an intact model type 0, so a model type still at its default 1 shows that nothing was
// applied early.
TEST_F(PrefsTest, DamagedRecordChangesNothing) {
    const QByteArray good = record({{514, intVariant(0)}, {11, stringVariant(QStringLiteral("Port"))}});
    // The list and the map are empty and well formed, so they are refused for their type alone.
    // The cut count passes its length explicitly, because a zero byte would otherwise end the
    // literal.
    const QByteArray cases[] = {
        good.left(good.size() - 1),                                      // the last entry cut short
        record({{514, intVariant(0)}}).replace(0, 4, be32(2)),           // one entry fewer than counted
        QByteArray("\x00\x00", 2),                                       // the count cut short
        record({{514, intVariant(0)}, {11, be32(3) + be32(3) + "abc"}}), // text of an odd byte length
        record({{514, intVariant(0)}, {7, be32(2) + be32(0)}}),          // a list, never part of the record
        record({{514, intVariant(0)}, {7, be32(1) + be32(0)}}),          // a map, likewise
        record(
            {{514, intVariant(0)}, {7, be32(4) + be32(0x10000000)}}), // a list of texts claiming 2^28 entries
    };
    for (const QByteArray& bytes : cases) {
        EXPECT_EQ(streamIn(*prefs, bytes, 1), kE_FAIL) << bytes.toHex().constData();
        EXPECT_EQ(prefs->getProperty(kModelType), 1);
        EXPECT_FALSE(prefs->getProperty(kInputPortName).isValid());
    }
}

TEST_F(PrefsTest, AStatedLengthBeyondTheDataIsRefusedAsDamage) {
    const QByteArray flag(1, '\0'); // the null flag of the current stream form
    // One port name value placed last in a record, so that its stated length can be compared with
    // exactly the bytes that remain.
    struct Case {
        const char* what;
        int version;
        QByteArray value; // the port name's value, the record's last
        std::int32_t result;
    };
    const std::int32_t fail = kE_FAIL;
    // Bit arrays state their length in bits: 65 bits need 9 bytes and fail with 8 present, while
    // 64 bits fit exactly. The accepted cases must stay at the end, because prefs is shared by the
    // loop and the refused ones expect the model type still at its default 1.
    const Case cases[] = {
        {"text claiming 2 GB", 6, be32(3) + be32(0x7FFFFFFE) + "ab", fail},
        {"byte string one short", 6, be32(29) + be32(10) + QByteArray(9, 'a'), fail},
        {"older byte string", 6, be32(20) + be32(0xFFFFFFF0) + "ab", fail},
        {"bit array claiming 512 MB", 6, be32(30) + be32(0xFFFFFFFF) + "a", fail},
        {"invalid value's text", 6, be32(0) + be32(0x10000000), fail},
        {"text of the current form", QDataStream::Qt_5_15, be32(10) + flag + be32(0x7FFFFFFE) + "ab", fail},
        {"bit array one byte short", QDataStream::Qt_5_15, be32(13) + flag + be32(65) + QByteArray(8, 'a'),
         fail},
        // Lengths that just fit the rest are read.
        {"text filling the rest", 6, stringVariant(QStringLiteral("In")), 0},
        {"bit array filling the rest", QDataStream::Qt_5_15, be32(13) + flag + be32(64) + QByteArray(8, 'a'),
         0},
    };
    for (const Case& c : cases) {
        // The model type must be written in the same form as the value under test. The current
        // form puts the null flag between type number and value; the version 6 form has none.
        // Count and keys are alike in both, so record serves for either.
        const QByteArray model = c.version == 6 ? intVariant(2) : be32(QMetaType::Int) + flag + be32(2);
        const QByteArray bytes = record({{514, model}, {11, c.value}});
        QDataStream stream(bytes);
        stream.setVersion(c.version);
        EXPECT_EQ(prefs->readFromStream(stream, 1), c.result) << c.what;
        if (c.result == 0) {
            EXPECT_EQ(prefs->getProperty(kModelType), 2) << c.what;
            continue;
        }
        // QDataStream itself marks a read that runs out of data as ReadPastEnd; here an overlong
        // length has to be reported as corrupt data instead.
        EXPECT_EQ(stream.status(), QDataStream::ReadCorruptData) << c.what;
        EXPECT_EQ(prefs->getProperty(kModelType), 1) << c.what << ": nothing of the record is taken";
        EXPECT_FALSE(prefs->getProperty(kInputPortName).isValid()) << c.what;
    }
    // Left by the accepted text case. The bit array that follows is read without error but is no
    // port name, so it does not replace "In".
    EXPECT_EQ(prefs->getProperty(kInputPortName), QStringLiteral("In"));
}

TEST_F(PrefsTest, RecordInTheCurrentStreamForm) {
    // No stream version is set in this test, so both sides use the default of the Qt it is built
    // with, and Qt's own map operator writes the record instead of the helpers.
    QMap<int, QVariant> map;
    map.insert(514, 0);
    map.insert(11, QStringLiteral("Port"));
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream << map;
    }
    {
        QDataStream stream(bytes);
        EXPECT_EQ(prefs->readFromStream(stream, 1), 0);
    }
    EXPECT_EQ(prefs->getProperty(kModelType), 0);
    EXPECT_EQ(prefs->getProperty(kInputPortName), QStringLiteral("Port"));

    // Inserting 514 again replaces its value, so the second record offers model type 2. The nested
    // list under 7 makes the read fail, and the model type stays at the 0 taken from the first
    // record.
    map.insert(514, 2);
    map.insert(7, QVariantList{QVariantList{1}});
    bytes.clear();
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream << map;
    }
    QDataStream stream(bytes);
    EXPECT_EQ(prefs->readFromStream(stream, 1), kE_FAIL);
    EXPECT_EQ(prefs->getProperty(kModelType), 0);
}

TEST_F(PrefsTest, EmptySettingsStoreLeavesEveryPropertyAsItWas) {
    prefs->setProperty(kModelType, 2);
    prefs->setProperty(kInputPortName, QStringLiteral("In"));
    prefs->setProperty(kAdminPasswordFirst, 11);
    // Every number from 0 to 1025 is compared, set or not, so a load that stores an empty value
    // for a missing key would show, as would one that resets a held value to its default.
    QList<QVariant> before;
    for (int n = 0; n <= 1025; ++n)
        before << prefs->getProperty(n);
    auto settings = settingsFile();
    EXPECT_EQ(prefs->getDefaultPreferences(*settings), 0);
    for (int n = 0; n <= 1025; ++n) {
        EXPECT_EQ(prefs->getProperty(n), before[n]) << n;
        EXPECT_EQ(prefs->getProperty(n).isValid(), before[n].isValid()) << n;
    }
}

TEST_F(PrefsTest, SettingsRoundTripThroughATemporaryFile) {
    prefs->setProperty(kDeviceNumber, 6);
    prefs->setProperty(kConfirmPatch, 1);
    prefs->setProperty(kSyncDirection, 1);
    prefs->setProperty(kModelType, 2);
    prefs->setProperty(kInputPortName, QStringLiteral("K9RX In"));
    prefs->setProperty(kOutputPortId, kOutputId);
    prefs->setProperty(kDocumentFolder, QStringLiteral("/home/engineer/shows"));
    prefs->setProperty(kAdminPasswordFirst, 0x12345678);
    prefs->setProperty(kAdminPasswordSecond, -2);
    {
        // The inner scope closes the settings object, whose destructor writes out pending changes,
        // before the file is read as text.
        auto settings = settingsFile();
        EXPECT_EQ(prefs->setDefaultPreferences(*settings), 0);
    }
    const QByteArray text = fileText();
    EXPECT_TRUE(text.contains("enum514=2")) << text.constData();
    EXPECT_FALSE(text.contains("enum512"));
    EXPECT_FALSE(text.contains("enum513"));
    EXPECT_FALSE(text.contains("305419896")); // the first word in decimal
    const auto kept = secrets->contents();
    ASSERT_EQ(kept.size(), 1);
    // Both words share one secret of eight bytes, each big-endian: 0x12345678 gives 12345678 and
    // -2 gives fffffffe.
    EXPECT_EQ(kept.value(EditorIPrefsQuery::passwordSecretName()).toHex(), QByteArray("12345678fffffffe"));

    // The next start: a fresh object over the same file and keyring.
    auto settings = settingsFile();
    // A second store is filled by hand, because the first belongs to prefs and cannot be handed
    // on.
    auto keyring = std::make_unique<MemorySecretStore>();
    keyring->write(EditorIPrefsQuery::passwordSecretName(), kept.first());
    EditorIPrefsQuery loaded(std::move(keyring));
    EXPECT_EQ(loaded.getDefaultPreferences(*settings), 0);
    for (int n : {kDeviceNumber, kConfirmPatch, kSyncDirection, kModelType, kInputPortName, kOutputPortId,
                  kDocumentFolder, kAdminPasswordFirst, kAdminPasswordSecond, kConfirmStore, kInputPortId})
        EXPECT_EQ(loaded.getProperty(n), prefs->getProperty(n)) << n;
    // An INI file holds text, and QVariant equality can convert, so the comparison above would not
    // notice a number loaded as a string. The types are therefore checked separately.
    EXPECT_EQ(loaded.getProperty(kInputPortName).userType(), QMetaType::QString);
    EXPECT_EQ(loaded.getProperty(kModelType).userType(), QMetaType::Int);
    EXPECT_TRUE(notices.isEmpty());
}

// The synchronise-on-load flag is kept with the other defaults: a fresh object over the file reads it
// back, both ways; a file without it leaves the flag as it was.
TEST_F(PrefsTest, SyncOnFileLoadIsKeptAsADefault) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        prefs->setSyncOnFileLoad(on);
        {
            auto settings = settingsFile();
            ASSERT_EQ(prefs->setDefaultPreferences(*settings), 0);
        }
        EditorIPrefsQuery loaded(std::make_unique<MemorySecretStore>());
        // Starting from the opposite value proves that the flag came from the file; otherwise the
        // built-in default, true, would pass the second round by itself.
        loaded.setSyncOnFileLoad(!on);
        auto settings = settingsFile();
        EXPECT_EQ(loaded.getDefaultPreferences(*settings), 0);
        EXPECT_EQ(loaded.syncOnFileLoad(), on);
    }
    QTemporaryDir empty;
    QSettings none(empty.filePath(QStringLiteral("none.ini")), QSettings::IniFormat);
    // Set against the built-in default, so a load that fell back to the default for a missing key
    // would turn the flag on again.
    prefs->setSyncOnFileLoad(false);
    EXPECT_EQ(prefs->getDefaultPreferences(none), 0);
    EXPECT_FALSE(prefs->syncOnFileLoad());
}

TEST_F(PrefsTest, UnparsableSettingsFallBackToTheCurrentValue) {
    {
        auto settings = settingsFile();
        // Text that is no number leaves the device number at the 4 held at load time, not at its
        // default 0. The text "1" does parse and replaces the default 0 of the other property.
        settings->setValue(EditorIPrefsQuery::settingsKey(kDeviceNumber), QStringLiteral("seven"));
        settings->setValue(EditorIPrefsQuery::settingsKey(kConfirmRecall), QStringLiteral("1"));
    }
    prefs->setProperty(kDeviceNumber, 4);
    auto settings = settingsFile();
    prefs->getDefaultPreferences(*settings);
    EXPECT_EQ(prefs->getProperty(kDeviceNumber), 4);
    EXPECT_EQ(prefs->getProperty(kConfirmRecall), 1);
}

TEST_F(PrefsTest, OlderSettingsFilePasswordMovesToTheKeyringAtTheNextSave) {
    {
        auto settings = settingsFile();
        settings->setValue(EditorIPrefsQuery::settingsKey(kAdminPasswordFirst), 4321);
        settings->setValue(EditorIPrefsQuery::settingsKey(kAdminPasswordSecond), 8765);
        settings->setValue(EditorIPrefsQuery::settingsKey(kModelType), 0);
    }
    // With no secret in the keyring, the load takes the password words from the older file's plain
    // keys.
    auto settings = settingsFile();
    prefs->getDefaultPreferences(*settings);
    EXPECT_EQ(prefs->getProperty(kAdminPasswordFirst), 4321);
    EXPECT_EQ(prefs->getProperty(kAdminPasswordSecond), 8765);
    EXPECT_EQ(prefs->getProperty(kModelType), 0);

    // Read once: a later load keeps what the session made of it.
    prefs->setProperty(kAdminPasswordFirst, 1);
    // The old keys are still in the file at this point, as nothing has been saved yet. Loading
    // them again would bring back 4321 and undo the change made in the session.
    prefs->getDefaultPreferences(*settings);
    EXPECT_EQ(prefs->getProperty(kAdminPasswordFirst), 1);
    EXPECT_EQ(prefs->getProperty(kAdminPasswordSecond), 8765);

    // The save writes the session's words, not those of the file: 1 gives 00000001 and 8765 gives
    // 0000223d. The plain keys are removed from the settings in the same step.
    prefs->setDefaultPreferences(*settings);
    settingsWriteFailure(*settings);
    EXPECT_FALSE(settings->contains(EditorIPrefsQuery::settingsKey(kAdminPasswordFirst)));
    EXPECT_FALSE(settings->contains(EditorIPrefsQuery::settingsKey(kAdminPasswordSecond)));
    EXPECT_FALSE(fileText().contains("enum512"));
    EXPECT_EQ(secrets->contents().value(EditorIPrefsQuery::passwordSecretName()).toHex(),
              QByteArray("000000010000223d"));
}

TEST_F(PrefsTest, KeyringPasswordWinsOverAnOlderSettingsFile) {
    {
        auto settings = settingsFile();
        settings->setValue(EditorIPrefsQuery::settingsKey(kAdminPasswordFirst), 4321);
    }
    // The secret supplies both words, 5 and 6; the 4321 in the file is not mixed in, not even for
    // the word the file does hold.
    secrets->write(EditorIPrefsQuery::passwordSecretName(), QByteArray::fromHex("0000000500000006"));
    auto settings = settingsFile();
    prefs->getDefaultPreferences(*settings);
    EXPECT_EQ(prefs->getProperty(kAdminPasswordFirst), 5);
    EXPECT_EQ(prefs->getProperty(kAdminPasswordSecond), 6);

    // A secret of the wrong size is no password.
    secrets->write(EditorIPrefsQuery::passwordSecretName(), QByteArray("short"));
    // Neither the five-byte secret nor the 4321 still in the file replaces the 9 held in the
    // session.
    prefs->setProperty(kAdminPasswordFirst, 9);
    prefs->getDefaultPreferences(*settings);
    EXPECT_EQ(prefs->getProperty(kAdminPasswordFirst), 9);
}

TEST_F(PrefsTest, WithoutAKeyringThePasswordLastsTheSessionSaidOnce) {
    secrets->setAvailable(false);
    prefs->setProperty(kAdminPasswordFirst, 42);
    prefs->setProperty(kAdminPasswordSecond, 43);
    auto settings = settingsFile();
    // Two saves fail to reach the keyring, yet only one notice is expected. The password must not
    // end up in the settings file as a substitute, neither under its key nor as plain digits.
    prefs->setDefaultPreferences(*settings);
    prefs->setDefaultPreferences(*settings);
    settingsWriteFailure(*settings);
    EXPECT_EQ(notices.size(), 1);
    EXPECT_FALSE(fileText().contains("enum512"));
    EXPECT_FALSE(fileText().contains("42"));
    EXPECT_EQ(prefs->getProperty(kAdminPasswordFirst), 42);
    prefs->getDefaultPreferences(*settings);
    EXPECT_EQ(prefs->getProperty(kAdminPasswordFirst), 42) << "kept for the session";

    // After a restart nothing remembers it.
    secrets->setAvailable(true);
    // The new object has an empty store of its own, so any password it found could only come from
    // the settings file; it reads the default 0.
    EditorIPrefsQuery restarted(std::make_unique<MemorySecretStore>());
    restarted.getDefaultPreferences(*settings);
    EXPECT_EQ(restarted.getProperty(kAdminPasswordFirst), 0);

    // No store at all: the same single notice.
    EditorIPrefsQuery storeless(nullptr);
    QStringList heard;
    storeless.setNoticeHandler([&heard](const QString& text) { heard << text; });
    storeless.setProperty(kAdminPasswordSecond, 1);
    storeless.setDefaultPreferences(*settings);
    storeless.setDefaultPreferences(*settings);
    EXPECT_EQ(heard.size(), 1);
}

TEST_F(PrefsTest, ClearedPasswordLeavesTheKeyring) {
    auto settings = settingsFile();
    prefs->setProperty(kAdminPasswordFirst, 3);
    prefs->setDefaultPreferences(*settings);
    EXPECT_EQ(secrets->contents().size(), 1);
    // With both words at 0 there is no password, so the save deletes the secret instead of storing
    // eight zero bytes. Saving and deleting both work here, hence no notice.
    prefs->setProperty(kAdminPasswordFirst, 0);
    prefs->setDefaultPreferences(*settings);
    EXPECT_TRUE(secrets->contents().isEmpty());
    EXPECT_TRUE(notices.isEmpty());
}

// The memory interface reads preferences from its own threads while the GUI thread changes them.
TEST_F(PrefsTest, ReadersOnOtherThreadsSeeWholeValues) {
    // The reader thread only counts bad values; the assertion waits until it has been joined. Both
    // variables are shared between the threads and therefore atomic.
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::thread reader([&] {
        while (!stop.load()) {
            // These checks hold for whichever client is active and for the defaults too: a model
            // type is an int from 0 to 2, and both port texts in use start with a brace. Anything
            // else would be a value caught halfway through a change.
            const QVariant model = prefs->getProperty(kModelType);
            if (model.userType() != QMetaType::Int || model.toInt() < 0 || model.toInt() > 2)
                ++bad;
            if (!prefs->getProperty(kInputPortId).toString().startsWith(QLatin1Char('{')))
                ++bad;
            prefs->getGUID(false);
        }
    });
    const QByteArray bytes = record({{514, intVariant(0)}, {8, stringVariant(kInputId)}});
    // The client switches between the property writes and the stream read, so both value sets are
    // changed while being read. In round 0 the properties go to the first client and the record to
    // the second; in round 1 it is the other way round.
    for (int i = 0; i < 2000; ++i) {
        prefs->setProperty(kModelType, i % 3);
        prefs->setProperty(kInputPortId, i % 2 ? kInputId : kNullId);
        prefs->setClient(i % 2 == 0);
        streamIn(*prefs, bytes, 1);
    }
    // The flag has to be set before join, or the reader would loop forever. Joining also ensures
    // that the thread no longer uses prefs when the fixture is torn down.
    stop = true;
    reader.join();
    EXPECT_EQ(bad.load(), 0);
}

// A host that remembers which interface it was asked for and hands out whatever the test put in
// answer. Its reference counts are constant and it never deletes itself, so it can live on the
// stack.
class FakeHost : public IUnknown {
public:
    HRESULT QueryInterface(const K_GUID& iid, void** out) override {
        asked = iid;
        *out = answer;
        return answer ? kS_OK : kE_NOINTERFACE;
    }
    std::uint32_t AddRef() override { return 1; }
    std::uint32_t Release() override { return 1; }
    K_GUID asked;
    void* answer = nullptr;
};

TEST_F(PrefsTest, ClientInfoComesFromTheHost) {
    // Starts as a non-null pointer, its own address, so that the later null check proves the
    // failing call cleared it. It is only compared, never dereferenced.
    DW2Host::IMPClientInfo* info = reinterpret_cast<DW2Host::IMPClientInfo*>(&info);
    const std::int32_t fail = kE_FAIL;
    EXPECT_EQ(prefs->getClientInfo(nullptr), fail);
    EXPECT_EQ(prefs->getClientInfo(&info), fail);
    EXPECT_EQ(info, nullptr);

    FakeHost host;
    prefs->setHost(&host);
    // Once a host is set, its own result code is passed on: a refusal comes back as
    // kE_NOINTERFACE, not as the kE_FAIL given without a host.
    EXPECT_EQ(prefs->getClientInfo(&info), kE_NOINTERFACE);
    EXPECT_EQ(host.asked, DW2Host::IID_IMPClientInfo());
    // Only the address of token matters: the pointer supplied by the host has to reach the caller
    // unchanged.
    int token = 0;
    host.answer = &token;
    EXPECT_EQ(prefs->getClientInfo(&info), kS_OK);
    EXPECT_EQ(static_cast<void*>(info), &token);
}

TEST_F(PrefsTest, UserSettingsStoreOfTheEditor) {
    // The expected path is built from the platform's configuration directory, so the test does not
    // depend on a particular home directory.
    const auto settings = EditorIPrefsQuery::openUserSettings();
    EXPECT_EQ(settingsFileName(*settings),
              QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                  QStringLiteral("/K9RX/k9rx.conf"));
    EXPECT_EQ(EditorIPrefsQuery::settingsKey(514), QStringLiteral("/preferences/enum514"));
}

// The defaults count as stored only once the settings file holds them.
TEST_F(PrefsTest, StoringDefaultsFailsWhenTheFileCannotBeWritten) {
    // A directory takes the settings file's name, which blocks writing even for a user whom file
    // permissions would not stop.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("k9rx.ini"))));
    prefs->setProperty(kConfirmPatch, 1);
    const auto settings = settingsFile();
    EXPECT_NE(prefs->setDefaultPreferences(*settings), 0);
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("k9rx.ini"))).isDir());
}

// A dialog that sets the password tells the user when it will not outlive the session.
TEST_F(PrefsTest, SaysWhetherThePasswordReachedTheKeyring) {
    auto settings = settingsFile();
    EXPECT_FALSE(prefs->passwordLastsSessionOnly()) << "no password set";

    // Setting a word is enough to make the password session-only; it counts as stored only after a
    // save that reached the keyring.
    prefs->setProperty(kAdminPasswordFirst, 7);
    EXPECT_FALSE(prefs->passwordInKeyring()) << "not saved yet";
    EXPECT_TRUE(prefs->passwordLastsSessionOnly());
    prefs->setDefaultPreferences(*settings);
    EXPECT_TRUE(prefs->passwordInKeyring());
    EXPECT_FALSE(prefs->passwordLastsSessionOnly());

    // The keyring fails: the new password stays in the session only, also after another try.
    secrets->setAvailable(false);
    // Changing one word makes the whole password count as not stored, although the first word was
    // saved before, because both go into one secret. The load that follows does not alter that
    // answer.
    prefs->setProperty(kAdminPasswordSecond, 8);
    prefs->setDefaultPreferences(*settings);
    EXPECT_FALSE(prefs->passwordInKeyring());
    EXPECT_TRUE(prefs->passwordLastsSessionOnly());
    prefs->getDefaultPreferences(*settings);
    EXPECT_TRUE(prefs->passwordLastsSessionOnly());

    // Back again: the next save keeps it, and a cleared password lasts nowhere.
    secrets->setAvailable(true);
    prefs->setDefaultPreferences(*settings);
    EXPECT_TRUE(prefs->passwordInKeyring());
    // Clearing both words takes effect at once, without a save: with no password left, there is
    // nothing that could be lost with the session.
    prefs->setProperty(kAdminPasswordFirst, 0);
    prefs->setProperty(kAdminPasswordSecond, 0);
    EXPECT_FALSE(prefs->passwordLastsSessionOnly());

    // A password read from the keyring is in it; one left in an older settings file is not yet.
    auto keyring = std::make_unique<MemorySecretStore>();
    keyring->write(EditorIPrefsQuery::passwordSecretName(), QByteArray::fromHex("0000000500000006"));
    EditorIPrefsQuery reader(std::move(keyring));
    reader.getDefaultPreferences(*settings);
    EXPECT_TRUE(reader.passwordInKeyring());
    {
        auto older = settingsFile(QStringLiteral("older.ini"));
        older->setValue(EditorIPrefsQuery::settingsKey(kAdminPasswordFirst), 4321);
    }
    // The older file yields the password but the new object's store is still empty, so it counts
    // as session-only until a save moves it.
    EditorIPrefsQuery upgraded(std::make_unique<MemorySecretStore>());
    upgraded.getDefaultPreferences(*settingsFile(QStringLiteral("older.ini")));
    EXPECT_EQ(upgraded.getProperty(kAdminPasswordFirst), 4321);
    EXPECT_TRUE(upgraded.passwordLastsSessionOnly());

    // Without any store the password always lasts the session.
    EditorIPrefsQuery storeless(nullptr);
    // An empty handler takes the notice that a save without a store gives.
    storeless.setNoticeHandler([](const QString&) {});
    storeless.setProperty(kAdminPasswordFirst, 1);
    storeless.setDefaultPreferences(*settings);
    EXPECT_TRUE(storeless.passwordLastsSessionOnly());
}

} // namespace
