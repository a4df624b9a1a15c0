// The console users' passwords: the key being created, the current user and the administrator in
// the console memory, and the administrator password the editor remembers in its preferences.
// Clear passwords exist only in wiped locals and in what the caller asked for.
#include "CMixerMemory.h"
#include "IPrefsQuery.h"
#include "MemAPILockGuard.h"
#include "MemAPIResult.h"
#include "MemIds.h"
#include "MemResult.h"
#include "ToralIMemAPI.h"
#include "UserKeyFileCodec.h"

using namespace NS_MemAPIResult;

namespace {

// Every plane but the send plane: a password is set in the editor's memory only.
constexpr uint32_t kPasswordFlags = 2031;
// Preference ids of the two 32-bit halves of the encrypted administrator password. Writing and
// reading must keep the same order, since the two words are decrypted as one pair.
constexpr int kRememberedFirst = 512;
constexpr int kRememberedSecond = 513;

// Selects which administrator password is meant. For the other two password elements the source is
// ignored and the console memory is used.
enum EPasswordSource { kInMemory = 0, kRemembered = 1, kKeyDocument = 2 };

// The first eight Latin-1 bytes, zero-filled.
PasswordChars toPasswordChars(const QString& text) {
    PasswordChars chars{};
    QByteArray latin = text.toLatin1();
    // Longer text is cut, shorter text leaves zeros behind it: "abc" gives three letters and five
    // zero bytes. A password of full length therefore has no terminator.
    const int n = std::min<int>(latin.size(), int(kPasswordLength));
    for (int i = 0; i < n; ++i)
        chars[std::size_t(i)] = latin[i];
    // The converted bytes are a clear copy on the heap, so they are wiped before the array frees
    // them.
    mem_WipePassword(latin.data(), uint32_t(latin.size()));
    return chars;
}

// Stops at the first zero or after eight characters, so a password that fills the field is read
// without running past it.
QString toText(const char* chars) {
    int n = 0;
    while (n < int(kPasswordLength) && chars[n] != 0)
        ++n;
    return QString::fromLatin1(chars, n);
}

// Keeps any other element number from being run through the password encryption.
bool isPasswordElement(short element) {
    return element == elem::kUK_Password_Admin || element == elem::kUK_Password_Current ||
           element == elem::kUK_Password_Create;
}

} // namespace

UserKeyFileCodec& ToralIMemAPI::userkey() {
    if (!mUserKey)
        mUserKey = std::make_unique<UserKeyFileCodec>(this);
    return *mUserKey;
}

int32_t ToralIMemAPI::readPassword(short element, PasswordText* out) {
    // The lock has to nest: the setter, the getter and the administrator check below call in here
    // while already holding it.
    MemAPILockGuard lock(*this);
    if (!mMemory || !isPasswordElement(element))
        return kFail;
    return mem_GetPasswordDecrypt(mMemory->GetElements(), uint32_t(element), *out) == kMemOk ? kOk : kFail;
}

int32_t ToralIMemAPI::writePassword(short element, const PasswordChars& password) {
    MemAPILockGuard lock(*this);
    if (!mMemory || !isPasswordElement(element))
        return kFail;
    return mem_SetPasswordEncrypt(mMemory->GetElements(), uint32_t(element), password, kPasswordFlags) ==
                   kMemOk
               ? kOk
               : kFail;
}

int32_t ToralIMemAPI::MAPI_createUserKey(QWidget* parent) {
    if (!parent)
        return kFail;
    return userkey().saveAs(parent);
}

