// The library page: the button states that the selection gives, the targets, and store, recall,
// clear and undo.
#include "CLabelDisplay.h"
#include "COnOffButton.h"
#include "CPixmapSwitcher.h"
#include "LibButtonEnablePreds.h"
#include "LibraryTestSupport.h"
#include "MemIds.h"
#include "SimulatedLink.h"
#include "ToralIMemAPI.h"
#include "WholeMemoryImage.h"

#include <QProgressDialog>

namespace librarytest {
namespace {

namespace ks = param::kBackupKeySelect;

// Each test drives a real page through the calls that a click makes, then reads its buttons, the
// message boxes recorded in ui and the stored entries. Memory writes made with set are followed by
// settle where a page has to catch up with them before it is read.
class LibraryPageTest : public LibraryFixture {
protected:
    // Channels count from 0: channel 0 is shown as CH 1, and 56 is MIX 1. The tests use 3 and 40
    // as inputs, 60 as a mix and 72 as a matrix.
    void selectChannel(int channel) { set(elem::kBackupKeySelect, ks::kKeySelectSelCh, 0, channel); }
    // The rack counts from 0 as well. In these tests type 1 is a 31-band rack, 2 a Flex15 rack and
    // 3 an effect rack.
    void mount(int rack, int type) {
        set(elem::kRackMount, param::kRackMount::kRackMountType, short(rack), type);
    }
    // Rows are list positions, not entry numbers. In the Input EQ console list row 0 is entry 1,
    // so row 40 is entry 41.
    void clickConsole(CLibTemplate* page, const std::set<int>& rows) {
        page->internalContent()->setSelectedRows(rows);
        page->internalSideListViewClicked();
    }
    // The file list starts at the first user entry, which depends on the library: row 0 is entry
    // 41 for Input EQ but 42 for Dynamics.
    void clickFile(CLibTemplate* page, const std::set<int>& rows) {
        page->fileContent()->setSelectedRows(rows);
        page->fileSideListViewClicked();
    }
    struct States {
        bool store, recall, clear, undo;
    };
    // The result is a copy of the button states at this moment, so it has to be taken again after
    // each click.
    States states(CLibTemplate* page) {
        return {page->onoffStore->isEnabled(), page->onoffRecall->isEnabled(), page->onoffClear->isEnabled(),
                page->onoffUndo->isEnabled()};
    }
};

// An entry object that only carries the properties the tests read.
std::unique_ptr<QObject> fakeEntry(int type, int index) {
    // The caller owns the entry and must keep it alive while a predicate looks at it, since the
    // predicates are given the raw pointer.
    auto entry = std::make_unique<QObject>();
    entry->setProperty("lib_type", type);
    entry->setProperty("lib_index_buffer", index);
    return entry;
}

TEST_F(LibraryPageTest, AFreshPageOffersNothingUntilAListIsClicked) {
    LibTemplateExtensions* page = makePage(kLibDynamics);
    const States s = states(page);
    EXPECT_FALSE(s.store || s.recall || s.clear || s.undo);
    EXPECT_TRUE(page->conflictIndicator->isHidden());
    EXPECT_EQ(page->lblDisplay->text(), QStringLiteral("NO FILE"));
}

TEST_F(LibraryPageTest, TheSelectionGivesTheButtonStates) {
    selectChannel(3);
    LibTemplateExtensions* page = makePage(kLibInputEQ);
    // Entry 41 gets data on both sides, because the steps below look at it first in the file list
    // and then in the console list.
    fill(kLibInputEQ, 41, true, sampleImage(kLibInputEQ));
    fill(kLibInputEQ, 41, false, sampleImage(kLibInputEQ));
    // A read-only preset with data: only Recall.
    clickConsole(page, {0});
    States s = states(page);
    EXPECT_FALSE(s.store);
    EXPECT_TRUE(s.recall);
    EXPECT_FALSE(s.clear);
    // A user entry in the file list: no Recall there.
    clickFile(page, {0});
    s = states(page);
    EXPECT_TRUE(s.store);
    EXPECT_FALSE(s.recall);
    EXPECT_TRUE(s.clear);
    // Two console entries of which one holds data: one valid entry recalls on this page.
    clickConsole(page, {40, 41});
    s = states(page);
    EXPECT_TRUE(s.store);
    EXPECT_TRUE(s.recall);
    EXPECT_TRUE(s.clear);
    // A protected entry is neither stored nor cleared.
    entry(kLibInputEQ, 41, false)->setProperty("lib_protect", true);
    // The entry is clicked again so that the button states are worked out with the protection set.
    // Row 40 is entry 41.
    clickConsole(page, {40});
    s = states(page);
    EXPECT_FALSE(s.store);
    EXPECT_FALSE(s.clear);
    // Only the clicked list shows its selection.
    EXPECT_TRUE(page->internalContent()->selectionDrawingEnabled());
    EXPECT_FALSE(page->fileContent()->selectionDrawingEnabled());
}

TEST_F(LibraryPageTest, ChannelPagesNeedAChannelOfTheirSide) {
    fill(kLibInputChannel, 5, false, sampleImage(kLibInputChannel));
    fill(kLibOutputChannel, 5, false, sampleImage(kLibOutputChannel));
    // Both pages are open on the same memory, so a single channel selection is judged by the input
    // page and the output page together.
    LibTemplateExtensions* in = makePage(kLibInputChannel);
    LibTemplateExtensions* out = makePage(kLibOutputChannel);
    struct Case {
        int channel;
        bool inputOffers, outputOffers;
    };
    // The order makes both pages change their answer between the first two cases: 60 is an output,
    // 3 an input. Channel 40 then checks a second input further up the range.
    for (const Case& c : {Case{60, false, true}, Case{3, true, false}, Case{40, true, false}}) {
        selectChannel(c.channel);
        clickConsole(in, {5});
        clickConsole(out, {5});
        EXPECT_EQ(states(in).store, c.inputOffers) << c.channel;
        EXPECT_EQ(states(in).recall, c.inputOffers) << c.channel;
        EXPECT_EQ(states(out).store, c.outputOffers) << c.channel;
        EXPECT_EQ(states(out).recall, c.outputOffers) << c.channel;
    }
}

TEST_F(LibraryPageTest, ThePredicatesFollowTheTargetAndTheSelectedChannel) {
    LibTemplateExtensions* dyn = makePage(kLibDynamics);
    LibTemplateExtensions* geq = makePage(kLibGEQ);
    LibTemplateExtensions* eff = makePage(kLibEffect);
    LibTemplateExtensions* out = makePage(kLibOutputChannel);
    // The predicates are built here directly on their pages, so that a rule can be tried with any
    // entry type and index without filling a library first.
    CLibTemplate::RecallButtonEnablePred_DynamicsLibrary dynRecall(dyn);
    CLibTemplate::RecallButtonEnablePred_GEQLibrary geqRecall(geq);
    CLibTemplate::RecallButtonEnablePred_EffectLibrary effRecall(eff);
    CLibTemplate::StoreButtonEnablePred_GEQEffectLibrary geqStore(geq);
    CLibTemplate::ConflictIndicatorVisibilityPred conflict(out);

    // The cases run in order on shared memory. One with an empty arrange relies on the racks, the
    // selection and the dynamics target left by those before it, so moving or removing a case can
    // change the meaning of later ones.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const CLibTemplate::ButtonEnablePred* pred;
        int type, index;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"flex15 rack refuses a 31Band entry",
         [&] {
             // Rack r holds GEQ numbers 2r+1 and 2r+2, so GEQ 5, selected next, is the first of
             // rack index 2. Entry type 0 is 31Band here and type 1 is Flex15.
             mount(2, 2);
             set(elem::kBackupKeySelect, ks::kKeySelectGEQ, 0, 5);
         },
         &geqRecall, 0, 12, false},
        {"flex15 rack takes a Flex15 entry", [] {}, &geqRecall, 1, 12, true},
        {"entry 0 goes to any lit rack", [] {}, &geqRecall, 0, 0, true},
        {"a lit rack lets the GEQ page store", [] {}, &geqStore, 0, 12, true},
        {"31-band rack takes a 31Band entry", [&] { mount(2, 1); }, &geqRecall, 0, 12, true},
        {"effect rack index 5 refuses 19",
         [&] {
             // The effect selection counts from the rack at index 4: value 1 means rack index 5,
             // and value 0 means rack index 4.
             mount(5, 3);
             set(elem::kBackupKeySelect, ks::kKeySelectEff, 0, 1);
         },
         &effRecall, 0, 19, false},
        {"effect rack index 5 refuses 42", [] {}, &effRecall, 0, 42, false},
        {"effect rack index 5 takes 60", [] {}, &effRecall, 0, 60, true},
        {"effect rack index 4 takes 19",
         [&] {
             // Entry 19, refused at rack index 5 just before, is accepted here, so the answer
             // depends on the rack selected and not on the entry alone. Entry 56 is then refused
             // on this same rack.
             mount(4, 3);
             set(elem::kBackupKeySelect, ks::kKeySelectEff, 0, 0);
         },
         &effRecall, 0, 19, true},
        {"reserved effect entry 56", [] {}, &effRecall, 0, 56, false},
        {"DYN1 of an input takes a GATE", [&] { selectChannel(3); }, &dynRecall, 0, 50, true},
        {"DYN2 of an input refuses a GATE", [&] { dyn->setDynamicsId(1); }, &dynRecall, 0, 50, false},
        {"DYN2 of an input takes a DE-ESSER", [] {}, &dynRecall, 6, 50, true},
        {"channel 60 falls back to DYN1", [&] { selectChannel(60); }, &dynRecall, 3, 50, true},
        {"a mix takes no GATE", [] {}, &dynRecall, 0, 50, false},
        {"MIX entry with channel 72 conflicts", [&] { selectChannel(72); }, &conflict, 0, 5, true},
        {"MATRIX entry with channel 72 fits", [] {}, &conflict, 1, 5, false},
        {"MIX entry with channel 60 fits", [&] { selectChannel(60); }, &conflict, 0, 5, false},
        {"an input selected shows no conflict", [&] { selectChannel(3); }, &conflict, 1, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // The pages have to take in the arranged memory before a predicate is asked, or it would
        // judge the state of the previous case.
        settle();
        const auto e = fakeEntry(c.type, c.index);
        // The predicate takes a list of entries and an index. The fake entry stays alive until the
        // end of this pass, which covers the call.
        EXPECT_EQ((*c.pred)({e.get()}, c.index), c.expected);
    }
    // The last case left an input selected, so the mix is selected again. A mix has a single
    // dynamics target: the page goes back to 0 and the DYN2 button is disabled.
    selectChannel(60);
    settle();
    EXPECT_EQ(dyn->dynamicsId(), 0);
    EXPECT_FALSE(dyn->onoffDynamics2->isEnabled());
    // Two entries are no single entry to recall.
    const auto a = fakeEntry(1, 12), b = fakeEntry(1, 13);
    EXPECT_FALSE(geqRecall({a.get(), b.get()}, 12));
}

TEST_F(LibraryPageTest, TheConsoleGEQSelectionLightsItsRackAndARackClickWritesItsFirstGEQ) {
    // Rack 1 becomes a Flex15 rack with GEQ 3 and 4, and rack 2 a 31-band rack with GEQ 5 and 6.
    mount(1, 2);
    mount(2, 1);
    LibTemplateExtensions* page = makePage(kLibGEQ);
    set(elem::kBackupKeySelect, ks::kKeySelectGEQ, 0, 5);
    settle();
    // GEQ 5 belongs to rack (5 - 1) / 2 = 2, which is also the number that store and recall will
    // use.
    EXPECT_TRUE(page->rackNoButton(2)->isChecked());
    EXPECT_FALSE(page->rackNoButton(1)->isChecked());
    EXPECT_EQ(page->storeRecallTargetNo(), 2);
    EXPECT_TRUE(page->rackNoButton(1)->isEnabled());
    // The initial memory has an effect rack at index 4. This is asserted first because the
    // disabled button below means something only if that is so.
    ASSERT_EQ(get(elem::kRackMount, param::kRackMount::kRackMountType, 4), 3);
    EXPECT_FALSE(page->rackNoButton(4)->isEnabled());

    // The second GEQ of the flex15 rack 2 lights rack 2 and writes nothing back.
    set(elem::kBackupKeySelect, ks::kKeySelectGEQ, 0, 4);
    settle();
    EXPECT_TRUE(page->rackNoButton(1)->isChecked());
    // Lighting a rack because memory changed must not act as a click on it. A click would write
    // the rack's first GEQ, 3, over the 4 selected here.
    EXPECT_EQ(get(elem::kBackupKeySelect, ks::kKeySelectGEQ, 0), 4);

    set(elem::kBackupKeySelect, ks::kKeySelectGEQ, 0, 6);
    settle();
    EXPECT_TRUE(page->rackNoButton(2)->isChecked());
    // Starting from GEQ 6 on rack 2, a user's click on rack 1 does write to memory: 2 * 1 + 1 = 3.
    page->rackNoButton(1)->click();
    settle();
    EXPECT_EQ(get(elem::kBackupKeySelect, ks::kKeySelectGEQ, 0), 3);
    EXPECT_TRUE(page->rackNoButton(1)->isChecked());

    // No GEQ selected: no rack lit, so no store or recall.
    set(elem::kBackupKeySelect, ks::kKeySelectGEQ, 0, 0);
    settle();
    // GEQ 0 means that none is selected. No button may stay checked from the earlier steps, or the
    // page would still report a target.
    for (int i = 0; i < kRackButtons; ++i)
        EXPECT_FALSE(page->rackNoButton(i)->isChecked()) << i;
    EXPECT_FALSE(page->isSelectedStoreRecallTargetNo());
}

TEST_F(LibraryPageTest, StoreAsksOncePerEntryInAscendingOrder) {
    selectChannel(3);
    setPref(NS_Prefs::kConfirmStore, true);
    LibTemplateExtensions* page = makePage(kLibInputEQ);
    // The rows are listed out of order, but std::set keeps them sorted, so the page is handed 0,
    // 1, 2, which are entries 41, 42 and 43.
    clickFile(page, {2, 0, 1});
    // The answers are used up in the order of the questions. The No belongs to entry 42 and skips
    // that entry alone: 43 is still asked about and stored.
    ui.boxAnswers = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Yes};
    page->onoffStore->click();
    ASSERT_EQ(ui.boxes.size(), 3u);
    EXPECT_EQ(ui.boxes[0].text, QStringLiteral("Store to #041 of the file list?"));
    EXPECT_EQ(ui.boxes[1].text, QStringLiteral("Store to #042 of the file list?"));
    EXPECT_EQ(ui.boxes[2].text, QStringLiteral("Store to #043 of the file list?"));
    EXPECT_EQ(ui.boxes[0].title, QStringLiteral("Confirmation"));
    EXPECT_FALSE(image(kLibInputEQ, 41, true).isEmpty());
    EXPECT_TRUE(image(kLibInputEQ, 42, true).isEmpty());
    EXPECT_FALSE(image(kLibInputEQ, 43, true).isEmpty());
}

