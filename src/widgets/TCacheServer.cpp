/*
 * Shares records by key and counts their users: each successful lookupOrStore adds one user and
 * needs one matching release. Releasing leaves the map alone, so an unused record stays stored for
 * later lookups until the server is destroyed.
 */
#include "TCacheServer.h"

#include <QMutexLocker>
#include <QObject>

TCacheServer::~TCacheServer() {
    QMutexLocker lock(&mLock);
    // A window's children are destroyed after this base, so its widgets may still use the records.
    for (TCachedData* record : qAsConst(mRecords)) {
        if (record->useCount > 0)
            record->orphaned = true;
        else
            delete record;
    }
    mRecords.clear();
}

TCachedData* TCacheServer::lookupOrStore(const QString& key, TCachedData* record) {
    if (!record)
        return nullptr;
    QMutexLocker lock(&mLock);
    auto found = mRecords.find(key);
    if (found != mRecords.end()) {
        // The stored record may itself be offered again; deleting it then would leave the map
        // dangling.
        if (found.value() != record)
            delete record;
        record = found.value();
    } else {
        mRecords.insert(key, record);
        record->key.clear();
    }
    ++record->useCount;
    return record;
}

void TCacheServer::release(TCachedData* record) {
    if (!record)
        return;
    // With two users left on an orphaned record, the first release leaves 1 and the second reaches
    // 0 and deletes.
    if (--record->useCount <= 0 && record->orphaned)
        delete record;
}

int TCacheServer::size() const {
    QMutexLocker lock(&mLock);
    return mRecords.size();
}

TCacheServer* TCacheServer::enclosing(const QObject* object, QObject** holder) {
    for (QObject* p = object ? object->parent() : nullptr; p; p = p->parent())
        if (auto* server = dynamic_cast<TCacheServer*>(p)) {
            if (holder)
                *holder = p;
            return server;
        }
    return nullptr;
}
