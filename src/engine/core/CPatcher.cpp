/*
 * Keeps a graph of named ports in step with patch parameters held in memory elements. The
 * constructor expands a descriptor into numbered source and destination ports, and ConnectMemAPI
 * reads the destinations' parameters and relinks the graph to match. Connect and Disconnect write
 * only the parameter, so the graph follows at the next ConnectMemAPI, while ConnectionChanged
 * touches only the graph. Connect and Disconnect fail until ConnectMemAPI has stored an element
 * array.
 */
#include "CPatcher.h"

#include "CElement.h"
#include "ElementAccess.h"
#include "MemIds.h"
#include "MemResult.h"

#include <cstring>

namespace {

constexpr uint16_t kNoAddress = 0x8000;
constexpr uint16_t kRelative = 0x4000;

// Turns a table address into the one of the port at `index` in its row. At most one field is
// expanded, the parameter being looked at first: parameter 0x4002 with index 3 becomes 2 + 3 = 5.
TPortAddress Resolve(const uint16_t* a, uint32_t index) {
    TPortAddress r{a[0], a[1], a[2]};
    // This test comes first because a value such as 0xffff also has the kRelative bit set and
    // would otherwise be changed into an ordinary looking number.
    if (r.element >= kNoAddress || r.param >= kNoAddress || r.channel >= kNoAddress)
        return r;
    if (r.param & kRelative)
        r.param = uint16_t((r.param & ~kRelative) + index);
    else if (r.channel & kRelative)
        r.channel = uint16_t((r.channel & ~kRelative) + index);
    return r;
}

// Two null names do not match, so BuildCache gives every nameless port a run of its own.
bool SameName(const char* a, const char* b) {
    return a && b && std::strcmp(a, b) == 0;
}

} // namespace

// ---- one side ----

void CPatcher::CCompositePort::BuildCache() {
    cache.clear();
    const char* name = nullptr;
    for (uint32_t i = 0; i < portPtrs.size(); ++i) {
        const char* n = portPtrs[i]->GetPortName();
        // Only neighbours are compared: names A, A, B, A give the runs 0-1, 2-2 and 3-3. Adjacent
        // rows with the same name merge into one run.
        if (cache.empty() || !SameName(n, name)) {
            cache.push_back(CacheEntry{i, i, n});
            name = n;
        }
        cache.back().last = i;
    }
    mNumCacheEntry = uint32_t(cache.size());
}

// The index counts from the start of a run. In a run 4-7, index 2 gives position 6, while index 4
// gives 8, which is past the end, so the search goes on to later runs of the same name.
CPatchPortBase* CPatcher::CCompositePort::FindPort(const char* name, uint32_t index) const {
    if (name == nullptr)
        return nullptr;
    if (!cache.empty()) {
        for (const CacheEntry& e : cache) {
            if (!SameName(e.name, name))
                continue;
            // Added in 64 bits: with first 4, index 0xffffffff would wrap to 3 in 32 bits and pass
            // the range test.
            const uint64_t position = uint64_t(e.first) + index;
            if (position <= e.last)
                return portPtrs[position];
        }
        // A miss in a filled cache is final; the linear search below serves only while the cache
        // is empty.
        return nullptr;
    }
    for (CPatchPortBase* p : portPtrs)
        if (CPatchPortBase* hit = p->IsPort(name, index))
            return hit;
    return nullptr;
}

CPatchPortBase* CPatcher::CCompositePort::FindPortBySelID(int32_t serial) const {
    // Serial numbers are positions, so the port sits at its own; the check keeps that honest.
    if (serial < 0 || uint32_t(serial) >= portPtrs.size())
        return nullptr;
    CPatchPortBase* p = portPtrs[uint32_t(serial)];
    return p->GetSelID() == uint32_t(serial) ? p : nullptr;
}

CPatchPortBase* const* CPatcher::CCompositePort::FindPortsArrayByElement(uint32_t element, uint32_t* minParam,
                                                                         uint32_t* maxParam) const {
    CPatchPortBase* const* first = nullptr;
    uint32_t lo = 0xffffffffu, hi = 0;
    for (uint32_t i = 0; i < portPtrs.size(); ++i) {
        const TPortAddress a = portPtrs[i]->GetPatchAddress();
        if (a.element != element)
            continue;
        // Points into portPtrs itself, so the result lasts only as long as that vector is left
        // unchanged.
        if (first == nullptr)
            first = &portPtrs[i];
        lo = a.param < lo ? a.param : lo;
        hi = a.param > hi ? a.param : hi;
    }
    if (minParam)
        *minParam = lo;
    if (maxParam)
        *maxParam = hi;
    return first;
}