// A file side without a file takes stored entries as a library file not yet saved: its label
// names the file a save will propose, where it read NO FILE before, and the question before an
// Open asks about the unsaved entries without naming a document that has no file yet.
TEST_F(LibraryPageTest, EntriesStoredWithoutAFileShowTheNameTheyWillBeSavedUnder) {
    selectChannel(3);
    setPref(NS_Prefs::kConfirmStore, true);
    LibTemplateExtensions* page = makePage(kLibInputEQ);
    ASSERT_EQ(page->lblDisplay->text(), QStringLiteral("NO FILE"));
    clickFile(page, {0});
    ui.boxAnswers = {QMessageBox::Yes};
    page->onoffStore->click();
    ASSERT_FALSE(image(kLibInputEQ, 41, true).isEmpty());
    EXPECT_EQ(page->lblDisplay->text(), QStringLiteral("Untitled 1"));
    // The window closed and opened again names the unsaved side before any list is clicked.
    pages.pop_back();
    // Dropping the last element of pages destroyed the window, so the old pointer must be replaced
    // before it is used again. The name survives because it belongs to the library's file side and
    // not to the window.
    page = makePage(kLibInputEQ);
    EXPECT_EQ(page->lblDisplay->text(), QStringLiteral("Untitled 1"));
    // A page of another kind, whose file side is untouched, still reads NO FILE.
    EXPECT_EQ(makePage(kLibDynamics)->lblDisplay->text(), QStringLiteral("NO FILE"));
    // Cancel ends the Open before a file dialog appears and leaves the unsaved entries and their
    // label as they were.
    ui.boxAnswers = {QMessageBox::Cancel};
    page->onoffFileOpen->click();
    // The boxes add up over the test: the first is the store question from above, the second the
    // one that Open asks.
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[1].text, QStringLiteral("Save changes to a file ?"));
    EXPECT_TRUE(ui.openDialogs.empty());
    EXPECT_EQ(page->lblDisplay->text(), QStringLiteral("Untitled 1"));
    // Closed without saving, the side is empty and has no file again.
    ui.boxAnswers = {QMessageBox::No};
    page->onoffFileClose->click();
    EXPECT_EQ(page->lblDisplay->text(), QStringLiteral("NO FILE"));
    EXPECT_TRUE(image(kLibInputEQ, 41, true).isEmpty());
}

