#pragma once
// One library of the console memory: numbered entries, each a data image of one of the
// library's variants. Entries 0 to ReadOnlyMax are compiled-in presets; the others live in
// slots of the memory's library areas. The library keeps its console state (current and last
// number, undo state) as parameters of kBackupLibrary at its own channel.

#include "CCollectionBase.h"
#include "MemIds.h"

#include <cstdint>
#include <memory>
#include <vector>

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

// A scene's link to an entry of another library: the scene element that holds it, the linked
// library and the callback kind that announces a change.
struct LinkField {
    uint32_t element;
    uint32_t library;
    uint32_t callback;
};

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
    int16_t CheckCurrentData(uint16_t variant, uint16_t channel, const uint8_t* image, uint32_t length,
                             int source) override;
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
    // CheckSetData makes the checks SetData makes before it changes anything (the entry, the user
    // level, the image's size, version and checksum), importing the image into the work buffer only.
    virtual int16_t CheckSetData(uint16_t number, const uint8_t* image, uint32_t length, bool force,
                                 int source);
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
    // Bits 0x1 store, 0x2 recall, 0x4 clear and 0x8 edit undo available.
    virtual uint16_t GetUndoStatus();
    virtual int16_t InitSortTable();
    virtual uint16_t GetIndSortTableData(uint16_t number);

    // Undo of the last store, recall and clear (CLibraryUndo.cpp). Each is one step that a
    // second call takes back again.
    virtual int16_t StoreUndo(uint32_t mask, int source);
    virtual int16_t RecallUndo(uint32_t mask, bool forceCurrent, int source);
    virtual int16_t ClearUndo(uint32_t mask, int source);
    virtual int16_t CopyRecallUndoBuffer(uint16_t variant, uint16_t channel, bool undo, uint32_t mask);
    // Undo buffers by type: 1 store, 2 recall (the current one), 4 clear, 8 edit undo.
    virtual int16_t GetUndoData(uint16_t type, uint8_t* destination, uint32_t length);
    virtual int16_t SetUndoData(uint16_t type, const uint8_t* source, uint32_t length);

    // The scene list's order and its editing (CLibraryEdit.cpp). Entries move by their raw
    // indexes in the sort table; images stay in their slots.
    virtual int16_t GetSortTable(uint8_t* destination, uint32_t length);
    virtual uint8_t* GetSortTableAddress();
    virtual uint32_t GetSortTableSize();
    // Takes only a permutation that keeps every preset in place; else -6 and nothing changes.
    virtual int16_t SetSortTable(const uint8_t* source, uint32_t length);
    // Called before (after false) and after (after true) an edit moves the table; edit code 0
    // cut, 1 insert, 2 undo of a cut, 3 undo of an insert.
    virtual void EditTableChangeProc(bool after, uint16_t number, uint16_t editCode);
    virtual int16_t EditCopy(uint16_t number, uint32_t mask, int source);
    virtual int16_t EditPaste(uint16_t number, uint32_t mask, int source);
    virtual int16_t EditClear(uint16_t number, bool force, uint32_t mask, int source);
    virtual int16_t EditCut(uint16_t number, bool force, uint32_t mask, int source);
    virtual int16_t EditInsert(uint16_t number, uint32_t mask, int source);
    virtual int16_t EditUndo(uint32_t mask, int source);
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

    // Single parameters, blocks and strings inside stored entries (CLibraryEntryParams.cpp).
    // Scene entries are reached through the element pipeline on the stored scene, other entries
    // through their image's layout. Protected entries refuse writes unless forced, except the
    // entry's attribute.
    virtual int16_t SetIndParam(uint16_t number, uint32_t element, uint32_t channel, uint32_t param,
                                int32_t value, uint32_t mask, bool force, int source);
    virtual int16_t GetIndParam(uint16_t number, uint32_t element, uint32_t channel, uint32_t param,
                                int32_t* value);
    virtual int16_t SetIndParamBlock(uint16_t number, uint32_t element, uint32_t param, uint32_t length,
                                     const void* source, uint32_t mask, bool force);
    virtual int16_t GetIndParamBlock(uint16_t number, uint32_t element, uint32_t param, uint32_t length,
                                     void* destination);
    virtual int16_t SetString(uint16_t number, uint32_t element, uint32_t channel, uint32_t first,
                              uint32_t last, const char* text, uint32_t mask, bool force, int source);
    virtual int16_t GetString(uint16_t number, uint32_t element, uint32_t channel, uint32_t first,
                              uint32_t last, char* destination);
    // Where a parameter's values lie inside a non-scene entry's image, and how many there are.
    virtual int16_t GetIndParamBlockAddr(uint16_t number, uint32_t element, uint32_t param, uint8_t** pointer,
                                         uint32_t* count);

    // Scene header fields (CLibrarySceneFields.cpp): on a stored scene, on 0xFFFF (the current
    // scene), and on a free scene image of `length` bytes held by the caller (the Buffer forms,
    // -16 below a whole scene image).
    virtual int16_t SetInPatch(uint16_t number, uint16_t patch, bool on, uint32_t mask);
    virtual int16_t GetInPatch(uint16_t number, uint16_t* patch, bool* on);
    virtual int16_t SetOutPatch(uint16_t number, uint16_t patch, bool on, uint32_t mask);
    virtual int16_t GetOutPatch(uint16_t number, uint16_t* patch, bool* on);
    virtual int16_t SetHALink(uint16_t number, uint16_t patch, bool on, uint32_t mask);
    virtual int16_t GetHALink(uint16_t number, uint16_t* patch, bool* on);
    // The comment is up to 32 characters; the reader writes 33 bytes.
    virtual int16_t SetComment(uint16_t number, const char* text, uint32_t length, uint32_t mask, int source);
    virtual int16_t GetComment(uint16_t number, char* text);
    // Twenty message words and the transmit switch.
    virtual int16_t SetMIDIMessage(uint16_t number, const uint16_t* words, bool transmit, uint32_t mask);
    virtual int16_t GetMIDIMessage(uint16_t number, uint16_t* words, bool* transmit);
    // Six bytes: year from 2000, month and day from 0, hour, minute, second.
    virtual int16_t SetDateTime(uint16_t number, const uint8_t* record, uint32_t mask);
    virtual int16_t GetDateTime(uint16_t number, uint8_t* record);
    virtual int16_t SetGPIOutControl(uint16_t number, uint16_t port, int32_t value, uint32_t mask);
    virtual int16_t GetGPIOutControl(uint16_t number, uint16_t port, int32_t* value);
    virtual int16_t SetRemoteTransport(uint16_t number, int32_t assign, int32_t transport, uint32_t mask);
    virtual int16_t GetRemoteTransport(uint16_t number, int32_t* assign, int32_t* transport);
    virtual int16_t SetRecallSafeMaster(uint16_t number, bool on, uint32_t mask);
    virtual int16_t GetRecallSafeMaster(uint16_t number, bool* on);
    virtual int16_t GetRecallSafeMaster(uint16_t number, bool* on, bool* mode);

    virtual int16_t SetBufferInPatch(uint8_t* image, uint32_t length, uint16_t patch, bool on);
    virtual int16_t GetBufferInPatch(const uint8_t* image, uint32_t length, uint16_t* patch, bool* on);
    virtual int16_t SetBufferOutPatch(uint8_t* image, uint32_t length, uint16_t patch, bool on);
    virtual int16_t GetBufferOutPatch(const uint8_t* image, uint32_t length, uint16_t* patch, bool* on);
    virtual int16_t SetBufferHALink(uint8_t* image, uint32_t length, uint16_t patch, bool on);
    virtual int16_t GetBufferHALink(const uint8_t* image, uint32_t length, uint16_t* patch, bool* on);
    virtual int16_t SetBufferComment(uint8_t* image, uint32_t length, const char* text, uint32_t textLength);
    virtual int16_t GetBufferComment(const uint8_t* image, uint32_t length, char* text);
    virtual int16_t SetBufferMIDIMessage(uint8_t* image, uint32_t length, const uint16_t* words,
                                         bool transmit, uint32_t mask);
    virtual int16_t GetBufferMIDIMessage(const uint8_t* image, uint32_t length, uint16_t* words,
                                         bool* transmit);
    virtual int16_t SetBufferDateTime(uint8_t* image, uint32_t length, const uint8_t* record);
    virtual int16_t GetBufferDateTime(const uint8_t* image, uint32_t length, uint8_t* record);
    virtual int16_t SetBufferGPIOutControl(uint8_t* image, uint32_t length, uint16_t port, int32_t value);
    virtual int16_t GetBufferGPIOutControl(const uint8_t* image, uint32_t length, uint16_t port,
                                           int32_t* value);
    virtual int16_t SetBufferRemoteTransport(uint8_t* image, uint32_t length, int32_t assign,
                                             int32_t transport);
    virtual int16_t GetBufferRemoteTransport(const uint8_t* image, uint32_t length, int32_t* assign,
                                             int32_t* transport);
    virtual int16_t SetBufferRecallSafeMaster(uint8_t* image, uint32_t length, bool on);
    virtual int16_t GetBufferRecallSafeMaster(const uint8_t* image, uint32_t length, bool* on);
    virtual int16_t GetBufferRecallSafeMaster(const uint8_t* image, uint32_t length, bool* on, bool* mode);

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
    // After a scene image came in (a recall, a file's current data): the two sides of a stereo
    // input that it held apart share their pair group again, their values as the image holds them.
    void RestoreReturnPairs(uint32_t mask);
    int16_t CheckChannel(uint16_t channel);
    // Entry access helpers (CLibraryEntryParams.cpp, CLibrarySceneFields.cpp).
    bool UsesScenePath(uint32_t element) const;
    bool HasSceneImages() const;
    int16_t CheckEntryWrite(uint16_t number, uint32_t element, uint32_t param, bool wholeElement, bool force);
    int32_t ParamMax(uint32_t element, uint32_t param) const;
    bool OmniOutTableES(uint16_t number, uint32_t element, uint32_t param, const uint8_t** table,
                        uint32_t* count) const;
    int16_t SetLinkField(const LinkField& field, uint16_t number, uint16_t patch, bool on, uint32_t mask);
    int16_t GetLinkField(const LinkField& field, uint16_t number, uint16_t* patch, bool* on);
    int16_t SetBufferLinkField(const LinkField& field, uint8_t* image, uint32_t length, uint16_t patch,
                               bool on);
    int16_t GetBufferLinkField(const LinkField& field, const uint8_t* image, uint32_t length, uint16_t* patch,
                               bool* on);
    // Sort-table entry k (number k − LibNumMin) and the moves of the list edits.
    uint16_t SortEntry(uint32_t k) const;
    void SetSortEntry(uint32_t k, uint16_t raw);
    void RemoveFromOrder(uint16_t number); // the number's slot goes to the last number
    void OpenGapInOrder(uint16_t number);  // the last number's slot comes to the number
    uint32_t SortTableEntries() const;
    bool HasEditSet() const;
    // The slot of a stored number, by its raw index at this moment.
    int16_t SlotOf(uint16_t number, uint8_t** slot);
    int16_t ResolveRecallNumber(uint16_t channel, uint16_t entry, uint16_t* number);

    const LibraryDesc* mHead = nullptr;
    uint32_t mSlotSize = 0;
    uint8_t* mMemBlock = nullptr;
    std::unique_ptr<LibUndoSet> mStoreUndo;
    std::unique_ptr<LibUndoSet> mRecallUndo;
    std::unique_ptr<LibUndoSet> mClearUndo;
    std::unique_ptr<LibEditSet> mEdit;
    uint8_t* mValidCache = nullptr;
    // Entries (by raw index) whose validity CalcValidCache left to be worked out when first asked:
    // a full reset right after building a memory sets them all without reading a single checksum.
    std::vector<bool> mValidPending;
    bool mLibRecalling = false;
    bool mSkipCheckSum = false;
    uint16_t mRecallingNumber = 0;
};
