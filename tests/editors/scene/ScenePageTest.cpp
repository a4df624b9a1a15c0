// The scene memory page: the button states that the selection gives, and store, recall, clear,
// protect, undo and the file side's mirrored dirty flag.
#include "../library/LibraryPageMaker.h"
#include "COnOffButton.h"
#include "LibTemplateExtensions.h"
#include "SceneTestSupport.h"
#include "SimulatedLink.h"
#include "ToralIMemAPI.h"

#include <QApplication>
#include <QProgressDialog>

namespace scenetest {
namespace {

// The tests select rows with clickSide, then press the page's buttons or call its operations
// directly. Questions are answered from ui.boxAnswers in the order they are asked, and the results
// are read from the scenes' properties. The answers therefore have to be queued before the
// operation starts.
class ScenePageTest : public SceneFixture {
protected:
    // A copy of the button states at one moment. It does not follow the page, so it has to be
    // taken again after each click or change. protectOn is whether Protect is checked; the others
    // are whether a button can be pressed.
    struct States {
        bool store, recall, clear, undo, protect, protectOn;
    };
    // The values are matched to the members of States by position, so the order here must stay
    // that of the struct.
    static States states(CLibTemplate2* page) {
        return {page->onoffStore->isEnabled(),   page->onoffRecall->isEnabled(),
                page->onoffClear->isEnabled(),   page->onoffUndo->isEnabled(),
                page->onoffProtect->isEnabled(), page->onoffProtect->isChecked()};
    }
};

TEST_F(ScenePageTest, TheSelectionGivesTheButtonStates) {
    fill(5);
    fill(6);
    // Filled on the file side, where scene 2 stands in row 1; the last case of the table below
    // relies on it.
    fill(2, true);
    LibTemplateExtensions2* page = makePage();
    ASSERT_NE(page, nullptr);
    States s = states(page);
    // Before any side is clicked nothing is selected, so no operation is offered.
    EXPECT_FALSE(s.store || s.recall || s.clear || s.undo || s.protect);

    struct Case {
        bool fileSide;
        std::set<int> rows;
        bool store, recall, clear, protect;
    };
    // Recall needs exactly one console scene with data: 5 and 7 together still allow it because 7
    // is empty, while 5 and 6 do not. Clear and Protect need at least one scene with data that is
    // not read-only.
    const Case cases[] = {
        {false, {0}, false, true, false, false},  // scene 0: valid and read-only
        {false, {7}, true, false, false, false},  // an empty scene
        {false, {5}, true, true, true, true},     // a scene with data
        {false, {5, 7}, true, true, true, true},  // one of two holds data
        {false, {5, 6}, true, false, true, true}, // two with data: no recall
        {true, {1}, true, false, true, true},     // scene 2 of the file: no recall there
    };
    for (const Case& c : cases) {
        clickSide(page, c.fileSide, c.rows);
        s = states(page);
        EXPECT_EQ(s.store, c.store) << *c.rows.begin();
        EXPECT_EQ(s.recall, c.recall) << *c.rows.begin();
        EXPECT_EQ(s.clear, c.clear) << *c.rows.begin();
        EXPECT_EQ(s.protect, c.protect) << *c.rows.begin();
    }
    // Only the clicked side draws its selection, in both of its lists.
    EXPECT_TRUE(page->content(0)->selectionDrawingEnabled());
    EXPECT_TRUE(page->content(1)->selectionDrawingEnabled());
    EXPECT_FALSE(page->content(2)->selectionDrawingEnabled());
    EXPECT_FALSE(page->content(3)->selectionDrawingEnabled());

    // Protected scenes are neither stored nor cleared; Protect shows on when all are protected.
    scene(5)->setProperty("lib_protect", true);
    // With 5 protected and 6 not, one protected scene is enough to bar Store and Clear, but
    // Protect stays unchecked until both are.
    clickSide(page, false, {5, 6});
    s = states(page);
    EXPECT_FALSE(s.store);
    EXPECT_FALSE(s.clear);
    EXPECT_TRUE(s.protect);
    EXPECT_FALSE(s.protectOn);
    scene(6)->setProperty("lib_protect", true);
    clickSide(page, false, {5, 6});
    EXPECT_TRUE(states(page).protectOn);
}

TEST_F(ScenePageTest, StoreAsksPerSceneWithTheConfirmationOn) {
    LibTemplateExtensions2* page = makePage();
    ASSERT_NE(page, nullptr);
    setPref(NS_Prefs::kConfirmStore, true);
    clickSide(page, false, {11, 12, 13});
    // One answer for each scene in row order. The No for 12 passes over that scene only: 13 is
    // still asked about and stored.
    ui.boxAnswers = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Yes};
    page->onoffStore->click();
    ASSERT_EQ(ui.boxes.size(), 3u);
    EXPECT_EQ(ui.boxes[0].text, QStringLiteral("Store to Scene Memory #011?"));
    EXPECT_EQ(ui.boxes[0].title, QStringLiteral("Confirmation"));
    EXPECT_TRUE(scene(11)->property("lib_valid").toBool());
    EXPECT_FALSE(scene(12)->property("lib_valid").toBool());
    EXPECT_TRUE(scene(13)->property("lib_valid").toBool());
}

// Title and comment edits in the list of a stored scene that is not the one in force belong to
// it alone, both alike: a later store of another scene takes the current scene's title and
// comment, neither edited text. (The scene in force takes a new title along: the Master shows it.)
TEST_F(ScenePageTest, TitleAndCommentEditsOfAStoredSceneLeaveTheCurrentSceneAlike) {
    LibTemplateExtensions2* page = makePage();
    ASSERT_NE(page, nullptr);
    setPref(NS_Prefs::kConfirmStore, false);
    clickSide(page, false, {1});
    page->onoffStore->click();
    ASSERT_TRUE(scene(1)->property("lib_valid").toBool());
    // This second store makes scene 3 the one in force, so scene 1 is merely a stored scene when
    // its texts are edited below.
    clickSide(page, false, {3});
    page->onoffStore->click();
    // Read before the edits. Scene 1 was stored from the current scene, so these are the texts
    // that the later store into scene 2 has to bring.
    const QString title = scene(1)->property("lib_title").toString();
    const QString comment = scene(1)->property("lib_comment").toString();
    scene(1)->setProperty("lib_title", QStringLiteral("Song"));
    scene(1)->setProperty("lib_comment", QStringLiteral("Intro"));
    clickSide(page, false, {2});
    page->onoffStore->click();
    EXPECT_EQ(scene(2)->property("lib_title").toString(), title);
    EXPECT_EQ(scene(2)->property("lib_comment").toString(), comment);
    // Trimmed so that blanks around the stored text do not count.
    EXPECT_EQ(scene(1)->property("lib_title").toString().trimmed(), QStringLiteral("Song"));
    EXPECT_EQ(scene(1)->property("lib_comment").toString().trimmed(), QStringLiteral("Intro"));
}

TEST_F(ScenePageTest, OneUndoUndoesAStoreIntoTwoScenesAndASecondRedoesIt) {
    LibTemplateExtensions2* page = makePage();
    ASSERT_NE(page, nullptr);
    setPref(NS_Prefs::kConfirmStore, false);
    int steps = 0;
    // The signal comes once for each scene worked on, so a store into two scenes gives two steps.
    QObject::connect(page, &CLibTemplate2::progressStep, [&steps](QProgressDialog*, int) { ++steps; });
    clickSide(page, false, {5, 6});
    page->onoffStore->click();
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(ui.boxes.empty());
    ASSERT_TRUE(scene(5)->property("lib_valid").toBool());
    ASSERT_TRUE(scene(6)->property("lib_valid").toBool());
    EXPECT_TRUE(page->onoffUndo->isEnabled());
    // The two stores count as one undo: a single click empties both scenes again, and the next
    // click brings both back.
    page->onoffUndo->click();
    EXPECT_FALSE(scene(5)->property("lib_valid").toBool());
    EXPECT_FALSE(scene(6)->property("lib_valid").toBool());
    page->onoffUndo->click();
    EXPECT_TRUE(scene(5)->property("lib_valid").toBool());
    EXPECT_TRUE(scene(6)->property("lib_valid").toBool());
}

TEST_F(ScenePageTest, ClearPassesOverProtectedAndEmptyScenes) {
    for (int n : {20, 21, 22, 23})
        fill(n);
    scene(21)->setProperty("lib_protect", true);
    scene(23)->setProperty("lib_protect", true);
    LibTemplateExtensions2* page = makePage();
    ASSERT_NE(page, nullptr);
    int steps = 0;
    QObject::connect(page, &CLibTemplate2::progressStep, [&steps](QProgressDialog*, int) { ++steps; });
    // Clear is offered only without protected scenes: the operation still guards itself.
    clickSide(page, false, {20, 21, 22, 23, 24});
    ui.boxAnswers = {QMessageBox::Yes};
    // Called directly because the button is not offered while the selection holds protected
    // scenes.
    page->clear();
    ASSERT_EQ(ui.boxes.size(), 1u);
    // The question names the whole selected range, #020-#024, including the scenes that the clear
    // then passes over.
    EXPECT_EQ(
        ui.boxes.front().text,
        QStringLiteral("Are you sure you want to clear selection?\nScene Memory #020-#024 (INTERNAL DATA)"));
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(scene(20)->property("lib_valid").toBool());
    EXPECT_TRUE(scene(21)->property("lib_valid").toBool());
    EXPECT_FALSE(scene(22)->property("lib_valid").toBool());
    EXPECT_TRUE(scene(23)->property("lib_valid").toBool());
    // Declining changes nothing.
    ui.boxAnswers = {QMessageBox::No};
    clickSide(page, false, {21});
    // With the protection taken off, only the answer No can be what keeps scene 21.
    scene(21)->setProperty("lib_protect", false);
    page->clear();
    EXPECT_TRUE(scene(21)->property("lib_valid").toBool());
}

TEST_F(ScenePageTest, ProtectSwitchesAllValidScenesTogether) {
    for (int n : {30, 31, 32})
        fill(n);
    scene(30)->setProperty("lib_protect", true);
    scene(31)->setProperty("lib_protect", true);
    LibTemplateExtensions2* page = makePage();
    ASSERT_NE(page, nullptr);
    clickSide(page, false, {30, 31, 32});
    // Two of the three are protected, so the button is not checked and the click protects all
    // three instead of reversing each one. Only the next click, from the checked state, takes the
    // protection off.
    EXPECT_FALSE(page->onoffProtect->isChecked());
    page->onoffProtect->click();
    for (int n : {30, 31, 32})
        EXPECT_TRUE(scene(n)->property("lib_protect").toBool()) << n;
    EXPECT_TRUE(page->onoffProtect->isChecked());
    page->onoffProtect->click();
    for (int n : {30, 31, 32})
        EXPECT_FALSE(scene(n)->property("lib_protect").toBool()) << n;
}

TEST_F(ScenePageTest, RecallActsOnOneConsoleScene) {
    fill(9);
    fill(10);
    LibTemplateExtensions2* page = makePage();
    ASSERT_NE(page, nullptr);
    setPref(NS_Prefs::kConfirmRecall, true);
    clickSide(page, false, {9, 10});
    // Two scenes with data are turned down before any question is put, so the box list stays
    // empty.
    EXPECT_FALSE(page->recall(0));
    EXPECT_TRUE(ui.boxes.empty());
    clickSide(page, false, {9});
    ui.boxAnswers = {QMessageBox::No};
    // The result tells whether the recall took place, so declining the question gives false just
    // as an unsuitable selection does.
    EXPECT_FALSE(page->recall(0));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes.front().text, QStringLiteral("Recall from Scene Memory #009?"));
    ui.boxAnswers = {QMessageBox::Yes};
    EXPECT_TRUE(page->recall(0));
}

