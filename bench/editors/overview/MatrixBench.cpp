// The MATRIX window offscreen: a send-source change rebinds the eight send columns and nothing
// else of the strips. A widget whose address is changed after binding would take the new one at
// its next binding; the counters show how many of them did (none expected).
#include "CAuxChild.h"
#include "CCompositeAux.h"
#include "CFader.h"
#include "COnOffButton.h"
#include "EditorsFixture.h"
#include "MatrixAddOn.h"
#include "MatrixIEditorExtensions.h"

#include <benchmark/benchmark.h>

namespace {

class MatrixScene : public editorstest::EditorsFixture {
public:
    MatrixScene() {
        SetUp();
        Options options;
        options.addOns = QStringList{QStringLiteral("MatrixAddOn")};
        options.console = false;
        start(options);
    }
    ~MatrixScene() override { TearDown(); }
    void TestBody() override {}

    MatrixIEditorExtensions* openMatrix() {
        return dynamic_cast<MatrixIEditorExtensions*>(open(MatrixAddOn::classId(), 1));
    }
};

void BM_MatrixSendSourceChange(benchmark::State& state) {
    MatrixScene scene;
    MatrixIEditorExtensions* w = scene.openMatrix();
    if (!w) {
        state.SkipWithError("no MATRIX window");
        return;
    }
    const QList<MatrixChannelStrip*> strips = w->stripList();
    for (MatrixChannelStrip* strip : strips) {
        strip->eqButton->setNamedAddress(QStringLiteral("FEkMatrixInsert/kInsertOn"));
        strip->fader->setNamedAddress(QStringLiteral("FEkMatrixOn/kChannelOn"));
    }
    int next = 1;
    for (auto _ : state) {
        w->handle_sendStateChanged(next);
        next = (next + 1) % 5;
    }
    int columns = 0;
    int others = 0;
    for (MatrixChannelStrip* strip : strips) {
        columns += strip->CompositeAux->numChildren() > 0 && strip->CompositeAux->send(0)->channel >= 0;
        others += strip->eqButton->element != elem::kMatrixEQ;
        others += strip->fader->element != elem::kMatrixFader;
    }
    state.counters["columns_bound"] = columns;
    state.counters["other_widgets_rebound"] = others;
}
BENCHMARK(BM_MatrixSendSourceChange)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace
