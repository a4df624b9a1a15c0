// The ReelPair editor over the real memory interface: machine types restyling a section and the
// meters, the record switch regrouping them, the local VU adjust mode, the reels following the
// tape switches, the stored machines applied at the binding, and the reels paused while hidden.
#include "ReelPair.h"
#include "AddOnEffectFixture.h"
#include "CDial.h"
#include "CLabelDisplay.h"
#include "CMovieWidget.h"
#include "COnOffButton.h"
#include "CPixmapMeter.h"
#include "CPixmapSwitcher.h"
#include "CPullDownMenu.h"
#include "PixmapUtilities.h"
#include "ToralIMemAPIQObject.h"

#include <QMovie>
#include <QTest>

#include <gtest/gtest.h>

using namespace addoneffecttest;

namespace {

constexpr int kReelPairTypeCode = 57;
// Serves as the channel of the effect parameters, of the backup parameters and of the bound meters
// alike.
constexpr int kReelPairUnit = 3;
// Machines 0 and 1 write their readouts in red, machines 2 and 3 in white.
const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);

// Opens the editor by itself, without the Effect Editor around it, and drives it from both sides:
// through its controls, and through the unit's parameters in memory.
class ReelPairTest : public AddOnEffectFixture {
protected:
    // The editor as the Effect Editor has it: post-initialised, shown and bound to the unit.
    ReelPair* reelPair(bool initialise = true, bool bind = true) {
        holdType(kReelPairUnit, kReelPairTypeCode);
        AddOnEffectAddOn* a = makeAddOn<ReelPair_AddOn>();
        // Without initialise the widget comes straight from the add-on and skips the
        // post-initialisation. Together with bind = false this gives an editor that has no memory
        // interface.
        QWidget* w = initialise ? openEditorOf(a, 1) : a->GP_create(1, nullptr);
        owned.reset(w);
        w->show();
        // Binding comes after the show; the events are then run so that the stored values have
        // reached the controls before a test looks at them.
        if (bind)
            api->MAPI_assignServer(w, kReelPairUnit);
        QCoreApplication::processEvents();
        return dynamic_cast<ReelPair*>(w);
    }
    // Parameters are counted from 1, so reelParam(5) is kEffectParam1 + 4. The tests use 1 for the
    // machine of the record section, 5 for that of the reproduce section, 9 for the tape speed and
    // 10 for the tape kind.
    static short reelParam(int n) { return static_cast<short>(param::kEffect::kEffectParam1 + n - 1); }
    void setReel(int n, int v) { set(elem::kEffect, reelParam(n), kReelPairUnit, v); }
    static QColor textOf(const CLabelDisplay* l) { return l->palette().color(QPalette::WindowText); }
    // QPixmap has no comparison by content, so both sides are turned into images first.
    static bool sameImage(const QPixmap& shown, const QString& path) {
        return shown.toImage() == NS_Utilities::loadPixmap(path).toImage();
    }
    static void click(QAbstractButton* b) {
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // The two level meters take neighbouring channels: first = 3 expects kMeterVU3 and kMeterVU4,
    // first = 5 expects kMeterVU5 and kMeterVU6.
    static void expectLevelMeters(const ReelPair* w, int first) {
        EXPECT_EQ(w->form().LevelMeter1->namedAddress(),
                  QStringLiteral("FEkMeterEffect/kMeterVU%1").arg(first));
        EXPECT_EQ(w->form().LevelMeter2->namedAddress(),
                  QStringLiteral("FEkMeterEffect/kMeterVU%1").arg(first + 1));
    }
    void TearDown() override {
        // Destroys the editor while the interface it is bound to still exists.
        owned.reset();
        AddOnEffectFixture::TearDown();
    }
    std::unique_ptr<QWidget> owned;
};

TEST_F(ReelPairTest, TheFormHasItsSizeControlsAndStartingState) {
    startBare();
    ReelPair* w = reelPair();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->size(), QSize(530, 270));
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("ReelPair")));
    EXPECT_EQ(w->findChildren<CDial*>().size(), 7);
    EXPECT_EQ(w->findChildren<CLabelDisplay*>().size(), 7);
    EXPECT_EQ(w->form().leftPixmapSwitcher->size(), QSize(318, 177));
    EXPECT_EQ(w->form().rightPixmapSwitcher->geometry(), QRect(343, 23, 164, 177));
    // The adjust dial and the second VU meter are never shown together, and the editor starts with
    // the meter. isVisibleTo(w) asks about the control's own state within the editor, whether or
    // not the window itself is on screen.
    EXPECT_FALSE(w->vuAdjustMode());
    EXPECT_FALSE(w->form().vuAdjustDial->isVisibleTo(w));
    EXPECT_TRUE(w->form().VuMeter2->isVisibleTo(w));
    EXPECT_EQ(w->form().VuMeter1->channel, kReelPairUnit);
    EXPECT_EQ(w->form().LevelMeter1->size(), QSize(119, 7));
}

