// The Master window over the real memory interface, a simulated console and test add-ons standing
// in for the overview windows.
#include "AddOnClassId.h"
#include "CLabelDisplay.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "CValueRangeProxy.h"
#include "ConsoleLook.h"
#include "EditorsFixture.h"
#include "MasterIEditorExtensions.h"
#include "MemIds.h"
#include "PlatformUi.h"
#include "PreferenceIds.h"
#include "Screenshot.h"
#include "StateDisplayWidget.h"
#include "TNameObserver.h"
#include "TRecallController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

using componenttest::EditorSpec;
using componenttest::TestAddOn;
using editorstest::EditorsFixture;
using editorstest::waitUntil;

// Drives the Master window as a user and a console would: it opens the window through the server,
// changes parameters in the editor's memory or from the simulated console, and compares labels,
// buttons, lamps and message boxes. MasterWindowTest holds the shared steps, and the parameterised
// fixtures derive from it. Parts of the window refresh on a later turn of the event loop, so a
// test changes a value, runs events or waits on a condition, and then reads the form. After going
// online the window has to be fetched again through current(), as the earlier pointer may be
// stale. Tests without a console set the online word by hand.
constexpr short kKeySelect = elem::kBackupKeySelect;
constexpr short kSelCh = param::kBackupKeySelect::kKeySelectSelCh;
constexpr short kLibrary = elem::kBackupLibrary;
constexpr short kLibLast = param::kBackupLibrary::kLibLast;

class MasterWindowTest : public EditorsFixture {
protected:
    // Set in the constructor, so it already holds when a test calls start.
    MasterWindowTest() { keepSession = true; }
    // Starts the fixture, sets the model before the window is created so that the first layout
    // sees it, and goes online on request. Events run once before it returns, so work posted
    // during opening has had its turn. The result is null if the window is not a Master window,
    // which callers assert. Since it calls start itself, a test uses either this or its own start,
    // not both.
    MasterIEditorExtensions* openMaster(int model = 1, Options options = {}, bool online = false) {
        start(options);
        api->MAPI_xtndInterface(nullptr)->MAPI_setModelType(model);
        if (online)
            goOnline();
        QWidget* window = open(MasterAddOn::classId(), MasterAddOn::kMasterWindow);
        auto* masterWindow = dynamic_cast<MasterIEditorExtensions*>(window);
        QCoreApplication::processEvents();
        return masterWindow;
    }
    // Gives the library entry of a scene number, whose properties such as lib_store and
    // lib_protect the tests read and set. The pointer stays null if the interface delivers no
    // entry.
    QObject* scene(int number) {
        QObject* entry = nullptr;
        api->MAPI_getLibInfo(0, static_cast<short>(number), &entry, nullptr, false, 0);
        return entry;
    }
    // The Master window now: going online may reopen the windows while the memory is replaced.
    MasterIEditorExtensions* current() {
        // Several turns let work that posts further work settle. Deletions by deleteLater are sent
        // separately, because processEvents does not carry them out when no event loop is running;
        // a window on its way out could otherwise still be found by the open below.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dynamic_cast<MasterIEditorExtensions*>(
            open(MasterAddOn::classId(), MasterAddOn::kMasterWindow));
    }
    // A button takes no press while it still shows the pressed look of the last one.
    static void click(COnOffButton* button, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        waitUntil([&] { return !button->pressedLook(); });
        QTest::mouseClick(button, Qt::LeftButton, modifiers);
    }
    // Searches the whole list of received messages on each try and accepts the name anywhere in a
    // message. A caller clears the list before its action, or an older message would satisfy the
    // wait.
    bool consoleReceived(const QByteArray& name) {
        return waitUntil([&] {
            for (const QByteArray& message : console->received())
                if (message.contains(name))
                    return true;
            return false;
        });
    }
};

