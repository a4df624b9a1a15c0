#pragma once

#include <memory>

class IMemAPI;
class TUndoStores;

// Everything written on this thread while the object lives is one undo step: every value the
// command changed, what rules and pair or link spreads write beside it included, so that Undo
// brings back the whole state before it and Redo the whole state after. A command that changes
// nothing leaves no step. Edits nest: one opened inside another (a command run by a press on a
// control) is part of the outer one. Nothing for a memory interface without undo stores.
class UndoEdit {
public:
    explicit UndoEdit(IMemAPI* memAPI);
    ~UndoEdit();
    UndoEdit(const UndoEdit&) = delete;
    UndoEdit& operator=(const UndoEdit&) = delete;

    // The undo stores of a memory interface; null for one without them.
    static TUndoStores* storesOf(IMemAPI* memAPI);

    // A write asked of the memory interface on the GUI thread that no edit, Undo or Redo accounts
    // for and that no NoUndoStep declares: a control that changes the memory without an undo step.
    // The test builds watch for them; nothing is watched without an observer.
    using StrayWriteObserver = void (*)(int element, int param, int channel);
    static void setStrayWriteObserver(StrayWriteObserver observer);
    // The write path's report of a write that changes a value; the stores tell whether a step
    // accounts for it.
    static void writeMade(const TUndoStores& stores, int element, int param, int channel);

private:
    TUndoStores* mStores = nullptr;
    // The stores may go while the edit is open (a session started afresh).
    std::weak_ptr<const void> mStoresLife;
};

// A change that takes no undo step on purpose (what is not undone: a file read, a synchronisation,
// a library recall that empties the history, and the settings listed as not undone): while the
// object lives, the GUI thread's writes are no stray writes.
class NoUndoStep {
public:
    NoUndoStep();
    ~NoUndoStep();
    NoUndoStep(const NoUndoStep&) = delete;
    NoUndoStep& operator=(const NoUndoStep&) = delete;

    static bool open();
};
