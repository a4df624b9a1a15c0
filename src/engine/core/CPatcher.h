#pragma once
// Graph of one patch bay's named source and destination ports and which source feeds which
// destination, derived from the patch parameters of the memory (a destination's parameter holds its
// source's serial + 1, 0 for none). Rebuilding it allocates nothing: the destination lists of the
// sources take their nodes from a pool of one node per destination.

#include "CPatchPort.h"
#include "KUtility.h"

#include <cstdint>
#include <memory>
#include <vector>

class CElement;

class CPatcher {
public:
    struct TPatchPortInfo {
        const char* name;
        uint32_t count;
        uint16_t nameAddress[3];  // element, parameter, channel
        uint16_t patchAddress[3]; // destinations only
    };
    struct TPatcherDesc {
        const TPatchPortInfo* sources;
        uint32_t numSources;
        const TPatchPortInfo* destinations;
        uint32_t numDestinations;
    };

    // All ports of one side, with a cache of the runs of like-named ports.
    class CCompositePort {
    public:
        struct CacheEntry {
            uint32_t first;
            uint32_t last;
            const char* name;
        };
        CCompositePort() = default;
        CCompositePort(const CCompositePort&) = delete;
        CCompositePort& operator=(const CCompositePort&) = delete;
        virtual ~CCompositePort() = default;

        CPatchPortBase* FindPort(const char* name, uint32_t index) const;
        CPatchPortBase* FindPortBySelID(int32_t serial) const;
        // Position of the first port whose patch address names `element`, with the lowest and highest
        // parameter field of all such ports (0xffffffff and 0 when none).
        CPatchPortBase* const* FindPortsArrayByElement(uint32_t element, uint32_t* minParam,
                                                       uint32_t* maxParam) const;
        void BuildCache();

        std::vector<std::unique_ptr<CPatchPortBase>> ports;
        std::vector<CPatchPortBase*> portPtrs;
        std::vector<CacheEntry> cache;
        uint32_t mNumCacheEntry = 0;
    };

    explicit CPatcher(const TPatcherDesc* desc);
    CPatcher(const CPatcher&) = delete;
    CPatcher& operator=(const CPatcher&) = delete;
    virtual ~CPatcher();

    CPatchPortBase* FindSrcPort(const char* name, uint32_t index) const;
    CPatchPortBase* FindDstPort(const char* name, uint32_t index) const;
    CPatchPortBase* const* FindPortsArrayByElement(uint32_t element, uint32_t* minParam,
                                                   uint32_t* maxParam) const;
    CPatchPortBase* FindPortBySelID(int32_t serial) const;
    // Writes the source's number into the destination's patch parameter (the graph follows at the next
    // rebuild). -3 for an unknown port, a destination without parameter or before the first rebuild;
    // -1 when the destination refuses the source.
    int16_t Connect(const char* srcName, uint32_t srcIndex, const char* dstName, uint32_t dstIndex,
                    uint32_t flags);
    int16_t Disconnect(const char* srcName, uint32_t srcIndex, const char* dstName, uint32_t dstIndex,
                       uint32_t flags);
    // Moves a destination to a new source in the graph only.
    bool ConnectionChanged(CPatchPortBase* source, CPatchPortBase* destination);
    // Whether a patch value may be connected at a destination parameter.
    static bool CheckLimitMemAPI(uint32_t value, uint16_t element, uint16_t channel, uint16_t param);
    // Stores the element array and makes the graph agree with the patch parameters.
    virtual void ConnectMemAPI(CElement** elements);

    const CCompositePort& Sources() const { return *mCompositeSrcPort; }
    const CCompositePort& Destinations() const { return *mCompositeDstPort; }
    std::size_t FreeNodes() const { return mPool->size(); }

private:
    int16_t Resolve(const char* srcName, uint32_t srcIndex, const char* dstName, uint32_t dstIndex,
                    CPatchPortBase** src, CPatchPortBase** dst) const;

    CElement** mElements = nullptr;
    // Declared first: the sources' lists give their nodes back to it when they go.
    std::unique_ptr<KUtility::CListNodeRepository<CPatchPortBase*>> mPool;
    std::unique_ptr<CCompositePort> mCompositeDstPort;
    std::unique_ptr<CCompositePort> mCompositeSrcPort;
};

constexpr uint32_t kNumPatchers = 4;
extern const CPatcher::TPatcherDesc gPatcherDescTable[kNumPatchers];
