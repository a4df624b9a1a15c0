// The Library window and the page add-on: menu entries, one window with lazily made pages,
// the saved tab, the close warning and the coalesced repaint of the console-side list.
#include "CDWTabWidget.h"
#include "COnOffButton.h"
#include "ComTypes.h"
#include "LibraryTestSupport.h"
#include "MemIds.h"
#include "Screenshot.h"
#include "TGP_Information.h"
#include "libHelper.h"

#include <QKeySequence>
#include <QTimer>

namespace librarytest {
namespace {

// Exercises the Library window, its tabbed pages and the add-ons behind them, on top of the
// session that the fixture starts. Tests take one of two routes: openLibrary() goes through the
// window server and yields the shared tabbed window, while makePage() attaches a single page with
// no window around it. Menu sub ids count from 1 and tabs from 0, so sub id 5 lands on tab 4.
// Repaint checks call the page's handlers directly, except for one test that lets a change in the
// memory arrive by itself.
class LibraryWindowTest : public LibraryFixture {
protected:
    CLibraryIEditorExtensions* openLibrary(int subId) {
        auto* w = dynamic_cast<CLibraryIEditorExtensions*>(open(CLibraryAddOn::classId(), subId));
        settle();
        return w;
    }
};

TEST_F(LibraryWindowTest, TheSevenEntriesDescribeOneWindow) {
    auto* addOn = this->addOn<CLibraryAddOn>(QStringLiteral("CLibraryAddOn"));
    ASSERT_NE(addOn, nullptr);
    int error = 0;
    EXPECT_EQ(addOn->GP_editorCount(&error), 7);
    const char* const paths[] = {"Dynamics Library", "Input EQ Library", "Output EQ Library",
                                 "Effect Library",   "GEQ Library",      "Input CH Library",
                                 "Output CH Library"};
    // The sub id counts from 1 while the path table and the control index count from 0: sub id 5
    // pairs with paths[4], "GEQ Library", menu order 505 and control index 4.
    for (int s = 1; s <= 7; ++s) {
        TGP_Information* info = addOn->GP_inforamtion(s, &error);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(*info->menuPath,
                  QStringLiteral("&Windows[/]Library[/]") + QString::fromLatin1(paths[s - 1]));
        EXPECT_EQ(*info->title, QStringLiteral("Library"));
        EXPECT_EQ(info->menuGroup, 300);
        EXPECT_EQ(info->menuOrder, 500 + s);
        EXPECT_EQ(info->flags, s == 1 ? 3 : 1);
        EXPECT_EQ(info->shortcut != nullptr, s == 1);
        if (info->shortcut) {
            EXPECT_EQ(*info->shortcut, QKeySequence(QStringLiteral("Ctrl+4")));
        }
        EXPECT_STREQ(info->controlName, "LIBRARY_");
        EXPECT_EQ(info->controlIndex, s - 1);
        EXPECT_EQ(info->instanceSubId, 1);
        // The add-on takes its information back here, so this has to stay the last use of info in
        // each pass.
        addOn->GP_releaseInformation(info);
    }
    // Sub ids 8 and 0 lie just outside the valid range 1 to 7, one on each side.
    EXPECT_EQ(addOn->GP_inforamtion(8, &error), nullptr);
    EXPECT_EQ(error, kE_FAIL);
    EXPECT_EQ(addOn->GP_create(0, &error), nullptr);
    EXPECT_EQ(addOn->GP_selectSubId(nullptr, 2), kE_FAIL);
}

TEST_F(LibraryWindowTest, ThePageAddOnBuildsLibraryPagesWithoutMenuEntries) {
    auto* addOn = this->addOn<LibTemplateAddOn>(QStringLiteral("LibTemplateAddOn"));
    int error = 0;
    EXPECT_EQ(addOn->GP_editorCount(&error), 1);
    // The page add-on numbers its sub ids separately: 8 is valid here, although the window add-on
    // refuses it in the test above.
    TGP_Information* info = addOn->GP_inforamtion(8, &error);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->menuPath, nullptr);
    EXPECT_EQ(info->flags, 0);
    addOn->GP_releaseInformation(info);
    for (int bad : {0, 12}) {
        EXPECT_EQ(addOn->GP_create(bad, &error), nullptr);
        EXPECT_EQ(error, kE_FAIL);
    }
    // No window server or parent takes this page, so the unique_ptr owns it; library is only a
    // second view of the same object and must not be deleted.
    std::unique_ptr<QWidget> page(addOn->GP_create(8, &error));
    auto* library = dynamic_cast<LibTemplateExtensions*>(page.get());
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->objectName(), QStringLiteral("Library list window"));
    EXPECT_EQ(library->libKind(), kLibDynamics);
}

