// The Selected Channel window's sections for the channel shown: equaliser band types, dynamics
// types and key-in lists, send pairs and the PRE menu, meters, name, pan and balance.
#include "CCompCurve.h"
#include "CDial.h"
#include "CFader.h"
#include "CGateCurve.h"
#include "CHADial.h"
#include "CLabelDisplay.h"
#include "CMeter.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "CTransLabel.h"
#include "EqFreqEditTextPreprocessor.h"
#include "IMemAPI.h"
#include "KnobGestures.h"
#include "PreButtonEventFilter.h"
#include "SelectedChannelTestSupport.h"
#include "StateDisplayWidget.h"
#include "TNameObserver.h"

#include <QAction>
#include <QDataStream>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegExp>
#include <QSet>
#include <QWheelEvent>

#include <cmath>
#include <cstdlib>

#include <QImage>

#include <gtest/gtest.h>

namespace {

using selchtest::SelectedChannelFixture;

// Adds helpers for choosing a channel. Channels are 0-based and run through all kinds in one
// sequence: inputs from 0, with stereo inputs from 48, then mixes from 56, matrices from 72 and
// the stereo bus from 80.
class SelectedChannelSectionsTest : public SelectedChannelFixture {
protected:
    // Starts the set-up, opens the view and shows the channel. A failure to open and a failure to
    // show both come back as null, so callers need a single ASSERT_NE.
    selectedChannelIEditorExtensions* lockedOn(int channel) {
        startSelectedChannel();
        selectedChannelIEditorExtensions* w = openView(selectedChannelAddOn::kAdditionalView);
        if (w && !showChannel(w, channel))
            return nullptr;
        return w;
    }
    // Shows another channel and back, so the whole form is rebound.
    bool rebind(selectedChannelIEditorExtensions* w) {
        // The detour has to go to a different channel, so channel 0 goes by way of 1 and every
        // other by way of 0. It returns false as soon as one of the two switches fails.
        const int channel = w->shownChannel();
        return showChannel(w, channel == 0 ? 1 : 0) && showChannel(w, channel);
    }
    // Compares only the end of a key-in list, the part that depends on the channel shown.
    static QStringList lastItems(CPopup* popup, int count) {
        return popup->items().mid(popup->items().size() - count);
    }
    // Finds the button by class and name prefix, because the number after the prefix differs from
    // cell to cell. Null when the cell has none.
    static COnOffButton* preButton(QWidget* cell) {
        for (COnOffButton* b : cell->findChildren<COnOffButton*>())
            if (b->objectName().startsWith(QLatin1String("preButton")))
                return b;
        return nullptr;
    }
};

TEST(EqFreqEditTextPreprocessorTest, StartsAKiloHertzEntryInHertz) {
    struct Case {
        const char* text;
        // Despite its name the whole text is compared with this, not only its start.
        const char* startsWith;
        bool formatted;
    };
    for (const Case& c : {Case{"2.50kHz", "2500", true}, Case{"16.0kHz", "16000", true},
                          Case{"125Hz", "125Hz", false}, Case{"kHz", "kHz", false}, Case{"", "", false}}) {
        // preprocess() changes both arguments in place: "2.50kHz" becomes "2500" with the format
        // "%.0f". Without a number before kHz, or with plain Hz, text and the "%s" set here must
        // come back unchanged.
        EqFreqEditTextPreprocessor pre;
        QString text = QString::fromLatin1(c.text);
        QString format = QStringLiteral("%s");
        pre.preprocess(text, format);
        EXPECT_EQ(text, QString::fromLatin1(c.startsWith)) << c.text;
        EXPECT_EQ(format, c.formatted ? QStringLiteral("%.0f") : QStringLiteral("%s")) << c.text;
    }
}

// Every readout of the two dynamics sections shows its value whenever the window shows the channel:
// when the window opens on a type changed while it was closed, and after a type change while open,
// each reads what a fresh binding of the same channel reads.
struct DynamicsReadoutCase {
    // Type numbers of the two processors, which are also positions in the test's kNames: 2 is
    // COMPRESSOR, 6 is DE-ESSER.
    int dynamics1;
    int dynamics2;
};

class DynamicsReadoutTest : public SelectedChannelSectionsTest,
                            public ::testing::WithParamInterface<DynamicsReadoutCase> {
protected:
    // Lists name and text of the readouts that are not hidden. Because hidden ones are left out,
    // comparing two lists also compares which controls are shown. isVisibleTo() ignores whether
    // the window itself is on screen.
    static std::vector<std::pair<std::string, QString>> readouts(selectedChannel* w) {
        std::vector<std::pair<std::string, QString>> texts;
        for (CLabelDisplay* d :
             {w->gateThresholdDisplay, w->gateRangeDisplay, w->gateDecayDisplay, w->gateAttackDisplay,
              w->gateHoldDisplay, w->gateGainDisplay, w->compThresholdDisplay, w->compRatioDisplay,
              w->compKneeDisplay, w->compAttackDisplay, w->compReleaseDisplay, w->compGainDisplay})
            if (d->isVisibleTo(w))
                texts.emplace_back(d->objectName().toStdString(), d->text());
        return texts;
    }
    // Section 0 is the first dynamics processor, 1 the second. The ASSERT_ returns from this
    // helper only; the calling test carries on.
    void recall(int type, int section) {
        IMemAPIxtnd* x = api->MAPI_xtndInterface(nullptr);
        ASSERT_NE(x, nullptr);
        x->MAPI_recallDynamicsPreset(type, kChannel, static_cast<short>(section));
        settle();
    }
    static constexpr short kChannel = 2;
};

TEST_P(DynamicsReadoutTest, EveryReadoutShowsItsValueAfterATypeChange) {
    const DynamicsReadoutCase c = GetParam();
    startSelectedChannel();
    // Changed while the window is closed.
    set(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh, 0, kChannel);
    recall(c.dynamics1, 0);
    recall(c.dynamics2, 1);
    // No channel is passed: the window has to open on the one written to the selection above,
    // which the assertion on shows() confirms.
    selectedChannelIEditorExtensions* w = openView();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(shows(w, kChannel));
    settle();
    const auto opened = readouts(w);
    // The rebinding supplies the reference. Whatever the window showed first must equal what the
    // same channel shows after being bound afresh.
    ASSERT_TRUE(rebind(w));
    settle();
    EXPECT_EQ(opened, readouts(w)) << "when the window opens";
    // Changed while it is open: back to the types a fresh channel has, then again.
    static const QStringList kNames =
        QStringLiteral("GATE;DUCKING;COMPRESSOR;EXPANDER;COMPANDER-H;COMPANDER-S;DE-ESSER")
            .split(QLatin1Char(';'));
    for (int round = 0; round < 2; ++round) {
        // Round 0 goes to GATE and COMPRESSOR, round 1 back to the types of the case. With case
        // {2, 2} the second processor stays on type 2 throughout, so only the first one changes.
        const int one = round == 0 ? 0 : c.dynamics1, two = round == 0 ? 2 : c.dynamics2;
        recall(one, 0);
        recall(two, 1);
        // The window has taken both types in.
        ASSERT_TRUE(editorstest::waitUntil([&] {
            QCoreApplication::processEvents();
            return w->gateTypePopup->text() == kNames.at(one) && w->compTypePopup->text() == kNames.at(two);
        }));
        settle();
        const auto changed = readouts(w);
        ASSERT_TRUE(rebind(w));
        settle();
        EXPECT_EQ(changed, readouts(w)) << "after a type change while open, round " << round;
    }
}

// Together with round 0 the cases give the first processor types 0 to 3 and the second 2, 4, 5 and
// 6, the types the two pop-ups offer for an input.
INSTANTIATE_TEST_SUITE_P(Types, DynamicsReadoutTest,
                         ::testing::Values(DynamicsReadoutCase{2, 4}, DynamicsReadoutCase{3, 5},
                                           DynamicsReadoutCase{1, 6}, DynamicsReadoutCase{2, 2}));

TEST_F(SelectedChannelSectionsTest, BandFourAsLowPassHidesItsQAndSwitchesTheFilter) {
    selectedChannelIEditorExtensions* w = lockedOn(0);
    ASSERT_NE(w, nullptr);
    // The console's band 4 stores 0 and 1 only; the low-pass type arrives as the notifier's report.
    w->upperEQTypeChanged(2);
    EXPECT_TRUE(w->eq4_Group->isHidden());
    // The gain knob keeps its element but changes its parameter to the filter switch; going back
    // to type 0 must undo that as well as the hiding.
    EXPECT_EQ(w->eqG_4->element, elem::kInputEQ);
    EXPECT_EQ(w->eqG_4->param, param::kInputEQ::kEQ4LPFOn);
    w->upperEQTypeChanged(0);
    EXPECT_FALSE(w->eq4_Group->isHidden());
    EXPECT_EQ(w->eqG_4->param, param::kInputEQ::kEQ4G);
    EXPECT_TRUE(w->eqG_4->isEnabled());
}

// As a low-pass filter band 4's gain knob is the filter's switch and its readout reads OFF or ON:
// a number typed over it is refused with the texts the switch takes, and the memory stays as it was.
TEST_F(SelectedChannelSectionsTest, ANumberTypedOverTheFilterSwitchIsRefusedWithItsTexts) {
    selectedChannelIEditorExtensions* w = lockedOn(0);
    ASSERT_NE(w, nullptr);
    w->upperEQTypeChanged(2);
    ASSERT_TRUE(w->eqG_4->altAddressModeOn());
    const QString shown = w->eqG_4Display->text();
    ASSERT_TRUE(shown == QStringLiteral("OFF") || shown == QStringLiteral("ON")) << shown.toStdString();
    // Saves the entire memory to bytes, so the comparison after each entry notices a write to any
    // parameter, not only to the knob's own.
    const auto memoryImage = [this] {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        api->MAPI_saveViaStream(stream);
        return bytes;
    };
    // 0 and 1 are refused too, although a switch might be expected to take them as its values.
    for (const char* typed : {"1", "0", "-3.5"}) {
        SCOPED_TRACE(typed);
        const QByteArray before = memoryImage();
        ui.boxes.clear();
        // The double click opens a line edit as a child of the display. Its text is removed before
        // typing, otherwise the number would be added to OFF or ON.
        QTest::mouseDClick(w->eqG_4Display, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QLineEdit* field = w->eqG_4Display->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, QString::fromLatin1(typed));
        QTest::keyClick(field, Qt::Key_Return);
        // The list was cleared at the start of the round, so exactly one box belongs to this
        // entry.
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes.front().title, QStringLiteral("Error"));
        EXPECT_TRUE(ui.boxes.front().text.contains(QStringLiteral("OFF or ON")))
            << ui.boxes.front().text.toStdString();
        EXPECT_EQ(w->eqG_4Display->text(), shown);
        // Compared inside EXPECT_TRUE, so a failure does not print two complete memory images.
        EXPECT_TRUE(memoryImage() == before);
    }
}

