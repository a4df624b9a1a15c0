// The window state of the window server: writes the open editor windows into a stream, reads a
// list back, keeps an in-memory snapshot and reopens the listed windows, or the default editors
// when there is no list.
#pragma once

#include "WindowStateRecords.h"

#include <QAtomicInt>
#include <QBuffer>

#include <cstdint>
#include <memory>

class CUserInterfaceServer;

class CWindowStateKeeper {
public:
    explicit CWindowStateKeeper(CUserInterfaceServer& server);
    ~CWindowStateKeeper();

    std::int32_t write(QDataStream& stream);
    // 0, or kE_FAIL when the list ends in damage or before its closing record (the records
    // read before it are kept).
    std::int32_t read(QDataStream& stream);
    std::int32_t saveSnapshot();
    std::int32_t loadSnapshot();
    bool triggerReopening(bool force);
    bool reopen();

    bool restoring() const { return m_restoring; }
    int storedRecords() const { return m_stored.size(); }
    bool hasSnapshot() const { return m_buffer != nullptr; }

private:
    // Whether the key names an editor that runs as a modal dialog: never reopened from a file.
    bool isDialogKey(const QString& key) const;

    CUserInterfaceServer& m_server;
    QVector<TWindowStateRecord> m_stored;
    std::unique_ptr<QBuffer> m_buffer;
    bool m_restoring = false;
    QAtomicInt m_pendingReopen{0};
};
