#pragma once
// Told of every parameter store into the current image, before the store: the memory's owner
// records what an edit changed, including what rules and pair or link spreads write beside the
// address that was asked for.

#include <cstdint>

class IParamWriteJournal {
public:
    virtual ~IParamWriteJournal() = default;
    // The value the address holds before the store.
    virtual void beforeParamStore(uint32_t element, uint32_t channel, uint32_t param, int32_t old) = 0;
    // The same store, made: old is the value the address held before it. No default: a journal
    // that stands in front of another passes each hook on, and must say so.
    virtual void afterParamStore(uint32_t element, uint32_t channel, uint32_t param, int32_t old) = 0;
};
