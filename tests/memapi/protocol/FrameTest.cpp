// The frame, the packings and the throttle of the console protocol.
#include "NS_SyncUtil.h"
#include "ProtocolTestSupport.h"
#include "SendThrottle.h"

#include <gtest/gtest.h>

#include <random>

using namespace NS_SyncUtil;
using prototest::hex;

namespace {

// Entry 5, parameter 3 and channel 130 each take two 7-bit bytes, so 130 goes out as 01 02 (1 *
// 128 + 2). The value takes five bytes from offset 12: -2 is 0xFFFFFFFE, giving 0F for its top
// four bits and then 7F 7F 7F 7E.
TEST(FrameTest, ParameterChangeIsTheEighteenBytesOfTheFrame) {
    for (std::uint8_t device : {0, 3, 7}) {
        std::uint8_t buffer[kParamChangeSize];
        buildParamChange(buffer, device, 5, 3, 130, -2);
        QByteArray expected = hex("F0 7D 10 5A 27 01 00 05 00 03 01 02 0F 7F 7F 7F 7E F7");
        // The device number sits in the low bits of the third byte, so device 7 turns 10 into 17.
        expected[2] = static_cast<char>(0x10 | device);
        EXPECT_EQ(QByteArray(reinterpret_cast<char*>(buffer), kParamChangeSize), expected);
        // Read back, the first value byte gives only its low four bits.
        EXPECT_EQ(read32(buffer + 12), -2);
    }
}

TEST(FrameTest, ParameterRequestIsThirteenBytes) {
    std::uint8_t buffer[kParamRequestSize];
    // 438 is 3 * 128 + 54, hence 03 36, and device 2 makes the third byte 32. A request carries no
    // value, which accounts for the five bytes it is shorter than a change.
    buildParamRequest(buffer, 2, 438, 1, 0);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(buffer), kParamRequestSize),
              hex("F0 7D 32 5A 27 01 03 36 00 01 00 00 F7"));
}

TEST(FrameTest, ValuesSurviveBothFormsOfTheTopByte) {
    for (std::int32_t value :
         {0, 1, -1, -2, 127, 128, 0x7FFFFFFF, static_cast<std::int32_t>(0x80000000), 123456789}) {
        std::uint8_t unsignedTop[5];
        std::uint8_t signedTop[5];
        write32(value, unsignedTop);
        // The signed form extends the sign through all seven bits of the top byte: 0x80000000
        // starts with 78 here and with 08 in the other form. read32 has to give the same value for
        // both.
        write32(value, signedTop, true);
        EXPECT_LE(unsignedTop[0], 0x0F);
        if (value < 0) {
            EXPECT_GE(signedTop[0], 0x78);
        }
        EXPECT_EQ(read32(unsignedTop), value);
        EXPECT_EQ(read32(signedTop), value);
        EXPECT_TRUE(allDataBytes(signedTop, 5));
    }
}

TEST(FrameTest, FourteenBitNumbersTravelHighFirst) {
    std::uint8_t buffer[6];
    write(buffer, 0x3FFF, 0x80, 5);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(buffer), 6), hex("7F 7F 01 00 00 05"));
    int e = 0, p = 0, c = 0;
    // read returns the position just past the six bytes it consumed.
    EXPECT_EQ(read(buffer, &e, &p, &c), buffer + 6);
    EXPECT_EQ(e, 0x3FFF);
    EXPECT_EQ(p, 0x80);
    EXPECT_EQ(c, 5);
}

TEST(FrameTest, EightInSevenGroupsCarryTheTopBitsInAFlagByte) {
    const std::uint8_t data[] = {0x80, 0x01, 0xFF, 0x7F, 0x00, 0x81, 0x02, 0x83};
    std::uint8_t encoded[16];
    ASSERT_EQ(convert8to7(data, sizeof data, encoded), 10u);
    // Each group of up to seven bytes follows a flag byte whose bit 6 belongs to the first byte.
    // Here 80, FF and 81 have their top bits set, so the flag is 40 + 10 + 02 = 52. The eighth
    // byte, 83, opens a second group as 40 03.
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(encoded), 10), hex("52 00 01 7F 7F 00 01 02 40 03"));
    EXPECT_EQ(convert8to7(nullptr, 3, encoded), 0u);
    std::uint8_t decoded[16];
    ASSERT_EQ(convert7to8(encoded, 10, decoded), sizeof data);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(decoded), 8),
              QByteArray(reinterpret_cast<const char*>(data), 8));
}

