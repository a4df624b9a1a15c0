// The Group/Link window: three menu entries lead to one window with the entry's page in front, the
// DCA page made first; pages are made when first shown, and the page in front is saved.
#include "AddOnClassId.h"
#include "ComponentTestSupport.h"
#include "GroupLinkFixture.h"
#include "TGP_Information.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

using grouplinktest::GroupLinkFixture;
using grouplinktest::kDcaSubId;
using grouplinktest::kLinkSubId;
using grouplinktest::kMuteSubId;

constexpr int kGroupLinkRefused = kE_FAIL;

// Windows and pages are counted over the whole application rather than through the server, so a
// duplicate or a leftover is found even when it is hidden.
class GroupLinkWindowTest : public GroupLinkFixture {
protected:
    // Searches breadth first: submenu entries join the end of the queue, so an entry nearer the
    // menu bar wins over a deeper match. Gives null when nothing matches.
    QAction* menuAction(const std::function<bool(QAction*)>& match) {
        QList<QAction*> pending = window->menuBar()->actions();
        while (!pending.isEmpty()) {
            QAction* action = pending.takeFirst();
            if (match(action))
                return action;
            if (action->menu())
                pending += action->menu()->actions();
        }
        return nullptr;
    }
    static QList<DcaMuteIEditorExtensions*> groupLinkWindows() {
        QList<DcaMuteIEditorExtensions*> found;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* g = dynamic_cast<DcaMuteIEditorExtensions*>(w))
                found.append(g);
        return found;
    }
    template <class Page> static int count() {
        int n = 0;
        for (QWidget* w : QApplication::allWidgets())
            n += dynamic_cast<Page*>(w) != nullptr;
        return n;
    }
};

TEST_F(GroupLinkWindowTest, MenuEntriesLeadToOneWindowThatOpensTheDcaPageFirst) {
    startGroupLink();
    // The menu entries must be built before menuAction() can find them.
    component->createUIElements(server);
    // This entry is found by its shortcut and its text is checked afterwards, which ties the two
    // together.
    QAction* dca =
        menuAction([](QAction* a) { return a->shortcut() == QKeySequence(QStringLiteral("Ctrl+8")); });
    QAction* mute = menuAction([](QAction* a) { return a->text() == QStringLiteral("Mute Group"); });
    QAction* link = menuAction([](QAction* a) { return a->text() == QStringLiteral("Channel Link"); });
    ASSERT_NE(dca, nullptr);
    ASSERT_NE(mute, nullptr);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(dca->text(), QStringLiteral("DCA Group"));
    EXPECT_TRUE(link->shortcut().isEmpty());

    link->trigger();
    settle();
    ASSERT_EQ(groupLinkWindows().size(), 1);
    DcaMuteIEditorExtensions* w = groupLinkWindows().first();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Group/Link"));
    EXPECT_EQ(w->tabWidget()->titleString(),
              QStringLiteral("DCA GROUP ASSIGN;MUTE GROUP ASSIGN;CHANNEL LINK"));
    // Minimum and maximum height are equal, so only the width can change, from 780 to 1320.
    EXPECT_EQ(w->minimumSize(), QSize(780, 600));
    EXPECT_EQ(w->maximumSize(), QSize(1320, 600));
    EXPECT_EQ(front(w), 2);
    // Opening through Channel Link makes two pages: the DCA page, which is made in any case, and
    // page 2, which is shown. The mute page waits until its own entry is used.
    EXPECT_TRUE(w->pageCreated(0));
    EXPECT_FALSE(w->pageCreated(1));
    EXPECT_TRUE(w->pageCreated(2));
    ASSERT_NE(page<ChannelLinkIEditorExtensions>(w, 2), nullptr);
    EXPECT_TRUE(page<ChannelLinkIEditorExtensions>(w, 2)->isVisible());
    // The DCA page has its memory interface although it has not been in front yet.
    EXPECT_EQ(page<DCAIEditorExtensions>(w, 0)->memapi(), api);

    mute->trigger();
    settle();
    // The second entry must bring page 1 to the front of the existing window, not open another.
    EXPECT_EQ(groupLinkWindows().size(), 1);
    EXPECT_EQ(front(w), 1);
    EXPECT_TRUE(w->pageCreated(1));
    dca->trigger();
    settle();
    EXPECT_EQ(front(w), 0);
    // Each page once, however often it is shown.
    link->trigger();
    settle();
    EXPECT_EQ(count<ChannelLinkIEditorExtensions>(), 1);
    EXPECT_EQ(count<DCAIEditorExtensions>(), 1);
}

