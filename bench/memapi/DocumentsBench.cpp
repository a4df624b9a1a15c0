// Saving and loading a console file, progress included, with the scene library filled as far as
// the memory takes the current scene's image.

#include "CMarshallDispatcher.h"
#include "ConsoleFileCodec.h"
#include "TLibData.h"
#include "ToralIMemAPI.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

QCoreApplication* app() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* instance = new QCoreApplication(argc, argv);
    return instance;
}

constexpr int kScenes = 300;

// Stores the current scene as scenes 1 to kScenes; the number stored.
int fillScenes(ToralIMemAPI& api) {
    IMemAPI::TLibData info;
    if (api.MAPI_getLibInfo(0, 1, nullptr, &info, false, 0) != 0)
        return 0;
    std::vector<std::uint8_t> image(info.dataSize);
    if (api.MAPI_getLibData(false, 0, 512, 0, image.data(), int(image.size()), nullptr) != 0)
        return 0;
    int stored = 0;
    for (int n = 1; n <= kScenes; ++n)
        stored += api.MAPI_setLibData(0, short(n), 0, image.data(), int(image.size()), true) == 0;
    return stored;
}

void BM_SaveConsoleFile(benchmark::State& state) {
    app();
    CMarshallDispatcher dispatcher;
    ToralIMemAPI api;
    const int stored = fillScenes(api);
    ConsoleFileCodec codec(api);
    QByteArray file;
    for (auto _ : state) {
        codec.save(&file);
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["scenes"] = stored;
    state.counters["bytes"] = file.size();
}
BENCHMARK(BM_SaveConsoleFile)->Unit(benchmark::kMillisecond);

void BM_LoadConsoleFile(benchmark::State& state) {
    app();
    CMarshallDispatcher dispatcher;
    ToralIMemAPI api;
    const int stored = fillScenes(api);
    ConsoleFileCodec codec(api);
    QByteArray file;
    codec.save(&file);
    std::int64_t progressed = 0;
    for (auto _ : state) {
        codec.load(file, [&](const QString& label, std::int64_t done) {
            benchmark::DoNotOptimize(label.size());
            progressed = done;
        });
    }
    state.counters["scenes"] = stored;
    state.counters["bytes"] = file.size();
    benchmark::DoNotOptimize(progressed);
}
BENCHMARK(BM_LoadConsoleFile)->Unit(benchmark::kMillisecond);

} // namespace
