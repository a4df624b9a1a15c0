// The KNEE41 forms' meter modes: GR at start, the VU modes re-addressing and binding the VU meter
// again at its own channel, Off and GR leaving its address, the stereo form driving both positions.
#include "AddOnEffectFixture.h"
#include "CPixmapMeter.h"
#include "CRadioButton.h"
#include "SSComp.h"
#include "SSCompSingle.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace addoneffecttest;

namespace {

// Checks how the meter mode buttons of the two KNEE41 forms switch between the gain reduction, VU
// and off pictures, and what that does to the VU meter's address. knee41Editor builds an editor to
// the stage a test needs, choose clicks a mode button and runs the events, and expectVU compares a
// meter's name, parameter, channel and binding. A VU mode gives the meter a new address and binds
// it again at the channel it had, so the results depend on whether the editor was bound before.
constexpr int kKnee41Unit = 3;

class Knee41Test : public AddOnEffectFixture {
protected:
    // The editor as the Effect Editor has it: initialised, shown and bound (or neither).
    template <class Form, class AddOn>
    Form* knee41Editor(int code, bool initialise = true, bool bind = true) {
        holdType(kKnee41Unit, code);
        AddOn* a = makeAddOn<AddOn>();
        // openEditorOf also hands over the interface, which a bare GP_create does not. Sub-id 1
        // selects unit 0 while the binding uses unit 3, so a channel taken from the wrong one of
        // the two would show.
        QWidget* w = initialise ? openEditorOf(a, 1) : a->GP_create(1, nullptr);
        // Deletes the editor of an earlier call, so a form pointer kept from that call must not be
        // used any more.
        owned.reset(w);
        w->show();
        if (bind)
            api->MAPI_assignServer(w, kKnee41Unit);
        QCoreApplication::processEvents();
        return dynamic_cast<Form*>(w);
    }
    static void choose(CRadioButton* b) {
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // Relies on the VU parameters being numbered in a row; n counts from 1, so n = 3 gives
    // kMeterVU1 + 2.
    static int meterParam(int n) { return param::kMeterEffect::kMeterVU1 + n - 1; }
    static void expectVU(const CPixmapMeter* m, int n, int channel) {
        EXPECT_EQ(m->namedAddress(), QStringLiteral("FEkMeterEffect/kMeterVU%1").arg(n));
        EXPECT_EQ(m->element, elem::kMeterEffect);
        EXPECT_EQ(m->param, meterParam(n));
        EXPECT_EQ(m->channel, channel);
        // A negative channel stands for a meter that is not bound.
        EXPECT_EQ(m->mConnected, channel >= 0);
    }
    void TearDown() override {
        // The editor has to go while its add-on still exists; the base TearDown releases the
        // add-ons.
        owned.reset();
        AddOnEffectFixture::TearDown();
    }
    std::unique_ptr<QWidget> owned;
};

TEST_F(Knee41Test, ANewWindowShowsBothGainReductionMeters) {
    startBare();
    SSComp* w = knee41Editor<SSComp, SSComp_AddOn>(kKnee41Code);
    ASSERT_TRUE(w);
    for (int c = 0; c < 2; ++c) {
        const Knee41MeterPosition& p = w->form().meters[c];
        EXPECT_TRUE(w->form().half[c].grRadio->isChecked());
        EXPECT_TRUE(p.gr->isVisibleTo(w));
        EXPECT_FALSE(p.vu->isVisibleTo(w));
        EXPECT_FALSE(p.off->isVisibleTo(w));
        EXPECT_EQ(p.gr->size(), QSize(127, 43));
    }
    EXPECT_EQ(w->size(), QSize(530, 400));
    // findChildren looks at all depths, so a widget added anywhere in the form changes this
    // number.
    EXPECT_EQ(w->findChildren<QWidget*>().size(), 40);
}

TEST_F(Knee41Test, VU20ThenVU10LeavesChannelOneOnMeterOneAndChannelTwoUntouched) {
    startBare();
    SSComp* w = knee41Editor<SSComp, SSComp_AddOn>(kKnee41Code);
    ASSERT_TRUE(w);
    const CPixmapMeter* second = w->form().meters[1].vu;
    // Noted before the clicks, to show that the first half's modes leave the second half's meter
    // alone.
    const QString secondAddress = second->namedAddress();
    const int secondParam = second->param;
    choose(w->form().half[0].push20Radio);
    expectVU(w->form().meters[0].vu, 3, kKnee41Unit);
    EXPECT_TRUE(w->form().meters[0].vu->isVisibleTo(w));
    EXPECT_FALSE(w->form().meters[0].gr->isVisibleTo(w));
    choose(w->form().half[0].push10Radio);
    expectVU(w->form().meters[0].vu, 1, kKnee41Unit);
    EXPECT_EQ(second->namedAddress(), secondAddress);
    EXPECT_EQ(second->param, secondParam);
    EXPECT_TRUE(w->form().half[1].grRadio->isChecked());
    EXPECT_TRUE(w->form().meters[1].gr->isVisibleTo(w));
}

TEST_F(Knee41Test, OffThenGRLeavesTheVUAddress) {
    startBare();
    SSComp* w = knee41Editor<SSComp, SSComp_AddOn>(kKnee41Code);
    ASSERT_TRUE(w);
    const Knee41MeterPosition& p = w->form().meters[1];
    const QString before = p.vu->namedAddress();
    const int beforeParam = p.vu->param;
    choose(w->form().half[1].offRadio);
    EXPECT_TRUE(p.off->isVisibleTo(w));
    EXPECT_FALSE(p.vu->isVisibleTo(w));
    EXPECT_FALSE(p.gr->isVisibleTo(w));
    choose(w->form().half[1].grRadio);
    EXPECT_TRUE(p.gr->isVisibleTo(w));
    EXPECT_FALSE(p.off->isVisibleTo(w));
    EXPECT_EQ(p.vu->namedAddress(), before);
    EXPECT_EQ(p.vu->param, beforeParam);
}

TEST_F(Knee41Test, TheStereoFormMovesBothPositionsAtOnce) {
    startBare();
    SSCompSingle* w = knee41Editor<SSCompSingle, SSCompSingle_AddOn>(kKnee41sCode);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->size(), QSize(530, 203));
    EXPECT_EQ(w->findChildren<QWidget*>().size(), 23);
    EXPECT_TRUE(w->form().left.gr->isVisibleTo(w));
    EXPECT_TRUE(w->form().right.gr->isVisibleTo(w));
    // One button serves both positions, and each gets a meter of its own: 3 on the left, 4 on the
    // right.
    choose(w->form().half.push20Radio);
    expectVU(w->form().left.vu, 3, kKnee41Unit);
    expectVU(w->form().right.vu, 4, kKnee41Unit);
    EXPECT_FALSE(w->form().left.gr->isVisibleTo(w));
    EXPECT_FALSE(w->form().right.off->isVisibleTo(w));
    choose(w->form().half.offRadio);
    EXPECT_TRUE(w->form().left.off->isVisibleTo(w));
    EXPECT_TRUE(w->form().right.off->isVisibleTo(w));
    EXPECT_FALSE(w->form().half.push20Radio->isChecked());
}

TEST_F(Knee41Test, AModeChosenBeforeBindingMakesNoBindingCall) {
    startBare();
    struct Case {
        bool initialise;
        const char* what;
    };
    // Without an interface; and with one but a meter the window never bound.
    for (const Case c : {Case{false, "no interface"}, Case{true, "never bound"}}) {
        SCOPED_TRACE(c.what);
        SSComp* w = knee41Editor<SSComp, SSComp_AddOn>(kKnee41Code, c.initialise, false);
        ASSERT_TRUE(w);
        choose(w->form().half[0].push20Radio);
        EXPECT_TRUE(w->form().meters[0].vu->isVisibleTo(w));
        EXPECT_EQ(w->form().meters[0].vu->namedAddress(), QStringLiteral("FEkMeterEffect/kMeterVU3"));
        EXPECT_FALSE(w->form().meters[0].vu->mConnected);
        // The new address is taken over, but the channel stays at -1 because there was no binding
        // to repeat.
        EXPECT_EQ(w->form().meters[0].vu->channel, -1);
    }
}

TEST_F(Knee41Test, ReopeningStartsInGR) {
    startBare();
    SSCompSingle* w = knee41Editor<SSCompSingle, SSCompSingle_AddOn>(kKnee41sCode);
    choose(w->form().half.push10Radio);
    EXPECT_TRUE(w->form().half.push10Radio->isChecked());
    // This makes a new add-on as well as a new editor, so a mode kept outside the editor would
    // show up here.
    SSCompSingle* again = knee41Editor<SSCompSingle, SSCompSingle_AddOn>(kKnee41sCode);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->form().half.grRadio->isChecked());
    EXPECT_TRUE(again->form().left.gr->isVisibleTo(again));
    EXPECT_FALSE(again->form().left.vu->isVisibleTo(again));
}

} // namespace
