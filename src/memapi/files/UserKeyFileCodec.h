#pragma once

#include "SmtCategories.h"
#include "UserKeys.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

class QWidget;
class ToralIMemAPI;

// The user key file: a named container of the user key's stored blocks, and the password the key
// carries in its administrator field. Qt Core only; the document that asks for a file name and
// writes it lives on the widget side and installs itself as the save handler.
class UserKeyFileCodec {
public:
    // Top record name when there is no memory interface to take the key's comment from.
    static constexpr const char* kDefaultName = smt::kProgramName;
    static constexpr std::uint8_t kCategory = 4;
    static constexpr std::size_t kNameLength = 32;

    explicit UserKeyFileCodec(ToralIMemAPI* memAPI) : mMemAPI(memAPI) {}
    ~UserKeyFileCodec();
    UserKeyFileCodec(const UserKeyFileCodec&) = delete;
    UserKeyFileCodec& operator=(const UserKeyFileCodec&) = delete;

    // The whole file; 0 or the first failure of the memory interface (the file then holds the
    // blocks read before it).
    std::int32_t save(QByteArray* file);
    // 0 for a user key file; -9 for a newer container version; kE_FAIL for anything else.
    static std::int32_t loadTest(const QByteArray& file);
    // Writes the file's blocks into the memory; the console's administrator password stays, the
    // file's becomes the key's password. 0 or the first failure; later blocks are still written.
    std::int32_t load(const QByteArray& file);

    // The key's password: eight Latin-1 bytes, zero-filled.
    const PasswordChars& password() const { return mPassword; }
    void setPassword(const PasswordChars& password);

    // The widget side's "save as" of the key document; without one a key cannot be created.
    using SaveAsHandler = std::function<std::int32_t(QWidget*)>;
    void setSaveAsHandler(SaveAsHandler handler) { mSaveAs = std::move(handler); }
    std::int32_t saveAs(QWidget* parent);

private:
    ToralIMemAPI* mMemAPI;
    PasswordChars mPassword{};
    SaveAsHandler mSaveAs;
};
