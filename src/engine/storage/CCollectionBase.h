#pragma once
// A stored block of the console memory: one row of the stored-block descriptor table. It packs
// the current values of its elements into a data image (collect), writes an image back
// (deliver), imports images from outside, checks them against the parameter ranges and
// delivers its factory image at power-on. The library class derives from it.

#include "ImagePacker.h"
#include "MemCallback.h"
#include "MemTableTypes.h"
#include "ProcTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class CMixerMemory;
class CElement;

// State shared by every stored block and library of one memory.
struct TCollectionShared {
    uint8_t numClients = 1;
    bool flipBalance = false;
    uint16_t refCount = 0;
    uint32_t deliverDirtyFlagMask = 0;
    // Channels and kinds of every element, for packing images.
    std::unique_ptr<TImageShapes> shapes;
};

class CCollectionBase {
public:
    explicit CCollectionBase(CMixerMemory* memory);
    CCollectionBase(const CCollectionBase&) = delete;
    CCollectionBase& operator=(const CCollectionBase&) = delete;
    virtual ~CCollectionBase();

    // Set-up and sizes.
    virtual int16_t Initialize(CMixerMemory* memory, const CollectionDesc* row, uint16_t index);
    virtual uint32_t CalcDataSize(const Layout* layout);
    virtual uint32_t CalcWorkSize();
    virtual int16_t AllocateMemory();
    virtual uint8_t GetNumParts();
    virtual uint32_t GetDataSize();

    // Getting data.
    virtual uint8_t* GetCurrentDataAddress(uint16_t part);
    virtual int16_t GetCurrentData(uint16_t variant, uint16_t part, uint8_t* destination, uint32_t length,
                                   bool flag);
    // Putting data: an image from outside (console or file) into the current parameters.
    // CheckCurrentData makes the checks SetCurrentData makes before it changes anything (the target,
    // the image's size, version and checksum), importing the image into the work buffer only.
    virtual int16_t CheckCurrentData(uint16_t number, uint16_t part, const uint8_t* image, uint32_t length,
                                     int source);
    virtual int16_t SetCurrentData(uint16_t number, uint16_t part, uint32_t mask, const uint8_t* image,
                                   uint32_t length, bool flag, int source);
    virtual void CallSetCurrentDataCallback(uint16_t number, uint16_t part, uint32_t flags);
    virtual int16_t CollectParamsToBuffer(uint16_t variant, uint16_t part, uint8_t* destination,
                                          bool current);
    // Whether a collection of the variant's part reads the word of the current data at element,
    // param, channel: what an entry stored from it holds (current false, as a store collects), or a
    // snapshot of the current data such as a recall's undo record (current).
    bool CollectsWord(uint16_t variant, uint16_t part, uint32_t element, uint32_t param, uint32_t channel,
                      bool current);
    // Delivers an image of `length` bytes held by the caller.
    virtual int16_t DeliverParamsFromBuffer(int source, uint16_t variant, uint16_t part, uint32_t mask,
                                            const uint8_t* image, uint32_t length);

    // Filters and settings.
    virtual void SetDeliverFilter(DeliverFilter filter);
    virtual void GetDeliverFilter(DeliverFilter* filter);
    virtual void SetFlipBalanceCh(bool on);
    virtual bool SettingCurrentData();
    virtual int16_t SetVariant(uint16_t variant);
    virtual uint16_t GetNumVariant();
    virtual int16_t CheckSetDataValidity(uint8_t* image, uint32_t length);
    // CheckSetDataValidity short of comparing the values with their ranges, whose failure a load
    // answers by pulling the values into range (ClampedImage): 0 with the image imported into the
    // work buffer and its variant selected, or the refusal.
    int16_t CheckImage(const uint8_t* image, uint32_t length);
    // The image brought to the current version with every value outside its parameter's range pulled
    // to the nearer end, so that images written while a range was wider still load. 0 with the image in
    // `out` (and the number of values moved), or the import's error as CheckSetDataValidity gives it.
    int16_t ClampedImage(const uint8_t* image, uint32_t length, std::vector<uint8_t>& out,
                         uint32_t* moved = nullptr);
    virtual int16_t InsertIndParamToBuf(uint32_t element, uint32_t param, uint32_t index, int32_t value,
                                        uint8_t* image);
    virtual uint32_t GetExtraBufferSize();
    virtual uint8_t* GetExtraBufferAddr();
    virtual int16_t ExtractIndParamCore(uint32_t element, uint32_t param, uint32_t index, int32_t* value,
                                        const uint8_t* image);
    virtual bool SetCallbackProc(uint32_t mask, MemAPICallbackProc proc);
    virtual bool SetCallbackProc(uint32_t kind, uint32_t mask, MemAPICallbackProc proc);
    virtual bool RemoveCallbackProc(uint32_t kind, uint32_t mask, MemAPICallbackProc proc);
    virtual void SetCallbackEnable(bool on);
    virtual bool GetCallbackEnable();
    virtual int16_t SetDeliverDirtyFlagException(uint32_t planes);
    virtual uint32_t GetDeliverDirtyFlagException() const;
    virtual uint32_t GetDeliverDirtyFlagMask() const;
    virtual uint16_t LibNumElementCh();
    // Imports an image of the current or an older version into `destination`. -6 for a source
    // shorter than 32 bytes, not a multiple of 4 or of the wrong size for its version, -9 for an
    // unknown version (or an older one without converter), -2 for a wrong checksum.
    virtual int16_t ImportData(const uint8_t* source, uint32_t sourceLength, uint8_t* destination,
                               uint32_t destinationLength);
    virtual int16_t DeliverIndParam(uint32_t element, uint32_t param, uint32_t count, uint32_t mask,
                                    const uint8_t* sceneImage);
    virtual int16_t CollectParams(uint16_t number, uint16_t part, uint16_t number2);
    virtual int16_t CollectParamsCore(uint16_t part, uint8_t* destination, bool current);
    virtual int16_t DeliverParams(int source, uint16_t number, uint16_t part, uint16_t number2,
                                  uint32_t mask);
    virtual int16_t DeliverParamsWithEnable(int source, uint16_t part, uint16_t number, uint32_t mask,
                                            bool enable);
    virtual int16_t DeliverParamsWithEnableCore(int source, uint16_t part, uint32_t mask, bool enable,
                                                const uint8_t* image, uint32_t length);
    virtual int16_t SetDirtyForElementTable(uint16_t part, uint32_t mask);
    virtual int16_t GetIndParamOffset(const Layout* layout, uint32_t element, uint32_t param, uint32_t index,
                                      uint32_t* offset, uint32_t* bit, uint32_t* count);
    // Delivers the block's factory image (part 0x8000: every part). -3 without one.
    virtual int16_t DeliverFactoryData(uint16_t part, uint32_t mask);