TEST_F(ReelPairTest, Swiss85InTheRecordSectionRestylesItAndTheMeters) {
    startBare();
    ReelPair* w = reelPair();
    ASSERT_TRUE(w);
    // Acts as a choice of entry 2 in the record section's menu. The choice has to reach parameter
    // 1 and come back as the new look.
    w->form().leftPullDownMenu->changedTheMenu(2);
    QCoreApplication::processEvents();
    const Ui_ReelPair& u = w->form();
    EXPECT_EQ(get(elem::kEffect, reelParam(1), kReelPairUnit), 2);
    EXPECT_EQ(w->leftMachine(), 2);
    EXPECT_EQ(u.leftPixmapSwitcher->getCurrentImageID(), 2);
    for (const CDial* d : {u.farLeftDial, u.leftTopDial, u.bottomLeftDial, u.vuAdjustDial})
        EXPECT_EQ(d->currentImage(), 2) << d->objectName().toStdString();
    // The reproduce section keeps its own machine: its dial stays on image 1 and its readout
    // further down stays red.
    EXPECT_EQ(u.farRightDial->currentImage(), 1);
    for (const CLabelDisplay* l :
         {u.lHighDisplay, u.lHighDisplay_2, u.lHighDisplay_2_2, u.lHighDisplay_2_2_2})
        EXPECT_EQ(textOf(l), kWhite) << l->objectName().toStdString();
    EXPECT_EQ(textOf(u.lHighDisplay_2_2_2_2), kRed);
    // The image files count from 1 and the machines from 0, so machine 2 uses the files ending in
    // _3.
    EXPECT_TRUE(sameImage(u.VuMeter1->combinedImage(), QStringLiteral(":/img/k9rx_rlpr_RPVuMeter1_3.png")));
    EXPECT_TRUE(sameImage(u.VuMeter2->combinedImage(), QStringLiteral(":/img/k9rx_rlpr_RPVuMeter2_3.png")));
    EXPECT_EQ(u.LevelMeter1->category(), 2);
    EXPECT_EQ(u.LevelMeter2->category(), 2);
    EXPECT_EQ(u.MakeUpToggle->currentImage(), 2);
}

TEST_F(ReelPairTest, MachineTypesColourTheirSectionsTexts) {
    struct Case {
        int machine;
        QColor colour;
    };
    startBare();
    ReelPair* w = reelPair();
    ASSERT_TRUE(w);
    // Each machine is checked twice, in the colour function alone and in the reproduce section
    // after parameter 5 has been written. The step from 1 to 2 is where red turns to white.
    for (const Case& c : {Case{0, kRed}, Case{1, kRed}, Case{2, kWhite}, Case{3, kWhite}}) {
        SCOPED_TRACE(c.machine);
        EXPECT_EQ(NS_ReelPair::textColour(c.machine), c.colour);
        setReel(5, c.machine);
        QCoreApplication::processEvents();
        EXPECT_EQ(w->form().rightPixmapSwitcher->getCurrentImageID(), c.machine);
        EXPECT_EQ(textOf(w->form().lHighDisplay_2_2_2_2_2_2), c.colour);
    }
    // Out of the tables' range: the last entry, never past it.
    EXPECT_EQ(NS_ReelPair::vuMeter1Image(9), QStringLiteral(":/img/k9rx_rlpr_RPVuMeter1_4.png"));
    // A negative machine must also end up on an entry of the table.
    EXPECT_EQ(NS_ReelPair::leftSectionImage(-1), QStringLiteral(":/img/k9rx_rlpr_RPswiss70_nr_left.png"));
}

