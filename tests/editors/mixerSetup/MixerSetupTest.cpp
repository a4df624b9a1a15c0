// The Mixer Setup dialog in the running component over the real memory interface and a simulated
// console: opened from its class identifier, run modally (each run ended by a queued call), its
// writes reaching the console, and its reload after console changes.
#include "CDial.h"
#include "CLabelDisplay.h"
#include "CSimpleNotifier.h"
#include "EditorsFixture.h"
#include "MixerIEditorExtensions.h"
#include "MixerSetupAddOn.h"
#include "MixerSetupIEditorExtensions.h"
#include "SaveLoadAddOn.h"
#include "TGP_Information.h"
#include "WholeMemoryImage.h"
#include "WholeState.h"
#include "selectedChannelAddOn.h"
#include "selectedChannelIEditorExtensions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using editorstest::EditorsFixture;
using editorstest::waitUntil;

// Address of one parameter with its number of channels. Both buses of a pair are counted, so 8 mix
// rows make 16 channels and 4 matrix rows make 8.
struct Parameter {
    short element;
    short param;
    int channels;
};
const Parameter kMixBus{elem::kMixBusType, param::kMixBusType::kBusType, 16};
const Parameter kMixSignal{elem::kMixPair, param::kMixPair::kPair, 16};
const Parameter kMixPanLink{elem::kMixFromInPanLink, param::kMixFromInPanLink::kVariPanLink, 16};
const Parameter kMatrixBus{elem::kMatrixBusType, param::kMatrixBusType::kBusType, 8};
const Parameter kMatrixSignal{elem::kMatrixPair, param::kMatrixPair::kPair, 8};
const Parameter kMatrixPanLink{elem::kMatrixFromInPanLink, param::kMatrixFromInPanLink::kVariPanLink, 8};
// The order here fixes the layout of a snapshot: 3 * 16 + 3 * 8 = 72 values.
const Parameter kAll[] = {kMixBus, kMixSignal, kMixPanLink, kMatrixBus, kMatrixSignal, kMatrixPanLink};

TEST(MixerSetupAddOnTest, DescribesOneDialogUnderTheSessionCommandsIdentifier) {
    MixerSetupAddOn addOn;
    // Two add-ons answer to one class identifier. What separates them when a window is opened is
    // the sub-id, which the last test of this file goes through.
    EXPECT_EQ(MixerSetupAddOn::classId(), SaveLoadAddOn::guid);
    // Starts at a value that is neither success nor kE_FAIL, so the checks fail if a call leaves
    // the result untouched.
    int result = 7;
    EXPECT_EQ(addOn.GP_editorCount(&result), 1);
    EXPECT_EQ(result, 0);
    TGP_Information* info = addOn.GP_inforamtion(1, &result);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(info->clsid, SaveLoadAddOn::guid);
    EXPECT_EQ(*info->title, QStringLiteral("Mixer Setup"));
    EXPECT_EQ(info->shortcut, nullptr);
    EXPECT_EQ(*info->menuPath, QStringLiteral("&File[/]Mixer Setup..."));
    EXPECT_EQ(info->menuGroup, 100);
    EXPECT_EQ(info->menuOrder, 600);
    EXPECT_EQ(info->flags, 9);
    EXPECT_STREQ(info->controlName, "");
    EXPECT_EQ(info->instanceSubId, 0);
    // The information belongs to the caller until it is handed back here, so its fields have to be
    // read before this call. Null is refused with kE_FAIL.
    EXPECT_EQ(addOn.GP_releaseInformation(info), 0);
    EXPECT_EQ(addOn.GP_releaseInformation(nullptr), kE_FAIL);
    // Sub-ids count from 1 and there is one editor, so 0 and 2 are the nearest values on either
    // side that must be refused, with a null result and an error code for both calls.
    for (int subId : {0, 2, -1}) {
        result = 0;
        EXPECT_EQ(addOn.GP_inforamtion(subId, &result), nullptr);
        EXPECT_EQ(result, kE_FAIL);
        result = 0;
        EXPECT_EQ(addOn.GP_create(subId, &result), nullptr);
        EXPECT_EQ(result, kE_FAIL);
    }
    result = 7;
    EXPECT_EQ(addOn.GP_extension(nullptr, &result), nullptr);
    EXPECT_EQ(result, kE_FAIL);
}