TEST_F(LibraryPageTest, StoreWithoutConfirmationShowsProgressAndOneUndoRestores) {
    selectChannel(3);
    setPref(NS_Prefs::kConfirmStore, false);
    LibTemplateExtensions* page = makePage(kLibInputEQ);
    fill(kLibInputEQ, 41, true, sampleImage(kLibInputEQ), QStringLiteral("Before"));
    // Entry 41 held data before the store while 42 to 45 were empty, so Undo has to bring back old
    // content in one place and emptiness in the others.
    const QByteArray before = image(kLibInputEQ, 41, true);
    std::vector<std::pair<int, int>> ranges;
    std::vector<QString> labels;
    // The lambda writes to locals of this test by reference, so the page must not report a step
    // after the test body has returned.
    QObject::connect(page, &CLibTemplate::progressStep, [&](QProgressDialog* dialog, int) {
        ranges.emplace_back(dialog->minimum(), dialog->maximum());
        labels.push_back(dialog->labelText());
    });
    clickFile(page, {0, 1, 2, 3, 4});
    page->onoffStore->click();
    EXPECT_TRUE(ui.boxes.empty());
    ASSERT_EQ(labels.size(), 5u);
    // The maximum is the number of selected rows less one: five rows give the range 0 to 4.
    EXPECT_EQ(ranges.front(), std::make_pair(0, 4));
    // The progress label gives the plain number, #41, whereas the questions pad it to three
    // digits, #041.
    EXPECT_EQ(labels.front(), QStringLiteral("Storing library slot #41"));
    EXPECT_EQ(labels.back(), QStringLiteral("Storing library slot #45"));
    EXPECT_NE(image(kLibInputEQ, 41, true), before);
    EXPECT_TRUE(page->onoffUndo->isEnabled());

    // One click takes back the whole store of five entries, not only the last one.
    page->onoffUndo->click();
    EXPECT_EQ(image(kLibInputEQ, 41, true), before);
    EXPECT_TRUE(image(kLibInputEQ, 42, true).isEmpty());
    EXPECT_TRUE(image(kLibInputEQ, 45, true).isEmpty());
}