int32_t ToralIMemAPI::MAPI_setUserKeyPassword(short element, const QString& password, int which) {
    MemAPILockGuard lock(*this);
    // The memory is required for every source, even for the two that do not store the password in
    // it.
    if (!mMemory || !isPasswordElement(element))
        return kFail;
    PasswordChars chars = toPasswordChars(password);
    int32_t result = kFail;
    // An administrator password with an unknown source matches no branch and leaves the result at
    // kFail.
    if (element != elem::kUK_Password_Admin || which == kInMemory) {
        result = writePassword(element, chars);
    } else if (which == kRemembered) {
        if (IPrefsQuery* prefs = MAPI_prefs()) {
            uint32_t words[2];
            mem_PasswordEncrypt(chars, words);
            // The words are stored as signed integers and cast back on reading, which keeps all
            // bits: 0xFFFFFFFF is stored as -1 and comes back as 0xFFFFFFFF.
            prefs->setProperty(kRememberedFirst, int32_t(words[0]));
            prefs->setProperty(kRememberedSecond, int32_t(words[1]));
            mem_WipePassword(reinterpret_cast<char*>(words), sizeof words);
            result = kOk;
        }
    } else if (which == kKeyDocument) {
        userkey().setPassword(chars);
        result = kOk;
    }
    // All branches meet here, so the clear characters are wiped on failure as well; a new early
    // return after the conversion would skip this.
    mem_WipePassword(chars.data(), uint32_t(chars.size()));
    return result;
}

// The remembered administrator password; false without preferences.
static bool rememberedPassword(IPrefsQuery* prefs, PasswordText* out) {
    if (!prefs)
        return false;
    uint32_t words[2] = {uint32_t(prefs->getProperty(kRememberedFirst).toInt()),
                         uint32_t(prefs->getProperty(kRememberedSecond).toInt())};
    mem_PasswordDecrypt(words, *out);
    mem_WipePassword(reinterpret_cast<char*>(words), sizeof words);
    return true;
}

// Mirrors the setter's choice of source. Each branch fills the same zeroed local, which is turned
// into text once and then wiped.
QString ToralIMemAPI::MAPI_getUserKeyPassword(short element, int which, int* code) {
    MemAPILockGuard lock(*this);
    PasswordText text{};
    int32_t result = kFail;
    if (mMemory && isPasswordElement(element)) {
        if (element != elem::kUK_Password_Admin || which == kInMemory) {
            result = readPassword(element, &text);
        } else if (which == kRemembered) {
            result = rememberedPassword(MAPI_prefs(), &text) ? kOk : kFail;
        } else if (which == kKeyDocument) {
            const PasswordChars& key = userkey().password();
            std::copy(key.begin(), key.end(), text.begin());
            result = kOk;
        }
    }
    if (code)
        *code = result;
    // The text is built before the wipe. A failure gives a null string, so a caller who must tell
    // it from an empty password needs the code.
    const QString answer = result == kOk ? toText(text.data()) : QString();
    mem_WipePassword(text.data(), uint32_t(text.size()));
    return answer;
}

// True when the console has no administrator password, or when the remembered one equals it. The
// code reports only whether the console's password could be read: missing preferences give false
// with kOk.
bool ToralIMemAPI::MAPI_isAdministrator(int* code) {
    MemAPILockGuard lock(*this);
    PasswordText console{};
    if (readPassword(elem::kUK_Password_Admin, &console) != kOk) {
        if (code)
            *code = kFail;
        return false;
    }
    if (code)
        *code = kOk;
    bool answer = console[0] == 0;
    if (!answer) {
        PasswordText remembered{};
        if (rememberedPassword(MAPI_prefs(), &remembered)) {
            // All eight bytes, in constant time.
            uint8_t difference = 0;
            // Differing bits are collected instead of leaving at the first mismatch: 'A' against
            // 'a' is 0x41 ^ 0x61 = 0x20, which stays set whatever follows.
            for (uint32_t i = 0; i < kPasswordLength; ++i)
                difference |= uint8_t(console[i] ^ remembered[i]);
            answer = difference == 0;
        }
        mem_WipePassword(remembered.data(), uint32_t(remembered.size()));
    }
    mem_WipePassword(console.data(), uint32_t(console.size()));
    return answer;
}
