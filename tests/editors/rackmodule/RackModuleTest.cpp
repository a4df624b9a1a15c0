// The Rack Module window: the add-on's descriptions and sub-ids, the Windows > Rack entries, the
// rack the window shows (locked or following the console), the selection it writes back and the
// editor it embeds for what the rack holds.
#include "COnOffButton.h"
#include "CValueRangeProxy.h"
#include "EFFECTIEditorExtensions.h"
#include "EditorsFixture.h"
#include "GEQIEditorExtensions.h"
#include "QtTestApp.h"
#include "RackModuleAddOn.h"
#include "RackModuleEditorExtensions.h"
#include "RackModuleMenuHelper.h"
#include "TGP_Information.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The add-on object is enough here: descriptions are asked for by sub-id, without a window or a
// running program. Each description obtained is handed back through GP_releaseInformation.
TEST(RackModuleAddOnTest, EightListedRacksAndOneFollowingWindow) {
    RackModuleAddOn addOn;
    // Starting at 5 shows that GP_editorCount itself writes the 0 checked below.
    int result = 5;
    EXPECT_EQ(addOn.GP_editorCount(&result), 9);
    EXPECT_EQ(result, 0);
    for (int c = 1; c <= 8; ++c) {
        TGP_Information* info = addOn.GP_inforamtion(c, &result);
        ASSERT_NE(info, nullptr) << c;
        EXPECT_EQ(info->clsid, QUuid(QStringLiteral("{BD2C73AC-1972-4EFB-8BD6-B78022FA92F4}")));
        EXPECT_EQ(*info->title, QStringLiteral("Rack Module - %1").arg(c));
        ASSERT_NE(info->menuPath, nullptr);
        EXPECT_EQ(*info->menuPath, QStringLiteral("&Windows[/]Rack[/]%1 - Venn Orrick").arg(c));
        EXPECT_EQ(info->menuGroup, 300);
        EXPECT_EQ(info->menuOrder, 700 + c);
        // Only the first entry carries the extra bit: 3 for sub-id 1, 1 for sub-ids 2 to 8.
        EXPECT_EQ(info->flags, c == 1 ? 3 : 1);
        EXPECT_STREQ(info->controlName, "RACKEDIT");
        EXPECT_EQ(info->controlIndex, c);
        // controlExtra is the zero-based rack index, while controlIndex and actionData keep the
        // one-based sub-id: sub-id 4 gives 3, 4 and 4.
        EXPECT_EQ(info->controlExtra, c - 1);
        EXPECT_EQ(info->actionData, c);
        addOn.GP_releaseInformation(info);
    }
    // The ninth window is asked for with 0x4000 added to its number. Its title still counts as 9,
    // and its null menu path keeps it out of the Rack submenu.
    TGP_Information* following = addOn.GP_inforamtion(0x4009, &result);
    ASSERT_NE(following, nullptr);
    EXPECT_EQ(*following->title, QStringLiteral("Rack Module - 9"));
    EXPECT_EQ(following->menuPath, nullptr);
    EXPECT_EQ(following->menuGroup, 2900);
    addOn.GP_releaseInformation(following);
    // Sub-id 3 is valid on its own but refused as 0x4003, so the added 0x4000 is accepted for the
    // following window and not for a listed rack. 0, 10 and -1 lie outside the range.
    for (int subId : {0x4003, 0, 10, -1}) {
        EXPECT_EQ(addOn.GP_inforamtion(subId, &result), nullptr) << subId;
        EXPECT_EQ(result, kE_FAIL);
    }
}