// A recall the memory refuses is said, as a refused store is: the mix is not that scene.
TEST_F(ScenePageTest, ARefusedRecallIsSaid) {
    LibTemplateExtensions2* page = makePage();
    ASSERT_NE(page, nullptr);
    // The scene has to be empty for the memory to refuse it; this stops the test if something has
    // been stored there.
    ASSERT_TRUE(image(50).isEmpty());
    clickSide(page, false, {50});
    EXPECT_FALSE(page->recall(0));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes.front().title, QStringLiteral("Error"));
    EXPECT_EQ(ui.boxes.front().icon, QMessageBox::Critical);
    // Only the start is compared, so the reason that follows the colon may be worded in any way.
    EXPECT_TRUE(ui.boxes.front().text.startsWith(QStringLiteral("Recall from Scene Memory #050 failed: ")))
        << ui.boxes.front().text.toStdString();
}

TEST_F(ScenePageTest, TheSecondFileObjectFollowsTheDirtyFlag) {
    LibTemplateExtensions2* page = makePage();
    ASSERT_NE(page, nullptr);
    // Set on the mirror and read from the file side, which shows that the flag travels from the
    // second object to the first.
    page->fileSideMirror().DSL_setDocumentDirty(true);
    EXPECT_TRUE(page->fileSide().DSL_documentDirty());
    ui.boxAnswers = {QMessageBox::Cancel};
    page->onoffFileSave->click();
    // After the cancelled save the two flags are compared with each other, not with a fixed value:
    // the rule is that they agree. The button must not stay pressed either.
    EXPECT_EQ(page->fileSideMirror().DSL_documentDirty(), page->fileSide().DSL_documentDirty());
    EXPECT_FALSE(page->onoffFileSave->isChecked());
}

