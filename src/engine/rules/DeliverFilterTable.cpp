// Deliver filters of recalls: which values a recall delivers.
#include "ProcTypes.h"
#include "RecallSafe.h"

#include "MemIds.h"

// Entry 0: every value is delivered.
bool DummyDeliverFilter(CElement**, uint32_t, uint32_t, uint32_t, uint32_t) {
    return true;
}

namespace {

// False withholds a value. This filter and the next three each withhold one pair element and
// deliver the other elements, whatever the parameter or channel.
bool InChannelDeliverFilter(CElement**, uint32_t element, uint32_t, uint32_t, uint32_t) {
    return element != elem::kInputPair;
}
bool MixChannelDeliverFilter(CElement**, uint32_t element, uint32_t, uint32_t, uint32_t) {
    return element != elem::kMixPair;
}
bool MatrixChannelDeliverFilter(CElement**, uint32_t element, uint32_t, uint32_t, uint32_t) {
    return element != elem::kMatrixPair;
}
bool StereoChannelDeliverFilter(CElement**, uint32_t element, uint32_t, uint32_t, uint32_t) {
    return element != elem::kStereoPair;
}
// Entry 6 decides exactly as entry 1 does, so a change to SceneDeliverFilter affects both.
bool SetupDeliverFilter(CElement** el, uint32_t element, uint32_t param, uint32_t channel, uint32_t extra) {
    return SceneDeliverFilter(el, element, param, channel, extra);
}

} // namespace

// Filters are selected by position, so reordering them changes what a recall delivers.
const DeliverFilter gDeliverFilterTable[kDeliverFilterCount] = {
    DummyDeliverFilter,         SceneDeliverFilter,         InChannelDeliverFilter, MixChannelDeliverFilter,
    MatrixChannelDeliverFilter, StereoChannelDeliverFilter, SetupDeliverFilter,
};
