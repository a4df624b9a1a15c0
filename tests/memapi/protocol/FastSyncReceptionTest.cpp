// Receiving an entry image with fast sync on: every block starts with a flag byte, 0 for a share
// of the image as it stands, anything else for a share packed by the codec. Damaged, oversize or
// unpackable blocks end the wait with 23 so the caller asks again; nothing lands past a buffer.
#include "AssociatedMemAPITest.h"
#include "CLibraryBase.h"
#include "CMixerMemory.h"
#include "CodecStandIn.h"
#include "IBlockCodec.h"
#include "MemIds.h"
#include "NS_SyncUtil.h"
#include "ProtocolMessages.h"
#include "TResponseHandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

using namespace prototest;
using namespace ProtocolMessages;

namespace {

const std::uint8_t* bytesOf(const QByteArray& a) {
    return reinterpret_cast<const std::uint8_t*>(a.constData());
}

// One bulk block of entry `entry` carrying `payload` (already 7-bit).
QByteArray block(int entry, int blocks, int number, const QByteArray& payload) {
    QByteArray m = hex("F0 7D 00 5A") + n14(payload.size() + 6) + hex("27 51") + n14(entry);
    m.append(static_cast<char>(blocks - 1));
    m.append(static_cast<char>(number));
    m += payload;
    m.append(static_cast<char>(
        NS_SyncUtil::calcChecksum(bytesOf(m) + 6, static_cast<std::size_t>(payload.size() + 6))));
    m.append('\xF7');
    return m;
}

// The 7-bit form of a flag byte followed by a share.
QByteArray fastPayload(std::uint8_t flag, const QByteArray& share) {
    QByteArray raw(1, static_cast<char>(flag));
    raw += share;
    QByteArray encoded(static_cast<int>(NS_SyncUtil::encoded8to7Size(static_cast<std::size_t>(raw.size()))),
                       '\0');
    NS_SyncUtil::convert8to7(bytesOf(raw), static_cast<std::size_t>(raw.size()),
                             reinterpret_cast<std::uint8_t*>(encoded.data()));
    return encoded;
}

// A valid packed stream of literals only: control words of sixteen clear bits.
QByteArray literalStream(const QByteArray& data) {
    QByteArray s;
    for (int i = 0; i < data.size(); i += 16) {
        s += QByteArray(2, '\0');
        s += data.mid(i, 16);
    }
    return s;
}

class FastSyncReceptionTest : public AssociatedMemAPITest<ProtocolMemAPI> {
protected:
    void SetUp() override {
        AssociatedMemAPITest::SetUp();
        api->MAPI_setIndParam(elem::kCodec, param::kCodec::kCodecActive, 0, 1, 0, IMemAPI::eNoPostAction);
        eq = api->memory()->GetLibrary(CLibraryBase::kLibInputEQ);
        entry = eq->GetReadOnlyMax() + 2;
        image = QByteArray(static_cast<int>(eq->GetDataSize()), '\0');
        ASSERT_EQ(eq->GetData(0, reinterpret_cast<std::uint8_t*>(image.data()),
                              static_cast<std::uint32_t>(image.size()), true),
                  0);
    }
    void TearDown() override {
        for (auto& t : threads)
            t.join();
        AssociatedMemAPITest::TearDown();
    }
    // Plays the console: after the request, the blocks come in on another thread.
    int32_t receive(const QList<QByteArray>& blocks, IBlockCodec* withCodec) {
        port.onWrite = [this, blocks](const QByteArray&) {
            threads.emplace_back([this, blocks] {
                for (const QByteArray& m : blocks)
                    feed(m);
            });
        };
        TBulkRcvResponseHandler handler(api.get(), entry, 0x51, CLibraryBase::kLibInputEQ, withCodec);
        const QByteArray request = hex("F0 7D 20 5A 27 51") + n14(entry) + hex("F7");
        const int32_t result = handler.wait(bytesOf(request), request.size(), 15000);
        port.onWrite = nullptr;
        return result;
    }
    QByteArray stored() {
        QByteArray back(image.size(), '\0');
        if (!eq->HasValidData(static_cast<std::uint16_t>(entry), false))
            return QByteArray();
        eq->GetData(static_cast<std::uint16_t>(entry), reinterpret_cast<std::uint8_t*>(back.data()),
                    static_cast<std::uint32_t>(back.size()), true);
        return back;
    }

