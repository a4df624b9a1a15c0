// The Patch Editor: six menu entries that lead to one window of six tabs, the input page opened in
// the first tab, the tab a saved window comes back on, and tab texts that fit their tabs.
#include "CDWTabBar.h"
#include "CDWTabWidget.h"
#include "FittedFont.h"
#include "InputPatchAddOn.h"
#include "PatchWindowFixture.h"
#include "QtTestApp.h"
#include "TGP_Information.h"
#include "UIElementsBuilder.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

using patchwindowtest::PatchWindowFixture;

// In the order of the tabs: sub id 1 is index 0 here, and also tab 0.
const char* const kPageNames[] = {"Input Patch",         "Output Patch",     "Input Insert Patch",
                                  "Output Insert Patch", "Direct Out Patch", "Patch List"};

TEST(PatchAddOnTest, SixEntriesDescribeOneWindowShowingTheirTab) {
    PatchAddOn addOn;
    // Starts at a value that is neither 0 nor an error, so the check below proves that the call
    // wrote its result.
    int result = 7;
    EXPECT_EQ(addOn.GP_editorCount(&result), 6);
    EXPECT_EQ(result, 0);
    for (int subId = 1; subId <= 6; ++subId) {
        SCOPED_TRACE(subId);
        TGP_Information* info = addOn.GP_inforamtion(subId, &result);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(result, 0);
        const QString page = QString::fromLatin1(kPageNames[subId - 1]);
        EXPECT_EQ(info->clsid, QUuid(QStringLiteral("{E3243B44-E7C9-4A79-AB1F-0538A4F2DAB1}")));
        EXPECT_EQ(*info->title, QStringLiteral("Patch Editor -") + page);
        EXPECT_EQ(*info->menuPath, QStringLiteral("&Windows[/]Patch Editor[/]") + page);
        EXPECT_EQ(info->shortcut ? info->shortcut->toString() : QString(),
                  subId == 1 ? QStringLiteral("Ctrl+5") : QString());
        EXPECT_EQ(info->menuGroup, 300);
        EXPECT_EQ(info->menuOrder, 600 + subId);
        EXPECT_EQ(info->flags, 1);
        EXPECT_STREQ(info->controlName, "PTCHEDIT");
        // Sub ids count from 1 and tabs from 0, so sub id 4 carries 3.
        EXPECT_EQ(info->controlExtra, subId - 1);
        EXPECT_EQ(info->controlIndex, subId - 1);
        // All six entries name the same class id and the same instance, which is how they come to
        // share one window.
        EXPECT_EQ(info->instanceSubId, 1);
        EXPECT_EQ(addOn.GP_releaseInformation(info), 0);
    }
    // The ids on both sides of the valid range 1 to 6, and a negative one. The result is set back
    // to 0 first so that a failure has to be written.
    for (int subId : {0, 7, -1}) {
        result = 0;
        EXPECT_EQ(addOn.GP_inforamtion(subId, &result), nullptr) << subId;
        EXPECT_EQ(result, kE_FAIL) << subId;
        EXPECT_EQ(addOn.GP_create(subId, &result), nullptr) << subId;
        EXPECT_EQ(result, kE_FAIL) << subId;
    }
    EXPECT_EQ(addOn.GP_releaseInformation(nullptr), kE_FAIL);
}

TEST(InputPatchAddOnTest, OnePageWithoutMenuEntryMadeAnewForEveryRequest) {
    // Qt needs the application object before the first widget is made, and this test has no
    // fixture to provide it.
    testApp();
    InputPatchAddOn addOn;
    int result = 7;
    EXPECT_EQ(addOn.GP_editorCount(&result), 1);
    TGP_Information* info = addOn.GP_inforamtion(1, &result);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(info->clsid, QUuid(QStringLiteral("{9685401C-26EC-4E11-9E8C-8992B298984F}")));
    EXPECT_EQ(*info->title, QStringLiteral("InputPatch Editor"));
    EXPECT_EQ(info->menuPath, nullptr);
    EXPECT_EQ(info->shortcut, nullptr);
    EXPECT_EQ(info->flags & TGP_Information::kSingleWindow, 0);
    EXPECT_STREQ(info->controlName, "");
    addOn.GP_releaseInformation(info);
    for (int subId : {0, 2}) {
        EXPECT_EQ(addOn.GP_inforamtion(subId, &result), nullptr);
        EXPECT_EQ(result, kE_FAIL);
        EXPECT_EQ(addOn.GP_create(subId, &result), nullptr);
        EXPECT_EQ(result, kE_FAIL);
    }
    QWidget* page = addOn.GP_create(1, &result);
    ASSERT_NE(page, nullptr);
    auto* extension = addOn.GP_extension(page, &result);
    // The page is held as a QWidget, so only a dynamic_cast can cross over to its interface. The
    // two pointers are compared as that interface.
    EXPECT_EQ(extension, dynamic_cast<IEditorExtensions*>(page));
    QVariant state;
    // The page keeps no state of its own to save or load.
    EXPECT_EQ(extension->ppd_save(&state), kE_NOTIMPL);
    EXPECT_EQ(extension->ppd_load(&state), kE_NOTIMPL);
    EXPECT_EQ(page->windowTitle(), QStringLiteral("Input Patch"));
    // The page was made without a parent, so the test has to delete it.
    delete page;
}

