#pragma once
// One library of the console memory. For now it carries only what the memory root and the
// element call; entry storage, store, recall and editing follow with the storage work.

#include "CCollectionBase.h"

class CLibraryBase : public CCollectionBase {
public:
    explicit CLibraryBase(CMixerMemory* memory);
    ~CLibraryBase() override;

    using CCollectionBase::Initialize;
    virtual int16_t Initialize(CMixerMemory* memory, const LibraryDesc* head, uint16_t index);
    virtual int16_t InitSortTable();
    virtual int16_t ClearAll();
    virtual void InitValidCache();
    virtual void CalcValidCache();
    virtual int16_t Recall(uint16_t variant, uint16_t channel, uint16_t entry, uint32_t mask,
                           bool forceCurrent, int source);
    // Address of entry `number`; -1 above the highest number, -3 without entry storage.
    virtual int16_t GetIndLibAddress(uint16_t number, uint8_t** address);

protected:
    const LibraryDesc* mHead = nullptr;
};
