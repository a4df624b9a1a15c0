// The 31-band equaliser window: coalesced re-binding, following the console's selection, the link
// frame, the patch pop-ups, the flat question with its undo step and the fader refresh.
#include "CFader.h"
#include "CLabelDisplay.h"
#include "CNumEdit.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "GEQWindowFixture.h"
#include "IConfirmUserAction.h"
#include "QtTestApp.h"
#include "StateDisplayWidget.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace {

using geqtest::GEQWindowFixture;

// Drives equaliser windows through the fixture: a test mounts a rack in the console's memory,
// opens a window on it, changes the memory or clicks a control, and then compares window, memory
// and undo count. Memory alerts are posted, so deliverAlerts() comes before a check that depends
// on one. Re-binding and fader refresh run later still, so settle() comes before reading a fader's
// channel or image. Answers to message boxes are queued in ui.boxAnswers before the click that
// opens the box. The last test does without the fixture and builds its own window on GEQWindowBase
// to check the order of destruction.
class GEQWindowTest : public GEQWindowFixture {};

TEST_F(GEQWindowTest, ABurstOfRackChangesRebindsOnceToTheLastRack) {
    startGEQ();
    setMount(0, 1);
    setMount(6, 1);
    auto* w = openGEQ(1, 0);
    ASSERT_NE(w, nullptr);
    // Taken after openGEQ has settled, so the re-binding to rack 0 on opening is not counted
    // below.
    const int before = w->rebinds();
    for (int r : {1, 2, 3, 6})
        w->setChannel(r);
    // No events run between the four calls and this check, so all four changes are still waiting.
    EXPECT_EQ(w->pendingUnitChanges(), 4);
    ASSERT_TRUE(GEQWindowFixture::settle(w));
    EXPECT_EQ(w->rebinds(), before + 1);
    EXPECT_EQ(w->channel(), 6);
    // The rack just left gets a different gain on the same band, so 75 can only have come from
    // rack 6.
    setGain(6, 10, 75);
    setGain(0, 10, -30);
    QCoreApplication::processEvents();
    EXPECT_EQ(gain(6, 10), 75);
    EXPECT_EQ(w->faders()[10]->channel, 6);
    EXPECT_EQ(w->faders()[10]->param, param::kGEQ::kGEQGainL1 + 10);
}

TEST_F(GEQWindowTest, FollowingWindowTakesTheConsolesSelectedEqualiser) {
    startGEQ();
    auto* w = openGEQ(9);
    ASSERT_NE(w, nullptr);
    QSignalSpy moved(w, &GEQ::rackNoChanged);
    struct Step {
        int select;
        int rack;
        int reports;
    };
    // Values 1 and 2 are both sides of rack index 0; 0 keeps the rack but still says so.
    const Step steps[] = {{1, 0, 1}, {2, 0, 1}, {0, 0, 2}, {6, 2, 3}, {16, 7, 4}, {17, 7, 5}};
    // The expected reports are running totals, so a step with the same total as the one before
    // expects no signal, as for value 2. Value 6 gives (6 - 1) / 2 = rack 2 and 16 gives rack 7;
    // 17 lies past that last pair, so the rack stays 7 but a fifth report is due.
    for (const Step& s : steps) {
        set(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectGEQ, 0, s.select);
        deliverAlerts();
        EXPECT_EQ(w->channel(), s.rack) << s.select;
        EXPECT_EQ(moved.count(), s.reports) << s.select;
    }
    // The loop needs only the alerts for channel() and the signal; the faders' own channel moves
    // with the delayed re-binding, hence this wait.
    GEQWindowFixture::settle(w);
    EXPECT_EQ(w->faders()[0]->channel, 7);
}

