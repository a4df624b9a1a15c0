// Saving and loading a console file, progress included, with the scene library filled as far as
// the memory takes the current scene's image; and the same for an editor file holding it, with
// every library full.

#include "CMarshallDispatcher.h"
#include "ConsoleFileCodec.h"
#include "EditorDocument.h"
#include "SyncTables.h"
#include "ToralIMemAPIQObject.h"
#include "TLibData.h"
#include "ToralIMemAPI.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Creates the application on the first call and returns the same one afterwards, as Qt allows only
// one at a time. argc and argv are static because QCoreApplication keeps referring to them for as
// long as it lives.
QCoreApplication* app() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* instance = new QCoreApplication(argc, argv);
    return instance;
}

constexpr int kScenes = 300;

int fillLibraries(ToralIMemAPI& api);

// Stores the current scene as scenes 1 to kScenes; the number stored.
int fillScenes(ToralIMemAPI& api) {
    // The library information comes first because its dataSize sets the size of the image buffer.
    // If either query fails the result is 0, which the benchmarks then report as their scene
    // count.
    IMemAPI::TLibData info;
    if (api.MAPI_getLibInfo(0, 1, nullptr, &info, false, 0) != 0)
        return 0;
    std::vector<std::uint8_t> image(info.dataSize);
    if (api.MAPI_getLibData(false, 0, 512, 0, image.data(), int(image.size()), nullptr) != 0)
        return 0;
    int stored = 0;
    // A refused store adds 0 and the loop carries on, so the result can be lower than 300 without
    // being an error.
    for (int n = 1; n <= kScenes; ++n)
        stored += api.MAPI_setLibData(0, short(n), 0, image.data(), int(image.size()), true) == 0;
    return stored;
}

// Memory is filled once, before timing; each iteration then saves the same contents into the same
// byte array. The scene and entry counters tell how full the memory really was, which the times
// depend on.
void BM_SaveConsoleFile(benchmark::State& state) {
    app();
    CMarshallDispatcher dispatcher;
    ToralIMemAPI api;
    const int stored = fillScenes(api);
    state.counters["entries"] = fillLibraries(api);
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
    state.counters["entries"] = fillLibraries(api);
    ConsoleFileCodec codec(api);
    QByteArray file;
    // One untimed save produces the input. Loads then go back into the same memory, so from the
    // second iteration on each one replaces what the previous load left.
    codec.save(&file);
    std::int64_t progressed = 0;
    for (auto _ : state) {
        // The callback is part of the measured work; it uses the label and stores the position so
        // that the compiler cannot drop them.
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

// Fills every writable entry of every library the console file holds with a copy of the library's
// first entry; the number of entries stored.
int fillLibraries(ToralIMemAPI& api) {
    constexpr std::uint32_t kEntriesFlag = 0x2;
    int stored = 0;
    // The table has no length: a row with kEndCategory ends it. Rows without the entries flag are
    // skipped, and so is library kind 0, which fillScenes has already filled.
    for (const TCAT_ID_Plus_LibKind* row = TTotalRecallTask::LibMappings(1);
         row->category != NS_SyncTables::kEndCategory; ++row) {
        if (!(row->flags & kEntriesFlag) || row->libKind <= 0)
            continue;
        IMemAPI::TLibData info;
        if (api.MAPI_getLibInfo(row->libKind, 0, nullptr, &info, false, quint8(row->category)) != 0)
            continue;
        // Starts as null and is tested after the call, so a library is skipped both when the query
        // fails and when it succeeds without giving an object.
        QObject* first = nullptr;
        if (api.MAPI_getLibInfo(row->libKind, short(row->entryOffset), &first, nullptr, false,
                                quint8(row->category)) != 0 ||
            !first)
            continue;
        // Held as a byte array of its own, so storing entries below cannot change the image being
        // copied.
        const QByteArray image = first->property("lib_buffer").toByteArray();
        // Finds the first entry after the read-only ones. lastReadOnly counts from firstEntry,
        // with one added when numbering starts at 0: with lastReadOnly 3, both firstEntry 0 and
        // firstEntry 1 give 4.
        const int start = info.lastReadOnly + info.firstEntry + (info.firstEntry == 0 ? 1 : 0);
        for (int p = start; p <= info.lastEntry; ++p) {
            // Converts the library's own numbering to the one used for storing, where firstEntry
            // corresponds to entryOffset. With firstEntry 1 and entryOffset 0, p = 4 is stored as
            // entry 3.
            const int entry = p + row->entryOffset - info.firstEntry;
            stored += api.MAPI_setLibData(row->libKind, short(entry), 0, image.constData(), image.size(),
                                          true) == 0;
        }
    }
    return stored;
}

// Writes the document into a byte array through a QBuffer, which puts the data straight into
// `bytes`, so the array is complete on return. The stream version must match the one set in
// BM_LoadEditorFile.
QByteArray saveEditorFile(ToralIMemAPI& api) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    stream.setVersion(6);
    EditorDocument(api).save(stream, EditorDocument::kEditorFile);
    return bytes;
}

void BM_SaveEditorFile(benchmark::State& state) {
    app();
    CMarshallDispatcher dispatcher;
    ToralIMemAPI api;
    const int scenes = fillScenes(api);
    const int entries = fillLibraries(api);
    QByteArray file;
    for (auto _ : state) {
        file = saveEditorFile(api);
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["scenes"] = scenes;
    state.counters["entries"] = entries;
    state.counters["bytes"] = file.size();
}
BENCHMARK(BM_SaveEditorFile)->Unit(benchmark::kMillisecond);

void BM_LoadEditorFile(benchmark::State& state) {
    app();
    CMarshallDispatcher dispatcher;
    ToralIMemAPI api;
    const int scenes = fillScenes(api);
    const int entries = fillLibraries(api);
    QByteArray file = saveEditorFile(api);
    std::int64_t progressed = 0;
    for (auto _ : state) {
        // A new buffer for each iteration starts reading at position 0; the file bytes themselves
        // are reused.
        QBuffer buffer(&file);
        buffer.open(QIODevice::ReadOnly);
        QDataStream stream(&buffer);
        stream.setVersion(6);
        EditorDocument document(api);
        document.setProgress([&](const QString& label, std::int64_t done, std::int64_t) {
            benchmark::DoNotOptimize(label.size());
            progressed = done;
        });
        // The check, the erase and the load are all inside the measured time. SkipWithError does
        // not leave the loop by itself, so the break is needed.
        if (document.loadTest(stream, EditorDocument::kEditorFile) != 0) {
            state.SkipWithError("the editor file was refused");
            break;
        }
        // As an Open does: the session is erased and rebuilt before the file is read.
        api.qobject()->DSL_eraseCurrentDocument(EditorDocument::kEditorFile);
        // loadTest has read from the same stream, so the buffer is rewound for load to see the
        // file from its beginning.
        buffer.seek(0);
        benchmark::DoNotOptimize(document.load(stream, EditorDocument::kEditorFile));
    }
    state.counters["scenes"] = scenes;
    state.counters["entries"] = entries;
    state.counters["bytes"] = file.size();
    benchmark::DoNotOptimize(progressed);
}
BENCHMARK(BM_LoadEditorFile)->Unit(benchmark::kMillisecond);

} // namespace
