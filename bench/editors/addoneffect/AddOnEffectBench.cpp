// The add-on effect editors: the seven add-ons filing their editors at GP_initialize, and opening
// a compressor editor as the Effect Editor does (construct, post-initialise, select the sub-id,
// move into the page, bind to the unit).
#include "AddOnEffectFixture.h"

#include <benchmark/benchmark.h>

namespace {

class AddOnEffectScene : public addoneffecttest::AddOnEffectFixture {
public:
    AddOnEffectScene() {
        SetUp();
        startBare();
        addOns = {makeAddOn<ReelPair_AddOn>(false), makeAddOn<REVERB_AddOn>(false),
                  makeAddOn<DBX_AddOn>(false),      makeAddOn<DBXS_AddOn>(false),
                  makeAddOn<SSComp_AddOn>(false),   makeAddOn<SSCompSingle_AddOn>(false),
                  makeAddOn<TONE9_AddOn>(false)};
    }
    ~AddOnEffectScene() override { TearDown(); }
    void TestBody() override {}

    using AddOnEffectFixture::holdType;
    using AddOnEffectFixture::openEditorOf;
    IMemAPI* memAPI() const { return api; }

    std::vector<AddOnEffectAddOn*> addOns;
};

void BM_InitializeTheSevenAddOns(benchmark::State& state) {
    AddOnEffectScene scene;
    for (auto _ : state)
        for (AddOnEffectAddOn* a : scene.addOns)
            a->GP_initialize(scene.memAPI(), nullptr);
}
BENCHMARK(BM_InitializeTheSevenAddOns)->Unit(benchmark::kMicrosecond);

// Arguments: the compressor add-on (2 KNEE43, 3 KNEE43S, 4 KNEE41, 5 KNEE41S) and its type code.
void BM_OpenACompressorEditor(benchmark::State& state) {
    AddOnEffectScene scene;
    AddOnEffectAddOn* addOn = scene.addOns[static_cast<size_t>(state.range(0))];
    addOn->GP_initialize(scene.memAPI(), nullptr);
    scene.holdType(0, static_cast<int>(state.range(1)));
    QWidget page;
    page.resize(546, 468);
    page.show();
    for (auto _ : state) {
        QWidget* editor = scene.openEditorOf(addOn, 1);
        editor->setParent(&page);
        editor->move((page.width() - editor->width()) / 2, (page.height() - editor->height()) / 2);
        editor->show();
        scene.memAPI()->MAPI_assignServer(editor, 0);
        delete editor;
    }
    QCoreApplication::processEvents();
}
BENCHMARK(BM_OpenACompressorEditor)
    ->Args({2, 54})
    ->Args({3, 55})
    ->Args({4, 52})
    ->Args({5, 53})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

} // namespace