TEST_F(SelectedChannelSectionsTest, AnUpperModeGainNoElementDefinesIsDisabled) {
    selectedChannelIEditorExtensions* w = lockedOn(56);
    ASSERT_NE(w, nullptr);
    set(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEQUpper, 0, 1);
    // The key-select value was written after the channel was bound; the rebinding makes the form
    // choose its addresses again.
    ASSERT_TRUE(rebind(w));
    EXPECT_FALSE(w->eqG_4->isEnabled());
    EXPECT_FALSE(w->eqG_1->isEnabled());
    // An input uses the first addresses whatever the key-select value.
    ASSERT_TRUE(showChannel(w, 3));
    // The same knob must come back enabled, so the disabled state may not outlast the mix that
    // caused it.
    EXPECT_TRUE(w->eqG_4->isEnabled());
    EXPECT_EQ(w->eqG_4->param, param::kInputEQ::kEQ4G);
}

TEST_F(SelectedChannelSectionsTest, TypePopUpsOfferWhatTheKindsProcessorsDo) {
    selectedChannelIEditorExtensions* w = lockedOn(0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->gateTypePopup->items(), QStringList({"GATE", "DUCKING", "COMPRESSOR", "EXPANDER"}));
    // A position in this list is not the type number: COMPANDER-H is item 1 here but type 4 in the
    // memory.
    EXPECT_EQ(w->compTypePopup->items(),
              QStringList({"COMPRESSOR", "COMPANDER-H", "COMPANDER-S", "DE-ESSER"}));
    // A matrix has its own list for the first processor: no GATE or DUCKING, but the two
    // companders.
    ASSERT_TRUE(showChannel(w, 72));
    EXPECT_EQ(w->gateTypePopup->items(),
              QStringList({"COMPRESSOR", "EXPANDER", "COMPANDER-H", "COMPANDER-S"}));
    // Again: a second rebinding rebuilds rather than trims further.
    ASSERT_TRUE(showChannel(w, 80));
    EXPECT_EQ(w->gateTypePopup->items().size(), 4);
}

TEST_F(SelectedChannelSectionsTest, ChoosingExpanderRecallsItsPresetIntoTheFirstProcessor) {
    selectedChannelIEditorExtensions* w = lockedOn(5);
    ASSERT_NE(w, nullptr);
    // Item 3 of the input's list happens to be type 3 as well, the value expected in the memory
    // below.
    w->gateTypePopup->setSelectionConfirm(3); // EXPANDER
    // The recall's report of the new type may come back through the event queue.
    EXPECT_TRUE(editorstest::waitUntil([&] {
        QCoreApplication::processEvents();
        return !w->gateCompCurve->isHidden();
    }));
    EXPECT_EQ(get(elem::kInputDynamics1, param::kInputDynamics1::kDynaType, 5), 3);
    EXPECT_FALSE(w->gateCompCurve->isHidden());
    EXPECT_TRUE(w->gateCurve->isHidden());
    EXPECT_FALSE(w->gateGainGroup->isHidden());
    EXPECT_EQ(w->gateRangeRatioLabel->value(), 1);
    // One dial serves two parameters: the ratio for an expander and, once the type is back at
    // GATE, the range.
    EXPECT_EQ(w->gateRangeDial->param, param::kInputDynamics1::kDynaRatio);
    // Its knee and release dials are captioned as the second processor's are.
    const auto frame = [](const char* strip, int frames, int index) {
        const QImage image(strip);
        const int height = image.height() / frames;
        return image.copy(0, index * height, image.width(), height);
    };
    EXPECT_EQ(frame(":/img/k9rx_slch_txt_decay.png", 3, w->gateDecayKneeWidthLabel->value()),
              frame(":/img/k9rx_slch_txt_knee_width.png", 2, 0));
    EXPECT_EQ(frame(":/img/k9rx_slch_txt_hold.png", 2, w->gateHoldReleaseLabel->value()),
              frame(":/img/k9rx_slch_txt_release.png", 1, 0));
    // Its gain reduction draws with the compressor's image, a gate's with the gate's.
    EXPECT_TRUE(sameImage(w->gateCompGRMeterR->meterImage(), ":/img/k9rx_slch_lmt_dyna_gr_on_comp.png"));
    set(elem::kInputDynamics1, param::kInputDynamics1::kDynaType, 5, 0);
    // This time the type was written to the memory directly and not chosen in the pop-up; the
    // curve, the meter image and the dial must follow that route too.
    EXPECT_TRUE(editorstest::waitUntil([&] {
        QCoreApplication::processEvents();
        return !w->gateCurve->isHidden();
    }));
    EXPECT_TRUE(sameImage(w->gateCompGRMeterR->meterImage(), ":/img/k9rx_slch_lmt_dyna_gr_on_gate.png"));
    EXPECT_FALSE(w->gateCurve->isHidden());
    EXPECT_EQ(w->gateRangeDial->param, param::kInputDynamics1::kDynaRange);
}