TEST(RackModuleAddOnTest, LockedWindowsNeedBothPointers) {
    // Qt needs its application object before the first QWidget is constructed, and GP_create below
    // makes one.
    testApp();
    RackModuleAddOn addOn;
    int result = 0;
    // Initialising with two null pointers fails, yet the add-on can still create the following
    // window; the checks below pin down what such a window does.
    EXPECT_EQ(addOn.GP_initialize(nullptr, nullptr), kE_FAIL);
    EXPECT_EQ(addOn.GP_create(0x4003, &result), nullptr);
    EXPECT_EQ(result, kE_FAIL);
    QWidget* w = addOn.GP_create(0x4009, &result);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(result, 0);
    auto* window = dynamic_cast<RackModuleEditorExtensions*>(w);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isLocked());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Rack Module Editor"));
    EXPECT_TRUE(w->objectName().isEmpty());
    EXPECT_EQ(w->size(), QSize(836, 468));
    EXPECT_EQ(window->channel(), 0);
    // Without the program behind it the window stays on channel 0, whatever channel it is given.
    window->setChannel(3);
    EXPECT_EQ(window->channel(), 0);
    // A following window cannot be given another sub-id, and a null window is refused with the
    // same error. The sub-id reads back as 9, without the 0x4000 used to create it.
    EXPECT_EQ(addOn.GP_selectSubId(w, 9), kE_FAIL);
    EXPECT_EQ(addOn.GP_selectSubId(nullptr, 3), kE_FAIL);
    EXPECT_EQ(window->subId(), 9);
    EXPECT_EQ(addOn.GP_extension(w, &result), static_cast<IEditorExtensions*>(window));
    IGenericEditorPluginInterface* module = nullptr;
    EXPECT_EQ(window->EX_module(&module), 0);
    EXPECT_EQ(module, &addOn);
    EXPECT_EQ(window->EX_execute(), kE_NOTIMPL);
    // The window has no parent to delete it, and it must go before addOn leaves scope because it
    // hands out a pointer to that object.
    delete w;
}

// Shared set-up for the tests that need the running program. A test calls startRackModule() first,
// sets racks and selections through change(), opens a window with openModule() and calls settle()
// after each later change before reading the window's state.
class RackModuleTest : public editorstest::EditorsFixture {
protected:
    void startRackModule() {
        // The GEQ and Effect add-ons supply the embedded editors. No add-on for the flex 15 editor
        // is in the list, and AFailedOpenRetriesAfterTheNextMountChange depends on that.
        Options options;
        options.addOns = QStringList{QStringLiteral("MasterAddOn"), QStringLiteral("RackAddOn"),
                                     QStringLiteral("RackModuleAddOn"), QStringLiteral("GEQAddOn"),
                                     QStringLiteral("EFFECTAddOn")};
        start(options);
        moduleAddOn = addOn<RackModuleAddOn>(QStringLiteral("RackModuleAddOn"));
        ASSERT_NE(moduleAddOn, nullptr);
    }
    // Takes the one-based sub-id: 1 to 8 for a locked rack, 9 for the following window. A null
    // result passes through settle() unharmed, so callers can assert on the returned pointer.
    RackModuleEditorExtensions* openModule(int subId) {
        auto* w = openEditor<RackModuleEditorExtensions>(RackModuleAddOn::classId(), subId);
        settle(w);
        return w;
    }
    static void deliver() {
        // Handling one event can post another, so a single pass could leave work queued. Four
        // passes let short chains finish while keeping the loop bounded.
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    static bool settle(RackModule* window) {
        // Delivering events may destroy the window. The QPointer then turns null, which ends the
        // wait at once and makes the result false instead of reading a dead object.
        QPointer<RackModule> w(window);
        deliver();
        const bool done = editorstest::waitUntil([w] { return !w || w->pendingUpdates() == 0; }) && w;
        // The update that brought the pending count to zero may itself have posted events; these
        // are delivered before the caller looks at the window.
        deliver();
        return done;
    }
    // Delivers the resulting events but does not wait for an open window's pending updates; tests
    // with a window call settle() for that.
    void change(short element, short param, short channel, int value) {
        set(element, param, channel, value);
        deliver();
    }
    // The rack is a zero-based index, unlike sub-ids and rackButton(), which count from 1. Types
    // used here: 0 blank, 1 31-band equaliser, 2 flex 15, 3 effect, 4 the entry shown as PEQ.
    void mount(int rack, int type) {
        change(elem::kRackMount, param::kRackMount::kRackMountType, static_cast<short>(rack), type);
    }
    // Two values name each rack: value v selects rack index (v - 1) / 2, so 5 and 6 both mean
    // index 2. 0 means no equaliser is selected.
    void selectGEQ(int v) { change(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectGEQ, 0, v); }
    // The value is the effect unit, which is the rack index minus 4: 1 means rack index 5 and 2
    // means index 6.
    void selectEffect(int v) { change(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEff, 0, v); }
    int selectedGEQ() { return get(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectGEQ, 0); }
    int selectedEffect() { return get(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEff, 0); }
    // The program's menus, built as at start-up (which tells the add-ons with event 0).
    QMenu* rackMenu() {
        component->createUIElements(server);
        QMenu* menu = nullptr;
        server->CS_menuObject(QStringLiteral("Rack"), &menu);
        return menu;
    }

    // Null until startRackModule() has run.
    RackModuleAddOn* moduleAddOn = nullptr;
};

TEST_F(RackModuleTest, RackEntriesAreRewrittenAtEveryOpening) {
    startRackModule();
    QMenu* menu = rackMenu();
    ASSERT_NE(menu, nullptr);
    // The list holds the pointers of the existing actions, so the checks after the rewrite also
    // show that the entries are changed in place and not replaced.
    const QList<QAction*> actions = menu->actions();
    // A title, a separator and eight racks: rack index r is found at actions[r + 2].
    ASSERT_EQ(actions.size(), 10);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("RACK"));
    EXPECT_TRUE(actions[1]->isSeparator());
    // Rewritten once at once: the initial text never shows.
    EXPECT_EQ(actions[2]->text(), RackModuleMenuHelper::rackText(*api, 0));
    EXPECT_FALSE(actions[9]->text().contains(QStringLiteral("Venn")));
    mount(0, 1);
    mount(2, 0);
    mount(1, 2);
    mount(3, 4);
    mount(6, 3);
    // Another entry under "Rack" keeps its text.
    QAction* other = menu->addAction(QStringLiteral("OTHER"));
    // Emitting the signal by hand runs the rewrite without putting a popup on the screen.
    emit menu->aboutToShow();
    EXPECT_EQ(actions[2]->text(), QStringLiteral("1 - 31BandGEQ"));
    EXPECT_EQ(actions[3]->text(), QStringLiteral("2 - Flex15GEQ"));
    EXPECT_EQ(actions[4]->text(), QStringLiteral("3 - BLANK"));
    EXPECT_EQ(actions[5]->text(), QStringLiteral("4 - ?? PEQ ??"));
    QString effectName;
    // Rack index 6 is effect unit 2. The expected name comes from the program instead of a fixed
    // text, and simplified() trims and collapses its blanks as the menu text does.
    api->MAPI_xtndInterface(nullptr)->MAPI_effectTypeName(2, &effectName);
    EXPECT_EQ(actions[8]->text(), QStringLiteral("7 - %1").arg(effectName.simplified()));
    EXPECT_EQ(other->text(), QStringLiteral("OTHER"));
    // A rebuild replaces the helper instead of adding one.
    moduleAddOn->GP_uiEvent(0);
    moduleAddOn->GP_uiEvent(0);
    EXPECT_EQ(moduleAddOn->menuHelpers().size(), 1u);
    // Event 1 drops the helper that event 0 created.
    moduleAddOn->GP_uiEvent(1);
    EXPECT_TRUE(moduleAddOn->menuHelpers().empty());
}

