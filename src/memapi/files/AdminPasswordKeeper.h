/*
 * Copies the administrator password out of the memory when constructed and writes it back when
 * destroyed, so code in between may replace it and leave by any return. One keeper serves one
 * scope and cannot be copied, which would write the password back twice.
 */
#pragma once

#include "MemAPIResult.h"
#include "MemIds.h"
#include "ToralIMemAPI.h"
#include "UserKeys.h"

#include <algorithm>

// Restores the console's administrator password however the walk ends; the copy is wiped.
class AdminPasswordKeeper {
public:
    explicit AdminPasswordKeeper(ToralIMemAPI& api) : mApi(api) {
        mHeld = mApi.readPassword(elem::kUK_Password_Admin, &mSaved) == NS_MemAPIResult::kOk;
    }
    ~AdminPasswordKeeper() {
        // After a failed read mSaved is not the console's password, so nothing is written back.
        if (mHeld) {
            PasswordChars chars;
            std::copy(mSaved.begin(), mSaved.begin() + kPasswordLength, chars.begin());
            mApi.writePassword(elem::kUK_Password_Admin, chars);
            mem_WipePassword(chars.data(), std::uint32_t(chars.size()));
        }
        mem_WipePassword(mSaved.data(), std::uint32_t(mSaved.size()));
    }
    // Whether the memory still holds the console's own password.
    bool holds(const PasswordText& current) const {
        // The differences of all characters are gathered without an early exit.
        std::uint8_t difference = 0;
        for (std::uint32_t i = 0; i < kPasswordLength; ++i)
            difference |= std::uint8_t(current[i] ^ mSaved[i]);
        return mHeld && difference == 0;
    }
    AdminPasswordKeeper(const AdminPasswordKeeper&) = delete;
    AdminPasswordKeeper& operator=(const AdminPasswordKeeper&) = delete;

private:
    ToralIMemAPI& mApi;
    PasswordText mSaved{};
    bool mHeld = false;
};
