// Secrets in the user's keyring (the desktop's secret service or wallet). The insecure fallback to a
// plain-text file stays off: without a keyring nothing is kept. Each call waits for its answer in a
// local event loop and needs an application object; call it from the GUI thread and hold no lock
// that an event handler could want.
#pragma once

#include "SecretStore.h"

class KeychainSecretStore final : public SecretStore {
public:
    explicit KeychainSecretStore(const QString& service);

    Status read(const QString& key, QByteArray& secret) override;
    Status write(const QString& key, const QByteArray& secret) override;
    Status remove(const QString& key) override;

    // The keyring's own words for the last failure, empty after success.
    QString lastError() const { return m_lastError; }

private:
    QString m_service;
    QString m_lastError;
};