TEST_F(LibraryPageTest, ARefusedStoreShowsTheEntrysErrorAndStops) {
    // No GEQ selected: the console can't say which equaliser to store.
    mount(0, 1);
    set(elem::kBackupKeySelect, ks::kKeySelectGEQ, 0, 1);
    setPref(NS_Prefs::kConfirmStore, false);
    LibTemplateExtensions* page = makePage(kLibGEQ);
    // The page first takes in GEQ 1, which lights rack 0, so that it has a valid target when the
    // rows are clicked. The GEQ is deselected only after that.
    settle();
    clickFile(page, {0, 1});
    set(elem::kBackupKeySelect, ks::kKeySelectGEQ, 0, 0);
    // The store is called directly and not through its button, so the refusal has to come from the
    // store itself and not from a disabled button.
    page->store(0);
    // Two entries were selected but only one box appears: the store ends at the first refusal
    // instead of repeating it for entry 2.
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes.front().text,
              QStringLiteral("Different Kinds of Data\nNo graphic equaliser is selected."));
    EXPECT_TRUE(image(kLibGEQ, 1, true).isEmpty());
    EXPECT_TRUE(image(kLibGEQ, 2, true).isEmpty());
}

// A selected channel that the page's library cannot take: Store and Recall say so at once, and
// why, with no question before, and neither the memory nor the file side changes.
TEST_F(LibraryPageTest, AStoreOrRecallTheSelectionCannotTakeIsRefusedBeforeAnyQuestion) {
    struct Case {
        int kind;
        int channel;
        const char* cause;
    };
    const int kMix1 = 56;
    const Case cases[] = {
        {kLibOutputEQ, 0,
         "CH 1 is an input channel, which has no output equaliser; its equaliser belongs in the Input EQ "
         "Library."},
        {kLibOutputChannel, 0,
         "CH 1 is an input channel; the Output CH Library holds mix, matrix and stereo channels."},
        {kLibInputEQ, kMix1,
         "MIX 1 is an output channel, which has no input equaliser; its equaliser belongs in the Output EQ "
         "Library."},
        {kLibInputChannel, kMix1,
         "MIX 1 is an output channel; the Input CH Library holds input and ST IN channels."},
    };
    setPref(NS_Prefs::kConfirmStore, true);
    setPref(NS_Prefs::kConfirmRecall, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        selectChannel(c.channel);
        LibTemplateExtensions* page = makePage(c.kind);
        settle();
        ui.boxes.clear();
        // Confirmation is on and Yes is ready for any question. If the page asked before refusing,
        // there would be a second box and the count of one below would fail.
        ui.boxAnswers = {QMessageBox::Yes, QMessageBox::Yes};
        const QByteArray before = editorstest::wholeMemoryImage(api);
        clickFile(page, {0});
        page->MainStoreEvent();
        ASSERT_EQ(ui.boxes.size(), 1u);
        const QString refusal = QStringLiteral("Different Kinds of Data\n") + QLatin1String(c.cause);
        EXPECT_EQ(ui.boxes[0].text.toStdString(), refusal.toStdString());
        // Row 0 of the file list is a different entry number in different libraries, so the number
        // is taken from the bounds of the kind.
        EXPECT_TRUE(image(c.kind, bounds(c.kind, true).firstEntry, true).isEmpty());

        ui.boxes.clear();
        clickConsole(page, {0});
        EXPECT_FALSE(page->recall(0));
        ASSERT_EQ(ui.boxes.size(), 1u);
        // A recall may put text of its own before the refusal, so only the end is compared, while
        // the store's box has to match in full. The next check makes sure that the text before it
        // is no question.
        EXPECT_TRUE(ui.boxes[0].text.endsWith(refusal)) << ui.boxes[0].text.toStdString();
        EXPECT_FALSE(ui.boxes[0].text.contains(QLatin1Char('?')));
        // The image was taken before both attempts, so one comparison covers the refused store and
        // the refused recall.
        EXPECT_EQ(editorstest::wholeMemoryImage(api), before);
    }
    // The page's own selection still stores after the question.
    selectChannel(0);
    LibTemplateExtensions* page = makePage(kLibInputEQ);
    ui.boxes.clear();
    ui.boxAnswers = {QMessageBox::Yes};
    clickFile(page, {0});
    page->MainStoreEvent();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, QStringLiteral("Store to #041 of the file list?"));
    EXPECT_FALSE(image(kLibInputEQ, 41, true).isEmpty());
}

