#include "CLibraryBase.h"

#include "MemResult.h"

CLibraryBase::CLibraryBase(CMixerMemory* memory) : CCollectionBase(memory) {}

CLibraryBase::~CLibraryBase() = default;

int16_t CLibraryBase::Initialize(CMixerMemory* memory, const LibraryDesc* head, uint16_t index) {
    mHead = head;
    const CollectionDesc* row = (head && head->numVariant > 0) ? head->variants : nullptr;
    return CCollectionBase::Initialize(memory, row, index);
}

int16_t CLibraryBase::InitSortTable() {
    return kMemOk;
}

int16_t CLibraryBase::ClearAll() {
    return kMemOk;
}

void CLibraryBase::InitValidCache() {}

void CLibraryBase::CalcValidCache() {}

int16_t CLibraryBase::Recall(uint16_t, uint16_t, uint16_t, uint32_t, bool, int) {
    return kMemNotAvailable;
}

int16_t CLibraryBase::GetIndLibAddress(uint16_t number, uint8_t** address) {
    if (address)
        *address = nullptr;
    if (mHead && number > mHead->libNumMax)
        return kMemOutOfRange;
    return kMemNotAvailable;
}

int16_t CLibraryBase::ExtractIndParam(uint16_t, uint32_t, uint32_t, uint32_t, int32_t* value) {
    if (value)
        *value = 0;
    return kMemNotAvailable;
}

uint16_t CLibraryBase::GetLibNumMin() {
    return mHead ? mHead->libNumMin : 0;
}

uint16_t CLibraryBase::GetLibNumMax() {
    return mHead ? mHead->libNumMax : 0;
}

uint16_t CLibraryBase::GetReadOnlyMax() {
    return mHead ? mHead->readOnlyMax : 0;
}

uint16_t CLibraryBase::GetUndoStatus() {
    return 0;
}

bool CLibraryBase::GetLibRecalling(uint16_t* number) {
    if (number)
        *number = 0;
    return false;
}