class PatchEditorTest : public PatchWindowFixture {
protected:
    // The menus the program builds from the add-ons' descriptions.
    void buildMenus() { UIElementsBuilder(component->registry(), api, *server).build(); }
    // Searches every top-level menu for the submenu by its text. Returns null when the menus have
    // not been built or the submenu is missing.
    QMenu* patchMenu() {
        for (QAction* top : window->menuBar()->actions())
            if (QMenu* menu = top->menu())
                for (QAction* entry : menu->actions())
                    if (entry->menu() && entry->text() == QStringLiteral("Patch Editor"))
                        return entry->menu();
        return nullptr;
    }
    QAction* entry(const QString& text) {
        QMenu* menu = patchMenu();
        if (!menu)
            return nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    // Finds the entry by its shortcut instead of its text. Without a menu the loop runs over an
    // empty list and null comes back.
    QAction* entryWithKeys(const QString& keys) {
        QMenu* menu = patchMenu();
        for (QAction* action : menu ? menu->actions() : QList<QAction*>())
            if (action->shortcut().toString() == keys)
                return action;
        return nullptr;
    }
    // A failed ASSERT leaves only this helper and not the test that called it, so the tests check
    // the editor for null afterwards.
    void choose(QAction* action) {
        ASSERT_NE(action, nullptr);
        action->trigger();
        settle();
    }
    // Asks the server for instance 1, the one that every entry describes. The pointer starts as
    // null, and a dynamic_cast of null gives null, so no window gives null.
    PatchIEditorExtensions* openWindow() {
        QWidget* opened = nullptr;
        server->CS_isEditorOpened(PatchAddOn::classId(), 1, &opened);
        return dynamic_cast<PatchIEditorExtensions*>(opened);
    }
    // Counts the windows in the area itself, which would reveal a second Patch Editor that a
    // lookup by instance does not show.
    int patchSubWindows() {
        int count = 0;
        for (QMdiSubWindow* sub : area->subWindowList())
            count += dynamic_cast<PatchIEditorExtensions*>(sub->widget()) ? 1 : 0;
        return count;
    }
};

TEST_F(PatchEditorTest, CtrlFiveOpensTheWindowOnTheInputPatch) {
    startPatch(1);
    buildMenus();
    QMenu* menu = patchMenu();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    EXPECT_EQ(texts, QStringList({kPageNames[0], kPageNames[1], kPageNames[2], kPageNames[3], kPageNames[4],
                                  kPageNames[5]}));
    choose(entryWithKeys(QStringLiteral("Ctrl+5")));
    PatchIEditorExtensions* editor = openWindow();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Patch Editor"));
    EXPECT_EQ(editor->tabWidget()->tabId(), 0);
    EXPECT_TRUE(editor->pageCreated(0));
    ASSERT_NE(inputPage(editor), nullptr);
    EXPECT_NE(inputPage(editor)->grid(), nullptr);
    // The other pages' add-ons are not there: their tabs stay empty.
    for (int tab = 1; tab < PatchIEditorExtensions::kPageCount; ++tab)
        EXPECT_FALSE(editor->pageCreated(tab)) << tab;
    EXPECT_EQ(editor->minimumSize(), QSize(860, 594));
    // Qt holds a resize to the minimum size, so asking for 400 by 300 must leave at least 860 by
    // 594.
    editor->resize(400, 300);
    EXPECT_GE(editor->width(), 860);
    EXPECT_GE(editor->height(), 594);
}

TEST_F(PatchEditorTest, EveryEntryBringsTheOneWindowToItsTab) {
    startPatch(1);
    buildMenus();
    choose(entry(QStringLiteral("Output Patch")));
    PatchIEditorExtensions* editor = openWindow();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->tabWidget()->tabId(), 1);
    for (int i = 0; i < 3; ++i) // the switch stays where the entry put it
        settle();
    EXPECT_EQ(editor->tabWidget()->tabId(), 1);
    choose(entry(QStringLiteral("Patch List")));
    // The same pointer as before shows that the window was reused and not closed and opened again.
    EXPECT_EQ(openWindow(), editor);
    EXPECT_EQ(editor->tabWidget()->tabId(), 5);
    choose(entryWithKeys(QStringLiteral("Ctrl+5")));
    EXPECT_EQ(editor->tabWidget()->tabId(), 0);
    EXPECT_EQ(patchSubWindows(), 1);
    // The input page was built once, by the first window's first tab.
    EXPECT_EQ(editor->pageContainer(0)->findChildren<InputPatchIEditorExtensions*>().size(), 1);
}

