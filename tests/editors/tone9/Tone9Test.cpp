// The TONE9 editor bound to an effect unit over the real memory interface: the filter-type rule
// (also right after binding), the flat press and its undo step, the held flat button's resets and
// how they stop, the close bar, and the two type buttons.
#include "TONE9.h"
#include "AddOnEffectFixture.h"
#include "CDial.h"
#include "CHotspotLabel.h"
#include "CLabelDisplay.h"
#include "COnOffButton.h"
#include "CVEQGraph.h"
#include "ToralIMemAPI.h"

#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace addoneffecttest;

namespace {

constexpr int kTone9TypeCode = 56;
constexpr int kTone9Unit = 2;
constexpr int kGainParams[NS_Tone9::kBands] = {3, 7, 11, 15, 19, 23};

class Tone9Test : public AddOnEffectFixture {
protected:
    // The editor as the Effect Editor has it: post-initialised, shown and bound to the unit.
    TONE9* tone9(bool bind = true) {
        holdType(kTone9Unit, kTone9TypeCode);
        QWidget* w = openEditorOf(makeAddOn<TONE9_AddOn>(), 1);
        owned.reset(w);
        w->show();
        if (bind)
            api->MAPI_assignServer(w, kTone9Unit);
        QCoreApplication::processEvents();
        return dynamic_cast<TONE9*>(w);
    }
    static short effectParam(int n) { return static_cast<short>(param::kEffect::kEffectParam1 + n - 1); }
    int value(int n) { return get(elem::kEffect, effectParam(n), kTone9Unit); }
    void setValue(int n, int v) { set(elem::kEffect, effectParam(n), kTone9Unit, v); }
    int minOf(int n) { return api->MAPI_getIndParamMin(elem::kEffect, effectParam(n), kTone9Unit, nullptr); }
    int maxOf(int n) { return api->MAPI_getIndParamMax(elem::kEffect, effectParam(n), kTone9Unit, nullptr); }
    int defaultOf(int n) {
        return api->MAPI_getIndParamDefault(elem::kEffect, effectParam(n), kTone9Unit, false, nullptr);
    }
    std::vector<int> allValues() {
        std::vector<int> v;
        for (int n = 1; n <= NS_Tone9::kParameters; ++n)
            v.push_back(value(n));
        return v;
    }
    // Every parameter away from its default (and gains away from the middle), inside its range.
    void moveEverything() {
        for (int n = 1; n <= NS_Tone9::kParameters; ++n) {
            const int lo = minOf(n), hi = maxOf(n), d = defaultOf(n);
            setValue(n, d < hi ? hi : lo);
        }
    }
    int undoCount() { return dynamic_cast<ToralIMemAPI&>(*api).undoStores().undoCount(); }
    static void sendMove(QWidget* w, const QPoint& at) {
        QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(w, &move);
    }
    static void tick(TONE9* w) { QMetaObject::invokeMethod(w->flatTimer(), "timeout"); }

    void TearDown() override {
        owned.reset();
        AddOnEffectFixture::TearDown();
    }
    std::unique_ptr<QWidget> owned;
};

TEST_F(Tone9Test, TheFormHasItsControlsSizeAndTitle) {
    startBare();
    TONE9* w = tone9();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->size(), QSize(530, 400));
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Tone9Shaper")));
    EXPECT_EQ(w->findChildren<CLabelDisplay*>().size(), NS_Tone9::kLabels + 1); // and the close bar
    // Bound at the unit: 28 controls on the 27 parameters (the type on two).
    auto onAParameter = [](const TMemProxy* p) {
        return p->element == elem::kEffect && p->param >= param::kEffect::kEffectParam1 &&
               p->param < param::kEffect::kEffectParam1 + NS_Tone9::kParameters && p->channel == kTone9Unit;
    };
    int bound = 0;
    for (const CDial* d : w->findChildren<CDial*>())
        bound += onAParameter(d) ? 1 : 0;
    for (const COnOffButton* b : w->findChildren<COnOffButton*>())
        bound += onAParameter(b) ? 1 : 0;
    EXPECT_EQ(bound, 28);
    EXPECT_EQ(w->form().GLabel[0]->palette().color(QPalette::WindowText), QColor(236, 236, 236));
    EXPECT_EQ(w->form().volumeDialG[0]->disabledImageIndex(), 51);
    EXPECT_EQ(w->form().volumeDialF[0]->channel, kTone9Unit);
}

