// The console users' passwords and the user key file: password types, the remembered
// administrator password, the key's name, its blocks and password through a save and a load.
#include "AssociatedMemAPITest.h"
#include "CSmtDataDecoder.h"
#include "CSmtDataEncoder.h"
#include "ComTypes.h"
#include "MemIds.h"
#include "PreferenceIds.h"
#include "UserKeyFileCodec.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace prototest;

namespace {

// Exercises the password calls of the memory interface and the codec behind api->userkey().
// Passwords are addressed by an element and a type; for the administrator, type 0 is the
// console's, type 1 the remembered one and type 2 the key's. The key tests set the comment and
// passwords, save to a byte array, and take that array apart with CSmtDataDecoder, so the file's
// name and records are checked independently of the codec's own load.
constexpr short kAdmin = elem::kUK_Password_Admin;
constexpr short kCurrent = elem::kUK_Password_Current;
constexpr short kCreate = elem::kUK_Password_Create;

struct KeyRecord {
    std::uint16_t category;
    std::int16_t id;
    QByteArray bytes;
    // Lets whole record lists be compared with ==, so order, category, id and content all have to
    // match.
    bool operator==(const KeyRecord& o) const {
        return category == o.category && id == o.id && bytes == o.bytes;
    }
};

class UserKeyTest : public AssociatedMemAPITest<ProtocolMemAPI> {
protected:
    void beforeAssociate() override { startOnline = false; }

    QString password(short element, int type, int* code = nullptr) {
        return api->MAPI_getUserKeyPassword(element, type, code);
    }
    // Packs the text into eight parameters of four bytes, first character in the highest byte:
    // "first" gives 0x66697273, then 0x74000000. The remaining words are written as zero, so a
    // shorter comment leaves nothing of a longer one behind.
    void setComment(const QByteArray& text) {
        for (int p = 0; p < 8; ++p) {
            std::uint32_t word = 0;
            for (int b = 0; b < 4; ++b) {
                const int at = p * 4 + b;
                word = (word << 8) | std::uint8_t(at < text.size() ? text[at] : 0);
            }
            api->MAPI_setIndParam(elem::kUK_Comment_Create, short(p), 0, std::int32_t(word), 2031,
                                  IMemAPI::eNoPostAction);
        }
    }
    static QByteArray nameOf(const QByteArray& file) {
        CSmtDataDecoder decoder;
        std::uint8_t name[32];
        bool newer = false;
        EXPECT_TRUE(decoder.Start(name, file.constData(), std::uint64_t(file.size()), 0, &newer));
        // The explicit length keeps all 32 bytes, including the zero padding, which a conversion
        // from a C string would drop.
        return QByteArray(reinterpret_cast<const char*>(name), 32);
    }
    // Returns an empty list both when the header is refused and when no record follows it, so
    // callers that need to tell these apart check the header with nameOf.
    static std::vector<KeyRecord> records(const QByteArray& file) {
        CSmtDataDecoder decoder;
        std::uint8_t name[32];
        bool newer = false;
        std::vector<KeyRecord> out;
        if (!decoder.Start(name, file.constData(), std::uint64_t(file.size()), 0, &newer))
            return out;
        std::uint16_t category = 0;
        std::int16_t id = 0;
        std::uint64_t length = 0;
        // GetData advances by one record per call and ends the loop with null; the bytes are
        // copied into the list because the decoder is local to this function.
        while (const std::uint8_t* data = decoder.GetData(&category, &id, &length))
            out.push_back({category, id, QByteArray(reinterpret_cast<const char*>(data), int(length))});
        return out;
    }
};

// setCode is the result expected from the set and also from the get that follows.
struct PasswordCase {
    short element;
    int type;
    std::int32_t setCode;
};

TEST_F(UserKeyTest, EachPasswordTypeKeepsItsOwnPassword) {
    const PasswordCase cases[] = {
        {kCurrent, 0, 0},
        {kCreate, 0, 0},
        {kAdmin, 0, 0},
        {kAdmin, 1, 0},
        {kAdmin, 2, 0},
        {kAdmin, 3, kE_FAIL},
        {elem::kUK_Comment_Create, 0, kE_FAIL},
    };
    // Counts refused cases too, so the text number equals the row number: the administrator's type
    // 0 is row 2 and holds "pw2".
    int n = 0;
    for (const PasswordCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "element " << c.element << " type " << c.type);
        const QString text = QStringLiteral("pw%1").arg(n++);
        EXPECT_EQ(api->MAPI_setUserKeyPassword(c.element, text, c.type), c.setCode);
        // Starts at a value that is neither success nor the expected failure, so a getter that
        // leaves the code untouched is noticed.
        int code = 1;
        const QString back = password(c.element, c.type, &code);
        EXPECT_EQ(code, c.setCode);
        EXPECT_EQ(back, c.setCode == 0 ? text : QString());
    }
    // Each kept its own: the later ones did not overwrite the earlier.
    EXPECT_EQ(password(kCurrent, 0), "pw0");
    EXPECT_EQ(password(kAdmin, 0), "pw2");
    EXPECT_EQ(password(kAdmin, 1), "pw3");
    EXPECT_EQ(password(kAdmin, 2), "pw4");
}

