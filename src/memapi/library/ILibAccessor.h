#pragma once

#include "ComTypes.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class CLibraryBase;
class CMixerMemory;
class IMemAPI;

// Where a library entry lives, hidden from the entry object: in a library of the console memory
// (CLibAccessMapi) or as an entry image of a library file (CLibAccessFile). Every operation
// answers 0 or kE_FAIL and leaves the reason of a failure in the error text.
class ILibAccessor {
public:
    // Bit riding along a library data write that came from a library file: the library callback
    // marks the entry for upload to the console.
    static constexpr std::uint32_t kFromFileFlag = 0x800;
    static constexpr std::uint32_t kAllPlanes = 2047;
    static constexpr int kTitleSize = 16;
    static constexpr int kCommentSize = 32;
    static constexpr int kMIDIBlockSize = 40;

    ILibAccessor(CMixerMemory* memory, CLibraryBase* library, IMemAPI* memAPI, int kind);
    virtual ~ILibAccessor();
    ILibAccessor(const ILibAccessor&) = delete;
    ILibAccessor& operator=(const ILibAccessor&) = delete;

    virtual std::int32_t Store(std::uint16_t entry, int secondDynamics, std::uint32_t flags) = 0;
    virtual std::int32_t Recall(std::uint16_t entry, int secondDynamics, std::uint32_t flags) = 0;
    virtual std::int32_t Clear(std::uint16_t entry) = 0;
    virtual std::int32_t StoreUndo(std::uint32_t flags) = 0;
    virtual std::int32_t RecallUndo(std::uint32_t flags, bool force) = 0;
    virtual std::int32_t ClearUndo(std::uint32_t flags) = 0;
    virtual std::int32_t PrepareForundo(int secondDynamics) = 0;
    virtual std::int32_t GetData(std::uint16_t entry, QByteArray* copy) = 0;
    virtual std::int32_t SetData(std::uint16_t entry, const std::uint8_t* data, std::uint32_t length,
                                 std::uint32_t flags, bool force) = 0;
    virtual std::int32_t HasValidData(std::uint16_t entry, bool* valid) = 0;
    // Titles are 16 bytes, not terminated.
    virtual std::int32_t SetTitle(std::uint16_t entry, const char* title) = 0;
    virtual std::int32_t GetTitle(std::uint16_t entry, char* title) = 0;
    virtual std::int32_t SetProtect(std::uint16_t entry, bool on) = 0;
    virtual std::int32_t GetProtect(std::uint16_t entry, bool* on) = 0;
    virtual std::int32_t IsReadOnly(std::uint16_t entry, bool* readOnly) = 0;
    // Links of a scene: which entry (from 1; 0 none) of the patch and head-amp libraries.
    virtual std::int32_t SetInPatch(std::uint16_t entry, std::uint16_t number, bool on,
                                    std::uint32_t flags) = 0;
    virtual std::int32_t GetInPatch(std::uint16_t entry, std::uint16_t* number, bool* on) = 0;
    virtual std::int32_t SetOutPatch(std::uint16_t entry, std::uint16_t number, bool on,
                                     std::uint32_t flags) = 0;
    virtual std::int32_t GetOutPatch(std::uint16_t entry, std::uint16_t* number, bool* on) = 0;
    virtual std::int32_t SetHALink(std::uint16_t entry, std::uint16_t number, bool on,
                                   std::uint32_t flags) = 0;
    virtual std::int32_t GetHALink(std::uint16_t entry, std::uint16_t* number, bool* on) = 0;
    // The comment is up to 32 bytes; the getter writes 33 with a terminator.
    virtual std::int32_t SetComment(std::uint16_t entry, const char* text, std::uint32_t length,
                                    std::uint32_t flags) = 0;
    virtual std::int32_t GetComment(std::uint16_t entry, char* text) = 0;
    // The message as 40 bytes (twenty 16-bit words, high byte first) and its transmit switch.
    virtual std::int32_t SetMIDIMessage(std::uint16_t entry, const std::uint8_t* block, bool on,
                                        std::uint32_t flags) = 0;
    virtual std::int32_t GetMIDIMessage(std::uint16_t entry, std::uint8_t* block, bool* on) = 0;
    // Six bytes: year from 2000, month and day from 0, hour, minute, second.
    virtual std::int32_t SetDateTime(std::uint16_t entry, const std::uint8_t* record,
                                     std::uint32_t flags) = 0;
    virtual std::int32_t GetDateTime(std::uint16_t entry, std::uint8_t* record) = 0;
    virtual std::int32_t SetGPIOutControl(std::uint16_t entry, std::uint16_t port, std::int32_t value,
                                          std::uint32_t flags) = 0;
    virtual std::int32_t GetGPIOutControl(std::uint16_t entry, std::uint16_t port, std::int32_t* value) = 0;
    virtual std::int32_t SetRemoteTransport(std::uint16_t entry, std::int32_t remote, std::int32_t transport,
                                            std::uint32_t flags) = 0;
    virtual std::int32_t GetRemoteTransport(std::uint16_t entry, std::int32_t* remote,
                                            std::int32_t* transport) = 0;
    virtual std::int32_t SetRecallSafeMaster(std::uint16_t entry, bool on, std::uint32_t flags) = 0;
    virtual std::int32_t GetRecallSafeMaster(std::uint16_t entry, bool* on, bool* mode) = 0;
    virtual std::int32_t RecallDCAParams(std::uint16_t entry);
    virtual std::int32_t RecallMuteMasterParam(std::uint16_t entry);
    virtual std::int32_t GetSpecificLibType(std::uint16_t entry, std::int32_t* type);
    virtual std::int32_t SetFocusRecallModeMaster(std::uint16_t entry, std::int32_t value,
                                                  std::uint32_t flags);
    virtual std::int32_t GetFocusRecallModeMaster(std::uint16_t entry, std::int32_t* value);
    virtual std::int32_t SetFadeTimeLevelOn(std::uint16_t entry, std::int32_t value, std::uint32_t flags);
    virtual std::int32_t GetFadeTimeLevelOn(std::uint16_t entry, std::int32_t* value);
    virtual std::int32_t SetFadeTimeMaster(std::uint16_t entry, std::int32_t value, std::uint32_t flags);
    virtual std::int32_t GetFadeTimeMaster(std::uint16_t entry, std::int32_t* value);
    virtual std::int32_t GetHAPhantom(std::uint16_t entry, std::int32_t* value);
    virtual bool isFileAccessor() const = 0;
    virtual std::int32_t GetSize(std::uint16_t entry, std::uint32_t* size) = 0;

