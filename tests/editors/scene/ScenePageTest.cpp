// The scene memory page: the button states that the selection gives, and store, recall, clear,
// protect, undo and the file side's mirrored dirty flag.
#include "COnOffButton.h"
#include "SceneTestSupport.h"

#include <QProgressDialog>

namespace scenetest {
namespace {

class ScenePageTest : public SceneFixture {
protected:
    struct States {
        bool store, recall, clear, undo, protect, protectOn;
    };
    static States states(CLibTemplate2* page) {
        return {page->onoffStore->isEnabled(),   page->onoffRecall->isEnabled(),
                page->onoffClear->isEnabled(),   page->onoffUndo->isEnabled(),
                page->onoffProtect->isEnabled(), page->onoffProtect->isChecked()};
    }
};

TEST_F(ScenePageTest, TheSelectionGivesTheButtonStates) {
    fill(5);
    fill(6);
    fill(2, true);
    LibTemplateExtensions2* page = makePage();
    ASSERT_NE(page, nullptr);
    States s = states(page);
    EXPECT_FALSE(s.store || s.recall || s.clear || s.undo || s.protect);

    struct Case {
        bool fileSide;
        std::set<int> rows;
        bool store, recall, clear, protect;
    };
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
    ui.boxAnswers = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Yes};
    page->onoffStore->click();
    ASSERT_EQ(ui.boxes.size(), 3u);
    EXPECT_EQ(ui.boxes[0].text, QStringLiteral("Store to Scene Memory #011?"));
    EXPECT_EQ(ui.boxes[0].title, QStringLiteral("Confirmation"));
    EXPECT_TRUE(scene(11)->property("lib_valid").toBool());
    EXPECT_FALSE(scene(12)->property("lib_valid").toBool());
    EXPECT_TRUE(scene(13)->property("lib_valid").toBool());
}

TEST_F(ScenePageTest, OneUndoUndoesAStoreIntoTwoScenesAndASecondRedoesIt) {
    LibTemplateExtensions2* page = makePage();
    ASSERT_NE(page, nullptr);
    setPref(NS_Prefs::kConfirmStore, false);
    int steps = 0;
    QObject::connect(page, &CLibTemplate2::progressStep, [&steps](QProgressDialog*, int) { ++steps; });
    clickSide(page, false, {5, 6});
    page->onoffStore->click();
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(ui.boxes.empty());
    ASSERT_TRUE(scene(5)->property("lib_valid").toBool());
    ASSERT_TRUE(scene(6)->property("lib_valid").toBool());
    EXPECT_TRUE(page->onoffUndo->isEnabled());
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
    page->clear();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes.front().text, QStringLiteral("Are you sure you want to clear selection?"));
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(scene(20)->property("lib_valid").toBool());
    EXPECT_TRUE(scene(21)->property("lib_valid").toBool());
    EXPECT_FALSE(scene(22)->property("lib_valid").toBool());
    EXPECT_TRUE(scene(23)->property("lib_valid").toBool());
    // Declining changes nothing.
    ui.boxAnswers = {QMessageBox::No};
    clickSide(page, false, {21});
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
    EXPECT_FALSE(page->recall(0));
    EXPECT_TRUE(ui.boxes.empty());
    clickSide(page, false, {9});
    ui.boxAnswers = {QMessageBox::No};
    EXPECT_FALSE(page->recall(0));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes.front().text, QStringLiteral("Recall from Scene Memory #009?"));
    ui.boxAnswers = {QMessageBox::Yes};
    EXPECT_TRUE(page->recall(0));
}

TEST_F(ScenePageTest, TheSecondFileObjectFollowsTheDirtyFlag) {
    LibTemplateExtensions2* page = makePage();
    ASSERT_NE(page, nullptr);
    page->fileSideMirror().DSL_setDocumentDirty(true);
    EXPECT_TRUE(page->fileSide().DSL_documentDirty());
    ui.boxAnswers = {QMessageBox::Cancel};
    page->onoffFileSave->click();
    EXPECT_EQ(page->fileSideMirror().DSL_documentDirty(), page->fileSide().DSL_documentDirty());
    EXPECT_FALSE(page->onoffFileSave->isChecked());
}

class SceneOnlinePageTest : public ScenePageTest {
protected:
    bool withConsole() const override { return true; }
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
    const int before = console->received().size();
    ui.boxAnswers = {QMessageBox::Yes};
    page->onoffStore->click();
    console->waitUntilIdle();
    settle();
    EXPECT_EQ(received("LibStr__", before), 1);
    ASSERT_TRUE(scene(40)->property("lib_valid").toBool());
    const int beforeProtect = console->received().size();
    clickSide(page, false, {40});
    page->onoffProtect->click();
    console->waitUntilIdle();
    settle();
    EXPECT_TRUE(scene(40)->property("lib_protect").toBool());
    EXPECT_GT(console->received().size(), beforeProtect);
}

} // namespace
} // namespace scenetest
