#pragma once

#include <cstdint>

class CLibraryBase;
class IMemAPI;

// Stores the current input patch, output patch or head-amp settings into their own library when
// a scene is stored, and links the scene to that entry.
struct AutoStoreHelper {
    struct Address {
        std::int16_t element;
        std::int16_t channel;
        std::int16_t param;
    };

    // The helper of library kind 1, 2 or 10 (null addresses for other kinds).
    static AutoStoreHelper forKind(IMemAPI* memAPI, CLibraryBase* library, CLibraryBase* scenes, int kind);

    // The entry to store into: the first free one while the settings were edited (when the
    // last-entry parameter can name it), else the last entry used.
    std::uint16_t defaultLibNoToBeStored() const;
    void autoStore(std::uint32_t flags);

    IMemAPI* memAPI = nullptr;
    CLibraryBase* library = nullptr;
    CLibraryBase* scenes = nullptr;
    Address lastEntry{};
    Address editedFlag{};
    Address linkOn{};
    Address linkNumber{};
    std::int16_t kind = 0;
};
