#pragma once
// One library of the console memory: numbered entries, each a data image of one of the
// library's variants. Entries 0 to ReadOnlyMax are compiled-in presets; the others live in
// slots of the memory's library areas. The library keeps its console state (current and last
// number, undo state) as parameters of kBackupLibrary at its own channel.

#include "CCollectionBase.h"
#include "MemIds.h"

#include <cstdint>
#include <memory>

struct LibUndoSet {
    uint8_t* buffers[2] = {nullptr, nullptr};
    uint8_t current = 0;
};

struct LibEditSet {
    uint8_t* copyBuffer = nullptr;
    uint8_t* undoBuffer = nullptr;
    uint8_t* sortTable = nullptr; // big-endian 16-bit raw indexes
};

// Library descriptor flags.
enum : uint8_t {
    kLibFlagSceneImages = 0x04,
    kLibFlagStoreUndo = 0x08,
    kLibFlagRecallUndo = 0x10,
    kLibFlagClearUndo = 0x20,
    kLibFlagEdit = 0x40,
};

// Entry-argument flags of Store and Recall.
enum : uint16_t {
    kLibEntryNext = 0x1000,
    kLibEntryPrevious = 0x2000,
    kLibEntryOther = 0x4000,
    kLibEntryCurrentState = 0x8000,
    kLibNumberMask = 0x0fff,
    kLibCurrentNumber = 0xffff,
};

constexpr uint32_t kLibTitleLength = 16;

class CLibraryBase : public CCollectionBase {
public:
    // Library indexes (ELibKind), as the descriptor tables number them.
    enum ELibKind : uint16_t {
        kLibScene = library::kScene,
        kLibInputPatch = library::kInputPatch,
        kLibOutputPatch = library::kOutputPatch,
        kLibInputChannel = library::kInputChannel,
        kLibOutputChannel = library::kOutputChannel,
        kLibInputEQ = library::kInputEQ,
        kLibOutputEQ = library::kOutputEQ,
        kLibDynamics = library::kDynamics,
        kLibGEQ = library::kGEQ,
        kLibEffect = library::kEffect,
        kLibHeadAmp = library::kHeadAmp,
    };

    explicit CLibraryBase(CMixerMemory* memory);
    ~CLibraryBase() override;

    using CCollectionBase::GetDataSize;
    using CCollectionBase::Initialize;
    virtual int16_t Initialize(CMixerMemory* memory, const LibraryDesc* head, uint16_t index);
    int16_t AllocateMemory() override;
    uint32_t GetDataSize() override; // the slot size
    int16_t GetCurrentData(uint16_t variant, uint16_t channel, uint8_t* destination, uint32_t length,
                           bool flag) override;
    // Delivers an entry image from outside (a console file's entry) into the current parameters.
    int16_t SetCurrentData(uint16_t variant, uint16_t channel, uint32_t mask, const uint8_t* image,
                           uint32_t length, bool filter, int source) override;
    void CallSetCurrentDataCallback(uint16_t variant, uint16_t channel, uint32_t flags) override;
    int16_t SetVariant(uint16_t variant) override;
    uint16_t GetNumVariant() override;
    int16_t ExtractIndParamCore(uint32_t element, uint32_t param, uint32_t index, int32_t* value,
                                const uint8_t* image) override;
    int16_t CollectParams(uint16_t variant, uint16_t channel, uint16_t raw) override;
    int16_t DeliverParams(int source, uint16_t variant, uint16_t channel, uint16_t raw,
                          uint32_t mask) override;
    int16_t DeliverParamsWithEnable(int source, uint16_t channel, uint16_t raw, uint32_t mask,
                                    bool enable) override;
    // The image's variant (byte 19) selects its version table and size; -1 for a variant the
    // library does not have.
    int16_t ImportData(const uint8_t* source, uint32_t sourceLength, uint8_t* destination,
                       uint32_t destinationLength) override;