TEST_F(MasterWindowTest, OpensAsTheDefaultWindowFixedAndOnTop) {
    start({});
    // Nothing has asked for the Master window by its identifier yet, so it has to appear as one of
    // the default windows. The query below returns 0 for an open editor and delivers its pointer.
    server->CS_reopenDefaultEditors(false);
    QWidget* window = nullptr;
    ASSERT_EQ(server->CS_isEditorOpened(MasterAddOn::classId(), 1, &window), 0);
    auto* masterWindow = dynamic_cast<MasterIEditorExtensions*>(window);
    ASSERT_NE(masterWindow, nullptr);
    EXPECT_EQ(masterWindow->size(), QSize(140, 450));
    // Equal minimum and maximum sizes are what keeps a Qt window from being resized.
    EXPECT_EQ(masterWindow->minimumSize(), masterWindow->maximumSize());
    EXPECT_TRUE(masterWindow->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(masterWindow->windowTitle(), QStringLiteral("Master"));
    EXPECT_EQ(open(MasterAddOn::classId(), 1), window) << "a single window";
    IGenericEditorPluginInterface* module = nullptr;
    EXPECT_EQ(masterWindow->EX_module(&module), 0);
    EXPECT_EQ(module, master);
    EXPECT_EQ(masterWindow->EX_execute(), kE_NOTIMPL);
}

TEST_F(MasterWindowTest, FollowsTheConsolesSelectionWithNameLabelAndColour) {
    MasterIEditorExtensions* w = openMaster();
    ASSERT_NE(w, nullptr);
    set(elem::kNameInputChannel, 0, 55, TNameObserver::packWord(QStringLiteral("Kick"), 0, false));
    set(elem::kNameInputChannel, 1, 55, TNameObserver::packWord(QStringLiteral("In"), 0, false));
    // 55 is the last number with an input name and 56 the first of the next range, so the two
    // cases cross the border where the background changes.
    struct Case {
        int number;
        QColor background;
    };
    for (const Case& c : {Case{55, QColor(20, 64, 112)}, Case{56, QColor(178, 86, 3)}}) {
        // Read before the change, so that the wait asks for a new refresh as well as the new
        // number. A refresh still due from opening the window cannot end it alone.
        const int before = w->channelRefreshes();
        console->sendParamChange(kKeySelect, kSelCh, 0, c.number);
        ASSERT_TRUE(waitUntil(
            [&] { return w->channelRefreshes() > before && w->channelProxy()->getValue() == c.number; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(w->form().ch_name->palette().color(QPalette::Base), c.background) << c.number;
        QString label;
        // The expected caption comes from the memory interface and not from a literal, so the
        // label and the interface have to agree.
        api->MAPI_getDisplayStringForValue(0, 23, &label, nullptr, c.number, 0, 0, 0);
        EXPECT_EQ(w->form().ch_label->text(), label);
        // A name lies in two words of up to four characters each; "Kick" and "In" are joined
        // without a gap.
        if (c.number == 55) {
            EXPECT_EQ(w->form().NameEditLabel->text(), QStringLiteral("KickIn"));
        }
    }
    // A number beyond the names keeps the label's text.
    const QString kept = w->form().NameEditLabel->text();
    // Active mode is switched off before 90 is set, and the refresh is then called directly
    // instead of waiting for a selection. 90 lies above 82, the highest channel number, so there
    // is no name to fetch.
    w->channelProxy()->disableActiveMode();
    w->channelProxy()->setValue(90);
    w->perform_channelChange();
    EXPECT_EQ(w->form().NameEditLabel->text(), kept);
}

// The parameter says whether the GUI dispatcher is there while the window opens.
class MasterOpeningTest : public MasterWindowTest, public ::testing::WithParamInterface<bool> {};

// With the GUI dispatcher the first refresh is deferred; without it (a bare program) it runs at
// once, while the channel proxy is still being made, and must not keep later refreshes away.
TEST_P(MasterOpeningTest, OpensShowingTheChannelAlreadySelected) {
    start({});
    if (!GetParam())
        dispatcher.reset();
    set(elem::kNameInputChannel, 0, 4, TNameObserver::packWord(QStringLiteral("Kick"), 0, false));
    set(elem::kNameInputChannel, 1, 4, TNameObserver::packWord(QStringLiteral("In"), 0, false));
    set(kKeySelect, kSelCh, 0, 4);
    // Opened directly, because openMaster would start the fixture a second time and run events
    // before the checks. The names and the selection are already in memory, so the window has to
    // pick them up by itself.
    auto* w =
        dynamic_cast<MasterIEditorExtensions*>(open(MasterAddOn::classId(), MasterAddOn::kMasterWindow));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(waitUntil([&] { return w->form().NameEditLabel->text() == QStringLiteral("KickIn"); }))
        << w->form().NameEditLabel->text().toStdString();
    QString label;
    api->MAPI_getDisplayStringForValue(0, 23, &label, nullptr, 4, 0, 0, 0);
    // Guards the next comparison, which two empty strings would pass as well.
    EXPECT_FALSE(label.isEmpty());
    EXPECT_EQ(w->form().ch_label->text(), label);
    // A later selection refreshes the area again.
    set(kKeySelect, kSelCh, 0, 5);
    api->MAPI_getDisplayStringForValue(0, 23, &label, nullptr, 5, 0, 0, 0);
    EXPECT_TRUE(waitUntil([&] { return w->form().ch_label->text() == label; }))
        << w->form().ch_label->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Dispatcher, MasterOpeningTest, ::testing::Bool());

// Factory names are padded with spaces to eight characters, typed ones are not: the label and
// the name field show both without the padding, so both sit centred, and the field opens with the
// text where the label had it.
TEST_F(MasterWindowTest, FactoryAndTypedNamesShowCentredInLabelAndField) {
    MasterIEditorExtensions* w = openMaster();
    ASSERT_NE(w, nullptr);
    // A factory name, padded with spaces, and two typed ones.
    set(elem::kNameInputChannel, 0, 0, TNameObserver::packWord(QStringLiteral("ch 1"), 0, false));
    set(elem::kNameInputChannel, 1, 0, 0x20202020);
    set(elem::kNameInputChannel, 0, 1, TNameObserver::packWord(QStringLiteral("Kick"), 0, false));
    set(elem::kNameInputChannel, 1, 1, TNameObserver::packWord(QStringLiteral("Drum"), 0, false));
    set(elem::kNameInputChannel, 0, 2, TNameObserver::packWord(QStringLiteral("Tom"), 0, false));
    set(elem::kNameInputChannel, 1, 2, 0);
    struct Case {
        int number;
        const char* shown;
    };
    // Channel 0 comes last and is reached by a change from 2. Beginning with a channel that is
    // already selected could leave the wait without a new refresh.
    for (const Case& c : {Case{1, "KickDrum"}, Case{2, "Tom"}, Case{0, "ch 1"}}) {
        SCOPED_TRACE(c.number);
        const int before = w->channelRefreshes();
        console->sendParamChange(kKeySelect, kSelCh, 0, c.number);
        ASSERT_TRUE(waitUntil(
            [&] { return w->channelRefreshes() > before && w->channelProxy()->getValue() == c.number; }));
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(w->form().NameEditLabel->text(), QString::fromLatin1(c.shown));
        CNameEditor* field = w->form().ch_name;
        field->focusIn();
        // Rendering the field once makes it lay out and paint its text, so that the cursor
        // rectangle read below belongs to what is shown.
        field->grab();
        EXPECT_EQ(field->text(), QString::fromLatin1(c.shown));
        const int advance = QFontMetrics(field->font()).horizontalAdvance(field->text());
        // The cursor stands behind the last letter, so the text begins one text width to its left.
        // A cursor centred at 90 with a text 50 wide gives a start of 40.
        const int start = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() - advance;
        EXPECT_GE(start, 0) << "the first letter is cut off";
        EXPECT_LE(start + advance, field->width()) << "the last letter is cut off";
        const QRect label = w->form().NameEditLabel->geometry();
        // Both sides are the left edge of the text in the coordinates of the parent: the field's
        // position plus the start, and the label's centre less half the text. Two pixels of
        // tolerance absorb the integer halving and the cursor's own width.
        EXPECT_NEAR(field->x() + start, label.center().x() - advance / 2, 2) << "not where the label was";
        K9Screenshot::save(w, QStringLiteral("master_name_field_open_%1").arg(c.number), 2);
        // The open edit is dropped and the focus given up before the next channel, since the next
        // turn opens the field again.
        field->forceAbort();
        field->clearFocus();
        QCoreApplication::processEvents();
    }
}

TEST_F(MasterWindowTest, ABurstOfSelectionsGivesOneRefresh) {
    MasterIEditorExtensions* w = openMaster();
    ASSERT_NE(w, nullptr);
    const int before = w->channelRefreshes();
    // The test turns the event loop only after the last write, so fifty changes have to collapse
    // into one refresh that shows the last number.
    for (int i = 1; i <= 50; ++i)
        set(kKeySelect, kSelCh, 0, i);
    // The second turn gives a surplus refresh the chance to appear in the count.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->channelRefreshes(), before + 1);
    EXPECT_EQ(w->channelProxy()->getValue(), 50);
}

TEST_F(MasterWindowTest, ArrowsWrapAndTheConsoleReceivesTheSelection) {
    MasterIEditorExtensions* w = openMaster(1, {}, true);
    ASSERT_NE(w, nullptr);
    set(kKeySelect, kSelCh, 0, 82);
    // Going online may have replaced the window, so the clicks go to the one that is open now.
    w = current();
    ASSERT_NE(w, nullptr);
    // 82 is the last channel number, so next wraps to 0 and previous goes from 0 back to 82. Each
    // step is checked twice, in the editor's memory and in what the console holds.
    click(w->form().ch_next_btn);
    EXPECT_EQ(get(kKeySelect, kSelCh, 0), 0);
    EXPECT_TRUE(consoleHolds(kKeySelect, kSelCh, 0, 0));
    click(w->form().ch_prev_btn);
    EXPECT_EQ(get(kKeySelect, kSelCh, 0), 82);
    EXPECT_TRUE(consoleHolds(kKeySelect, kSelCh, 0, 82));
}

// The parameter is the model type, which openMaster sets before the window exists.
class MasterModelTest : public MasterWindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(MasterModelTest, TheModelChoosesTheChannelGrid) {
    const int model = GetParam();
    MasterIEditorExtensions* w = openMaster(model);
    ASSERT_NE(w, nullptr);
    QCoreApplication::processEvents();
    // Model 0 has 32 channels in its first group, so the button for 33 to 48 is hidden. For the
    // others the groups add up to 48 + 8 + 16 + 8 + 3 = 83, the numbers 0 to 82. isVisibleTo asks
    // about the button relative to the window, whether or not the window itself is on screen.
    EXPECT_EQ(w->form().ch33_48_btn->isVisibleTo(w), model != 0);
    EXPECT_EQ(w->channelGroups(), model == 0 ? QStringLiteral("32;8;16;8;3") : QStringLiteral("48;8;16;8;3"));
}

INSTANTIATE_TEST_SUITE_P(Models, MasterModelTest, ::testing::Values(0, 1, 2));

TEST_F(MasterWindowTest, SceneArrowsWrapBlinkAndControlClickRestores) {
    MasterIEditorExtensions* w = openMaster();
    ASSERT_NE(w, nullptr);
    set(kLibrary, kLibLast, 0, 300);
    QCoreApplication::processEvents();
    CLabelDisplay* label = w->form().scene_label;
    // The label shows three digits with leading zeros and a space on either side, so scene 0 reads
    // " 000 ".
    EXPECT_EQ(label->text(), QStringLiteral(" 300 "));
    // 300 is the last scene, so next wraps to 0. The arrow only chooses: the label blinks while
    // the choice differs from the remembered scene, and the library's current scene stays at 300.
    click(w->form().scene_next_btn);
    EXPECT_EQ(label->text(), QStringLiteral(" 000 "));
    EXPECT_TRUE(label->isBlinking());
    EXPECT_EQ(w->rememberedScene(), 300);
    EXPECT_EQ(get(kLibrary, kLibLast, 0), 300) << "the scene proxy is passive";
    click(w->form().scene_prev_btn);
    EXPECT_EQ(label->text(), QStringLiteral(" 300 ")) << "back on the remembered scene";
    EXPECT_FALSE(label->isBlinking());
    // Two steps, 300 to 299 to 298, set the choice far enough away that a plain step forward would
    // give 299.
    click(w->form().scene_prev_btn);
    click(w->form().scene_prev_btn);
    EXPECT_EQ(label->text(), QStringLiteral(" 298 "));
    // With Control held the arrow does not step but returns to the remembered scene, 298 to 300,
    // and the blinking ends.
    click(w->form().scene_next_btn, Qt::ControlModifier);
    EXPECT_EQ(label->text(), QStringLiteral(" 300 "));
    EXPECT_FALSE(label->isBlinking());
    EXPECT_EQ(w->sceneProxy()->getValue(), 300);

    set(kLibrary, kLibLast, 0, 0);
    QCoreApplication::processEvents();
    // The wrap in the other direction: from scene 0, previous gives 300.
    click(w->form().scene_prev_btn);
    EXPECT_EQ(label->text(), QStringLiteral(" 300 "));
    // A change of the current scene stops the choosing.
    set(kLibrary, kLibLast, 0, 7);
    QCoreApplication::processEvents();
    // The label was still blinking on 300, chosen from scene 0, when scene 7 became current. The
    // choice is dropped and 7 shows steadily.
    EXPECT_EQ(label->text(), QStringLiteral(" 007 "));
    EXPECT_FALSE(label->isBlinking());
}

// One row names the button, the preference, the answers queued for the message box and the
// outcome. asked and performed are separate because they differ both ways: a refused question is
// asked but not performed, and with the preference off or unset the command runs without a
// question.
struct QuestionCase {
    bool store;
    int preference; // -1: never set
    // With an empty list no answer is queued, and a box that still appears ends as if by Escape,
    // which counts as No.
    std::vector<QMessageBox::StandardButton> answers;
    bool asked;
    bool performed;
};

class MasterQuestionTest : public MasterWindowTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(MasterQuestionTest, RecallAndStoreAskByPreference) {
    const QuestionCase& c = GetParam();
    MasterIEditorExtensions* w = openMaster(1, {}, true);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(scene(5), nullptr);
    if (!c.store)
        scene(5)->setProperty("lib_store", true); // something to recall
    set(kLibrary, kLibLast, 0, 5);
    QCoreApplication::processEvents();
    // For -1 the property is left untouched, which tests the default: a recall then runs without
    // asking.
    if (c.preference >= 0)
        prefs->setProperty(c.store ? NS_Prefs::kConfirmStore : NS_Prefs::kConfirmRecall, c.preference);
    // Queued before the click, because the box is asked for and answered within it.
    ui.boxAnswers.assign(c.answers.begin(), c.answers.end());
    console->clearReceived();
    w = current();
    ASSERT_NE(w, nullptr);
    // Called directly so that the buttons match scene 5 before one is clicked; an empty scene, for
    // example, does not show the recall button.
    w->handle_sceneChanged(0);
    click(c.store ? w->form().scene_store_btn : w->form().scene_recall_btn);
    ASSERT_EQ(ui.boxes.size(), c.asked ? 1u : 0u);
    if (c.asked) {
        EXPECT_EQ(ui.boxes[0].title, QStringLiteral("Confirmation"));
        EXPECT_EQ(ui.boxes[0].text, c.store ? QStringLiteral("Store to Scene Memory #005?")
                                            : QStringLiteral("Recall from Scene Memory #005?"));
        EXPECT_EQ(ui.boxes[0].defaultButton, QMessageBox::No);
        EXPECT_EQ(ui.boxes[0].escapeButton, QMessageBox::No);
        EXPECT_TRUE(ui.boxes[0].hadParent);
    }
    const QByteArray command = c.store ? QByteArrayLiteral("LibStr__") : QByteArrayLiteral("LibRcl__");
    if (c.performed) {
        EXPECT_TRUE(consoleReceived(command));
    } else {
        // That a command was not sent can be judged only once the console has nothing left to take
        // in. Without the wait a late message would go unnoticed.
        console->waitUntilIdle();
        for (const QByteArray& message : console->received())
            EXPECT_FALSE(message.contains(command));
    }
}

// An explicit No is tried on recall and Escape on store; both have to end without a command. The
// unset preference is tried on recall.
INSTANTIATE_TEST_SUITE_P(Cases, MasterQuestionTest,
                         ::testing::Values(QuestionCase{false, -1, {}, false, true},
                                           QuestionCase{false, 0, {}, false, true},
                                           QuestionCase{false, 1, {QMessageBox::Yes}, true, true},
                                           QuestionCase{false, 1, {QMessageBox::No}, true, false},
                                           QuestionCase{true, 1, {}, true, false}, // Escape
                                           QuestionCase{true, 1, {QMessageBox::Yes}, true, true},
                                           QuestionCase{true, 0, {}, false, true}));

// How lit a lamp shows: the mean of each pixel's strongest channel, so that a red lamp counts as
// lit as a white one.
double litness(QWidget* lamp) {
    const QImage image = lamp->grab().toImage();
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pure red pixel (255, 0, 0) adds 255, the same as white; the mean of its three
            // channels would add only 85.
            sum += std::max({c.red(), c.green(), c.blue()});
        }
    // The lower bound of 1 keeps an empty picture from dividing by zero; it gives 0.
    return sum / std::max(1, image.width() * image.height());
}

// The lamps read as an engineer reads them: L lit on a read-only scene, half lit on a protected
// one and dark on the others; E lit while the scene is edited.
TEST_F(MasterWindowTest, SceneStateShowsProtectionAndContents) {
    MasterIEditorExtensions* w = openMaster();
    ASSERT_NE(w, nullptr);
    struct Step {
        std::function<void()> change;
        int lock;
        bool storeShown;
        bool recallShown;
    };
    QObject* entry = scene(5);
    ASSERT_NE(entry, nullptr);
    // The steps build on one another: the protected scene keeps its contents, so it can still be
    // recalled but no longer stored to. Lock value 2 stands for neither state and 1 for protected;
    // 0, read-only, follows after the loop.
    const Step steps[] = {
        {[] {}, 2, true, false},                                            // empty
        {[&] { entry->setProperty("lib_store", true); }, 2, true, true},    // stored
        {[&] { entry->setProperty("lib_protect", true); }, 1, false, true}, // protected
    };
    std::map<int, double> lockLamp;
    set(kLibrary, kLibLast, 0, 5);
    for (const Step& step : steps) {
        step.change();
        // The steps change the library entry behind the window's back, so the window is told to
        // read it again.
        w->sceneContents_change();
        EXPECT_EQ(w->form().scene_lock_state->value(), step.lock);
        EXPECT_EQ(w->form().scene_store_btn->isVisibleTo(w), step.storeShown);
        EXPECT_EQ(w->form().scene_recall_btn->isVisibleTo(w), step.recallShown);
        // The empty and the stored scene share the key 2, so the second reading replaces the first
        // and one brightness per lock state remains.
        lockLamp[step.lock] = litness(w->form().scene_lock_state);
    }
    // Scene 0 has to be read-only as it comes. This is asserted first, or the lamp check below
    // would say nothing about the read-only state.
    ASSERT_TRUE(scene(0) && scene(0)->property("lib_read_only").toBool());
    set(kLibrary, kLibLast, 0, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->form().scene_lock_state->value(), 0);
    EXPECT_FALSE(w->form().scene_store_btn->isVisibleTo(w));
    lockLamp[0] = litness(w->form().scene_lock_state);
    // Brightness runs from 0 to 255. The margin of 3 keeps tiny drawing differences from passing
    // as a different lamp state.
    EXPECT_GT(lockLamp[0], lockLamp[1] + 3) << "read-only against protected";
    EXPECT_GT(lockLamp[1], lockLamp[2] + 3) << "protected against neither";

    set(kLibrary, param::kBackupLibrary::kLibEditFlag, 2, 1);
    QCoreApplication::processEvents();
    // The value of this lamp runs against the flag: an edited scene gives 0, the lit picture, and
    // an unedited one gives 1, the dark one.
    EXPECT_EQ(w->form().scene_edit_state->value(), 0);
    const double edited = litness(w->form().scene_edit_state);
    set(kLibrary, param::kBackupLibrary::kLibEditFlag, 2, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->form().scene_edit_state->value(), 1);
    EXPECT_GT(edited, litness(w->form().scene_edit_state) + 3);
}

// The longest scene title the console stores shows whole inside the panel, and the keys fill the
// panel to its foot instead of leaving an empty band.
TEST_F(MasterWindowTest, ASixteenCharacterTitleFitsAndTheKeysReachTheFoot) {
    MasterIEditorExtensions* w = openMaster();
    ASSERT_NE(w, nullptr);
    CLabelDisplay* title = w->form().scene_name;
    // Sixteen W are a worst case, as W is among the widest letters; the second title is an
    // ordinary one of the same length.
    for (const QString& text : {QStringLiteral("WWWWWWWWWWWWWWWW"), QStringLiteral("Act 2 Finale Mix")}) {
        title->setText(text);
        // mapTo gives the position in the window's coordinates, which also holds if the label sits
        // inside a nested panel.
        const QRect inWindow(title->mapTo(w, QPoint(0, 0)), title->size());
        EXPECT_TRUE(w->rect().contains(inWindow)) << text.toStdString();
        EXPECT_LE(QFontMetrics(title->font()).horizontalAdvance(text), title->contentsRect().width() - 2)
            << text.toStdString();
    }
    QWidget* key = w->form().sends_on_fader_btn;
    // The free space is the window's height less the lower edge of the last key. With a height of
    // 450 that edge has to lie between 426 and 442.
    const int below = w->height() - (key->y() + key->height());
    EXPECT_GE(below, 8);
    EXPECT_LE(below, 24) << "the space under the last key is a margin, not a band";
    const QRect keys(w->form().nvkeyFrame->geometry());
    // The gap between the frame with the channel keys and this key is limited too, so the empty
    // band cannot simply move up.
    EXPECT_LE(key->y() - (keys.y() + keys.height()), 24);
}

TEST_F(MasterWindowTest, OnlineSwitchActsOnlyWhileTheConsoleAnswers) {
    // The online word is set by hand here; no console answers the initial requests.
    Options options;
    options.console = false;
    MasterIEditorExtensions* w = openMaster(1, options);
    ASSERT_NE(w, nullptr);
    COnOffButton* online = w->form().online_offline_btn;
    EXPECT_FALSE(online->isChecked());
    api->MAPI_setOnline(0);
    // With word 0 bit 1 is clear, so the click does not hold: the button goes back to unchecked
    // and the word stays 0.
    click(online);
    EXPECT_FALSE(online->isChecked());
    EXPECT_FALSE(w->form().resync_btn->isEnabled());
    EXPECT_EQ(api->MAPI_online(), 0u);
    api->MAPI_setOnline(2);
    // With bit 1 set the click takes effect and sets bit 0 as well, 2 to 3, which also enables
    // RE-SYNC.
    click(online);
    EXPECT_TRUE(online->isChecked());
    EXPECT_TRUE(w->form().resync_btn->isEnabled());
    EXPECT_EQ(api->MAPI_online(), 3u);
    // The memory interface's signal brings both buttons in line.
    QMetaObject::invokeMethod(api->MAPI_qself(), "onlineChanged", Q_ARG(bool, true));
    EXPECT_TRUE(online->isChecked());
    click(online);
    // Switching off clears bit 0 alone, 3 to 2, so the switch can be turned on again.
    EXPECT_EQ(api->MAPI_online(), 2u);
    // The signal is raised by name, and the checks follow without a wait, so the window has to
    // react within the call.
    QMetaObject::invokeMethod(api->MAPI_qself(), "onlineChanged", Q_ARG(bool, false));
    EXPECT_FALSE(online->isChecked());
    EXPECT_FALSE(w->form().resync_btn->isEnabled());
}

// While the editor and the console may differ the window says so under the online switch, until
// a whole synchronisation brings them together; a window opened meanwhile says so at once.
TEST_F(MasterWindowTest, ShowsWhileTheEditorAndTheConsoleMayDiffer) {
    MasterIEditorExtensions* w = openMaster();
    ASSERT_NE(w, nullptr);
    auto* toral = dynamic_cast<ToralIMemAPI*>(api);
    ASSERT_NE(toral, nullptr);
    QLabel* apart = w->form().apart_label;
    // isHidden asks for the label's own state and does not depend on the window being on screen.
    EXPECT_TRUE(apart->isHidden());
    toral->stepWatch().markApart(TStepWatch::Reason::ConsoleSilent);
    EXPECT_TRUE(waitUntil([&] { return !apart->isHidden(); }));
    EXPECT_FALSE(w->form().online_offline_btn->toolTip().isEmpty());
    // Its tip names the places as they are when it is shown, one kept after the state came.
    const auto tip = [&] {
        // The tip is read after a help event, since its text is made when the tip is asked for.
        // toolTip alone could still hold the text from before the latest place was marked.
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), apart->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(apart, &help);
        return apart->toolTip();
    };
    EXPECT_FALSE(tip().contains(QStringLiteral(" at ")));
    // Channels count from 0 in the key and from 1 in the text, so channel 1 of the input faders
    // reads "Input 2".
    toral->stepWatch().markApart(TStepWatch::Reason::ConsoleSilent, {TAddress::key(elem::kInputFader, 0, 1)});
    EXPECT_TRUE(tip().contains(QStringLiteral("may differ at Input 2:")));
    // The words fit under the two buttons, inside the window.
    const QRect inWindow(apart->mapTo(w, QPoint(0, 0)), apart->size());
    EXPECT_TRUE(w->rect().contains(inWindow));
    EXPECT_LE(QFontMetrics(apart->font()).horizontalAdvance(apart->text()), apart->width());
    // tightBoundingRect measures the drawn letters of this text and not the font's full line
    // height, which may be larger than the label without cutting anything off.
    EXPECT_LE(QFontMetrics(apart->font()).tightBoundingRect(apart->text()).height(), apart->height());
    EXPECT_FALSE(K9Screenshot::save(w, QStringLiteral("master_may_differ"), 2).isEmpty());
    // The question itself, as the desktop shows it over the program's main window (the program's
    // look for the picture only).
    const QPalette before = QApplication::palette();
    // Both palettes belong to the whole program. They are kept here and put back after the
    // pictures, so that later tests do not inherit the look.
    const QPalette tipsBefore = QToolTip::palette();
    ConsoleLook::applyToApplication();
    // The label's tip as it shows, in the program's look.
    QToolTip::showText(apart->mapToGlobal(QPoint(2, 2)), tip(), apart);
    QWidget* shown = nullptr;
    // Qt has no public class for its tip window, so it is found by class name among the top-level
    // widgets.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel") && top->isVisible())
            shown = top;
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(K9Screenshot::save(shown, QStringLiteral("master_may_differ_tip"), 2).isEmpty());
    QToolTip::hideText();
    PlatformUi desktop;
    // Its longest: a lost answer named on three channels and more.
    const std::vector<TAddress::Key> places = {
        TAddress::key(elem::kInputFader, 0, 1), TAddress::key(elem::kMixToStereo, 0, 4),
        TAddress::key(elem::kEffect, 0, 2), TAddress::key(elem::kMatrixFader, 0, 0)};
    const std::pair<QString, QString> questions[] = {
        {TRecallController::apartText(static_cast<int>(TStepWatch::Reason::ConsoleSilent)),
         QStringLiteral("may_differ_question")},
        {TRecallController::apartText(static_cast<int>(TStepWatch::Reason::AnswerLost), places),
         QStringLiteral("may_differ_question_named")}};
    // A message box returns only once it is answered. It is therefore opened from a callback, so
    // that the picture can be taken while it is up.
    for (const auto& question : questions)
        EXPECT_FALSE(K9Screenshot::saveModal(
                         [&] {
                             desktop.messageBox(QMessageBox::Question, w->window(),
                                                QStringLiteral("Confirmation"), question.first,
                                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                                                QMessageBox::No);
                         },
                         question.second)
                         .isEmpty());
    QApplication::setPalette(before);
    QToolTip::setPalette(tipsBefore);

    // The state belongs to the step watch and not to the window. A window opened after this close
    // has to show the label at once, without a new signal.
    w->close();
    MasterIEditorExtensions* again = current();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->form().apart_label->isHidden());
    toral->stepWatch().synchronised();
    EXPECT_TRUE(waitUntil([&] { return again->form().apart_label->isHidden(); }));
    EXPECT_TRUE(again->form().online_offline_btn->toolTip().isEmpty());
}

// A switch that springs back, or a re-sync that cannot run, says why: the console's own words
// for a console that does not answer.
TEST_F(MasterWindowTest, OnlineAndReSyncWithoutAnAnsweringConsoleSaySo) {
    Options options;
    options.console = false;
    MasterIEditorExtensions* w = openMaster(1, options);
    ASSERT_NE(w, nullptr);
    // No port is chosen in these preferences: that is the cause, and where to choose them is said.
    const QString silent =
        QStringLiteral("The console does not respond.\n"
                       "Please confirm the connection or the compatibility of the console firmware.\n\n"
                       "No MIDI port is chosen for the console (\"Not Assigned\"): choose the console's "
                       "Input port and Output port in the System Setup window.");
    api->MAPI_setOnline(1);
    // Word 1 has bit 0 set but not bit 1, so the click is refused: the button springs back, the
    // word stays 1 and one box explains why.
    click(w->form().online_offline_btn);
    EXPECT_FALSE(w->form().online_offline_btn->isChecked());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(ui.boxes[0].title, QStringLiteral("K9RX V3"));
    EXPECT_EQ(ui.boxes[0].text, silent);
    EXPECT_TRUE(ui.boxes[0].hadParent);
    EXPECT_EQ(api->MAPI_online(), 1u);

    w->doReSync();
    // The boxes are not cleared in between, so the total rises to 2 and index 1 is the new one. A
    // re-sync gives the same reason as the switch.
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[1].text, silent);

    // With the console answering, going online says nothing.
    api->MAPI_setOnline(2);
    // Word 2 has the bit that was lacking, so the click succeeds, 2 to 3, and the number of boxes
    // stays at 2.
    click(w->form().online_offline_btn);
    EXPECT_EQ(api->MAPI_online(), 3u);
    EXPECT_EQ(ui.boxes.size(), 2u);
}

