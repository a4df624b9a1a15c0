/*
 * Writes user permissions across the permission elements, answers whether the current user level
 * may move a channel range, and stores, reads back and compares eight-character passwords. A
 * permission is one parameter per channel, and the key number is used directly as that parameter's
 * index. Passwords live in two 32-bit parameters of a password element: characters are rotated and
 * scattered over the words on the way in, and the same placement table is read backwards on the
 * way out. Functions that hold the words or the plain text locally wipe them once they are done.
 */
#include "UserKeys.h"

#include "CElement.h"
#include "ElementAccess.h"
#include "MemIds.h"
#include "MemResult.h"

namespace {

// Elements that one key switches together. mem_SetOrClearUKParams visits each entry for its full
// channel count, so single-channel and per-channel permissions can share the list.
const uint16_t kPermissionElements[] = {
    elem::kUK_Input_Processing,
    elem::kUK_Input_On_Fad,
    elem::kUK_Mix_Processing,
    elem::kUK_Mix_On_Fad,
    elem::kUK_With_Mix_Send,
    elem::kUK_Matrix_Processing,
    elem::kUK_Matrix_On_Fad,
    elem::kUK_With_Matrix_Send,
    elem::kUK_St_Mono_Processing,
    elem::kUK_St_Mono_On_Fad,
    elem::kUK_Bus_Setup,
    elem::kUK_Mute_Assign,
    elem::kUK_DCA_Assign,
    elem::kUK_Rack1_8,
    elem::kUK_DCA1_8,
    elem::kUK_Mute1_8,
    elem::kUK_HA,
    elem::kUK_Input_Module_Patch,
    elem::kUK_Output_Module_Patch,
    elem::kUK_Outport,
    elem::kUK_Input_Name,
    elem::kUK_Output_Name,
    elem::kUK_UserSetup_Load,
    elem::kUK_SystemSetup_Load,
    elem::kUK_MIDITable_Load,
    elem::kUK_CurrentScene_Load,
    elem::kUK_SceneList_Load,
    elem::kUK_SceneList_Recall,
    elem::kUK_SceneList_Store_Sort,
    elem::kUK_LibraryList_Load,
    elem::kUK_LibraryList_Recall,
    elem::kUK_LibraryList_Store_Clear,
    elem::kUK_System_Setup,
    elem::kUK_Mixer_Setup,
    elem::kUK_Talkback,
    elem::kUK_Oscillator,
    elem::kUK_Midi_Setup,
    elem::kUK_Pgm_Table,
    elem::kUK_Ctrl_Table,
    elem::kUK_Event_List,
    elem::kUK_Remote,
};
static_assert(sizeof kPermissionElements / sizeof kPermissionElements[0] == 41, "41 permission elements");

// Gate for the password getter and setter: any other element index is refused before a parameter
// is touched.
bool IsPasswordElement(uint32_t element) {
    return element == uint32_t(elem::kUK_Password_Admin) || element == uint32_t(elem::kUK_Password_Current) ||
           element == uint32_t(elem::kUK_Password_Create);
}

// Where each character goes: word and byte (from the top), and its rotation.
struct Placement {
    uint8_t word, shift, rotate;
    bool right;
};
// Even characters fill word 0 from the top byte down, rotated left; odd characters fill word 1
// from the bottom byte up, rotated right. The eight slots cover each byte of both words exactly
// once, which is what lets decryption recover every character. Stored passwords depend on this
// table, so changing an entry makes them read back differently.
constexpr Placement kPlacement[kPasswordLength] = {
    {0, 24, 3, false}, {1, 0, 5, true},  {0, 16, 1, false}, {1, 8, 6, true},
    {0, 8, 7, false},  {1, 16, 2, true}, {0, 0, 4, false},  {1, 24, 3, true},
};

} // namespace

int16_t mem_SetOrClearUKParams(CElement** elements, uint32_t key, bool on, uint32_t mask) {
    if (key > kCreateKey)
        return kMemOutOfRange;
    for (uint16_t index : kPermissionElements) {
        // An element that cannot be found is skipped, and the remaining ones are still written.
        CElement* e = mem_ElementAt(elements, index);
        for (uint32_t ch = 0; e && ch < e->GetNumChannels(); ++ch)
            e->SetIndParamAndDirty(ch, key, on ? 1 : 0, mask, 0);
    }
    return kMemOk;
}

