#pragma once
// Root of the console memory image: builds the elements, libraries, stored blocks and helpers
// from the descriptor tables, carves their storage out of the tagged areas and resets the
// memory to its factory state. No locks: callers serialise every call.

#include "CStackedCallback.h"
#include "ChannelFilterState.h"
#include "MemCallback.h"
#include "MemoryGlobal.h"
#include "Scene0ModelProcs.h"
#include "TableGlobal.h"

#include <cstdint>
#include <memory>
#include <vector>

class CElement;
class CLibraryBase;
class CCollectionBase;
class CGlobalPaste;
class CPatcher;
class TGrpMngr;
class TUserLevelsBroker;
class CMemAPIFactory;
class IParamWriteJournal;
struct TElementGlobal;
struct TCollectionShared;

using CurrentClientProc = uint8_t (*)();
using LcdPopupCancelProc = int8_t (*)();

constexpr uint32_t GetMaxNumCallback() {
    return 2048;
}

class CMixerMemory {
public:
    CMixerMemory();
    CMixerMemory(const CMixerMemory&) = delete;
    CMixerMemory& operator=(const CMixerMemory&) = delete;
    virtual ~CMixerMemory();

    // Builds everything. 0, or -3 when the tables are missing or the buffers are null.
    virtual int16_t Initialize(TableGlobal tables, MemoryGlobal& memory, uint8_t numClients,
                               CurrentClientProc currentClient, CMemAPIFactory* factory);
    virtual void PowerOnReset(bool full);
    // `count` units (0 bytes, 1 16-bit, 2 32-bit, 3 64-bit) from the area of `tag`; null for
    // another unit or a value that is no tag.
    virtual void* AllocateMemory(uint32_t count, uint16_t unit, uint32_t tag);
    virtual int16_t DeallocateMemory(void* p);
    // Used size of an area; tag 1 gives the overflow counter.
    virtual uint32_t GetMemorySize(uint32_t tag);
    virtual uint8_t* GetMemoryAddress(uint32_t tag);
    virtual void* AllocateMemoryCommon(uint32_t count, uint16_t unit, const AllocMemPrm& prm);

    bool SetCallbackProcForAllEvents(uint32_t mask, MemAPICallbackProc proc);

    // Access for the objects the memory is built of.
    CElement** GetElements() { return mElementPtrs.data(); }
    uint32_t GetNumElements() const { return static_cast<uint32_t>(mElementPtrs.size()); }
    CElement* GetElement(uint32_t index) const {
        return index < mElementPtrs.size() ? mElementPtrs[index] : nullptr;
    }
    CLibraryBase** GetLibraries() { return mLibraryPtrs.data(); }
    uint32_t GetNumLibraries() const { return static_cast<uint32_t>(mLibraryPtrs.size()); }
    CLibraryBase* GetLibrary(uint32_t index) const {
        return index < mLibraryPtrs.size() ? mLibraryPtrs[index] : nullptr;
    }
    CCollectionBase** GetCollections() { return mCollectionPtrs.data(); }
    uint32_t GetNumCollections() const { return static_cast<uint32_t>(mCollectionPtrs.size()); }
    CGlobalPaste* GetGlobalPaste() const { return mGlobalPaste.get(); }
    // The eight effect-return names (four characters, high byte first): no image holds them, only the
    // name-list text files carry them; blank at power-on.
    uint32_t* GetEffectReturnNames() { return mEffectReturnNames; }
    CPatcher* GetPatcher(uint32_t index) const;
    TGrpMngr* GetGrpMngr() const { return mGrpMngr.get(); }
    TUserLevelsBroker* GetUserLevelsBroker() const { return mUserLevelsBroker.get(); }
    void SetUserLevelsBroker(std::unique_ptr<TUserLevelsBroker> broker);

    const TableGlobal& GetTables() const { return mTables; }
    const MemoryGlobal& GetMemoryGlobal() const { return mMemoryGlobal; }