// The grey RE-SYNC button clicked offline says why nothing runs: Re-Synchronize needs a console
// online; without an answering console in the console's own words, with one, that ONLINE is off.
TEST_F(MasterWindowTest, AClickOnTheGreyReSyncButtonSaysWhy) {
    Options options;
    options.console = false;
    MasterIEditorExtensions* w = openMaster(1, options);
    ASSERT_NE(w, nullptr);
    COnOffButton* resync = w->form().resync_btn;
    struct Case {
        quint32 online;
        const char* says;
    };
    const Case cases[] = {
        {0, "Re-Synchronize needs a console online.\n\nThe console does not respond."},
        {1, "Re-Synchronize needs a console online.\n\nThe console does not respond."},
        {2, "Re-Synchronize needs a console online.\n\nSwitch ONLINE on, then press RE-SYNC."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.online);
        // Cleared in each turn, so that a box from the previous case cannot satisfy the count.
        ui.boxes.clear();
        api->MAPI_setOnline(c.online);
        // The signal is what brings the button in line with the word; the assertion below makes
        // sure that it really is grey before the click.
        QMetaObject::invokeMethod(api->MAPI_qself(), "onlineChanged", Q_ARG(bool, false));
        ASSERT_FALSE(resync->isEnabled());
        // Qt passes no mouse press to the handler of a disabled widget, so the button's own
        // clicked signal cannot be what opens the box.
        QTest::mouseClick(resync, Qt::LeftButton);
        ASSERT_EQ(ui.boxes.size(), 1u);
        // Only the opening of the text is fixed here; further advice may follow it.
        EXPECT_TRUE(ui.boxes[0].text.startsWith(QString::fromLatin1(c.says)))
            << ui.boxes[0].text.toStdString();
        EXPECT_EQ(ui.boxes[0].title, QStringLiteral("K9RX V3"));
        EXPECT_TRUE(ui.boxes[0].hadParent);
    }
}