TEST_F(PatchEditorTest, ASavedTabReopens) {
    startPatch(1);
    // Sub id 4 stands for tab 3, a tab other than the first, so a window that merely came back on
    // its first tab would fail at the end.
    PatchIEditorExtensions* editor = openPatchEditor(4);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->tabWidget()->tabId(), 3);
    QByteArray bytes;
    {
        // The stream lives in its own block so that it is gone before the bytes are read back.
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        ASSERT_EQ(server->CS_saveViaStream(stream), 0);
    }
    server->CS_closeEditor(nullptr);
    // Widgets deleted with deleteLater go only when this event is delivered, and the test runs no
    // event loop of its own that would do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Without this check the old window, still open on tab 3, could pass for the restored one.
    ASSERT_EQ(openWindow(), nullptr);
    QDataStream stream(bytes);
    ASSERT_EQ(server->CS_loadViaStream(stream), 0);
    server->UI_triggerSavedUILoading(false);
    settle();
    PatchIEditorExtensions* reopened = openWindow();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->tabWidget()->tabId(), 3);
}

TEST_F(PatchEditorTest, SavedStateAndTabSelectionRefuseWhatTheyCannotUse) {
    startPatch(1);
    PatchIEditorExtensions* editor = openPatchEditor(3);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->ppd_save(nullptr), kE_FAIL);
    EXPECT_EQ(editor->ppd_load(nullptr), kE_FAIL);
    QVariant state;
    EXPECT_EQ(editor->ppd_save(&state), 0);
    // The saved state is the tab's index: sub id 3 was opened, so 2 is stored.
    EXPECT_EQ(state.toInt(), 2);
    const QVariant stored(4);
    EXPECT_EQ(editor->ppd_load(&stored), 0);
    EXPECT_EQ(editor->tabWidget()->tabId(), 4);
    // 6 is one past the last tab. The text "x" converts to 0, which is a valid tab, so the
    // conversion's success has to be checked as well as the range.
    for (const QVariant& bad : {QVariant(6), QVariant(-1), QVariant(QStringLiteral("x"))}) {
        EXPECT_EQ(editor->ppd_load(&bad), kE_FAIL);
        EXPECT_EQ(editor->tabWidget()->tabId(), 4);
    }
    QWidget other;
    EXPECT_EQ(patchAddOn->GP_selectSubId(nullptr, 2), kE_FAIL);
    EXPECT_EQ(patchAddOn->GP_selectSubId(&other, 2), kE_FAIL);
    EXPECT_EQ(patchAddOn->GP_selectSubId(editor, 0), kE_FAIL);
    EXPECT_EQ(patchAddOn->GP_selectSubId(editor, 7), kE_FAIL);
    // Pending events are run before the tab is read, so a refused call that had still queued a
    // switch would be noticed.
    settle();
    EXPECT_EQ(editor->tabWidget()->tabId(), 4);
    EXPECT_EQ(patchAddOn->GP_selectSubId(editor, 2), 0);
    settle();
    EXPECT_EQ(editor->tabWidget()->tabId(), 1);
    int result = 7;
    EXPECT_EQ(patchAddOn->GP_extension(&other, &result), nullptr);
    EXPECT_EQ(result, kE_FAIL);
    // The cast matters because the interface may sit at another address inside the editor than the
    // editor itself.
    EXPECT_EQ(patchAddOn->GP_extension(editor, &result), static_cast<IEditorExtensions*>(editor));
    IGenericEditorPluginInterface* module = nullptr;
    EXPECT_EQ(editor->EX_module(&module), 0);
    EXPECT_EQ(module, patchAddOn);
}

// Each tab's text fits its tab in the size the bar draws it, without being squeezed to the
// smallest readable size.
TEST_F(PatchEditorTest, TabTextsFitTheirTabs) {
    startPatch(1);
    PatchIEditorExtensions* editor = openPatchEditor(1);
    ASSERT_NE(editor, nullptr);
    CDWTabBar* bar = editor->tabWidget()->tabBar();
    ASSERT_EQ(bar->count(), 6);
    // All six tabs have to fit side by side in the bar.
    EXPECT_LE(6 * bar->tabWidth(), bar->width());
    QFont font = bar->font();
    font.setPixelSize(11);
    for (int tab = 0; tab < bar->count(); ++tab) {
        const QString text = bar->titles().value(tab);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(text, QString::fromLatin1(PatchIEditorExtensions::kTabTexts[tab]));
        // The room for the text, which can be smaller than the tab.
        const QRect room = bar->captionRect(tab);
        // The fit may shrink the font to make the text narrow enough, so the width check alone
        // would also pass for tiny text. The size check after it demands more than one pixel above
        // the minimum.
        const QFont fitted = FittedFont::fit(font, text, room.size());
        EXPECT_LE(QFontMetrics(fitted).horizontalAdvance(text), room.width());
        EXPECT_GT(QFontInfo(fitted).pixelSize(), FittedFont::kMinimumPixels + 1);
    }
}

} // namespace
