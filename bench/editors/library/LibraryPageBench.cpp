// The library page of the dynamics library, offline: setting up both lists, repainting a whole
// list, evaluating a selection into the button states, and dropping every file row at once; and
// online, a store of several entries against a console that answers each after 200 ms.
#include "COnOffButton.h"
#include "EditorsFixture.h"
#include "LibTemplateAddOn.h"
#include "LibTemplateExtensions.h"
#include "LibraryFunctions.h"
#include "PreferenceIds.h"

#include <QElapsedTimer>
#include <QPixmap>
#include <QProgressDialog>

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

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

// Online, with a console that takes 200 ms over each store before it answers.
class SlowConsoleScene : public editorstest::EditorsFixture {
public:
    static constexpr int kAnswerDelayMs = 200;
    // What a store request takes on the wire: the console's delay applies to these only.
    static constexpr int kStoreRequestBytes = 27;

    SlowConsoleScene() {
        SetUp();
        Options options;
        options.addOns = QStringList{QStringLiteral("MasterAddOn"), QStringLiteral("LibTemplateAddOn"),
                                     QStringLiteral("CLibraryAddOn")};
        start(options);
        goOnline();
        set(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh, 0, 3);
        api->MAPI_prefs()->setProperty(NS_Prefs::kConfirmStore, false);
        console->setDinMode([](std::int64_t micros) {
            if (micros == kStoreRequestBytes * k9::console::SimulatedConsole::kDinMicrosPerByte)
                std::this_thread::sleep_for(std::chrono::milliseconds(kAnswerDelayMs));
        });
        page = std::make_unique<LibTemplateExtensions>(nullptr, nullptr, nullptr, "Library list window",
                                                       Qt::WA_DeleteOnClose);
        page->setAttribute(Qt::WA_DeleteOnClose, false);
        page->goSetupWindow(api, kLibInputEQ, false);
        page->EX_postInitialize(api);
    }
    ~SlowConsoleScene() override {
        page.reset();
        console->setDinMode(nullptr);
        TearDown();
    }
    void TestBody() override {}

    // Stores the entries of the rows; Stop is pressed at the step given (-1: never). Answers the
    // longest time between two progress steps in ms and the number of steps.
    std::pair<qint64, int> store(const std::set<int>& rows, int stopAtStep) {
        page->internalContent()->setSelectedRows(rows);
        page->internalSideListViewClicked();
        QElapsedTimer clock;
        qint64 last = 0;
        qint64 longest = 0;
        int steps = 0;
        const QMetaObject::Connection connection =
            QObject::connect(page.get(), &CLibTemplate::progressStep, [&](QProgressDialog* dialog, int) {
                const qint64 now = clock.elapsed();
                if (steps > 0)
                    longest = qMax(longest, now - last);
                last = now;
                if (steps++ == stopAtStep)
                    dialog->cancel();
            });
        clock.start();
        page->onoffStore->click();
        QObject::disconnect(connection);
        console->waitUntilIdle();
        return {longest, steps};
    }

    std::unique_ptr<LibTemplateExtensions> page;
};

// Five entries: each step of the progress comes about one answer (200 ms) after the last, so the
// dialog repaints and takes Stop between entries.
void BM_LibraryStoreAgainstSlowConsole(benchmark::State& state) {
    SlowConsoleScene scene;
    std::pair<qint64, int> result;
    for (auto _ : state)
        result = scene.store({50, 51, 52, 53, 54}, -1);
    state.counters["longest_step_gap_ms"] = double(result.first);
    state.counters["steps"] = result.second;
    state.counters["answer_delay_ms"] = SlowConsoleScene::kAnswerDelayMs;
}
BENCHMARK(BM_LibraryStoreAgainstSlowConsole)->Unit(benchmark::kMillisecond)->Iterations(2);

// Stop pressed at the second step: the store ends before that entry, one answer's time in.
void BM_LibraryStoreStoppedAgainstSlowConsole(benchmark::State& state) {
    SlowConsoleScene scene;
    std::pair<qint64, int> result;
    for (auto _ : state)
        result = scene.store({60, 61, 62, 63, 64}, 1);
    state.counters["steps"] = result.second;
    state.counters["budget_ms"] = 2 * SlowConsoleScene::kAnswerDelayMs;
}
BENCHMARK(BM_LibraryStoreStoppedAgainstSlowConsole)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