TEST_F(MasterWindowTest, ReSyncOpensTheDialogOnlyWhileOnline) {
    Options options;
    options.console = false; // the online word is set by hand
    MasterIEditorExtensions* w = openMaster(1, options);
    ASSERT_NE(w, nullptr);
    int forms = 0;
    // doReSync does not return while its form is open. A timer with interval 0 also fires inside
    // the form's own event loop, finds the form there, counts it and rejects it; without it the
    // test would stand still.
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        // Without an open dialog the active modal widget is null, and the cast passes null
        // through, so idle ticks do nothing.
        if (auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++forms;
            form->reject();
        }
    });
    watcher.start();
    // Word 1 lacks bit 1, so no form may appear; word 3 has both bits and gives exactly one.
    api->MAPI_setOnline(1);
    w->doReSync();
    EXPECT_EQ(forms, 0);
    api->MAPI_setOnline(3);
    w->doReSync();
    EXPECT_EQ(forms, 1) << "the form ran and was cancelled";
}

// Pairs a button, given by its object name, with the add-on and the sub-identifier it has to open.
// The add-on is given by name, from which the test looks up the class identifier.
struct OpenCase {
    const char* button;
    const char* addOn;
    int subId;
};

TEST_F(MasterWindowTest, OverviewButtonsOpenTheirEditorsByClassIdentifier) {
    const OpenCase cases[] = {{"ch1_16_btn", "LayerAddOn", 1},        {"ch17_32_btn", "LayerAddOn", 2},
                              {"ch33_48_btn", "LayerAddOn", 3},       {"stin_btn", "StereoAddOn", 1},
                              {"mix_btn", "MixerAddOn", 1},           {"mtrix_btn", "MatrixAddOn", 1},
                              {"stereo_btn", "MasterStereoAddOn", 1}, {"dca_btn", "MasterDCAAddOn", 1}};
    std::vector<TestAddOn*> addOns;
    // The callbacks write here through a reference, so the map is declared before the window opens
    // and outlives the clicks.
    std::map<std::string, std::vector<int>> opened;
    for (const char* name :
         {"LayerAddOn", "StereoAddOn", "MixerAddOn", "MatrixAddOn", "MasterStereoAddOn", "MasterDCAAddOn"}) {
        // LayerAddOn backs three buttons and needs three editors; each of the others gets one.
        auto* addOn = new TestAddOn(NS_AddOnClassId::classIdOf(name),
                                    std::vector<EditorSpec>(std::string(name) == "LayerAddOn" ? 3 : 1));
        addOn->onCreate = [&opened, name](int subId) { opened[name].push_back(subId); };
        addOns.push_back(addOn);
    }
    Options options;
    // The add-ons have to be in the options before openMaster, which hands the options to start.
    options.extra = addOns;
    MasterIEditorExtensions* w = openMaster(1, options);
    ASSERT_NE(w, nullptr);
    for (const OpenCase& c : cases) {
        auto* button = w->findChild<COnOffButton*>(QString::fromLatin1(c.button));
        ASSERT_NE(button, nullptr) << c.button;
        click(button);
        // Asking the map for a name that was not opened creates an empty vector, and back() on an
        // empty vector is undefined. The assertion therefore comes first.
        ASSERT_FALSE(opened[c.addOn].empty()) << c.button;
        EXPECT_EQ(opened[c.addOn].back(), c.subId) << c.button;
    }
}

