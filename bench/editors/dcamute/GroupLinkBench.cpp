// The Group/Link window offline: opening it on the DCA page (448 notifiers) until its first paint,
// the first switch to the mute page (664 notifiers), a burst of 10,000 membership changes followed by
// one event-loop pass (the paints each grid then takes), and one full paint of the DCA grid.
#include "CGrid.h"
#include "DCAIEditorExtensions.h"
#include "DcaMuteAddOn.h"
#include "DcaMuteIEditorExtensions.h"
#include "EditorsFixture.h"
#include "MemIds.h"
#include "MuteIEditorExtensions.h"

#include <benchmark/benchmark.h>

namespace {

// With 56 channels and 8 rows there are 448 cells, so a burst is 22 full sweeps (9,856 writes)
// plus 144 more.
constexpr int kBurstChanges = 10000;

// Uses the test fixture outside a test runner: the constructor and destructor call SetUp and
// TearDown themselves, and the empty TestBody is there because Google Test declares it pure
// virtual.
class GroupLinkScene : public editorstest::EditorsFixture {
public:
    GroupLinkScene() {
        SetUp();
        Options options;
        options.addOns = QStringList{QStringLiteral("MasterAddOn"),  QStringLiteral("SendsOnFaderAddOn"),
                                     QStringLiteral("DcaMuteAddOn"), QStringLiteral("DCAAddOn"),
                                     QStringLiteral("MuteAddOn"),    QStringLiteral("ChannelLinkAddOn")};
        options.model = 1;
        options.console = false;
        start(options);
    }
    ~GroupLinkScene() override { TearDown(); }
    void TestBody() override {}
    using EditorsFixture::api;
    using EditorsFixture::set;