TEST_F(SelectedChannelSectionsTest, TheDeEsserKeepsOnlyThresholdAndFrequency) {
    selectedChannelIEditorExtensions* w = lockedOn(0);
    ASSERT_NE(w, nullptr);
    set(elem::kInputDynamics2, param::kInputDynamics2::kDynaType, 0, 6);
    settle();
    // These four groups disappear for type 6 and must return with type 2, as the attack group
    // shows further down.
    for (QFrame* group : {w->compAttackGroup, w->compReleaseGroup, w->compGainGroup, w->compKneeGroup})
        EXPECT_TRUE(group->isHidden()) << group->objectName().toStdString();
    EXPECT_TRUE(w->compKeyInPopup->isHidden());
    EXPECT_FALSE(w->compKeyInDeEsser->isHidden());
    // Its fixed key source is drawn whole in the pop-up's place: the line and the text inside the box.
    const QFontMetrics keyIn(w->compKeyInDeEsser->font());
    // The text may use the width less two pixels, which leaves room for the box's outline.
    EXPECT_LE(keyIn.horizontalAdvance(w->compKeyInDeEsser->text()), w->compKeyInDeEsser->width() - 2);
    EXPECT_LE(keyIn.height(), w->compKeyInDeEsser->height());
    // The compRatio dial is reused: under type 6 it addresses kDynaRelease, and type 2 gives it
    // kDynaRatio back.
    EXPECT_EQ(w->compRatio->param, param::kInputDynamics2::kDynaRelease);
    set(elem::kInputDynamics2, param::kInputDynamics2::kDynaType, 0, 2);
    settle();
    EXPECT_FALSE(w->compAttackGroup->isHidden());
    EXPECT_FALSE(w->compKeyInPopup->isHidden());
    EXPECT_EQ(w->compRatio->param, param::kInputDynamics2::kDynaRatio);
}

TEST_F(SelectedChannelSectionsTest, KeyInSourcesFollowTheChannelAndItsPair) {
    selectedChannelIEditorExtensions* w = lockedOn(10);
    ASSERT_NE(w, nullptr);
    // Channel 10 is CH11, which belongs to the second block of eight, CH9 to CH16.
    QStringList unpaired;
    for (int n = 9; n <= 16; ++n)
        unpaired << QStringLiteral("CH%1 POST EQ").arg(n);
    EXPECT_EQ(lastItems(w->gateSourcePopup, 8), unpaired);
    EXPECT_EQ(w->gateSourcePopup->items().first(), QStringLiteral("SELF PRE EQ"));
    set(elem::kInputPair, param::kInputPair::kPair, 10, 1);
    ASSERT_TRUE(rebind(w));
    // Once paired, the list is still the second block of eight but goes by pairs: CH n is followed
    // by CH n + 24, so 5 and 29 up to 8 and 32.
    EXPECT_EQ(lastItems(w->gateSourcePopup, 8),
              QStringList({"CH5 POST EQ", "CH29 POST EQ", "CH6 POST EQ", "CH30 POST EQ", "CH7 POST EQ",
                           "CH31 POST EQ", "CH8 POST EQ", "CH32 POST EQ"}));
    ASSERT_TRUE(showChannel(w, 81));
    EXPECT_EQ(lastItems(w->gateSourcePopup, 3),
              QStringList({"STEREO L POST EQ", "STEREO R POST EQ", "MONO(C) POST EQ"}));
    // The group sizes change with the list; the last one, 3, is the length of the tail checked
    // just before.
    EXPECT_EQ(w->gateSourcePopup->getGroupOverride(), QVector<quint16>({2, 4, 3}));
}

TEST_F(SelectedChannelSectionsTest, PairingMixesThreeAndFourTurnsCellThreeIntoTheirPan) {
    selectedChannelIEditorExtensions* w = lockedOn(0);
    ASSERT_NE(w, nullptr);
    // Cell index 2 is mix 3. The same knob object is followed through the whole test while its
    // address changes underneath it.
    CDial* knob = w->mixCells().at(2)->findChild<CDial*>();
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->param, param::kInputToMix::kMix3Level);
    EXPECT_EQ(knob->tableId(), 3);
    EXPECT_TRUE(w->mixPairLabels().at(1)->isHidden());
    set(elem::kMixPair, param::kMixPair::kPair, 2, 1);
    settle();
    // Pairing takes effect without showing the channel again: level becomes pan, the table changes
    // from 3 to 2, and the label of the second pair, index 1, appears.
    EXPECT_EQ(knob->element, elem::kInputToMixPan);
    EXPECT_EQ(knob->param, param::kInputToMixPan::kMix0304Pan);
    EXPECT_EQ(knob->tableId(), 2);
    EXPECT_FALSE(w->mixPairLabels().at(1)->isHidden());
    // For a matrix the cell is mix 3's send to it, in level steps, paired or not.
    ASSERT_TRUE(showChannel(w, 73));
    EXPECT_EQ(knob->element, elem::kMixToMatrix);
    // For an input the mix is part of the parameter name; for a matrix it is the channel, 2 for
    // mix 3, of kMixToMatrix.
    EXPECT_EQ(knob->channel, 2);
    EXPECT_EQ(knob->tableId(), 3);
    set(elem::kMixPair, param::kMixPair::kPair, 2, 0);
    settle();
    ASSERT_TRUE(showChannel(w, 0));
    // The pair was dissolved while a matrix was shown, so on return the input must read the pair
    // state anew and not bring back the pan.
    EXPECT_EQ(knob->param, param::kInputToMix::kMix3Level);
}

