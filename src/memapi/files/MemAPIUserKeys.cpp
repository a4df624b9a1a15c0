/*
 * Reads and sets the user-key passwords, holding the memory API's lock while it does. The
 * administrator's password has three places, chosen by the which argument: the memory, the
 * preferences as two encrypted words, and the key document's codec. The other two password
 * elements exist in the memory only. Text is turned into fixed-length characters on the way in and
 * back on the way out, and the working buffers are wiped after use. isAdministrator compares the
 * memory's administrator password with the remembered one.
 */
#include "MemAPIUserKeys.h"

#include "CMixerMemory.h"
#include "IPrefsQuery.h"
#include "MemAPILockGuard.h"
#include "MemAPIResult.h"
#include "MemIds.h"
#include "MemResult.h"
#include "PreferenceIds.h"
#include "ToralIMemAPI.h"
#include "UserKeyFileCodec.h"

using namespace NS_MemAPIResult;

namespace {

// Every plane but the send plane: a password is set in the editor's memory only.
constexpr uint32_t kPasswordFlags = 2031;

// The values of the which argument. They matter for the administrator element only; for it, any
// other number gives kFail.
enum EPasswordSource { kInMemory = 0, kRemembered = 1, kKeyDocument = 2 };

// The first eight Latin-1 bytes, zero-filled.
PasswordChars toPasswordChars(const QString& text) {
    // Zero-filling matters because passwords are compared over their full length: "abc" becomes
    // three characters and five zero bytes.
    PasswordChars chars{};
    QByteArray latin = text.toLatin1();
    const int n = std::min<int>(latin.size(), int(kPasswordLength));
    for (int i = 0; i < n; ++i)
        chars[std::size_t(i)] = latin[i];
    mem_WipePassword(latin.data(), uint32_t(latin.size()));
    return chars;
}

// A password of full length has no zero behind it, so the length bound is what ends the scan.
QString toText(const char* chars) {
    int n = 0;
    while (n < int(kPasswordLength) && chars[n] != 0)
        ++n;
    return QString::fromLatin1(chars, n);
}

bool isPasswordElement(short element) {
    return element == elem::kUK_Password_Admin || element == elem::kUK_Password_Current ||
           element == elem::kUK_Password_Create;
}

} // namespace

MemAPIUserKeys::MemAPIUserKeys(ToralIMemAPI& api) : mApi(api) {}

MemAPIUserKeys::~MemAPIUserKeys() = default;

// Created on first use and then kept, so a password set on the codec is still there when it is
// asked for later.
UserKeyFileCodec& MemAPIUserKeys::userkey() {
    if (!mUserKey)
        mUserKey = std::make_unique<UserKeyFileCodec>(&mApi);
    return *mUserKey;
}

int32_t MemAPIUserKeys::readPassword(short element, PasswordText* out) {
    MemAPILockGuard lock(mApi);
    if (!mApi.memory() || !isPasswordElement(element))
        return kFail;
    return mem_GetPasswordDecrypt(mApi.memory()->GetElements(), uint32_t(element), *out) == kMemOk ? kOk
                                                                                                   : kFail;
}

// setUserKeyPassword calls this with the lock already held, so the guard must allow one thread to
// lock again.
int32_t MemAPIUserKeys::writePassword(short element, const PasswordChars& password) {
    MemAPILockGuard lock(mApi);
    if (!mApi.memory() || !isPasswordElement(element))
        return kFail;
    return mem_SetPasswordEncrypt(mApi.memory()->GetElements(), uint32_t(element), password,
                                  kPasswordFlags) == kMemOk
               ? kOk
               : kFail;
}

int32_t MemAPIUserKeys::createUserKey(QWidget* parent) {
    if (!parent)
        return kFail;
    return userkey().saveAs(parent);
}

