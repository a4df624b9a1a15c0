// The System Setup and Create User Key dialogs over the real memory interface: opening System Setup
// with 64 ports each way (budget 200 ms), opening Create User Key (budget 200 ms), Set All with its
// 262 writes that send nothing (budget 50 ms), and the stage-box conversion of every stored scene,
// which runs under the memory lock on the GUI thread (recorded, no budget).
#include "../../widgets/BenchApplication.h"
#include "CLibraryBase.h"
#include "CMarshallDispatcher.h"
#include "CMixerMemory.h"
#include "EditorIPrefsQuery.h"
#include "IMIDIPortAccessor.h"
#include "SystemSetup.h"
#include "TMIDIProxyInOut.h"
#include "ToralIMemAPI.h"
#include "UserKeyGen.h"

#include <QApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPortsPerDirection = 64;

// A port object with many ports that counts what it is asked to send.
class ManyPorts : public TMIDIProxyInOut, public DW2Host::IMIDIPortAccessor {
public:
    ManyPorts() {
        for (int output = 0; output < 2; ++output)
            for (int i = 0; i < kPortsPerDirection; ++i)
                m_plugs[output].insert(QUuid::createUuid(),
                                       QStringLiteral("%1;Port %2").arg(i + 1).arg(i + 1));
    }
    bool write(int, const unsigned char*) override {
        ++sent;
        return true;
    }
    int numberOfPlugs(bool output) const override { return m_plugs[output ? 1 : 0].size(); }
    QMap<QUuid, QString> plugs(bool output) const override { return m_plugs[output ? 1 : 0]; }
    int sent = 0;

private:
    QMap<QUuid, QString> m_plugs[2];
};

void BM_SystemSetupOpensWith64PortsEachWay(benchmark::State& state) {
    benchApplication();
    CMarshallDispatcher dispatcher;
    ToralIMemAPI api;
    EditorIPrefsQuery prefs;
    ManyPorts ports;
    api.MAPI_associate(&ports, &prefs, 0, nullptr);
    for (auto _ : state) {
        auto* dialog = new SystemSetup(nullptr, nullptr, true, Qt::Dialog);
        dialog->postInitialize(api);
        // Opening is everything before the modal run; the run ends at once.
        QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
        dialog->execute();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["budget_ms"] = 200;
}
BENCHMARK(BM_SystemSetupOpensWith64PortsEachWay)->Unit(benchmark::kMillisecond);

void BM_UserKeyOpens(benchmark::State& state) {
    benchApplication();
    CMarshallDispatcher dispatcher;
    ToralIMemAPI api;
    for (auto _ : state) {
        UserKeyGen dialog(nullptr, nullptr, true, Qt::Dialog);
        dialog.postInitialize(api);
        benchmark::DoNotOptimize(dialog.currentRow());
    }
    state.counters["budget_ms"] = 200;
}
BENCHMARK(BM_UserKeyOpens)->Unit(benchmark::kMillisecond);

void BM_UserKeySetAll(benchmark::State& state) {
    benchApplication();
    CMarshallDispatcher dispatcher;
    ToralIMemAPI api;
    EditorIPrefsQuery prefs;
    ManyPorts ports;
    api.MAPI_associate(&ports, &prefs, 0, nullptr);
    api.MAPI_setOnline(3);
    UserKeyGen dialog(nullptr, nullptr, true, Qt::Dialog);
    dialog.postInitialize(api);
    const int before = ports.sent;
    bool on = false;
    for (auto _ : state) {
        on = !on;
        if (on)
            dialog.setAllClicked();
        else
            dialog.clearAllClicked();
    }
    state.counters["messages_sent"] = ports.sent - before;
    state.counters["budget_ms"] = 50;
    api.MAPI_setOnline(0);
}
BENCHMARK(BM_UserKeySetAll)->Unit(benchmark::kMillisecond);

// Every writable scene holds data, then the conversion runs both ways in turn.
void BM_StageBoxConversionOfEveryScene(benchmark::State& state) {
    benchApplication();
    CMarshallDispatcher dispatcher;
    ToralIMemAPI api;
    CLibraryBase* scenes = api.memory() ? api.memory()->GetLibrary(0) : nullptr;
    if (!scenes) {
        state.SkipWithError("no scene library");
        return;
    }
    int stored = 0;
    for (uint32_t e = scenes->GetReadOnlyMax() + 1u; e <= scenes->GetLibNumMax(); ++e)
        stored += scenes->Store(0, 0, static_cast<uint16_t>(e), 0, 0) == 0;
    bool towards = false;
    for (auto _ : state) {
        towards = !towards;
        benchmark::DoNotOptimize(api.MAPI_swapHAParamsAndIOPatch(towards));
    }
    state.counters["scenes"] = stored;
    QCoreApplication::sendPostedEvents();
}
BENCHMARK(BM_StageBoxConversionOfEveryScene)->Unit(benchmark::kMillisecond);

} // namespace
