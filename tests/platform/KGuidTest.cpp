/*
 * Checks that K_GUID keeps its byte order when converted to and from QUuid and raw bytes, how it
 * treats null and equality, and which value each of the two interlocked adds returns.
 */
#include "KGuid.h"
#include "Interlocked.h"
#include "KGuidConversion.h"

#include <gtest/gtest.h>

TEST(KGuid, HoldsItsFieldsInTextualOrder) {
    const K_GUID guid(0x0958ECA1, 0x6709, 0x4267, 0x96, 0x96, 0x33, 0xD5, 0x6F, 0xEC, 0x4F, 0x6A);
    EXPECT_EQ(kGuidBytes(guid).toHex(), QByteArray("0958eca167094267969633d56fec4f6a"));
    EXPECT_EQ(toQUuid(guid), QUuid("{0958ECA1-6709-4267-9696-33D56FEC4F6A}"));
}

TEST(KGuid, RoundTripsThroughQUuid) {
    const QUuid uuid = QUuid::createUuid();
    EXPECT_EQ(toQUuid(toKGuid(uuid)), uuid);
    EXPECT_EQ(kGuidFromBytes(uuid.toRfc4122()), toKGuid(uuid));
}

TEST(KGuid, NullAndComparison) {
    EXPECT_TRUE(K_GUID().isNull());
    // Five bytes instead of sixteen give the null GUID, not a partly filled one.
    EXPECT_TRUE(kGuidFromBytes("short").isNull());
    const K_GUID a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11);
    // Differs from a in the last byte only, so the comparison must reach the end.
    const K_GUID b(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12);
    EXPECT_FALSE(a.isNull());
    EXPECT_NE(a, b);
    EXPECT_EQ(a, K_GUID(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11));
}

TEST(Interlocked, HostAddAnswersTheNewValueComponentAddTheOldOne) {
    std::int32_t count = 1;
    EXPECT_EQ(InterlockedAdd(&count, -1), 0);
    EXPECT_EQ(count, 0);
    count = 1;
    EXPECT_EQ(InterlockedExchangeAdd(&count, -1), 1);
    EXPECT_EQ(count, 0);
    // Adding 0 reads the value without changing it.
    EXPECT_EQ(InterlockedAdd(&count, 0), 0);
}
