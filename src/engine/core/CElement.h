/*
 * Gives each element one interface over raw column bytes. A caller names a channel and a
 * parameter, ColumnFor supplies the column for the current client, and StoreRaw and
 * ReadColumnValue convert between an int32_t and the stored form. Shape queries are answered from
 * members held in the element, while client flags and the fader table sit behind mGlobal, which
 * elements have in common. Writes come in plain, dirty-marking and bulk forms, so the choice of
 * method decides what else a store triggers. The basic write methods are virtual and the reads are
 * not, so a subclass can change how values go in but not how the base class reads them.
 */
#pragma once
// One element of the console memory: channels by parameters, stored as one column per
// parameter in the memory's tagged areas, with dirty planes, a deliver mask (scene elements),
// the read and write pipelines and the per-client state every element shares.

#include "MemCallback.h"
#include "MemTableTypes.h"
#include "ProcTypes.h"

#include <cstdint>
#include <vector>

// Forward declarations are enough because this header uses these classes only through pointers.
// Code that dereferences the result of GetMemory, GetLibrary or GetCollection needs the full
// definition.
class CMixerMemory;
class CLibraryBase;
class CCollectionBase;

// Sizes mPlanes and also bounds GetPlane, so the array and its check move together when this
// changes.
constexpr uint32_t kNumPlanes = 11;
constexpr uint32_t kNumPairKinds = 13;

// State shared by all elements of one memory.
struct TElementGlobal {
    // A new record starts with no alternative scene address and its flags off, except
    // editFlagMask, which starts on.
    struct ClientRec {
        uint8_t* sceneAlternativeAddress = nullptr;
        uint8_t forceCurrent = 0;
        uint8_t groupPairEnable = 0;
        uint8_t recalling = 0;
        uint8_t recallingCollection = 0;
        uint8_t editFlagMask = 1;
        uint8_t dirty = 0;
        uint8_t redirect = 0;
        uint8_t sentEvent = 0;
    };
    // The count is a uint8_t, so 255 is the largest that fits; 256 would be narrowed to 0. The
    // explicit keyword stops a bare number from turning into a whole state block.
    explicit TElementGlobal(uint8_t clients);

    // Growing the vector can move its records, so don't keep a ClientRec reference or pointer
    // across a resize.
    std::vector<ClientRec> clients;
    // Both ends belong to the range: {4, 6} covers three elements, so a loop over it needs <= on
    // the last. Unlike the scalars below, the array has no initialiser here and must be filled
    // before it is read.
    uint32_t pairRange[kNumPairKinds][2]; // first and last element of each pair-copy kind
    uint32_t numElements = 0;
    const int16_t* fadDBTable = nullptr;
    uint8_t* sceneBase = nullptr;
    uint32_t planeMask = 0xffffffffu;
    uint8_t numClients = 1;
};

class CElement {
public:
    using TElementGlobal = ::TElementGlobal;

    CElement(const uint32_t* row, CMixerMemory* memory, uint32_t index);
    // A copy would hold the same column, plane and mask pointers but its own mDirtySummary, so two
    // objects would change the same bytes while their summaries drifted apart.
    CElement(const CElement&) = delete;
    CElement& operator=(const CElement&) = delete;
    virtual ~CElement();

    virtual int16_t SetIndParam(uint32_t ch, uint32_t param, int32_t value, uint32_t mask, int source);
    // There is no source argument here, unlike SetIndParam, so an override cannot tell where a
    // write came from.
    virtual int16_t SetIndParamCore(uint32_t ch, uint32_t param, int32_t value, uint32_t mask);
    // The base version ignores the flag and returns 0; it has an effect only in a subclass that
    // overrides it.
    virtual int16_t SetOriginal(bool) { return 0; }
    virtual int16_t SetIndParamCoreComp(uint32_t ch, uint32_t param, int32_t value, uint32_t mask);