TEST_F(RackModuleTest, FollowingWindowTakesTheConsolesSelection) {
    startRackModule();
    mount(2, 1);
    mount(5, 3);
    selectGEQ(5);
    auto* w = openModule(9);
    ASSERT_NE(w, nullptr);
    // Value 5 gives (5 - 1) / 2 = 2, and index 2 is the button numbered 3.
    EXPECT_EQ(w->channel(), 2);
    EXPECT_TRUE(w->rackButton(3)->isChecked());
    // Value 6 names the same rack: nothing moves and nothing is written back.
    selectGEQ(6);
    settle(w);
    EXPECT_EQ(w->channel(), 2);
    EXPECT_EQ(selectedGEQ(), 6);
    // An effect selection counts only while no equaliser is selected.
    selectGEQ(3);
    selectEffect(1);
    settle(w);
    EXPECT_EQ(w->channel(), 1);
    selectGEQ(0);
    settle(w);
    EXPECT_EQ(w->channel(), 5);
}

TEST_F(RackModuleTest, ARackButtonWritesTheSelectionForWhatTheRackHolds) {
    startRackModule();
    // Blank racks write no selection: only rack index 6 holds something.
    for (int r = 0; r < 8; ++r)
        mount(r, 0);
    auto* w = openModule(9);
    ASSERT_NE(w, nullptr);
    struct Case {
        int mountType;
        int geqBefore;
        int effBefore;
        int geqAfter;
        int effAfter;
    };
    // All four cases click rack index 6. Blank leaves both selections alone. An effect clears the
    // equaliser selection and selects unit 6 - 4 = 2. A flex 15 writes 6 * 2 + 1 = 13 and leaves
    // the effect value. In the last case 14 already names index 6, since (14 - 1) / 2 = 6, so it
    // is not replaced by 13.
    const Case cases[] = {{0, 5, 1, 5, 1}, {3, 5, 0, 0, 2}, {2, 5, 1, 13, 1}, {2, 14, 1, 14, 1}};
    for (const Case& c : cases) {
        mount(6, c.mountType);
        selectGEQ(c.geqBefore);
        selectEffect(c.effBefore);
        // The selection's alerts may come late: the window follows them before the click.
        ASSERT_TRUE(editorstest::waitUntil([&] { return w->channel() == (c.geqBefore - 1) / 2; }));
        settle(w);
        QTest::mouseClick(w->rackButton(7), Qt::LeftButton);
        settle(w);
        // The window moves to the clicked rack even when the rack is blank and no selection is
        // written.
        EXPECT_EQ(w->channel(), 6) << c.mountType;
        EXPECT_EQ(selectedGEQ(), c.geqAfter) << c.mountType;
        EXPECT_EQ(selectedEffect(), c.effAfter) << c.mountType;
        if (c.mountType == 0) {
            EXPECT_EQ(w->embeddedEditor(), nullptr);
        }
    }
}