// The columns (left, right) of the light caption pixels in the off frame of a button strip: the
// face and the edge are dark, the caption light.
std::pair<int, int> captionColumns(const QImage& strip, int frames) {
    const QImage image = strip.convertToFormat(QImage::Format_ARGB32);
    // The frames lie one above the other, and the second is the one read. Its first and last rows
    // are skipped as part of the edge: a strip 40 high with two frames gives h = 20 and reads the
    // rows 21 to 38.
    const int h = image.height() / frames;
    // The start values are crossed, so a frame without a light pixel returns a left column greater
    // than the right one, which the caller reads as no caption.
    int left = image.width(), right = -1;
    for (int y = h + 1; y < 2 * h - 1; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 96) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

TEST_F(MasterWindowTest, OverviewButtonsEachHaveTheirOwnCaptionClearOfTheEdges) {
    MasterIEditorExtensions* w = openMaster(1);
    ASSERT_NE(w, nullptr);
    std::map<QByteArray, const char*> byPicture;
    for (const char* name : {"ch1_16_btn", "ch17_32_btn", "ch33_48_btn", "stin_btn", "stereo_btn", "mix_btn",
                             "mtrix_btn", "dca_btn"}) {
        auto* button = w->findChild<COnOffButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        const QImage strip = button->combinedImage().toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(strip.isNull()) << name;
        // The byte array copies the pixels, so the map's key stays valid after the strip ends with
        // this turn. Converting each strip to the same format first makes the bytes comparable.
        const QByteArray pixels(reinterpret_cast<const char*>(strip.constBits()), int(strip.sizeInBytes()));
        // emplace does not replace an existing key but returns the earlier entry, so the message
        // can name the button with the same picture.
        const auto [it, fresh] = byPicture.emplace(pixels, name);
        EXPECT_TRUE(fresh) << name << " shows the same picture as " << it->second;
        const auto [left, right] = captionColumns(strip, 2);
        ASSERT_LE(left, right) << name << " has no caption";
        // Four columns stay free on each side. In a strip 60 wide the caption may reach from
        // column 4 to column 55, leaving 56 to 59 empty.
        EXPECT_GE(left, 4) << name << ": the caption touches the left edge";
        EXPECT_LE(right, strip.width() - 5) << name << ": the caption touches the right edge";
    }
}

TEST_F(MasterWindowTest, FaderFlipFromTheConsoleOpensSendsOnFader) {
    MasterIEditorExtensions* w = openMaster();
    ASSERT_NE(w, nullptr);
    QWidget* sendsWindow = nullptr;
    // The window must be closed at first, or the wait below would succeed without the console's
    // message having done anything.
    server->CS_isEditorOpened(SendsOnFaderAddOn::classId(), 1, &sendsWindow);
    EXPECT_EQ(sendsWindow, nullptr);
    console->sendParamChange(kKeySelect, param::kBackupKeySelect::kKeySelectFaderFlip, 0, 1);
    EXPECT_TRUE(waitUntil([&] {
        return server->CS_isEditorOpened(SendsOnFaderAddOn::classId(), 1, &sendsWindow) == 0 && sendsWindow;
    }));
    EXPECT_TRUE(w->form().sends_on_fader_btn->isChecked());
}

} // namespace

