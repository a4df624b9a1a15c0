/*
 * Keeps the secrets in a map behind one mutex. Every method holds it for its whole body, so the
 * availability check and the access after it form one step.
 */
#include "MemorySecretStore.h"

#include <QMutexLocker>

SecretStore::Status MemorySecretStore::read(const QString& key, QByteArray& secret) {
    QMutexLocker lock(&m_lock);
    if (!m_available)
        return Status::Unavailable;
    const auto it = m_secrets.constFind(key);
    if (it == m_secrets.constEnd())
        return Status::NotFound;
    secret = *it;
    return Status::Ok;
}

SecretStore::Status MemorySecretStore::write(const QString& key, const QByteArray& secret) {
    QMutexLocker lock(&m_lock);
    if (!m_available)
        return Status::Unavailable;
    m_secrets.insert(key, secret);
    // Overwriting a key counts again; a write refused as unavailable does not count.
    ++m_writes;
    return Status::Ok;
}

SecretStore::Status MemorySecretStore::remove(const QString& key) {
    QMutexLocker lock(&m_lock);
    if (!m_available)
        return Status::Unavailable;
    // An absent key also ends in Ok, the same answer KeychainSecretStore gives.
    m_secrets.remove(key);
    return Status::Ok;
}

void MemorySecretStore::setAvailable(bool available) {
    QMutexLocker lock(&m_lock);
    m_available = available;
}

QMap<QString, QByteArray> MemorySecretStore::contents() const {
    QMutexLocker lock(&m_lock);
    // The caller gets a copy that later writes do not change.
    return m_secrets;
}

int MemorySecretStore::writes() const {
    QMutexLocker lock(&m_lock);
    return m_writes;
}
