#pragma once
// A stored block of the console memory. For now it carries only what the memory root calls;
// packing, import and delivery follow with the storage work.

#include "MemCallback.h"
#include "MemTableTypes.h"

#include <cstdint>

class CMixerMemory;

// State shared by every stored block and library of one memory.
struct TCollectionShared {
    uint8_t numClients = 1;
    bool flipBalance = false;
    uint16_t refCount = 0;
    uint32_t deliverDirtyFlagMask = 0;
};

class CCollectionBase {
public:
    explicit CCollectionBase(CMixerMemory* memory);
    CCollectionBase(const CCollectionBase&) = delete;
    CCollectionBase& operator=(const CCollectionBase&) = delete;
    virtual ~CCollectionBase();

    virtual int16_t Initialize(CMixerMemory* memory, const CollectionDesc* row, uint16_t index);
    virtual int16_t SetDeliverDirtyFlagException(uint32_t planes);
    virtual uint32_t GetDeliverDirtyFlagException() const;
    virtual uint32_t GetDeliverDirtyFlagMask() const;
    virtual int16_t DeliverFactoryData(uint16_t part, uint32_t mask);

    // Callback registration on the memory's stacks.
    virtual bool SetCallbackProc(uint32_t mask, MemAPICallbackProc proc);
    virtual bool SetCallbackProc(uint32_t kind, uint32_t mask, MemAPICallbackProc proc);
    virtual bool RemoveCallbackProc(uint32_t kind, uint32_t mask, MemAPICallbackProc proc);
    virtual void SetCallbackEnable(bool on);
    virtual bool GetCallbackEnable() const;

    bool IsInitialized() const { return mInitialized; }
    uint16_t GetIndex() const { return mIndex; }

protected:
    CMixerMemory* mMemory = nullptr;
    const CollectionDesc* mRow = nullptr;
    uint16_t mIndex = 0;
    bool mInitialized = false;
    TCollectionShared* mShared = nullptr;
};
