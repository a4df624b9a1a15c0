#pragma once
// Small write and read helpers shared by the store, recall, factory and initial procedures. Every
// helper checks the element and the address, so a procedure never reaches outside the memory.

#include "CElement.h"
#include "MemIds.h"
#include "RuleAccess.h"

#include <cstdint>

namespace recall {

constexpr uint32_t kAllDirty = 0x7FF;

inline CElement* El(CElement** el, uint32_t e) { return rules::ElementAt(el, e); }

inline uint32_t Channels(CElement** el, uint32_t e) { return rules::ChannelCount(el, e); }

inline uint32_t Params(CElement** el, uint32_t e) {
    CElement* x = El(el, e);
    return x ? x->GetNumParams() : 0;
}

inline int32_t Get(CElement** el, uint32_t e, uint32_t ch, uint32_t p) { return rules::Stored(el, e, ch, p); }

// The full write (limits, exceptions, related procedures).
inline int16_t Put(CElement** el, uint32_t e, uint32_t ch, uint32_t p, int32_t v, uint32_t mask) {
    CElement* x = El(el, e);
    return (x && ch < x->GetNumChannels() && p < x->GetNumParams()) ? x->SetIndParam(ch, p, v, mask, 0) : int16_t(-1);
}

// The partner write: no clamp, exception or related procedure.
inline int16_t Rel(CElement** el, uint32_t e, uint32_t ch, uint32_t p, int32_t v, uint32_t mask) {
    CElement* x = El(el, e);
    return x ? x->SetRelatedParam(e, ch, p, v, mask) : int16_t(-1);
}

inline bool Mask(CElement** el, uint32_t e, uint32_t ch, uint32_t p) {
    CElement* x = El(el, e);
    return x && x->GetIndDeliverMask(ch, p);
}

inline void SetMask(CElement** el, uint32_t e, uint32_t ch, uint32_t p, bool on) {
    if (CElement* x = El(el, e))
        x->SetIndDeliverMask(ch, p, on);
}

// Every channel and parameter of `from` into `to` through the partner write.
inline void CopyRelated(CElement** el, uint32_t from, uint32_t to, uint32_t mask) {
    const uint32_t chs = Channels(el, to) < Channels(el, from) ? Channels(el, to) : Channels(el, from);
    const uint32_t ps = Params(el, to) < Params(el, from) ? Params(el, to) : Params(el, from);
    for (uint32_t c = 0; c < chs; ++c)
        for (uint32_t p = 0; p < ps; ++p)
            Rel(el, to, c, p, Get(el, from, c, p), mask);
}

// Every channel and parameter of `from` into `to` through the full write; channels that the
// target lacks are refused.
inline void CopyFull(CElement** el, uint32_t from, uint32_t to, uint32_t mask, bool readWithProcs = false) {
    const uint32_t ps = Params(el, to) < Params(el, from) ? Params(el, to) : Params(el, from);
    for (uint32_t c = 0; c < Channels(el, from); ++c)
        for (uint32_t p = 0; p < ps; ++p)
            Put(el, to, c, p, readWithProcs ? rules::Read(el, from, c, p) : Get(el, from, c, p), mask);
}

// Whether the console is the K9RX-48ES.
inline bool IsES(CElement** el) { return rules::IsK9RX48ES(el); }

} // namespace recall
