#include "SharedMemory.h"

#include "CElement.h"
#include "FaderTable.h"
#include "RecordingCallback.h"

namespace {

struct Shared {
    MemoryBuffers buffers;
    MemoryGlobal global = buffers.Global();
    CMixerMemory memory;
    Shared() {
        memory.Initialize(TableGlobal{}, global, 1, nullptr, nullptr);
        memory.PowerOnReset(true);
        memory.GetElement(0)->SetFadDBTable(TestFaderDbTable());
        memory.SetCallbackProcForAllEvents(kPlaneMaskNotPeer, RecordingCallback);
    }
};

} // namespace

const int16_t* TestFaderDbTable() {
    return fad_p10dB;
}

CMixerMemory& SharedMemory() {
    static Shared shared;
    return shared.memory;
}

void ResetSharedMemory() {
    CMixerMemory& m = SharedMemory();
    m.PowerOnReset(true);
    for (uint32_t i = m.GetNumElements(); i-- > 0;)
        m.GetElement(i)->ResetAllParamDirty(0x012);
    RecordedCallbacks().clear();
}
