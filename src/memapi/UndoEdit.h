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

    // A store on the GUI thread that no edit, Undo or Redo accounts for and that no NoUndoStep
    // declares, whatever handed control to the code that made it (the user's input, a queued call,
    // a timer, a window shown or closing): the memory changed without an undo step. Where the user
    // stands (TUndoStores::whereTheUserStands) and the console's own stores are no such change.
    // The test builds watch for them; nothing is watched without an observer.
    using StrayWriteObserver = void (*)(int element, int param, int channel);
    static void setStrayWriteObserver(StrayWriteObserver observer);
    // True while an observer watches.
    static bool watched();
    // The stores' report of a store into the current image that changed a word outside an edit,
    // an Undo or a Redo of this thread (a control's, a rule's, a recall's, the console's): the
    // stores tell whether a step accounts for it all the same.
    static void storeMade(const TUndoStores& stores, int element, int param, int channel);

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

// The console's stores (its changes and a synchronisation's answers), on whichever thread they are
// made: no change of the user's, so the watch on stores without a step leaves them alone.
class ConsoleStore {
public:
    ConsoleStore();
    ~ConsoleStore();
    ConsoleStore(const ConsoleStore&) = delete;
    ConsoleStore& operator=(const ConsoleStore&) = delete;

    static bool open();
};

// While the memory tells a change to its observers on this thread: what a window writes meanwhile
// is its reaction to the change (a rebinding, a table change), which never writes. The watch on
// stores without a step reports it even inside a NoUndoStep or a console's store.
class ObserversTold {
public:
    ObserversTold();
    ~ObserversTold();
    ObserversTold(const ObserversTold&) = delete;
    ObserversTold& operator=(const ObserversTold&) = delete;

    static bool open();
};