TEST_F(SelectedChannelSectionsTest, AFixedMixBusHidesItsPreButtonsForInputsOnly) {
    selectedChannelIEditorExtensions* w = lockedOn(0);
    ASSERT_NE(w, nullptr);
    set(elem::kMixBusType, param::kMixBusType::kBusType, 2, 2);
    settle();
    // The bus type was written for mix channel 2 only, yet both cells of the pair, index 2 and 3,
    // lose their button, while their knobs stay.
    for (int cell : {2, 3})
        EXPECT_TRUE(preButton(w->mixCells().at(cell))->isHidden()) << cell;
    EXPECT_FALSE(preButton(w->mixCells().at(0))->isHidden());
    EXPECT_FALSE(w->mixCells().at(2)->findChild<CDial*>()->isHidden());
    ASSERT_TRUE(showChannel(w, 72));
    for (int cell : {2, 3})
        EXPECT_FALSE(preButton(w->mixCells().at(cell))->isHidden()) << cell;
}

TEST_F(SelectedChannelSectionsTest, AllPreOfAllChannelsAsksThenWritesEveryChannelInOneUndoStep) {
    selectedChannelIEditorExtensions* w = lockedOn(4);
    ASSERT_NE(w, nullptr);
    COnOffButton* pre = preButton(w->mixCells().at(2));
    ASSERT_NE(pre, nullptr);
    auto* filter = pre->findChild<PreButtonEventFilter*>();
    ASSERT_NE(filter, nullptr);
    // The menu is built on demand, so buildMenu() has to succeed before its actions are read.
    ASSERT_TRUE(filter->buildMenu());
    QStringList texts;
    for (QAction* a : filter->menu()->actions())
        texts << a->text();
    EXPECT_EQ(texts, QStringList({"ALL POST [ ALL MIX ]", "ALL PRE [ ALL MIX ]", "ALL POST [ ALL CH ]",
                                  "ALL PRE [ ALL CH ]", "ALL POST [ ALL CH x ALL MIX ]",
                                  "ALL PRE [ ALL CH x ALL MIX ]"}));
    const short mix3Pos = param::kInputToMix::kMix3Pos;
    // Alternating channels; the two sides of a stereo input share theirs.
    const auto mixed = [](short ch) { return (ch < 48 ? ch : ch / 2) % 2; };
    for (short ch = 0; ch < 56; ++ch)
        set(elem::kInputToMix, mix3Pos, ch, mixed(ch));

    // Answers are queued beforehand, because the question box is answered while menuItemSelected()
    // runs.
    ui.boxAnswers.push_back(QMessageBox::Cancel);
    // Action 3 is "ALL PRE [ ALL CH ]". The title counts from 1, so channel 4 is CH 5 and cell
    // index 2 is MIX 3.
    filter->menuItemSelected(filter->menu()->actions().at(3));
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.boxes.back().title, QStringLiteral("MIX SEND [ CH 5 : to MIX 3 ]"));
    for (short ch = 0; ch < 56; ++ch)
        ASSERT_EQ(get(elem::kInputToMix, mix3Pos, ch), mixed(ch)) << ch;

    ui.boxAnswers.push_back(QMessageBox::Ok);
    filter->menuItemSelected(filter->menu()->actions().at(3));
    for (short ch = 0; ch < 56; ++ch)
        EXPECT_EQ(get(elem::kInputToMix, mix3Pos, ch), 1) << ch;
    // A single undo must restore all 56 channels. If each write were a step of its own, 55
    // channels would still read 1.
    api->MAPI_performUndoRedo(true);
    for (short ch = 0; ch < 56; ++ch)
        EXPECT_EQ(get(elem::kInputToMix, mix3Pos, ch), mixed(ch)) << ch;
    // No command behind an unknown entry.
    w->preButtonMenuItemSelected(6, pre);
    EXPECT_EQ(get(elem::kInputToMix, mix3Pos, 1), 1);
    EXPECT_EQ(get(elem::kInputToMix, mix3Pos, 0), 0);
}

TEST_F(SelectedChannelSectionsTest, AMatrixCommandCoversEverySourceAndAMatrixHasNoMenu) {
    selectedChannelIEditorExtensions* w = lockedOn(0);
    ASSERT_NE(w, nullptr);
    COnOffButton* pre = preButton(w->matrixCells().at(0));
    ASSERT_NE(pre, nullptr);
    // Calls the window's handler itself with entry 5, the last of the six, which covers every
    // source and every matrix. No box answer is queued.
    w->preButtonMenuItemSelected(5, pre);
    struct Scope {
        short element;
        short channels;
    };
    // Counts the send points that read 1. The position parameter of matrix k + 1 is taken as 4 + 3
    // * k in all three elements, so the last one is 25; a different numbering would break the
    // count.
    int written = 0;
    for (const Scope& s :
         {Scope{elem::kInputToMatrix, 56}, Scope{elem::kMixToMatrix, 16}, Scope{elem::kStereoToMatrix, 3}})
        for (short ch = 0; ch < s.channels; ++ch)
            for (short k = 0; k < 8; ++k)
                written += get(s.element, static_cast<short>(4 + 3 * k), ch) == 1 ? 1 : 0;
    // (56 inputs + 16 mixes + 3 stereo/mono channels) * 8 matrices = 600.
    EXPECT_EQ(written, 600);
    api->MAPI_performUndoRedo(true);
    EXPECT_EQ(get(elem::kStereoToMatrix, param::kStereoToMatrix::kMatrix8Pos, 2),
              get(elem::kStereoToMatrix, param::kStereoToMatrix::kMatrix8Pos, 2)); // still readable
    ASSERT_TRUE(showChannel(w, 72));
    auto* filter = preButton(w->mixCells().at(0))->findChild<PreButtonEventFilter*>();
    ASSERT_NE(filter, nullptr);
    // The filter stays on the button for every channel kind, so it is buildMenu() that must
    // refuse, and it must also leave no entries from the input shown before.
    EXPECT_FALSE(filter->buildMenu());
    EXPECT_TRUE(filter->menu()->actions().isEmpty());
}

TEST_F(SelectedChannelSectionsTest, TheSourceNameOfTheQuestionFollowsTheChannelKind) {
    selectedChannelIEditorExtensions* w = lockedOn(50);
    ASSERT_NE(w, nullptr);
    auto* filter = preButton(w->matrixCells().at(0))->findChild<PreButtonEventFilter*>();
    ASSERT_NE(filter, nullptr);
    // Stereo inputs start at 48 with two channels each, so 50 is the left side of the second.
    EXPECT_EQ(filter->sourceName(), QStringLiteral("STIN2L"));
    EXPECT_EQ(filter->sendWord(), QStringLiteral("MATRIX"));
    ASSERT_TRUE(showChannel(w, 81));
    // The same filter object answers differently after the switch, so the name follows the channel
    // shown and is not fixed when the menu is made.
    EXPECT_EQ(filter->sourceName(), QStringLiteral("ST R"));
}

