// The KNEE43 forms bound by a small harness: the knee buttons step their channel's knee, the link
// buttons toggle the common link, nothing is written before binding, and the labels' texts.
#include "AddOnEffectFixture.h"
#include "CDial.h"
#include "CLabelDisplay.h"
#include "COnOffButton.h"
#include "DBX.h"
#include "DBXS.h"
#include "StateDisplayWidget.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace addoneffecttest;

namespace {

constexpr int kKnee43Unit = 2;

// Each test opens its editor through knee43Editor, which keeps the widget in owned, so a test
// holds only a borrowed pointer.
class Knee43Test : public AddOnEffectFixture {
protected:
    // The editor of the add-on, as the Effect Editor would have it, bound to the unit (or not).
    template <class Form, class AddOn> Form* knee43Editor(int code, bool bind = true) {
        holdType(kKnee43Unit, code);
        QWidget* w = openEditorOf(makeAddOn<AddOn>(), 1);
        // Taking ownership here also deletes the editor of an earlier call, so pointers and
        // references into that one end with the next call.
        owned.reset(w);
        w->show();
        if (bind)
            api->MAPI_assignServer(w, kKnee43Unit);
        QCoreApplication::processEvents();
        // Gives null when the add-on opened a widget of another class; owned still holds and
        // deletes that widget.
        return dynamic_cast<Form*>(w);
    }
    int param(int n) {
        // n counts from one, so n = 1 reads kEffectParam1 itself and n = 13 the id twelve above
        // it; this relies on the parameter ids being consecutive.
        return get(elem::kEffect, static_cast<short>(param::kEffect::kEffectParam1 + n - 1), kKnee43Unit);
    }
    void setParam(int n, int value) {
        set(elem::kEffect, static_cast<short>(param::kEffect::kEffectParam1 + n - 1), kKnee43Unit, value);
    }
    // A click, then the end of the button's pressed look, which holds off presses until then.
    static void press(COnOffButton* b) {
        QTest::mouseClick(b, Qt::LeftButton);
        b->clickDelayDone();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        // The editor has to go before the base tears down what it was opened on; left to the
        // member's destructor, it would outlive that TearDown.
        owned.reset();
        AddOnEffectFixture::TearDown();
    }
    std::unique_ptr<QWidget> owned;
};

TEST_F(Knee43Test, KneePressesStepTheirChannelOnly) {
    startBare();
    DBX* w = knee43Editor<DBX, DBX_AddOn>(kKnee43Code);
    ASSERT_TRUE(w);
    struct Case {
        int row;
        int knee;
        int other;
    };
    // Row 0 steps parameter 2 and row 1 parameter 8; the other one is preset to 1, so a press
    // reaching the wrong channel shows as a change from 1.
    for (const Case c : {Case{0, 2, 8}, Case{1, 8, 2}}) {
        setParam(c.knee, 0);
        setParam(c.other, 1);
        // Starting from 0, the third press wraps from 2 to 0 and the fourth shows that stepping
        // goes on after the wrap.
        for (int expected : {1, 2, 0, 1}) {
            press(w->form().row[c.row].kneeButton);
            EXPECT_EQ(param(c.knee), expected) << "row " << c.row;
            EXPECT_EQ(w->form().row[c.row].kneeDisplay->value(), expected);
            EXPECT_EQ(param(c.other), 1);
        }
    }
    EXPECT_EQ(DBX::nextKnee(2), 0);
}

TEST_F(Knee43Test, TheStereoKneeStepsParameterTwo) {
    startBare();
    DBXS* w = knee43Editor<DBXS, DBXS_AddOn>(kKnee43sCode);
    ASSERT_TRUE(w);
    // Starting at the last knee makes the first press test the wrap and the second an ordinary
    // step.
    setParam(2, 2);
    press(w->form().row.kneeButton);
    EXPECT_EQ(param(2), 0);
    press(w->form().row.kneeButton);
    EXPECT_EQ(param(2), 1);
}

TEST_F(Knee43Test, EitherLinkButtonInvertsTheLinkOnceAndBothLampsFollow) {
    startBare();
    DBX* w = knee43Editor<DBX, DBX_AddOn>(kKnee43Code);
    ASSERT_TRUE(w);
    setParam(13, 0);
    QCoreApplication::processEvents();
    for (int i = 0; i < 4; ++i) {
        // The parity of i picks both button and result: button 0 turns the link on at i = 0 and 2,
        // button 1 turns it off at 1 and 3. A press that toggled twice would leave the old value
        // and fail.
        const int expected = i % 2 == 0 ? 1 : 0;
        press(w->form().linkButton[i % 2]);
        EXPECT_EQ(param(13), expected) << i;
        EXPECT_EQ(w->form().linkLED[0]->value(), expected);
        EXPECT_EQ(w->form().linkLED[1]->value(), expected);
    }
}

TEST_F(Knee43Test, PressesBeforeBindingWriteNothing) {
    startBare();
    DBX* w = knee43Editor<DBX, DBX_AddOn>(kKnee43Code, false);
    ASSERT_TRUE(w);
    // These values differ from what a press would write: a knee would go from 1 to 2, the link
    // from 0 to 1.
    setParam(2, 1);
    setParam(8, 1);
    setParam(13, 0);
    press(w->form().row[0].kneeButton);
    press(w->form().row[1].kneeButton);
    press(w->form().linkButton[0]);
    EXPECT_EQ(param(2), 1);
    EXPECT_EQ(param(8), 1);
    EXPECT_EQ(param(13), 0);
}

TEST_F(Knee43Test, RatioLabelsKeepTheUnitTheOthersDropIt) {
    startBare();
    DBX* w = knee43Editor<DBX, DBX_AddOn>(kKnee43Code, false);
    ASSERT_TRUE(w);
    const Ui_Knee43Row& r = w->form().row[1];
    // Emitting the dial's signal directly tests the label's text handling without moving a dial.
    emit r.ratioDial->textualValueChange(QStringLiteral("4.0:1"));
    emit r.thresholdDial->textualValueChange(QStringLiteral("-20.0dB"));
    emit r.attackDial->textualValueChange(QStringLiteral("15ms"));
    EXPECT_EQ(r.ratioLabel->text(), QStringLiteral("4.0:1"));
    EXPECT_EQ(r.thresholdLabel->text(), QStringLiteral("-20.0"));
    EXPECT_EQ(r.attackLabel->text(), QStringLiteral("15"));
    EXPECT_EQ(w->size(), QSize(530, 120));
    EXPECT_EQ(w->objectName(), QStringLiteral("KNEE43"));
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Knee43 [Unit 1] [Locked]")));
    // This call deletes the first editor, so w and r must not be used from here on.
    DBXS* s = knee43Editor<DBXS, DBXS_AddOn>(kKnee43sCode, false);
    EXPECT_EQ(s->size(), QSize(530, 60));
    // findChildren searches recursively, so nested widgets count towards the 16.
    EXPECT_EQ(s->findChildren<QWidget*>().size(), 16);
}

} // namespace
