// The console file: its container, what the load test answers, a save and load round trip, and
// the administrator password the file carries while the console memory's stays as it was.
#include "AssociatedMemAPITest.h"
#include "CSmtDataDecoder.h"
#include "CSmtDataEncoder.h"
#include "ComTypes.h"
#include "ConsoleFileCodec.h"
#include "MemIds.h"
#include "UserKeyFileCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace prototest;

namespace {

constexpr short kAdminPassword = elem::kUK_Password_Admin;

// One record copied out of a container, so that two files can be compared by content after their
// decoders are gone.
struct Record {
    std::uint16_t category;
    std::int16_t id;
    QByteArray bytes;
    bool operator==(const Record& o) const {
        return category == o.category && id == o.id && bytes == o.bytes;
    }
};

class ConsoleFileTest : public AssociatedMemAPITest<ProtocolMemAPI> {
protected:
    void beforeAssociate() override { startOnline = false; }

    // Decodes a file into its records in file order and, on request, its 32 byte name. A container
    // that does not start gives an empty list, so a test must make sure the list is not empty
    // before it takes two equal lists as proof.
    static std::vector<Record> records(const QByteArray& file, QByteArray* name = nullptr) {
        CSmtDataDecoder decoder;
        std::uint8_t top[32];
        bool newer = false;
        std::vector<Record> out;
        if (!decoder.Start(top, file.constData(), std::uint64_t(file.size()), 0, &newer))
            return out;
        if (name)
            *name = QByteArray(reinterpret_cast<const char*>(top), 32);
        std::uint16_t category = 0;
        std::int16_t id = 0;
        std::uint64_t length = 0;
        // A null pointer ends the records. The bytes are copied here because the list outlives the
        // decoder.
        while (const std::uint8_t* data = decoder.GetData(&category, &id, &length))
            out.push_back({category, id, QByteArray(reinterpret_cast<const char*>(data), int(length))});
        return out;
    }
    // Selector 0 is the console's own password; 1 is the remembered one.
    QString admin() { return api->MAPI_getUserKeyPassword(kAdminPassword, 0, nullptr); }
};

// Saves, loads the result and saves again; the records of both files must be equal in content and
// order.
TEST_F(ConsoleFileTest, SavingAndLoadingBringBackEveryRecord) {
    ConsoleFileCodec codec(*api);
    QByteArray first;
    ASSERT_EQ(codec.save(&first), 0);
    QByteArray name;
    const std::vector<Record> saved = records(first, &name);
    // The name has 23 characters, and 9 null bytes fill it up to 32.
    EXPECT_EQ(name, QByteArray(ConsoleFileCodec::kName) + QByteArray(32 - 23, '\0'));
    EXPECT_EQ(std::uint8_t(first[10]), 5);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved.front().category, 81);
    EXPECT_EQ(saved.back().category, 73);

    // The callback runs once for each record, and the amount done may stay the same but must not
    // go back.
    std::vector<QString> labels;
    std::int64_t last = 0;
    EXPECT_EQ(codec.load(first,
                         [&](const QString& label, std::int64_t done) {
                             labels.push_back(label);
                             EXPECT_GE(done, last);
                             last = done;
                         }),
              0);
    EXPECT_EQ(labels.size(), saved.size());
    EXPECT_EQ(labels.front(), "Loading Mixer Setting [0]");
    QByteArray again;
    ASSERT_EQ(codec.save(&again), 0);
    EXPECT_TRUE(records(again) == saved);
}

// Gives the two passwords different values, so that it shows which one reaches the file and which
// one stays in the memory.
TEST_F(ConsoleFileTest, TheFileCarriesTheRememberedPasswordAndTheMemoryKeepsItsOwn) {
    ASSERT_EQ(api->MAPI_setUserKeyPassword(kAdminPassword, QStringLiteral("console1"), 0), 0);
    ASSERT_EQ(api->MAPI_setUserKeyPassword(kAdminPassword, QStringLiteral("remember"), 1), 0);
    ConsoleFileCodec codec(*api);
    QByteArray withRemembered;
    ASSERT_EQ(codec.save(&withRemembered), 0);
    EXPECT_EQ(admin(), "console1");
    // The same memory saved with the console's own password as the remembered one differs.
    ASSERT_EQ(api->MAPI_setUserKeyPassword(kAdminPassword, QStringLiteral("console1"), 1), 0);
    QByteArray withConsole;
    ASSERT_EQ(codec.save(&withConsole), 0);
    // Only the remembered password changed between the two saves, so a difference shows that the
    // file carries that one.
    EXPECT_NE(withRemembered, withConsole);
    EXPECT_EQ(codec.load(withRemembered), 0);
    // Loading a file that carries "remember" must not replace the console's own password either.
    EXPECT_EQ(admin(), "console1");
}