// The low type decides band 1's gain, the high type band 6's: changed in memory after binding,
// and already held when the editor is bound.
TEST_F(Tone9Test, AFilterTypeAboveOneShowsItsBandGain) {
    startBare();
    struct Case {
        int parameter;
        int band;
    };
    for (const bool before : {false, true}) {
        for (const Case c : {Case{NS_Tone9::kLowTypeParameter, 0}, Case{NS_Tone9::kHighTypeParameter, 5}}) {
            for (const int type : {0, 1, 2, 3}) {
                SCOPED_TRACE(testing::Message() << "type " << type << " parameter " << c.parameter
                                                << (before ? " held before binding" : " changed after"));
                holdType(kTone9Unit, kTone9TypeCode);
                // From the other side of the rule, so that the change shows.
                setValue(c.parameter, type > 1 ? 0 : 3);
                if (before)
                    setValue(c.parameter, type);
                TONE9* w = tone9();
                ASSERT_TRUE(w);
                if (!before)
                    setValue(c.parameter, type);
                QCoreApplication::processEvents();
                EXPECT_EQ(w->form().volumeDialG[c.band]->isEnabled(), type > 1);
                EXPECT_EQ(w->form().GLabel[c.band]->isVisibleTo(w), type > 1);
                if (type > 1) {
                    // Shown again, the readout keeps the editor's colours.
                    CLabelDisplay* g = w->form().GLabel[c.band];
                    QImage face(g->size(), QImage::Format_ARGB32);
                    g->render(&face);
                    EXPECT_EQ(face.pixelColor(1, 1), QColor(59, 80, 94));
                }
                if (c.band == 0) {
                    EXPECT_EQ(w->form().VEQGraphBG->g1(), type > 1);
                }
                // The other band follows its own type only.
                EXPECT_TRUE(w->form().volumeDialG[2]->isEnabled());
            }
        }
    }
}

TEST_F(Tone9Test, AShortFlatClickPushesOneUndoStepOfTheWholeUnitAndFlattens) {
    startBare();
    TONE9* w = tone9();
    ASSERT_TRUE(w);
    moveEverything();
    const std::vector<int> before = allValues();
    const int undoBefore = undoCount();
    QTest::mouseClick(w->form().flatToggle, Qt::LeftButton);
    EXPECT_EQ(undoCount(), undoBefore + 1);
    EXPECT_FALSE(w->flatTimer()->isActive());
    for (int n : kGainParams)
        EXPECT_EQ(value(n), minOf(n) + (maxOf(n) - minOf(n)) / 2) << n;
    // The step restores all 27 values from before the press.
    api->MAPI_performUndoRedo(true);
    EXPECT_EQ(allValues(), before);
}

// A flat of a unit that is flat already changes nothing and leaves no step: Undo never spends a
// press on nothing.
TEST_F(Tone9Test, AFlatOfAFlatUnitLeavesNoStep) {
    startBare();
    TONE9* w = tone9();
    ASSERT_TRUE(w);
    moveEverything();
    QTest::mouseClick(w->form().flatToggle, Qt::LeftButton);
    const std::vector<int> flat = allValues();
    const int steps = undoCount();
    QTest::mouseClick(w->form().flatToggle, Qt::LeftButton);
    EXPECT_EQ(allValues(), flat);
    EXPECT_EQ(undoCount(), steps);
}

TEST_F(Tone9Test, AHeldFlatButtonResetsEveryParameterAtEachTickUntilReleased) {
    startBare();
    TONE9* w = tone9();
    ASSERT_TRUE(w);
    moveEverything();
    COnOffButton* flat = w->form().flatToggle;
    QTest::mousePress(flat, Qt::LeftButton);
    ASSERT_TRUE(w->flatTimer()->isActive());
    EXPECT_EQ(w->flatTimer()->interval(), NS_Tone9::kFlatTimerMs);
    EXPECT_FALSE(w->flatTimer()->isSingleShot());
    const int timerId = w->flatTimer()->timerId();
    for (int round = 0; round < 3; ++round) {
        moveEverything();
        tick(w);
        for (int n = 1; n <= NS_Tone9::kParameters; ++n)
            EXPECT_EQ(value(n), defaultOf(n)) << "round " << round << " parameter " << n;
    }
    // Another press while it runs leaves the timer as it is.
    w->startFlatSeq();
    EXPECT_EQ(w->flatTimer()->timerId(), timerId);
    QTest::mouseRelease(flat, Qt::LeftButton);
    EXPECT_FALSE(w->flatTimer()->isActive());
}