TEST_F(RackModuleTest, ARackButtonSendsTheSelectionToTheConsole) {
    startRackModule();
    goOnline();
    // The console's model closes and reopens the windows: open once it is in.
    ASSERT_TRUE(editorstest::waitUntil([&] {
        return get(elem::kBackupModelName, param::kBackupModelName::kModelName2, 0) ==
               console->value(elem::kBackupModelName, param::kBackupModelName::kModelName2, 0);
    }));
    deliver();
    const unsigned flags = api->MAPI_dirtyAllFlags(nullptr);
    // An effect on rack index 6 (effect unit 2), selected on the console as something else.
    api->MAPI_setIndParam(elem::kRackMount, param::kRackMount::kRackMountType, 6, 3, flags,
                          IMemAPI::ePostToConsole);
    api->MAPI_setIndParam(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectGEQ, 0, 5, flags,
                          IMemAPI::ePostToConsole);
    // The console must hold 5 before the click; otherwise the 0 expected at the end could be a
    // value it had from the start.
    ASSERT_TRUE(consoleHolds(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectGEQ, 0, 5));
    deliver();
    QPointer<RackModuleEditorExtensions> w = openModule(9);
    ASSERT_TRUE(w);
    QTest::mouseClick(w->rackButton(7), Qt::LeftButton);
    // Both values have to reach the console: an equaliser selection left at 5 would take
    // precedence over the effect selection.
    EXPECT_TRUE(consoleHolds(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEff, 0, 2));
    EXPECT_TRUE(consoleHolds(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectGEQ, 0, 0));
}

TEST_F(RackModuleTest, LockedWindowIgnoresTheConsoleAndReturnsToItsRack) {
    startRackModule();
    mount(3, 1);
    mount(4, 1);
    auto* w = openModule(4);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Rack Module Editor [Locked]"));
    EXPECT_EQ(w->channel(), 3);
    EXPECT_EQ(w->subId(), 4);
    const int geq = selectedGEQ();
    // Value 9 names rack index (9 - 1) / 2 = 4, so a window that followed it would visibly leave
    // index 3.
    selectGEQ(9);
    settle(w);
    EXPECT_EQ(w->channel(), 3);
    // Locking stops the window from following the console, not from being moved by its own
    // buttons.
    QTest::mouseClick(w->rackButton(5), Qt::LeftButton);
    settle(w);
    EXPECT_EQ(w->channel(), 4);
    EXPECT_EQ(selectedGEQ(), 9);
    (void)geq;
    QVariant saved;
    w->ppd_save(&saved);
    EXPECT_EQ(saved.toInt(), 4);
    // Reopened from the menu: the window server hands out sub-id 4 again.
    EXPECT_EQ(openModule(4), w);
    // Opening the same sub-id finds the existing window and brings it back from index 4 to its own
    // rack, index 3.
    EXPECT_EQ(w->channel(), 3);
}

