// An import of INPATCH.CSV while online: the memory takes the file at once, the changes reach the
// simulated console at the pace of the send throttle, and the window keeps answering meanwhile. One
// run lasts from the import until the console holds every changed source.
#include "EditorsFixture.h"
#include "MemIds.h"
#include "NameListText.h"
#include "PatchListIEditorExtensions.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The parameters INPATCH.CSV names: the input channels' sources, the four insert patches and the
// OMNI outputs.
const short kInputPatchElements[] = {elem::kPatchInInput,        elem::kPatchInInsertInput,
                                     elem::kPatchInInsertMix,    elem::kPatchInInsertMatrix,
                                     elem::kPatchInInsertStereo, elem::kPatchOutOmniOutSrc};
constexpr int kAdInputs = 32;
constexpr int kBusSources = 30;

struct PatchValue {
    short element;
    short channel;
    int value;
};

class PatchListOnlineScene : public editorstest::EditorsFixture {
public:
    PatchListOnlineScene() {
        SetUp();
        Options options;
        options.addOns = QStringList{QStringLiteral("MasterAddOn")};
        options.model = 1;
        start(options);
        goOnline();
        page = std::make_unique<PatchListIEditorExtensions>(nullptr, nullptr, nullptr, Qt::WA_KeyCompression);
        page->EX_postInitialize(api);
        page->show();
        settle();
    }
    ~PatchListOnlineScene() override {
        page.reset();
        TearDown();
    }
    void TestBody() override {}
    using EditorsFixture::api;

    QByteArray exported() {
        QByteArray text;
        api->MAPI_xtndInterface(nullptr)->MAPI_writeNameList(NameListText::kInputPatch, &text, nullptr);
        return text;
    }
    std::vector<PatchValue> sources() {
        std::vector<PatchValue> all;
        for (short element : kInputPatchElements) {
            const int channels = api->MAPI_getNumChannels(element, nullptr);
            for (short channel = 0; channel < channels; ++channel)
                all.push_back({element, channel, get(element, 0, channel)});
        }
        return all;
    }
    // Every source moves: inputs and inserts to another AD input, OMNI outputs to another bus. A
    // rule may refuse some; the file holds what the memory took.
    void changeEverySource() {
        for (const PatchValue& p : sources()) {
            const bool output = p.element == elem::kPatchOutOmniOutSrc;
            const int value = output ? (p.channel + 3) % kBusSources + 1 : (p.channel + 7) % kAdInputs + 1;
            set(p.element, 0, p.channel, value);
        }
    }
    bool consoleHoldsAll(const std::vector<PatchValue>& wanted) {
        return std::all_of(wanted.begin(), wanted.end(), [this](const PatchValue& p) {
            return console->value(p.element, 0, p.channel) == p.value;
        });
    }
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    std::unique_ptr<PatchListIEditorExtensions> page;
};

void BM_OnlineInputPatchImport(benchmark::State& state) {
    PatchListOnlineScene scene;
    const QByteArray first = scene.exported();
    const std::vector<PatchValue> firstSources = scene.sources();
    scene.changeEverySource();
    const QByteArray second = scene.exported();
    const std::vector<PatchValue> secondSources = scene.sources();
    IMemAPIxtnd* extended = scene.api->MAPI_xtndInterface(nullptr);
    extended->MAPI_readNameList(NameListText::kInputPatch, first, nullptr);
    if (!componenttest::waitUntil([&] { return scene.consoleHoldsAll(firstSources); })) {
        state.SkipWithError("the console did not take the first file");
        return;
    }
    int rows = 0;
    int changed = 0;
    qint64 longestStallMs = 0;
    bool toSecond = true;
    for (auto _ : state) {
        const QByteArray& text = toSecond ? second : first;
        const std::vector<PatchValue>& wanted = toSecond ? secondSources : firstSources;
        toSecond = !toSecond;
        QElapsedTimer pass;
        pass.start();
        TNameListReport report;
        extended->MAPI_readNameList(NameListText::kInputPatch, text, &report);
        longestStallMs = std::max(longestStallMs, pass.elapsed());
        rows = report.rows;
        changed = report.changed;
        // Each pass of the event loop is what the window waits for to answer the user.
        const bool held = componenttest::waitUntil([&] {
            if (scene.consoleHoldsAll(wanted))
                return true;
            longestStallMs = std::max(longestStallMs, pass.restart());
            return false;
        });
        if (!held) {
            state.SkipWithError("the console did not take every change");
            return;
        }
    }
    state.counters["rows"] = rows;
    state.counters["changed"] = changed;
    state.counters["longest_stall_ms"] = static_cast<double>(longestStallMs);
    state.counters["budget_ms"] = 2000;
}
BENCHMARK(BM_OnlineInputPatchImport)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
