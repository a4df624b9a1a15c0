#pragma once

#include "UserKeys.h"

#include <QString>

#include <cstdint>
#include <memory>

class QWidget;
class ToralIMemAPI;
class UserKeyFileCodec;

// The console users' passwords: the key being created, the current user and the administrator in
// the console memory, and the administrator password the editor remembers in its preferences.
// Clear passwords exist only in wiped locals and in what the caller asked for.
class MemAPIUserKeys {
public:
    explicit MemAPIUserKeys(ToralIMemAPI& api);
    ~MemAPIUserKeys();
    MemAPIUserKeys(const MemAPIUserKeys&) = delete;
    MemAPIUserKeys& operator=(const MemAPIUserKeys&) = delete;

    // The user key document's file and password, created on first use.
    UserKeyFileCodec& userkey();
    int32_t readPassword(short element, PasswordText* out);
    int32_t writePassword(short element, const PasswordChars& password);
    int32_t createUserKey(QWidget* parent);
    int32_t setUserKeyPassword(short element, const QString& password, int which);
    QString getUserKeyPassword(short element, int which, int* code);
    bool isAdministrator(int* code);

private:
    ToralIMemAPI& mApi;
    std::unique_ptr<UserKeyFileCodec> mUserKey;
};
