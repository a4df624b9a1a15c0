#pragma once
// Graph of one patch bay's source and destination ports. For now only what the memory root calls.

#include <cstdint>

class CElement;

class CPatcher {
public:
    struct TPatchPortInfo {
        const char* name;
        uint32_t count;
        uint16_t nameAddress[3];
        uint16_t patchAddress[3];
    };
    struct TPatcherDesc {
        const TPatchPortInfo* sources;
        uint32_t numSources;
        const TPatchPortInfo* destinations;
        uint32_t numDestinations;
    };

    explicit CPatcher(const TPatcherDesc* desc) : mDesc(desc) {}
    CPatcher(const CPatcher&) = delete;
    CPatcher& operator=(const CPatcher&) = delete;
    virtual ~CPatcher() = default;

    // Rebuilds the graph from the patch parameters of the memory.
    virtual void ConnectMemAPI(CElement** elements);

protected:
    const TPatcherDesc* mDesc;
};

constexpr uint32_t kNumPatchers = 4;
extern const CPatcher::TPatcherDesc gPatcherDescTable[kNumPatchers];