class MixerSetupTest : public EditorsFixture {
protected:
    MixerSetupTest() { keepSession = true; }
    // Loads the session add-on as well, because it shares the dialog's class identifier and the
    // two have to work side by side. Offline is the default; the tests that look at console
    // traffic ask for online.
    void startMixerSetup(bool online = false) {
        Options options;
        options.addOns = QStringList{QStringLiteral("SaveLoadAddOn"), QStringLiteral("MixerSetupAddOn")};
        start(options);
        if (!online)
            return;
        goOnline();
        // The console's model reaches the editor last and closes every window: let that pass first.
        constexpr short kModel = elem::kBackupModelName;
        // Both conditions are needed: the model name has to have arrived in the editor's memory,
        // and the console must have nothing more under way. A dialog opened earlier could be
        // closed in the middle of its run.
        ASSERT_TRUE(
            waitUntil([&] { return get(kModel, 1, 0) == console->value(kModel, 1, 0) && console->quiet(); }));
        // Lets the updates that follow the model change run, including those that queue further
        // ones. Posted deletions are then flushed separately, because processEvents called outside
        // a running event loop does not deliver them.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens the dialog through the window server as its menu entry does; during runs inside the
    // modal run and ends it. True when the dialog ran.
    bool runDialog(const std::function<void(MixerSetupIEditorExtensions&)>& during) {
        bool ran = false;
        // Has to be queued before open, which returns only after the dialog has ended. The modal
        // event loop then delivers this call, making it the one place from which the test can
        // reach the running dialog.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<MixerSetupIEditorExtensions*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no Mixer Setup dialog runs";
                return;
            }
            ran = true;
            // The callback may destroy the dialog, as closing every editor does, so the reference
            // must not be used afterwards without asking this guard.
            const QPointer<MixerSetupIEditorExtensions> guard(dialog);
            // The reload stays where the test puts it: driven below, never by the clock.
            EXPECT_EQ(dialog->reloadTimer()->interval(), MixerSetup::kReloadDelayMs);
            dialog->reloadTimer()->setInterval(kHeldMs);
            during(*dialog);
            // A callback that leaves early, for instance at a failed ASSERT, would otherwise leave
            // the modal run open and the test hanging. The dialog is rejected so that nothing is
            // written, and the failure is reported.
            if (guard && guard->isVisible()) {
                ADD_FAILURE() << "the run was not ended";
                guard->reject();
            }
        });
        EXPECT_EQ(open(MixerSetupAddOn::classId(), MixerSetupAddOn::kDialog), nullptr)
            << "a dialog is run, never handed back";
        // Removes a dialog that is still waiting for its posted deletion, so the next run starts
        // without the old one and its notifiers.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ran;
    }

    // Runs the reload now; false when none is due.
    static bool fireReload(MixerSetup& dialog) {
        QTimer* timer = dialog.reloadTimer();
        if (!timer->isActive())
            return false;
        // Delivers the timer's own event at once, so the dialog's real reload runs before
        // sendEvent returns. The timer is single-shot and is stopped by it.
        QTimerEvent event(timer->timerId());
        QCoreApplication::sendEvent(timer, &event);
        return true;
    }
    // The index is set first and the signal emitted after it, because QComboBox emits activated
    // only for a user's choice and the dialog enables the pan links in answer to it.
    static void chooseItem(QComboBox* box, int index) {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    // Every channel of the six parameters, both buses of each pair.
    std::vector<int> snapshot() {
        std::vector<int> values;
        for (const Parameter& p : kAll)
            for (int c = 0; c < p.channels; ++c)
                values.push_back(get(p.element, p.param, static_cast<short>(c)));
        return values;
    }
    void write(const Parameter& p, int channel, int value) {
        set(p.element, p.param, static_cast<short>(channel), value);
    }
    // Builds the complete message for this change and looks for the same bytes among those
    // received. The value is part of the match, so a false result says that this value was not
    // sent, not that the parameter was left alone.
    bool sent(const Parameter& p, int channel, int value) const {
        return console->received().contains(k9::console::SimulatedConsole::paramChange(
            console->device(), p.element, p.param, channel, value));
    }

    // The bytes that open every parameter change the editor sends.
    QByteArray changeHeader() const {
        return k9::console::SimulatedConsole::paramChange(console->device(), 1, 0, 0, 0)
            .left(kChangeHeaderSize);
    }

    static constexpr int kHeldMs = 3600 * 1000;
    // Two bytes, the device, two more and the function: 2 + 1 + 2 + 1 = 6.
    static constexpr int kChangeHeaderSize = 6; // F0 7D, device, 5A 27, function
};