TEST_F(ReelPairTest, TheRecordSwitchRegroupsMetersAndSections) {
    startBare();
    ReelPair* w = reelPair();
    ASSERT_TRUE(w);
    setReel(5, 3); // reproduce section: America 70
    QCoreApplication::processEvents();
    const Ui_ReelPair& u = w->form();
    click(u.recordToggleControl);
    // The switch stores its state in the backup element and not among the effect parameters, and
    // the view is derived from it.
    EXPECT_EQ(get(elem::kBackupEffect, param::kBackupEffect::kEffectVUType, kReelPairUnit), 1);
    EXPECT_EQ(w->recordView(), 1);
    // The address and the bound parameter are separate: a new address alone would leave the meter
    // showing the old channel, so both are checked.
    expectLevelMeters(w, 5);
    EXPECT_EQ(u.LevelMeter1->param, param::kMeterEffect::kMeterVU5);
    EXPECT_EQ(u.LevelMeter1->channel, kReelPairUnit);
    EXPECT_EQ(u.LevelMeter2->param, param::kMeterEffect::kMeterVU6);
    // The record section gives up width and the reproduce section grows to the left, keeping its
    // right edge: 343 + 164 = 507 before and 190 + 317 = 507 now.
    EXPECT_EQ(u.leftPixmapSwitcher->width(), 165);
    EXPECT_EQ(u.rightPixmapSwitcher->geometry(), QRect(190, 23, 317, 177));
    EXPECT_EQ(u.rightPixmapSwitcher->getCurrentImageID(), 3);
    // In the record view the meters and the VU adjust readout take the look of the reproduce
    // section. Its machine is 3, hence the file ending in _4, category 3 and white text.
    EXPECT_TRUE(sameImage(u.VuMeter1->combinedImage(), QStringLiteral(":/img/k9rx_rlpr_RPVuMeter1_4.png")));
    EXPECT_EQ(u.LevelMeter1->category(), 3);
    EXPECT_EQ(textOf(u.lHighDisplay_2_2_2), kWhite);

    endPressedLook(u.recordToggleControl);
    click(u.recordToggleControl);
    EXPECT_EQ(w->recordView(), 0);
    expectLevelMeters(w, 3);
    EXPECT_EQ(u.LevelMeter2->param, param::kMeterEffect::kMeterVU4);
    EXPECT_EQ(u.LevelMeter2->channel, kReelPairUnit);
    EXPECT_EQ(u.leftPixmapSwitcher->width(), 318);
    EXPECT_EQ(u.rightPixmapSwitcher->geometry(), QRect(343, 23, 164, 177));
    // Back in the normal view this readout takes its colour from the record section again, whose
    // machine was not changed.
    EXPECT_EQ(textOf(u.lHighDisplay_2_2_2), kRed);
}

TEST_F(ReelPairTest, TwoVUAdjustClicksRestoreTheMetersWriteNothingAndModifyTheSession) {
    startBare();
    ReelPair* w = reelPair();
    ASSERT_TRUE(w);
    const Ui_ReelPair& u = w->form();
    // Gathers 13 values, the 11 effect parameters and the two backup parameters for VU adjust and
    // VU type, to compare the memory before and after the two clicks.
    auto held = [&] {
        std::vector<int> v;
        for (int n = 1; n <= 11; ++n)
            v.push_back(get(elem::kEffect, reelParam(n), kReelPairUnit));
        v.push_back(get(elem::kBackupEffect, param::kBackupEffect::kEffectVUAdjust, kReelPairUnit));
        v.push_back(get(elem::kBackupEffect, param::kBackupEffect::kEffectVUType, kReelPairUnit));
        return v;
    };
    const std::vector<int> before = held();
    auto* document = dynamic_cast<ToralIMemAPIQObject*>(api->MAPI_qself());
    ASSERT_TRUE(document);
    // Cleared right before the click, so that the flag read afterwards can only come from it.
    document->DSL_setDocumentDirty(false);
    click(u.vuAdjustToggle);
    // Kept in the session alone: the session is modified (closing asks to save it).
    EXPECT_TRUE(document->DSL_documentDirty());
    EXPECT_TRUE(w->vuAdjustMode());
    EXPECT_TRUE(u.vuAdjustDial->isVisibleTo(w));
    EXPECT_TRUE(u.vuAdjustDial->isEnabled());
    EXPECT_TRUE(u.lHighDisplay_2_2_2->isVisibleTo(w));
    // The dial and its readout replace the second VU meter and the second level meter, which must
    // go and come back together.
    EXPECT_FALSE(u.VuMeter2->isVisibleTo(w));
    EXPECT_FALSE(u.LevelMeter2->isVisibleTo(w));
    endPressedLook(u.vuAdjustToggle);
    click(u.vuAdjustToggle);
    EXPECT_FALSE(w->vuAdjustMode());
    EXPECT_FALSE(u.vuAdjustDial->isVisibleTo(w));
    EXPECT_TRUE(u.VuMeter2->isVisibleTo(w));
    EXPECT_TRUE(u.LevelMeter2->isVisibleTo(w));
    EXPECT_EQ(held(), before);
}