TEST_F(GroupLinkWindowTest, TheDescriptionsNameTheEntriesAndRefuseOtherSubIds) {
    startGroupLink();
    auto* addOn = this->addOn<DcaMuteAddOn>(QStringLiteral("DcaMuteAddOn"));
    ASSERT_NE(addOn, nullptr);
    // Starts at -1, so the 0 expected below has to be written by the call.
    int code = -1;
    EXPECT_EQ(addOn->GP_editorCount(&code), 3);
    EXPECT_EQ(code, 0);
    const char* const names[] = {"DCA Group", "Mute Group", "Channel Link"};
    for (int subId = 1; subId <= 3; ++subId) {
        TGP_Information* info = addOn->GP_inforamtion(subId, &code);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(code, 0);
        const QString name = QString::fromLatin1(names[subId - 1]);
        EXPECT_EQ(*info->title, QStringLiteral("DCA/Mute Group -") + name);
        EXPECT_EQ(*info->menuPath, QStringLiteral("&Windows[/]Group/Link[/]") + name);
        EXPECT_EQ(info->menuGroup, 300);
        // The three entries get 901, 902 and 903, which keeps them in sub id order.
        EXPECT_EQ(info->menuOrder, 900 + subId);
        EXPECT_EQ(info->flags, 1);
        // The instance sub id is 1 for all three entries, while controlIndex runs from 0 to 2 and
        // tells them apart.
        EXPECT_EQ(info->instanceSubId, 1);
        EXPECT_STREQ(info->controlName, "GR_LINK_");
        EXPECT_EQ(info->controlIndex, subId - 1);
        EXPECT_EQ(info->actionData, -1);
        EXPECT_EQ(info->shortcut != nullptr, subId == 1);
        // Each description obtained is handed back to the add-on that made it.
        EXPECT_EQ(addOn->GP_releaseInformation(info), 0);
    }
    // 0 and 4 lie just outside the valid range of 1 to 3. Both calls must return null and also set
    // the code.
    for (int subId : {0, 4}) {
        EXPECT_EQ(addOn->GP_inforamtion(subId, &code), nullptr);
        EXPECT_EQ(code, kGroupLinkRefused);
        EXPECT_EQ(addOn->GP_create(subId, &code), nullptr);
        EXPECT_EQ(code, kGroupLinkRefused);
    }
    QWidget other;
    // A plain widget is not a Group/Link window, so it is refused just as null is.
    EXPECT_EQ(addOn->GP_selectSubId(&other, kMuteSubId), kGroupLinkRefused);
    EXPECT_EQ(addOn->GP_selectSubId(nullptr, kMuteSubId), kGroupLinkRefused);
    EXPECT_EQ(addOn->GP_releaseInformation(nullptr), kGroupLinkRefused);
}