// ---- the graph ----

CPatcher::CPatcher(const TPatcherDesc* desc)
    : mCompositeDstPort(new CCompositePort), mCompositeSrcPort(new CCompositePort) {
    // The serial runs on across rows, so it equals the position in portPtrs, which FindPortBySelID
    // relies on: rows of 2 and 3 ports get 0-1 and 2-4. A null descriptor leaves both sides empty.
    uint32_t serial = 0;
    for (uint32_t r = 0; desc && r < desc->numDestinations; ++r) {
        const TPatchPortInfo& row = desc->destinations[r];
        for (uint32_t i = 0; i < row.count; ++i) {
            // The leading :: is needed because the member function Resolve hides the file's own
            // helper.
            mCompositeDstPort->ports.emplace_back(new CPatchPortDst(
                row.name, i, ::Resolve(row.nameAddress, i), serial++, ::Resolve(row.patchAddress, i)));
            mCompositeDstPort->portPtrs.push_back(mCompositeDstPort->ports.back().get());
        }
    }
    mCompositeDstPort->BuildCache();
    // Has to stand between the two loops: the number of destinations is known only now, and each
    // source is handed the pool when it is built.
    mPool.reset(new KUtility::CListNodeRepository<CPatchPortBase*>(mCompositeDstPort->portPtrs.size()));
    // Sources are numbered from 0 again, so a serial identifies a port only together with its
    // side.
    serial = 0;
    for (uint32_t r = 0; desc && r < desc->numSources; ++r) {
        const TPatchPortInfo& row = desc->sources[r];
        for (uint32_t i = 0; i < row.count; ++i) {
            mCompositeSrcPort->ports.emplace_back(
                new CPatchPortSrc(row.name, i, ::Resolve(row.nameAddress, i), serial++, mPool.get()));
            mCompositeSrcPort->portPtrs.push_back(mCompositeSrcPort->ports.back().get());
        }
    }
    mCompositeSrcPort->BuildCache();
}

CPatcher::~CPatcher() {
    mCompositeSrcPort.reset();
    mCompositeDstPort.reset();
    mPool.reset();
}

CPatchPortBase* CPatcher::FindSrcPort(const char* name, uint32_t index) const {
    return mCompositeSrcPort->FindPort(name, index);
}

CPatchPortBase* CPatcher::FindDstPort(const char* name, uint32_t index) const {
    return mCompositeDstPort->FindPort(name, index);
}

CPatchPortBase* const* CPatcher::FindPortsArrayByElement(uint32_t element, uint32_t* minParam,
                                                         uint32_t* maxParam) const {
    return mCompositeDstPort->FindPortsArrayByElement(element, minParam, maxParam);
}

// Searches the sources only and takes a serial, not a patch value, which is one higher.
CPatchPortBase* CPatcher::FindPortBySelID(int32_t serial) const {
    return mCompositeSrcPort->FindPortBySelID(serial);
}

// Takes the raw patch value, not the serial. The insert elements refuse 1-56; the cascade elements
// refuse 105-120 as well, so 104 and 121 pass there. The omni element accepts only values up to 78
// on channels 0-15.
bool CPatcher::CheckLimitMemAPI(uint32_t v, uint16_t element, uint16_t channel, uint16_t) {
    constexpr uint32_t kLastAD = 56, kFirstRackOut = 105, kLastRackOut = 120;
    constexpr uint32_t kOmniChannels = 16, kFirstInsertOut = 79;
    switch (element) {
    case elem::kPatchInInsertInput:
    case elem::kPatchInInsertMix:
    case elem::kPatchInInsertMatrix:
    case elem::kPatchInInsertStereo:
        return !(v >= 1 && v <= kLastAD);
    case elem::kPatchInCascadeMix:
    case elem::kPatchInCascadeMatrix:
    case elem::kPatchInCascadeStereo:
    case elem::kPatchInCascadeCue:
        return !(v >= 1 && v <= kLastAD) && !(v >= kFirstRackOut && v <= kLastRackOut);
    case elem::kPatchOutOmniOutSrc:
        return channel < kOmniChannels && v < kFirstInsertOut;
    default:
        return true;
    }
}

