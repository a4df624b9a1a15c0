/*
 * Brackets a command's writes into one undo step and reports stores that fall outside any step. An
 * edit calls beginEdit on the stores when built and endEdit with ePush when destroyed, so the
 * scope of the object is the extent of the step. The three guard types count their nesting, and
 * storeMade reads those counts to decide whether a store goes to the observer.
 */
#include "UndoEdit.h"

#include "MainThread.h"
#include "TUndoStores.h"
#include "ToralIMemAPI.h"

#include <atomic>

namespace {

std::atomic<UndoEdit::StrayWriteObserver> gStrayWriteObserver{nullptr};
// Only the GUI thread opens and reads it.
int gNoUndoStepDepth = 0;
// Counted per thread, so a guard opened on one thread does not excuse a store on another.
thread_local int tConsoleStoreDepth = 0;
thread_local int tObserversToldDepth = 0;

} // namespace

UndoEdit::UndoEdit(IMemAPI* memAPI) : mStores(storesOf(memAPI)) {
    if (!mStores)
        return;
    mStoresLife = mStores->lifetime();
    mStores->beginEdit();
}

UndoEdit::~UndoEdit() {
    // The lifetime is tested first because the raw pointer dangles once the stores are gone.
    if (mStores && !mStoresLife.expired())
        mStores->endEdit(TUndoStores::EndEdit::ePush);
}

TUndoStores* UndoEdit::storesOf(IMemAPI* memAPI) {
    auto* toral = dynamic_cast<ToralIMemAPI*>(memAPI);
    return toral ? &toral->undoStores() : nullptr;
}

void UndoEdit::setStrayWriteObserver(StrayWriteObserver observer) {
    gStrayWriteObserver.store(observer);
}

bool UndoEdit::watched() {
    return gStrayWriteObserver.load() != nullptr;
}

void UndoEdit::storeMade(const TUndoStores& stores, int element, int param, int channel) {
    const StrayWriteObserver observer = gStrayWriteObserver.load();
    // The thread test comes before NoUndoStep::open(), whose counter is a plain int.
    if (!observer || !NS_Utilities::mainThreadRunning() || TUndoStores::whereTheUserStands(element, param))
        return;
    // A window's reaction to a change is never part of it, whatever declared the change.
    if (!ObserversTold::open() &&
        (NoUndoStep::open() || ConsoleStore::open() || stores.accountsFor(element, param, channel)))
        return;
    observer(element, param, channel);
}

NoUndoStep::NoUndoStep() {
    if (NS_Utilities::mainThreadRunning())
        ++gNoUndoStepDepth;
}

NoUndoStep::~NoUndoStep() {
    if (NS_Utilities::mainThreadRunning())
        --gNoUndoStepDepth;
}

bool NoUndoStep::open() {
    return gNoUndoStepDepth > 0;
}

ConsoleStore::ConsoleStore() {
    ++tConsoleStoreDepth;
}

ConsoleStore::~ConsoleStore() {
    --tConsoleStoreDepth;
}

bool ConsoleStore::open() {
    return tConsoleStoreDepth > 0;
}

ObserversTold::ObserversTold() {
    ++tObserversToldDepth;
}

ObserversTold::~ObserversTold() {
    --tObserversToldDepth;
}

bool ObserversTold::open() {
    return tObserversToldDepth > 0;
}
