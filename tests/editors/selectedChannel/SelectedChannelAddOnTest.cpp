// The Selected Channel add-on: its two menu entries, the windows they open, the locked view's
// saved channel and the library buttons.
#include "COnOffButton.h"
#include "CValueRangeProxy.h"
#include "ComponentTestSupport.h"
#include "SelectedChannelTestSupport.h"
#include "TGP_Information.h"
#include "libHelper.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

using componenttest::EditorSpec;
using componenttest::TestAddOn;
using selchtest::SelectedChannelFixture;

// Checks the Selected Channel add-on from its bare menu descriptions up to working windows. The
// parameterized test compares each ViewEntry row with what the add-on reports, and a plain test
// covers refused sub ids and null arguments; neither needs a running session. The
// SelectedChannelWindowTest cases start one, open the main view (sub id 1) and the locked view
// (sub id 2), and drive them through a channel notifier and button clicks. LibraryStandIn takes
// the place of the Library window and records which pages the buttons ask for.
struct ViewEntry {
    int subId;
    // Shortcut as text; empty when the view has none.
    const char* key;
    // Menu levels are separated by "[/]"; the last part is the text of the action.
    const char* path;
    int order;
    int flags;
    // Compared as a C string, so an empty text here demands an empty string from the add-on; a
    // null pointer would not match.
    const char* control;
};

class SelectedChannelEntryTest : public ::testing::TestWithParam<ViewEntry> {};

TEST_P(SelectedChannelEntryTest, DescribesTheView) {
    const ViewEntry& e = GetParam();
    selectedChannelAddOn addOn;
    // Starts at a value that is not a success code, so the 0 checked below must have been written
    // by the call.
    int result = 7;
    EXPECT_EQ(addOn.GP_editorCount(&result), 2);
    EXPECT_EQ(result, 0);
    TGP_Information* info = addOn.GP_inforamtion(e.subId, &result);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(info->clsid, QUuid(QStringLiteral("{95304B36-33F5-4803-B8D7-8DFFC9E2C22B}")));
    EXPECT_EQ(*info->title, QStringLiteral("Selected Channel"));
    // A missing shortcut turns into a null QString, which Qt treats as equal to the empty key text
    // of the second view.
    EXPECT_EQ(info->shortcut ? info->shortcut->toString() : QString(), QString::fromLatin1(e.key));
    EXPECT_EQ(*info->menuPath, QString::fromLatin1(e.path));
    EXPECT_EQ(info->menuGroup, 300);
    EXPECT_EQ(info->menuOrder, e.order);
    EXPECT_EQ(info->flags, e.flags);
    EXPECT_STREQ(info->controlName, e.control);
    EXPECT_EQ(info->controlIndex, 0);
    EXPECT_EQ(info->controlExtra, 0);
    EXPECT_EQ(addOn.GP_releaseInformation(info), 0);
}

INSTANTIATE_TEST_SUITE_P(Views, SelectedChannelEntryTest,
                         ::testing::Values(ViewEntry{1, "Ctrl+3", "&Windows[/]Selected Channel[/]Main View",
                                                     400, 0x101, "SEL_CH__"},
                                           ViewEntry{2, "", "&Windows[/]Selected Channel[/]Additional View",
                                                     401, 2, ""}));

TEST(SelectedChannelAddOnTest, OtherSubIdsAndNullWindowsAreRefused) {
    selectedChannelAddOn addOn;
    // 0 and 3 lie directly beside the valid sub ids 1 and 2; -1 and 100 are further out.
    for (int subId : {-1, 0, 3, 100}) {
        int result = 0;
        EXPECT_EQ(addOn.GP_inforamtion(subId, &result), nullptr) << subId;
        EXPECT_EQ(result, kE_FAIL) << subId;
        // Cleared again so that the failure code must come from GP_create and is not left over
        // from the call before.
        result = 0;
        EXPECT_EQ(addOn.GP_create(subId, &result), nullptr) << subId;
        EXPECT_EQ(result, kE_FAIL) << subId;
    }
    int result = 0;
    EXPECT_EQ(addOn.GP_extension(nullptr, &result), nullptr);
    EXPECT_EQ(result, kE_FAIL);
    EXPECT_EQ(addOn.GP_releaseInformation(nullptr), kE_FAIL);
}

