#pragma once
// The console's user keys: permission parameters set or cleared as a whole, the permission test of a
// channel move, and the scrambled passwords of the administrator, the current user and the key being
// created.
//
// Passwords are stored scrambled, not encrypted: the console and stored files hold them in this form,
// so the mapping is fixed, keyless and exactly invertible. A clear password never leaves the engine
// except to the caller that asked for it; temporary copies are wiped.

#include <array>
#include <cstdint>

class CElement;

enum EUserKey : uint32_t { kGuestKey = 0, kCurrentKey = 1, kCreateKey = 2 };

// Writes `on` into the permission parameter of `key` of every channel of the user-key elements.
// -1 for a key above 2.
int16_t mem_SetOrClearUKParams(CElement** elements, uint32_t key, bool on, uint32_t mask);
// Whether the current user level may move the input channels first to last.
bool mem_CheckMoveAvailableForChRange(CElement** elements, uint32_t first, uint32_t last);

constexpr uint32_t kPasswordLength = 8;
using PasswordChars = std::array<char, kPasswordLength>;
using PasswordText = std::array<char, kPasswordLength + 1>; // zero-terminated

// Scrambles eight characters into the two stored words, and back.
void mem_PasswordEncrypt(const PasswordChars& password, uint32_t words[2]);
void mem_PasswordDecrypt(const uint32_t words[2], PasswordText& out);
uint8_t mem_Rotate(uint8_t value, uint32_t count, bool right);

// Stores a password in kUK_Password_Admin, kUK_Password_Current or kUK_Password_Create; -3 for another
// element.
int16_t mem_SetPasswordEncrypt(CElement** elements, uint32_t element, const PasswordChars& password,
                               uint32_t mask);
// Reads a password back; eight blanks and -3 for another element.
int16_t mem_GetPasswordDecrypt(CElement** elements, uint32_t element, PasswordText& out);
// Whether a stored password equals `candidate`, compared in constant time without handing the stored
// password out.
bool mem_PasswordMatches(CElement** elements, uint32_t element, const PasswordChars& candidate);
// Overwrites a password copy so that it does not linger in memory.
void mem_WipePassword(char* data, uint32_t length);