TEST_F(RackModuleTest, TheEmbeddedEditorFollowsTheRacksMount) {
    startRackModule();
    mount(0, 1);
    mount(1, 1);
    mount(5, 3);
    auto* w = openModule(1);
    ASSERT_NE(w, nullptr);
    auto* geq = qobject_cast<GEQIEditorExtensions*>(w->embeddedEditor());
    ASSERT_NE(geq, nullptr);
    // The embedded editor is locked as well, so its channel comes from the rack window and not
    // from the console's selection.
    EXPECT_TRUE(geq->isLocked());
    EXPECT_EQ(geq->parentWidget(), w->pageFrame());
    EXPECT_EQ(geq->channel(), 0);
    // Another rack with the same mount keeps the editor.
    w->setChannel(1);
    settle(w);
    EXPECT_EQ(w->embeddedEditor(), geq);
    EXPECT_EQ(geq->channel(), 1);
    // An effect rack: the Effect Editor on unit rack - 4.
    const int swaps = w->swaps();
    w->setChannel(5);
    settle(w);
    EXPECT_EQ(w->swaps(), swaps + 1);
    auto* effect = qobject_cast<EFFECTIEditorExtensions*>(w->embeddedEditor());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->channel(), 1);
    // Nothing mounted: the editor closes.
    QPointer<QWidget> closing(effect);
    mount(5, 0);
    settle(w);
    EXPECT_EQ(w->embeddedEditor(), nullptr);
    // processEvents() does not carry out deferred deletions, so they are sent explicitly before
    // the editor is checked to be gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(closing);
}

// A locked window's embedded editor never opens the library: its LIBRARY button is disabled,
// whatever the rack holds (a 31-band equaliser, an effect).
TEST_F(RackModuleTest, TheLibraryButtonIsDisabledInALockedWindow) {
    startRackModule();
    mount(0, 1);
    mount(5, 3);
    // Accepts either of two object names, so one search serves both kinds of editor. A null window
    // or a window without an editor gives null, which the caller's assertion reports.
    const auto libraryButton = [](RackModuleEditorExtensions* w) -> QWidget* {
        QWidget* editor = w ? w->embeddedEditor() : nullptr;
        if (!editor)
            return nullptr;
        for (QWidget* b : editor->findChildren<QWidget*>())
            if (b->objectName() == QLatin1String("library") ||
                b->objectName() == QLatin1String("library_button"))
                return b;
        return nullptr;
    };
    for (int rack : {0, 5}) {
        SCOPED_TRACE(rack);
        // Sub-ids count from 1, so rack indexes 0 and 5 are opened as 1 and 6.
        RackModuleEditorExtensions* locked = openModule(rack + 1);
        ASSERT_NE(locked, nullptr);
        ASSERT_TRUE(locked->isLocked());
        QWidget* button = libraryButton(locked);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->isEnabled());
    }
}

TEST_F(RackModuleTest, AFailedOpenRetriesAfterTheNextMountChange) {
    // Without the flex 15 add-on the flex 15 editor cannot be opened.
    startRackModule();
    mount(2, 2);
    auto* w = openModule(3);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->embeddedEditor(), nullptr);
    // The mount type is recorded although no editor could be opened. The change to type 1 below
    // differs from it and leads to a new attempt, which succeeds.
    EXPECT_EQ(w->shownMountType(), 2);
    mount(2, 1);
    settle(w);
    EXPECT_NE(qobject_cast<GEQIEditorExtensions*>(w->embeddedEditor()), nullptr);
}

TEST_F(RackModuleTest, ABurstOfChangesSwapsTheEditorOnce) {
    startRackModule();
    mount(0, 1);
    auto* w = openModule(1);
    ASSERT_NE(w, nullptr);
    const int swaps = w->swaps();
    // Uses set() and not change(), because change() would deliver events between the steps and let
    // the window update in the middle of the burst. The values pass through the starting type 1
    // again and end on 2.
    for (int type : {2, 0, 2, 1, 0})
        set(elem::kRackMount, param::kRackMount::kRackMountType, 0, type);
    set(elem::kRackMount, param::kRackMount::kRackMountType, 0, 2);
    settle(w);
    // Six changes count as one swap, and it is counted even though no flex 15 editor is available
    // to open.
    EXPECT_EQ(w->swaps(), swaps + 1);
    EXPECT_EQ(w->shownMountType(), 2);
}

} // namespace