    virtual int16_t SetLibParamDirty(uint16_t raw, uint32_t mask);
    // The value of (element, param, channel) inside entry `number`; the value is 0 on failure.
    virtual int16_t ExtractIndParam(uint16_t number, uint32_t element, uint32_t param, uint32_t channel,
                                    int32_t* value);
    virtual int16_t ReplaceIndParam(uint16_t number, uint32_t element, uint32_t param, uint32_t channel,
                                    int32_t value);
    virtual int16_t StoreWithTitle(uint16_t variant, uint16_t channel, uint16_t entry, const char* title,
                                   uint32_t mask, int source);
    virtual int16_t Store(uint16_t variant, uint16_t channel, uint16_t entry, uint32_t mask, int source);
    virtual int16_t Recall(uint16_t variant, uint16_t channel, uint16_t entry, uint32_t mask,
                           bool forceCurrent, int source);
    virtual int16_t Clear(uint16_t number, uint32_t mask, int source);
    virtual int16_t ClearAll();
    // Titles are 16 characters; readers write them with a terminating 0 byte (17 bytes).
    virtual int16_t SetTitle(uint16_t number, const char* title, uint32_t mask, int source);
    virtual int16_t GetTitle(uint16_t number, char* title);
    virtual int16_t SetProtect(uint16_t number, bool on, uint32_t mask, int source);
    virtual bool GetProtect(uint16_t number);
    virtual bool IsReadOnly(uint16_t number);
    virtual bool HasValidData(uint16_t number, bool deep);
    // Four characters and a 0 byte: the number as the console shows it, such as "  5.".
    virtual int16_t GetNumberString(uint16_t number, char* text);
    virtual uint32_t GetDataSize(uint16_t variant);
    virtual uint8_t* GetAddress(uint16_t number);
    virtual int16_t GetData(uint16_t number, uint8_t* destination, uint32_t length, bool flag);
    virtual int16_t GetData(uint16_t variant, uint16_t number, uint8_t* destination, uint32_t* length,
                            bool setLength);
    virtual int16_t SetData(uint16_t number, const uint8_t* image, uint32_t length, uint32_t mask, bool force,
                            int source);
    virtual uint16_t GetLibNumMin();
    virtual uint16_t GetLibNumMax();
    virtual uint16_t GetReadOnlyMax();
    virtual uint16_t GetNumPresetData();
    virtual uint16_t GetVariant();
    virtual int16_t GetVariant(uint16_t number, uint16_t* variant);
    virtual uint16_t GetNumLibrary();
    // Bits 0x1 store, 0x2 recall, 0x4 clear undo and 0x8 the edit set, where present.
    virtual uint16_t GetUndoSupport();
    // Bits 0x1 store, 0x2 recall and 0x4 clear undo available.
    virtual uint16_t GetUndoStatus();
    virtual int16_t InitSortTable();
    virtual uint16_t GetIndSortTableData(uint16_t number);
    virtual void ValidateStoreUndo(uint16_t number);
    virtual void ValidateEditUndo(uint16_t number);
    // Address of entry `number`; -1 above the highest number, -3 without entry storage.
    virtual int16_t GetIndLibAddress(uint16_t number, uint8_t** address);
    // Renews the checksum of entry `number` over the size of the variant it holds.
    virtual int16_t SetCheckSum(uint16_t number);
    virtual void ClearEditUndo();
    virtual int16_t ClearSingle(uint16_t number);
    virtual void InitValidCache();
    virtual void CalcValidCache();
    virtual uint16_t GetLeastAvailableLibIndex();
    // Whether a recall is delivering, and of which entry.
    virtual bool GetLibRecalling(uint16_t* number);
    virtual int16_t SetBufferTitle(uint8_t* image, const char* title);
    virtual int16_t GetBufferTitle(const uint8_t* image, char* title);
    virtual int16_t SetBufferProtect(uint8_t* image, bool on);
    virtual bool GetBufferProtect(const uint8_t* image);
    virtual uint16_t GetVariantFromBuffer(const uint8_t* image);
    virtual int16_t FillZero(uint16_t raw);
    virtual int16_t CopyLibrary(uint16_t rawSource, uint16_t rawDestination);
    virtual uint32_t CalcCheckSum(uint16_t raw, uint32_t size);
    virtual int16_t SetCheckSum(uint16_t raw, uint32_t sum, uint32_t size);
    virtual uint32_t GetCheckSum(uint16_t raw, uint32_t size);
    virtual bool CheckCheckSum(uint16_t raw, uint32_t size);
    virtual bool IsPreset(uint16_t number);
    virtual uint32_t MemblockIndex(uint16_t raw);
    // Address of raw index `raw`: a preset's place in its compiled-in image or a stored entry's slot.
    virtual int16_t GetIndLibAddressRaw(uint16_t raw, uint8_t** pointer);
    virtual int16_t SetVersion(uint16_t raw, uint16_t version);
    virtual int16_t GetVersion(uint16_t raw, uint16_t* version);
    virtual int16_t SetLibAttribute(uint16_t raw, uint8_t attribute);
    virtual int16_t GetLibAttribute(uint16_t raw, uint8_t* attribute);
    virtual int16_t SetTitleCore(uint16_t number, const char* title, uint8_t* image, uint32_t mask);
    virtual int16_t GetTitleCore(uint16_t number, char* title, const uint8_t* image);
    virtual int16_t GetCurrentTitle(char* title);
    virtual int16_t SetCurrentTitle(const char* title, uint32_t mask, int source);
    virtual int16_t RecallPostProcess(uint16_t variant, uint16_t channel, uint16_t number, uint32_t mask);
    virtual uint16_t GetRawLibIndex(uint16_t number);
    virtual void ClearStoreUndo();
    virtual void ClearRecallUndo();
    virtual bool GetValidCache(uint16_t number);
    virtual void SetValidCache(uint16_t number, bool valid);
    virtual int16_t SetBufferCheckSum(uint8_t* image);
    virtual bool CheckBufferCheckSum(const uint8_t* image);