TEST_F(LibraryPageTest, RecallNeedsOneEntryWithDataAndAsksOnlyWhenConfirmationIsOn) {
    selectChannel(3);
    LibTemplateExtensions* page = makePage(kLibInputEQ);
    // An empty entry: nothing, silently.
    clickConsole(page, {100});
    EXPECT_FALSE(page->recall(0));
    EXPECT_TRUE(ui.boxes.empty());
    clickConsole(page, {0});
    // Row 0 is preset #001, which has data without being filled by the test. With confirmation
    // still off, the recall runs without a box.
    EXPECT_TRUE(page->recall(0));
    EXPECT_TRUE(ui.boxes.empty());
    setPref(NS_Prefs::kConfirmRecall, true);
    ui.boxAnswers.push_back(QMessageBox::No);
    // Answering No makes recall return false, the same result as for an empty entry. The box tells
    // the two apart.
    EXPECT_FALSE(page->recall(0));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes.front().text, QStringLiteral("Recall from Input EQ Library #001?"));
    clickConsole(page, {0, 1});
    EXPECT_FALSE(page->recall(0));
}

TEST_F(LibraryPageTest, ARecallIntoALinkedInputChannelSaysItLeftTheLinkGroup) {
    selectChannel(3);
    set(elem::kGroupID_Input, param::kGroupID_Input::kGroupID, 3, 1);
    fill(kLibInputChannel, 5, false, sampleImage(kLibInputChannel));
    LibTemplateExtensions* page = makePage(kLibInputChannel);
    clickConsole(page, {5});
    page->MainRecallEvent();
    // The list must not be empty before back() is called on it. The last box is read because
    // others may come before the notice about the link group.
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.boxes.back().text, QStringLiteral("Removed from the Channel Link group."));
}