// The parameters decide and are never written here. A null array is stored too, but leaves the
// links as they are.
void CPatcher::ConnectMemAPI(CElement** elements) {
    mElements = elements;
    if (elements == nullptr)
        return;
    for (CPatchPortBase* dst : mCompositeDstPort->portPtrs) {
        const TPortAddress a = dst->GetPatchAddress();
        if (!a.IsAddress())
            continue;
        CElement* e = mem_ElementAt(elements, a.element);
        if (e == nullptr)
            continue;
        const int32_t v = e->GetIndParamCore(a.channel, a.param);
        // Value 5 means the source with serial 4. Zero, a negative value or a serial past the last
        // source yields no candidate, and the destination ends up unconnected.
        CPatchPortBase* candidate = v > 0 ? FindPortBySelID(v - 1) : nullptr;
        if (candidate && !CheckLimitMemAPI(uint32_t(v), a.element, a.channel, a.param))
            candidate = nullptr;
        CPatchPortBase* current = dst->GetConnection(0);
        if (current == candidate)
            continue;
        // Both ends are released before the new link is made, so the old source gives up its list
        // node before the new one needs a node from the pool.
        if (current) {
            dst->Disconnect(current);
            current->Disconnect(dst);
        }
        // The destination is linked only after the source has accepted it, so a refusal by the
        // source leaves neither end connected.
        if (candidate && candidate->Connect(dst))
            dst->Connect(candidate);
    }
}

// True if the destination already has this source, or if a null source has detached it. When
// either port refuses the new link the result is false, and the old link is already gone.
bool CPatcher::ConnectionChanged(CPatchPortBase* source, CPatchPortBase* destination) {
    if (destination == nullptr)
        return false;
    CPatchPortBase* current = destination->GetConnection(0);
    if (current == source)
        return true;
    if (current) {
        current->Disconnect(destination);
        destination->Disconnect(current);
    }
    if (source == nullptr)
        return true;
    return source->Connect(destination) && destination->Connect(source);
}

int16_t CPatcher::Resolve(const char* srcName, uint32_t srcIndex, const char* dstName, uint32_t dstIndex,
                          CPatchPortBase** src, CPatchPortBase** dst) const {
    *src = FindSrcPort(srcName, srcIndex);
    *dst = FindDstPort(dstName, dstIndex);
    if (*src == nullptr || *dst == nullptr || mElements == nullptr || !(*dst)->GetPatchAddress().IsAddress())
        return kMemNotAvailable;
    // Connect and Disconnect use the element without a null test of their own, relying on this
    // check.
    if (mem_ElementAt(mElements, (*dst)->GetPatchAddress().element) == nullptr)
        return kMemNotAvailable;
    return kMemOk;
}

int16_t CPatcher::Connect(const char* srcName, uint32_t srcIndex, const char* dstName, uint32_t dstIndex,
                          uint32_t flags) {
    CPatchPortBase *src = nullptr, *dst = nullptr;
    const int16_t r = Resolve(srcName, srcIndex, dstName, dstIndex, &src, &dst);
    if (r != kMemOk)
        return r;
    if (!dst->CanConnect(src))
        return kMemOutOfRange;
    const TPortAddress a = dst->GetPatchAddress();
    // The stored value is one above the serial, since 0 stands for no source; ConnectMemAPI
    // subtracts the one again.
    return mem_ElementAt(mElements, a.element)
        ->SetIndParamAndDirty(a.channel, a.param, int32_t(src->GetSelID() + 1), flags, 0);
}

// The source must exist but is not compared with the one the destination holds; writing 0 clears
// the destination either way.
int16_t CPatcher::Disconnect(const char* srcName, uint32_t srcIndex, const char* dstName, uint32_t dstIndex,
                             uint32_t flags) {
    CPatchPortBase *src = nullptr, *dst = nullptr;
    const int16_t r = Resolve(srcName, srcIndex, dstName, dstIndex, &src, &dst);
    if (r != kMemOk)
        return r;
    const TPortAddress a = dst->GetPatchAddress();
    return mem_ElementAt(mElements, a.element)->SetIndParamAndDirty(a.channel, a.param, 0, flags, 0);
}