TEST_F(Tone9Test, APressEndedAwayFromTheButtonOrByHidingStopsTheResets) {
    startBare();
    for (const bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "hidden while held" : "released away from the button");
        TONE9* w = tone9();
        ASSERT_TRUE(w);
        COnOffButton* flat = w->form().flatToggle;
        // Not what the last step holds (an identical step replaces it).
        moveEverything();
        setValue(kGainParams[1], minOf(kGainParams[1]) + (hide ? 2 : 1));
        const int undoBefore = undoCount();
        QTest::mousePress(flat, Qt::LeftButton);
        ASSERT_TRUE(w->flatTimer()->isActive());
        if (hide) {
            w->hide();
        } else {
            const QPoint away(-30, -30);
            sendMove(flat, away);
            QTest::mouseRelease(flat, Qt::LeftButton, Qt::NoModifier, away);
        }
        EXPECT_FALSE(w->flatTimer()->isActive());
        // The press's undo step stays.
        EXPECT_EQ(undoCount(), undoBefore + 1);
    }
}

TEST_F(Tone9Test, TheCloseBarFoldsTheGraphAwayAndBack) {
    startBare();
    TONE9* w = tone9();
    ASSERT_TRUE(w);
    CHotspotLabel* bar = w->form().closeBarLabel;
    const QPoint inHotSpot(264, 10);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, inHotSpot);
    EXPECT_TRUE(w->closed());
    EXPECT_EQ(w->size(), QSize(530, 208));
    EXPECT_EQ(bar->y(), 188);
    EXPECT_FALSE(w->form().VEQGraphBG->isVisibleTo(w));
    EXPECT_FALSE(w->form().zoomInButton->isVisibleTo(w));
    EXPECT_EQ(w->form().backGround->height(), 208);
    // Outside the hot spot nothing happens.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    EXPECT_TRUE(w->closed());
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, inHotSpot);
    EXPECT_EQ(w->size(), QSize(530, 400));
    EXPECT_EQ(bar->y(), 380);
    EXPECT_TRUE(w->form().VEQGraphBG->isVisibleTo(w));
    EXPECT_TRUE(w->form().zoomOutButton->isVisibleTo(w));
    EXPECT_EQ(w->form().backGround->height(), 400);
}

TEST_F(Tone9Test, BothTypeButtonsShowTheOneTypeParameter) {
    startBare();
    TONE9* w = tone9();
    ASSERT_TRUE(w);
    const COnOffButton* lamp = w->form().driveCleanToggle;
    COnOffButton* type = w->form().typeToggle;
    auto same = [&] {
        const bool on = value(NS_Tone9::kParameters) == 1;
        EXPECT_EQ(lamp->isChecked(), on);
        EXPECT_EQ(type->isChecked(), on);
    };
    same();
    const int first = value(NS_Tone9::kParameters);
    QTest::mouseClick(type, Qt::LeftButton);
    EXPECT_EQ(value(NS_Tone9::kParameters), 1 - first);
    same();
    endPressedLook(type);
    QTest::mouseClick(type, Qt::LeftButton);
    EXPECT_EQ(value(NS_Tone9::kParameters), first);
    same();
    setValue(NS_Tone9::kParameters, 1 - first);
    QCoreApplication::processEvents();
    same();
}

TEST_F(Tone9Test, UnboundTheFlatButtonWritesNothingAndPushesNoStep) {
    startBare();
    TONE9* w = tone9(false);
    ASSERT_TRUE(w);
    const std::vector<int> before = allValues();
    const int undoBefore = undoCount();
    QTest::mouseClick(w->form().flatToggle, Qt::LeftButton);
    EXPECT_EQ(allValues(), before);
    EXPECT_EQ(undoCount(), undoBefore);
}

} // namespace