    // Shape.
    uint32_t GetIndex() const { return mIndex; }
    // Hands out the row itself, whereas the shape getters return decoded members. Changing the row
    // afterwards would not change what they report.
    const uint32_t* GetElementDesc() const { return mDesc; }
    uint32_t GetTag() const { return mTag; }
    uint32_t GetNumChannels() const { return mChannels; }
    uint32_t GetNumParams() const { return mParams; }
    uint32_t GetNumGroups() const { return mGroups; }
    // Returns this element's own mask from its row, which is a separate word from
    // TElementGlobal::planeMask.
    uint32_t GetPlaneMask() const { return mPlaneMask; }
    bool HasStorage() const { return !mColumns.empty(); }
    uint16_t GetDataSize() const { return mDataSize; }
    uint8_t GetIndParamKind(uint32_t param) const;
    uint8_t GetIndParamSize(uint32_t param) const;
    uint8_t GetIndParamBytes(uint32_t param) const;
    uint32_t GetIndParamGroup(uint32_t param) const;
    CMixerMemory* GetMemory() const { return mMemory; }

    // Shared state.
    void SetFadDBTable(const int16_t* table);
    const int16_t* GetFadDBTable() const;
    const int16_t* getFadDBTable() const { return GetFadDBTable(); }
    void SetSceneBaseAddress(uint8_t* base);
    uint8_t* GetSceneBaseAddress() const;
    CLibraryBase** GetLibrary() const;
    CCollectionBase** GetCollection() const;
    bool GetInitializing() const;
    bool GetCallbackEnable() const;
    void SetCallbackEnable(bool on);
    // Despite its place among the shared settings, this flag is a member of the element, so
    // setting it on one element leaves the others as they were.
    void SetCheckPass(bool on) { mCheckPass = on; }
    bool GetCheckPass() const { return mCheckPass; }
    void SetPlaneMask(uint32_t mask);
    uint32_t GetSharedPlaneMask() const;

    // Reads.
    int32_t GetIndParamCore(uint32_t ch, uint32_t param) const;
    int32_t GetIndParam(uint32_t ch, uint32_t param, bool raw = false);
    int32_t GetIndCurrentParam(uint32_t ch, uint32_t param, bool raw = false);
    int32_t GetIndParamDefault(uint32_t param) const;
    // Takes the channel first, while the limit getters below take the parameter first. Both are
    // uint32_t, so swapped arguments compile without complaint.
    int32_t GetIndParamDefault(uint32_t ch, uint32_t param);
    bool HasDefaultProc(uint32_t param) const;
    int32_t GetIndParamMin(uint32_t param, uint32_t ch);
    int32_t GetIndParamMax(uint32_t param, uint32_t ch);
    int32_t GetIndParamMinMax(int32_t* min, uint32_t param, uint32_t ch);
    int32_t GetIndParamMinCore(uint32_t param) const;
    int32_t GetIndParamMaxCore(uint32_t param) const;
    void GetIndParamMinMaxCore(int32_t* min, int32_t* max, uint32_t param) const;
    // The pointer is writable even though the method is const. A store through it runs none of the
    // write methods, so no dirty plane is marked and no limit is applied.
    uint8_t* GetCurrentParamPtr(uint32_t param) const;

    // Writes.
    int16_t SetIndParamAndDirty(uint32_t ch, uint32_t param, int32_t value, uint32_t mask, int source);
    int16_t SetIndParamAndForceDirty(uint32_t ch, uint32_t param, int32_t value, uint32_t mask);

    // Dirty planes.
    int16_t SetIndParamDirty(uint32_t ch, uint32_t param, uint32_t mask);
    int16_t ResetIndParamDirty(uint32_t ch, uint32_t param, uint32_t mask);
    bool GetIndParamDirty(uint32_t ch, uint32_t param, uint32_t mask, bool reset);
    int16_t SetAllParamDirty(uint32_t mask);
    int16_t ResetAllParamDirty(uint32_t mask);
    bool GetElementDirty(uint32_t mask) const;
    void SetElementDirty(uint32_t mask);
    int16_t SetIndParamDirtyForAnother(uint32_t ch, uint32_t param, uint32_t mask);
    void SetIndParamDirtyCore(uint32_t ch, uint32_t param, uint32_t mask);
    // Plane 10 is the last valid index; 11 and above give null. A valid index can also give null,
    // because the entries start out null, so test the result before using it.
    const uint8_t* GetPlane(uint32_t plane) const { return plane < kNumPlanes ? mPlanes[plane] : nullptr; }
    // Plane 0 has its own size, so code that walks the planes must not use GetPlaneSize for it.
    uint32_t GetPlane0Size() const { return mPlane0Size; }
    uint32_t GetPlaneSize() const { return mPlaneSize; }

