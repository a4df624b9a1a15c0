// A secret store held in memory, for tests: it can play a missing keyring and counts its calls.
#pragma once

#include "SecretStore.h"

#include <QMap>
#include <QMutex>

class MemorySecretStore final : public SecretStore {
public:
    Status read(const QString& key, QByteArray& secret) override;
    Status write(const QString& key, const QByteArray& secret) override;
    Status remove(const QString& key) override;

    // While unavailable every call answers Unavailable and changes nothing.
    void setAvailable(bool available);
    QMap<QString, QByteArray> contents() const;
    int writes() const;

private:
    mutable QMutex m_lock;
    QMap<QString, QByteArray> m_secrets;
    bool m_available = true;
    int m_writes = 0;
};