TEST_F(GroupLinkWindowTest, ThePageInFrontIsSavedAndOnlyATabOfTheWindowIsRestored) {
    startGroupLink();
    DcaMuteIEditorExtensions* w = openGroupLink(kMuteSubId);
    ASSERT_NE(w, nullptr);
    QVariant state;
    ASSERT_EQ(w->ppd_save(&state), 0);
    // The saved value is the page index, not the sub id: the window opened with sub id 2 saves 1.
    EXPECT_EQ(state, QVariant(1));
    EXPECT_EQ(w->ppd_save(nullptr), kGroupLinkRefused);

    const QVariant link(2);
    EXPECT_EQ(w->ppd_load(&link), 0);
    settle();
    EXPECT_EQ(front(w), 2);
    EXPECT_TRUE(w->pageCreated(2));

    // A stored value that names no tab opens nothing and leaves the page in front.
    DcaMuteIEditorExtensions* fresh = w;
    // The valid indexes are 0 to 2, so 3 and -1 lie just outside. The text converts to 0 with a
    // failed status, so a load that ignored the status would bring up page 0 instead of leaving
    // page 2 in front.
    const QVariant refused[] = {QVariant(3), QVariant(-1), QVariant(QStringLiteral("abc"))};
    for (const QVariant& bad : refused) {
        EXPECT_EQ(fresh->ppd_load(&bad), kGroupLinkRefused) << bad.toString().toStdString();
        settle();
        EXPECT_EQ(front(fresh), 2);
    }
    EXPECT_EQ(w->ppd_load(nullptr), kGroupLinkRefused);

    IGenericEditorPluginInterface* module = nullptr;
    EXPECT_EQ(w->EX_module(&module), 0);
    EXPECT_EQ(module, addOn<DcaMuteAddOn>(QStringLiteral("DcaMuteAddOn")));
    EXPECT_EQ(w->EX_execute(), kE_NOTIMPL);
}

TEST_F(GroupLinkWindowTest, ARequestForAClosedWindowIsDropped) {
    startGroupLink();
    DcaMuteIEditorExtensions* w = openGroupLink(kDcaSubId);
    ASSERT_NE(w, nullptr);
    // The request is only posted here. There is no settle() before the close, so it is still
    // pending when the window goes.
    w->showPage(2);
    server->CS_closeEditor(nullptr);
    // Destroys the window now; settle() then gives any leftover request its chance to run, and it
    // must neither reach the dead window nor make a page.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
    EXPECT_TRUE(groupLinkWindows().isEmpty());
    EXPECT_EQ(count<ChannelLinkIEditorExtensions>(), 0);
}

// Stands in for the mute page's add-on: its first page refuses to open, later ones open.
class RefusingFirstPageAddOn : public componenttest::TestAddOn {
public:
    RefusingFirstPageAddOn()
        : TestAddOn(NS_AddOnClassId::classIdOf("MuteAddOn"), {componenttest::EditorSpec{}}) {}
    QWidget* GP_create(int subId, int* result) override {
        // Only the first call is refused. The counter then stays at 1, and later calls go to the
        // base class, which makes a TestEditor.
        if (refused == 0) {
            ++refused;
            if (result)
                *result = kGroupLinkRefused;
            return nullptr;
        }
        return TestAddOn::GP_create(subId, result);
    }
    int refused = 0;
};

TEST_F(GroupLinkWindowTest, APageThatCannotBeOpenedLeavesItsTabEmptyAndIsAskedForAgain) {
    auto* standIn = new RefusingFirstPageAddOn;
    startGroupLink(grouplinktest::kModel48, {QStringLiteral("DCAAddOn"), QStringLiteral("ChannelLinkAddOn")},
                   {standIn});
    DcaMuteIEditorExtensions* w = openGroupLink(kDcaSubId);
    ASSERT_NE(w, nullptr);
    // Carried out at once: the tab switches, the page stays empty.
    w->showPage(-2);
    EXPECT_EQ(standIn->refused, 1);
    // The argument -2 selects page 1. The tab changes even though its page could not be made.
    EXPECT_EQ(front(w), 1);
    EXPECT_FALSE(w->pageCreated(1));
    // The failed attempt must leave no child behind, or the container would no longer count as
    // empty.
    EXPECT_TRUE(w->pageContainer(1)->findChildren<QWidget*>().isEmpty());
    // The switch posted a request of its own, which tries again.
    settle();
    EXPECT_EQ(front(w), 1);
    // The refusal was not remembered as final: the page still counted as not created, so the
    // posted request asked the add-on again and got an editor.
    EXPECT_TRUE(w->pageCreated(1));
    EXPECT_NE(w->pageContainer(1)->findChild<componenttest::TestEditor*>(), nullptr);
}

} // namespace