TEST(FrameTest, EightInSevenRoundTripsInPlaceForEveryLength) {
    // The fixed seed repeats the same bytes on every run, so a failing length can be reproduced.
    std::mt19937 random(7);
    for (std::size_t length = 0; length < 40; ++length) {
        std::vector<std::uint8_t> data(length);
        for (auto& byte : data)
            byte = static_cast<std::uint8_t>(random());
        std::vector<std::uint8_t> encoded(encoded8to7Size(length));
        ASSERT_EQ(convert8to7(data.data(), length, encoded.data()), encoded.size());
        EXPECT_TRUE(allDataBytes(encoded.data(), encoded.size()));
        // A null output makes convert7to8 decode over its own input, which is why the result is
        // then looked for in encoded.
        ASSERT_EQ(convert7to8(encoded.data(), encoded.size(), nullptr), length);
        EXPECT_TRUE(std::equal(data.begin(), data.end(), encoded.begin()));
    }
}

TEST(FrameTest, ChecksumMakesTheCountedBytesAMultipleOf128) {
    const std::uint8_t data[] = {0x27, 0x51, 0x04, 0x00, 0x00, 0x00, 0x12, 0x7F};
    const std::uint8_t checksum = calcChecksum(data, sizeof data);
    unsigned sum = checksum;
    for (std::uint8_t b : data)
        sum += b;
    // The data adds up to 269, so a checksum of 115 brings the total to 384, which is 3 * 128.
    EXPECT_EQ(sum % 128, 0u);
    EXPECT_EQ(calcChecksum(data, 0), 0);
}

// 49 sends 10 ms apart pass; the 50th waits 30 ms; a send 40 ms after its predecessor neither
// waits nor clears the count.
TEST(ThrottleTest, TheFiftiethCloseSendPausesThirtyMilliseconds) {
    auto clock = std::make_shared<prototest::FakeProtocolClock>();
    SendThrottle throttle(clock);
    for (int i = 0; i < 49; ++i) {
        EXPECT_FALSE(throttle.beforeSend()) << "send " << i + 1;
        clock->advance(10);
    }
    EXPECT_TRUE(clock->sleeps().empty());
    EXPECT_TRUE(throttle.beforeSend());
    ASSERT_EQ(clock->sleeps().size(), 1u);
    EXPECT_EQ(clock->sleeps()[0].second, SendThrottle::kPauseMs);
    EXPECT_EQ(throttle.count(), 0);

    clock->advance(10);
    // These close sends raise the count above zero; otherwise the check below could not tell a
    // kept count from a cleared one.
    for (int i = 0; i < 10; ++i) {
        throttle.beforeSend();
        clock->advance(10);
    }
    const int counted = throttle.count();
    // The loop already moved the clock 10 ms past its last send, so 30 more make 40.
    clock->advance(30); // 40 ms after the previous send
    EXPECT_FALSE(throttle.beforeSend());
    EXPECT_EQ(throttle.count(), counted);
    EXPECT_EQ(clock->sleeps().size(), 1u);
}

TEST(ThrottleTest, SendsTwentyNineMillisecondsApartAreClose) {
    auto clock = std::make_shared<prototest::FakeProtocolClock>();
    SendThrottle throttle(clock);
    throttle.beforeSend();
    clock->advance(SendThrottle::kCloseMs);
    throttle.beforeSend();
    // The limit is inclusive: a gap of exactly kCloseMs counts, while one millisecond more leaves
    // the count at 1.
    EXPECT_EQ(throttle.count(), 1);
    clock->advance(SendThrottle::kCloseMs + 1);
    throttle.beforeSend();
    EXPECT_EQ(throttle.count(), 1);
}

} // namespace
