/*
 * Turns the asynchronous keyring jobs into blocking calls. Each operation builds a job on the
 * stack, runs it in a nested event loop and maps its error to a status, with the matching text
 * left in m_lastError.
 */
#include "KeychainSecretStore.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <qt5keychain/keychain.h>

namespace {

// Starts the job and waits for it to finish.
bool runJob(QKeychain::Job& job) {
    if (!QCoreApplication::instance())
        return false;
    // The callers own the job on their stack, so it must not delete itself when it finishes.
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    // Connected before the start, or a finish could go unseen and the loop would never quit.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    // User input waits until the loop ends, so a click cannot start a second operation inside this
    // one; other events still run.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return true;
}

SecretStore::Status statusOf(const QKeychain::Job& job, QString& lastError) {
    switch (job.error()) {
    case QKeychain::NoError:
        lastError.clear();
        return SecretStore::Status::Ok;
    // A missing entry is an answer, not a failure, so no error text remains.
    case QKeychain::EntryNotFound:
        lastError.clear();
        return SecretStore::Status::NotFound;
    default:
        lastError = job.errorString();
        return SecretStore::Status::Unavailable;
    }
}

} // namespace

KeychainSecretStore::KeychainSecretStore(const QString& service) : m_service(service) {}

SecretStore::Status KeychainSecretStore::read(const QString& key, QByteArray& secret) {
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(key);
    if (!runJob(job)) {
        m_lastError = QStringLiteral("no application object");
        return Status::Unavailable;
    }
    const Status status = statusOf(job, m_lastError);
    // The caller's secret stays untouched unless the read succeeded.
    if (status == Status::Ok)
        secret = job.binaryData();
    return status;
}

SecretStore::Status KeychainSecretStore::write(const QString& key, const QByteArray& secret) {
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(key);
    job.setBinaryData(secret);
    if (!runJob(job)) {
        m_lastError = QStringLiteral("no application object");
        return Status::Unavailable;
    }
    return statusOf(job, m_lastError);
}

SecretStore::Status KeychainSecretStore::remove(const QString& key) {
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(key);
    if (!runJob(job)) {
        m_lastError = QStringLiteral("no application object");
        return Status::Unavailable;
    }
    const Status status = statusOf(job, m_lastError);
    // Removing an absent entry counts as success, so a removal can be repeated.
    return status == Status::NotFound ? Status::Ok : status;
}