TEST_F(GEQWindowTest, LinkFrameFollowsThePartnerRacksMount) {
    startGEQ();
    struct Case {
        int rack;
        int partner;
    };
    // Both racks of the pair are tried, because the partner lies above rack 4 but below rack 5.
    // The first round ends with rack 5 at type 2, so each round sets both mounts anew before
    // opening its window.
    for (const Case& c : {Case{4, 5}, Case{5, 4}}) {
        setMount(c.rack, 1);
        setMount(c.partner, 0);
        auto* w = openGEQ(1, c.rack);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->form().linkBtnFrame->isHidden()) << c.rack;
        setMount(c.partner, 1);
        EXPECT_FALSE(w->form().linkBtnFrame->isHidden()) << c.rack;
        // Another rack's mount changes nothing.
        setMount(c.rack == 4 ? 7 : 6, 2);
        EXPECT_FALSE(w->form().linkBtnFrame->isHidden()) << c.rack;
        // Type 2 fills the partner rack too, so the frame must depend on the partner's type and
        // not just on the rack being occupied.
        setMount(c.partner, 2);
        EXPECT_TRUE(w->form().linkBtnFrame->isHidden()) << c.rack;
    }
}

class GEQPopupTest : public GEQWindowFixture, public ::testing::WithParamInterface<int> {};

TEST_P(GEQPopupTest, PatchPopupsOfferChannelInsertsOnly) {
    const int model = GetParam();
    startGEQ(model);
    // Read from the running program and not from the test parameter, so the expected extra inserts
    // follow the model that was really set up, also for the default of -1.
    const bool model48 = api->MAPI_xtndInterface(nullptr)->MAPI_is48Model(nullptr);
    auto* w = openGEQ(1, 2);
    ASSERT_NE(w, nullptr);
    const CPopup* in = w->form().inputMenu;
    const CPopup* out = w->form().outputMenu;
    // A raw value without an entry among the choices gives a negative index, which counts as not
    // offered.
    auto offers = [](const CPopup* p, int raw) { return p->choices().indexOfRaw(raw) >= 0; };
    // Sources: no outputs (1..78), no cascades (154..); channel inserts 79.. and output inserts.
    for (int raw : {1, 27, 78, 154, 182})
        EXPECT_FALSE(offers(in, raw)) << raw;
    for (int raw : {79, 110, 127, 153})
        EXPECT_TRUE(offers(in, raw)) << raw;
    // 111 and 126 are the two ends of the 16 values between 110 and 127, which are offered on a 48
    // model only.
    EXPECT_EQ(offers(in, 111), model48);
    EXPECT_EQ(offers(in, 126), model48);
    // Destinations: no channel inputs (1..56).
    for (int raw : {1, 56})
        EXPECT_FALSE(offers(out, raw)) << raw;
    for (int raw : {57, 88, 105, 131})
        EXPECT_TRUE(offers(out, raw)) << raw;
    // The same check for the destinations: 89 to 104 are the 16 values between 88 and 105.
    EXPECT_EQ(offers(out, 89), model48);
    EXPECT_EQ(offers(out, 104), model48);
}

INSTANTIATE_TEST_SUITE_P(Models, GEQPopupTest, ::testing::Values(-1, 0, 1, 2));

TEST_F(GEQWindowTest, NoToTheFlatQuestionWritesNothing) {
    startGEQ();
    setMount(3, 1);
    auto* w = openGEQ(1, 3);
    ASSERT_NE(w, nullptr);
    setGain(3, 4, 60);
    const int steps = undoSteps();
    // The answer must be queued before the click, because the question is asked and answered
    // inside click().
    ui.boxAnswers.push_back(QMessageBox::No);
    w->form().eqflat->click();
    ASSERT_EQ(ui.closableBoxes.size(), 1u);
    EXPECT_EQ(ui.closableBoxes[0].box.title, QStringLiteral("Confirmation"));
    EXPECT_EQ(ui.closableBoxes[0].box.text, QStringLiteral("Reset GEQ Gains?"));
    EXPECT_EQ(ui.closableBoxes[0].box.defaultButton, QMessageBox::No);
    EXPECT_TRUE(ui.closableBoxes[0].closerWatched);
    EXPECT_EQ(gain(3, 4), 60);
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_FALSE(w->form().eqflat->isChecked());
}

