// The per-window store of shared image records: the many identical strips of one window hold one
// record per key instead of one per widget. Mixed into the window class; it owns the records.
#pragma once

#include "TCachedData.h"

#include <QMap>
#include <QRecursiveMutex>
#include <QString>

class QObject;

class TCacheServer {
public:
    TCacheServer() = default;
    ~TCacheServer();
    TCacheServer(const TCacheServer&) = delete;
    TCacheServer& operator=(const TCacheServer&) = delete;

    // The record the widget uses from now on: the stored one for a known key (the offered record is
    // deleted), else the offered record, stored under the key, whose own key is then emptied.
    TCachedData* lookupOrStore(const QString& key, TCachedData* record);
    int size() const;

    // Called by a widget that took the record from a cache server, when it no longer uses it. The
    // record outlives its server while widgets still use it, so it is freed by whichever goes last.
    static void release(TCachedData* record);

    // The nearest ancestor of object (the object itself not counted) that is a cache server; the
    // ancestor as an object in *holder when asked.
    static TCacheServer* enclosing(const QObject* object, QObject** holder = nullptr);

private:
    mutable QRecursiveMutex mLock;
    QMap<QString, TCachedData*> mRecords;
};
