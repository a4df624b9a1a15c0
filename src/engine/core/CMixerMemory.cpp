/*
 * Builds, tears down and resets the memory image inside three caller-supplied buffers. Each tagged
 * area there has a used word and a data block, and AllocateMemory hands out storage by advancing
 * the used word, turning to the heap when the area is full. Initialize must succeed before
 * PowerOnReset does anything: it prepares callbacks, patchers and empty areas, then elements,
 * libraries and collections in that order, and switches callbacks on near the end. PowerOnReset
 * keeps those objects and rewrites their data.
 */
#include "CMixerMemory.h"

#include "CCollectionBase.h"
#include "CElement.h"
#include "CElementDescParser.h"
#include "CGlobalPaste.h"
#include "CLibraryBase.h"
#include "CMemAPIFactory.h"
#include "CPatcher.h"
#include "InitialFactoryProcs.h"
#include "MemIds.h"
#include "MemResult.h"
#include "TGrpMngr.h"
#include "TUserLevelsBroker.h"

#include <cassert>
#include <cstring>

namespace {

// Used words sit at byte offsets in raw buffers, so memcpy reads them without assuming alignment;
// the value is in the machine's own byte order.
uint32_t LoadWord(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void StoreWord(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, sizeof v);
}

constexpr uint32_t kUnitSize[4] = {1, 2, 4, 8};

// Areas whose data a power-on reset clears.
constexpr uint32_t kResetAreas[] = {kTagScene, kTagInPatch, kTagOutPatch,  kTagHeadAmp,
                                    kTagSetup, kTagBackup,  kTagSortTable, kTagExtraElements};

} // namespace

int32_t mem_DummyIDGetProc() {
    return 0;
}

CMixerMemory::CMixerMemory()
    : mGrpMngr(std::make_unique<TGrpMngr>(this)),
      mUserLevelsBroker(std::make_unique<TUserLevelsBroker>(this)) {}

CMixerMemory::~CMixerMemory() {
    ReleaseAll();
}

// Runs from the destructor body, before the members are destroyed, so the blocks in
// mOverflowBlocks still exist while the elements and libraries go. With callbacks off first, a
// RaiseCallback during teardown does nothing.
void CMixerMemory::ReleaseAll() {
    mCallbackEnable = false;
    mCallbackStacks.reset();
    assert(!mCallbackNodeRepository || mCallbackNodeRepository->size() == GetMaxNumCallback());
    mCallbackNodeRepository.reset();
    mGlobalPaste.reset();
    // Each pointer list is emptied before its owners, so a lookup during the destructors finds
    // nothing instead of a dying object.
    mCollectionPtrs.clear();
    mCollections.clear();
    mLibraryPtrs.clear();
    mLibraries.clear();
    mElementPtrs.clear();
    mElements.clear();
    for (auto& p : mPatchers)
        p.reset();
    mUserLevelsBroker.reset();
    mGrpMngr.reset();
}

uint8_t CMixerMemory::GetCurrentClient() const {
    if (mCurrentClient == nullptr)
        return 0;
    // An answer out of range falls back to client 0: with two clients, 2 gives 0. mNumClients is
    // never below 1, so 0 is a valid client.
    const uint8_t c = mCurrentClient();
    return c < mNumClients ? c : 0;
}

CPatcher* CMixerMemory::GetPatcher(uint32_t index) const {
    return index < kNumPatchers ? mPatchers[index].get() : nullptr;
}

void CMixerMemory::SetUserLevelsBroker(std::unique_ptr<TUserLevelsBroker> broker) {
    mUserLevelsBroker = std::move(broker);
}

// Reference-counted: each acquire needs one ReleaseCollectionShared, and the last release deletes
// the record. The client count is copied only when the record is made, so mNumClients has to be
// settled before the first acquire.
TCollectionShared* CMixerMemory::AcquireCollectionShared() {
    if (!mCollectionShared) {
        mCollectionShared = std::make_unique<TCollectionShared>();
        mCollectionShared->numClients = mNumClients;
    }
    ++mCollectionShared->refCount;
    return mCollectionShared.get();
}

void CMixerMemory::ReleaseCollectionShared() {
    if (mCollectionShared && --mCollectionShared->refCount == 0)
        mCollectionShared.reset();
}

// ---- areas ----

uint8_t* CMixerMemory::UsedWord(const MemAreaLayout& area) const {
    uint8_t* buffers[3] = {mMemoryGlobal.buffer1, mMemoryGlobal.buffer2, mMemoryGlobal.buffer3};
    uint8_t* b = buffers[area.buffer - 1];
    return b ? b + area.usedOffset : nullptr;
}

// Null means a bad tag, a bad unit or a missing buffer; a full area still yields a block, from the
// heap.
void* CMixerMemory::AllocateMemory(uint32_t count, uint16_t unit, uint32_t tag) {
    const MemAreaLayout* area = FindMemArea(tag);
    if (area == nullptr || unit > kUnit64)
        return nullptr;
    uint8_t* used = UsedWord(*area);
    if (used == nullptr)
        return nullptr;
    return AllocateMemoryCommon(
        count, unit, AllocMemPrm{used, used + (area->dataOffset - area->usedOffset), area->capacity});
}

// Rounds the used count up to the unit, then advances it by the block: with 5 bytes used, three
// 32-bit units start at 8 and leave the count at 20. The rounding is relative to prm.data, so a
// block is only as aligned as the area's start.
void* CMixerMemory::AllocateMemoryCommon(uint32_t count, uint16_t unit, const AllocMemPrm& prm) {
    if (unit > kUnit64 || prm.used == nullptr)
        return nullptr;
    const uint64_t unitSize = kUnitSize[unit];
    uint64_t used = LoadWord(prm.used);
    used = (used + unitSize - 1) / unitSize * unitSize;
    // Stored before the fit is known, so the padding stays counted even if the block then comes
    // from the heap.
    StoreWord(prm.used, static_cast<uint32_t>(used));
    const uint64_t size = uint64_t(count) * unitSize;
    // The 64-bit arithmetic keeps a large count from wrapping past this test. The comparison is
    // strict: with a capacity of 32 and 8 used, a 24-byte block goes to the heap.
    if (used + size < prm.capacity) {
        StoreWord(prm.used, static_cast<uint32_t>(used + size));
        return prm.data + used;
    }
    // The area is full: serve the block from the heap and count it; it lives as long as the memory.
    mOverflowBlocks.push_back(std::make_unique<uint64_t[]>((size + 7) / 8 + 1));
    if (mMemoryGlobal.buffer3) {
        uint8_t* counter = mMemoryGlobal.buffer3 + kOverflowCounterOffset;
        StoreWord(counter, LoadWord(counter) + static_cast<uint32_t>(size));
    }
    return mOverflowBlocks.back().get();
}

// Areas only grow: a single block cannot be given back, so this ignores the pointer and frees
// nothing.
int16_t CMixerMemory::DeallocateMemory(void*) {
    return kMemOk;
}

uint32_t CMixerMemory::GetMemorySize(uint32_t tag) {
    if (tag == kTagOverflowCounter)
        return mMemoryGlobal.buffer3 ? LoadWord(mMemoryGlobal.buffer3 + kOverflowCounterOffset) : 0;
    const MemAreaLayout* area = FindMemArea(tag);
    if (area == nullptr)
        return 0;
    uint8_t* used = UsedWord(*area);
    return used ? LoadWord(used) : 0;
}

uint8_t* CMixerMemory::GetMemoryAddress(uint32_t tag) {
    const MemAreaLayout* area = FindMemArea(tag);
    if (area == nullptr)
        return nullptr;
    uint8_t* used = UsedWord(*area);
    return used ? used + (area->dataOffset - area->usedOffset) : nullptr;
}

// ---- callbacks ----

CStackedCallback* CMixerMemory::GetCallbackStack(uint32_t kind) {
    if (!mCallbackStacks || kind >= mCallbackStacks->size())
        return nullptr;
    return (*mCallbackStacks)[kind];
}

std::size_t CMixerMemory::GetNumFreeCallbackNodes() const {
    return mCallbackNodeRepository ? mCallbackNodeRepository->size() : 0;
}

bool CMixerMemory::SetCallbackProcForAllEvents(uint32_t mask, MemAPICallbackProc proc) {
    if (!mCallbackStacks)
        return false;
    bool ok = true;
    // The call stands left of && so that each stack is tried even after a failure. False can
    // therefore leave some stacks holding the callback; nothing is rolled back.
    for (std::size_t k = 0; k < mCallbackStacks->size(); ++k)
        ok = (*mCallbackStacks)[k]->SetCallback(mask, proc) && ok;
    return ok;
}

void CMixerMemory::RaiseCallback(uint32_t kind, uint32_t flags, uint32_t w0, uint32_t w1, uint32_t w2,
                                 uint32_t w3, uint32_t w4, uint32_t w5) {
    CStackedCallback* stack = GetCallbackStack(kind);
    if (!mCallbackEnable || stack == nullptr)
        return;
    // Lives on this frame, so a callback must copy the words it wants to keep.
    CallbackParams params;
    params.kind = kind;
    params.memory = this;
    params.words[0] = w0;
    params.words[1] = w1;
    params.words[2] = w2;
    params.words[3] = w3;
    params.words[4] = w4;
    params.words[5] = w5;
    stack->CallCallbacks(flags, &params);
}

