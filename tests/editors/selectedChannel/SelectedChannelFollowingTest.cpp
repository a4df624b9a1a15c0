// The Selected Channel window following its channel: one rebinding per burst of selections, the
// sections each kind of channel shows, the step buttons per model and the cue buttons.
#include "CFader.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "IMemAPI.h"
#include "MemIds.h"
#include "PixmapUtilities.h"
#include "SelectedChannelTestSupport.h"
#include "StateDisplayWidget.h"

#include <QFrame>
#include <QSignalSpy>

#include <functional>

#include <gtest/gtest.h>

namespace {

using selchtest::SelectedChannelFixture;

// Each test drives the window from one of two sides, by a write to the memory's selected-channel
// parameter or by the view's own calls, and then reads back widgets, bindings and console values.
// Bursts are merged into one rebinding, so a new channel is not there at once: a test waits with
// shows or settle before it looks. The parameter named here is the meeting point of both sides. It
// sits at channel index 0, and its value is the selected channel.
constexpr short kSelChElement = elem::kBackupKeySelect;
constexpr short kSelChParam = param::kBackupKeySelect::kKeySelectSelCh;

// consoleSelects writes and returns without waiting, so several calls in a row make one burst, and
// a test must wait before it reads the window.
class SelectedChannelFollowingTest : public SelectedChannelFixture {
protected:
    // The console (memory) selects a channel, as the desk's SEL key does.
    void consoleSelects(int channel) { set(kSelChElement, kSelChParam, 0, static_cast<short>(channel)); }
};

// The expected look of one kind of channel. Channels count from 0 through the whole list: 48
// inputs (0 to 47), 8 stereo input sides (48 to 55), 16 mixes (56 to 71), 8 matrices (72 to 79),
// then stereo (80, 81) and mono (82). The flags say which sections are visible.
struct KindCase {
    int channel;
    bool input; // hpf, dca, phase, comp, gate filter, input patch
    bool direct;
    bool insert;
    bool mixSends;
    bool matrixSends;
    bool stMonoSends;
    bool mode;
    int mixMatrixLabel;
    const char* knob;
};

// All rows run through the same open view, so a section hidden for one kind has to come back for a
// later one: the mix sends go at 56, return at 72 and go again at 80.
TEST_F(SelectedChannelFollowingTest, EachKindShowsItsSectionsColourAndKnob) {
    startSelectedChannel();
    selectedChannelIEditorExtensions* w = openView(2);
    ASSERT_NE(w, nullptr);
    const QColor inputColour(20, 64, 112);
    const QColor outputColour(178, 86, 3);
    const char* fader = ":/img/k9rx_slch_knob_fader.png";
    const KindCase cases[] = {
        {0, true, true, true, true, true, false, true, 0, fader},
        {50, true, true, false, true, true, false, true, 0, fader},
        {56, false, false, true, false, true, false, true, 1, fader},
        {72, false, false, true, true, false, true, false, 2, fader},
        {80, false, false, true, false, true, false, false, 1, ":/img/k9rx_slch_fdr_st_knob.png"},
        {82, false, false, true, false, true, false, false, 1, ":/img/k9rx_slch_fdr_mono_knob.png"},
    };
    // Every channel on, so each kind shows its own knob.
    for (int channel : {0, 50})
        set(elem::kInputOn, param::kInputOn::kChannelOn, static_cast<short>(channel), 1);
    set(elem::kMixOn, param::kMixOn::kChannelOn, 0, 1);
    set(elem::kMatrixOn, param::kMatrixOn::kChannelOn, 0, 1);
    // Stereo and mono share one element that counts from channel 80, so channel 80 is index 0 and
    // the mono channel 82 is index 2.
    for (short channel : {0, 2})
        set(elem::kStereoOn, param::kStereoOn::kChannelOn, channel, 1);
    for (const KindCase& c : cases) {
        w->setchannel(c.channel);
        ASSERT_TRUE(shows(w, c.channel)) << c.channel;
        // isHidden reports the widget's own state, not that of its ancestors, so each section is
        // judged by itself.
        for (QWidget* section :
             std::initializer_list<QWidget*>{w->hpfGroup, w->dcaGroup, w->phaseGroup, w->compGroup,
                                             w->gateFilterGroup, w->csInPatchPopup})
            EXPECT_EQ(!section->isHidden(), c.input)
                << c.channel << " " << section->objectName().toStdString();
        EXPECT_EQ(w->phaseOnOff->isEnabled(), c.input) << c.channel;
        // A band type is one bit in the console's memory: the filter types it cannot hold are not offered.
        EXPECT_TRUE(w->eqHPF->isHidden()) << c.channel;
        EXPECT_TRUE(w->eqLPF->isHidden()) << c.channel;
        EXPECT_FALSE(w->eqShelfLow->isHidden()) << c.channel;
        EXPECT_EQ(!w->DirectPopup->isHidden(), c.direct) << c.channel;
        // The limit is 48 and not the input flag, because channel 50 is an input that has the
        // direct popup but neither this group nor the insert popup below.
        EXPECT_EQ(!w->directoutGroup->isHidden(), c.channel < 48) << c.channel;
        EXPECT_EQ(!w->insertGroup->isHidden(), c.insert) << c.channel;
        EXPECT_EQ(!w->insertOutInPopup->isHidden(), c.channel < 48) << c.channel;
        EXPECT_EQ(!w->csOutPatchPopup->isHidden(), !c.input) << c.channel;
        EXPECT_EQ(!w->insertOutOutPopup->isHidden(), !c.input) << c.channel;
        EXPECT_EQ(!w->mixSendGroup()->isHidden(), c.mixSends) << c.channel;
        EXPECT_EQ(!w->matrixSendGroup()->isHidden(), c.matrixSends) << c.channel;
        EXPECT_EQ(!w->stMonoSendGroup()->isHidden(), c.stMonoSends) << c.channel;
        EXPECT_EQ(!w->ModeGroup->isHidden(), c.mode) << c.channel;
        // The head amp group is checked for outputs alone. The rows for 0 and 50 say nothing about
        // it.
        if (!c.input) {
            EXPECT_TRUE(w->HAGroup->isHidden()) << c.channel;
        }
        EXPECT_EQ(w->MixMatrixLabel->value(), c.mixMatrixLabel) << c.channel;
        // The colour is read through the label's own background role, so the check holds whichever
        // palette role the label paints with.
        EXPECT_EQ(w->ch_name->palette().color(w->ch_name->backgroundRole()),
                  c.input ? inputColour : outputColour)
            << c.channel;
        EXPECT_TRUE(sameImage(w->stereoFader->thumbImage(), c.knob)) << c.channel;
    }
}

// A widget that has no use for a kind of channel must lose its connection, not just its place on
// the form. The rows share one view, so connections have to be dropped and made again: the balance
// is off at 50 and 82, then back at 80.
TEST_F(SelectedChannelFollowingTest, WhatAKindHidesWritesNothing) {
    startSelectedChannel();
    selectedChannelIEditorExtensions* w = openView(2);
    ASSERT_NE(w, nullptr);
    struct Case {
        int channel;
        const char* widget;
        bool connected;
    };
    for (const Case& c : {Case{50, "BalanceDial", false}, Case{82, "BalanceDial", false},
                          Case{80, "BalanceDial", true}, Case{0, "eqHPF", false}, Case{56, "eqHPF", true}}) {
        w->setchannel(c.channel);
        ASSERT_TRUE(shows(w, c.channel)) << c.channel;
        EXPECT_EQ(proxy(w, c.widget)->mConnected, c.connected) << c.channel << " " << c.widget;
    }
    // The stereo/mono cells only serve a matrix.
    for (int channel : {0, 72}) {
        w->setchannel(channel);
        ASSERT_TRUE(shows(w, channel));
        // Children that are not memory proxies give a null cast and are skipped.
        for (QObject* o : w->stMonoCells().first()->findChildren<QObject*>())
            if (auto* bound = dynamic_cast<TMemProxy*>(o)) {
                EXPECT_EQ(bound->mConnected, channel == 72)
                    << channel << " " << o->objectName().toStdString();
            }
    }
}

TEST_F(SelectedChannelFollowingTest, TheMainViewFollowsTheConsoleWithOneRebindingPerBurst) {
    startSelectedChannel();
    selectedChannelIEditorExtensions* w = openView(1);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(shows(w, 0));
    // The spy starts once channel 0 is shown, so the binding made on opening is not counted.
    QSignalSpy rebound(w, &selectedChannel::channelRebound);

    consoleSelects(56);
    ASSERT_TRUE(shows(w, 56));
    // Settling before the count gives a surplus second rebinding time to arrive and fail the test.
    settle();
    EXPECT_EQ(rebound.count(), 1);
    // Channel 56 is the first mix, so the EQ switch must have moved from the input's element to
    // the mix's.
    EXPECT_EQ(proxy(w, "eqOn")->element, elem::kMixEQ);

    rebound.clear();
    // Nothing waits between these writes. The window may skip 3 and 60, but it must end on 75, and
    // the signal's first argument must carry that channel.
    for (int channel : {3, 60, 75})
        consoleSelects(channel);
    ASSERT_TRUE(shows(w, 75));
    settle();
    EXPECT_EQ(rebound.count(), 1);
    EXPECT_EQ(rebound.first().first().toInt(), 75);
}

TEST_F(SelectedChannelFollowingTest, TheMainViewsOwnChoiceReachesTheConsole) {
    startSelectedChannel();
    selectedChannelIEditorExtensions* w = openOnline(selectedChannelAddOn::kMainView);
    ASSERT_NE(w, nullptr);
    // The choice is made through the popup, as a user would make it. It must then reach the
    // editor's memory (get) and the simulated console (consoleHolds), which are checked
    // separately.
    w->channelSelectPopup->setSelectionConfirm(5);
    ASSERT_TRUE(shows(w, 5));
    EXPECT_EQ(get(kSelChElement, kSelChParam, 0), 5);
    EXPECT_TRUE(consoleHolds(kSelChElement, kSelChParam, 0, 5));
}

TEST_F(SelectedChannelFollowingTest, TheLockedViewKeepsItsChannelAndTellsTheConsoleNothing) {
    startSelectedChannel();
    selectedChannelIEditorExtensions* w = openOnline(selectedChannelAddOn::kAdditionalView);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(shows(w, 0));
    consoleSelects(56);
    settle();
    // Both the channel on display and the channel the view holds must stay at 0. Checking one
    // alone would miss a change still waiting to be shown.
    EXPECT_EQ(w->shownChannel(), 0);
    EXPECT_EQ(w->channel(), 0);

    // Taken after the console's selection of 56 has settled, so a difference later on can come
    // only from the view's own move to 20.
    const int before = console->value(kSelChElement, kSelChParam, 0);
    w->setchannel(20);
    ASSERT_TRUE(shows(w, 20));
    settle();
    EXPECT_EQ(get(kSelChElement, kSelChParam, 0), 56);
    EXPECT_EQ(console->value(kSelChElement, kSelChParam, 0), before);
    // The library buttons and the gate cue are the main view's.
    EXPECT_FALSE(w->csLibraryButton->isEnabled());
    EXPECT_FALSE(w->gateLibraryButton->isEnabled());
    EXPECT_TRUE(w->gateCue->isHidden());
}

// A saved value counts if it is a number from 0 to 82. The value 83 is one past the mono channel,
// -1 is below the range and "fifty" is no number: these leave the view on channel 0, and the load
// still returns 0.
TEST_F(SelectedChannelFollowingTest, ALockedViewReopensOnItsSavedChannelOnly) {
    startSelectedChannel();
    selectedChannelIEditorExtensions* w = openView(2);
    ASSERT_NE(w, nullptr);
    struct Case {
        QVariant saved;
        int channel;
    };
    for (const Case& c : {Case{QVariant(50), 50}, Case{QVariant(83), 0}, Case{QVariant(-1), 0},
                          Case{QVariant(QStringLiteral("fifty")), 0}, Case{QVariant(82), 82}}) {
        // Back to 0 before each load, so that a refused value cannot pass or fail because of the
        // channel the previous row left.
        w->setchannel(0);
        EXPECT_EQ(w->ppd_load(&c.saved), 0);
        EXPECT_EQ(w->channel(), c.channel) << c.saved.toString().toStdString();
        ASSERT_TRUE(shows(w, c.channel));
    }
}

// One press of a step button. View 1 is the main view and view 2 the locked one; model 0 has 32
// input channels, and the other model used here has 48.
struct StepCase {
    int view;
    int model;
    int from;
    bool next;
    int to;
};

class SelectedChannelStepTest : public SelectedChannelFollowingTest,
                                public testing::WithParamInterface<StepCase> {};

// On model 0 the channels 32 to 47 do not exist, so next from 31 gives 48 and previous from 48
// gives 31. On model 1 the same step from 31 gives 32. Both ends wrap: 82 goes to 0 and 0 to 82.
TEST_P(SelectedChannelStepTest, StepsWrapAndSkipTheChannelsA32ChannelModelLacks) {
    const StepCase& c = GetParam();
    startModel(c.model);
    selectedChannelIEditorExtensions* w = openView(c.view);
    ASSERT_NE(w, nullptr);
    w->setchannel(c.from);
    ASSERT_TRUE(shows(w, c.from));
    if (c.next)
        w->nextChannel();
    else
        w->prevChannel();
    EXPECT_TRUE(shows(w, c.to));
    // The popup's group sizes must add up to the channels on offer: 32 + 8 + 16 + 8 + 3 = 67 on
    // model 0, and 83 with 48 inputs.
    const QVector<quint16> groups =
        c.model == 0 ? QVector<quint16>({32, 8, 16, 8, 3}) : QVector<quint16>({48, 8, 16, 8, 3});
    EXPECT_EQ(w->channelSelectPopup->getGroupOverride(), groups);
}

// The row that starts from 40 sets a channel model 0 lacks. The view still shows it, and previous
// must leave the gap at 31 instead of going to 39.
INSTANTIATE_TEST_SUITE_P(BothViews, SelectedChannelStepTest,
                         testing::Values(StepCase{1, 0, 31, true, 48}, StepCase{1, 0, 48, false, 31},
                                         StepCase{2, 0, 31, true, 48}, StepCase{2, 0, 48, false, 31},
                                         StepCase{2, 0, 40, false, 31}, StepCase{1, 1, 31, true, 32},
                                         StepCase{2, 1, 48, false, 47}, StepCase{2, 1, 82, true, 0},
                                         StepCase{1, 1, 0, false, 82}, StepCase{2, 0, 82, true, 0}));

TEST_F(SelectedChannelFollowingTest, A32ChannelModelOffersNoChannels33To48) {
    startModel(0);
    selectedChannelIEditorExtensions* w = openView(1);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(shows(w, 0));
    // Several rebindings trim the list once.
    for (int channel : {56, 3, 72})
        ASSERT_TRUE(showChannel(w, channel));
    // 83 channels less the 16 missing inputs leave 67. Trimming at each rebinding would take away
    // 16 more every time.
    EXPECT_EQ(w->channelSelectPopup->items().size(), 83 - 16);
    EXPECT_EQ(w->channelSelectPopup->items().at(31), QStringLiteral("CH32"));
    // After trimming, a position in the list is no longer the channel number: channel 48 now
    // stands at position 32.
    EXPECT_EQ(w->channelSelectPopup->items().at(32), QStringLiteral("STIN1L"));
    // A rebuilt list (a pair changed) is trimmed again, once.
    w->handle_pair_mode_change(1);
    ASSERT_TRUE(showChannel(w, 4));
    EXPECT_EQ(w->channelSelectPopup->items().size(), 83 - 16);
    // The input-patch choices lose the same inputs, however often the list is rebuilt.
    w->csInPatchPopup->forceDynamicListRecreation(1);
    // The first rebuild gives the reference size and the second must match it. The check against 0
    // below keeps two empty lists from passing.
    const int inPatchChoices = w->csInPatchPopup->items().size();
    w->csInPatchPopup->forceDynamicListRecreation(1);
    EXPECT_EQ(w->csInPatchPopup->items().size(), inPatchChoices);
    EXPECT_GT(inPatchChoices, 0);
}

// The fader cue follows the link alone. The gate cue also needs an input channel whose dynamics
// type is 0 or 1, so type 2 hides it while the fader cue stays, and a mix never shows it in these
// rows.
TEST_F(SelectedChannelFollowingTest, CueButtonsFollowTheLinkAndTheGate) {
    startSelectedChannel();
    selectedChannelIEditorExtensions* main = openView(1);
    ASSERT_NE(main, nullptr);
    IMemAPIxtnd* x = api->MAPI_xtndInterface(nullptr);
    struct Case {
        bool link;
        int channel;
        int dynaType;
        bool gateCue;
        bool faderCue;
    };
    const Case cases[] = {
        {false, 0, 0, false, false}, {true, 0, 0, true, true},   {true, 0, 1, true, true},
        {true, 0, 2, false, true},   {true, 56, 0, false, true}, {false, 56, 0, false, false},
    };
    for (const Case& c : cases) {
        set(elem::kInputDynamics1, param::kInputDynamics1::kDynaType, 0, static_cast<short>(c.dynaType));
        consoleSelects(c.channel);
        ASSERT_TRUE(shows(main, c.channel));
        x->MAPI_setSelChLink(c.link);
        settle();
        // The handler is called directly, so the buttons are brought up to date here even if no
        // notice of the link change has reached the window.
        main->handle_selChLinkChange();
        EXPECT_EQ(!main->gateCue->isHidden(), c.gateCue) << c.link << " " << c.channel << " " << c.dynaType;
        EXPECT_EQ(!main->faderCue->isHidden(), c.faderCue) << c.link << " " << c.channel << " " << c.dynaType;
    }
}

// The channel stays at 80 throughout, so the knob must change on the On parameter alone, without a
// rebinding to refresh it. Switching on again must bring back the stereo knob and not the common
// one.
TEST_F(SelectedChannelFollowingTest, TheChannelOffGreysTheKnobAtOnce) {
    startSelectedChannel();
    selectedChannelIEditorExtensions* w = openView(2);
    ASSERT_NE(w, nullptr);
    w->setchannel(80);
    ASSERT_TRUE(shows(w, 80));
    set(elem::kStereoOn, param::kStereoOn::kChannelOn, 0, 0);
    settle();
    EXPECT_TRUE(sameImage(w->stereoFader->thumbImage(), ":/img/k9rx_sends_fdr_knob_gray.png"));
    set(elem::kStereoOn, param::kStereoOn::kChannelOn, 0, 1);
    settle();
    EXPECT_TRUE(sameImage(w->stereoFader->thumbImage(), ":/img/k9rx_slch_fdr_st_knob.png"));
}

// The icon name shown (the image strip holds two images of each icon) and the name of the icon stored.
TEST_F(SelectedChannelFollowingTest, TheIconShownIsTheOneStoredWhicheverPathReachedTheChannel) {
    startSelectedChannel();
    // CH 1 keeps its factory icon; CH 2 and MIX 1 get others, so that a stale or a fixed image shows.
    set(elem::kIconInputChannel, param::kIconInputChannel::kIconID, 1, 3);
    set(elem::kIconMixChannel, param::kIconMixChannel::kIconID, 0, 16);
    selectedChannelIEditorExtensions* w = openView(selectedChannelAddOn::kMainView);
    ASSERT_NE(w, nullptr);
    // Turns an icon number into its name, so that the icon drawn and the icon stored are compared
    // through the same lookup.
    auto iconName = [&](int index) {
        QString text;
        api->MAPI_getDisplayStringForValue(0, 1010, &text, nullptr, index, 0, 0, 0);
        return text;
    };
    // Mixes keep their icons under their own element, counted from 0, hence the 56 taken off. The
    // helper serves inputs and mixes; a matrix or stereo channel would need its own element.
    auto stored = [&](int channel) {
        return channel < 56 ? get(elem::kIconInputChannel, param::kIconInputChannel::kIconID, channel)
                            : get(elem::kIconMixChannel, param::kIconMixChannel::kIconID, channel - 56);
    };
    // The ASSERT inside returns from this lambda only, so the test goes on with the next channel
    // after a failure.
    auto expectStoredIcon = [&](int channel, const char* path) {
        ASSERT_TRUE(shows(w, channel)) << path;
        settle();
        // Each icon has an even image for inputs and an odd one for outputs. Image 33, for
        // example, is icon 33 / 2 = 16 in its output form, since 33 % 2 = 1.
        const int image = w->ch_popup->currentImage();
        EXPECT_EQ(image % 2, channel >= 56 ? 1 : 0) << path;
        EXPECT_EQ(iconName(image / 2), iconName(stored(channel))) << path << ", channel " << channel;
    };
    ASSERT_EQ(iconName(stored(0)), QStringLiteral("Dynamic"));
    const struct {
        const char* path;
        std::function<void(int)> reach;
    } paths[] = {
        {"console or overview selection", [&](int channel) { consoleSelects(channel); }},
        {"the view's own channel", [&](int channel) { w->setchannel(channel); }},
    };
    for (const auto& p : paths) {
        // Channel 0 is reached once from a mix and once from another input, so an icon left over
        // from either would show.
        for (int channel : {56, 0, 1, 0}) {
            p.reach(channel);
            expectStoredIcon(channel, p.path);
        }
    }
    // The loops above end on channel 0, so the arrows go to 1 and back.
    w->nextChannel();
    expectStoredIcon(1, "next arrow");
    w->prevChannel();
    expectStoredIcon(0, "previous arrow");
}

// The patch is the value stored for the insert input, and shown tells whether the insert's head
// amp controls must appear for it.
struct InsertHeadAmpCase {
    int model;
    int patch;
    bool shown;
};

class SelectedChannelInsertHeadAmpTest : public SelectedChannelFollowingTest,
                                         public testing::WithParamInterface<InsertHeadAmpCase> {};

// The head amp appears for patches 49 to 56 on model 2. The rows test both ends of that range, the
// neighbours 48 and 57, and patch 50 on model 1, where it must stay hidden.
TEST_P(SelectedChannelInsertHeadAmpTest, AnInsertFedByA48ESHeadAmpShowsThatHeadAmp) {
    const InsertHeadAmpCase& c = GetParam();
    startModel(c.model);
    selectedChannelIEditorExtensions* w = openView(2);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(shows(w, 0));
    set(elem::kPatchInInsertInput, param::kPatchInInsertInput::kPatchIn, 0, static_cast<short>(c.patch));
    settle();
    EXPECT_EQ(!w->HAGroup_ins->isHidden(), c.shown);
    if (c.shown) {
        // Patches count from 1 and head amp channels from 0, so patch 49 must bind the dial to
        // channel 48 and patch 56 to channel 55.
        EXPECT_EQ(proxy(w, "HADial_ins")->channel, c.patch - 1);
        EXPECT_EQ(proxy(w, "HADial_ins")->element, elem::kInputHA);
    }
}

INSTANTIATE_TEST_SUITE_P(Models, SelectedChannelInsertHeadAmpTest,
                         testing::Values(InsertHeadAmpCase{2, 49, true}, InsertHeadAmpCase{2, 56, true},
                                         InsertHeadAmpCase{2, 48, false}, InsertHeadAmpCase{2, 57, false},
                                         InsertHeadAmpCase{1, 50, false}));

} // namespace
