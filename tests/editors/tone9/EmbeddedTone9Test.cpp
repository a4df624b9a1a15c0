// The TONE9 editor inside the Effect Editor, as the program runs it: embedded and bound to the
// unit, as it opens when chosen in the type list, its knobs and readouts, the window shots open and
// folded, and online the flat press reaching the console.
#include "CDial.h"
#include "CHotspotLabel.h"
#include "CLabelDisplay.h"
#include "COnOffButton.h"
#include "CPixmapMeter.h"
#include "EffectWindowFixture.h"
#include "KnobFaceChecks.h"
#include "Screenshot.h"
#include "SimulatedConsole.h"
#include "TONE9.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace effecttest;

class EmbeddedTone9Test : public EffectWindowFixture {
protected:
    void startWithTone9(bool withConsole) {
        Options options;
        options.addOns = QStringList{QStringLiteral("MasterAddOn"), QStringLiteral("EFFECTAddOn"),
                                     QStringLiteral("TONE9_AddOn")};
        options.console = withConsole;
        start(options);
    }
    static short tone9Param(int n) { return static_cast<short>(param::kEffect::kEffectParam1 + n - 1); }
};

TEST_F(EmbeddedTone9Test, TheUnitsEditorIsEmbeddedBoundAndShotOpenAndFolded) {
    startWithTone9(false);
    const int unit = 1;
    set(elem::kEffect, param::kEffect::kEffectUtility, unit, 1);
    setType(unit, kTone9Code);
    auto* w = openEffect(unit + 1, unit);
    ASSERT_TRUE(w);
    auto* editor = dynamic_cast<TONE9*>(w->embeddedEditor());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->parentWidget(), w->form().addonPage);
    EXPECT_TRUE(editor->isVisibleTo(w));
    EXPECT_EQ(editor->form().volumeDialG[2]->channel, unit);
    EXPECT_EQ(editor->form().LevelMeterL->channel, unit);
    // The labels are filled once bound.
    EXPECT_FALSE(editor->form().FLabel[2]->text().isEmpty());
    EXPECT_FALSE(K9Screenshot::save(w, QStringLiteral("effect_editor_embedded_tone9")).isEmpty());
    QTest::mouseClick(editor->form().closeBarLabel, Qt::LeftButton, Qt::NoModifier, QPoint(264, 10));
    EXPECT_EQ(editor->size(), QSize(530, 208));
    EXPECT_FALSE(K9Screenshot::save(w, QStringLiteral("effect_editor_embedded_tone9_closed")).isEmpty());
}

// Chosen in the type list, the equaliser starts flat: its bands at their own frequencies, shelves at
// both ends whose gains show, and input and output at 0 dB.
TEST_F(EmbeddedTone9Test, ChosenInTheTypeListItOpensFlatWithEveryReadoutShown) {
    startWithTone9(false);
    const int unit = 3;
    set(elem::kEffect, param::kEffect::kEffectUtility, unit, 1);
    setType(unit, kReverbHallCode);
    auto* w = openEffect(unit + 1, unit);
    ASSERT_TRUE(w);
    w->handle_popupTypeChange(kTone9Index);
    ASSERT_TRUE(waitForRefresh(w));
    ASSERT_EQ(typeOf(unit), kTone9Code);
    auto* editor = dynamic_cast<TONE9*>(w->embeddedEditor());
    ASSERT_TRUE(editor);
    const Ui_TONE9& u = editor->form();
    const char* const frequencies[NS_Tone9::kBands] = {"100 Hz", "200 Hz",  "400 Hz",
                                                       "800 Hz", "1.60kHz", "3.15kHz"};
    for (int b = 0; b < NS_Tone9::kBands; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(u.FLabel[b]->text(), QString::fromLatin1(frequencies[b]));
        EXPECT_TRUE(u.volumeDialG[b]->isEnabled());
        EXPECT_TRUE(u.GLabel[b]->isVisibleTo(editor));
        EXPECT_EQ(u.GLabel[b]->text(), QStringLiteral("0dB"));
        EXPECT_TRUE(u.swToggle[b]->isChecked());
    }
    for (const CLabelDisplay* q : u.qLabel)
        EXPECT_EQ(q->text(), QStringLiteral("1.00")) << q->objectName().toStdString();
    EXPECT_EQ(u.volInLabel->text(), QStringLiteral("0.00dB"));
    EXPECT_EQ(u.volOutLabel->text(), QStringLiteral("0.00dB"));
    EXPECT_FALSE(K9Screenshot::save(w, QStringLiteral("effect_editor_embedded_tone9_chosen")).isEmpty());
    expectKnobsFollowTheirValues(editor);
}

TEST_F(EmbeddedTone9Test, OnlineTheFlatPressSendsTheUnitsBandGains) {
    startWithTone9(true);
    goOnlineSameModel();
    const short unit = 0;
    // The console's own memory holds the type too, so that it reads the gains in its ranges.
    for (const auto& [p, v] : {std::pair<short, int>{param::kEffect::kEffectUtility, 1},
                               std::pair<short, int>{param::kEffect::kEffectType, kTone9Code}}) {
        console->setValue(elem::kEffect, p, unit, v);
        console->sendParamChange(elem::kEffect, p, unit, v);
    }
    ASSERT_TRUE(editorstest::waitUntil([&] { return typeOf(unit) == kTone9Code; }));
    auto* w = openEffect(1, unit);
    ASSERT_TRUE(w);
    auto* editor = dynamic_cast<TONE9*>(w->embeddedEditor());
    ASSERT_TRUE(editor);
    // Every band's gain away from the middle, by the console.
    const int gains[] = {3, 7, 11, 15, 19, 23};
    for (int n : gains) {
        const int top = api->MAPI_getIndParamMax(elem::kEffect, tone9Param(n), unit, nullptr);
        console->setValue(elem::kEffect, tone9Param(n), unit, top);
        console->sendParamChange(elem::kEffect, tone9Param(n), unit, top);
    }
    ASSERT_TRUE(editorstest::waitUntil([&] {
        return get(elem::kEffect, tone9Param(23), unit) ==
               api->MAPI_getIndParamMax(elem::kEffect, tone9Param(23), unit, nullptr);
    }));
    QTest::mouseClick(editor->form().flatToggle, Qt::LeftButton);
    for (int n : gains) {
        const int lo = api->MAPI_getIndParamMin(elem::kEffect, tone9Param(n), unit, nullptr);
        const int hi = api->MAPI_getIndParamMax(elem::kEffect, tone9Param(n), unit, nullptr);
        EXPECT_TRUE(consoleHolds(elem::kEffect, tone9Param(n), unit, lo + (hi - lo) / 2)) << n;
    }
}

} // namespace
