// A change that gives the memory's addresses another meaning, made between an edit and its Undo:
// a rack's remount from the Rack window's mount pop-up, the stage-box data conversion, a console
// model change. None takes a step; each empties the history, so that Edit > Undo writes no old
// value into what is there now. The same online, where every store passes the crossing watch's
// journal on its way to the undo stores (the conversion is refused online).
#include "AddOnArchiver.h"
#include "CDial.h"
#include "CElement.h"
#include "CMixerMemory.h"
#include "EditorAddOns.h"
#include "EveryWindowFixture.h"
#include "MemIds.h"
#include "PreferenceIds.h"
#include "RackModuleAddOn.h"
#include "TMemProxy.h"
#include "ToralIMemAPI.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class HistoryEmptiedSweep : public editorstest::EveryWindowFixture,
                            public ::testing::WithParamInterface<bool> {
protected:
    HistoryEmptiedSweep() { keepSession = true; }
    // The sweep's set-up, so that the session is the one the sweep keeps.
    void SetUp() override {
        EditorsFixture::SetUp();
        startWithEveryAddOn();
    }
    QAction* editAction(const QString& name) const {
        for (QAction* top : window->menuBar()->actions())
            if (top->menu() && top->menu()->title() == QStringLiteral("&Edit"))
                for (QAction* a : top->menu()->actions())
                    if (QString(a->text()).remove(QLatin1Char('&')).startsWith(name))
                        return a;
        return nullptr;
    }
    std::vector<int32_t> image() const {
        std::vector<int32_t> values;
        auto* toral = dynamic_cast<ToralIMemAPI*>(api);
        CMixerMemory* memory = toral ? toral->memory() : nullptr;
        for (uint32_t e = 0; memory && e < memory->GetNumElements(); ++e) {
            CElement* element = memory->GetElement(e);
            if (!element || !element->HasStorage())
                continue;
            for (uint32_t c = 0; c < element->GetNumChannels(); ++c)
                for (uint32_t p = 0; p < element->GetNumParams(); ++p)
                    values.push_back(element->GetIndParamCore(c, p));
        }
        return values;
    }
    int undoSteps() const { return dynamic_cast<ToralIMemAPI*>(api)->undoStores().undoCount(); }
    int redoSteps() const { return dynamic_cast<ToralIMemAPI*>(api)->undoStores().redoCount(); }

    static constexpr short kRack7 = 6;
};

TEST_P(HistoryEmptiedSweep, ARemountAConversionOrAModelChangeBetweenAnEditAndItsUndoEmptiesTheHistory) {
    const bool online = GetParam();
    if (online)
        goOnline();
    ASSERT_EQ(api->MAPI_online() == 3, online);
    constexpr int kBlank = 0, kEffect = 3;
    const struct {
        const char* what;
        std::function<void(ToralIMemAPI*)> change;
        bool offlineOnly;
    } cases[] = {
        {"rack 7 mounted BLANK, then EFFECT, from the mount pop-up",
         [](ToralIMemAPI* api) {
             for (const int type : {kBlank, kEffect}) {
                 api->MAPI_setIndParam(elem::kRackMount, param::kRackMount::kRackMountType, kRack7, type,
                                       api->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
                 settle();
             }
         },
         false},
        {"Stage Box Data Conversion, internal to external head amps",
         [](ToralIMemAPI* api) { EXPECT_EQ(api->MAPI_swapHAParamsAndIOPatch(false), 0); }, true},
        {"the console model changed in System Setup",
         [](ToralIMemAPI* api) {
             api->MAPI_setModelType(api->MAPI_getModelType(nullptr) == 0 ? 1 : 0);
             settle();
         },
         false},
    };
    for (const auto& c : cases) {
        if (online && c.offlineOnly)
            continue;
        server->CS_closeEditor(nullptr);
        settle();
        api->MAPI_flushUndoBuffers();
        QWidget* w = openEditor(RackModuleAddOn::classId(), kRack7 + 1);
        settle();
        std::vector<CDial*> knobs;
        for (CDial* dial : w ? w->findChildren<CDial*>() : QList<CDial*>())
            if (dial->isVisible() && dial->isEnabled())
                knobs.push_back(dial);
        ASSERT_GE(knobs.size(), 2u) << c.what;
        // Two edits on two knobs, the second undone: a step to undo and one to redo.
        for (int k = 0; k < 2; ++k) {
            const QPoint at = knobs[k]->rect().center();
            QWheelEvent wheel(at, knobs[k]->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(knobs[k], &wheel);
            settle();
        }
        QAction* undo = editAction(QStringLiteral("Undo"));
        QAction* redo = editAction(QStringLiteral("Redo"));
        ASSERT_TRUE(undo && redo);
        const int steps = undoSteps();
        ASSERT_GE(steps, 1) << c.what;
        undo->trigger();
        settle();
        ASSERT_EQ(redoSteps(), 1) << c.what;
        c.change(dynamic_cast<ToralIMemAPI*>(api));
        settle();
        EXPECT_EQ(undoSteps(), 0) << c.what;
        EXPECT_EQ(redoSteps(), 0) << c.what;
        const std::vector<int32_t> now = image();
        undo->trigger();
        settle();
        EXPECT_TRUE(image() == now) << c.what << ": Edit > Undo writes an old value";
        redo->trigger();
        settle();
        EXPECT_TRUE(image() == now) << c.what << ": Edit > Redo writes an old value";
    }
    server->CS_closeEditor(nullptr);
    settle();
}

INSTANTIATE_TEST_SUITE_P(Link, HistoryEmptiedSweep, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Online" : "Offline");
                         });

} // namespace