    // Deliver mask (scene elements only).
    bool HasDeliverMask() const { return mDeliverMask != nullptr; }
    bool GetIndDeliverMask(uint32_t ch, uint32_t param) const;
    int16_t SetIndDeliverMask(uint32_t ch, uint32_t param, bool on);
    void FillDeliverMask(bool on);

    // Client state; "all" flags act on every client, otherwise the current one.
    void SetGroupPairEnable(bool on, bool all);
    bool GetGroupPairEnable() const;
    void SetRecalling(bool on);
    bool GetRecalling() const;
    void SetRecallingCollection(bool on);
    bool GetRecallingCollection() const;
    void SetEditFlagMask(bool on, bool all);
    bool GetEditFlagMask() const;
    bool SetDirty(bool on);
    bool GetDirty() const;
    void SetRedirect(bool on, bool all);
    bool GetRedirect() const;
    void SetForceCurrent(bool on);
    bool GetForceCurrent() const;
    void SetSentEvent(bool on);
    bool GetSentEvent() const;
    void SetSceneAlternativeAddress(uint8_t* address, bool all);
    uint8_t* GetSceneAlternativeAddress() const;
    bool IsEditBuffer() const;

    // Callbacks.
    bool SetCallbackProc(uint32_t mask, MemAPICallbackProc proc);
    // Kind comes before mask, and both are uint32_t, so the compiler won't catch a swap.
    bool SetCallbackProc(uint32_t kind, uint32_t mask, MemAPICallbackProc proc);
    bool RemoveCallbackProc(uint32_t kind, uint32_t mask, MemAPICallbackProc proc);
    void NotifyUserLevelParameterLock(uint32_t word);

    // Pairs.
    int16_t PairCopy(uint32_t pairElement, uint32_t a, uint32_t c, bool reset, uint32_t mask);
    int16_t PairBreak(uint32_t pairElement, uint32_t a, uint32_t c, uint32_t mask);
    int16_t PairCopyChMix(uint32_t a, uint32_t c, bool reset, uint32_t mask);
    int16_t PairCopyToMatrix(uint32_t a, uint32_t c, bool reset, uint32_t mask);
    int16_t PairCopyToMatrixSub(uint32_t sendElement, uint32_t panElement, uint32_t sourcePairElement,
                                uint32_t a, uint32_t c, bool reset, uint32_t mask);
    int16_t GetIndPairElement(uint32_t param, uint32_t* element) const;
    bool GetHasPairParam() const { return mHasPairParam; }
    uint8_t GetIndPairCopyParamKind(uint32_t param) const;
    uint8_t GetIndPairResetParamKind(uint32_t param) const;