TEST_F(LibraryPageTest, ClearAsksOnceAndStepsOverEmptyEntries) {
    LibTemplateExtensions* page = makePage(kLibDynamics);
    // The file list of this library starts at 42, so rows 0 to 3 are entries 42 to 45, of which
    // only 42 and 44 get data.
    fill(kLibDynamics, 42, true, sampleImage(kLibDynamics));
    fill(kLibDynamics, 44, true, sampleImage(kLibDynamics));
    std::vector<int> values;
    std::pair<int, int> range;
    QObject::connect(page, &CLibTemplate::progressStep, [&](QProgressDialog* dialog, int) {
        values.push_back(dialog->value());
        range = {dialog->minimum(), dialog->maximum()};
    });
    clickFile(page, {0, 1, 2, 3});
    ui.boxAnswers.push_back(QMessageBox::Yes);
    page->onoffClear->click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes.front().text,
              QStringLiteral("Are you sure you want to clear selection?\nDynamics Library #042-#045 (FILE)"));
    EXPECT_EQ(range, std::make_pair(0, 3));
    // The value counts the entries cleared, not the rows passed: 44 is row 2 but reports 1. The
    // range still covers the four selected rows, 0 to 3.
    EXPECT_EQ(values, (std::vector<int>{0, 1}));
    EXPECT_TRUE(image(kLibDynamics, 42, true).isEmpty());
    EXPECT_TRUE(image(kLibDynamics, 44, true).isEmpty());
}