// ---- building ----

int16_t CMixerMemory::Initialize(TableGlobal tables, MemoryGlobal& memory, uint8_t numClients,
                                 CurrentClientProc currentClient, CMemAPIFactory* factory) {
    // A failure below returns before the stacks exist, so Initialize can be called again after it.
    if (!mElements.empty() || mCallbackStacks)
        return kMemNotAvailable; // built once
    // 1
    CMemAPIFactory defaultFactory;
    CMemAPIFactory* f = factory ? factory : &defaultFactory;
    // Copies the record, not the bytes behind it: the three buffers stay the caller's and must
    // outlive this object.
    mMemoryGlobal = memory;
    // Without an element table the whole built-in set is taken; other tables the caller passed are
    // dropped with it.
    mTables = tables.elementDesc ? tables : GetBuiltinTableGlobal();
    if (mTables.elementDesc == nullptr || mTables.paramDesc == nullptr || !memory.buffer1 ||
        !memory.buffer2 || !memory.buffer3)
        return kMemNotAvailable;
    // 2
    mCallbackNodeRepository = std::make_unique<CallbackNodePool>(GetMaxNumCallback());
    mCallbackStacks = CreateCallbackInstanceArray(kNumCallbackKinds, mCallbackNodeRepository.get());
    // 3
    for (uint32_t i = 0; i < kNumPatchers; ++i)
        mPatchers[i] = std::make_unique<CPatcher>(&gPatcherDescTable[i]);
    // 4
    for (uint32_t tag : {0x00u, 0x10u, 0x20u, 0x30u, 0x40u, 0x50u, 0x60u, 0x70u, 0x90u, 0x80u, 0xa0u, 0xb0u,
                         0xd0u, 0xe0u, 0xf0u, 0x08u, 0x18u})
        StoreWord(UsedWord(*FindMemArea(tag)), 0);
    // The used words and this counter must be zero before the first allocation, since the buffers
    // may arrive with old contents; the data itself is not cleared here.
    StoreWord(mMemoryGlobal.buffer3 + kOverflowCounterOffset, 0);
    // 5
    mNumClients = numClients == 0 ? 1 : numClients;
    mCurrentClient = currentClient;
    // 6: the pointer arrays are accounted in their areas; the pointers live in vectors,
    // aligned for the machine.
    CElementDescParser elementParser(mTables.elementDesc);
    const uint32_t numElements = elementParser.GetNumElementDesc();
    AllocateMemory(numElements, kUnit64, kTagElementArray);
    const uint32_t numLibraries = mTables.libraryDesc ? mTables.libraryDesc->count : 0;
    AllocateMemory(numLibraries, kUnit64, kTagLibraryArray);
    // 7
    mElements.reserve(numElements);
    // Reserved so that the array GetElements returns does not move while elements are created; a
    // constructor can look up only elements with a lower index.
    mElementPtrs.reserve(numElements);
    for (uint32_t i = 0; i < numElements; ++i) {
        mElements.push_back(f->CreateElement(elementParser.GetIndElementDescPtr(i), this, i));
        mElementPtrs.push_back(mElements.back().get());
    }
    // 8
    if (CElement* e0 = GetElement(0)) {
        uint8_t* sceneBase = GetMemoryAddress(kTagScene);
        e0->SetSceneBaseAddress(sceneBase);
        e0->SetSceneAlternativeAddress(sceneBase, true);
        e0->SetPlaneMask(kPlaneMaskNotPeer);
    }
    // 9
    for (uint32_t i = 0; i < numLibraries; ++i) {
        mLibraries.push_back(f->CreateLibrary(this));
        mLibraries.back()->Initialize(this, &mTables.libraryDesc->libraries[i], static_cast<uint16_t>(i));
        mLibraryPtrs.push_back(mLibraries.back().get());
    }
    // 10
    const uint32_t numCollections = mTables.collectionDesc ? mTables.collectionDesc->count : 0;
    AllocateMemory(numCollections, kUnit64, kTagCollectionArray);
    for (uint32_t i = 0; i < numCollections; ++i) {
        mCollections.push_back(f->CreateCollection(this));
        mCollections.back()->Initialize(this, &mTables.collectionDesc->rows[i], static_cast<uint16_t>(i));
        mCollectionPtrs.push_back(mCollections.back().get());
    }
    // 11
    if (!mCollections.empty())
        mCollections[0]->SetDeliverDirtyFlagException(0x134);
    // 12
    mGlobalPaste = f->CreateGlobalPaste(this);
    // A factory may return null for the paste object; the other kinds are used unchecked and must
    // not be null.
    if (mGlobalPaste)
        mGlobalPaste->Initialize();
    // 13: the memory never comes up in preview mode.
    if (CElement* keySelect = GetElement(elem::kBackupKeySelect)) {
        if (keySelect->GetIndParam(0, param::kBackupKeySelect::kKeySelectPreview) == 1)
            keySelect->SetIndParamAndDirty(0, param::kBackupKeySelect::kKeySelectPreview, 0, kPlaneMaskAll,
                                           0);
    }
    // 14
    if (CElement* e0 = GetElement(0))
        e0->SetGroupPairEnable(true, true);
    // 15
    for (CElement* e : mElementPtrs)
        e->SetAllParamDirty(11);
    // 16
    mem_InitialProc(GetElements());
    // 17
    mCallbackEnable = true;
    if (CElement* e0 = GetElement(0))
        e0->SetEditFlagMask(false, true);
    mInitializing = false;
    // 18
    for (CLibraryBase* lib : mLibraryPtrs)
        lib->CalcValidCache();
    // 19
    for (auto& p : mPatchers)
        p->ConnectMemAPI(GetElements());
    return kMemOk;
}