    // The target of a store or recall from the console's current selection; false when the
    // selection does not fit the library.
    bool getStoreRecallParams(std::uint16_t* variant, std::uint16_t* index, int secondDynamics);
    // Why the console's current selection cannot take a store or recall of this library: the
    // different-kinds text, then the cause on a line of its own; empty when it fits.
    QString selectionRefusal();
    // Sets the error text for an engine code and gives the code back.
    std::int16_t checkForError(std::int16_t code);
    QString getRecallStoreError() const { return mError; }
    int kind() const { return mKind; }
    CLibraryBase* library() const { return mLibrary; }
    IMemAPI* memAPI() const { return mMemAPI; }

    // The text of an engine code; empty for 0.
    static QString errorText(std::int16_t code);
    static QString differentKindsText();

protected:
    // A parameter of channel 0 inside the entry (console) or the entry image (file).
    virtual std::int32_t setEntryParam(std::uint16_t entry, std::uint32_t element, std::uint32_t param,
                                       std::int32_t value, std::uint32_t flags) = 0;
    virtual std::int32_t getEntryParam(std::uint16_t entry, std::uint32_t element, std::uint32_t param,
                                       std::int32_t* value) = 0;
    // 0 when the engine code is 0, else kE_FAIL with the code's text as the error.
    std::int32_t result(std::int16_t code) { return checkForError(code) == 0 ? 0 : kE_FAIL; }
    // Where the entry's type lies, for the kinds that have one.
    std::int32_t specificTypeParam(std::uint32_t* element, std::uint32_t* param) const;
    // Writes an image into the store/recall target, sending it to the console.
    std::int32_t goSetCurrentData(const std::uint8_t* image, std::uint32_t length, int secondDynamics,
                                  bool filter);
    // Fills the image from the target's current data.
    std::int32_t collectCurrentData(QByteArray* image, int secondDynamics);
    void wakeTask();
    void refreshWindows();