// After a drop from one list onto the other, the drop target is highlighted and Clear empties it,
// naming it in its question, while the source keeps its data.
TEST_F(LibraryPageTest, ClearAfterADropActsOnTheHighlightedDropTarget) {
    setPref(NS_Prefs::kConfirmStore, false);
    LibTemplateExtensions* page = makePage(kLibDynamics);
    const QByteArray data = sampleImage(kLibDynamics);
    // fromFile is also the side flag of the source entry, and !fromFile that of the target, in the
    // calls to fill and image below.
    for (bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "file to console" : "console to file");
        LibraryListViewContent* source = fromFile ? page->fileContent() : page->internalContent();
        LibraryListViewContent* target = fromFile ? page->internalContent() : page->fileContent();
        constexpr int kEntry = 42;
        fill(kLibDynamics, kEntry, fromFile, data);
        // The second pass drops onto the console entry that served as source in the first and
        // still holds the same data. Without emptying it, the check after the drop would pass even
        // if nothing had been copied.
        fill(kLibDynamics, kEntry, !fromFile, QByteArray());
        const int sourceRow = kEntry - source->libIndexOffset();
        const int targetRow = kEntry - target->libIndexOffset();
        // A press on the source row makes that list the active one, then the drag runs.
        if (fromFile)
            clickFile(page, {sourceRow});
        else
            clickConsole(page, {sourceRow});
        source->setDragStartRow(sourceRow);
        ASSERT_TRUE(target->dragEnterFrom(source));
        // The point is halfway down the target row, where the list reports an overwrite of that
        // entry.
        const QPoint at(5, target->rowPos(targetRow) + target->rowHeight(targetRow) / 2);
        ASSERT_EQ(target->dragMoveFrom(source, at), LibraryListViewContent::DragOverwrite);
        target->dropFrom(source, source->dragText(), at);
        ASSERT_EQ(image(kLibDynamics, kEntry, !fromFile), data);
        EXPECT_TRUE(target->selectionDrawingEnabled());
        EXPECT_FALSE(source->selectionDrawingEnabled());

        // Boxes from the drop or from the pass before are removed, so that the count below covers
        // only what Clear asks.
        ui.boxes.clear();
        ui.boxAnswers = {QMessageBox::Yes};
        page->onoffClear->click();
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes.front().text, QStringLiteral("Are you sure you want to clear selection?\nDynamics "
                                                        "Library #042 (") +
                                             (fromFile ? "INTERNAL DATA)" : "FILE)"));
        EXPECT_TRUE(image(kLibDynamics, kEntry, !fromFile).isEmpty());
        // Clear must act on the list that was dropped onto, although the last click was in the
        // source list. The source entry therefore has to be unchanged.
        EXPECT_EQ(image(kLibDynamics, kEntry, fromFile), data);
    }
}

// The page helpers are used again here, with a simulated console on the other end of the link.
class LibraryOnlinePageTest : public LibraryPageTest {
protected:
    bool withConsole() const override { return true; }
};