TEST_F(MixerSetupTest, CreatesAFixedSizeModalDialogOfTheMainWindow) {
    startMixerSetup();
    auto* addOn = this->addOn<MixerSetupAddOn>(QStringLiteral("MixerSetupAddOn"));
    ASSERT_NE(addOn, nullptr);
    EXPECT_EQ(classIdOf(QStringLiteral("MixerSetupAddOn")), SaveLoadAddOn::guid);
    int result = 7;
    // Owned by the test, because EX_execute is never called here and so the dialog does not delete
    // itself. It is destroyed at the end of the test body, before the main window that is its
    // parent.
    std::unique_ptr<QWidget> widget(addOn->GP_create(1, &result));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(widget->parentWidget(), window.get());
    EXPECT_EQ(int(widget->windowFlags()), 0x3103);
    EXPECT_TRUE(widget->objectName().isEmpty());
    EXPECT_TRUE(widget->isModal() || widget->windowModality() != Qt::NonModal);
    EXPECT_EQ(widget->size(), QSize(405, 410));
    EXPECT_EQ(widget->minimumSize(), QSize(405, 410));
    EXPECT_EQ(widget->maximumSize(), QSize(405, 410));
    IEditorExtensions* extension = addOn->GP_extension(widget.get(), &result);
    ASSERT_NE(extension, nullptr);
    // The dialog has no state of its own to keep: saving succeeds but leaves the variant invalid,
    // and loading accepts that same invalid variant.
    QVariant state;
    EXPECT_EQ(extension->ppd_save(&state), 0);
    EXPECT_FALSE(state.isValid());
    EXPECT_EQ(extension->ppd_load(&state), 0);
    // Starts as a valid pointer, so the null found afterwards shows that the failing call cleared
    // it.
    IGenericEditorPluginInterface* module = addOn;
    EXPECT_EQ(extension->EX_module(&module), kE_FAIL);
    EXPECT_EQ(module, nullptr);
}

TEST_F(MixerSetupTest, ShowsTheFirstBusOfEachPair) {
    startMixerSetup();
    // Pairs first: switching a pair clears its pan link.
    for (int i = 0; i < 8; ++i)
        write(kMixSignal, 2 * i, i % 2);
    // Gives the last two matrices STEREO and leaves the first two as MONOx2.
    for (int i = 0; i < 4; ++i)
        write(kMatrixSignal, 2 * i, i >= 2);
    // Bus types come out as 0, 0, 1, 1, 2, 2, 0, 0, and the pan link is set for rows 1 and 5. Row
    // 5 is thus a STEREO pair that is FIXED, the case in which the link is checked but cannot be
    // changed.
    for (int i = 0; i < 8; ++i) {
        write(kMixBus, 2 * i, (i / 2) % 3);
        write(kMixPanLink, 2 * i, i % 4 == 1);
    }
    for (int i = 0; i < 4; ++i) {
        write(kMatrixBus, 2 * i, i % 2);
        write(kMatrixPanLink, 2 * i, i == 3);
    }
    ASSERT_TRUE(runDialog([&](MixerSetupIEditorExtensions& d) {
        for (int i = 0; i < 8; ++i) {
            const Ui_MixerSetup::Row& row = d.form().mixRows[i];
            EXPECT_EQ(row.channel, 2 * i);
            // Compared with what memory holds now, not with what was written above, because memory
            // may adjust one of these parameters when another changes.
            EXPECT_EQ(row.signalType->currentIndex(), get(kMixSignal.element, 0, short(2 * i))) << i;
            EXPECT_EQ(row.busType->currentIndex(), get(kMixBus.element, 0, short(2 * i))) << i;
            EXPECT_EQ(row.panLink->isChecked(), get(kMixPanLink.element, 0, short(2 * i)) != 0) << i;
            // The enabled state is worked out from the written pattern: odd rows are STEREO, and
            // of these row 5 is FIXED, which leaves rows 1, 3 and 7 enabled.
            EXPECT_EQ(row.panLink->isEnabled(), i % 2 == 1 && (i / 2) % 3 != 2) << i;
        }
        for (int i = 0; i < 4; ++i) {
            const Ui_MixerSetup::Row& row = d.form().matrixRows[i];
            EXPECT_EQ(row.signalType->currentIndex(), i >= 2 ? 1 : 0) << i;
            EXPECT_EQ(row.busType->currentIndex(), i % 2) << i;
            EXPECT_EQ(row.panLink->isChecked(), i == 3) << i;
            EXPECT_EQ(row.panLink->isEnabled(), i >= 2) << i;
        }
        d.reject();
    }));
}

