/*
 * Default creation for a memory: each method heap-allocates the base kind and passes sole
 * ownership to the caller; libraries, collections and the paste object are not ready until their
 * own Initialize has been called.
 */
#include "CMemAPIFactory.h"

#include "CElement.h"
#include "CGlobalPaste.h"
#include "CLibraryBase.h"

std::unique_ptr<CElement> CMemAPIFactory::CreateElement(const uint32_t* row, CMixerMemory* memory,
                                                        uint32_t index) {
    return std::make_unique<CElement>(row, memory, index);
}

std::unique_ptr<CLibraryBase> CMemAPIFactory::CreateLibrary(CMixerMemory* memory) {
    return std::make_unique<CLibraryBase>(memory);
}

std::unique_ptr<CCollectionBase> CMemAPIFactory::CreateCollection(CMixerMemory* memory) {
    return std::make_unique<CCollectionBase>(memory);
}

std::unique_ptr<CGlobalPaste> CMemAPIFactory::CreateGlobalPaste(CMixerMemory* memory) {
    return std::make_unique<CGlobalPaste>(memory);
}
