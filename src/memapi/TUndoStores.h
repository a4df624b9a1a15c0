#pragma once

#include "IParamWriteJournal.h"

#include <QHash>
#include <QList>
#include <QVector>

#include "TParamInfo.h"

#include <atomic>
#include <memory>

#include <cstdint>

class IMemAPI;
class QBuffer;
class QThread;
class TMemProxy;

// The undo and the redo store: stacks of copy blocks (one record per parameter that an object
// restores), each holding at most kMaxObjects, the newest on top. Every change of the stores is
// made under the memory lock, because an incoming flatten can flush them from another thread.
//
// An edit's journal: from beginEdit to endEdit every store into the memory's current image made
// on the thread that began the edit records the address's value before its first change, the
// values that rules and pair or link spreads write beside the touched address included. The edit's
// undo object is every address whose value then differs, so a press that changes nothing leaves no
// step and an undo restores the whole state before the edit.
class TUndoStores : private IParamWriteJournal {
public:
    static constexpr int kMaxObjects = 1024;

    explicit TUndoStores(IMemAPI& memAPI) : mMemAPI(memAPI) {}
    ~TUndoStores() override;
    TUndoStores(const TUndoStores&) = delete;
    TUndoStores& operator=(const TUndoStores&) = delete;

    // Takes the buffer over. False when it replaced an identical newest undo object.
    bool pushUndoObject(QBuffer* buffer, bool toUndo, bool clearRedo);
    int32_t save4undo(TMemProxy* proxy);
    int32_t performUndoRedo(bool undo);
    int32_t flush();

    // Edits nest: only the outermost endEdit acts.
    void beginEdit();
    bool editOpen() const { return mEditDepth > 0; }
    enum class EndEdit {
        ePush,      // a step of its own
        eExtendTop, // added to the newest undo object (the next step of a run)
        eDiscard,   // no step (a control that takes none)
    };
    // True when the edit changed something and that went into the undo store. Nothing goes in when
    // the stores changed meanwhile: the editor pushed a step of its own, an undo ran or a
    // flattening emptied them.
    bool endEdit(EndEdit how);

    // Expires with these stores: whoever keeps a pointer to them past one event (an edit left open
    // by a press whose release never came) checks it before use.
    std::weak_ptr<const void> lifetime() const { return mLifetime; }

    int undoCount() const;
    int redoCount() const;
    // Counts every change of the stores (push, undo, redo, flush): equal counts, nothing changed.
    quint64 changes() const { return mChanges.load(); }

private:
    struct Before {
        qint16 element, channel, param;
        int32_t raw;   // the stored value, to tell whether the edit changed it
        int32_t value; // the value as the memory interface reads it, for the undo record
    };

    void beforeParamStore(uint32_t element, uint32_t channel, uint32_t param, int32_t old) override;
    void attachJournal(bool on);
    static bool navigationOnly(const Before& before);
    // One undo or redo object: its copy block and, when an edit's journal made it, the word each
    // record's address stores (the value the interface reads may be computed and not store back
    // the same word), so that undo and redo bring back the image exactly.
    struct Object {
        QBuffer* buffer = nullptr;
        QVector<int32_t> stored; // one per record, or empty
    };
    static void clear(QList<Object>& store);
    bool push(Object object, bool toUndo, bool clearRedo);
    int32_t storedAt(int element, int channel, int param, int32_t otherwise) const;
    void restore(const QVector<TParamInfo>& records, const QVector<int32_t>& stored,
                 const QVector<Before>& touched);

    IMemAPI& mMemAPI;
    QList<Object> mUndo;
    QList<Object> mRedo;
    std::atomic<quint64> mChanges{0};
    std::shared_ptr<const void> mLifetime = std::make_shared<char>(0);

    int mEditDepth = 0;
    QThread* mEditThread = nullptr;
    quint64 mEditChanges = 0;
    QVector<Before> mJournal;
    QHash<quint64, int> mJournalled;
};