// An empty file answers kE_FAIL, while bytes that are not a console file answer kWrongFile. The
// user key codec is not the mirror image: it answers kE_FAIL for a console file.
TEST_F(ConsoleFileTest, TheLoadTestTellsWhatAFileIs) {
    ConsoleFileCodec codec(*api);
    QByteArray console;
    ASSERT_EQ(codec.save(&console), 0);
    QByteArray key;
    ASSERT_EQ(api->userkey().save(&key), 0);
    struct Case {
        const char* what;
        QByteArray file;
        std::int32_t answer;
    } const cases[] = {
        {"console file", console, 0},
        {"user key file", key, ConsoleFileCodec::kWrongFile},
        {"empty", QByteArray(), kE_FAIL},
        {"text", QByteArray("just some text, not a container at all"), ConsoleFileCodec::kWrongFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ConsoleFileCodec::loadTest(c.file), c.answer);
    }
    EXPECT_EQ(UserKeyFileCodec::loadTest(console), kE_FAIL);
}

TEST_F(ConsoleFileTest, ADamagedFileNeverReadsBeyondItsBytes) {
    ConsoleFileCodec codec(*api);
    QByteArray console;
    ASSERT_EQ(codec.save(&console), 0);
    const std::vector<Record> saved = records(console);
    // Cuts the file at every 997th byte, from nothing upwards. A cut that passes the load test is
    // loaded too, and its result is ignored: the load only has to return.
    for (int n = 0; n < console.size(); n += 997) {
        const QByteArray cut = console.left(n);
        if (ConsoleFileCodec::loadTest(cut) == 0)
            codec.load(cut);
    }
    // The whole file still brings the memory back.
    ASSERT_EQ(codec.load(console), 0);
    QByteArray again;
    ASSERT_EQ(codec.save(&again), 0);
    EXPECT_TRUE(records(again) == saved);
}

TEST_F(ConsoleFileTest, ARecordOfAnUnknownTagIsSkipped) {
    ConsoleFileCodec codec(*api);
    QByteArray console;
    ASSERT_EQ(codec.save(&console), 0);
    const std::vector<Record> saved = records(console);
    CSmtDataEncoder encoder;
    char name[32] = {};
    // The rest of the 32 bytes stays zero, as in a saved file.
    std::copy_n(ConsoleFileCodec::kName, 23, name);
    ASSERT_TRUE(encoder.Start(name, sizeof name, ConsoleFileCodec::kCategory));
    const QByteArray foreign("a record no row knows");
    // The foreign record goes first, so every real record has to be found after the skipped one.
    encoder.SetData(99, 0, foreign.constData(), std::uint32_t(foreign.size()));
    for (const Record& r : saved)
        encoder.SetData(std::uint8_t(r.category), r.id, r.bytes.constData(), std::uint32_t(r.bytes.size()));
    std::uint64_t length = 0;
    const std::uint8_t* bytes = encoder.End(&length);
    ASSERT_NE(bytes, nullptr);
    const QByteArray withForeign(reinterpret_cast<const char*>(bytes), int(length));
    ASSERT_EQ(ConsoleFileCodec::loadTest(withForeign), 0);
    std::vector<QString> labels;
    EXPECT_EQ(codec.load(withForeign, [&](const QString& label, std::int64_t) { labels.push_back(label); }),
              0);
    // The skipped record is not reported either: the count is that of the real records, without
    // the extra one.
    EXPECT_EQ(labels.size(), saved.size());
    QByteArray again;
    ASSERT_EQ(codec.save(&again), 0);
    EXPECT_TRUE(records(again) == saved);
}

} // namespace
