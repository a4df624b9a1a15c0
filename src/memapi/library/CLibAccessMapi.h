#pragma once

#include "ILibAccessor.h"

class MemAPILibraries;

// An entry of a library of the console memory. Writes carry the send plane, so the library
// callback passes them on to the console.
class CLibAccessMapi : public ILibAccessor {
public:
    // The console preference that lets scene protection reach the linked patch and head-amp entries.
    static constexpr short kPreferenceSceneProtectsLinks = 14;

    using ILibAccessor::ILibAccessor;

    std::int32_t Store(std::uint16_t entry, int secondDynamics, std::uint32_t flags) override;
    std::int32_t Recall(std::uint16_t entry, int secondDynamics, std::uint32_t flags) override;
    std::int32_t Clear(std::uint16_t entry) override;
    std::int32_t StoreUndo(std::uint32_t flags) override;
    std::int32_t RecallUndo(std::uint32_t flags, bool force) override;
    std::int32_t ClearUndo(std::uint32_t flags) override;
    std::int32_t PrepareForundo(int) override { return 0; }
    std::int32_t GetData(std::uint16_t entry, QByteArray* copy) override;
    std::int32_t SetData(std::uint16_t entry, const std::uint8_t* data, std::uint32_t length,
                         std::uint32_t flags, bool force) override;
    std::int32_t HasValidData(std::uint16_t entry, bool* valid) override;
    std::int32_t SetTitle(std::uint16_t entry, const char* title) override;
    std::int32_t GetTitle(std::uint16_t entry, char* title) override;
    std::int32_t SetProtect(std::uint16_t entry, bool on) override;
    std::int32_t GetProtect(std::uint16_t entry, bool* on) override;
    std::int32_t IsReadOnly(std::uint16_t entry, bool* readOnly) override;
    std::int32_t SetInPatch(std::uint16_t entry, std::uint16_t number, bool on, std::uint32_t flags) override;
    std::int32_t GetInPatch(std::uint16_t entry, std::uint16_t* number, bool* on) override;
    std::int32_t SetOutPatch(std::uint16_t entry, std::uint16_t number, bool on,
                             std::uint32_t flags) override;
    std::int32_t GetOutPatch(std::uint16_t entry, std::uint16_t* number, bool* on) override;
    std::int32_t SetHALink(std::uint16_t entry, std::uint16_t number, bool on, std::uint32_t flags) override;
    std::int32_t GetHALink(std::uint16_t entry, std::uint16_t* number, bool* on) override;
    std::int32_t SetComment(std::uint16_t entry, const char* text, std::uint32_t length,
                            std::uint32_t flags) override;
    std::int32_t GetComment(std::uint16_t entry, char* text) override;
    std::int32_t SetMIDIMessage(std::uint16_t entry, const std::uint8_t* block, bool on,
                                std::uint32_t flags) override;
    std::int32_t GetMIDIMessage(std::uint16_t entry, std::uint8_t* block, bool* on) override;
    std::int32_t SetDateTime(std::uint16_t entry, const std::uint8_t* record, std::uint32_t flags) override;
    std::int32_t GetDateTime(std::uint16_t entry, std::uint8_t* record) override;
    std::int32_t SetGPIOutControl(std::uint16_t entry, std::uint16_t port, std::int32_t value,
                                  std::uint32_t flags) override;
    std::int32_t GetGPIOutControl(std::uint16_t entry, std::uint16_t port, std::int32_t* value) override;
    std::int32_t SetRemoteTransport(std::uint16_t entry, std::int32_t remote, std::int32_t transport,
                                    std::uint32_t flags) override;
    std::int32_t GetRemoteTransport(std::uint16_t entry, std::int32_t* remote,
                                    std::int32_t* transport) override;
    std::int32_t SetRecallSafeMaster(std::uint16_t entry, bool on, std::uint32_t flags) override;
    std::int32_t GetRecallSafeMaster(std::uint16_t entry, bool* on, bool* mode) override;
    bool isFileAccessor() const override { return false; }
    std::int32_t GetSize(std::uint16_t entry, std::uint32_t* size) override;

    // A patch or head-amp entry counts as protected while scene protection reaches it: the entry
    // holds data, the preference is on and a protected scene links to it by this property.
    bool parentIsProtected(const char* property, std::uint16_t entry);

protected:
    std::int32_t setEntryParam(std::uint16_t entry, std::uint32_t element, std::uint32_t param,
                               std::int32_t value, std::uint32_t flags) override;
    std::int32_t getEntryParam(std::uint16_t entry, std::uint32_t element, std::uint32_t param,
                               std::int32_t* value) override;

private:
    MemAPILibraries* consoleLibraries() const;
    // The text of a console's answer to a store that failed.
    static QString consoleErrorText(std::int32_t code);
    std::int32_t result(std::int16_t code) {
        return checkForError(code) == 0 ? 0 : static_cast<std::int32_t>(0x80000008u);
    }
};