// Adds a simulated console to the page tests. The link is not up by itself, so a test calls
// goOnline before it expects any traffic.
class SceneOnlinePageTest : public ScenePageTest {
protected:
    bool withConsole() const override { return true; }
    // Counts the messages from index from onwards that contain the name. Callers take the length
    // of the list before the operation, so earlier traffic is left out of the count.
    int received(const char* name, int from) {
        int count = 0;
        const QList<QByteArray> all = console->received();
        for (int i = from; i < all.size(); ++i)
            count += all[i].contains(name) ? 1 : 0;
        return count;
    }
};

TEST_F(SceneOnlinePageTest, AConfirmedStoreAndAProtectReachTheConsole) {
    goOnline();
    setPref(NS_Prefs::kConfirmStore, true);
    LibTemplateExtensions2* page = makePage();
    ASSERT_NE(page, nullptr);
    clickSide(page, false, {40});
    // Taken after going online and making the page, so what those sent is not counted as part of
    // the store.
    const int before = console->received().size();
    ui.boxAnswers = {QMessageBox::Yes};
    page->onoffStore->click();
    // The console has to work through its messages and the page has to settle before anything is
    // counted or read.
    console->waitUntilIdle();
    settle();
    // Exactly one such message, so a store sent twice fails as well as one not sent at all.
    EXPECT_EQ(received("LibStr__", before), 1);
    ASSERT_TRUE(scene(40)->property("lib_valid").toBool());
    const int beforeProtect = console->received().size();
    // Selected again after the store, because Protect acts on scenes with data and 40 was empty at
    // the first click.
    clickSide(page, false, {40});
    page->onoffProtect->click();
    console->waitUntilIdle();
    settle();
    EXPECT_TRUE(scene(40)->property("lib_protect").toBool());
    // Only asks that something more was sent after the click; the message itself is not pinned
    // down.
    EXPECT_GT(console->received().size(), beforeProtect);
}