// True when the user level permits a move over first to last, both ends included. Level 0 passes
// without looking at the range; levels 1 to 3 pick a key, and each channel must hold that key's
// permission in all three elements below. Channels 3 to 5 therefore need nine nonzero values. A
// missing element or an unknown level refuses.
bool mem_CheckMoveAvailableForChRange(CElement** elements, uint32_t first, uint32_t last) {
    CElement* levels = mem_ElementAt(elements, elem::kUK_UserLevel);
    if (levels == nullptr)
        return false;
    uint32_t key = 0;
    switch (levels->GetIndParamCore(0, param::kUK_UserLevel::kUserLevel)) {
    case 0:
        return true;
    case 1:
        key = kGuestKey;
        break;
    case 2:
    case 3:
        key = kCurrentKey;
        break;
    default:
        return false;
    }
    // Without this a reversed range would run no channel checks and end in true.
    if (first > last)
        return false;
    for (uint16_t index :
         {uint16_t(elem::kUK_Input_Processing), uint16_t(elem::kUK_Input_On_Fad), uint16_t(elem::kUK_HA)}) {
        CElement* e = mem_ElementAt(elements, index);
        if (e == nullptr || last >= e->GetNumChannels())
            return false;
        for (uint32_t ch = first; ch <= last; ++ch)
            if (e->GetIndParamCore(ch, key) == 0)
                return false;
    }
    return true;
}

// Rotates within eight bits; the cast drops what was shifted past the byte. 0x41 rotated left by 3
// gives 0x0A, and 0x0A rotated right by 3 gives 0x41 again.
uint8_t mem_Rotate(uint8_t value, uint32_t count, bool right) {
    count &= 7;
    if (count == 0)
        return value;
    return right ? uint8_t((value >> count) | (value << (8 - count)))
                 : uint8_t((value << count) | (value >> (8 - count)));
}

void mem_PasswordEncrypt(const PasswordChars& password, uint32_t words[2]) {
    words[0] = words[1] = 0;
    for (uint32_t i = 0; i < kPasswordLength; ++i) {
        const Placement& p = kPlacement[i];
        const uint8_t b = mem_Rotate(uint8_t(password[i]), p.rotate, p.right);
        // For 'A' (0x41) as first character, the rotated byte 0x0A lands at shift 24 and adds
        // 0x0A000000 to word 0.
        words[p.word] |= uint32_t(b) << p.shift;
    }
}

void mem_PasswordDecrypt(const uint32_t words[2], PasswordText& out) {
    for (uint32_t i = 0; i < kPasswordLength; ++i) {
        const Placement& p = kPlacement[i];
        // The direction is flipped against encryption, and the cast keeps only the byte that the
        // shift brought down.
        out[i] = char(mem_Rotate(uint8_t(words[p.word] >> p.shift), p.rotate, !p.right));
    }
    out[kPasswordLength] = 0;
}

void mem_WipePassword(char* data, uint32_t length) {
    // Writing through volatile keeps the compiler from dropping stores to a buffer that is not
    // read again.
    volatile char* p = data;
    for (uint32_t i = 0; i < length; ++i)
        p[i] = 0;
}

int16_t mem_SetPasswordEncrypt(CElement** elements, uint32_t element, const PasswordChars& password,
                               uint32_t mask) {
    CElement* e = IsPasswordElement(element) ? mem_ElementAt(elements, element) : nullptr;
    if (e == nullptr)
        return kMemNotAvailable;
    uint32_t words[2];
    mem_PasswordEncrypt(password, words);
    const int16_t r1 =
        e->SetIndParamAndDirty(0, param::kUK_Password_Admin::kPassword1, int32_t(words[0]), mask, 0);
    // The second word is written even when the first write failed; the results are examined only
    // after the wipe, so every path clears the words.
    const int16_t r2 =
        e->SetIndParamAndDirty(0, param::kUK_Password_Admin::kPassword2, int32_t(words[1]), mask, 0);
    mem_WipePassword(reinterpret_cast<char*>(words), sizeof words);
    // An unchanged word counts as success, so setting the same password again returns kMemOk.
    if (r1 != kMemOk && r1 != kMemSameParam)
        return r1;
    if (r2 != kMemOk && r2 != kMemSameParam)
        return r2;
    return kMemOk;
}

int16_t mem_GetPasswordDecrypt(CElement** elements, uint32_t element, PasswordText& out) {
    CElement* e = IsPasswordElement(element) ? mem_ElementAt(elements, element) : nullptr;
    if (e == nullptr) {
        // On failure the caller still gets a terminated string, made of blanks.
        out.fill(' ');
        out[kPasswordLength] = 0;
        return kMemNotAvailable;
    }
    uint32_t words[2] = {uint32_t(e->GetIndParam(0, param::kUK_Password_Admin::kPassword1)),
                         uint32_t(e->GetIndParam(0, param::kUK_Password_Admin::kPassword2))};
    mem_PasswordDecrypt(words, out);
    mem_WipePassword(reinterpret_cast<char*>(words), sizeof words);
    return kMemOk;
}

bool mem_PasswordMatches(CElement** elements, uint32_t element, const PasswordChars& candidate) {
    PasswordText stored;
    if (mem_GetPasswordDecrypt(elements, element, stored) != kMemOk)
        return false;
    // Collects the differing bits of all eight characters and stays zero only if every pair is
    // equal. The loop has no early exit, so its length does not depend on where the first mismatch
    // lies.
    uint8_t difference = 0;
    for (uint32_t i = 0; i < kPasswordLength; ++i)
        difference |= uint8_t(stored[i] ^ candidate[i]);
    mem_WipePassword(stored.data(), uint32_t(stored.size()));
    return difference == 0;
}