    CMixerMemory* mMemory;
    CLibraryBase* mLibrary;
    IMemAPI* mMemAPI;
    int mKind;
    QString mError;
};

// The entry operations of ILibAccessor, declared once for every accessor that implements them.
#define K9_LIB_ACCESSOR_ENTRY_OPERATIONS                                                                     \
    std::int32_t Store(std::uint16_t entry, int secondDynamics, std::uint32_t flags) override;               \
    std::int32_t Recall(std::uint16_t entry, int secondDynamics, std::uint32_t flags) override;              \
    std::int32_t Clear(std::uint16_t entry) override;                                                        \
    std::int32_t StoreUndo(std::uint32_t flags) override;                                                    \
    std::int32_t RecallUndo(std::uint32_t flags, bool force) override;                                       \
    std::int32_t ClearUndo(std::uint32_t flags) override;                                                    \
    std::int32_t PrepareForundo(int secondDynamics) override;                                                \
    std::int32_t GetData(std::uint16_t entry, QByteArray* copy) override;                                    \
    std::int32_t SetData(std::uint16_t entry, const std::uint8_t* data, std::uint32_t length,                \
                         std::uint32_t flags, bool force) override;                                          \
    std::int32_t HasValidData(std::uint16_t entry, bool* valid) override;                                    \
    std::int32_t SetTitle(std::uint16_t entry, const char* title) override;                                  \
    std::int32_t GetTitle(std::uint16_t entry, char* title) override;                                        \
    std::int32_t SetProtect(std::uint16_t entry, bool on) override;                                          \
    std::int32_t GetProtect(std::uint16_t entry, bool* on) override;                                         \
    std::int32_t IsReadOnly(std::uint16_t entry, bool* readOnly) override;                                   \
    std::int32_t SetInPatch(std::uint16_t entry, std::uint16_t number, bool on, std::uint32_t flags)         \
        override;                                                                                            \
    std::int32_t GetInPatch(std::uint16_t entry, std::uint16_t* number, bool* on) override;                  \
    std::int32_t SetOutPatch(std::uint16_t entry, std::uint16_t number, bool on, std::uint32_t flags)        \
        override;                                                                                            \
    std::int32_t GetOutPatch(std::uint16_t entry, std::uint16_t* number, bool* on) override;                 \
    std::int32_t SetHALink(std::uint16_t entry, std::uint16_t number, bool on, std::uint32_t flags)          \
        override;                                                                                            \
    std::int32_t GetHALink(std::uint16_t entry, std::uint16_t* number, bool* on) override;                   \
    std::int32_t SetComment(std::uint16_t entry, const char* text, std::uint32_t length,                     \
                            std::uint32_t flags) override;                                                   \
    std::int32_t GetComment(std::uint16_t entry, char* text) override;                                       \
    std::int32_t SetMIDIMessage(std::uint16_t entry, const std::uint8_t* block, bool on,                     \
                                std::uint32_t flags) override;                                               \
    std::int32_t GetMIDIMessage(std::uint16_t entry, std::uint8_t* block, bool* on) override;                \
    std::int32_t SetDateTime(std::uint16_t entry, const std::uint8_t* record, std::uint32_t flags) override; \
    std::int32_t GetDateTime(std::uint16_t entry, std::uint8_t* record) override;                            \
    std::int32_t SetGPIOutControl(std::uint16_t entry, std::uint16_t port, std::int32_t value,               \
                                  std::uint32_t flags) override;                                             \
    std::int32_t GetGPIOutControl(std::uint16_t entry, std::uint16_t port, std::int32_t* value) override;    \
    std::int32_t SetRemoteTransport(std::uint16_t entry, std::int32_t remote, std::int32_t transport,        \
                                    std::uint32_t flags) override;                                           \
    std::int32_t GetRemoteTransport(std::uint16_t entry, std::int32_t* remote, std::int32_t* transport)      \
        override;                                                                                            \
    std::int32_t SetRecallSafeMaster(std::uint16_t entry, bool on, std::uint32_t flags) override;            \
    std::int32_t GetRecallSafeMaster(std::uint16_t entry, bool* on, bool* mode) override;                    \
    std::int32_t GetSize(std::uint16_t entry, std::uint32_t* size) override;