// Labels and the items of every box fit their places in the fonts the window server gives.
TEST_F(MixerSetupTest, EveryCaptionFitsItsPlace) {
    startMixerSetup();
    ASSERT_TRUE(runDialog([&](MixerSetupIEditorExtensions& d) {
        for (QLabel* label : d.findChildren<QLabel*>()) {
            const QFontMetrics metrics(label->font());
            // Some captions have two lines, such as the one over the send points, and each line
            // must fit by itself. Measuring the whole text at once would not give the width that
            // is drawn.
            for (const QString& line : label->text().split(QLatin1Char('\n')))
                EXPECT_LE(metrics.horizontalAdvance(line), label->contentsRect().width())
                    << label->objectName().toStdString();
        }
        for (QComboBox* box : d.findChildren<QComboBox*>()) {
            // The style is asked for the edit field of this very box, so the width already leaves
            // out the frame and the arrow. Comparing with the width of the whole box would accept
            // texts that run under the arrow.
            QStyleOptionComboBox option;
            option.initFrom(box);
            option.frame = true;
            const int field =
                box->style()
                    ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box)
                    .width();
            const QFontMetrics metrics(box->font());
            // An empty box would pass the loop below without checking anything. A failure here
            // leaves the callback before reject, and runDialog then ends the run.
            ASSERT_GT(box->count(), 0);
            for (int i = 0; i < box->count(); ++i)
                EXPECT_LE(metrics.horizontalAdvance(box->itemText(i)), field)
                    << box->objectName().toStdString();
            EXPECT_LE(box->font().pointSize(), MixerSetup::kComboPoints);
        }
        d.reject();
    }));
}

TEST_F(MixerSetupTest, OkWritesAndTheConsoleReceivesTheChangedValuesOnly) {
    startMixerSetup(true);
    // Messages from going online have to be through before the list is cleared, otherwise they
    // would be taken for the dialog's.
    console->waitUntilIdle();
    console->clearReceived();
    const std::vector<int> before = snapshot();
    // Row 1 is Mix 3/4, channel 2; matrix rows 2 and 3 are channels 4 and 6. The signal type is
    // chosen before the pan link is clicked because click does nothing on a disabled box.
    ASSERT_TRUE(runDialog([&](MixerSetupIEditorExtensions& d) {
        chooseItem(d.form().mixRows[1].signalType, MixerSetup::kStereo);
        chooseItem(d.form().mixRows[1].busType, MixerSetup::kVariPreFader);
        EXPECT_TRUE(d.form().mixRows[1].panLink->isEnabled()) << "at once";
        d.form().mixRows[1].panLink->click();
        chooseItem(d.form().matrixRows[2].signalType, MixerSetup::kStereo);
        chooseItem(d.form().matrixRows[3].busType, 1);
        // Taken while the dialog is still open, with the edits made: they live in the boxes alone
        // until OK ends the run.
        EXPECT_EQ(snapshot(), before) << "nothing written before OK";
        QTest::mouseClick(d.form().buttonOk, Qt::LeftButton);
    }));
    EXPECT_EQ(get(kMixSignal.element, kMixSignal.param, 2), 1);
    EXPECT_EQ(get(kMixBus.element, kMixBus.param, 2), 1);
    // Switching a pair clears its pan link, so this value survives only if the dialog writes the
    // signal type first. With the opposite order it would read 0.
    EXPECT_EQ(get(kMixPanLink.element, kMixPanLink.param, 2), 1) << "written after the pair";
    EXPECT_EQ(get(kMatrixSignal.element, kMatrixSignal.param, 4), 1);
    EXPECT_EQ(get(kMatrixBus.element, kMatrixBus.param, 6), 1);
    EXPECT_TRUE(consoleHolds(kMixSignal.element, kMixSignal.param, 2, 1));
    EXPECT_TRUE(consoleHolds(kMixBus.element, kMixBus.param, 2, 1));
    EXPECT_TRUE(consoleHolds(kMixPanLink.element, kMixPanLink.param, 2, 1));
    EXPECT_TRUE(consoleHolds(kMatrixSignal.element, kMatrixSignal.param, 4, 1));
    EXPECT_TRUE(consoleHolds(kMatrixBus.element, kMatrixBus.param, 6, 1));
    // The checks below are for messages that must be absent, which means something only when the
    // console has received all that was sent.
    console->waitUntilIdle();
    EXPECT_TRUE(sent(kMixSignal, 2, 1));
    // Unchanged values were written as well but went nowhere.
    for (int i : {0, 2, 7})
        EXPECT_FALSE(sent(kMixBus, 2 * i, 0)) << i;
    EXPECT_FALSE(sent(kMatrixSignal, 0, 0));
    EXPECT_FALSE(sent(kMatrixPanLink, 6, 0));
}

