#include "CCollectionBase.h"

#include "CMixerMemory.h"
#include "MemResult.h"

CCollectionBase::CCollectionBase(CMixerMemory* memory) : mMemory(memory) {
    if (memory)
        mShared = memory->AcquireCollectionShared();
}

CCollectionBase::~CCollectionBase() {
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