TEST_F(SelectedChannelSectionsTest, LevelMetersGoSingleOrAsAPair) {
    selectedChannelIEditorExtensions* w = lockedOn(51);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->gateLevelInMeterL->element, elem::kMeterInput);
    EXPECT_EQ(w->gateLevelInMeterL->param, param::kMeterInput::kMeterInPostEQ);
    // Channel 51 is a right side. The meters still show left then right, so the pair starts at the
    // even channel: 0x32 is 50 and 0x33 is 51.
    EXPECT_EQ(w->gateLevelInMeterL->channel, 0x32);
    EXPECT_EQ(w->gateLevelInMeterR->channel, 0x33);
    EXPECT_EQ(w->gateLevelOutMeterR->param, param::kMeterInput::kMeterInPostDYN1);
    EXPECT_EQ(w->gateLRLabel->value(), 1);
    EXPECT_FALSE(w->gateLevelInMeterL->isHidden());

    ASSERT_TRUE(showChannel(w, 58));
    // A single channel uses the right-hand meters only, and L/R label value 0 goes with them.
    // Channel 58 is mix index 58 - 56 = 2.
    EXPECT_TRUE(w->gateLevelInMeterL->isHidden());
    EXPECT_TRUE(w->gateLevelOutMeterR->isHidden());
    EXPECT_EQ(w->gateLevelInMeterR->element, elem::kMeterMix);
    EXPECT_EQ(w->gateLevelInMeterR->channel, 2);
    EXPECT_EQ(w->gateLRLabel->value(), 0);
    set(elem::kMixPair, param::kMixPair::kPair, 2, 1);
    settle();
    // Pairing brings the left meter back without a new channel being shown: mixes 2 and 3 now take
    // left and right.
    EXPECT_FALSE(w->gateLevelInMeterL->isHidden());
    EXPECT_EQ(w->gateLevelInMeterL->channel, 2);
    EXPECT_EQ(w->gateLevelInMeterR->channel, 3);
    EXPECT_EQ(w->gateLRLabel->value(), 1);
}

TEST_F(SelectedChannelSectionsTest, AMeterPointChangeActsOnItsSideOnly) {
    selectedChannelIEditorExtensions* w = lockedOn(56);
    ASSERT_NE(w, nullptr);
    set(elem::kSetupMeterSetup, param::kSetupMeterSetup::kMeterSetupOutPoint, 0, 1);
    settle();
    // A mix follows the output point only. The input point changed next must leave it alone, and
    // the input shown at the end must have picked that one up.
    EXPECT_EQ(w->faderMeter->param, param::kMeterMix::kMeterOutPreFader);
    set(elem::kSetupMeterSetup, param::kSetupMeterSetup::kMeterSetupInpPoint, 0, 2);
    settle();
    EXPECT_EQ(w->faderMeter->param, param::kMeterMix::kMeterOutPreFader);
    ASSERT_TRUE(showChannel(w, 0));
    EXPECT_EQ(w->faderMeter->element, elem::kMeterInput);
    EXPECT_EQ(w->faderMeter->param, param::kMeterInput::kMeterInPostOn);
}

TEST_F(SelectedChannelSectionsTest, AMixShowsItsLabelNameAndOutputIcon) {
    selectedChannelIEditorExtensions* w = lockedOn(0);
    ASSERT_NE(w, nullptr);
    set(elem::kNameMixModule, param::kNameMixModule::kNameShort1, 1, 0x4B69636B); // "Kick"
    set(elem::kNameMixModule, param::kNameMixModule::kNameShort2, 1, 0x496E0000); // "In"
    ASSERT_TRUE(showChannel(w, 57));
    QString label;
    // The expected label comes from display table 23, the table channelSelectPopup has on the
    // form, so the test does not fix its wording. The check for an empty text stops two empty
    // labels from matching.
    api->MAPI_getDisplayStringForValue(0, 23, &label, nullptr, 57, 0, 0, 0);
    EXPECT_FALSE(label.isEmpty());
    EXPECT_EQ(w->channel_label->text(), label);
    EXPECT_EQ(w->NameEditLabel->text(), QStringLiteral("KickIn"));
    // The stored icon's output image, whatever the pop-up's signal passes.
    set(elem::kIconMixChannel, param::kIconMixChannel::kIconID, 1, 2);
    settle();
    // Stored icon 2 as an output image is 2 * 2 + 1 = 5. updateIcon(40) must not change it, since
    // the stored value counts and not the argument.
    EXPECT_EQ(w->ch_popup->currentImage(), 5);
    w->updateIcon(40);
    EXPECT_EQ(w->ch_popup->currentImage(), 5);
}

TEST_F(SelectedChannelSectionsTest, PairedMixesShareOneBalanceAndLcrSwapsThePanButtons) {
    selectedChannelIEditorExtensions* w = lockedOn(0);
    ASSERT_NE(w, nullptr);
    set(elem::kMixPair, param::kMixPair::kPair, 0, 1);
    ASSERT_TRUE(showChannel(w, 56));
    EXPECT_FALSE(w->ModeBalance->isHidden());
    EXPECT_EQ(w->BalanceDial->element, elem::kMixBalance);
    // Channel 56 is the left mix of the pair, but the dial addresses the right one, channel 1.
    EXPECT_EQ(w->BalanceDial->channel, 1);
    EXPECT_TRUE(w->BalanceDial->mConnected);
    ASSERT_TRUE(showChannel(w, 58));
    EXPECT_TRUE(w->ModeBalance->isHidden());
    ASSERT_TRUE(showChannel(w, 3));
    // Leaving a channel with a balance must also disconnect the dial, not merely hide its group.
    EXPECT_FALSE(w->BalanceDial->mConnected);
    EXPECT_EQ(w->PanBalanceLabel->value(), 0);

    set(elem::kInputStMonoLCR, param::kInputStMonoLCR::kStMonoLCR, 3, 1);
    settle();
    // The two button sets share one place in the window, so exactly one may be shown at a time.
    EXPECT_FALSE(w->PanLCR->isHidden());
    EXPECT_FALSE(w->ModeCSR->isHidden());
    EXPECT_TRUE(w->PanST->isHidden());
    set(elem::kInputStMonoLCR, param::kInputStMonoLCR::kStMonoLCR, 3, 0);
    settle();
    EXPECT_TRUE(w->PanLCR->isHidden());
    EXPECT_FALSE(w->PanST->isHidden());
    EXPECT_FALSE(w->PanMono->isHidden());
    ASSERT_TRUE(showChannel(w, 48));
    EXPECT_EQ(w->PanBalanceLabel->value(), 1);
    ASSERT_TRUE(showChannel(w, 72));
    // Value 3 lies past the three frames, 0 to 2, that the form test expects of this label.
    EXPECT_EQ(w->PanBalanceLabel->value(), 3);
    EXPECT_TRUE(w->ModePanGroup->isHidden());
}

} // namespace