namespace {

class MasterShotTest : public MasterWindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(MasterShotTest, PicturesOfTheMasterWindow) {
    const int model = GetParam();
    MasterIEditorExtensions* w = openMaster(model);
    ASSERT_NE(w, nullptr);
    set(elem::kNameInputChannel, 0, 4, TNameObserver::packWord(QStringLiteral("Kick"), 0, false));
    set(elem::kNameInputChannel, 1, 4, TNameObserver::packWord(QStringLiteral("In"), 0, false));
    set(kKeySelect, kSelCh, 0, 4);
    set(kLibrary, kLibLast, 0, 12);
    // The channel area refreshes on a later turn of the event loop: the picture waits for it, so
    // it never shows a blank label or name.
    auto* label = w->findChild<QLabel*>(QStringLiteral("ch_label"));
    auto* name = w->findChild<QLabel*>(QStringLiteral("NameEditLabel"));
    ASSERT_TRUE(label && name);
    EXPECT_TRUE(waitUntil([&] {
        return !label->text().isEmpty() && name->text() == QStringLiteral("KickIn");
    })) << "label \""
        << label->text().toStdString() << "\", name \"" << name->text().toStdString() << "\"";
    // The model is part of the file name, so the two runs do not overwrite each other's picture.
    const QString path = K9Screenshot::save(w, QStringLiteral("master_window_model%1").arg(model), 2);
    EXPECT_FALSE(path.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Models, MasterShotTest, ::testing::Values(1, 0));

// The channel's icon shows in the Master, and a choice in its pop-up shows at once: "Kick" and
// "Snare" look different there, an input's and an output's icon too.
TEST_F(MasterWindowTest, TheChannelIconShowsWhatItsPopUpChose) {
    MasterIEditorExtensions* w = openMaster();
    ASSERT_NE(w, nullptr);
    CPopup* icon = w->form().ch_icon_popup;
    const auto shown = [&](const QString& choice) {
        // indexOf gives -1 for a choice the pop-up does not offer, which the next check reports
        // under the choice's name.
        const int index = icon->items().indexOf(choice);
        EXPECT_GE(index, 0) << choice.toStdString();
        icon->setSelectionConfirm(index);
        QCoreApplication::processEvents();
        return icon->grab().toImage();
    };
    const QImage kick = shown(QStringLiteral("Kick"));
    const QImage snare = shown(QStringLiteral("Snare"));
    EXPECT_NE(kick, snare);
    // Choosing "Kick" again has to give the first picture pixel for pixel. This shows that the
    // difference above came from the choice and not from varying paint.
    EXPECT_EQ(shown(QStringLiteral("Kick")), kick);
    EXPECT_FALSE(K9Screenshot::save(w, QStringLiteral("master_channel_icon_kick"), 2).isEmpty());
}

// Every channel caption fits its box whole: "MONO(C)" keeps its closing bracket.
TEST_F(MasterWindowTest, EveryChannelCaptionFitsWhole) {
    MasterIEditorExtensions* w = openMaster();
    ASSERT_NE(w, nullptr);
    QLabel* label = w->form().ch_label;
    const QFontMetrics metrics(label->font());
    // Covers the whole number range, 0 to 82. The captions are measured in the label's own font
    // without selecting each channel.
    for (int number = 0; number <= 82; ++number) {
        QString caption;
        api->MAPI_getDisplayStringForValue(0, 23, &caption, nullptr, number, 0, 0, 0);
        EXPECT_LE(metrics.horizontalAdvance(caption), label->width()) << caption.toStdString();
        EXPECT_LE(metrics.tightBoundingRect(caption).height(), label->height()) << caption.toStdString();
    }
    set(kKeySelect, kSelCh, 0, 82);
    // Number 82 is the one whose caption ends in a bracket. It is selected for real, and the label
    // changes on a later turn, so the picture waits for it.
    EXPECT_TRUE(waitUntil([&] { return label->text() == QStringLiteral("MONO(C)"); }))
        << label->text().toStdString();
    EXPECT_FALSE(K9Screenshot::save(w, QStringLiteral("master_mono_caption"), 2).isEmpty());
}

} // namespace