TEST_F(GEQWindowTest, YesFlattensEveryTimeWithOneUndoStepEach) {
    startGEQ();
    setMount(2, 1);
    setMount(3, 1);
    auto* w = openGEQ(1, 3);
    ASSERT_NE(w, nullptr);
    for (int round = 0; round < 2; ++round) {
        // Band 4 gets 60 in the first round and 65 in the second, so the undo at the end shows
        // which flat it took back.
        setGain(3, 4, 60 + 5 * round);
        setGain(3, 30, -90);
        // Rack 2 serves as a control: flattening rack 3 must leave its 45 alone.
        setGain(2, 4, 45);
        ASSERT_EQ(gain(3, 4), 60 + 5 * round);
        GEQWindowFixture::settle(w);
        const int steps = undoSteps();
        ui.boxAnswers.push_back(QMessageBox::Yes);
        w->form().eqflat->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(gain(3, 4), 0) << round;
        EXPECT_EQ(gain(3, 30), 0) << round;
        EXPECT_EQ(gain(2, 4), 45) << round;
        // Two bands go from a set gain to 0, yet the whole flat may add just one step.
        EXPECT_EQ(undoSteps(), steps + 1) << round;
        EXPECT_FALSE(w->form().eqflat->isChecked());
    }
    // The step restores the gains as they were before the flat.
    EXPECT_EQ(api->MAPI_performUndoRedo(true), 0);
    QCoreApplication::processEvents();
    // A single undo reverts the second round only, so band 4 returns to 60 + 5 * 1 = 65.
    EXPECT_EQ(gain(3, 4), 65);
    EXPECT_EQ(gain(3, 30), -90);
}

TEST_F(GEQWindowTest, TheFlatQuestionClosesUnansweredWhenTheRackChanges) {
    startGEQ();
    setMount(3, 1);
    auto* w = openGEQ(1, 3);
    ASSERT_NE(w, nullptr);
    setGain(3, 4, 60);
    const int steps = undoSteps();
    // What ends the question while it is open: a mount change of the rack, or another rack.
    const std::function<void()> closers[] = {[this] {
                                                 // Another unit and back: it starts flat, and
                                                 // the user sets a gain.
                                                 setMount(3, 2);
                                                 setMount(3, 1);
                                                 setGain(3, 4, 60);
                                             },
                                             [w] { w->handle_selGEQChange(12); }};
    // A Yes is waiting in each round, so an unchanged gain and undo count show that the question
    // ended without taking it.
    for (const auto& close : closers) {
        ui.whileClosableBoxOpen = close;
        ui.boxAnswers.push_back(QMessageBox::Yes);
        w->form().eqflat->click();
        EXPECT_EQ(gain(3, 4), 60);
        EXPECT_EQ(undoSteps(), steps);
        // Drops the Yes that the closed question left behind, so the next round starts with one
        // answer.
        ui.boxAnswers.clear();
    }
}

TEST_F(GEQWindowTest, FadersShowTheirDisabledImageWhileTheEqualiserIsOff) {
    startGEQ();
    setMount(1, 1);
    auto* w = openGEQ(1, 1);
    ASSERT_NE(w, nullptr);
    set(elem::kGEQ, param::kGEQ::kGEQOnL, 1, 0);
    deliverAlerts();
    ASSERT_TRUE(GEQWindowFixture::settle(w));
    for (CFader* f : w->faders())
        EXPECT_TRUE(f->disabledThumbInUse());
    // A burst of on and flat changes refreshes the faders once.
    const int refreshes = w->faderRefreshes();
    // The writes run 0, 1, 0, 1, 0, 1 and so end with the equaliser on; they all fall within one
    // refresh delay.
    for (int i = 0; i < 6; ++i)
        set(elem::kGEQ, param::kGEQ::kGEQOnL, 1, i % 2);
    deliverAlerts();
    ASSERT_TRUE(GEQWindowFixture::settle(w));
    EXPECT_EQ(w->faderRefreshes(), refreshes + 1);
    for (CFader* f : w->faders())
        EXPECT_FALSE(f->disabledThumbInUse());
}