// Offline, as the user prepares a show: OK with Mix 1/2 set to STEREO turns both strips of the
// open MIX window to the pair's one balance, and their bus type labels stay.
TEST_F(MixerSetupTest, OkPairingAMixTurnsBothMixStripsToThePairsBalance) {
    // Set up by hand instead of through startMixerSetup, because the MIX window's add-on is needed
    // as well.
    Options options;
    options.addOns = QStringList{QStringLiteral("SaveLoadAddOn"), QStringLiteral("MixerSetupAddOn"),
                                 QStringLiteral("MixerAddOn")};
    start(options);
    auto* mix = openEditor<MixerIEditorExtensions>(QStringLiteral("MixerAddOn"));
    ASSERT_NE(mix, nullptr);
    const QList<MixerChannelStrip*> strips = mix->stripList();
    // Two strips for the pair and a third one outside it for comparison.
    ASSERT_GE(strips.size(), 3);
    ASSERT_TRUE(runDialog([&](MixerSetupIEditorExtensions& d) {
        chooseItem(d.form().mixRows[0].signalType, MixerSetup::kStereo);
        QTest::mouseClick(d.form().buttonOk, Qt::LeftButton);
    }));
    // The dial's binding and the type label reach the strip in separate updates.
    for (int k : {0, 1}) {
        SCOPED_TRACE(k);
        MixerChannelStrip* strip = strips[k];
        // Polls the three values together until they hold. Both strips are expected at the same
        // element and channel, so the two dials really share one parameter and do not just show
        // equal values.
        EXPECT_TRUE(editorstest::settlesTo(
            {{"pan element", [strip] { return strip->Pan->element; }, elem::kMixBalance},
             {"pan channel", [strip] { return strip->Pan->channel; }, 1},
             {"type label", [strip] { return strip->VariFix->text(); }, "VARI"}}));
    }
    // The first strip of the next pair is still bound to its own pan, which shows that the change
    // stayed within Mix 1/2.
    EXPECT_EQ(strips[2]->Pan->element, elem::kMixToStereo);
    // Either dial moves the one balance.
    strips[0]->Pan->setValue(-20);
    // Only the first dial was moved. The second follows through memory, so it has to be waited
    // for.
    EXPECT_TRUE(waitUntil([&] { return strips[1]->Pan->value() == -20; }));
}

