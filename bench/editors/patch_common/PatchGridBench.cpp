// The input patch grid area on the 48-channel model: building it (56 rows with their names bound,
// 120 columns, 6,720 cells) and a full paint of its grid with one address per row.
#include "../../widgets/BenchApplication.h"
#include "CGrid.h"
#include "CMarshallDispatcher.h"
#include "CPatchEditor.h"
#include "MemIds.h"
#include "PatchCommonFunctions.h"
#include "PatchRowHeaders.h"
#include "ToralIMemAPI.h"

#include <QImage>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Times the input patch grid area on its own, with a plain widget as host and a directly created
// memory interface instead of a connected component. Both benchmarks get the area from
// buildInputPatchArea and then pass the host to MAPI_assignServer. The build benchmark repeats
// this with a new host each time, while the paint benchmark does it once, connects the grid to the
// patch parameters and renders it repeatedly into an image.
constexpr int kInputRows = 56;
constexpr int kInputPorts = 120;

CPatchEditor* buildInputPatchArea(QWidget& host, IMemAPI& api) {
    // The header gets the same row count as the editor below, so that names and grid rows line up.
    auto* rows = new inputPatchRowHeader(&host, &api);
    rows->setRows(kInputRows);
    return new CPatchEditor(&host, "patchGrid", QStringLiteral("FEkPatchInInput/kPatchIn"), kInputRows,
                            kInputPorts, QStringLiteral(":/img/k9rx_ptch_bak_input_corner.png"),
                            QStringLiteral(":/img/k9rx_input_patch_upperframe.png"),
                            QStringLiteral(":/img/k9rx_ptch_bak_input_row_headings.png"),
                            QStringLiteral(":/img/k9rx_ptch_bal_blue.png"),
                            QStringLiteral(":/img/k9rx_input_patch_port_off.png"),
                            QStringLiteral(":/img/k9rx_input_patch_port_on.png"), QStringLiteral("2224"),
                            QString(), rows, nullptr, Qt::ScrollBarAsNeeded, Qt::ScrollBarAsNeeded);
}

void BM_InputPatchAreaBuild(benchmark::State& state) {
    benchApplication();
    CMarshallDispatcher dispatcher;
    ToralIMemAPI api;
    for (auto _ : state) {
        // The host lives for one iteration, so its destruction is part of the measured time as
        // well.
        QWidget host;
        CPatchEditor* editor = buildInputPatchArea(host, api);
        api.MAPI_assignServer(&host, 0);
        benchmark::DoNotOptimize(editor->grid());
    }
    state.counters["budget_ms"] = 300;
}
BENCHMARK(BM_InputPatchAreaBuild)->Unit(benchmark::kMillisecond);

// Every channel patched, so that a ball is drawn in every row; the grid reads one address per row.
void BM_InputPatchGridPaint(benchmark::State& state) {
    benchApplication();
    CMarshallDispatcher dispatcher;
    ToralIMemAPI api;
    // Channel ch takes port ch + 1, so the first row gets 1 and the last gets 56, within the 120
    // columns and with no port used twice.
    for (int ch = 0; ch < kInputRows; ++ch)
        api.MAPI_setIndParam(elem::kPatchInInput, param::kPatchInInput::kPatchIn, short(ch), ch + 1, 2047,
                             IMemAPI::eNoPostAction);
    QWidget host;
    CPatchEditor* editor = buildInputPatchArea(host, api);
    CGrid* grid = editor->grid();
    api.MAPI_assignServer(&host, 0);
    // The entry with a null name ends the list. The names are translated before the same array is
    // used to connect the grid.
    IMemAPI::TSymbolQuery symbols[] = {{"kPatchInInput/kPatchIn", -1, -1}, {nullptr, -1, -1}};
    api.MAPI_translateSymbolicNames(symbols);
    NSPatchCommon::TSymbolInfo rowsOfChannels[] = {{kInputRows, 1, 1, 0}};
    grid->setOrientation(CGrid::ChannelsAcross);
    NSPatchCommon::connectMultiAddressGrid(grid, symbols, rowsOfChannels, 1);
    // Work queued while connecting is delivered now, and one render is done outside the loop, so
    // that neither set-up nor a first paint is timed.
    QCoreApplication::sendPostedEvents();
    QImage target(grid->size(), QImage::Format_ARGB32_Premultiplied);
    grid->render(&target);
    for (auto _ : state)
        grid->render(&target);
    // This is the count from the final render alone, not an average over the iterations.
    state.counters["reads_per_paint"] = grid->readsOfLastPaint();
    state.counters["budget_ms"] = 5;
}
BENCHMARK(BM_InputPatchGridPaint)->Unit(benchmark::kMillisecond);

} // namespace
