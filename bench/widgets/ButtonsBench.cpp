// From the press of a selection button to its shown grid of 200 choices, and one change of the
// shared blink reaching 48 blinking select keys.
#include "CMarshallDispatcher.h"
#include "CPopup.h"
#include "CPopupItem.h"
#include "CSelectButton.h"
#include "MemAPIWidgetSide.h"
#include "MemIds.h"
#include "NS_LookupUtility.h"
#include "ToralIMemAPI.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Measures two offscreen costs: opening and painting a popup's grid, and one blink tick over many
// keys. Both benchmarks make the application first, then the dispatcher, the memory interface and
// a window, whose widgets get their address before MAPI_assignServer gives them a channel. Posted
// events are sent before the loop, which keeps set-up out of the timing. Locals die in reverse
// order, so the window and its children go before the interface.
QApplication* app() {
    // QApplication keeps references to argc and argv for its whole life, so they must be static.
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = [] {
        // The platform plugin is chosen while QApplication is constructed, so this has to come
        // first.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        MemAPIWidgetSide::install();
        NS_LookupUtility::AddRef();
        return new QApplication(argc, argv);
    }();
    return instance;
}

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False lets the event go on to the widget, which still paints.
        return false;
    }
    long paints = 0;
};

void BM_PressToShownGridOf200Items(benchmark::State& state) {
    app();
    CMarshallDispatcher dispatcher;
    ToralIMemAPI api;
    QWidget window;
    window.resize(400, 60);
    auto* popup = new CPopup(&window);
    QStringList labels;
    for (int i = 1; i <= 200; ++i)
        labels << QStringLiteral("CH%1").arg(i);
    popup->setLabels(labels.join(QLatin1Char(';')));
    popup->setGeometry(10, 10, 60, 16);
    popup->setNamedAddress(QStringLiteral("FEkPatchInInput/kPatchIn"));
    window.show();
    api.MAPI_assignServer(&window, 0);
    QCoreApplication::sendPostedEvents();
    QImage target;
    int cells = 0;
    for (auto _ : state) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                          QPointF(popup->mapToGlobal(QPoint(5, 5))), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(popup, &press);
        CPopupItem* grid = popup->PopupItem();
        // Shown means painted: the first frame of the open window.
        target = grid->grab().toImage();
        state.PauseTiming();
        // The search is recursive, so this counts every widget below the grid, at any depth.
        cells = grid->findChildren<QWidget*>().size();
        popup->cancel();
        // Deferred deletions otherwise wait for an event loop, and none runs here; sent by type,
        // they are done before the next press.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The delay is ended by hand, as the loop never waits for a timer to fire.
        if (QTimer* delay = popup->findChild<QTimer*>(QStringLiteral("clickDelay"))) {
            delay->stop();
            popup->clickDelayDone();
        }
        state.ResumeTiming();
    }
    state.counters["cells"] = cells;
    state.counters["budget_ms"] = 100;
}
BENCHMARK(BM_PressToShownGridOf200Items)->Unit(benchmark::kMillisecond)->Iterations(20);

// 48 input strips whose channels share one group with the selected stereo input: every select key
// blinks. One iteration is one tick of the shared 512 ms timer; the paints per key per tick and the
// keys served by that one timer are counters.
void BM_FortyEightSelectKeysBlink(benchmark::State& state) {
    app();
    CMarshallDispatcher dispatcher;
    ToralIMemAPI api;
    QWidget window;
    QPixmap strip(24, 33);
    strip.fill(Qt::darkGreen);
    std::vector<CSelectButton*> keys;
    std::vector<QWidget*> holders;
    PaintCounter counter;
    for (int ch = 0; ch < 48; ++ch) {
        auto* holder = new QWidget(&window);
        holder->setGeometry((ch % 24) * 26, (ch / 24) * 13, 24, 11);
        auto* key = new CSelectButton(holder);
        key->setCombinedImage(strip);
        key->setnSubImages(3);
        key->resize(24, 11);
        // All keys share one address; their channels differ through the holders, each assigned its
        // own below.
        key->setNamedAddress(QStringLiteral("FEkBackupKeySelect/kKeySelectSelCh"));
        key->polish();
        key->installEventFilter(&counter);
        keys.push_back(key);
        holders.push_back(holder);
    }
    const int dirty = api.MAPI_dirtyAllFlags(nullptr);
    for (int ch = 0; ch < 56; ++ch)
        api.MAPI_setIndParam(elem::kGroupID_Input, 0, short(ch), 1, dirty, IMemAPI::eNoPostAction);
    // Channel 50 lies within the 56 put in group 1 but beyond the 48 keys, so no key stands for
    // the selected channel itself.
    api.MAPI_setIndParam(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh, 0, 50, dirty,
                         IMemAPI::eNoPostAction);
    window.resize(26 * 24, 26);
    window.show();
    for (int ch = 0; ch < 48; ++ch)
        api.MAPI_assignServer(holders[ch], ch);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    int blinking = 0;
    for (CSelectButton* key : keys)
        blinking += key->blinkingMode() ? 1 : 0;
    QTimer* timer = api.MAPI_blinkingTimer(nullptr, nullptr);
    timer->stop(); // ticked by hand below
    counter.paints = 0;
    long ticks = 0;
    for (auto _ : state) {
        // The direct call runs the directly connected slots before it returns; processEvents then
        // delivers the paints they asked for.
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
        QCoreApplication::processEvents();
        ++ticks;
    }
    state.counters["blinking"] = blinking;
    // With 10 ticks and 480 paints over 48 keys this gives 480 / (10 * 48) = 1.
    state.counters["paints_per_key_per_tick"] =
        ticks ? double(counter.paints) / (double(ticks) * keys.size()) : 0;
    state.counters["timer_ms"] = timer->interval();
}
BENCHMARK(BM_FortyEightSelectKeysBlink)->Unit(benchmark::kMicrosecond);

} // namespace