    CodecStandIn codec;
    CLibraryBase* eq = nullptr;
    int entry = 0;
    QByteArray image;
    std::vector<std::thread> threads;
};

TEST_F(FastSyncReceptionTest, PlainAndPackedSharesMakeTheImage) {
    const int half = image.size() / 2;
    const QByteArray first = image.left(half), second = image.mid(half);
    // The real codec's own packing where it shrinks the share, a literal stream where it does not.
    QByteArray packed(static_cast<int>(codec.maxPackedLength(static_cast<unsigned>(second.size()))), '\0');
    unsigned packedLength = 0;
    codec.pack(bytesOf(second), static_cast<unsigned>(second.size()),
               reinterpret_cast<std::uint8_t*>(packed.data()), packedLength);
    packed = packedLength ? packed.left(static_cast<int>(packedLength)) : literalStream(second);
    EXPECT_EQ(receive({block(entry, 2, 0, fastPayload(0, first)), block(entry, 2, 1, fastPayload(1, packed))},
                      &codec),
              0);
    EXPECT_EQ(stored(), image);
}

struct DamagedCase {
    const char* name;
    std::function<QByteArray(IBlockCodec&, const QByteArray& image)> payload;
    bool withCodec;
};

class FastSyncDamagedBlockTest : public FastSyncReceptionTest,
                                 public ::testing::WithParamInterface<DamagedCase> {
    void SetUp() override { FastSyncReceptionTest::SetUp(); }
    void TearDown() override { FastSyncReceptionTest::TearDown(); }
};

TEST_P(FastSyncDamagedBlockTest, IsRefusedWithAChecksumErrorAndStoresNothing) {
    const QByteArray payload = GetParam().payload(codec, image);
    EXPECT_EQ(receive({block(entry, 1, 0, payload)}, GetParam().withCodec ? &codec : nullptr), 23);
    EXPECT_TRUE(stored().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, FastSyncDamagedBlockTest,
    ::testing::Values(
        // A copy from before the start of the output.
        DamagedCase{"Corrupt",
                    [](IBlockCodec&, const QByteArray&) { return fastPayload(1, hex("01 00 10 01")); }, true},
        // A control word that promises a copy the stream does not hold.
        DamagedCase{"Truncated",
                    [](IBlockCodec&, const QByteArray&) { return fastPayload(1, hex("01 00 10")); }, true},
        // Unpacks to more than a block buffer holds.
        DamagedCase{"UnpacksTooLarge",
                    [](IBlockCodec& c, const QByteArray&) {
                        const QByteArray zeros(5000, '\0');
                        QByteArray packed(static_cast<int>(c.maxPackedLength(5000)), '\0');
                        unsigned length = 0;
                        c.pack(bytesOf(zeros), 5000, reinterpret_cast<std::uint8_t*>(packed.data()), length);
                        return fastPayload(1, packed.left(static_cast<int>(length)));
                    },
                    true},
        // Decodes to more than a block buffer holds before any unpacking.
        DamagedCase{"DecodesTooLarge",
                    [](IBlockCodec&, const QByteArray&) { return fastPayload(0, QByteArray(4096, '\x11')); },
                    true},
        // Packed, but no codec was handed in.
        DamagedCase{
            "NoCodec",
            [](IBlockCodec&, const QByteArray& image) { return fastPayload(1, literalStream(image)); },
            false}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST_F(FastSyncReceptionTest, ABlockOfExactlyTheBufferIsTaken) {
    // Flag plus 4,095 bytes decodes to exactly 4,096: the largest block accepted. The image is
    // then too long for the library, whose own refusal (not 23) ends the wait.
    const int32_t result = receive({block(entry, 1, 0, fastPayload(0, QByteArray(4095, '\x22')))}, &codec);
    EXPECT_NE(result, 23);
    EXPECT_NE(result, TResponseHandler::kTimeout);
}

} // namespace
