// Sending an entry image: how it is cut into blocks, when blocks travel packed, what the console
// must acknowledge, and how failed attempts are repeated.
#include "TBulkSender.h"
#include "AssociatedMemAPITest.h"
#include "CodecStandIn.h"
#include "IBlockCodec.h"
#include "MemIds.h"
#include "NS_SyncUtil.h"
#include "ProtocolMessages.h"
#include "SyncTables.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <random>
#include <thread>
#include <vector>

using namespace prototest;
using namespace ProtocolMessages;

namespace {

// Each test hands an image to a fresh TBulkSender, whose blocks go out through the fake port to
// consoleReceives(), which plays the receiving side. That handler decodes each block, records it
// in received and feeds the acknowledgement back from a thread of its own. Tests steer it through
// script, which supplies the final code of each attempt, and fastSyncFormat, which says how blocks
// are to be read. They then compare the reassembled shares, the progress texts and the step count
// with what was sent.
const TCAT_ID_Plus_LibKind kEqRow{0, 0, "Input EQ", 0x51, "INEQ____", 0, 5, 0, 0, 0, 0};
const TCAT_ID_Plus_LibKind kUserLevelsRow{0, 0, "Current User Levels", 0x60, "USERLVL_", 0, -30, 0, 0, 0, 0};

struct Block {
    int blocks = 0, number = 0;
    std::uint8_t flag = 0; // with fast sync
    QByteArray share;      // the share of the image, unpacked
};

class TBulkSenderTest : public AssociatedMemAPITest<ProtocolMemAPI> {
protected:
    void beforeAssociate() override {
        clock = std::make_shared<FakeProtocolClock>();
        api->setProtocolClock(clock);
        port.clock = clock.get();
    }
    void SetUp() override {
        AssociatedMemAPITest::SetUp();
        port.onWrite = [this](const QByteArray& sent) { consoleReceives(sent); };
    }
    // The answer threads use the fixture through this, so they must finish before the base class
    // tears down what feed() relies on.
    void TearDown() override {
        for (auto& t : threads)
            t.join();
        AssociatedMemAPITest::TearDown();
    }
    // This changes only the sending side; a test that turns packing on must also set
    // fastSyncFormat, or the leading flag byte would be taken for image data.
    void setFastSync(int on) {
        api->MAPI_setIndParam(elem::kCodec, param::kCodec::kCodecActive, 0, on, ToralIMemAPI::kAllPlanes,
                              IMemAPI::eNoPostAction);
    }
    // Plays the console: decodes each bulk block and acknowledges it; the last block of an
    // attempt answers the next code of the script (0 once the script is used up).
    void consoleReceives(const QByteArray& sent) {
        const auto* b = reinterpret_cast<const std::uint8_t*>(sent.constData());
        // The 14-byte minimum covers the header fields up to b[11]; with the size check below,
        // count is then at least 6, so the encoded range from b + 12 to b + 6 + count cannot run
        // backwards.
        if (sent.size() < 14 || b[0] != 0xF0 || (b[2] & 0xF0) != 0x00 || b[6] != 0x27)
            return;
        // The length is two 7-bit halves and counts from b[6] up to the checksum; the 8 other
        // bytes are six before it, the checksum and the end byte.
        const int count = (b[4] << 7) | b[5];
        ASSERT_EQ(sent.size(), count + 8);
        ASSERT_EQ(NS_SyncUtil::calcChecksum(b + 6, static_cast<std::size_t>(count)), b[6 + count]);
        const int entry = (b[8] << 7) | b[9];
        QByteArray raw(count, '\0');
        std::vector<std::uint8_t> encoded(b + 12, b + 6 + count);
        raw.resize(static_cast<int>(NS_SyncUtil::convert7to8(encoded.data(), encoded.size(),
                                                             reinterpret_cast<std::uint8_t*>(raw.data()))));
        Block block;
        // The message carries the block count less one, while block numbers start at 0, so a
        // two-block image arrives with b[10] = 1 and numbers 0 and 1.
        block.blocks = b[10] + 1;
        block.number = b[11];
        if (fastSyncFormat) {
            block.flag = static_cast<std::uint8_t>(raw[0]);
            raw = raw.mid(1);
            if (block.flag) {
                QByteArray out(4096, '\0');
                // Passed in as the room in out and read back as the unpacked size; 4096 leaves
                // room for a full share of 3556 bytes.
                unsigned length = 4096;
                ASSERT_EQ(codec.unpack(reinterpret_cast<const std::uint8_t*>(raw.constData()),
                                       static_cast<unsigned>(raw.size()),
                                       reinterpret_cast<std::uint8_t*>(out.data()), length),
                          0);
                raw = out.left(static_cast<int>(length));
            }
        }
        block.share = raw;
        received.push_back(block);
        QByteArray answer;
        if (block.number + 1 < block.blocks) {
            answer = named("RBulkPkt", "INEQ____", n14(entry) + n14(0));
        } else {
            // One code is taken per attempt, not per block, because only the last block gets here.
            const int code = script.isEmpty() ? 0 : script.takeFirst();
            answer = named("RBulkRcv", "INEQ____", n14(entry) + v32(code));
        }
        threads.emplace_back([this, answer] { feed(answer); });
    }
    QByteArray image(int size, bool compressible) {
        QByteArray data(size, '\0');
        // The fixed seed yields the same bytes on every call; the compressible form is runs of 40
        // equal bytes instead.
        std::mt19937 random(7);
        for (int i = 0; i < size; ++i)
            data[i] = static_cast<char>(compressible ? (i / 40) & 0x7F : random() & 0xFF);
        return data;
    }
    std::int32_t send(const QByteArray& data, const TCAT_ID_Plus_LibKind& row = kEqRow) {
        TBulkSender sender(api.get(), &codec, 0);
        sender.progress = [this](int step, const QString& text) {
            steps += step;
            texts << text;
        };
        return sender.send(9, 9, row, reinterpret_cast<const std::uint8_t*>(data.constData()),
                           static_cast<std::size_t>(data.size()));
    }
    // Joins the shares from block index from onwards, so that a test can skip the blocks of a
    // failed attempt.
    QByteArray reassembled(int from = 0) {
        QByteArray all;
        for (std::size_t i = static_cast<std::size_t>(from); i < received.size(); ++i)
            all += received[i].share;
        return all;
    }

