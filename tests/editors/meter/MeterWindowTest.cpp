// The Meter window: both menu entries lead to one window with the chosen page in front, pages are
// made when first shown, and the page in front is saved.
#include "CDWTabWidget.h"
#include "MeterTestSupport.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

using metertest::kInputSubId;
using metertest::kOutputSubId;
using metertest::MeterFixture;

// Drives the Meter window from outside, by menu entries, tab changes, saved state and the add-on's
// GP_selectSubId, and checks which page is in front afterwards. Sub-ids count from 1 while pages
// count from 0, so sub-id 2 is page 1, the output page. A page change is deferred, so each test
// settles before it asks for the front page.
class MeterWindowTest : public MeterFixture {
protected:
    // The menu bar's entry that matches, in its submenus too.
    QAction* menuAction(const std::function<bool(QAction*)>& match) {
        // Works through the entries breadth first: submenu entries join the end of the list, so
        // the whole menu bar is looked at before anything nested. Null means that no entry
        // matched.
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
    // Looks through all the program's widgets, hidden ones included, so a second Meter window
    // would be counted wherever it was.
    QList<MeterIEditorExtensions*> meterWindows() const {
        QList<MeterIEditorExtensions*> found;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* m = dynamic_cast<MeterIEditorExtensions*>(w))
                found.append(m);
        return found;
    }
};

TEST_F(MeterWindowTest, BothMenuEntriesLeadToOneWindowWithTheirPageInFront) {
    startMeter();
    // The menu bar as the program builds it from the add-ons' descriptions.
    component->createUIElements(server);
    // The input entry is found by its key and the output entry by its text, as the latter has no
    // shortcut to look for.
    QAction* input =
        menuAction([](QAction* a) { return a->shortcut() == QKeySequence(QStringLiteral("Ctrl+7")); });
    QAction* output = menuAction([](QAction* a) { return a->text() == QStringLiteral("Output Meter"); });
    ASSERT_NE(input, nullptr);
    ASSERT_NE(output, nullptr);
    EXPECT_TRUE(output->shortcut().isEmpty());

    output->trigger();
    settle();
    ASSERT_EQ(meterWindows().size(), 1);
    MeterIEditorExtensions* w = meterWindows().first();
    EXPECT_EQ(w->size(), QSize(1000, 602));
    // Equal limits mean that the user cannot resize the window.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Meter"));
    EXPECT_EQ(w->tabWidget()->titleString(), QStringLiteral("INPUT METER;OUTPUT METER"));
    EXPECT_EQ(front(w), 1);
    ASSERT_NE(outputPage(w), nullptr);
    EXPECT_TRUE(outputPage(w)->isVisible());
    // The stack showed its first page when it was added: both pages exist, the input page first.
    EXPECT_TRUE(w->pageCreated(0));
    EXPECT_TRUE(w->pageCreated(1));

    input->trigger();
    settle();
    // Still one window, and w now shows the other page: the entry reused the window and did not
    // replace it.
    EXPECT_EQ(meterWindows().size(), 1);
    EXPECT_EQ(front(w), 0);
    output->trigger();
    settle();
    EXPECT_EQ(meterWindows().size(), 1);
    EXPECT_EQ(front(w), 1);
}

TEST_F(MeterWindowTest, TheOutputPageIsMadeWhenFirstShown) {
    startMeter();
    MeterIEditorExtensions* w = openMeter(kInputSubId);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(front(w), 0);
    EXPECT_TRUE(w->pageCreated(0));
    // Opening on the input page leaves the output page unmade, whereas opening on the output page
    // makes both.
    EXPECT_FALSE(w->pageCreated(1));
    ASSERT_NE(inputPage(w), nullptr);
    EXPECT_EQ(inputPage(w)->objectName(), QStringLiteral("InputMeter"));
    EXPECT_EQ(inputPage(w)->memapi(), api);

    w->tabWidget()->changeTab(1);
    settle();
    EXPECT_TRUE(w->pageCreated(1));
    ASSERT_NE(outputPage(w), nullptr);
    EXPECT_EQ(outputPage(w)->objectName(), QStringLiteral("OutputMeter"));
    EXPECT_EQ(outputPage(w)->memapi(), api);
    EXPECT_EQ(front(w), 1);
}

TEST_F(MeterWindowTest, ThePageInFrontIsSavedAndLoaded) {
    startMeter();
    MeterIEditorExtensions* w = openMeter(kOutputSubId);
    ASSERT_NE(w, nullptr);
    QVariant state;
    ASSERT_EQ(w->ppd_save(&state), 0);
    // The saved state is the index of the page in front, here 1 for the output page.
    EXPECT_EQ(state, QVariant(1));
    EXPECT_EQ(w->ppd_save(nullptr), kE_FAIL);

    const QVariant first(0);
    EXPECT_EQ(w->ppd_load(&first), 0);
    // ppd_load reports success at once, but the front page is read only after the deferred change
    // has had its turn.
    settle();
    EXPECT_EQ(front(w), 0);
    ASSERT_EQ(w->ppd_save(&state), 0);
    EXPECT_EQ(state, QVariant(0));

    // Nothing applied: refused, the page in front unchanged.
    const QVariant missing(2);
    EXPECT_EQ(w->ppd_load(&missing), kE_FAIL);
    EXPECT_EQ(w->ppd_load(nullptr), kE_FAIL);
    settle();
    EXPECT_EQ(front(w), 0);
}

TEST_F(MeterWindowTest, SelectingAPageTheWindowLacksChangesNothing) {
    startMeter();
    MeterIEditorExtensions* w = openMeter(kOutputSubId);
    ASSERT_NE(w, nullptr);
    // The local variable hides the fixture's template of the same name, so this-> is needed to
    // reach it.
    MeterAddOn* addOn = this->addOn<MeterAddOn>(QStringLiteral("MeterAddOn"));
    ASSERT_NE(addOn, nullptr);
    for (int subId : {0, 3, -5}) {
        // An unknown sub-id still returns 0 for a Meter window; only the page stays as it was.
        // kE_FAIL is kept for a widget of another kind, as with other below.
        EXPECT_EQ(addOn->GP_selectSubId(w, subId), 0) << subId;
        settle();
        EXPECT_EQ(front(w), 1) << subId;
    }
    EXPECT_EQ(addOn->GP_selectSubId(w, kInputSubId), 0);
    settle();
    EXPECT_EQ(front(w), 0);
    QWidget other;
    EXPECT_EQ(addOn->GP_selectSubId(&other, kInputSubId), kE_FAIL);

    IGenericEditorPluginInterface* module = nullptr;
    EXPECT_EQ(w->EX_module(&module), 0);
    EXPECT_EQ(module, addOn);
    EXPECT_EQ(w->EX_module(nullptr), kE_FAIL);
    EXPECT_EQ(w->EX_execute(), kE_NOTIMPL);
    EXPECT_EQ(w->memapi(), api);
}

} // namespace
