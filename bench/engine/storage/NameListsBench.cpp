// Writing and reading back the scene titles as text.
#include "CLibraryBase.h"
#include "CMixerMemory.h"
#include "FactoryMemory.h"
#include "MemIds.h"
#include "NameLists.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Stores the current scene into each entry of the scene library, then times a round trip in which
// the text just written to the buffer is read back.
void BM_SceneTitlesWriteAndRead(benchmark::State& state) {
    FactoryMemory factory;
    CMixerMemory& m = factory.memory();
    CLibraryBase* scenes = m.GetLibrary(library::kScene);
    for (uint16_t n = 1; n <= scenes->GetLibNumMax(); ++n)
        scenes->Store(0, 0, n, 0, 0);
    std::vector<uint8_t> buffer(12000);
    for (auto _ : state) {
        // Set anew in each iteration because it goes in by pointer: it starts as the buffer's
        // capacity, and the read uses what the write left in it.
        uint32_t length = static_cast<uint32_t>(buffer.size());
        mem_WriteNameCSV(m.GetElements(), 6, buffer.data(), &length);
        benchmark::DoNotOptimize(mem_ReadNameCSV(m.GetElements(), 6, buffer.data(), length));
    }
}
BENCHMARK(BM_SceneTitlesWriteAndRead)->Unit(benchmark::kMicrosecond);

} // namespace