    std::shared_ptr<FakeProtocolClock> clock;
    CodecStandIn codec;
    bool fastSyncFormat = false;
    QList<int> script;
    std::vector<Block> received;
    std::vector<std::thread> threads;
    // Adds up over all sends of a test, since send() does not reset it.
    int steps = 0;
    QStringList texts;
};

TEST_F(TBulkSenderTest, ImagesAreCutIntoBlocksOfAtMostTheBlockSize) {
    struct Case {
        int size, blocks;
    } cases[] = {{1, 1}, {3556, 1}, {3557, 2}, {3556 * 3 + 1, 4}};
    // 3557 bytes need a second block for a single byte, and 3556 * 3 + 1 = 10669 bytes need a
    // fourth.
    for (const Case& c : cases) {
        received.clear();
        texts.clear();
        const QByteArray data = image(c.size, false);
        EXPECT_EQ(send(data), 0) << c.size;
        ASSERT_EQ(static_cast<int>(received.size()), c.blocks) << c.size;
        for (const Block& b : received)
            EXPECT_LE(b.share.size(), 3556);
        EXPECT_EQ(reassembled(), data) << c.size;
        EXPECT_EQ(texts.first(), QStringLiteral("Sending Input EQ... [9:1:%1]").arg(c.blocks));
    }
}

TEST_F(TBulkSenderTest, WhatCannotTravelSendsNothing) {
    // Too long for 127 blocks: a data size error, not a silent success.
    EXPECT_EQ(send(QByteArray(451613, '\x01')), NS_BlockLimits::kDataSizeError);
    EXPECT_EQ(send(QByteArray()), 0);
    EXPECT_EQ(send(QByteArray(20, '\x01'), kUserLevelsRow), 0);
    EXPECT_TRUE(received.empty());
    // The oversized and the empty image therefore report no step.
    EXPECT_EQ(steps, 1); // the user levels count as done
}

TEST_F(TBulkSenderTest, TheLargestImageTravelsIn127Blocks) {
    // 127 * 3556 = 451612, one byte less than the size refused in the test above.
    const QByteArray data = image(451612, true);
    EXPECT_EQ(send(data), 0);
    EXPECT_EQ(received.size(), 127u);
    EXPECT_EQ(reassembled(), data);
}

TEST_F(TBulkSenderTest, FastSyncPacksOnlyBlocksWherePackingPays) {
    setFastSync(1);
    fastSyncFormat = true;
    struct Case {
        int size;
        bool compressible;
        // 64 bytes stay unpacked although they would compress, 65 are packed, and a full block of
        // random bytes goes unpacked because packing gains nothing.
        std::uint8_t flag;
    } cases[] = {{64, true, 0}, {65, true, 1}, {3556, true, 1}, {3556, false, 0}};
    for (const Case& c : cases) {
        received.clear();
        const QByteArray data = image(c.size, c.compressible);
        EXPECT_EQ(send(data), 0);
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].flag, c.flag) << c.size;
        EXPECT_EQ(reassembled(), data);
    }
}

TEST_F(TBulkSenderTest, AFailedAttemptStartsAgainWithoutPacking) {
    setFastSync(1);
    fastSyncFormat = true;
    script = {5};
    const QByteArray data = image(3557, true);
    EXPECT_EQ(send(data), 0);
    // 3557 bytes make two blocks per attempt: the first pair ends with code 5, the second with 0
    // as the script is empty. The image is therefore checked from index 2, and both attempts
    // together count as one step.
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(reassembled(2), data);
    EXPECT_TRUE(texts.last().endsWith(" [retry #1]"));
    EXPECT_EQ(steps, 1);
    // Switched off for the retry and on again afterwards, in the memory and at the console.
    EXPECT_EQ(api->MAPI_getIndParam(elem::kCodec, param::kCodec::kCodecActive, 0, false, nullptr), 1);
    // Collects the values of codec parameter messages in sending order; just 0 and then 1 are
    // expected, so the setFastSync(1) above must not have sent one itself.
    QList<int> codecValues;
    for (const QByteArray& m : port.sent())
        if (m.size() == 18 && static_cast<std::uint8_t>(m[5]) == NS_SyncUtil::kFnParam &&
            ((static_cast<std::uint8_t>(m[6]) << 7) | static_cast<std::uint8_t>(m[7])) == elem::kCodec)
            codecValues << m[16];
    EXPECT_EQ(codecValues, (QList<int>{0, 1}));
}

TEST_F(TBulkSenderTest, FiveFailedAttemptsGiveTheLastCodeAndCancelStopsAtOnce) {
    // The sixth code would let another attempt succeed, so getting 9 back shows that sending stops
    // after five; the first attempt has no retry number, hence #4 on the last.
    script = {5, 6, 7, 8, 9, 0};
    EXPECT_EQ(send(image(10, false)), 9);
    EXPECT_EQ(received.size(), 5u);
    EXPECT_TRUE(texts.last().endsWith(" [retry #4]"));
    received.clear();
    script = {1223, 0};
    EXPECT_EQ(send(image(10, false)), 1223);
    EXPECT_EQ(received.size(), 1u);
}

} // namespace