// ---- progress boxes: offline, online and with a console that stopped answering ----

QList<QProgressDialog*> progressBoxes() {
    QList<QProgressDialog*> found;
    // Qt lists hidden top-level widgets here too, so a box that was made but never shown is found
    // as well.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QProgressDialog*>(w))
            found << dialog;
    return found;
}

// Answers like the fake and notes, for every box, whether a progress box existed meanwhile: one
// made before a question shows itself over it a few seconds later, even when made hidden.
class WatchingUi : public FakePlatformUi {
public:
    // The look for progress boxes comes before the base class answers. Each call adds one entry,
    // so entry i of progressUnderBox belongs to box i of boxes, which the test uses to name the
    // question at fault.
    QMessageBox::StandardButton messageBox(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                                           const QString& text, QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton,
                                           QMessageBox::StandardButton escapeButton) override {
        progressUnderBox.push_back(!progressBoxes().isEmpty());
        return FakePlatformUi::messageBox(icon, parent, title, text, buttons, defaultButton, escapeButton);
    }
    std::vector<bool> progressUnderBox;
};

// Silent is a link that came up normally and then gets no more answers, not one that never came
// up.
enum class Link { Offline, Online, Silent };

// Runs the same test for every state of the link. SetUp brings the link to that state, and
// TearDown takes the pages and the simulated clock away before the base fixture ends.
class ProgressBoxTest : public SceneFixture, public ::testing::WithParamInterface<Link> {
protected:
    bool withConsole() const override { return true; }
    void SetUp() override {
        // Comes first because the lines below already use the api and the console that the base
        // fixture provides.
        SceneFixture::SetUp();
        // Input EQ entries store from the selected input channel.
        set(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh, 0, 3);
        // Offline keeps the clock null, and TearDown goes by that when it decides whether there is
        // a clock to put back.
        if (GetParam() == Link::Offline)
            return;
        // The silent case goes online as well, while the console still answers; it is silenced
        // only afterwards, because setting up the link needs its replies.
        goOnline();
        if (GetParam() == Link::Silent) {
            // The protocol's time moves only while the link is quiet: an unanswered question times
            // out at once, and nothing depends on real time.
            clock = std::make_shared<k9::console::SimulatedClock>();
            // The function holds this fixture and asks its console, so the clock must not stay in
            // use after the fixture's console is gone.
            clock->quiet = [this] { return console->quiet(); };
            static_cast<ToralIMemAPI*>(api)->setProtocolClock(clock);
            console->setSilent(true);
        }
    }
    void TearDown() override {
        // The library pages were made with the fixture's api, so they go before the base class
        // ends. The system clock is put back before that too, while api can still be used.
        libraryPages.clear();
        if (clock)
            static_cast<ToralIMemAPI*>(api)->setProtocolClock(ProtocolClock::system());
        SceneFixture::TearDown();
    }
    LibTemplateExtensions* makeLibraryPage(int kind) {
        // The fixture owns the page and the caller gets a plain pointer, valid until TearDown.
        // Adding further pages moves only the owning pointers, so earlier results stay valid.
        libraryPages.push_back(librarytest::makeLibraryPage(
            addOn<LibTemplateAddOn>(QStringLiteral("LibTemplateAddOn")), api, kind));
        return libraryPages.back().get();
    }
    QByteArray entryImage(int kind, int number) {
        QObject* info = getLibInfo(*api, kind, number, false);
        // A missing info object and an entry without data both give an empty array, so callers
        // cannot tell the two apart.
        return info ? info->property("lib_buffer").toByteArray() : QByteArray();
    }
    void fillEntry(int kind, int number, const QByteArray& data) {
        if (QObject* info = getLibInfo(*api, kind, number, false))
            info->setProperty("lib_buffer", data);
    }