TEST_F(LibraryOnlinePageTest, AConsoleSideStoreReachesTheConsole) {
    goOnline();
    selectChannel(3);
    setPref(NS_Prefs::kConfirmStore, false);
    LibTemplateExtensions* page = makePage(kLibInputEQ);
    clickConsole(page, {50, 51});
    // Going online and selecting a channel send messages too. Counting from this point leaves them
    // out.
    const int before = console->received().size();
    page->onoffStore->click();
    // The console must have worked through its messages before they are counted, and the page must
    // then take in what came back.
    console->waitUntilIdle();
    settle();
    int stores = 0;
    const QList<QByteArray> received = console->received();
    for (int i = before; i < received.size(); ++i)
        stores += received[i].contains("LibStr__") ? 1 : 0;
    // One store message for each of the two entries, 51 and 52.
    EXPECT_EQ(stores, 2);
    EXPECT_FALSE(image(kLibInputEQ, 51, false).isEmpty());
}

TEST_F(LibraryOnlinePageTest, AConsoleThatNeverAnswersEndsAStoreAtTheFirstEntry) {
    goOnline();
    selectChannel(3);
    setPref(NS_Prefs::kConfirmStore, false);
    // The protocol's time moves only when the link is quiet: a question it won't answer times out
    // at once, and nothing depends on real time.
    auto clock = std::make_shared<k9::console::SimulatedClock>();
    // The clock asks the console whether the link is quiet, so a wait runs out only when nothing
    // more is on its way.
    clock->quiet = [this] { return console->quiet(); };
    static_cast<ToralIMemAPI*>(api)->setProtocolClock(clock);
    // The console still receives the store but keeps back its reply, until this is switched off
    // again further down.
    console->suppressReply("RLibStr_", true);
    LibTemplateExtensions* page = makePage(kLibInputEQ);
    std::vector<int> steps;
    QObject::connect(page, &CLibTemplate::progressStep,
                     [&](QProgressDialog*, int entry) { steps.push_back(entry); });
    clickConsole(page, {50, 51, 52});
    const int before = console->received().size();
    page->onoffStore->click();
    console->waitUntilIdle();
    settle();

    int stores = 0;
    const QList<QByteArray> received = console->received();
    for (int i = before; i < received.size(); ++i)
        stores += received[i].contains("LibStr__") ? 1 : 0;
    EXPECT_EQ(stores, 1);
    // A single wait ran out. Had the store gone on to entries 52 and 53, each would have sent its
    // own message and waited in turn.
    EXPECT_EQ(clock->timeOuts.load(), 1);
    // The signal carries the entry number and not the row: row 50 is entry 51.
    EXPECT_EQ(steps, std::vector<int>{51});
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes.front().text, QStringLiteral("Timeout error."));
    EXPECT_TRUE(image(kLibInputEQ, 52, false).isEmpty());
    EXPECT_TRUE(image(kLibInputEQ, 53, false).isEmpty());
    // The editor's entry did change, and Undo can take that back.
    EXPECT_TRUE(entry(kLibInputEQ, 51, false)->property("lib_has_undo").toBool());

    // Once the console answers again, the next store goes through without a box.
    console->suppressReply("RLibStr_", false);
    // The real clock is put back together with the replies, so the next store waits in normal time
    // for an answer that does come.
    static_cast<ToralIMemAPI*>(api)->setProtocolClock(ProtocolClock::system());
    ui.boxes.clear();
    // Row 52 is entry 53, which the failed store left empty, so data found there afterwards can
    // only come from this store.
    clickConsole(page, {52});
    page->onoffStore->click();
    console->waitUntilIdle();
    settle();
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_FALSE(image(kLibInputEQ, 53, false).isEmpty());
}

TEST_F(LibraryPageTest, TheDynamicsTargetIsTheStoreAndRecallNumber) {
    selectChannel(3);
    LibTemplateExtensions* page = makePage(kLibDynamics);
    EXPECT_EQ(page->property("dynamicsId").toInt(), 0);
    // The target is set by its property name. The DYN2 button and the number used by store and
    // recall both have to follow it.
    page->setProperty("dynamicsId", 1);
    EXPECT_TRUE(page->onoffDynamics2->isChecked());
    EXPECT_EQ(page->storeRecallTargetNo(), 1);
    // Moving to a mix takes the target back to 0 without a click, since DYN2 can't be chosen
    // there.
    selectChannel(60);
    settle();
    EXPECT_EQ(page->property("dynamicsId").toInt(), 0);
    EXPECT_FALSE(page->onoffDynamics2->isEnabled());
}

} // namespace
} // namespace librarytest
