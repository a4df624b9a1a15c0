// The ReelPair editor inside the Effect Editor, as the program runs it: embedded, bound to the
// unit with its meters, its knobs and readouts as it opens when chosen in the type list, the
// window shots with the record switch off and on, and its switches through an editor file.
#include "CLabelDisplay.h"
#include "COnOffButton.h"
#include "CPixmapMeter.h"
#include "CPixmapSwitcher.h"
#include "EffectWindowFixture.h"
#include "KnobFaceChecks.h"
#include "ReelPair.h"
#include "Screenshot.h"
#include "ToralIMemAPIQObject.h"

#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace effecttest;

constexpr int kReelPairCode = 57;
constexpr int kReelPairIndex = 53;

class EmbeddedReelPairTest : public EffectWindowFixture {
protected:
    void startWithReelPair() {
        Options options;
        options.addOns = QStringList{QStringLiteral("MasterAddOn"), QStringLiteral("EFFECTAddOn"),
                                     QStringLiteral("ReelPair_AddOn")};
        options.console = false;
        start(options);
    }
    // The tape deck embedded in the open Effect Editor window of a unit, once it has settled.
    ReelPair* embeddedFor(int unit) {
        ReelPair* found = nullptr;
        editorstest::waitUntil([&] {
            found = nullptr;
            for (QMdiSubWindow* sub : area->subWindowList())
                if (auto* w = dynamic_cast<EFFECTIEditorExtensions*>(sub->widget());
                    w && w->pendingUnitChanges() == 0 && w->unit() == unit)
                    found = dynamic_cast<ReelPair*>(w->embeddedEditor());
            return found != nullptr;
        });
        return found;
    }
};

TEST_F(EmbeddedReelPairTest, TheUnitsEditorIsEmbeddedBoundAndShotWithTheRecordSwitchOffAndOn) {
    startWithReelPair();
    const int unit = 2;
    set(elem::kEffect, param::kEffect::kEffectUtility, unit, 1);
    setType(unit, kReelPairCode);
    set(elem::kEffect, param::kEffect::kEffectParam1, unit, 2);
    auto* w = openEffect(unit + 1, unit);
    ASSERT_TRUE(w);
    auto* editor = dynamic_cast<ReelPair*>(w->embeddedEditor());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->parentWidget(), w->form().addonPage);
    EXPECT_TRUE(editor->windowTitle().endsWith(QStringLiteral("[Unit %1] [Locked]").arg(unit + 1)));
    EXPECT_EQ(editor->form().leftPixmapSwitcher->getCurrentImageID(), 2);
    for (CPixmapMeter* m : {editor->form().VuMeter1, editor->form().LevelMeter1})
        EXPECT_EQ(m->channel, unit) << m->objectName().toStdString();
    EXPECT_FALSE(K9Screenshot::save(w, QStringLiteral("effect_editor_embedded_reelpair")).isEmpty());
    QTest::mouseClick(editor->form().recordToggleControl, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->recordView(), 1);
    EXPECT_EQ(editor->form().LevelMeter1->param, param::kMeterEffect::kMeterVU5);
    EXPECT_EQ(editor->form().LevelMeter1->channel, unit);
    EXPECT_FALSE(K9Screenshot::save(w, QStringLiteral("effect_editor_embedded_reelpair_record")).isEmpty());
}

// Chosen in the type list, both machines read their levels, tone and bias, and every knob turns
// its pointer and its readout with its value.
TEST_F(EmbeddedReelPairTest, ChosenInTheTypeListEveryKnobReadsAndTurnsWithItsValue) {
    startWithReelPair();
    const int unit = 1;
    set(elem::kEffect, param::kEffect::kEffectUtility, unit, 1);
    setType(unit, kReverbHallCode);
    auto* w = openEffect(unit + 1, unit);
    ASSERT_TRUE(w);
    w->handle_popupTypeChange(kReelPairIndex);
    ASSERT_TRUE(waitForRefresh(w));
    ASSERT_EQ(typeOf(unit), kReelPairCode);
    auto* editor = dynamic_cast<ReelPair*>(w->embeddedEditor());
    ASSERT_TRUE(editor);
    const Ui_ReelPair& u = editor->form();
    struct Case {
        const CLabelDisplay* label;
        const char* text;
    } cases[] = {
        {u.lHighDisplay_2_2, "0.0"},         // REC LEVEL
        {u.lHighDisplay, "0"},               // RECORD HIGH
        {u.lHighDisplay_2, "0.0"},           // BIAS
        {u.lHighDisplay_2_2_2_2_2_2, "0.0"}, // REPR LEVEL
        {u.lHighDisplay_2_2_2_2_2, "0"},     // REPRODUCE HIGH
        {u.lHighDisplay_2_2_2_2, "0"},       // REPRODUCE LOW
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.label->text(), QString::fromLatin1(c.text)) << c.label->objectName().toStdString();
    expectKnobsFollowTheirValues(editor);
}

// VU ADJ and REC of the fourth unit (rack 8): VU ADJ turned on in one window shows in another
// window of the unit, and both come back from Save Session As, New and Open of an editor file, in
// the editor built again for the opened session.
TEST_F(EmbeddedReelPairTest, VUAdjustAndRecordComeBackFromAnEditorFile) {
    startWithReelPair();
    const int unit = 3;
    set(elem::kEffect, param::kEffect::kEffectUtility, unit, 1);
    setType(unit, kReelPairCode);
    auto* w = openEffect(unit + 1, unit);
    ASSERT_TRUE(w);
    auto* editor = dynamic_cast<ReelPair*>(w->embeddedEditor());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->form().vuAdjustToggle->toolTip(),
              QStringLiteral("VU ADJ is kept in editor files (.TKD), not in console files (.K9R)."));
    QTest::mouseClick(editor->form().vuAdjustToggle, Qt::LeftButton);
    QTest::mouseClick(editor->form().recordToggleControl, Qt::LeftButton);
    ASSERT_TRUE(editor->vuAdjustMode());
    auto* other = openEffect(unit + 2, unit);
    ASSERT_TRUE(other);
    auto* second = dynamic_cast<ReelPair*>(other->embeddedEditor());
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->vuAdjustMode()) << "another window of the unit";

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("rack 8.TKD"));
    auto* document = dynamic_cast<ToralIMemAPIQObject*>(api->MAPI_qself());
    ASSERT_TRUE(document);
    ui.saveAnswers.push_back({path, QString()});
    ASSERT_EQ(document->DSL_saveAs(nullptr, 0), 0);
    document->DSL_newSession();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ui.openAnswers.push_back({path, QString()});
    ASSERT_EQ(document->DSL_load(nullptr, 0), 0);
    // As the session commands do once the file is read.
    server->UI_triggerSavedUILoading(false);
    ReelPair* again = embeddedFor(unit);
    ASSERT_TRUE(again);
    const Ui_ReelPair& u = again->form();
    EXPECT_TRUE(again->vuAdjustMode());
    EXPECT_TRUE(u.vuAdjustToggle->isChecked());
    EXPECT_FALSE(u.vuAdjustDial->isHidden());
    EXPECT_TRUE(u.VuMeter2->isHidden());
    EXPECT_EQ(again->recordView(), 1);
    EXPECT_TRUE(u.recordToggleControl->isChecked());
}

} // namespace