int32_t MemAPIUserKeys::setUserKeyPassword(short element, const QString& password, int which) {
    MemAPILockGuard lock(mApi);
    if (!mApi.memory() || !isPasswordElement(element))
        return kFail;
    PasswordChars chars = toPasswordChars(password);
    int32_t result = kFail;
    // For the current and create passwords which is ignored and the memory is written. Without
    // preferences the remembered case leaves result at kFail.
    if (element != elem::kUK_Password_Admin || which == kInMemory) {
        result = writePassword(element, chars);
    } else if (which == kRemembered) {
        if (IPrefsQuery* prefs = mApi.MAPI_prefs()) {
            uint32_t words[2];
            mem_PasswordEncrypt(chars, words);
            prefs->setProperty(NS_Prefs::kAdminPasswordFirst, int32_t(words[0]));
            prefs->setProperty(NS_Prefs::kAdminPasswordSecond, int32_t(words[1]));
            mem_WipePassword(reinterpret_cast<char*>(words), sizeof words);
            result = kOk;
        }
    } else if (which == kKeyDocument) {
        userkey().setPassword(chars);
        result = kOk;
    }
    // All branches meet here rather than returning early, so the characters are wiped whatever the
    // outcome.
    mem_WipePassword(chars.data(), uint32_t(chars.size()));
    return result;
}

// The remembered administrator password; false without preferences.
static bool rememberedPassword(IPrefsQuery* prefs, PasswordText* out) {
    if (!prefs)
        return false;
    // The two words must be read in the order in which setUserKeyPassword stores them. True says
    // only that there are preferences, not that a password was ever remembered.
    uint32_t words[2] = {uint32_t(prefs->getProperty(NS_Prefs::kAdminPasswordFirst).toInt()),
                         uint32_t(prefs->getProperty(NS_Prefs::kAdminPasswordSecond).toInt())};
    mem_PasswordDecrypt(words, *out);
    mem_WipePassword(reinterpret_cast<char*>(words), sizeof words);
    return true;
}

// A failure and an empty password both give an empty string; only code, which may be null, tells
// them apart.
QString MemAPIUserKeys::getUserKeyPassword(short element, int which, int* code) {
    MemAPILockGuard lock(mApi);
    PasswordText text{};
    int32_t result = kFail;
    if (mApi.memory() && isPasswordElement(element)) {
        if (element != elem::kUK_Password_Admin || which == kInMemory) {
            result = readPassword(element, &text);
        } else if (which == kRemembered) {
            result = rememberedPassword(mApi.MAPI_prefs(), &text) ? kOk : kFail;
        } else if (which == kKeyDocument) {
            const PasswordChars& key = userkey().password();
            std::copy(key.begin(), key.end(), text.begin());
            result = kOk;
        }
    }
    if (code)
        *code = result;
    const QString answer = result == kOk ? toText(text.data()) : QString();
    mem_WipePassword(text.data(), uint32_t(text.size()));
    return answer;
}

// Code reports whether the memory's password could be read, not whether the answer is yes. With no
// preferences to compare against, the answer is false unless the memory's password is empty.
bool MemAPIUserKeys::isAdministrator(int* code) {
    MemAPILockGuard lock(mApi);
    PasswordText console{};
    if (readPassword(elem::kUK_Password_Admin, &console) != kOk) {
        if (code)
            *code = kFail;
        return false;
    }
    if (code)
        *code = kOk;
    // A first byte of zero means that no administrator password is set, and then everyone counts
    // as administrator.
    bool answer = console[0] == 0;
    if (!answer) {
        PasswordText remembered{};
        if (rememberedPassword(mApi.MAPI_prefs(), &remembered)) {
            // All eight bytes, in constant time.
            uint8_t difference = 0;
            // Differing bits gather in difference and are never cleared. "abc" against "abcd"
            // differs at index 3, where 0 ^ 0x64 leaves 0x64, so the answer is false.
            for (uint32_t i = 0; i < kPasswordLength; ++i)
                difference |= uint8_t(console[i] ^ remembered[i]);
            answer = difference == 0;
        }
        mem_WipePassword(remembered.data(), uint32_t(remembered.size()));
    }
    mem_WipePassword(console.data(), uint32_t(console.size()));
    return answer;
}