// A band holds its gain on half-dB steps: a typed gain takes the nearest step, whichever way it
// lies from the gain in force, and the readout shows what the band holds.
TEST_F(GEQWindowTest, ATypedGainTakesTheNearestHalfDecibelStep) {
    startGEQ();
    setMount(1, 1);
    auto* w = openGEQ(1, 1);
    ASSERT_NE(w, nullptr);
    struct Case {
        int from;
        const char* typed;
        int held; // tenths of a dB
        const char* shown;
    };
    // Steps are 5 tenths apart. Typing 1.2 means 12, which is 2 from 10 and 3 from 15, so 10 is
    // held; 1.3 means 13 and goes to 15. From -30, typing -2.8 means -28 and lands on the gain
    // already in force.
    const Case cases[] = {
        {0, "+1.2dB", 10, "+1.0"}, {0, "1.3", 15, "+1.5"},     {0, "-1.2dB", -10, "-1.0"},
        {30, "+1.2", 10, "+1.0"},  {-30, "-2.8", -30, "-3.0"}, {0, "14.9", 150, "+15.0"},
        {0, "0.2", 0, "0.0"},
    };
    CLabelDisplay* field = w->fields()[4];
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " from " + std::to_string(c.from));
        setGain(1, 4, c.from);
        deliverAlerts();
        ASSERT_TRUE(GEQWindowFixture::settle(w));
        QTest::mouseDClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(5, 4));
        // The number editor is asked for after the double click that opens it; the null check
        // turns a missing editor into a failed assertion instead of a crash.
        QLineEdit* box = field->numEdit() ? field->numEdit()->editBox() : nullptr;
        ASSERT_NE(box, nullptr);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        QTest::keyClick(box, Qt::Key_Return);
        deliverAlerts();
        ASSERT_TRUE(GEQWindowFixture::settle(w));
        EXPECT_EQ(gain(1, 4), c.held);
        EXPECT_EQ(field->text(), QString::fromLatin1(c.shown));
        EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.back().text.toStdString();
        ui.boxes.clear();
    }
}

// A window whose sides end before the common part's destructor runs, as the members of the
// 31-band and flex 15 windows do; here they live on the heap, so that a look at them from that
// destructor is a use after free the sanitizer reports.
class SidesEndFirst final : public GEQWindowBase {
public:
    // A confirmer that answers 0 to every request. Its constructor is a template so that it
    // accepts a source of any type, and the parent owns it.
    struct Confirm : QObject, NS_Utilities::IConfirmUserAction {
        template <class Source> Confirm(IMemAPI*, QObject* parent, Source*) : QObject(parent) {}
        int CUA_accept(QWidget*, int, int) override { return 0; }
    };

    SidesEndFirst() : GEQWindowBase(nullptr, {}) {
        const QString tags[] = {QStringLiteral("A"), QStringLiteral("B")};
        for (int i = 0; i < 2; ++i) {
            auto& side = m_ownSides[i];
            side = std::make_unique<Side>();
            side->faderPanel = new StateDisplayWidget(this);
            side->inputMenu = new CPopup(this);
            side->outputMenu = new CPopup(this);
            // The side's panel and menus are set before it is handed over. They are children of
            // the window, so Qt deletes them with it and not with the side.
            addSide(*side, NSRackPatch::k31GEQ, nullptr, this, QPoint(), tags[i]);
            preparePatchPopups(*side);
            installConfirmations<Confirm, Confirm>(nullptr, *side);
        }
    }
    CPopup* inputMenu(int i) const { return m_ownSides[i]->inputMenu; }

protected:
    void confirmPatches(IMemAPI*, Side&) override {}
    void rebound() override {}

private:
    std::unique_ptr<Side> m_ownSides[2];
};

TEST(GEQWindowBaseTest, ClosingLooksAtNoSideOfTheWindowBuiltOnTheCommonPart) {
    // A widget can't be built without an application object, and this test has no fixture to start
    // one.
    testApp();
    auto* window = new SidesEndFirst;
    ASSERT_EQ(window->sideCount(), 2);
    // Fetched before the delete because inputMenu() reads the sides; a QPointer turns null when
    // its object is destroyed.
    const QPointer<CPopup> popups[] = {window->inputMenu(0), window->inputMenu(1)};
    delete window;
    for (const QPointer<CPopup>& popup : popups)
        EXPECT_TRUE(popup.isNull()) << "the pop-ups go with their window";
}

} // namespace
