#pragma once
// Makes the objects a memory is built of; owners may derive to supply their own kinds.

#include <cstdint>
#include <memory>

class CElement;
class CLibraryBase;
class CCollectionBase;
class CGlobalPaste;
class CMixerMemory;

class CMemAPIFactory {
public:
    virtual ~CMemAPIFactory() = default;
    virtual std::unique_ptr<CElement> CreateElement(const uint32_t* row, CMixerMemory* memory,
                                                    uint32_t index);
    virtual std::unique_ptr<CLibraryBase> CreateLibrary(CMixerMemory* memory);
    virtual std::unique_ptr<CCollectionBase> CreateCollection(CMixerMemory* memory);
    virtual std::unique_ptr<CGlobalPaste> CreateGlobalPaste(CMixerMemory* memory);
};