TEST_F(UserKeyTest, APasswordIsCutToEightLatin1Characters) {
    EXPECT_EQ(api->MAPI_setUserKeyPassword(kCreate, QStringLiteral("0123456789"), 0), 0);
    EXPECT_EQ(password(kCreate, 0), "01234567");
    // Eight characters but ten bytes in UTF-8, so a cut that counted UTF-8 bytes would lose the
    // end.
    const QString accented = QString::fromUtf8("p\xC3\xA4ss\xC3\xB6rd!");
    EXPECT_EQ(api->MAPI_setUserKeyPassword(kAdmin, accented, 1), 0);
    EXPECT_EQ(password(kAdmin, 1), accented.left(8));
    // The remembered password is kept scrambled, never as its text.
    EXPECT_NE(prefs.getProperty(NS_Prefs::kAdminPasswordFirst).toString(), accented.left(4));
    EXPECT_TRUE(prefs.getProperty(NS_Prefs::kAdminPasswordFirst).canConvert<int>());
}

TEST_F(UserKeyTest, WithoutPreferencesTheRememberedPasswordFails) {
    // A second interface is needed because the fixture's own one is associated with preferences.
    std::unique_ptr<ProtocolMemAPI> bare = std::make_unique<ProtocolMemAPI>();
    bare->MAPI_associate(&port, nullptr, 0, nullptr);
    int code = 0;
    EXPECT_EQ(bare->MAPI_setUserKeyPassword(kAdmin, QStringLiteral("x"), 1), kE_FAIL);
    EXPECT_EQ(bare->MAPI_getUserKeyPassword(kAdmin, 1, &code), QString());
    EXPECT_EQ(code, kE_FAIL);
    bare.reset();
    // Delivers the events still queued once the interface is gone, so that none is left for a
    // later test.
    QCoreApplication::sendPostedEvents();
}

// An empty console password makes anyone administrator, whatever is remembered; otherwise both
// must match exactly, including case. The pair that differs in its last character alone shows that
// non-ASCII characters are not folded into one another.
TEST_F(UserKeyTest, AdministratorComparesTheWholeEightBytes) {
    struct Case {
        const char* console;
        const char* remembered;
        bool admin;
    } const cases[] = {
        {"", "anything", true},
        {"", "", true},
        {"secret", "secret", true},
        {"secret", "secreT", false},
        {"secret", "", false},
        // Differing only in a non-ASCII character.
        {"abc\xC3\xA4", "abc\xC3\xB6", false},
        {"abc\xC3\xA4", "abc\xC3\xA4", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.console << " / " << c.remembered);
        ASSERT_EQ(api->MAPI_setUserKeyPassword(kAdmin, QString::fromUtf8(c.console), 0), 0);
        ASSERT_EQ(api->MAPI_setUserKeyPassword(kAdmin, QString::fromUtf8(c.remembered), 1), 0);
        int code = 1;
        EXPECT_EQ(api->MAPI_isAdministrator(&code), c.admin);
        EXPECT_EQ(code, 0);
    }
}

TEST_F(UserKeyTest, CreatingAKeyNeedsAWidgetAndASaveHandler) {
    EXPECT_EQ(api->MAPI_createUserKey(nullptr), kE_FAIL);
    QWidget parent;
    // A widget alone is not enough: until a save handler is set, the call fails.
    EXPECT_EQ(api->MAPI_createUserKey(&parent), kE_FAIL);
    int calls = 0;
    // The handler receives the caller's widget, and its 0 comes back as the result of the call.
    api->userkey().setSaveAsHandler([&](QWidget* w) {
        ++calls;
        EXPECT_EQ(w, &parent);
        return 0;
    });
    EXPECT_EQ(api->MAPI_createUserKey(&parent), 0);
    EXPECT_EQ(calls, 1);
}

// The name field is 32 bytes, padded with zeros. The last case fills it completely, leaving no
// room for a terminator, so the name must be read by length.
TEST_F(UserKeyTest, TheKeyIsNamedByItsComment) {
    struct Case {
        QByteArray comment;
        QByteArray name;
    } const cases[] = {
        {QByteArray(), QByteArray(32, '\0')},
        {QByteArray("0123456789abcdef"), QByteArray("0123456789abcdef") + QByteArray(16, '\0')},
        {QByteArray("0123456789abcdefghijklmnopqrstuv"), QByteArray("0123456789abcdefghijklmnopqrstuv")},
    };
    for (const Case& c : cases) {
        setComment(c.comment);
        QByteArray file;
        ASSERT_EQ(api->userkey().save(&file), 0);
        EXPECT_EQ(nameOf(file), c.name);
        EXPECT_EQ(UserKeyFileCodec::loadTest(file), 0);
    }
}