    // Set for the silent link only; null otherwise.
    std::shared_ptr<k9::console::SimulatedClock> clock;
    std::vector<std::unique_ptr<LibTemplateExtensions>> libraryPages;
};

TEST_P(ProgressBoxTest, EveryOperationEndsSaysWhatFailedLeavesNoBoxAndStops) {
    const bool silent = GetParam() == Link::Silent;
    const QString timeout = QStringLiteral("Timeout error.");
    // What each operation works on: the entries of one kind, the rows selected for them, and
    // whether the page's progress box (Stop pressed at the second step) or a question comes.
    struct Case {
        const char* name;
        int kind;
        // Rows of the list, where entries holds the numbers to check. Input EQ entries count from
        // 1, so rows 50 and 51 are entries 51 and 52; console scenes have the number of their row.
        std::set<int> rows;
        std::set<int> entries;
        bool confirm;       // Store or Recall Confirmation on
        bool stepsWithStop; // a progress box, Stop at its second step
        std::function<void()> run;
        // What counts as done depends on the operation: data present for a store, no data for a
        // clear, the protect flag for a protect.
        std::function<bool(int)> done; // whether the operation reached the entry
        bool failsWhenSilent;          // waits for the console's answer, which never comes
    };
    LibTemplateExtensions* eq = makeLibraryPage(kLibInputEQ);
    LibTemplateExtensions2* scenes = makePage();
    ASSERT_NE(scenes, nullptr);
    // Entry 1 serves as the data for filling the entries that are to be cleared, so it must not be
    // empty.
    const QByteArray eqData = entryImage(kLibInputEQ, 1);
    ASSERT_FALSE(eqData.isEmpty());
    const auto eqStored = [&](int n) { return !entryImage(kLibInputEQ, n).isEmpty(); };
    const auto eqEmpty = [&](int n) { return entryImage(kLibInputEQ, n).isEmpty(); };
    const auto sceneStored = [&](int n) { return !image(n).isEmpty(); };
    const auto sceneEmpty = [&](int n) { return image(n).isEmpty(); };
    const auto sceneProtected = [&](int n) { return scene(n)->property("lib_protect").toBool(); };
    // Only fills the field for the recalls. They list no entries, so it is not called.
    const auto never = [](int) { return false; };
    // Within a kind, each case works on entries of its own, so what one operation leaves behind
    // cannot pass for the result of another.
    const std::vector<Case> cases = {
        {"library store, asked",
         kLibInputEQ,
         {50, 51},
         {51, 52},
         true,
         false,
         [&] { eq->onoffStore->click(); },
         eqStored,
         true},
        {"library store",
         kLibInputEQ,
         {60, 61, 62},
         {61, 62, 63},
         false,
         true,
         [&] { eq->onoffStore->click(); },
         eqStored,
         true},
        {"library clear",
         kLibInputEQ,
         {70, 71, 72},
         {71, 72, 73},
         false,
         true,
         [&] { eq->onoffClear->click(); },
         eqEmpty,
         false},
        {"library recall, asked", kLibInputEQ, {0}, {}, true, false, [&] { eq->recall(0); }, never, false},
        {"scene store, asked",
         kLibScene,
         {11, 12},
         {11, 12},
         true,
         false,
         [&] { scenes->store(0); },
         sceneStored,
         true},
        {"scene store",
         kLibScene,
         {21, 22, 23},
         {21, 22, 23},
         false,
         true,
         [&] { scenes->store(0); },
         sceneStored,
         true},
        {"scene clear",
         kLibScene,
         {31, 32, 33},
         {31, 32, 33},
         false,
         true,
         [&] { scenes->clear(); },
         sceneEmpty,
         false},
        {"scene protect",
         kLibScene,
         {41, 42, 43},
         {41, 42, 43},
         false,
         true,
         [&] { scenes->onoffProtect->click(); },
         sceneProtected,
         false},
        {"scene recall, asked", kLibScene, {0}, {}, true, false, [&] { scenes->recall(0); }, never, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clear and protect need data to work on, and the case's name decides whether its entries
        // are filled first. A new case of that sort needs one of these words in its name.
        const bool clearing = QByteArray(c.name).contains("clear") || QByteArray(c.name).contains("protect");
        for (int n : c.entries) {
            if (c.kind == kLibScene && clearing)
                fill(n);
            else if (c.kind == kLibInputEQ && clearing)
                fillEntry(kLibInputEQ, n, eqData);
        }
        setPref(NS_Prefs::kConfirmStore, c.confirm);
        setPref(NS_Prefs::kConfirmRecall, c.confirm);
        if (c.kind == kLibScene)
            clickSide(scenes, false, c.rows);
        else {
            eq->internalContent()->setSelectedRows(c.rows);
            // Setting the rows does not stand for a click, so the page is told of it separately;
            // for scenes clickSide serves the same purpose.
            eq->internalSideListViewClicked();
        }
        WatchingUi watching;
        // Puts the watching ui in place for this case only. It is declared after watching and so
        // ends before it, which keeps the ui alive for as long as it is in use.
        ScopedPlatformUi scope(&watching);
        // Yes to every question (clear asks once, the asked store once per entry).
        watching.boxAnswers.assign(4, QMessageBox::Yes);
        std::vector<int> steps;
        // Notes every step and presses Stop at the second. It refers to this round's steps, which
        // is why the connection is cut again before the round ends.
        const auto stopAtSecond = [&steps](QProgressDialog* dialog, int entry) {
            steps.push_back(entry);
            EXPECT_TRUE(dialog->isVisible());
            if (steps.size() == 2)
                dialog->cancel();
        };
        QMetaObject::Connection connection =
            c.kind == kLibScene ? QObject::connect(scenes, &CLibTemplate2::progressStep, stopAtSecond)
                                : QObject::connect(eq, &CLibTemplate::progressStep, stopAtSecond);
        c.run();
        if (console)
            console->waitUntilIdle();
        settle();
        QObject::disconnect(connection);

        for (size_t i = 0; i < watching.progressUnderBox.size(); ++i)
            EXPECT_FALSE(watching.progressUnderBox[i])
                << "a progress box under " << watching.boxes[i].text.toStdString();
        EXPECT_TRUE(progressBoxes().isEmpty()) << "a progress box stayed";
        // Only operations that wait for the console's answer fail on a silent link. A clear or a
        // protect there must still succeed.
        const bool failed = silent && c.failsWhenSilent;
        bool saidTimeout = false;
        for (const FakePlatformUi::BoxAsked& box : watching.boxes)
            saidTimeout = saidTimeout || box.text.contains(timeout);
        // Compared both ways: a timeout must be reported when one is due, and must not be reported
        // in any other case.
        EXPECT_EQ(saidTimeout, failed);
        // The set is sorted, so index 0 is the entry with the lowest number, the first to be
        // worked on.
        const std::vector<int> entries(c.entries.begin(), c.entries.end());
        if (c.stepsWithStop && !failed) {
            // Stop at the second entry: the first is done, the rest stay as they were.
            EXPECT_EQ(steps.size(), 2u);
            EXPECT_TRUE(c.done(entries[0]));
            // The second step was announced but its entry is untouched: the signal comes before
            // the work, so a Stop pressed during it still spares that entry.
            EXPECT_FALSE(c.done(entries[1]));
            EXPECT_FALSE(c.done(entries[2]));
        } else if (failed) {
            // The first entry's answer never came: the operation ends there and says so.
            EXPECT_LE(steps.size(), 1u);
            for (size_t i = 1; i < entries.size(); ++i)
                EXPECT_FALSE(c.done(entries[i])) << entries[i];
        } else {
            // Without a progress box no step is signalled at all. The asked stores must have
            // reached both entries; the recalls have none to check.
            EXPECT_TRUE(steps.empty());
            for (int n : entries)
                EXPECT_TRUE(c.done(n)) << n;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Links, ProgressBoxTest, ::testing::Values(Link::Offline, Link::Online, Link::Silent),
                         [](const ::testing::TestParamInfo<Link>& info) {
                             // The result becomes the last part of the test's name, where
                             // GoogleTest allows only letters, digits and underscores and wants
                             // each name once. A further Link value therefore needs a case of its
                             // own instead of falling to the default.
                             switch (info.param) {
                             case Link::Offline:
                                 return std::string("Offline");
                             case Link::Online:
                                 return std::string("Online");
                             default:
                                 return std::string("SilentConsole");
                             }
                         });

} // namespace
} // namespace scenetest