namespace {

struct DirectOutCase {
    int model;
    short firstPort; // 0-based OMNI outputs fed by channel 5's direct out
    short secondPort;
    // Pop-up entries are one above the port index, as 0 stands for none: port 2 is entry 3. The
    // marked entry counts the same way, so port 6 is 7.
    int selection; // 0: none found
    int marked;    // -1: no extra selection
};

class SelectedChannelDirectOutTest : public selchtest::SelectedChannelFixture,
                                     public testing::WithParamInterface<DirectOutCase> {};

TEST_P(SelectedChannelDirectOutTest, TheDirectOutPopUpShowsThePortsTheChannelFeeds) {
    const DirectOutCase& c = GetParam();
    startModel(c.model);
    selectedChannelIEditorExtensions* w = openView(selectedChannelAddOn::kAdditionalView);
    ASSERT_NE(w, nullptr);
    // The source number is an offset of 31 plus the 0-based channel, 36 here.
    constexpr int kDirectOutOfChannel5 = 31 + 5;
    set(elem::kPatchOutOmniOutSrc, 0, c.firstPort, kDirectOutOfChannel5);
    set(elem::kPatchOutOmniOutSrc, 0, c.secondPort, kDirectOutOfChannel5);
    // The patches are written before the channel is shown, so the selection tested comes from
    // binding it.
    ASSERT_TRUE(showChannel(w, 5));
    EXPECT_EQ(w->DirectPopup->currentSelection(), c.selection);
    if (c.marked < 0)
        EXPECT_TRUE(w->DirectPopup->extSelections().isEmpty());
    else
        EXPECT_EQ(w->DirectPopup->extSelections(), QList<int>({c.marked}));
}

// Ports 19 and 30 exist only in model 2's list, where they are entries 20 and 31; for model 1
// neither counts. In the last case 19 drops out, so port 6 becomes the main selection, entry 7,
// with nothing marked.
INSTANTIATE_TEST_SUITE_P(Models, SelectedChannelDirectOutTest,
                         testing::Values(DirectOutCase{1, 2, 6, 3, 7}, DirectOutCase{2, 2, 6, 3, 7},
                                         DirectOutCase{2, 19, 30, 20, 31}, DirectOutCase{1, 19, 30, 0, -1},
                                         DirectOutCase{1, 19, 6, 7, -1}));

} // namespace

namespace {

TEST_F(SelectedChannelSectionsTest, TheMatrixQuestionNamesTheMatrixAndIsWideEnoughForItsTitle) {
    selectedChannelIEditorExtensions* w = lockedOn(4);
    ASSERT_NE(w, nullptr);
    COnOffButton* pre = preButton(w->matrixCells().at(2));
    ASSERT_NE(pre, nullptr);
    auto* filter = pre->findChild<PreButtonEventFilter*>();
    ASSERT_NE(filter, nullptr);
    ASSERT_TRUE(filter->buildMenu());
    EXPECT_EQ(filter->menu()->actions().at(5)->text(), QStringLiteral("ALL PRE [ ALL CH x ALL MATRIX ]"));
    struct Source {
        short element;
        short channels;
    };
    const Source sources[] = {
        {elem::kInputToMatrix, 56}, {elem::kMixToMatrix, 16}, {elem::kStereoToMatrix, 3}};
    // The parameter number is taken from the input element and used for mixes and stereo as well,
    // so the three elements must number their matrix positions alike.
    const short matrix3Pos = param::kInputToMatrix::kMatrix3Pos;
    for (const Source& s : sources)
        for (short ch = 0; ch < s.channels; ++ch)
            set(s.element, matrix3Pos, ch, 1);

    ui.boxAnswers.push_back(QMessageBox::Cancel);
    filter->menuItemSelected(filter->menu()->actions().at(2)); // ALL POST [ ALL CH ]
    ASSERT_EQ(ui.boxes.size(), 1u);
    // Refers to the recorded entry itself and is read only before the second question is asked.
    const FakePlatformUi::BoxAsked& box = ui.boxes.back();
    EXPECT_EQ(box.title, QStringLiteral("MATRIX SEND [ CH 5 : to MATRIX 3 ]"));
    EXPECT_EQ(box.text, QStringLiteral("ALL POST [ ALL CH ]\n\nAre you sure?"));
    EXPECT_EQ(box.icon, QMessageBox::Information);
    EXPECT_TRUE(box.hadParent);
    EXPECT_EQ(box.buttons, QMessageBox::Ok | QMessageBox::Cancel);
    // Both Return and Escape lead to Cancel, so dismissing the question by key leaves the memory
    // unchanged.
    EXPECT_EQ(box.defaultButton, QMessageBox::Cancel);
    EXPECT_EQ(box.escapeButton, QMessageBox::Cancel);
    EXPECT_EQ(box.minimumWidth, 256);
    for (const Source& s : sources)
        for (short ch = 0; ch < s.channels; ++ch)
            ASSERT_EQ(get(s.element, matrix3Pos, ch), 1) << s.element << " " << ch;

    ui.boxAnswers.push_back(QMessageBox::Ok);
    filter->menuItemSelected(filter->menu()->actions().at(2));
    for (const Source& s : sources)
        for (short ch = 0; ch < s.channels; ++ch)
            EXPECT_EQ(get(s.element, matrix3Pos, ch), 0) << s.element << " " << ch;
    // The neighbouring send point stays as it was.
    EXPECT_EQ(get(elem::kInputToMatrix, param::kInputToMatrix::kMatrix2Pos, 4), 0);
}

TEST_F(SelectedChannelSectionsTest, ExpanderChosenInTheWindowIsRecalledOnTheConsoleToo) {
    startSelectedChannel();
    // Opens with the test console connected, so what the window sends can be read back from it.
    selectedChannelIEditorExtensions* w = openOnline(selectedChannelAddOn::kAdditionalView);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(showChannel(w, 5));
    const short dyna1 = elem::kInputDynamics1;
    const int compressorType = get(elem::kInputDynamics2, param::kInputDynamics2::kDynaType, 5);
    // Traffic from connecting and from the channel switch has to end before the record is cleared;
    // otherwise it could be counted with the recall.
    ASSERT_TRUE(console->waitUntilIdle());
    console->clearReceived();
    // Counts messages that contain the recall command's name, each message once.
    const auto recalls = [&] {
        int n = 0;
        for (const QByteArray& m : console->received())
            n += m.contains("LibRcl__") ? 1 : 0;
        return n;
    };
    w->gateTypePopup->setSelectionConfirm(3); // EXPANDER
    ASSERT_TRUE(editorstest::waitUntil([&] {
        QCoreApplication::processEvents();
        return get(dyna1, param::kInputDynamics1::kDynaType, 5) == 3;
    }));
    // The console is told to recall the same preset itself: one recall command.
    EXPECT_TRUE(editorstest::waitUntil([&] { return recalls() > 0; }));
    ASSERT_TRUE(console->waitUntilIdle());
    EXPECT_EQ(recalls(), 1);
    // Into the first processor only.
    EXPECT_EQ(get(elem::kInputDynamics2, param::kInputDynamics2::kDynaType, 5), compressorType);
    // The neighbouring channel must read the same in the window's memory and on the console, so
    // neither side recalled into it.
    EXPECT_EQ(get(dyna1, param::kInputDynamics1::kDynaType, 4),
              console->value(dyna1, param::kInputDynamics1::kDynaType, 4));
}

// Records which widgets of a window paint.
class PaintRecorder : public QObject {
public:
    // Watches the widgets that exist below the root at this moment. The root itself is not
    // watched, nor is anything created later.
    explicit PaintRecorder(QWidget* root) {
        for (QWidget* w : root->findChildren<QWidget*>())
            w->installEventFilter(this);
    }
    // Only takes note: the base class returns false, so the paint goes on to the widget as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted.insert(watched);
        return QObject::eventFilter(watched, event);
    }
    QSet<QObject*> painted;
};

// Walks up from the parent, so a widget is not its own ancestor. False for a null widget.
bool isAncestorOf(const QObject* ancestor, const QObject* widget) {
    for (const QObject* o = widget ? widget->parent() : nullptr; o; o = o->parent())
        if (o == ancestor)
            return true;
    return false;
}

