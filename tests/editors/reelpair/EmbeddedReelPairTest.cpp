// The ReelPair editor inside the Effect Editor, as the program runs it: embedded, bound to the
// unit with its meters, and the window shots with the record switch off and on.
#include "COnOffButton.h"
#include "CPixmapMeter.h"
#include "CPixmapSwitcher.h"
#include "EffectWindowFixture.h"
#include "ReelPair.h"
#include "Screenshot.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace effecttest;

constexpr int kReelPairCode = 57;

class EmbeddedReelPairTest : public EffectWindowFixture {};

TEST_F(EmbeddedReelPairTest, TheUnitsEditorIsEmbeddedBoundAndShotWithTheRecordSwitchOffAndOn) {
    Options options;
    options.addOns = QStringList{QStringLiteral("MasterAddOn"), QStringLiteral("EFFECTAddOn"),
                                 QStringLiteral("ReelPair_AddOn")};
    options.console = false;
    start(options);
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

} // namespace