// A show's pair broken with the Selected Channel open on a linked input whose pair sends were set:
// Mix 7/8 STEREO, CH 5 and CH 6 in link group B, CH 5 selected, -10 dB typed into the pair's level
// cell, then Mix 7/8 MONOx2. Breaking a pair changes pans, gang, pan link and balance only: the
// sends keep their levels and the whole memory ends as it does with the window closed (the window
// only rebinds its knob to the level and changes its table, which writes nothing).
TEST_F(MixerSetupTest, BreakingAPairWithTheSelectedChannelOpenWritesWhatItDoesWithTheWindowClosed) {
    Options options;
    options.addOns = QStringList{QStringLiteral("SaveLoadAddOn"), QStringLiteral("MixerSetupAddOn"),
                                 QStringLiteral("selectedChannelAddOn")};
    // Row 3 stands for channels 6 and 7, counted from 0. The same number finds the pair's row in
    // the dialog and its level cell in the Selected Channel window.
    constexpr int kPairRow = 3; // Mix 7/8
    constexpr short kSend = elem::kInputToMix;
    constexpr short kMix7 = param::kInputToMix::kMix7Level, kMix8 = param::kInputToMix::kMix8Level;
    // A fixed number of passes through the event loop, for updates that queue further updates and
    // offer no condition to wait for.
    const auto settle = [] {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    };
    // One pass of the whole story, differing only in whether the window is open when the pair is
    // broken. The levels are handed out through pointers because a lambda that uses ASSERT has to
    // return void.
    const auto run = [&](bool windowOpen, int* mix7, int* mix8) {
        if (windowOpen)
            restartKeptSession(options); // from the same fresh memory as the run before
        else
            start(options);
        ASSERT_TRUE(runDialog([&](MixerSetupIEditorExtensions& d) {
            chooseItem(d.form().mixRows[kPairRow].signalType, MixerSetup::kStereo);
            QTest::mouseClick(d.form().buttonOk, Qt::LeftButton);
        }));
        // Channels count from 0, so 4 and 5 are CH 5 and CH 6, and the selection below is set to 4
        // for CH 5.
        for (short ch : {4, 5})
            set(elem::kGroupID_Input, param::kGroupID_Input::kGroupID, ch, 2); // B
        set(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh, 0, 4);
        auto* w = openEditor<selectedChannelIEditorExtensions>(selectedChannelAddOn::classId(),
                                                               selectedChannelAddOn::kMainView);
        ASSERT_NE(w, nullptr);
        // The window follows the selection later on, and the cell used below belongs to the
        // channel shown. Typing the level before this point could change another channel.
        ASSERT_TRUE(waitUntil([&] {
            QCoreApplication::processEvents();
            return w->shownChannel() == 4;
        }));
        settle();
        // With row 3 this is cell 7, the second cell of the pair.
        auto* level = w->mixCells().at(2 * kPairRow + 1)->findChild<CDial*>();
        ASSERT_NE(level, nullptr);
        level->acceptNum(-10.0);
        settle();
        // The level was typed for CH 5 alone. CH 6 is checked too, as it is linked, and on both
        // channels Mix 7 and Mix 8 must hold the same level.
        for (short ch : {4, 5}) {
            SCOPED_TRACE(ch);
            EXPECT_EQ(get(kSend, kMix7, ch), get(kSend, kMix8, ch)) << "the pair's one level";
        }
        *mix7 = get(kSend, kMix7, 4);
        *mix8 = get(kSend, kMix8, 4);
        // Closed only now, so that both runs have the same history up to this point, typed level
        // included. The posted deletion is carried out before the pair is broken, otherwise the
        // window would still be there to react.
        if (!windowOpen) {
            server->CS_closeEditor(nullptr);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        ASSERT_TRUE(runDialog([&](MixerSetupIEditorExtensions& d) {
            chooseItem(d.form().mixRows[kPairRow].signalType, MixerSetup::kMono);
            QTest::mouseClick(d.form().buttonOk, Qt::LeftButton);
        }));
        // Waits for the pair to read MONOx2 in memory; the passes after it give the reactions to
        // that change time to finish before the image is taken.
        ASSERT_TRUE(waitUntil([&] {
            QCoreApplication::processEvents();
            return get(elem::kMixPair, param::kMixPair::kPair, 2 * kPairRow) == 0;
        }));
        settle();
    };
    int mix7 = 0, mix8 = 0;
    run(false, &mix7, &mix8);
    // Has to be taken before the second run, which restarts the session with fresh memory.
    const QByteArray closed = editorstest::wholeMemoryImage(api);
    run(true, &mix7, &mix8);
    // The two levels now come from the second run, measured before the pair was broken, and are
    // compared with memory after it. The images then extend the result to the run with the window
    // closed.
    for (short ch : {4, 5}) {
        SCOPED_TRACE(ch);
        EXPECT_EQ(get(kSend, kMix7, ch), mix7) << "a send nobody touched";
        EXPECT_EQ(get(kSend, kMix8, ch), mix8);
    }
    const QByteArray open = editorstest::wholeMemoryImage(api);
    // The index of the first differing byte, or -1 when the images are equal. The differences are
    // added to the message so that a failure names what changed.
    EXPECT_EQ(editorstest::firstDifference(closed, open), -1)
        << editorstest::imageDifferences(api, closed, open);
}

TEST_F(MixerSetupTest, OkWithoutChangesSendsNothingAndCancelEscapeOrClosingWriteNothing) {
    startMixerSetup(true);
    struct Case {
        const char* way;
        bool edit;
        std::function<void(MixerSetupIEditorExtensions&)> end;
    };
    // The first case ends with OK but edits nothing: the values are written yet equal those in
    // memory, so nothing goes out. The others edit first, so there is something that could be
    // written by mistake.
    const Case cases[] = {
        {"OK unchanged", false, [](MixerSetupIEditorExtensions& d) { d.form().buttonOk->click(); }},
        {"Cancel", true, [](MixerSetupIEditorExtensions& d) { d.form().buttonCancel->click(); }},
        {"Escape", true, [](MixerSetupIEditorExtensions& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"closing", true, [](MixerSetupIEditorExtensions& d) { d.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        console->waitUntilIdle();
        console->clearReceived();
        const std::vector<int> before = snapshot();
        ASSERT_TRUE(runDialog([&](MixerSetupIEditorExtensions& d) {
            // The edits touch both mixes and matrices and all three kinds of box. As they must be
            // dropped, each case starts from the same values as the one before.
            if (c.edit) {
                chooseItem(d.form().mixRows[0].signalType, MixerSetup::kStereo);
                chooseItem(d.form().mixRows[6].busType, MixerSetup::kFixed);
                chooseItem(d.form().matrixRows[0].signalType, MixerSetup::kStereo);
                d.form().matrixRows[0].panLink->setChecked(true);
            }
            c.end(d);
        }));
        EXPECT_EQ(snapshot(), before);
        console->waitUntilIdle();
        // Other kinds of message may still arrive while online, so the list is not required to be
        // empty; what must be missing is a message that opens like a parameter change.
        for (const QByteArray& message : console->received())
            EXPECT_FALSE(message.startsWith(changeHeader())) << "sent: " << message.toHex().toStdString();
    }
}

TEST_F(MixerSetupTest, TenConsoleChangesWithinTheDelayReloadOnce) {
    startMixerSetup(true);
    ASSERT_TRUE(runDialog([&](MixerSetupIEditorExtensions& d) {
        QSignalSpy loads(&d, &MixerSetup::loaded);
        // The result is ignored, because the reports may or may not still be waiting at this
        // point. The count taken next, 0 or 1, is the base for all later comparisons.
        fireReload(d); // the reports of the binding
        const int first = loads.count();
        EXPECT_LE(first, 1);
        EXPECT_FALSE(d.reloadTimer()->isActive());
        chooseItem(d.form().mixRows[3].signalType, MixerSetup::kStereo); // never confirmed

        // Eight mix and two matrix bus types from the console.
        for (int i = 0; i < 8; ++i)
            console->sendParamChange(kMixBus.element, kMixBus.param, 2 * i, MixerSetup::kFixed);
        // With the eight changes before it this makes ten, the number the wait below asks for.
        for (int i = 0; i < 2; ++i)
            console->sendParamChange(kMatrixBus.element, kMatrixBus.param, 2 * i, 1);
        // Waits for both the values in memory and the dialog's own count, since the value can be
        // there before its report has been counted.
        ASSERT_TRUE(waitUntil([&] {
            for (int i = 0; i < 8; ++i)
                if (get(kMixBus.element, kMixBus.param, short(2 * i)) != MixerSetup::kFixed)
                    return false;
            return get(kMatrixBus.element, kMatrixBus.param, 2) == 1 && d.pendingChanges() >= 10;
        }));
        // Gives a reload that came too early the chance to show itself before its absence is
        // checked.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(loads.count(), first) << "nothing reloads before the delay";
        EXPECT_TRUE(d.reloadTimer()->isActive());
        // Memory already holds FIXED while the box still shows its old item, so the form really
        // waits for the timer.
        EXPECT_NE(d.form().mixRows[0].busType->currentIndex(), MixerSetup::kFixed);

        ASSERT_TRUE(fireReload(d));
        EXPECT_EQ(loads.count(), first + 1);
        EXPECT_EQ(d.pendingChanges(), 0);
        EXPECT_FALSE(d.reloadTimer()->isActive());
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(d.form().mixRows[i].busType->currentIndex(), MixerSetup::kFixed) << i;
        EXPECT_EQ(d.form().matrixRows[1].busType->currentIndex(), 1);
        EXPECT_EQ(d.form().mixRows[3].signalType->currentIndex(), MixerSetup::kMono) << "the edit is gone";
        // A second reload left in the queue would run in these passes and raise the count.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(loads.count(), first + 1);
        d.reject();
    }));
}

TEST_F(MixerSetupTest, APanNominalChangeReloadsInEveryLaterDialogToo) {
    startMixerSetup(true);
    // Two dialogs in turn within one session: the second has to set up its own notifier for the
    // pan nominal after the first dialog and its notifiers are gone.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(runDialog([&](MixerSetupIEditorExtensions& d) {
            EXPECT_EQ(d.findChildren<CSimpleNotifier*>().size(), 73);
            // Takes the reports of the binding out of the way before the spy is attached, so the
            // single load counted below comes from the console's change.
            fireReload(d);
            QSignalSpy loads(&d, &MixerSetup::loaded);
            // 10 in the first run and 11 in the second. A repeated value would change nothing, and
            // the second dialog would have no report to wait for.
            const int value = 10 + run;
            console->sendParamChange(elem::kSetupPanNominal, param::kSetupPanNominal::kPanNominal, 0, value);
            ASSERT_TRUE(waitUntil([&] { return d.pendingChanges() > 0; }));
            EXPECT_EQ(get(elem::kSetupPanNominal, param::kSetupPanNominal::kPanNominal, 0), value);
            ASSERT_TRUE(fireReload(d));
            EXPECT_EQ(loads.count(), 1);
            d.reject();
        }));
    }
}