    bool GetCallbackEnable() const { return mCallbackEnable; }
    void SetCallbackEnable(bool on) { mCallbackEnable = on; }
    bool GetInitializing() const { return mInitializing; }
    uint8_t GetNumClients() const { return mNumClients; }
    uint8_t GetCurrentClient() const;

    CStackedCallback* GetCallbackStack(uint32_t kind);
    std::size_t GetNumFreeCallbackNodes() const;
    // Raises callback `kind` with the given words when callbacks are enabled.
    void RaiseCallback(uint32_t kind, uint32_t flags, uint32_t w0 = 0, uint32_t w1 = 0, uint32_t w2 = 0,
                       uint32_t w3 = 0, uint32_t w4 = 0, uint32_t w5 = 0);

    // The hook that cancels the console screen's pop-up before a block is delivered.
    void SetLcdPopupCancelProc(LcdPopupCancelProc proc) { mLcdPopupCancel = proc; }
    LcdPopupCancelProc GetLcdPopupCancelProc() const { return mLcdPopupCancel; }
    // Scene 0's model fix-ups; an empty record until the scene rules set theirs.
    void SetScene0ModelProcs(const TScene0ModelProcs& procs) { mScene0ModelProcs = procs; }
    const TScene0ModelProcs& GetScene0ModelProcs() const { return mScene0ModelProcs; }
    TChannelFilterState& GetChannelFilterState() { return mChannelFilterState; }

    // Shared state of the elements and of the stored blocks, one each per memory.
    TElementGlobal* GetElementGlobal() const { return mElementGlobal; }
    void SetElementGlobal(TElementGlobal* global) { mElementGlobal = global; }
    TCollectionShared* AcquireCollectionShared();
    void ReleaseCollectionShared();

    // Set while the rules of one cue switch run, so that the selection rules know the cue engine is at work.
    bool GetCueSelLinkProc() const { return mCueSelLinkProc; }
    void SetCueSelLinkProc(bool on) { mCueSelLinkProc = on; }

    // Told of every store into the current image while set; null stops it. Not owned.
    IParamWriteJournal* GetWriteJournal() const { return mWriteJournal; }
    void SetWriteJournal(IParamWriteJournal* journal) { mWriteJournal = journal; }

private:
    void ReleaseAll();
    uint8_t* UsedWord(const MemAreaLayout& area) const;

    std::vector<std::unique_ptr<CElement>> mElements;
    std::vector<CElement*> mElementPtrs;
    std::vector<std::unique_ptr<CLibraryBase>> mLibraries;
    std::vector<CLibraryBase*> mLibraryPtrs;
    std::vector<std::unique_ptr<CCollectionBase>> mCollections;
    std::vector<CCollectionBase*> mCollectionPtrs;

    std::unique_ptr<CallbackNodePool> mCallbackNodeRepository;
    std::unique_ptr<CStackedCallbackArray> mCallbackStacks;

    bool mCallbackEnable = false;
    bool mInitializing = true;

    std::unique_ptr<TGrpMngr> mGrpMngr;
    std::unique_ptr<TUserLevelsBroker> mUserLevelsBroker;
    std::unique_ptr<CGlobalPaste> mGlobalPaste;
    uint32_t mEffectReturnNames[8] = {0x20202020u, 0x20202020u, 0x20202020u, 0x20202020u,
                                      0x20202020u, 0x20202020u, 0x20202020u, 0x20202020u};
    std::unique_ptr<CPatcher> mPatchers[4];

    MemoryGlobal mMemoryGlobal;
    CurrentClientProc mCurrentClient = nullptr;
    uint8_t mNumClients = 1;
    TElementGlobal* mElementGlobal = nullptr;
    std::unique_ptr<TCollectionShared> mCollectionShared;
    TableGlobal mTables;
    LcdPopupCancelProc mLcdPopupCancel = nullptr;
    TScene0ModelProcs mScene0ModelProcs;
    bool mCueSelLinkProc = false;
    IParamWriteJournal* mWriteJournal = nullptr;
    TChannelFilterState mChannelFilterState;
    // Blocks served from the heap because their area was full; freed with the memory.
    std::vector<std::unique_ptr<uint64_t[]>> mOverflowBlocks;
};
