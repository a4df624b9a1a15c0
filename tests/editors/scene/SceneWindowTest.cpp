// The Scene window and its add-on: three menu entries to tabs of one window, the scene memory
// page made at once, the saved tab and the close warning.
#include "CDWTabWidget.h"
#include "ComTypes.h"
#include "ListViewHeader.h"
#include "RecallSafeIEditorExtensions.h"
#include "SceneIEditorExtensions.h"
#include "SceneTestSupport.h"
#include "Screenshot.h"
#include "TGP_Information.h"

#include <QKeySequence>
#include <QScrollBar>

namespace scenetest {
namespace {

// Exercises the Scene window end to end: its three menu entries, the tab each selects, when the
// pages behind the tabs are made, how the current tab is saved and restored, and what closing does
// with unsaved scenes. Tests go through openScene, which opens the editor by class id and sub id
// and then lets queued events run; sub id s selects tab s - 1. The later tests work on the scene
// memory page itself, made by makePage or straight from the page add-on without the window. Scenes
// must be filled before the window opens if a test wants them in its picture.
class SceneWindowTest : public SceneFixture {
protected:
    // Null when nothing opened or when the editor is of another type, so callers assert on the
    // result before using it. Opening again while the window exists gives the same pointer.
    SceneIEditorExtensions* openScene(int subId) {
        auto* w = dynamic_cast<SceneIEditorExtensions*>(open(SceneAddOn::classId(), subId));
        settle();
        return w;
    }
};

// Sub ids count from 1 while the paths and the control index count from 0. For s = 2 the entry is
// "&Windows[/]Scene[/]Recall Safe", with order 1002 and control index 1. The instance sub id stays
// 1 for all three, whichever entry is asked for.
TEST_F(SceneWindowTest, TheThreeEntriesDescribeOneWindow) {
    auto* addOn = this->addOn<SceneAddOn>(QStringLiteral("SceneAddOn"));
    ASSERT_NE(addOn, nullptr);
    EXPECT_EQ(SceneAddOn::classId(), QUuid(QStringLiteral("{5F6C011C-83DC-4D07-8B6C-618FB7192221}")));
    int error = -1;
    EXPECT_EQ(addOn->GP_editorCount(&error), 3);
    const char* const paths[] = {"Scene Memory", "Recall Safe", "Fade Time"};
    for (int s = 1; s <= 3; ++s) {
        TGP_Information* info = addOn->GP_inforamtion(s, &error);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(error, 0);
        EXPECT_EQ(*info->menuPath, QStringLiteral("&Windows[/]Scene[/]") + QString::fromLatin1(paths[s - 1]));
        EXPECT_EQ(*info->title, QStringLiteral("Scene"));
        EXPECT_EQ(info->menuGroup, 300);
        EXPECT_EQ(info->menuOrder, 1000 + s);
        EXPECT_EQ(info->flags, 1);
        // Only the first entry carries a shortcut; for the other two the pointer is null, so it
        // may be read only behind the check that follows.
        EXPECT_EQ(info->shortcut != nullptr, s == 1);
        if (info->shortcut) {
            EXPECT_EQ(*info->shortcut, QKeySequence(QStringLiteral("Ctrl+9")));
        }
        EXPECT_STREQ(info->controlName, "SCENE___");
        EXPECT_EQ(info->controlIndex, s - 1);
        EXPECT_EQ(info->instanceSubId, 1);
        addOn->GP_releaseInformation(info);
    }
    // The two values just outside the valid range 1 to 3.
    for (int bad : {0, 4}) {
        EXPECT_EQ(addOn->GP_inforamtion(bad, &error), nullptr);
        EXPECT_EQ(error, kE_FAIL);
    }
    EXPECT_EQ(addOn->GP_selectSubId(nullptr, 2), kE_FAIL);
    // A plain widget that the add-on did not make has no editor interface to hand out, so the
    // lookup has to fail instead of casting blindly.
    QWidget foreign;
    EXPECT_EQ(addOn->GP_extension(&foreign, &error), nullptr);
    EXPECT_EQ(error, kE_FAIL);
}

// Starts from the last entry so that the later call with sub id 1 has a real tab change to make.
TEST_F(SceneWindowTest, EntriesSelectTabsOfOneWindow) {
    SceneIEditorExtensions* w = openScene(3);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), QStringLiteral("SceneWindow"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Scene"));
    EXPECT_GE(w->minimumWidth(), kSceneWindowMinWidth);
    EXPECT_GE(w->minimumHeight(), kSceneWindowMinHeight);
    EXPECT_EQ(w->currentTab(), SceneIEditorExtensions::kFadeTimeTab);
    // The scene memory page is made at once, the Recall Safe editor waits for its tab.
    EXPECT_TRUE(w->pageCreated(SceneIEditorExtensions::kSceneMemoryTab));
    EXPECT_FALSE(w->pageCreated(SceneIEditorExtensions::kRecallSafeTab));
    auto* page = dynamic_cast<LibTemplateExtensions2*>(w->page(SceneIEditorExtensions::kSceneMemoryTab));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->parent()->objectName(), QStringLiteral("page_SceneMemory"));
    EXPECT_EQ(page->memapi(), api);