    // Handling one event can post another, so several passes are made to let such follow-up work
    // finish too.
    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    // Returns null if the editor did not open or has another type; callers test the result or hand
    // it to page(), which accepts null.
    DcaMuteIEditorExtensions* openWindow() {
        auto* w = dynamic_cast<DcaMuteIEditorExtensions*>(open(DcaMuteAddOn::classId(), 1));
        settle();
        return w;
    }
    void closeAll() {
        server->CS_closeEditor(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
    }
    // Gives null for a null window, a missing container or a container without a child of the
    // wanted type, so callers need just one check.
    template <class Page> static Page* page(DcaMuteIEditorExtensions* w, int index) {
        QWidget* container = w ? w->pageContainer(index) : nullptr;
        return container ? container->findChild<Page*>() : nullptr;
    }
};

void BM_GroupLinkOpensOnTheDcaPage(benchmark::State& state) {
    GroupLinkScene scene;
    for (auto _ : state) {
        DcaMuteIEditorExtensions* w = scene.openWindow();
        // repaint() paints at once instead of queueing, which puts the grid's first paint inside
        // the timed part.
        if (auto* dca = GroupLinkScene::page<DCAIEditorExtensions>(w, 0))
            dca->inputSection.grid->repaint();
        state.PauseTiming();
        scene.closeAll();
        state.ResumeTiming();
    }
    // Reported beside the measured time for comparison; nothing here fails when the time exceeds
    // it.
    state.counters["budget_ms"] = 150;
}
BENCHMARK(BM_GroupLinkOpensOnTheDcaPage)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GroupLinkFirstSwitchToTheMutePage(benchmark::State& state) {
    GroupLinkScene scene;
    for (auto _ : state) {
        // Opening is left untimed. A new window is opened for each iteration because only the
        // first switch to the page is of interest.
        state.PauseTiming();
        DcaMuteIEditorExtensions* w = scene.openWindow();
        state.ResumeTiming();
        if (w) {
            w->showPage(1);
            GroupLinkScene::settle();
            if (auto* mute = GroupLinkScene::page<MuteIEditorExtensions>(w, 1))
                mute->inputSection.grid->repaint();
        }
        state.PauseTiming();
        scene.closeAll();
        state.ResumeTiming();
    }
    state.counters["budget_ms"] = 150;
}
BENCHMARK(BM_GroupLinkFirstSwitchToTheMutePage)->Unit(benchmark::kMillisecond)->Iterations(5);

// One burst of membership writes through the memory interface.
void writeBurst(GroupLinkScene& scene, int round) {
    // i gives channel, then row, then sweep: i = 500 is channel 52, row 0, sweep 1, so round 0
    // writes 1. As 56 is even, i and the channel have the same parity: odd channels go to
    // kInputDCA and even ones to kInputMute, 224 cells each.
    for (int i = 0; i < kBurstChanges; ++i) {
        const auto channel = static_cast<short>(i % 56);
        const auto row = static_cast<short>((i / 56) % 8);
        // The value flips on every sweep, so within a burst each write to a cell changes it.
        // Adding round makes the next burst start with the opposite value.
        const int value = (i / 448 + round) % 2;
        scene.api->MAPI_setIndParam(i % 2 ? elem::kInputDCA : elem::kInputMute, row, channel, value,
                                    scene.api->MAPI_dirtyAllFlags(nullptr), IMemAPI::eNoPostAction);
    }
}

// The same burst with no window open: what the memory itself costs.
void BM_MembershipBurstWithoutWindows(benchmark::State& state) {
    GroupLinkScene scene;
    int round = 0;
    for (auto _ : state) {
        // Same writes and same event pass as the burst with a window, so the difference between
        // the two times is what the open window adds.
        writeBurst(scene, round++);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_MembershipBurstWithoutWindows)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GroupLinkMembershipBurst(benchmark::State& state) {
    GroupLinkScene scene;
    DcaMuteIEditorExtensions* w = scene.openWindow();
    if (w) {
        // Visits the mute page once before looking it up, so that both pages have been shown; the
        // DCA page is brought back to the front before timing starts.
        w->showPage(1);
        GroupLinkScene::settle();
    }
    auto* dca = GroupLinkScene::page<DCAIEditorExtensions>(w, 0);
    auto* mute = GroupLinkScene::page<MuteIEditorExtensions>(w, 1);
    if (!dca || !mute) {
        state.SkipWithError("no Group/Link pages");
        return;
    }
    w->showPage(0);
    GroupLinkScene::settle();
    int round = 0;
    long dcaPaints = 0;
    long mutePaints = 0;
    for (auto _ : state) {
        // paintCount() is a running total, so the difference around the burst gives the paints of
        // this burst alone.
        const int dcaBefore = dca->inputSection.grid->paintCount();
        const int muteBefore = mute->inputSection.grid->paintCount();
        writeBurst(scene, round);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        dcaPaints += dca->inputSection.grid->paintCount() - dcaBefore;
        mutePaints += mute->inputSection.grid->paintCount() - muteBefore;
        ++round;
    }
    // Avoids a division by zero if no round was run.
    const double rounds = round > 0 ? round : 1;
    state.counters["dca_paints_per_burst"] = dcaPaints / rounds;
    state.counters["mute_paints_per_burst"] = mutePaints / rounds;
    state.counters["budget_ms"] = 200;
}
BENCHMARK(BM_GroupLinkMembershipBurst)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GroupLinkFullDcaGridPaint(benchmark::State& state) {
    GroupLinkScene scene;
    DcaMuteIEditorExtensions* w = scene.openWindow();
    auto* dca = GroupLinkScene::page<DCAIEditorExtensions>(w, 0);
    if (!dca) {
        state.SkipWithError("no DCA page");
        return;
    }
    // Sets 19 cells, for channels 0, 3, 6 up to 54, on rows that follow the channel: channel 27
    // lands on row 3. The grid then has a mix of set and clear cells to paint.
    for (int c = 0; c < 56; c += 3)
        scene.set(elem::kInputDCA, static_cast<short>(c % 8), static_cast<short>(c), 1);
    CGrid* grid = dca->inputSection.grid;
    QPixmap target(grid->size());
    // render() draws the whole grid into the pixmap straight away, so each iteration is one full
    // paint without the event loop.
    for (auto _ : state)
        grid->render(&target);
    state.counters["reads"] = grid->readsOfLastPaint();
    state.counters["budget_ms"] = 5;
}
BENCHMARK(BM_GroupLinkFullDcaGridPaint)->Unit(benchmark::kMillisecond);

} // namespace