    uint16_t GetMemVersion() const;
    static void CountOffsetChannel(uint8_t kind, uint32_t* offset, uint32_t* bit);
    // Whether the console user level forbids the action.
    bool isActionProhibited(uint32_t action);
    // True when the action picked for `source` is refused; callback 55 then tells the owner.
    bool checkOperation(int source, uint32_t sceneAction, uint32_t otherAction);

    bool IsInitialized() const { return mInitialized; }
    uint16_t GetIndex() const { return mIndex; }
    bool GetConverted() const { return mConverted; }
    uint8_t* GetWorkBuffer() const { return mWorkBuffer; }
    uint32_t GetWorkSize() const { return mWorkSize; }

protected:
    // The version table of the descriptor row in use, and the layout of one of its versions.
    const VerTable* VersionTable(const CollectionDesc* row) const;
    const Layout* LayoutOf(const CollectionDesc* row, uint16_t version) const;
    const Layout* CurrentLayout() const;
    // The packed form of a layout, built once; null when it cannot be packed.
    const TImagePlan* PlanFor(const Layout* layout, bool allParts);
    // Calls visit(row, param, offset, minimum, maximum) for every value of the plan that has a range,
    // stopping at the first answer other than kMemOk; an image kind it does not know fails the walk
    // or is passed over.
    template <class Visit>
    int16_t ForEachRangedValue(const TImagePlan& plan, bool unknownKindFails, Visit visit);
    const TImageShapes& Shapes() const { return *mShared->shapes; }
    CElement* Element(uint32_t index) const;
    const uint8_t* FactoryImage(uint16_t index) const;
    uint32_t DataSizeOfVariant(uint16_t variant) const;

    int16_t ImportDataFor(const CollectionDesc* row, uint32_t dataSize, const uint8_t* source,
                          uint32_t sourceLength, uint8_t* destination, uint32_t destinationLength);
    // Collect and deliver by a plan.
    int16_t CollectPlan(const TImagePlan& plan, uint16_t part, uint8_t* destination, bool current);
    int16_t DeliverPlan(const TImagePlan& plan, int source, uint16_t part, uint32_t mask,
                        const uint8_t* image, uint32_t length);
    void DeliverRow(const TImagePlan& plan, const TPackedRow& row, const TRowWindow& window, int source,
                    uint32_t mask, bool raw, const uint8_t* image);
    bool FilterAccepts(uint32_t element, uint32_t param, uint32_t channel) const;
    // Stores a value directly and marks its planes: scene images and the initializing memory.
    void StoreRawAndMark(CElement* e, uint32_t channel, uint32_t param, int32_t value, uint32_t mask);

    void RunPreStore(const CollectionDesc* row, LibParamRec* rec, uint32_t mask);
    void RunPostStore(const CollectionDesc* row, LibParamRec* rec, uint32_t mask);
    void RunPreRecall(const CollectionDesc* row, LibParamRec* rec, uint32_t mask, bool undo, bool applySafe);
    void RunPostRecall(const CollectionDesc* row, LibParamRec* rec, uint32_t mask, bool undo, bool applySafe);
    // A collected image is packed by the current layout of the variant in use, whatever the
    // header parameters hold.
    void StampHeader(uint8_t* image, uint16_t variant) const;

    uint8_t* mExtraBuffer = nullptr;
    uint8_t* mWorkBuffer = nullptr;
    std::vector<uint32_t> mDataSizes; // one per variant
    uint32_t mWorkSize = 0;
    CMixerMemory* mMemory = nullptr;
    bool mConverted = false;
    bool mInitialized = false;
    bool mSettingCurrentData = false;
    bool mDeliveringFactoryData = false;
    DeliverFilter mDeliverFilter = nullptr;
    const CollectionDesc* mRow = nullptr;
    uint16_t mIndex = 0;
    uint16_t mVariant = 0;
    TCollectionShared* mShared = nullptr;

private:
    struct PlanCacheEntry {
        const Layout* layout;
        bool allParts;
        std::unique_ptr<TImagePlan> plan; // null: the layout cannot be packed
    };
    std::vector<PlanCacheEntry> mPlans;
};
