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

private:
    TUndoStores* mStores = nullptr;
    // The stores may go while the edit is open (a session started afresh).
    std::weak_ptr<const void> mStoresLife;
};