// Adds two lookups to the fixture: one for actions anywhere in the menu bar, one for the views
// that exist.
class SelectedChannelWindowTest : public SelectedChannelFixture {
protected:
    // Searches breadth first: the entries of a menu are tested when that menu is taken from the
    // queue, then queued themselves so that their submenus are searched later. Returns null if
    // nothing matches. The optional before receives the entry directly above the match, or null
    // when the match is the first in its menu; it is left as it was when a menu bar title matches
    // or nothing does.
    QAction* menuAction(const std::function<bool(QAction*)>& match, QAction** before = nullptr) {
        QList<QAction*> pending = window->menuBar()->actions();
        while (!pending.isEmpty()) {
            QAction* action = pending.takeFirst();
            // Matters for the menu bar's own titles only, as deeper entries were already tested
            // along with their menu.
            if (match(action))
                return action;
            if (action->menu()) {
                const QList<QAction*> entries = action->menu()->actions();
                for (int i = 0; i < entries.size(); ++i)
                    if (match(entries[i])) {
                        if (before)
                            *before = i > 0 ? entries[i - 1] : nullptr;
                        return entries[i];
                    }
                pending += entries;
            }
        }
        return nullptr;
    }
    // Looks through all widgets of the application, hidden ones included, so a view left over from
    // earlier would be counted too.
    QList<selectedChannelIEditorExtensions*> views() const {
        QList<selectedChannelIEditorExtensions*> found;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* v = dynamic_cast<selectedChannelIEditorExtensions*>(w))
                found.append(v);
        return found;
    }
};

TEST_F(SelectedChannelWindowTest, MenuEntriesOpenTheMainAndTheLockedView) {
    startSelectedChannel();
    component->createUIElements(server);
    QAction* separator = nullptr;
    QAction* main = menuAction([](QAction* a) { return a->text() == QStringLiteral("Main View"); });
    // Also fetches the entry above, which has to be a separator dividing the two views in the
    // menu.
    QAction* additional =
        menuAction([](QAction* a) { return a->text() == QStringLiteral("Additional View"); }, &separator);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(additional, nullptr);
    EXPECT_EQ(main->shortcut(), QKeySequence(QStringLiteral("Ctrl+3")));
    EXPECT_TRUE(additional->shortcut().isEmpty());
    ASSERT_NE(separator, nullptr);
    EXPECT_TRUE(separator->isSeparator());

    main->trigger();
    settle();
    additional->trigger();
    settle();
    ASSERT_EQ(views().size(), 2);
    for (selectedChannelIEditorExtensions* v : views()) {
        EXPECT_EQ(v->size(), QSize(825, 615));
        // Equal minimum and maximum sizes mean that the user cannot resize the view.
        EXPECT_EQ(v->minimumSize(), v->maximumSize());
        EXPECT_EQ(v->windowTitle(), v->isLocked() ? QStringLiteral("Selected Channel [Locked]")
                                                  : QStringLiteral("Selected Channel"));
    }
}

TEST_F(SelectedChannelWindowTest, BindsChannelZeroOnceAndSavesOnlyTheLockedChannel) {
    startSelectedChannel();
    selectedChannelIEditorExtensions* main = openView(1);
    selectedChannelIEditorExtensions* locked = openView(2);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(main->memapi(), api);
    TMemProxy* eqOn = proxy(main, "eqOn");
    ASSERT_NE(eqOn, nullptr);
    EXPECT_EQ(eqOn->element, elem::kInputEQ);
    EXPECT_EQ(eqOn->channel, 0);
    // A second binding with the same interface changes nothing.
    api->MAPI_assignServer(main, 72);
    EXPECT_EQ(main->EX_postInitialize(api), 0);
    // Still on the matrix EQ chosen by the assignment to 72. Had the second call bound the view
    // afresh, it would be back at channel 0 and the input EQ.
    EXPECT_EQ(eqOn->element, elem::kMatrixEQ);

    // A marker value: the main view reports success but must leave the variant alone, since only
    // the locked view has a channel to save.
    QVariant state(QStringLiteral("untouched"));
    EXPECT_EQ(main->ppd_save(&state), 0);
    EXPECT_EQ(state, QVariant(QStringLiteral("untouched")));
    CValueRangeProxy notifier;
    notifier.disableActiveMode();
    notifier.setRange(0, 83);
    notifier.setValue(50);
    // From here the locked view takes its channel from the notifier, so saving gives 50.
    locked->setChannelNotifier(&notifier);
    EXPECT_EQ(locked->ppd_save(&state), 0);
    EXPECT_EQ(state, QVariant(50));
    const QVariant saved(12);
    EXPECT_EQ(locked->ppd_load(&saved), 0);
    EXPECT_EQ(locked->channel(), 12);
    // Taking the notifier away puts the view back on channel 0, dropping the 12 just loaded. It
    // also has to happen before the local notifier is destroyed.
    locked->setChannelNotifier(nullptr);
    EXPECT_EQ(locked->channel(), 0);
    IGenericEditorPluginInterface* module = nullptr;
    EXPECT_EQ(locked->EX_module(&module), 0);
    EXPECT_EQ(module, selChannel);
    EXPECT_EQ(locked->EX_module(nullptr), kE_FAIL);
    EXPECT_EQ(locked->EX_execute(), kE_NOTIMPL);
}