    // Converts an output-channel entry image between variants (0 mix, 1 matrix, 2 stereo);
    // the destination holds the target variant's data size.
    void ConvertOutputLibrary(const uint8_t* source, uint16_t sourceVariant, uint8_t* destination,
                              uint16_t destinationVariant);
    void ConvertMixToMatrix(const uint8_t* source, uint8_t* destination);
    void ConvertMixToStereo(const uint8_t* source, uint8_t* destination);
    void ConvertMatrixToMix(const uint8_t* source, uint8_t* destination);
    void ConvertMatrixToStereo(const uint8_t* source, uint8_t* destination);
    void ConvertStereoToMix(const uint8_t* source, uint8_t* destination);
    void ConvertStereoToMatrix(const uint8_t* source, uint8_t* destination);

protected:
    const CollectionDesc* VariantRow(uint16_t variant) const;
    const TImagePlan* VariantPlan(uint16_t variant);
    CElement* LibraryElement() const;
    int32_t GetLibParam(uint32_t param) const;
    void SetLibParam(uint32_t param, int32_t value, uint32_t mask);
    // The image size of an entry whose byte 19 names `variant`; 0 for a variant the library lacks.
    uint32_t EntrySize(uint8_t variant) const;
    bool IsProtectedEntry(uint16_t number);
    // The bytes of raw index `raw`: -1 beyond the library; the writable form also refuses presets (-5).
    int16_t EntryAddress(uint16_t raw, uint8_t** pointer);
    int16_t WritableEntryAddress(uint16_t raw, uint8_t** pointer);
    // Renews the checksum of a stored entry after a header byte changed.
    void RenewEntryCheckSum(uint8_t* image) const;
    bool KeySelectPreview() const;
    int16_t CheckChannel(uint16_t channel);
    int16_t ResolveRecallNumber(uint16_t channel, uint16_t entry, uint16_t* number);

    const LibraryDesc* mHead = nullptr;
    uint32_t mSlotSize = 0;
    uint8_t* mMemBlock = nullptr;
    std::unique_ptr<LibUndoSet> mStoreUndo;
    std::unique_ptr<LibUndoSet> mRecallUndo;
    std::unique_ptr<LibUndoSet> mClearUndo;
    std::unique_ptr<LibEditSet> mEdit;
    uint8_t* mValidCache = nullptr;
    bool mLibRecalling = false;
    bool mSkipCheckSum = false;
    uint16_t mRecallingNumber = 0;
};