    // Bulk access.
    int16_t SetIndParamRelativeAndDirty(uint32_t ch, uint32_t param, int32_t step, uint32_t mask);
    int16_t SetRelatedParam(uint32_t element, uint32_t ch, uint32_t param, int32_t value, uint32_t mask);
    int32_t setRelatedParamVector(uint32_t param, const TMemValueChDesc* first, const TMemValueChDesc* end,
                                  uint32_t mask);
    int16_t SetBlockParamAndDirty(const BlockParamRec* block, uint32_t mask);
    int32_t DoRelatedProc(uint32_t element, uint32_t ch, uint32_t param, int32_t value, uint32_t mask);
    void SetAllParamDefault();
    uint32_t GetIndDataSize(uint32_t param) const;
    int16_t GetIndData(uint32_t param, uint8_t* destination, uint32_t length) const;
    uint32_t GetIndParamBlockSize(uint32_t param, uint32_t count) const;
    int16_t GetIndParamBlock(uint32_t param, uint32_t length, void* destination) const;
    int16_t SetIndParamBlock(uint32_t param, uint32_t length, const void* source, uint32_t mask);
    int16_t CopyIndParamBlock(uint32_t srcElement, uint32_t srcParam, uint32_t dstElement, uint32_t dstParam);
    int16_t GetString(uint32_t ch, uint32_t first, uint32_t last, char* destination) const;
    // Here source is the text to store; source_ is the integer origin that SetIndParam calls
    // source.
    int16_t SetString(uint32_t ch, uint32_t first, uint32_t last, const char* source, uint32_t mask,
                      int source_);
    int16_t SetSceneAlternativeAddressForScene(uint16_t number);
    int16_t GetIndParamAddess(uint32_t ch, uint32_t param, uint8_t** address, uint32_t* size,
                              uint32_t* bit) const;
    int16_t GetIndSceneParamAddressOffset(uint32_t ch, uint32_t param, uint32_t* offset, uint32_t* size,
                                          uint32_t* bit) const;
    uint32_t GetMaxParamsInGroup() const;
    int16_t GetParamsInGroup(uint32_t group, uint32_t ch, uint32_t* first, int32_t* values) const;

protected:
    int16_t CheckParamBlock(uint32_t param, uint32_t length, const void* buffer) const;
    const ParamDesc* Desc(uint32_t param) const;
    // Returns a modifiable record from a const method, so const on an element method does not
    // promise that client state stays unchanged.
    TElementGlobal::ClientRec& Client() const;
    CElement** Elements() const;
    // Both indexes are unsigned, so one test per index is enough: with 32 channels, 31 passes and
    // 32 fails, and a -1 passed in becomes 4294967295 and fails too. An element with no channels
    // or no parameters rejects everything.
    bool InRange(uint32_t ch, uint32_t param) const { return ch < mChannels && param < mParams; }
    uint8_t* ColumnFor(uint32_t param) const; // shifted for the current client's scene image
    // Const covers only the element's own members; the column bytes behind the pointer still
    // change.
    void StoreRaw(uint8_t* column, uint8_t kind, uint32_t ch, int32_t value) const;
    bool Below(uint8_t kind, int32_t a, int32_t b) const;
    int32_t Clamp(uint32_t ch, uint32_t param, int32_t value);
    bool OutsideLimits(uint32_t ch, uint32_t param, int32_t value);
    bool UserLevelLocked(int source, uint32_t ch, uint32_t param, int32_t value);
    void SetLibraryEditFlag(uint32_t ch, uint32_t param);
    bool CanRaise() const; // callbacks enabled and the current client not recalling
    int16_t MarkedWrite(uint32_t ch, uint32_t param, int32_t value, uint32_t mask);
    int16_t BareStore(uint32_t ch, uint32_t param, int32_t value, uint32_t mask);
    void ClearPlaneSummaryIfEmpty(uint32_t plane);

    // These are unshifted pointers. Indexing them directly skips the scene image adjustment that
    // ColumnFor makes for the current client.
    std::vector<uint8_t*> mColumns; // empty for an element without storage
    TElementGlobal* mGlobal = nullptr;
    uint32_t mIndex = 0;
    const uint32_t* mDesc = nullptr;
    // This and the two plane sizes are 16-bit, so none can exceed 65535, although the plane
    // getters widen to uint32_t.
    uint16_t mDataSize = 0;
    uint16_t mPlane0Size = 0;
    uint16_t mPlaneSize = 0;
    bool mCheckPass = false;
    bool mHasPairParam = false;
    uint32_t mDirtySummary = 0;
    CMixerMemory* mMemory = nullptr;
    uint8_t* mPlanes[kNumPlanes] = {};
    // Null means the element has no mask, which is exactly what HasDeliverMask tests.
    uint8_t* mDeliverMask = nullptr;

    // Row fields, decoded once.
    uint32_t mTag = 0;
    uint32_t mPlaneMask = 0;
    uint32_t mChannels = 0;
    uint32_t mParams = 0;
    uint32_t mGroups = 0;
    uint32_t mRelatedProc = 0;
    const ParamDesc* mParamTable = nullptr;
};

// Column value codecs: big-endian, bits least significant first.
int32_t ReadColumnValue(const uint8_t* column, uint8_t kind, uint32_t ch);
uint32_t ColumnBytes(uint8_t kind, uint32_t channels);
