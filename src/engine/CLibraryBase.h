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

    // The value of (element, param, channel) inside entry `number`; the value is 0 on failure.
    virtual int16_t ExtractIndParam(uint16_t number, uint32_t element, uint32_t param, uint32_t channel,
                                    int32_t* value);
    virtual uint16_t GetLibNumMin();
    virtual uint16_t GetLibNumMax();
    virtual uint16_t GetReadOnlyMax();
    // Bits 0x1 store, 0x2 recall, 0x4 clear and 0x8 edit undo available.
    virtual uint16_t GetUndoStatus();
    // Whether a recall is delivering, and of which entry.
    virtual bool GetLibRecalling(uint16_t* number);

protected:
    const LibraryDesc* mHead = nullptr;
};
