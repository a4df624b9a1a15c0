#pragma once

#include <QList>

#include <atomic>

#include <cstdint>

class IMemAPI;
class QBuffer;
class TMemProxy;

// The undo and the redo store: stacks of copy blocks (one record per parameter that an object
// restores), each holding at most kMaxObjects, the newest on top. Every change of the stores is
// made under the memory lock, because an incoming flatten can flush them from another thread.
class TUndoStores {
public:
    static constexpr int kMaxObjects = 1024;

    explicit TUndoStores(IMemAPI& memAPI) : mMemAPI(memAPI) {}
    ~TUndoStores();
    TUndoStores(const TUndoStores&) = delete;
    TUndoStores& operator=(const TUndoStores&) = delete;

    // Takes the buffer over. False when it replaced an identical newest undo object.
    bool pushUndoObject(QBuffer* buffer, bool toUndo, bool clearRedo);
    int32_t save4undo(TMemProxy* proxy);
    int32_t performUndoRedo(bool undo);
    int32_t flush();

    int undoCount() const;
    int redoCount() const;
    // Counts every change of the stores (push, undo, redo, flush): equal counts, nothing changed.
    quint64 changes() const { return mChanges.load(); }

private:
    static void clear(QList<QBuffer*>& store);

    IMemAPI& mMemAPI;
    QList<QBuffer*> mUndo;
    QList<QBuffer*> mRedo;
    std::atomic<quint64> mChanges{0};
};