TEST_F(ReelPairTest, TheReelsPlayTheTapeKindAtTheTapeSpeed) {
    startBare();
    ReelPair* w = reelPair();
    ASSERT_TRUE(w);
    const Ui_ReelPair& u = w->form();
    struct Case {
        bool kind;
        bool speed;
        const char* file;
        int percent;
    };
    // Tape kind picks the file and tape speed picks 100 or 50 percent. The third case pairs the
    // new tape with the slow speed, which shows that the two switches act independently.
    for (const Case c : {Case{true, true, "tapeAnimNew.gif", 100}, Case{false, false, "tapeAnimOld.gif", 50},
                         Case{true, false, "tapeAnimNew.gif", 50}}) {
        SCOPED_TRACE(c.file);
        setReel(10, c.kind ? 1 : 0);
        setReel(9, c.speed ? 1 : 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(u.oldNewToggleControl->isChecked(), c.kind);
        // An assertion, as the checks that follow dereference the movie.
        ASSERT_TRUE(u.tapeMovie->movie());
        EXPECT_TRUE(u.tapeMovie->movie()->fileName().endsWith(QLatin1String(c.file)));
        EXPECT_EQ(u.tapeMovie->movie()->speed(), c.percent);
        EXPECT_EQ(w->playbackSpeed(), c.speed);
    }
    // The last case left the movie at 50 percent, so 100 can only come from this direct call.
    w->setPlaybackSpeed(true);
    EXPECT_EQ(u.tapeMovie->movie()->speed(), 100);
}

TEST_F(ReelPairTest, StoredMachinesAndSwitchesShowRightAfterBinding) {
    startBare();
    // The values are stored before the editor exists, so no change notice can bring them in and
    // the binding has to fetch them. reelPair() holds the type once more, and the checks below
    // rely on the parameters surviving that.
    holdType(kReelPairUnit, kReelPairTypeCode);
    setReel(1, 3);
    setReel(5, 0);
    setReel(10, 1);
    set(elem::kBackupEffect, param::kBackupEffect::kEffectVUType, kReelPairUnit, 1);
    ReelPair* w = reelPair();
    ASSERT_TRUE(w);
    const Ui_ReelPair& u = w->form();
    EXPECT_EQ(u.leftPixmapSwitcher->getCurrentImageID(), 3);
    EXPECT_EQ(u.rightPixmapSwitcher->getCurrentImageID(), 0);
    EXPECT_EQ(u.farLeftDial->currentImage(), 3);
    EXPECT_EQ(u.lowDial->currentImage(), 0);
    // The record section has machine 3 and so white text, the reproduce section machine 0 and red
    // text. A mix-up of the two would show here.
    EXPECT_EQ(textOf(u.lHighDisplay), kWhite);
    EXPECT_EQ(textOf(u.lHighDisplay_2_2_2_2), kRed);
    EXPECT_EQ(w->recordView(), 1);
    // An x of 190 instead of 343 is the record view's layout, so the stored switch has moved the
    // sections without a click.
    EXPECT_EQ(u.rightPixmapSwitcher->x(), 190);
    expectLevelMeters(w, 5);
    EXPECT_EQ(u.LevelMeter1->channel, kReelPairUnit);
    EXPECT_TRUE(u.tapeMovie->movie()->fileName().endsWith(QLatin1String("tapeAnimNew.gif")));
}

TEST_F(ReelPairTest, HiddenTheReelsArePaused) {
    startBare();
    ReelPair* w = reelPair();
    ASSERT_TRUE(w);
    CMovieWidget* reels = w->form().tapeMovie;
    ASSERT_TRUE(reels->movie());
    // The reels run as soon as the editor is shown, which makes the pause below a real change of
    // state.
    EXPECT_EQ(reels->movie()->state(), QMovie::Running);
    w->hide();
    EXPECT_EQ(reels->movie()->state(), QMovie::Paused);
    // A change of tape kind while hidden starts nothing.
    setReel(10, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(reels->movie()->state(), QMovie::Paused);
    EXPECT_EQ(reels->movieAt(0)->state(), QMovie::NotRunning);
    // Showing the editor is enough to resume the reels; no parameter has to be written again.
    w->show();
    EXPECT_EQ(reels->movie()->state(), QMovie::Running);
}

TEST_F(ReelPairTest, WithoutAnInterfaceTheLevelMetersKeepTheirAddresses) {
    startBare();
    // Neither post-initialised nor bound, so the editor has no interface through which to reassign
    // its meters.
    ReelPair* w = reelPair(false, false);
    ASSERT_TRUE(w);
    // With an interface, mode 1 would move the meters to channels 5 and 6. Here they must stay at
    // 3 and 4, whether the mode is set directly or through the switch.
    w->meterModeChange(1);
    expectLevelMeters(w, 3);
    click(w->form().recordToggleControl);
    expectLevelMeters(w, 3);
    // The layout does not depend on the interface: the record section still shrinks to 165.
    EXPECT_EQ(w->form().leftPixmapSwitcher->width(), 165);
}

} // namespace
