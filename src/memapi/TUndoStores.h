#pragma once

#include "IParamWriteJournal.h"
#include "UndoObject.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QVector>

#include <atomic>
#include <memory>

#include <cstdint>

class CMixerMemory;
class IMemAPI;
class QBuffer;
class QThread;
class TMemProxy;
class ToralIMemAPI;

// The undo and the redo store: stacks of undo objects, each holding at most kMaxObjects, the
// newest on top. Every change of the stores is made under the memory lock, because an incoming
// flatten can flush them from another thread. A new edit empties the redo store: what was undone
// and then abandoned never comes back over a later edit.
//
// An edit's journal: from beginEdit to endEdit every store into the memory's current image made
// on the thread that began the edit records the address's word before its first change, the
// words that rules and pair or link spreads write beside the touched address included, and every
// address the editor writes through the memory interface is noted as the edit's own. The edit's
// undo object is every address whose value then differs, so a press that changes nothing leaves
// no step. An undo or a redo is journalled the same way and makes the object of the other store.
//
// The journal stays attached between edits and counts every other store (the console's, a
// control that takes no undo): a step is put back word for word only while the memory is exactly
// as the step left it; otherwise its addresses go through the ordinary write and the rules act.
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
    // Refused while a mouse button holds a control: the press is one step still to come.
    int32_t performUndoRedo(bool undo);
    int32_t flush();
    // The memory is about to go: it must not call these stores any more.
    void detach();

    // Edits nest: only the outermost endEdit acts.
    void beginEdit();
    bool editOpen() const { return mEditDepth.load() > 0; }
    // True while an open edit has changed something: Undo takes it back as a step of its own.
    bool openEditChanged();
    // A mouse button holds a control whose press is an open edit: Undo and Redo wait for its release.
    void holdForPress(bool held) { mPressHeld.store(held); }
    bool pressHeld() const { return mPressHeld.load(); }
    enum class EndEdit {
        ePush,      // a step of its own
        eExtendTop, // added to the newest undo object (the next step of a run)
        eDiscard,   // no step (a control that takes none)
    };
    // True when the edit changed something and that went into the undo store. Nothing goes in when
    // the stores changed meanwhile: the editor pushed a step of its own, an undo ran or a
    // flattening emptied them.
    bool endEdit(EndEdit how);
    // Makes sure the memory tells these stores of every store into its current image (a rebuilt
    // memory starts without them). Under the memory lock, with no store spread open.
    void attachJournal() { ensureAttached(); }
    // The write path tells of every write asked of the memory interface, before it is made: inside
    // an edit the address is the edit's own and its value as read now is what undo writes back.
    void noteWrite(int element, int param, int channel);
    // The write path tells of a user's write that changes a value (one meant for the console, on
    // the GUI thread): outside an edit it is a change that takes no step, and what was undone can
    // no longer be redone over it.
    void noteUserChange(int element, int param);
    // A user's change outside the memory's parameters (a cell of the scene or a library list):
    // it takes no step, and what was undone can no longer be redone over it.
    void noteUserChange();
    // True when a step accounts for a write made now on this thread: it goes into an edit's journal
    // or an Undo's or Redo's, or the newest step is a snapshot that holds the address already.
    bool accountsFor(int element, int param, int channel) const;
    // False for an address that never makes a step of its own (where the user stands, the console's
    // surface settings and facts about the console).
    static bool takesStep(int element, int param) { return !navigationOnly(element, param); }
    // Where the user stands: the channel selection, the layers and the navigation. Writing it
    // neither takes a step nor empties Redo, and it is no change of a setting.
    static bool whereTheUserStands(int element, int param);
    // A user's change made outside a step that leaves nothing to redo: every address that takes a
    // step, and the surface settings that are kept out of the steps (the fader flip and SENDS ON
    // FADER, Effect Link, Preview and the other keys that are no navigation).
    static bool emptiesRedo(int element, int param);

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
        int32_t raw; // the stored word
        bool marked; // already waiting to be sent to the console
    };
    struct Written {
        qint16 element, channel, param;
        int32_t value; // as the interface read it before the first write
    };

    void beforeParamStore(uint32_t element, uint32_t channel, uint32_t param, int32_t old) override;
    void afterParamStore(uint32_t element, uint32_t channel, uint32_t param, int32_t old) override;
    CMixerMemory* memory() const;
    void ensureAttached();
    void openJournal(bool restoring);
    void closeJournal();
    static bool navigationOnly(int element, int param);
    QVector<UndoEntry> journalEntries();
    void clear(QList<UndoObject>& store);
    bool push(UndoObject object, bool toUndo, bool clearRedo);
    bool extendTop(UndoObject object);
    int32_t wordAt(int element, int channel, int param, int32_t otherwise) const;
    quint64 newStamp() { return ++mNextStamp; }
    // Carries the object out and answers the object that takes it back.
    UndoObject restore(const UndoObject& object);
    UndoObject restoreWithoutMemory(const UndoObject& object);
    bool stillAsLeft(const UndoObject& object) const;
    // Whether the element's words never go to the console (it holds no mark to send them).
    bool neverSent(int element) const;
    void ordinaryWrites(const UndoObject& object, bool pristine);
    // Online: the unit's words the console's type rule resets behind a type word put back.
    void sendBehindRestoredTypes();
    // Online: the input pans to a bus pair the console's pan link rule resets behind its link put
    // back on.
    void sendBehindRestoredPanLinks();
    // Whether the console holds what the editor does, as far as it knows: nothing waits to be sent
    // or is asked about.
    static bool settledWithConsole(ToralIMemAPI& toral);
    // Once the step's sends have left: a word the console's rules leave otherwise than the step put
    // it back here is taken as the console holds it (so is a word of the step only those rules
    // write, which no send carries: a backup fader or pan word).
    void takeWhatTheConsoleHolds(ToralIMemAPI& toral, const UndoObject& step);
    // The utility words of the effect units whose rack's mount this Undo sends go out after it.
    void tellUtilityBehindRemounts();
    // The effect engine's backup words this Undo puts back go out after the words of their unit.
    void sendEngineWordsBehindEffects();
    // Online: the partner unit a graphic equaliser's link put back copies its leader onto there
    // (goingOut: the words this Undo sends).
    void followRestoredEqualiserLinks(const QSet<quint64>& goingOut);
    void settleSends(const UndoObject& object, const QHash<quint64, int32_t>& afterOrdinary, bool pristine);

    IMemAPI& mMemAPI;
    QList<UndoObject> mUndo;
    QList<UndoObject> mRedo;
    std::atomic<quint64> mChanges{0};
    std::shared_ptr<const void> mLifetime = std::make_shared<char>(0);

    // Read by the journal on whichever thread stores, so atomic; changed under the memory lock.
    std::atomic<int> mEditDepth{0};
    std::atomic<QThread*> mEditThread{nullptr};
    std::atomic<bool> mRestoring{false};
    std::atomic<bool> mPressHeld{false};
    // The state the memory is in: a new stamp after every store that no step accounts for.
    std::atomic<quint64> mStamp{0};
    std::atomic<quint64> mNextStamp{0};
    std::atomic<quint64> mForeignStores{0};

    quint64 mEditChanges = 0;
    quint64 mEditStamp = 0;
    quint64 mEditForeign = 0;
    QVector<Before> mJournal;
    QHash<quint64, int> mJournalled;
    // The addresses an Undo's own writes wrote (sent as an edit's writes are), while it runs.
    QSet<quint64> mWrittenBack;
    QVector<Written> mWritten;
    QHash<quint64, int> mWrittenAt;
};
