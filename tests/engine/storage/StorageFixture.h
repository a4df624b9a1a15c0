#pragma once
// Memories for the storage tests: built from the built-in descriptor tables and images, but with
// every rule procedure (limits, defaults, exceptions, related writes, filters, store and recall
// procedures) the one that does nothing, so that what a test sees is the packing and the library
// bookkeeping alone.

#include "CCollectionBase.h"
#include "CElement.h"
#include "CLibraryBase.h"
#include "CMixerMemory.h"
#include "MemIds.h"
#include "MemResult.h"

#include <cstdint>
#include <random>
#include <vector>

class BareMemory {
public:
    BareMemory();
    CMixerMemory& memory() { return mMemory; }
    CElement& E(uint32_t index) { return *mMemory.GetElement(index); }
    CLibraryBase& Lib(uint32_t index) { return *mMemory.GetLibrary(index); }
    CCollectionBase& Block(uint32_t index) { return *mMemory.GetCollections()[index]; }
    // Factory state, clean planes and no recorded callbacks.
    void Reset();

private:
    MemoryBuffers mBuffers;
    MemoryGlobal mGlobal;
    CMixerMemory mMemory;
};

// Two memories per test binary, reset by each test that takes them.
BareMemory& FirstMemory();
BareMemory& SecondMemory();

// Writes a random value within the table limits into every channel of every parameter of the
// element, bypassing every rule.
void Randomize(CElement& e, std::mt19937& rng);
// The elements of a layout's rows (header and checksum rows left out), delivered rows only or all.
std::vector<uint32_t> LayoutElements(const Layout* layout, bool deliveredOnly);
const Layout* CurrentLayout(const CollectionDesc& row);
// Collects a stored block's current data.
std::vector<uint8_t> Collect(CCollectionBase& block, uint16_t part);