    // The same pointer proves that the open window was reused; the single CLibTemplate2 counted
    // below proves that its page was not built a second time.
    EXPECT_EQ(openScene(1), w);
    EXPECT_EQ(w->currentTab(), SceneIEditorExtensions::kSceneMemoryTab);
    EXPECT_EQ(w->pageContainer(0)->findChildren<CLibTemplate2*>().size(), 1);
    EXPECT_EQ(w->pageContainer(2)->objectName(), QStringLiteral("page_FadeTime"));
}

TEST_F(SceneWindowTest, RecallSafeIsMadeWhenItsTabFirstShows) {
    SceneIEditorExtensions* w = openScene(3);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->pageCreated(SceneIEditorExtensions::kRecallSafeTab));
    EXPECT_EQ(openScene(2), w);
    EXPECT_EQ(w->currentTab(), SceneIEditorExtensions::kRecallSafeTab);
    EXPECT_TRUE(w->pageCreated(SceneIEditorExtensions::kRecallSafeTab));
    auto* editor =
        dynamic_cast<RecallSafeIEditorExtensions*>(w->page(SceneIEditorExtensions::kRecallSafeTab));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->memapi(), api);
    EXPECT_EQ(editor->inputLabels().size(), 56u);
    // Leaves the tab and comes back, to show that the editor is made on the first visit only and
    // kept after that.
    openScene(1);
    openScene(2);
    EXPECT_EQ(w->pageContainer(SceneIEditorExtensions::kRecallSafeTab)->findChildren<RecallSafe*>().size(),
              1);
    EXPECT_FALSE(K9Screenshot::save(w, QStringLiteral("scene_recall_safe_tab")).isEmpty());
}

TEST_F(SceneWindowTest, ASavedFadeTimeTabReopens) {
    SceneIEditorExtensions* w = openScene(3);
    ASSERT_NE(w, nullptr);
    // The saved state is just the tab index, here 2 for Fade Time. It outlives the first window
    // and is loaded into the second.
    QVariant state;
    EXPECT_EQ(w->ppd_save(&state), 0);
    EXPECT_EQ(state.toInt(), 2);
    server->CS_closeEditor(nullptr);
    // Deletions put off with deleteLater wait for an event loop, which a test body does not run,
    // so they are flushed by hand before the window is opened anew.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Opened on tab 0 on purpose: with sub id 3 the window would already stand on tab 2 and the
    // load would prove nothing.
    SceneIEditorExtensions* again = openScene(1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->currentTab(), 0);
    EXPECT_EQ(again->ppd_load(&state), 0);
    settle();
    EXPECT_EQ(again->currentTab(), 2);
    EXPECT_EQ(again->ppd_save(nullptr), kE_FAIL);
    EXPECT_EQ(again->ppd_load(nullptr), kE_FAIL);
}

// The check returns true whether or not the scene file is dirty: it warns but does not hold the
// window open. A clean file brings up no box at all.
TEST_F(SceneWindowTest, ADirtySceneFileWarnsOnCloseWhichGoesOn) {
    SceneIEditorExtensions* w = openScene(1);
    ASSERT_NE(w, nullptr);
    IMemAPIxtnd* xtnd = api->MAPI_xtndInterface(nullptr);
    EXPECT_TRUE(w->checkForClose(true));
    EXPECT_TRUE(ui.boxes.empty());
    xtnd->MAPI_setLibFileDirty(kLibScene, true);
    EXPECT_TRUE(w->checkForClose(true));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes.front().text, QStringLiteral("Scene is not saved yet !"));
    EXPECT_EQ(ui.boxes.front().title, QStringLiteral("K9RX V3"));
    EXPECT_EQ(ui.boxes.front().icon, QMessageBox::Warning);
    // Becomes null once the window is destroyed; w itself must not be touched after the close.
    QPointer<SceneIEditorExtensions> guard(w);
    EXPECT_TRUE(w->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    // One box from the direct check and one more from close(), which runs the same check again.
    EXPECT_EQ(ui.boxes.size(), 2u);
}

