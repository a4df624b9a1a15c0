/*
 * Builds one factory memory on first use and shares it between tests. The callback is registered
 * only once, after construction, and ResetSharedMemory clears the recorded calls last, because the
 * steps before may raise some.
 */
#include "SharedMemory.h"

#include "CElement.h"
#include "FactoryMemory.h"
#include "FaderTable.h"
#include "RecordingCallback.h"

namespace {

struct Shared {
    FactoryMemory built;
    Shared() { built.memory().SetCallbackProcForAllEvents(kPlaneMaskNotPeer, RecordingCallback); }
};

} // namespace

const int16_t* TestFaderDbTable() {
    return fad_p10dB;
}

CMixerMemory& SharedMemory() {
    static Shared shared;
    return shared.built.memory();
}

void ResetSharedMemory() {
    CMixerMemory& m = SharedMemory();
    m.PowerOnReset(true);
    for (uint32_t i = m.GetNumElements(); i-- > 0;)
        m.GetElement(i)->ResetAllParamDirty(0x012);
    RecordedCallbacks().clear();
}
