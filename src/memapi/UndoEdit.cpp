#include "UndoEdit.h"

#include "TUndoStores.h"
#include "ToralIMemAPI.h"

UndoEdit::UndoEdit(IMemAPI* memAPI) : mStores(storesOf(memAPI)) {
    if (!mStores)
        return;
    mStoresLife = mStores->lifetime();
    mStores->beginEdit();
}

UndoEdit::~UndoEdit() {
    if (mStores && !mStoresLife.expired())
        mStores->endEdit(TUndoStores::EndEdit::ePush);
}

TUndoStores* UndoEdit::storesOf(IMemAPI* memAPI) {
    auto* toral = dynamic_cast<ToralIMemAPI*>(memAPI);
    return toral ? &toral->undoStores() : nullptr;
}
