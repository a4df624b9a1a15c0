#include "SharedMemory.h"

#include "CElement.h"
#include "RecordingCallback.h"

#include <memory>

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
    static const auto table = [] {
        auto t = std::make_unique<int16_t[]>(1024);
        t[0] = INT16_MIN; // minus infinity
        for (int i = 1; i < 1024; ++i)
            t[i] = static_cast<int16_t>(i <= 823 ? (i - 823) * 10 : (i - 823) * 5);
        return t;
    }();
    return table.get();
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
