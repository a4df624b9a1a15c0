// The editor file's head: the version record's bytes and its check, and every damaged head
// refused by the check alone.
#include "EditorFileHead.h"
#include "AssociatedMemAPITest.h"
#include "ComTypes.h"
#include "ConsoleFileCodec.h"

#include <gtest/gtest.h>

using namespace prototest;

namespace {

// Passes hand-written records, then whole file heads, to NS_EditorFileHead and pins the return
// codes: 0 for accepted, -7 for a record or file of another kind, -9 for a newer version, kE_FAIL
// for an empty file or an impossible length. The fixture test builds its head from a console image
// that ConsoleFileCodec really saved, then damages copies of it one byte at a time or by cutting.
TEST(EditorFileVersion, RecordsAreCheckedByFieldsNameAndVersion) {
    struct Case {
        const char* record;
        std::int32_t answer;
    } const cases[] = {
        {"Version;5.50;Name;K9RX Editor", 0},
        {"Version;5.0;Name;K9RX Editor", 0},
        {"Version;5.51;Name;K9RX Editor", -9},
        {"Version;5.50;Name;K9RX Editor;extra", 0},
        {"Version;5.50;Name;", -7},
        {"Version;5.50;Name", -7},
        {"Version;5.50;Name;Other Editor", -7},
        {"", -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        EXPECT_EQ(NS_EditorFileHead::checkVersionInfo(QString::fromLatin1(c.record)), c.answer);
    }
    EXPECT_EQ(NS_EditorFileHead::checkVersionInfo(NS_EditorFileHead::createVersionInfo()), 0);
}

TEST(EditorFileVersion, TheRecordIsAStringVariantOfTwentyNineCharacters) {
    const QByteArray head = NS_EditorFileHead::write(QByteArray());
    // Type word, length word, the text at two bytes per character (29 * 2 = 58 = 0x3A), then the
    // length word of the empty console image at offset 66.
    ASSERT_EQ(head.size(), 4 + 4 + 58 + 4);
    EXPECT_EQ(head.left(8), QByteArray::fromHex("000000030000003a"));
    EXPECT_EQ(head.mid(8, 4), QByteArray::fromHex("00560065")); // "Ve" in UTF-16 big-endian
    EXPECT_EQ(head.mid(66), QByteArray::fromHex("00000000"));
}

class EditorFileHeadTest : public AssociatedMemAPITest<ProtocolMemAPI> {
protected:
    void beforeAssociate() override { startOnline = false; }
};

TEST_F(EditorFileHeadTest, OnlyAWholeHeadPassesTheCheck) {
    ConsoleFileCodec codec(*api);
    QByteArray console;
    ASSERT_EQ(codec.save(&console), 0);
    const QByteArray tail = QByteArray::fromHex("000000010000000200000003");
    const QByteArray file = NS_EditorFileHead::write(console) + tail;
    QByteArray image;
    int body = 0;
    ASSERT_EQ(NS_EditorFileHead::check(file, &image, &body), 0);
    EXPECT_EQ(image, console);
    // The check reports in body where the head ends, so whatever follows the console image starts
    // exactly there.
    EXPECT_EQ(file.mid(body), tail);

    QByteArray longer = file;
    longer[66] = char(0x7F); // a length far beyond the file
    QByteArray newer = file;
    // The text starts at byte 8, so byte 29 is the low half of character 10, the first digit after
    // the point.
    newer[8 + 2 * 10 + 1] = '9'; // "5.50" becomes "5.59"
    QByteArray corrupt = file;
    corrupt[70] = char(0xFF); // the console image's first byte
    struct Case {
        const char* what;
        QByteArray bytes;
        std::int32_t answer;
    } const cases[] = {
        {"empty", QByteArray(), kE_FAIL},
        {"length beyond the file", longer, kE_FAIL},
        {"newer version", newer, -9},
        {"console file alone", console, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NS_EditorFileHead::check(c.bytes), c.answer);
    }
    // Only a refusal is required here, not a particular code.
    EXPECT_NE(NS_EditorFileHead::check(corrupt), 0);
    // Cut anywhere inside the head, the file is refused.
    for (int n = 0; n < body; n += (n < 80 ? 1 : 1009))
        EXPECT_NE(NS_EditorFileHead::check(file.left(n)), 0) << n;
}

} // namespace