TEST_F(LibraryWindowTest, EntriesSelectTabsOfOneWindowAndMakePagesOnce) {
    CLibraryIEditorExtensions* w = openLibrary(5);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), QStringLiteral("Library Window"));
    EXPECT_GE(w->minimumWidth(), 900);
    EXPECT_GE(w->minimumHeight(), 648);
    // Page 0 exists although tab 4 was asked for, and page 1 does not: apart from the first, a
    // page is made only when its tab is selected.
    EXPECT_TRUE(w->pageCreated(0));
    EXPECT_EQ(w->tabWidget()->tabId(), 4);
    EXPECT_TRUE(w->pageCreated(4));
    EXPECT_FALSE(w->pageCreated(1));
    auto* geq = dynamic_cast<CLibTemplate*>(w->page(4));
    ASSERT_NE(geq, nullptr);
    EXPECT_EQ(geq->libKind(), kLibGEQ);

    // The same pointer comes back, so a second entry switches the tab of the open window instead
    // of making another one.
    EXPECT_EQ(openLibrary(2), w);
    EXPECT_EQ(w->tabWidget()->tabId(), 1);
    EXPECT_EQ(dynamic_cast<CLibTemplate*>(w->page(1))->libKind(), kLibInputEQ);
    openLibrary(5);
    // Tab 4 is selected for the second time here; a single child shows that its page was kept and
    // not built again.
    EXPECT_EQ(w->pageContainer(4)->findChildren<CLibTemplate*>().size(), 1);
    EXPECT_EQ(w->pageContainer(0)->objectName(), QStringLiteral("page_Dynamics"));
}

TEST_F(LibraryWindowTest, ASavedTabReopens) {
    CLibraryIEditorExtensions* w = openLibrary(4);
    ASSERT_NE(w, nullptr);
    QVariant state;
    EXPECT_EQ(w->ppd_save(&state), 0);
    EXPECT_EQ(state.toInt(), 3);
    server->CS_closeEditor(nullptr);
    // Objects queued with deleteLater() are destroyed now, before the window is opened again. Do
    // not use w after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CLibraryIEditorExtensions* again = openLibrary(1);
    ASSERT_NE(again, nullptr);
    // Starting on tab 0 matters: the later move to tab 3 can then only come from ppd_load().
    EXPECT_EQ(again->tabWidget()->tabId(), 0);
    EXPECT_EQ(again->ppd_load(&state), 0);
    settle();
    EXPECT_EQ(again->tabWidget()->tabId(), 3);
    EXPECT_TRUE(again->pageCreated(3));
    EXPECT_EQ(again->ppd_save(nullptr), kE_FAIL);
}

TEST_F(LibraryWindowTest, ClosingWithDirtyLibrariesWarnsOnceInKindOrder) {
    CLibraryIEditorExtensions* w = openLibrary(1);
    ASSERT_NE(w, nullptr);
    // The kinds are marked dirty in the reverse of the expected text, so a warning that merely
    // followed the order of marking would fail.
    IMemAPIxtnd* xtnd = api->MAPI_xtndInterface(nullptr);
    for (int kind :
         {kLibOutputChannel, kLibInputChannel, kLibGEQ, kLibEffect, kLibOutputEQ, kLibInputEQ, kLibDynamics})
        xtnd->MAPI_setLibFileDirty(kind, true);
    EXPECT_TRUE(w->checkForClose(false));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(
        ui.boxes.front().text,
        QStringLiteral(
            "Library is not saved yet !\n\n(Dynamics/Input EQ/Output EQ/Effect/GEQ/Input CH/Output CH)"));
    EXPECT_EQ(ui.boxes.front().title, QStringLiteral("K9RX V3"));
    EXPECT_EQ(ui.boxes.front().icon, QMessageBox::Warning);
    // The files keep their changes after the window has gone.
    EXPECT_TRUE(xtnd->MAPI_libFileDirty(kLibEffect, nullptr));
}

