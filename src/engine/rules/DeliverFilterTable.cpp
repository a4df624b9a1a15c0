// Deliver filters of recalls: which values a recall delivers.
#include "ProcTypes.h"

bool DummyDeliverFilter(CElement**, uint32_t, uint32_t, uint32_t, uint32_t) {
    return true;
}

const DeliverFilter gDeliverFilterTable[kDeliverFilterCount] = {
    DummyDeliverFilter, DummyDeliverFilter, DummyDeliverFilter, DummyDeliverFilter,
    DummyDeliverFilter, DummyDeliverFilter, DummyDeliverFilter,
};