// The Library window's stand-in: its dynamics page holds the list that reads dynamicsId.
class LibraryStandIn : public TestAddOn {
public:
    // Seven specs, because the buttons tested below ask for sub ids 1 and 7.
    LibraryStandIn()
        : TestAddOn(toQUuid(NSLibraryCommon::libHelper::kLibraryClsid), std::vector<EditorSpec>(7)) {}
    // Records the request even if no widget results. Page and list are children of the new window
    // and are deleted with it. A plain QObject is enough for the list, since setting a property it
    // does not declare creates a dynamic one that the test can read back.
    QWidget* GP_create(int subId, int* result) override {
        QWidget* w = TestAddOn::GP_create(subId, result);
        opened.push_back(subId);
        if (w) {
            auto* page = new QObject(w);
            page->setObjectName(QStringLiteral("page_Dynamics"));
            list = new QObject(page);
            list->setObjectName(QStringLiteral("Library list window"));
        }
        return w;
    }
    std::vector<int> opened;
    // Turns null when the window holding the list is deleted, so a test can tell a live list from
    // a stale one.
    QPointer<QObject> list;
};

TEST_F(SelectedChannelWindowTest, LibraryButtonsOpenTheLibraryPageOfTheChannelsKind) {
    auto* library = new LibraryStandIn;
    startSelectedChannel({library});
    selectedChannelIEditorExtensions* w = openView(1);
    ASSERT_NE(w, nullptr);
    w->show();
    settle();

    // Both buttons open the same page, sub id 1; only the dynamicsId left on the list tells gate
    // (0) from compressor (1).
    struct DynamicsCase {
        COnOffButton* button;
        int id;
    };
    for (const DynamicsCase& c :
         {DynamicsCase{w->gateLibraryButton, 0}, DynamicsCase{w->compLibraryButton, 1}}) {
        click(c.button);
        settle();
        // Stops the test here if nothing was opened, as back() on an empty vector is undefined.
        ASSERT_FALSE(library->opened.empty());
        EXPECT_EQ(library->opened.back(), 1);
        ASSERT_FALSE(library->list.isNull());
        EXPECT_EQ(library->list->property("dynamicsId"), QVariant(c.id));
    }

    CValueRangeProxy notifier;
    notifier.disableActiveMode();
    notifier.setRange(0, 83);
    w->setChannelNotifier(&notifier);
    struct KindCase {
        int channel;
        int channelLibrary;
        int eqLibrary;
    };
    // The kinds change between channels 55 and 56: up to 55 the channel and EQ libraries are 6 and
    // 2, from 56 on they are 7 and 3. The cases take both sides of that edge and a value further
    // out each way.
    for (const KindCase& c :
         {KindCase{0, 6, 2}, KindCase{55, 6, 2}, KindCase{56, 7, 3}, KindCase{82, 7, 3}}) {
        notifier.setValue(c.channel);
        // Emitted by hand so that each helper settles its kind for the current channel without a
        // window being opened.
        emit w->chLibHelper()->aboutToShowPage(w->chLibHelper());
        emit w->eqLibHelper()->aboutToShowPage(w->eqLibHelper());
        EXPECT_EQ(w->chLibHelper()->kind(), c.channelLibrary) << c.channel;
        EXPECT_EQ(w->eqLibHelper()->kind(), c.eqLibrary) << c.channel;
    }
    click(w->csLibraryButton);
    settle();
    // Channel 82 is still set from the last case, so the page opened is 7, matching its channel
    // library kind; a channel below 56 would call for 6.
    EXPECT_EQ(library->opened.back(), 7);
    // The notifier is a local variable, so the view must let go of it before the test body ends.
    w->setChannelNotifier(nullptr);
}

} // namespace
