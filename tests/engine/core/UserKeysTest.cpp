/*
 * Checks the user key permissions and the password functions on a factory-built memory. Each
 * fixture test gets its own FactoryMemory, puts single values in place with Raw, and then calls
 * the mem_ functions on the element array taken from that memory. The user level decides which key
 * column the move check reads, so the tests change level and permissions together. The scrambling
 * test at the end needs no memory and works on plain words.
 */
#include "UserKeys.h"
#include "CElement.h"
#include "FactoryMemory.h"
#include "MemIds.h"
#include "MemResult.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

class UserKeysTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order: the memory reference and the element array
    // below both come out of this object, so it must stay first.
    std::unique_ptr<FactoryMemory> factory = std::make_unique<FactoryMemory>();
    CMixerMemory& m = factory->memory();
    CElement** elements = m.GetElements();
    CElement& E(uint32_t index) { return *m.GetElement(index); }
    void Raw(uint32_t element, uint32_t ch, uint32_t param, int32_t v) {
        E(element).SetIndParamCore(ch, param, v, 0x7ff);
    }
    static PasswordChars Chars(const char* text) {
        PasswordChars p{};
        // Copies exactly kPasswordLength bytes and adds no terminator, so the text must be at
        // least that long.
        std::memcpy(p.data(), text, kPasswordLength);
        return p;
    }
};

TEST_F(UserKeysTest, SetOrClearEveryPermissionOfAKey) {
    EXPECT_EQ(mem_SetOrClearUKParams(elements, kCurrentKey, true, 0x7ff), 0);
    EXPECT_EQ(E(elem::kUK_Input_Processing).GetIndParamCore(55, kCurrentKey), 1);
    EXPECT_EQ(E(elem::kUK_Remote).GetIndParamCore(0, kCurrentKey), 1);
    EXPECT_EQ(E(elem::kUK_Remote).GetIndParamCore(0, kGuestKey), 0);
    EXPECT_EQ(E(elem::kUK_Preference).GetIndParamCore(0, kCurrentKey), 0); // not in the set
    EXPECT_EQ(mem_SetOrClearUKParams(elements, kCurrentKey, false, 0x7ff), 0);
    EXPECT_EQ(E(elem::kUK_Input_Processing).GetIndParamCore(55, kCurrentKey), 0);
    EXPECT_EQ(mem_SetOrClearUKParams(elements, 3, true, 0x7ff), -1);
    // The refused call for key 3 must not have spilled into the column before it.
    EXPECT_EQ(E(elem::kUK_HA).GetIndParamCore(0, 2), 0);
}

TEST_F(UserKeysTest, MoveNeedsTheKeyOnEveryChannel) {
    EXPECT_TRUE(mem_CheckMoveAvailableForChRange(elements, 0, 55));
    // The guest key receives the permissions here, and user level 1 on the next line makes it the
    // key that counts.
    ASSERT_EQ(mem_SetOrClearUKParams(elements, kGuestKey, true, 0x7ff), 0);
    Raw(elem::kUK_UserLevel, 0, 0, 1);
    EXPECT_TRUE(mem_CheckMoveAvailableForChRange(elements, 3, 7));
    // Takes away one permission on channel 5 only: the range 3 to 7 contains it and fails, while 6
    // to 7 still passes.
    Raw(elem::kUK_HA, 5, kGuestKey, 0);
    EXPECT_FALSE(mem_CheckMoveAvailableForChRange(elements, 3, 7));
    EXPECT_TRUE(mem_CheckMoveAvailableForChRange(elements, 6, 7));
    // Channel 56 lies one past the 0 to 55 range accepted at the top of this test.
    EXPECT_FALSE(mem_CheckMoveAvailableForChRange(elements, 50, 56));
    Raw(elem::kUK_UserLevel, 0, 0, 2); // the current key counts now
    // The same range passed a moment ago through the guest key; the current key was never granted
    // anything here.
    EXPECT_FALSE(mem_CheckMoveAvailableForChRange(elements, 6, 7));
}

TEST_F(UserKeysTest, PasswordRoundTrip) {
    ASSERT_EQ(mem_SetPasswordEncrypt(elements, elem::kUK_Password_Current, Chars("Secr3t!x"), 0x7ff), 0);
    const uint32_t w1 = uint32_t(E(elem::kUK_Password_Current).GetIndParamCore(0, 0));
    const uint32_t w2 = uint32_t(E(elem::kUK_Password_Current).GetIndParamCore(0, 1));
    // The constant is the first four characters of the text, most significant byte first.
    EXPECT_NE(w1, 0x53656372u); // not stored as it stands
    (void)w2;
    PasswordText out;
    EXPECT_EQ(mem_GetPasswordDecrypt(elements, elem::kUK_Password_Current, out), 0);
    EXPECT_STREQ(out.data(), "Secr3t!x");
    EXPECT_TRUE(mem_PasswordMatches(elements, elem::kUK_Password_Current, Chars("Secr3t!x")));
    EXPECT_FALSE(mem_PasswordMatches(elements, elem::kUK_Password_Current, Chars("Secr3t!y")));
    // A comment element is not a password element, so the call is refused, and the buffer is
    // overwritten with eight blanks instead of keeping the earlier password.
    EXPECT_EQ(mem_GetPasswordDecrypt(elements, elem::kUK_Comment_Create, out), kMemNotAvailable);
    EXPECT_STREQ(out.data(), "        ");
    EXPECT_EQ(mem_SetPasswordEncrypt(elements, elem::kUK_Comment_Create, Chars("abcdefgh"), 0x7ff),
              kMemNotAvailable);
}

TEST_F(UserKeysTest, DefaultPasswordIsEmpty) {
    PasswordText out;
    // Filled with a visible character first, so a call that left the buffer alone would be
    // noticed; the loop below covers the terminator too.
    out.fill('x');
    EXPECT_EQ(mem_GetPasswordDecrypt(elements, elem::kUK_Password_Admin, out), 0);
    for (char c : out)
        EXPECT_EQ(c, 0);
}

TEST(PasswordScramblingTest, ExactlyInvertibleForEveryByte) {
    for (int b = 0; b < 256; ++b) {
        PasswordChars p;
        // For a fixed position, b runs through all 256 byte values, and the step of 37 makes
        // neighbouring bytes differ. With b = 250, position 1 gets 287 & 0xff = 31.
        for (uint32_t i = 0; i < kPasswordLength; ++i)
            p[i] = char((b + 37 * int(i)) & 0xff);
        uint32_t words[2];
        mem_PasswordEncrypt(p, words);
        PasswordText back;
        mem_PasswordDecrypt(words, back);
        EXPECT_EQ(std::memcmp(back.data(), p.data(), kPasswordLength), 0) << b;
        EXPECT_EQ(back[kPasswordLength], 0);
    }
    // With false the bits turn left and with true right: 1000 0001 becomes 0000 0011 or 1100 0000.
    // A turn by 8 gives the byte back.
    EXPECT_EQ(mem_Rotate(0x81, 1, false), 0x03);
    EXPECT_EQ(mem_Rotate(0x81, 1, true), 0xc0);
    EXPECT_EQ(mem_Rotate(0x5a, 8, true), 0x5a);
}

} // namespace