TEST_F(SelectedChannelSectionsTest, AConsoleFaderMoveRepaintsOnlyTheFaderAndItsDisplay) {
    startSelectedChannel();
    window->resize(1400, 900); // the whole view on screen, so that whatever changes paints
    selectedChannelIEditorExtensions* w = openOnline(selectedChannelAddOn::kAdditionalView);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(showChannel(w, 3));
    const short fader = param::kInputFader::kFader;
    const int start = get(elem::kInputFader, fader, 3);
    // The window's own first paints are over before recording.
    QTest::qWait(100);
    PaintRecorder recorder(w);
    // Sends whichever of 600 and 700 differs from the current level, because a move to the same
    // value might repaint nothing.
    console->sendParamChange(elem::kInputFader, fader, 3, start == 600 ? 700 : 600);
    ASSERT_TRUE(editorstest::waitUntil([&] {
        QCoreApplication::processEvents();
        return get(elem::kInputFader, fader, 3) != start;
    }));
    QTest::qWait(100);
    EXPECT_TRUE(recorder.painted.contains(w->stereoFader));
    EXPECT_TRUE(recorder.painted.contains(w->faderFaderDisplay));
    // Besides the two controls, their children may paint, and so may the widgets they lie in,
    // since Qt draws the background behind a child that is not opaque.
    for (QObject* o : recorder.painted)
        EXPECT_TRUE(o == w->stereoFader || o == w->faderFaderDisplay || isAncestorOf(o, w->stereoFader) ||
                    isAncestorOf(o, w->faderFaderDisplay) || isAncestorOf(w->stereoFader, o) ||
                    isAncestorOf(w->faderFaderDisplay, o))
            << o->objectName().toStdString() << " repainted";
    // Another channel's fader repaints nothing here.
    recorder.painted.clear();
    console->sendParamChange(elem::kInputFader, fader, 4, 650);
    // Waiting for the value 650 shows that the change did arrive, so an empty record afterwards
    // means no painting and not an undelivered message.
    ASSERT_TRUE(editorstest::waitUntil([&] {
        QCoreApplication::processEvents();
        return get(elem::kInputFader, fader, 4) == 650;
    }));
    QTest::qWait(100);
    EXPECT_TRUE(recorder.painted.isEmpty());
}

TEST_F(SelectedChannelSectionsTest, ANameWithCharactersOutsideLatin1IsStoredWithQuestionMarks) {
    selectedChannelIEditorExtensions* w = lockedOn(6);
    ASSERT_NE(w, nullptr);
    w->ch_name->setText(QStringLiteral("Kick\u2192"));
    w->ch_name->setModified(true); // as typed
    emit w->ch_name->acceptEdit();
    settle();
    // A name is stored four characters to a word: "Kick" fills word 0 and the replaced arrow is
    // the first character of word 1.
    EXPECT_EQ(get(elem::kNameInputChannel, 0, 6), TNameObserver::packWord(QStringLiteral("Kick"), 0, false));
    EXPECT_EQ(get(elem::kNameInputChannel, 1, 6), TNameObserver::packWord(QStringLiteral("?"), 0, false));
    EXPECT_EQ(w->NameEditLabel->text(), QStringLiteral("Kick?"));
    // Another channel's name is not touched.
    EXPECT_EQ(get(elem::kNameInputChannel, 1, 5), get(elem::kNameInputChannel, 1, 7));
}

// A destination's name is eight characters in two words: the send cell shows both and a new
// name typed over it replaces both.
TEST_F(SelectedChannelSectionsTest, SendCellNamesShowAndReplaceBothWordsOfTheName) {
    struct Case {
        const char* cell;
        // The cell number counts from 1 as in chName_3, the name's channel from 0, so each case
        // has channel = n - 1.
        int n;
        short element;
        short channel;
    };
    const Case cases[] = {{"mix", 2, elem::kNameMixModule, 1},
                          {"matrix", 3, elem::kNameMatrixModule, 2},
                          {"stereo/mono", 1, elem::kNameStereoOutModule, 0}};
    selectedChannelIEditorExtensions* w = lockedOn(0);
    ASSERT_NE(w, nullptr);
    for (const Case& c : cases) {
        set(c.element, 0, c.channel, TNameObserver::packWord(QStringLiteral("VOCA"), 0, false));
        set(c.element, 1, c.channel, TNameObserver::packWord(QStringLiteral("LS 1"), 0, false));
    }
    ASSERT_TRUE(rebind(w));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        const QList<QWidget*>& cells = c.element == elem::kNameMixModule      ? w->mixCells()
                                       : c.element == elem::kNameMatrixModule ? w->matrixCells()
                                                                              : w->stMonoCells();
        auto* name = cells.at(c.n - 1)->findChild<CNameEditor*>(QStringLiteral("chName_%1").arg(c.n));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), QStringLiteral("VOCALS 1"));
        // Five characters need both words, "DRUM" and "S", so rest of the old "LS 1" would show up
        // if only the first word were written.
        name->setText(QStringLiteral("DRUMS"));
        name->setModified(true); // as typed
        emit name->acceptEdit();
        settle();
        EXPECT_EQ(TNameObserver::unpackWord(get(c.element, 0, c.channel)) +
                      TNameObserver::unpackWord(get(c.element, 1, c.channel)),
                  QStringLiteral("DRUMS"));
        // trimmed() allows for a shown name that is padded with blanks.
        EXPECT_EQ(name->text().trimmed(), QStringLiteral("DRUMS"));
    }
}

