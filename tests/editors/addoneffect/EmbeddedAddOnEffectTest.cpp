// The compressor editors inside the Effect Editor, as the program runs them: the unit's type picks
// the editor, which the window binds to the unit, with knobs whose pointers and readouts follow their
// values; the console changing the type replaces it; a knee press reaches the console; and the
// window shots.
#include "COnOffButton.h"
#include "CPixmapMeter.h"
#include "CRadioButton.h"
#include "DBX.h"
#include "DBXS.h"
#include "EffectWindowFixture.h"
#include "KnobFaceChecks.h"
#include "SSComp.h"
#include "SSCompSingle.h"
#include "Screenshot.h"
#include "SimulatedConsole.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace effecttest;

// Runs the compressor editors inside the Effect Editor window instead of on their own. One test
// sets the types straight into memory, opens a window for each and checks the embedded editor's
// size, unit, parent, meters and knobs. The other works against the simulated console: it sends a
// type, waits until it has arrived, opens the window, presses the knee button and then changes the
// type to see the editor swapped. The type has to be held before a window opens, since it picks
// the editor.
constexpr int kKnee41TypeCode = 52;
constexpr int kKnee41sTypeCode = 53;
constexpr int kKnee43TypeCode = 54;
constexpr int kKnee43sTypeCode = 55;

class EmbeddedAddOnEffectTest : public EffectWindowFixture {
protected:
    void startWithCompressors(bool withConsole) {
        Options options;
        options.addOns = QStringList{QStringLiteral("MasterAddOn"),  QStringLiteral("EFFECTAddOn"),
                                     QStringLiteral("DBX_AddOn"),    QStringLiteral("DBXS_AddOn"),
                                     QStringLiteral("SSComp_AddOn"), QStringLiteral("SSCompSingle_AddOn")};
        options.console = withConsole;
        start(options);
    }
    // Utility 1 goes in before the type, because an editor closes on utility 0 even when the type
    // is its own.
    void holdUnitType(int unit, int code) {
        set(elem::kEffect, param::kEffect::kEffectUtility, static_cast<short>(unit), 1);
        setType(unit, code);
    }
};

TEST_F(EmbeddedAddOnEffectTest, EachCompressorTypeEmbedsItsEditorBoundToTheUnit) {
    startWithCompressors(false);
    struct Case {
        int code;
        const char* shot;
        QSize size;
    };
    const Case cases[] = {
        {kKnee43TypeCode, "effect_editor_embedded_knee43", QSize(530, 120)},
        {kKnee43sTypeCode, "effect_editor_embedded_knee43s", QSize(530, 60)},
        {kKnee41TypeCode, "effect_editor_embedded_knee41", QSize(530, 400)},
        {kKnee41sTypeCode, "effect_editor_embedded_knee41s", QSize(530, 203)},
    };
    for (int unit = 0; unit < 4; ++unit) {
        // Each type gets a unit of its own, so the windows opened earlier keep theirs: KNEE41, at
        // index 2, goes to unit 2 and its title reads Unit 3.
        const Case& c = cases[unit];
        SCOPED_TRACE(c.shot);
        holdUnitType(unit, c.code);
        auto* w = openEffect(unit + 1, unit);
        ASSERT_TRUE(w);
        auto* editor = dynamic_cast<AddOnEffectForm*>(w->embeddedEditor());
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->size(), c.size);
        EXPECT_EQ(editor->unit(), unit);
        EXPECT_EQ(editor->effectTypeIndex(), c.code);
        EXPECT_TRUE(editor->windowTitle().endsWith(QStringLiteral("[Unit %1] [Locked]").arg(unit + 1)));
        EXPECT_EQ(editor->parentWidget(), w->form().addonPage);
        EXPECT_TRUE(editor->isVisibleTo(w));
        // Bound at the unit: its meters too.
        for (CPixmapMeter* m : editor->findChildren<CPixmapMeter*>())
            if (!m->namedAddress().isEmpty()) {
                // A meter without a named address has nothing to be bound to, so its channel is
                // left out of the check.
                EXPECT_EQ(m->channel, unit) << m->objectName().toStdString();
            }
        EXPECT_FALSE(K9Screenshot::save(w, QString::fromLatin1(c.shot)).isEmpty());
        // Every knob turns its pointer and its readout with its value (the release times too).
        expectKnobsFollowTheirValues(editor);
        if (auto* twin = dynamic_cast<SSComp*>(editor)) {
            QTest::mouseClick(twin->form().half[1].push20Radio, Qt::LeftButton);
            QCoreApplication::processEvents();
            // On the second half VU20 reads meter 4, where the first half would read meter 3.
            EXPECT_EQ(twin->form().meters[1].vu->param, param::kMeterEffect::kMeterVU4);
            EXPECT_EQ(twin->form().meters[1].vu->channel, unit);
            EXPECT_FALSE(
                K9Screenshot::save(w, QStringLiteral("effect_editor_embedded_knee41_vu20")).isEmpty());
        }
    }
}

TEST_F(EmbeddedAddOnEffectTest, OnlineTheConsoleChangingTheTypeReplacesTheEditor) {
    startWithCompressors(true);
    goOnlineSameModel();
    // The console sets the unit to KNEE43S.
    console->sendParamChange(elem::kEffect, param::kEffect::kEffectUtility, 0, 1);
    console->sendParamChange(elem::kEffect, param::kEffect::kEffectType, 0, kKnee43sTypeCode);
    ASSERT_TRUE(editorstest::waitUntil([&] { return typeOf(0) == kKnee43sTypeCode; }));
    ASSERT_EQ(typeOf(0), kKnee43sTypeCode);
    auto* w = openEffect(1, 0);
    ASSERT_TRUE(w);
    // Guarded, so that it turns null when the window deletes this editor; the last wait depends on
    // that.
    QPointer<QWidget> knee43s = w->embeddedEditor();
    ASSERT_TRUE(dynamic_cast<DBXS*>(knee43s.data()));

    // A knee press sends one change of the unit's second effect parameter.
    auto* form = dynamic_cast<DBXS*>(knee43s.data());
    const int before = get(elem::kEffect, param::kEffect::kEffectParam2, 0);
    console->clearReceived();
    QTest::mouseClick(form->form().row.kneeButton, Qt::LeftButton);
    // The button steps through 0, 1 and 2 and then starts over: a value of 2 gives (2 + 1) % 3 =
    // 0.
    const int knee = (before + 1) % 3;
    ASSERT_TRUE(consoleHolds(elem::kEffect, param::kEffect::kEffectParam2, 0, knee));
    // Waits for late messages too, so that a change sent twice would be counted as 2. Clearing the
    // record before the press keeps earlier traffic out of the count.
    console->waitUntilIdle();
    const QByteArray change = k9::console::SimulatedConsole::paramChange(
        console->device(), elem::kEffect, param::kEffect::kEffectParam2, 0, knee);
    EXPECT_EQ(console->received().count(change), 1);

    console->sendParamChange(elem::kEffect, param::kEffect::kEffectType, 0, kKnee41TypeCode);
    ASSERT_TRUE(
        editorstest::waitUntil([&] { return !knee43s && dynamic_cast<SSComp*>(w->embeddedEditor()); }));
    EXPECT_TRUE(w->embeddedEditor()->isVisibleTo(w));
}

} // namespace