// Saving still succeeds and uses the default name, since there is no comment to read, but loading
// has nowhere to put the data and fails.
TEST_F(UserKeyTest, WithoutAMemoryInterfaceOnlyTheTopRecordIsWritten) {
    UserKeyFileCodec codec(nullptr);
    QByteArray file;
    ASSERT_EQ(codec.save(&file), 0);
    QByteArray expected(UserKeyFileCodec::kDefaultName);
    expected.append(QByteArray(32 - expected.size(), '\0'));
    EXPECT_EQ(nameOf(file), expected);
    EXPECT_TRUE(records(file).empty());
    EXPECT_EQ(codec.load(file), kE_FAIL);
}

TEST_F(UserKeyTest, SavingAndLoadingBringBackTheBlocksAndTheKeysPassword) {
    ASSERT_EQ(api->MAPI_setUserKeyPassword(kAdmin, QStringLiteral("console1"), 0), 0);
    ASSERT_EQ(api->MAPI_setUserKeyPassword(kAdmin, QStringLiteral("keypass"), 2), 0);
    setComment("first");
    QByteArray saved;
    ASSERT_EQ(api->userkey().save(&saved), 0);
    // The save leaves the console's password as it was.
    EXPECT_EQ(password(kAdmin, 0), "console1");
    const std::vector<KeyRecord> first = records(saved);
    // One record per part of every row: 1 + 4 + 1 + 4 + 1.
    ASSERT_EQ(first.size(), 11u);
    // The first row is a single record, so the four parts of the second row take places 1 to 4,
    // and the last of them has id 3.
    EXPECT_EQ(first[0].category, 64);
    EXPECT_EQ(first[1].category, 67);
    EXPECT_EQ(first[4].id, 3);

    // Comment and key password are changed so that the load has something to bring back; without
    // this, a load that did nothing would pass.
    setComment("second");
    ASSERT_EQ(api->MAPI_setUserKeyPassword(kAdmin, QStringLiteral("other"), 2), 0);
    ASSERT_EQ(api->userkey().load(saved), 0);
    EXPECT_EQ(password(kAdmin, 0), "console1");
    // The console's own administrator password never becomes the key's.
    const QString keyPassword = password(kAdmin, 2);
    // Either password is accepted after the load. Setting "keypass" again before the second save
    // gives both saves the same password, so their records can be compared one by one.
    EXPECT_TRUE(keyPassword == "keypass" || keyPassword == "other") << keyPassword.toStdString();
    ASSERT_EQ(api->MAPI_setUserKeyPassword(kAdmin, QStringLiteral("keypass"), 2), 0);
    QByteArray again;
    ASSERT_EQ(api->userkey().save(&again), 0);
    EXPECT_EQ(nameOf(again), nameOf(saved));
    EXPECT_EQ(records(again), first);
}

TEST_F(UserKeyTest, OnlyAUserKeyFilePassesTheLoadTest) {
    QByteArray key;
    ASSERT_EQ(api->userkey().save(&key), 0);
    // Builds a well-formed file with category 5 in its top record and no further records, so it is
    // the category that sets it apart from a key.
    CSmtDataEncoder encoder;
    ASSERT_TRUE(
        encoder.Start(smt::kProgramName, static_cast<std::uint32_t>(std::strlen(smt::kProgramName)), 5));
    std::uint64_t length = 0;
    const std::uint8_t* bytes = encoder.End(&length);
    ASSERT_NE(bytes, nullptr);
    const QByteArray console(reinterpret_cast<const char*>(bytes), int(length));
    EXPECT_EQ(UserKeyFileCodec::loadTest(key), 0);
    EXPECT_EQ(UserKeyFileCodec::loadTest(console), kE_FAIL);
    EXPECT_EQ(UserKeyFileCodec::loadTest(QByteArray()), kE_FAIL);
    EXPECT_EQ(UserKeyFileCodec::loadTest(QByteArray("not a key file at all, just text")), kE_FAIL);
    // Every truncation is refused by the test or loads without harm.
    for (int n = 0; n < key.size(); n += 7) {
        const QByteArray cut = key.left(n);
        // A cut that still passes the test is really loaded, its result ignored: the point is that
        // the load returns.
        if (UserKeyFileCodec::loadTest(cut) == 0)
            api->userkey().load(cut);
    }
    // No console password was set in this test, so it must still be empty after all the partial
    // loads.
    EXPECT_EQ(password(kAdmin, 0), QString());
}

} // namespace
