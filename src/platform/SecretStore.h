// Where secrets that must survive a restart are kept: the user's keyring in the program, a map in
// memory for tests. A secret never goes to the settings file.
#pragma once

#include <QByteArray>
#include <QString>

class SecretStore {
public:
    enum class Status {
        Ok,
        NotFound,    // the store answers, but holds nothing under that key
        Unavailable, // no keyring, access refused, or any other failure: nothing was kept
    };

    virtual ~SecretStore() = default;
    virtual Status read(const QString& key, QByteArray& secret) = 0;
    virtual Status write(const QString& key, const QByteArray& secret) = 0;
    // Removing a key that does not exist answers Ok.
    virtual Status remove(const QString& key) = 0;
};
