/*
 * Base of the stored blocks: it ties a block to its memory, its table row and the state shared
 * between blocks. The constructor takes a share of that state and the destructor gives it back.
 * Callback calls are passed on to the memory and answer false without one.
 */
#include "CCollectionBase.h"

#include "CMixerMemory.h"
#include "MemResult.h"

CCollectionBase::CCollectionBase(CMixerMemory* memory) : mMemory(memory) {
    if (memory)
        mShared = memory->AcquireCollectionShared();
}

CCollectionBase::~CCollectionBase() {
    // The share goes back to mMemory as it stands now, so Initialize must be given the memory the
    // constructor got.
    if (mMemory && mShared)
        mMemory->ReleaseCollectionShared();
}

int16_t CCollectionBase::Initialize(CMixerMemory* memory, const CollectionDesc* row, uint16_t index) {
    mMemory = memory;
    mRow = row;
    mIndex = index;
    mInitialized = true;
    return kMemOk;
}

int16_t CCollectionBase::SetDeliverDirtyFlagException(uint32_t planes) {
    // The excepted planes are stored inverted, as the mask of planes still delivered: 0x3 is kept
    // as 0xfffffffc, and GetDeliverDirtyFlagException turns it back into 0x3.
    if (mShared)
        mShared->deliverDirtyFlagMask = ~planes;
    return kMemOk;
}

uint32_t CCollectionBase::GetDeliverDirtyFlagException() const {
    return mShared ? ~mShared->deliverDirtyFlagMask : 0;
}

uint32_t CCollectionBase::GetDeliverDirtyFlagMask() const {
    return mShared ? mShared->deliverDirtyFlagMask : 0;
}

int16_t CCollectionBase::DeliverFactoryData(uint16_t, uint32_t) {
    if (mRow == nullptr || mRow->factoryImage == 0)
        return kMemNotAvailable;
    return kMemOk;
}

bool CCollectionBase::SetCallbackProc(uint32_t mask, MemAPICallbackProc proc) {
    return mMemory && mMemory->SetCallbackProcForAllEvents(mask, proc);
}

bool CCollectionBase::SetCallbackProc(uint32_t kind, uint32_t mask, MemAPICallbackProc proc) {
    // A kind without a callback stack answers false instead of failing.
    CStackedCallback* stack = mMemory ? mMemory->GetCallbackStack(kind) : nullptr;
    return stack && stack->SetCallback(mask, proc);
}

bool CCollectionBase::RemoveCallbackProc(uint32_t kind, uint32_t mask, MemAPICallbackProc proc) {
    CStackedCallback* stack = mMemory ? mMemory->GetCallbackStack(kind) : nullptr;
    return stack && stack->RemoveCallback(mask, proc);
}

void CCollectionBase::SetCallbackEnable(bool on) {
    if (mMemory)
        mMemory->SetCallbackEnable(on);
}

bool CCollectionBase::GetCallbackEnable() const {
    return mMemory && mMemory->GetCallbackEnable();
}
