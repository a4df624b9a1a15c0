// The editor template over a form: the effect type it learns from its name, its two notifiers, the
// close check (marshalled off the GUI thread, deferred for a hidden window until it is shown) and
// the saved unit number.
#include "AddOnEffectFixture.h"
#include "AddOnEffectForm.h"
#include "AddOnEffect_IEditorExtensions.h"

#include <gtest/gtest.h>

#include <QSignalBlocker>

#include <memory>
#include <thread>
#include <vector>

using namespace addoneffecttest;

namespace {

// Exercises what the editor template adds to a form: it learns its type on post-initialise,
// watches its unit through two notifiers and closes itself once the unit no longer holds that
// type. boundKnee43 gives the closing tests a shown editor bound to a unit; they then change the
// unit with holdType and let goneAfterEvents run the event loop, because a close takes effect
// through posted events. quietly makes such a change with the notifiers blocked, so that a test
// can call the check itself.
class AddOnEffectTemplateTest : public AddOnEffectFixture {
protected:
    // A KNEE43 editor shown on its own and bound to effect unit `unit`, which holds KNEE43.
    QWidget* boundKnee43(int unit = 1) {
        // The type goes in before the binding, as a bound editor closes when its unit holds
        // another type.
        holdType(unit, kKnee43Code);
        auto* a = makeAddOn<DBX_AddOn>();
        QWidget* w = openEditorOf(a, 2);
        w->show();
        api->MAPI_assignServer(w, unit);
        QCoreApplication::processEvents();
        return w;
    }
    static IEditorExtensions* extensions(QWidget* w) { return dynamic_cast<IEditorExtensions*>(w); }
    // Runs change with the editor's notifiers silent.
    template <class Change> static void quietly(QWidget* w, Change change) {
        // The blockers last until the function returns, so the posted notifications are delivered
        // while the notifiers are still silent. Delivered later, they could close the editor
        // before the call under test does.
        std::vector<std::unique_ptr<QSignalBlocker>> quiet;
        for (CSimpleNotifier* n : w->findChildren<CSimpleNotifier*>())
            quiet.push_back(std::make_unique<QSignalBlocker>(n));
        change();
        QCoreApplication::sendPostedEvents();
    }
    static int notifierCount(QWidget* w) { return w->findChildren<CSimpleNotifier*>().size(); }
};

TEST_F(AddOnEffectTemplateTest, PostInitialiseLearnsTheTypeAndMakesTwoUnboundNotifiersOnce) {
    startBare();
    auto* a = makeAddOn<DBXS_AddOn>();
    std::unique_ptr<QWidget> w(a->GP_create(1, nullptr));
    auto* editor = dynamic_cast<AddOnEffectForm*>(w.get());
    EXPECT_EQ(editor->memapi(), nullptr);
    EXPECT_EQ(notifierCount(w.get()), 0);
    extensions(w.get())->EX_postInitialize(api);
    EXPECT_EQ(editor->memapi(), api->MAPI_xtndInterface(nullptr));
    EXPECT_EQ(notifierCount(w.get()), 2);
    for (CSimpleNotifier* n : w->findChildren<CSimpleNotifier*>())
        EXPECT_FALSE(n->mConnected);
    // Again with the same interface: no second pair.
    extensions(w.get())->EX_postInitialize(api);
    EXPECT_EQ(notifierCount(w.get()), 2);
    // Null forgets the interface: notifications do nothing.
    extensions(w.get())->EX_postInitialize(nullptr);
    EXPECT_EQ(editor->memapi(), nullptr);
}

TEST_F(AddOnEffectTemplateTest, TheTypeIndexComesFromTheObjectName) {
    startBare();
    struct Case {
        AddOnEffectAddOn* addOn;
        int subId;
        int index;
    };
    // The reverb add-on makes three types, so the sub-id it is created with picks the object name
    // and through it the index: 1, 10 and 19 give 58, 59 and 60.
    const Case cases[] = {
        {makeAddOn<DBX_AddOn>(), 1, 54},     {makeAddOn<DBXS_AddOn>(), 1, 55},
        {makeAddOn<SSComp_AddOn>(), 1, 52},  {makeAddOn<SSCompSingle_AddOn>(), 1, 53},
        {makeAddOn<TONE9_AddOn>(), 1, 56},   {makeAddOn<ReelPair_AddOn>(), 1, 57},
        {makeAddOn<REVERB_AddOn>(), 1, 58},  {makeAddOn<REVERB_AddOn>(), 10, 59},
        {makeAddOn<REVERB_AddOn>(), 19, 60},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QWidget> w(openEditorOf(c.addOn, c.subId));
        ASSERT_TRUE(w);
        EXPECT_EQ(dynamic_cast<AddOnEffectForm*>(w.get())->effectTypeIndex(), c.index)
            << w->objectName().toStdString();
    }
}

TEST_F(AddOnEffectTemplateTest, AVisibleEditorClosesWhenItsUnitLeavesTheType) {
    startBare();
    struct Case {
        int code;
        int utility;
        bool closes;
    };
    // A matching type is not enough: KNEE43 closes with utility 0 but stays open with 1 or 7.
    const Case cases[] = {
        {kKnee43Code, 1, false}, {kKnee43sCode, 1, true}, {kKnee43Code, 0, true},
        {kKnee41Code, 2, true},  {kKnee43Code, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.code << " utility " << c.utility);
        QPointer<QWidget> w = boundKnee43();
        ASSERT_TRUE(w);
        // The editor has to outlast several event rounds first, so that a later close can be put
        // down to the change.
        ASSERT_FALSE(goneAfterEvents(w));
        holdType(1, c.code, c.utility);
        EXPECT_EQ(goneAfterEvents(w), c.closes);
        // A QPointer is null once the editor has closed, so this deletes only an editor that
        // stayed open. The unit is reset afterwards, with no editor left to react.
        delete w.data();
        holdType(1, 0, 1);
    }
}

TEST_F(AddOnEffectTemplateTest, AHiddenEditorIsCheckedOnceShown) {
    startBare();
    QPointer<QWidget> w = boundKnee43();
    w->hide();
    holdType(1, kKnee41Code);
    EXPECT_FALSE(goneAfterEvents(w));
    w->show();
    EXPECT_TRUE(goneAfterEvents(w));

    // Shown before it is bound: no check, whatever the unbound notifiers hold.
    auto* a = makeAddOn<DBX_AddOn>();
    QPointer<QWidget> fresh = openEditorOf(a, 1);
    fresh->show();
    EXPECT_FALSE(goneAfterEvents(fresh));
    delete fresh.data();
}

TEST_F(AddOnEffectTemplateTest, ACallFromAnotherThreadIsMarshalledAndNeedsItsEditor) {
    startBare();
    QPointer<QWidget> w = boundKnee43();
    // Set without notifying the editor: only the marshalled call decides.
    quietly(w, [&] { holdType(1, kKnee41Code); });
    auto* form = dynamic_cast<AddOnEffectForm*>(w.data());
    std::thread([form] { form->effectChanged(); }).join();
    // The thread has ended, but its call only posted the check, which waits for the event loop.
    // That leaves time, in the second half, to delete the editor before the check arrives.
    EXPECT_TRUE(w);
    EXPECT_TRUE(goneAfterEvents(w));

    // The editor goes before the marshalled call arrives: nothing happens.
    QPointer<QWidget> second = boundKnee43(2);
    quietly(second, [&] { holdType(2, kKnee41Code); });
    auto* secondForm = dynamic_cast<AddOnEffectForm*>(second.data());
    std::thread([secondForm] { secondForm->effectChanged(); }).join();
    delete second.data();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(second);
}

TEST_F(AddOnEffectTemplateTest, TheUnitNumberIsSavedAndLoaded) {
    startBare();
    auto* a = makeAddOn<SSComp_AddOn>();
    std::unique_ptr<QWidget> w(a->GP_create(1, nullptr));
    IEditorExtensions* x = extensions(w.get());
    const QVariant five(5);
    EXPECT_EQ(x->ppd_load(&five), kS_OK);
    QVariant saved;
    EXPECT_EQ(x->ppd_save(&saved), kS_OK);
    EXPECT_EQ(saved.userType(), QMetaType::Int);
    EXPECT_EQ(saved.toInt(), 5);
    const QVariant word(QStringLiteral("five"));
    x->ppd_load(&word);
    x->ppd_save(&saved);
    // Text that isn't a number loads as 0 and replaces the 5 loaded before.
    EXPECT_EQ(saved.toInt(), 0);
    EXPECT_EQ(x->ppd_load(nullptr), kS_OK);
    EXPECT_EQ(x->ppd_save(nullptr), kS_OK);

    EXPECT_EQ(x->EX_execute(), kE_NOTIMPL);
    EXPECT_EQ(x->EX_module(nullptr), kE_FAIL);
    IGenericEditorPluginInterface* owner = nullptr;
    EXPECT_EQ(x->EX_module(&owner), kS_OK);
    EXPECT_EQ(owner, a);
}

TEST_F(AddOnEffectTemplateTest, TheBridgeIgnoresNullAndOtherClasses) {
    startBare();
    using Editor = AddOnEffect_IEditorExtensions<AddOnEffectForm>;
    Editor::effectChanged_bridge(nullptr);
    QObject other;
    Editor::effectChanged_bridge(&other);
    Editor bare(nullptr, nullptr, "KNEE43", Qt::WA_DeleteOnClose);
    // No interface yet: the check does nothing, shown or not.
    bare.show();
    QPointer<QWidget> p(&bare);
    Editor::effectChanged_bridge(&bare);
    // Runs pending deletions, so p would be null below if the check had closed the editor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(p);
    // The editor is on the stack, so Qt must not delete it. The attribute goes before the
    // destructor runs on a window that is still shown.
    bare.setAttribute(Qt::WA_DeleteOnClose, false);
}

} // namespace