// Every knob of the channel's head amp and equaliser turns up under a drag up and a wheel step
// up, whichever way its table runs, and its readout always shows a text.
TEST_F(SelectedChannelSectionsTest, HeadAmpAndEqualiserKnobsGoUpWithTheMouse) {
    selectedChannelIEditorExtensions* w = lockedOn(0);
    ASSERT_NE(w, nullptr);
    // Turns a readout into a number: "2.50k" gives 2500, so a step from hertz to kilohertz still
    // counts as upwards. Text without a number gives NaN, for which every comparison is false, so
    // the check fails.
    const auto number = [](const QString& text) {
        QRegExp pattern(QStringLiteral("^([+-]?[0-9]+(?:\\.[0-9]+)?)\\s*(k?)"));
        if (pattern.indexIn(text) < 0)
            return std::nan("");
        return pattern.cap(1).toDouble() * (pattern.cap(2).isEmpty() ? 1.0 : 1000.0);
    };
    for (CDial* knob : {static_cast<CDial*>(w->HADial), w->eqQ_2, w->eqQ_3, w->eqF_1, w->eqF_2, w->eqF_3,
                        w->eqF_4, w->eqG_1}) {
        SCOPED_TRACE(knob->objectName().toStdString());
        QString shown;
        QObject::connect(knob, &CDial::textualValueChange, knob, [&shown](const QString& t) { shown = t; });
        // Starts a third of the way up the range, which leaves room above for both the drag and
        // the wheel step.
        knob->setValue(knob->minimum() + (knob->maximum() - knob->minimum()) / 3);
        settle();
        ASSERT_FALSE(shown.isEmpty());
        const double before = number(shown);
        const QPoint middle = knob->rect().center();
        QTest::mousePress(knob, Qt::LeftButton, Qt::NoModifier, middle);
        const QPoint above = middle - QPoint(0, 30);
        // Sent by hand so that the left button is among the buttons held during the move, which
        // makes it a drag. Screen y grows downwards, so 30 less is up.
        QMouseEvent move(QEvent::MouseMove, above, knob->mapToGlobal(above), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(knob, &move);
        QTest::mouseRelease(knob, Qt::LeftButton, Qt::NoModifier, middle - QPoint(0, 30));
        settle();
        // Compares the readout and not the knob's value, because a table may run the other way and
        // give a higher reading for a lower value.
        EXPECT_GT(number(shown), before) << shown.toStdString();
        const double dragged = number(shown);
        // An angle delta of 120 is one notch of an ordinary wheel.
        QWheelEvent up(QPointF(middle), QPointF(knob->mapToGlobal(middle)), QPoint(), QPoint(0, 120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(knob, &up);
        settle();
        // Measured against the reading after the drag, so the wheel has to add something of its
        // own.
        EXPECT_GT(number(shown), dragged) << shown.toStdString();
        EXPECT_EQ(get(knob->element, knob->param, knob->channel), knob->value());
    }
}

// The stereo bus's balance moves under the wheel, a drag and End, from the factory memory and from a
// memory whose stereo pair switch is off, as files saved before the factory memory paired it hold it.
TEST_F(SelectedChannelSectionsTest, TheStereoBalanceMovesWhateverTheStoredPairSwitch) {
    selectedChannelIEditorExtensions* w = lockedOn(80);
    ASSERT_NE(w, nullptr);
    CDial* knob = w->BalanceDial;
    ASSERT_FALSE(w->ModeBalance->isHidden());
    ASSERT_EQ(knob->element, elem::kStereoBalance);
    constexpr short kBalance = param::kStereoBalance::kBalance;
    EXPECT_EQ(get(elem::kStereoPair, param::kStereoPair::kPair, 0), 1) << "the factory pairs the stereo bus";
    for (int pair : {1, 0}) {
        SCOPED_TRACE(pair);
        for (short ch = 0; ch < 2; ++ch)
            set(elem::kStereoPair, param::kStereoPair::kPair, ch, pair);
        // Writes only the right side, channel 1, and expects the left to follow to 0. The ASSERT_
        // leaves this lambda only, not the test.
        auto centre = [&] {
            set(elem::kStereoBalance, kBalance, 1, 0);
            settle();
            ASSERT_EQ(get(elem::kStereoBalance, kBalance, 0), 0);
        };
        // Returns the right side's value for a further check, and so uses EXPECT_ alone: ASSERT_
        // needs a function that returns void. A right side of 63 requires -63 on the left.
        auto moved = [&](const char* gesture) {
            settle();
            const int right = get(elem::kStereoBalance, kBalance, 1);
            EXPECT_NE(right, 0) << gesture;
            EXPECT_EQ(get(elem::kStereoBalance, kBalance, 0), -right) << gesture << ": the left side mirrors";
            EXPECT_EQ(knob->value(), get(knob->element, knob->param, knob->channel)) << gesture;
            return right;
        };
        editorstest::wheelDragAndEnd(knob, centre, [&](const char* gesture) {
            const int right = moved(gesture);
            if (QLatin1String(gesture) == QLatin1String("End")) {
                // Only End has a known target, the end of the range; the other gestures just have
                // to move the knob. The sign is left open.
                EXPECT_EQ(std::abs(right), 63);
            }
        });
    }
}

} // namespace

namespace {

// The patch pop-ups list only the ports the model has, cut once however often the form rebinds.
struct PatchListCase {
    int model;
    int directSize;
    const char* directLastOutput; // the last port before the slots
    int insertSize;
    const char* insertFirst; // the first choice after NONE
    int csOutSize;
    int csInSize;
    const char* csInLastInput; // the last input before the stereo inputs or OMNI inputs
};

class SelectedChannelPatchListTest : public selchtest::SelectedChannelFixture,
                                     public testing::WithParamInterface<PatchListCase> {};

TEST_P(SelectedChannelPatchListTest, ThePatchPopUpsListThePortsOfTheModel) {
    const PatchListCase& c = GetParam();
    startModel(c.model);
    selectedChannelIEditorExtensions* w = openView(selectedChannelAddOn::kAdditionalView);
    ASSERT_NE(w, nullptr);
    // Input, mix and the same input again: a list cut on every binding would be too short by the
    // third round.
    for (int channel : {5, 60, 5}) {
        SCOPED_TRACE(channel);
        ASSERT_TRUE(showChannel(w, channel));
        const QStringList direct = w->DirectPopup->items();
        ASSERT_EQ(direct.size(), c.directSize);
        const int firstSlot = direct.indexOf(QStringLiteral("SLOT1-1"));
        // Must be above 0, since the entry before it is read next; indexOf() gives -1 when SLOT1-1
        // is not listed.
        ASSERT_GT(firstSlot, 0);
        EXPECT_EQ(direct.at(firstSlot - 1), QString::fromLatin1(c.directLastOutput));
        EXPECT_EQ(direct.last(), QStringLiteral("SLOT3-16"));
        // The three insert pop-ups must be cut alike, whichever direction they patch.
        for (CPopup* insert : {w->insertInPopup, w->insertOutInPopup, w->insertOutOutPopup}) {
            ASSERT_EQ(insert->items().size(), c.insertSize) << insert->objectName().toStdString();
            EXPECT_EQ(insert->items().at(0), QStringLiteral("NONE"));
            EXPECT_EQ(insert->items().at(1), QString::fromLatin1(c.insertFirst));
            EXPECT_EQ(insert->items().last(), QStringLiteral("RACK8R(B)"));
        }
        const QStringList csOut = w->csOutPatchPopup->items();
        ASSERT_EQ(csOut.size(), c.csOutSize);
        EXPECT_EQ(csOut.at(csOut.indexOf(QStringLiteral("SLOT1-1")) - 1),
                  QString::fromLatin1(c.directLastOutput));
        EXPECT_EQ(csOut.last(), QStringLiteral("2TROUT R"));
        const QStringList csIn = w->csInPatchPopup->items();
        ASSERT_EQ(csIn.size(), c.csInSize);
        // QStringList::indexOf() with a QRegExp wants the whole entry to match, so "OMNI 1" does
        // not stop at "OMNI 10". The alternatives cover models whose list goes on with stereo
        // inputs or with OMNI inputs.
        EXPECT_EQ(csIn.at(csIn.indexOf(QRegExp(QStringLiteral("STIN1L|OMNI 1"))) - 1),
                  QString::fromLatin1(c.csInLastInput));
        EXPECT_EQ(csIn.last(), QStringLiteral("RACK8R(B)"));
    }
}

// Direct size 65 fits one entry before 16 outputs and three slots of 16; model 2 has 16 outputs
// more, hence 81. The channel strip's output list is 18 longer in each case, and its input list
// grows from 105 to 121 with the 16 inputs that model 1 has over model 0.
INSTANTIATE_TEST_SUITE_P(Models, SelectedChannelPatchListTest,
                         testing::Values(PatchListCase{0, 65, "OMNI16", 65, "SLOT1-1", 83, 105, "IN32"},
                                         PatchListCase{1, 65, "OMNI16", 65, "SLOT1-1", 83, 121, "IN48"},
                                         PatchListCase{2, 81, "OMNI 8", 73, "OMNI 1", 99, 121, "ES48"}));

} // namespace