TEST_F(SceneWindowTest, ThePageAddOnBuildsTheScenePageForSubIdOne) {
    auto* addOn = this->addOn<LibTemplateAddOn>(QStringLiteral("LibTemplateAddOn"));
    ASSERT_NE(addOn, nullptr);
    int error = -1;
    // The test owns the page here, unlike those from makePage, which the fixture keeps until
    // TearDown.
    std::unique_ptr<QWidget> page(addOn->GP_create(1, &error));
    EXPECT_EQ(error, 0);
    auto* scenePage = dynamic_cast<LibTemplateExtensions2*>(page.get());
    ASSERT_NE(scenePage, nullptr);
    EXPECT_EQ(scenePage->libKind(), kLibScene);
    // The counterpart of the foreign widget refused in the first test: for a page of its own the
    // add-on returns that page's interface, and the page in turn names the add-on as its module.
    EXPECT_EQ(addOn->GP_extension(page.get(), &error), static_cast<IEditorExtensions*>(scenePage));
    EXPECT_EQ(error, 0);
    IGenericEditorPluginInterface* module = nullptr;
    EXPECT_EQ(scenePage->EX_module(&module), 0);
    EXPECT_EQ(module, addOn);
}

// The scene protection preference repaints the console side at once: both its lists, the right
// one holding the protect marks.
TEST_F(SceneWindowTest, TheProtectPreferenceRepaintsBothConsoleLists) {
    LibTemplateExtensions2* page = makePage();
    ASSERT_NE(page, nullptr);
    page->resize(page->sizeHint());
    page->show();
    settle();
    // Counts paint events and returns false, so that the watched widget still gets each one and
    // paints as usual.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } left, right;
    // Installed only after the page has settled, so the paints of first showing it are not
    // counted. The filters die before the page does; Qt skips a filter that has been destroyed.
    page->content(2)->installEventFilter(&left);
    page->content(3)->installEventFilter(&right);
    const int before = page->repaintCount();
    page->handle_updateProtectMark(1);
    settle();
    // The page's own counter must rise by exactly one, while the paint events are only required to
    // occur, since Qt may merge or split them.
    EXPECT_EQ(page->repaintCount(), before + 1);
    EXPECT_GT(left.paints, 0);
    EXPECT_GT(right.paints, 0);
}

// Fills both sides with differing titles and marks before the window opens, so the picture shows
// rows with content. An empty result from save counts as a failure.
TEST_F(SceneWindowTest, WindowShotOfTheSceneMemoryTab) {
    fill(1, false, QStringLiteral("Opening"));
    fill(2, false, QStringLiteral("Act 1"));
    scene(2)->setProperty("lib_protect", true);
    scene(2)->setProperty("lib_fadetime_master", 25);
    scene(1)->setProperty("lib_focusrecall", 2 | 32 | 64);
    fill(1, true, QStringLiteral("Rehearsal"));
    SceneIEditorExtensions* w = openScene(1);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(K9Screenshot::save(w, QStringLiteral("scene_memory_tab_filled")).isEmpty());
}

// The outer sideways bar of a side follows the range its list gets from the layout after the
// page is shown, so paging right to the end and back leaves list and header at their start.
TEST_F(SceneWindowTest, TheSidewaysBarsFollowTheListsRangeAndComeBackToTheStart) {
    LibTemplateExtensions2* page = makePage();
    ASSERT_NE(page, nullptr);
    page->resize(page->sizeHint());
    page->show();
    settle();
    const struct {
        QScrollBar* outer;
        ListView* list;
        ListView* header;
    } sides[] = {{page->hsbFileListView, page->cListFile2, page->cListFileHeader2},
                 {page->hsbInternalDataListView, page->cListInternal2, page->cListInternalHeader2}};
    for (const auto& side : sides) {
        const QScrollBar* inner = side.list->horizontalScrollBar();
        // Without a range to scroll, both loops below would end at once and the test would pass
        // without moving anything.
        ASSERT_GT(inner->maximum(), 0);
        EXPECT_EQ(side.outer->maximum(), inner->maximum());
        EXPECT_EQ(side.outer->pageStep(), inner->pageStep());
        // A step past the end is cut to the maximum, so the last one may be shorter: with a
        // maximum of 250 and a page of 100 the values run 100, 200, 250.
        while (side.outer->value() < side.outer->maximum())
            side.outer->triggerAction(QAbstractSlider::SliderPageStepAdd);
        EXPECT_EQ(inner->value(), inner->maximum());
        // Limited to 100 steps, so a bar that gets stuck on the way back fails the checks below
        // instead of hanging the test.
        for (int i = 0; i < 100 && side.outer->value() > side.outer->minimum(); ++i)
            side.outer->triggerAction(QAbstractSlider::SliderPageStepSub);
        EXPECT_EQ(inner->value(), 0);
        // The header is a list of its own with its own bar, so it could stay shifted against the
        // columns even when the list is back at 0.
        EXPECT_EQ(side.header->horizontalScrollBar()->value(), 0);
    }
}

} // namespace
} // namespace scenetest
