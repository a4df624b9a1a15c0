#pragma once

#include "ConsolePreferences.h"
#include "ILibAccessor.h"

class MemAPILibraries;

// An entry of a library of the console memory. Writes carry the send plane, so the library
// callback passes them on to the console.
class CLibAccessMapi : public ILibAccessor {
public:
    // The console preference that lets scene protection reach the linked patch and head-amp entries.
    static constexpr short kPreferenceSceneProtectsLinks = consolepref::kSceneProtectsLinks;

    using ILibAccessor::ILibAccessor;

    K9_LIB_ACCESSOR_ENTRY_OPERATIONS
    bool isFileAccessor() const override { return false; }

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
};
