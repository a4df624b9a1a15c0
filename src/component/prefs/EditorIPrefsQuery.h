// The editor's preferences: two client maps of numbered values over built-in defaults, the user's
// default preferences in the settings store, and the small record kept in the editor file. The
// remembered administrator password never reaches the settings store or the editor file: it is kept
// in the user's keyring, or for the session only when there is none. Every map is locked, since the
// memory interface reads preferences from its own threads.
#pragma once

#include "IPrefsQuery.h"
#include "SecretStore.h"

#include <QMap>
#include <QMutex>

#include <functional>
#include <memory>
#include <optional>

struct IUnknown;

class EditorIPrefsQuery final : public IPrefsQuery {
public:
    // Without a secret store the administrator password lasts the session.
    explicit EditorIPrefsQuery(std::unique_ptr<SecretStore> secrets = nullptr);
    ~EditorIPrefsQuery() override;
    EditorIPrefsQuery(const EditorIPrefsQuery&) = delete;
    EditorIPrefsQuery& operator=(const EditorIPrefsQuery&) = delete;

    QVariant getProperty(int number) override;
    QUuid getGUID(bool output) override;
    void setProperty(int number, const QVariant& value) override;
    std::int32_t getClientInfo(DW2Host::IMPClientInfo** info) override;
    std::int32_t writeToStream(QDataStream& stream, int mode) override;
    // Takes only the model type and, in mode 1, the remembered ports, each only with the type it is
    // written with. A damaged record changes nothing and answers failure.
    std::int32_t readFromStream(QDataStream& stream, int mode) override;
    std::int32_t getDefaultPreferences(QSettings& settings) override;
    // Fails when the settings file cannot be written.
    std::int32_t setDefaultPreferences(QSettings& settings) override;
    std::int32_t setClient(bool second) override;
    bool syncOnFileLoad() override;
    bool setSyncOnFileLoad(bool on) override;

    QVariant getDefault(int number) const;
    void setDefault(int number, const QVariant& value);
    // True when the current client holds the number; then copies its value when value is set.
    bool propertyValueAvailable(int number, QVariant* value) const;

    // The component's host, asked for its client information; not owned, null when there is none.
    void setHost(IUnknown* host);
    // Receives the one notice that the password cannot be kept beyond the session; without a
    // handler the notice goes to the warning output.
    void setNoticeHandler(std::function<void(const QString&)> handler);

    // Whether the keyring holds the administrator password now set, as last read from it or
    // written to it; a password changed since then is not in it until the next save.
    bool passwordInKeyring() const;
    // A password is set that the keyring does not hold: it lasts until the program ends.
    bool passwordLastsSessionOnly() const;

    // The user's settings store of the editor.
    static std::unique_ptr<QSettings> openUserSettings();
    // The settings key of a numbered preference.
    static QString settingsKey(int number);
    // The synchronise-on-load flag has no number: it is kept under a key of its own.
    static QString syncOnFileLoadKey();
    // The name under which the password is kept in the secret store.
    static const QString& passwordSecretName();

private:
    struct PasswordWords {
        int first = 0;
        int second = 0;
        bool operator==(const PasswordWords& other) const {
            return first == other.first && second == other.second;
        }
    };
    PasswordWords currentPassword() const;
    void setKeyringHolds(std::optional<PasswordWords> words);
    PasswordWords loadPassword(QSettings& settings);
    void keepPassword();
    void noticeOnce(const QString& text);

    mutable QMutex m_lock;
    QMap<int, QVariant> m_clients[2];
    int m_current = 0;
    QMap<int, QVariant> m_defaults;
    bool m_syncOnFileLoad = true;
    IUnknown* m_host = nullptr;
    std::unique_ptr<SecretStore> m_secrets;
    bool m_legacyPasswordRead = false;
    bool m_noticeGiven = false;
    std::optional<PasswordWords> m_keyringHolds; // what the keyring was last seen to hold
    std::function<void(const QString&)> m_notice;
};
