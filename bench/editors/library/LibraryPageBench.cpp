// The library page of the dynamics library, offline: setting up both lists, repainting a whole
// list, evaluating a selection into the button states, and dropping every file row at once.
#include "EditorsFixture.h"
#include "LibTemplateAddOn.h"
#include "LibTemplateExtensions.h"
#include "LibraryFunctions.h"
#include "PreferenceIds.h"

#include <QPixmap>

#include <benchmark/benchmark.h>

namespace {

using namespace NSLibrary;

class LibraryScene : public editorstest::EditorsFixture {
public:
    LibraryScene() {
        SetUp();
        Options options;
        options.addOns = QStringList{QStringLiteral("MasterAddOn"), QStringLiteral("LibTemplateAddOn"),
                                     QStringLiteral("CLibraryAddOn")};
        options.console = false;
        start(options);
        api->MAPI_prefs()->setProperty(NS_Prefs::kConfirmStore, false);
        // Every user entry of both sides holds data, so every cell paints its text.
        QObject* preset = getLibInfo(*api, kLibDynamics, 1, false);
        const QByteArray data = preset ? preset->property("lib_buffer").toByteArray() : QByteArray();
        for (bool fileSide : {true, false})
            for (int n = 42; n <= 199; ++n)
                if (QObject* info = getLibInfo(*api, kLibDynamics, n, fileSide))
                    info->setProperty("lib_buffer", data);
    }
    ~LibraryScene() override { TearDown(); }
    void TestBody() override {}

    std::unique_ptr<LibTemplateExtensions> makePage() {
        auto page = std::make_unique<LibTemplateExtensions>(nullptr, nullptr, nullptr, "Library list window",
                                                            Qt::WA_DeleteOnClose);
        page->setAttribute(Qt::WA_DeleteOnClose, false);
        page->goSetupWindow(api, kLibDynamics, false);
        page->EX_postInitialize(api);
        return page;
    }
};

void BM_LibraryPageSetup(benchmark::State& state) {
    LibraryScene scene;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.makePage());
    state.counters["budget_ms"] = 100;
}
BENCHMARK(BM_LibraryPageSetup)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_LibraryListFullRepaint(benchmark::State& state) {
    LibraryScene scene;
    auto page = scene.makePage();
    page->resize(kLibPageWidth, kLibPageHeight);
    page->show();
    QCoreApplication::processEvents();
    LibraryListViewContent* content = page->internalContent();
    // What a repaint of the whole list draws: the rows in view.
    const QRect visible(0, 0, content->width(), page->cListInternal->viewport()->height());
    QPixmap target(visible.size());
    for (auto _ : state)
        content->render(&target, QPoint(), QRegion(visible));
    state.counters["rows_in_view"] = visible.height() / 20.0;
    state.counters["budget_ms"] = 16;
}
BENCHMARK(BM_LibraryListFullRepaint)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_LibrarySelectionEvaluation(benchmark::State& state) {
    LibraryScene scene;
    auto page = scene.makePage();
    std::set<int> rows;
    for (int r = 41; r < 199; ++r)
        rows.insert(r);
    page->internalContent()->setSelectedRows(rows);
    page->internalSideListViewClicked();
    for (auto _ : state)
        page->slotSelectionChanged();
    state.counters["selected"] = double(rows.size());
    state.counters["budget_ms"] = 5;
}
BENCHMARK(BM_LibrarySelectionEvaluation)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_LibraryDropEveryRow(benchmark::State& state) {
    LibraryScene scene;
    auto page = scene.makePage();
    LibraryListViewContent* console = page->internalContent();
    LibraryListViewContent* file = page->fileContent();
    std::set<int> rows;
    for (int r = 41; r < console->matrixSize().rows; ++r)
        rows.insert(r);
    const QPoint firstRow(5, file->rowPos(0) + 9);
    for (auto _ : state) {
        console->setSelectedRows(rows);
        file->dragEnterFrom(console);
        file->dragMoveFrom(console, firstRow);
        file->dropFrom(console, console->dragText(), firstRow);
    }
    state.counters["rows"] = double(rows.size());
    state.counters["budget_ms"] = 1000;
}
BENCHMARK(BM_LibraryDropEveryRow)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