TEST_F(LibraryWindowTest, ABurstOfLibraryChangesRepaintsOnce) {
    LibTemplateExtensions* page = makePage(kLibDynamics);
    const int before = page->repaintCount();
    // Ten changes with nothing processed in between: the first starts the delay, the other nine
    // only raise the pending count, and no repaint happens yet.
    for (int i = 0; i < 10; ++i)
        page->handle_libAttrChanged(kLibDynamics, 42 + i, 0);
    EXPECT_EQ(page->pendingRepaints(), 10);
    EXPECT_EQ(page->delayedRepaintsStarted(), 1);
    EXPECT_TRUE(page->repaintTimer()->isActive());
    EXPECT_EQ(page->repaintTimer()->interval(), 750);
    EXPECT_EQ(page->repaintCount(), before);
    // Calling this directly runs the delayed repaint without waiting out the 750 ms. It clears all
    // ten pending changes with one repaint, and the next change has to start a new delay.
    page->post_triggerUpdate();
    EXPECT_EQ(page->repaintCount(), before + 1);
    EXPECT_EQ(page->pendingRepaints(), 0);
    page->handle_libAttrChanged(kLibDynamics, 1, 0);
    EXPECT_EQ(page->delayedRepaintsStarted(), 2);
    // The protect preference repaints at once.
    page->handle_updateProtectMark(1);
    // The change just reported is still waiting for its delay, so the step from before + 1 to
    // before + 2 is due to the protect mark alone.
    EXPECT_EQ(page->repaintCount(), before + 2);
    // A second attach with the same memory interface changes nothing.
    EXPECT_EQ(page->EX_postInitialize(api), 0);
}

TEST_F(LibraryWindowTest, LibraryChangesFromTheMemoryReachThePage) {
    LibTemplateExtensions* page = makePage(kLibDynamics);
    // Nothing calls the page here: writing the entry's buffer must notify it through the memory
    // interface. The image comes from the first valid console entry, so entry 50 receives real
    // data.
    fill(kLibDynamics, 50, false, sampleImage(kLibDynamics));
    settle();
    EXPECT_GE(page->delayedRepaintsStarted(), 1);
}

TEST_F(LibraryWindowTest, ALibraryButtonOpensDynamicsAndDynamicsIdLightsDyn2) {
    set(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh, 0, 3);
    COnOffButton button;
    // The helper holds a pointer to the button, which is declared first so that it outlives the
    // helper.
    NSLibraryCommon::libHelper helper(nullptr, server, &button, NSLibraryCommon::libHelper::kDynamics);
    QWidget* opened = helper.doLibrary();
    settle();
    auto* w = dynamic_cast<CLibraryIEditorExtensions*>(opened);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->tabWidget()->tabId(), 0);
    QObject* page = w->findChild<QObject*>(QStringLiteral("Library list window"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->parent()->objectName(), QStringLiteral("page_Dynamics"));
    // QObject::setProperty() returns true only for a declared property, so this also proves that
    // dynamicsId is one. Its value counts from 0: 1 lights the second button.
    EXPECT_TRUE(page->setProperty("dynamicsId", 1));
    auto* dynamics = dynamic_cast<CLibTemplate*>(page);
    EXPECT_TRUE(dynamics->onoffDynamics2->isChecked());
    EXPECT_FALSE(dynamics->onoffDynamics1->isChecked());
}

TEST_F(LibraryWindowTest, WindowShotOfTheGEQPage) {
    set(elem::kRackMount, param::kRackMount::kRackMountType, 0, 1);
    set(elem::kRackMount, param::kRackMount::kRackMountType, 1, 2);
    set(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectGEQ, 0, 1);
    // File-side entry 1 gets a real image and a title before the window opens, so the data is
    // already there when the GEQ page is made.
    fill(kLibGEQ, 1, true, sampleImage(kLibGEQ), QStringLiteral("Hall EQ"));
    CLibraryIEditorExtensions* w = openLibrary(5);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(K9Screenshot::save(w, QStringLiteral("library_geq_page")).isEmpty());
}

} // namespace
} // namespace librarytest