// Every editor closes while the dialog runs (the console model changed): after OK the dialog is
// gone before its run returns, and nothing is written or touched afterwards.
TEST_F(MixerSetupTest, ADialogClosedWithEveryEditorDuringItsRunWritesNothing) {
    startMixerSetup();
    const std::vector<int> before = snapshot();
    // Lives outside the callback, so that it can still be asked about the dialog after the run.
    QPointer<MixerSetupIEditorExtensions> ran;
    ASSERT_TRUE(runDialog([&](MixerSetupIEditorExtensions& d) {
        ran = &d;
        chooseItem(d.form().mixRows[0].signalType, MixerSetup::kStereo);
        // The order matters: the run is already confirmed when the dialog is destroyed, so a write
        // after the run would be due by the result alone. The callback ends here and does not use
        // the dialog again.
        d.accept();
        server->CS_closeEditor(nullptr);
    }));
    EXPECT_TRUE(ran.isNull());
    // The pair chosen in the dialog did not reach memory, although OK had been given.
    EXPECT_EQ(snapshot(), before);
}

TEST_F(MixerSetupTest, OpeningTheSharedIdentifierRunsNoSessionCommand) {
    startMixerSetup();
    // Makes sure the session add-on is loaded. Without it, the finding that none of its commands
    // ran would prove nothing.
    ASSERT_NE(addOn<SaveLoadAddOn>(QStringLiteral("SaveLoadAddOn")), nullptr);
    // An undo step that the session add-on's Undo would take back.
    CSimpleNotifier proxy;
    // The undo call takes a notifier as the description of what to save, so this one is given the
    // address and the memory interface first.
    proxy.setNamedAddress(QStringLiteral("00kSetupPanNominal/kPanNominal"));
    api->MAPI_assignServer(&proxy, 0);
    const int original = get(elem::kSetupPanNominal, param::kSetupPanNominal::kPanNominal, 0);
    // The test recognises an Undo by this value coming back, which works only if it differs from
    // the 33 written below.
    ASSERT_NE(original, 33);
    // Has to come before the write, so that the step holds the old value.
    ASSERT_EQ(api->MAPI_save4undo(&proxy), 0);
    set(elem::kSetupPanNominal, param::kSetupPanNominal::kPanNominal, 0, 33);

    int dialogs = 0;
    EXPECT_TRUE(runDialog([&](MixerSetupIEditorExtensions& d) {
        ++dialogs;
        d.reject();
    }));
    // The session entries' sub-ids: the Mixer Setup add-on has no such editor, and the session
    // add-on is never asked.
    for (int subId = 2; subId <= SaveLoadAddOn::kEntries; ++subId)
        EXPECT_EQ(open(SaveLoadAddOn::guid, subId), nullptr) << subId;
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs, 1);
    // Still the value written after the step was saved; an Undo would have brought the original
    // back.
    EXPECT_EQ(get(elem::kSetupPanNominal, param::kSetupPanNominal::kPanNominal, 0), 33) << "no Undo";
    EXPECT_TRUE(ui.openedUrls.empty() && ui.boxes.empty()) << "no Help";
    EXPECT_TRUE(ui.openDialogs.empty() && ui.saveDialogs.empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The undo step was there to take.
    EXPECT_EQ(api->MAPI_performUndoRedo(true), 0);
    EXPECT_EQ(get(elem::kSetupPanNominal, param::kSetupPanNominal::kPanNominal, 0), original);
}

} // namespace