// Rewrites the data of a built memory; the objects and the areas' used counts stay, so storage
// handed out earlier remains valid. The order matters: clear, write defaults, recall, then run the
// hooks, with callbacks and group/pair handling off from the defaults onward.
void CMixerMemory::PowerOnReset(bool full) {
    if (mElements.empty())
        return;
    for (uint32_t& name : mEffectReturnNames)
        name = 0x20202020u;
    // 1
    for (uint32_t tag : kResetAreas) {
        const MemAreaLayout* area = FindMemArea(tag);
        std::memset(GetMemoryAddress(tag), 0, area->capacity);
    }
    // 2
    for (auto it = mLibraryPtrs.rbegin(); it != mLibraryPtrs.rend(); ++it)
        (*it)->InitSortTable();
    // 3
    if (full) {
        for (CLibraryBase* lib : mLibraryPtrs) {
            lib->ClearAll();
            lib->InitValidCache();
        }
    }
    // 4
    mCallbackEnable = false;
    CElement* e0 = GetElement(0);
    e0->SetGroupPairEnable(false, true);
    mInitializing = true;
    // 5: with the check pass set and group/pair handling off, SetIndParam is a bare store.
    for (auto it = mElementPtrs.rbegin(); it != mElementPtrs.rend(); ++it) {
        CElement* e = *it;
        const uint32_t tag = e->GetTag();
        // Other elements, scene ones among them, get no descriptor defaults here.
        if (tag != kTagSetup && tag != kTagBackup && tag != kTagExtraElements)
            continue;
        e->SetCheckPass(true);
        for (uint32_t p = 0; p < e->GetNumParams(); ++p) {
            const int32_t def = e->GetIndParamDefault(p);
            for (uint32_t ch = 0; ch < e->GetNumChannels(); ++ch)
                e->SetIndParam(ch, p, def, 0, 0);
        }
        e->SetCheckPass(false);
    }
    // 6
    for (auto it = mElementPtrs.rbegin(); it != mElementPtrs.rend(); ++it)
        (*it)->FillDeliverMask(false);
    // 7
    if (CLibraryBase* scenes = GetLibrary(0))
        scenes->Recall(0, 0, 0, 3, false, 0);
    // 8
    if (CElement* lib = GetElement(elem::kBackupLibrary)) {
        // Done after the recall, so whatever status it leaves in these four channels ends at 0.
        for (uint32_t ch : {0u, 1u, 2u, 10u})
            lib->SetIndParam(ch, param::kBackupLibrary::kLibUndoStatus, 0, kPlaneMaskAll, 0);
    }
    // 9
    for (CCollectionBase* c : mCollectionPtrs)
        c->DeliverFactoryData(0x8000, 0);
    // 10
    mem_FactoryProc(GetElements());
    mem_InitialProc(GetElements());
    // 11
    mInitializing = false;
    e0->SetGroupPairEnable(true, true);
    // Switched on whatever its state before the reset, so a caller that had callbacks off must set
    // that again.
    mCallbackEnable = true;
    // 12
    for (auto& p : mPatchers)
        p->ConnectMemAPI(GetElements());
}
