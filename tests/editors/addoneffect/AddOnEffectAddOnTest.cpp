// The seven add-ons of the add-on effect editors: the associations they file, the sub-ids they
// accept, the unit numbers and locked titles they give.
#include "AddOnEffectFixture.h"
#include "AddOnEffectForm.h"
#include "TGP_Information.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using namespace addoneffecttest;

namespace {

// Drives the add-ons directly, without an Effect Editor around them, and checks what they
// register, which sub-ids they take and how selecting one changes an editor. makeAll creates and
// initialises the seven over the shared interface; associated then reads back what they filed, and
// form reaches the effect form behind a plain widget. A sub-id carries the unit, counted from 1,
// and for the reverb add-on the type as well. startBare has to come first, because it brings up
// the interface that initialising uses.
class AddOnEffectAddOnTest : public AddOnEffectFixture {
protected:
    // The pointers don't own the add-ons: makeAddOn records each one, and the fixture's TearDown
    // releases them.
    void makeAll() {
        reelPair = makeAddOn<ReelPair_AddOn>();
        reverb = makeAddOn<REVERB_AddOn>();
        dbx = makeAddOn<DBX_AddOn>();
        dbxs = makeAddOn<DBXS_AddOn>();
        ssComp = makeAddOn<SSComp_AddOn>();
        ssCompSingle = makeAddOn<SSCompSingle_AddOn>();
        tone9 = makeAddOn<TONE9_AddOn>();
    }
    // The id starts out null, and a null id in the result means that nothing is filed there.
    // channel counts windows from 0, position is the place in the type list.
    std::pair<QUuid, int> associated(int channel, int position) {
        QUuid id;
        int subId = 0;
        api->MAPI_getAssociatedEditor(elem::kEffect, param::kEffect::kEffectType, static_cast<short>(channel),
                                      position, id, subId);
        return {id, subId};
    }
    static AddOnEffectForm* form(QWidget* w) { return dynamic_cast<AddOnEffectForm*>(w); }

    ReelPair_AddOn* reelPair = nullptr;
    REVERB_AddOn* reverb = nullptr;
    DBX_AddOn* dbx = nullptr;
    DBXS_AddOn* dbxs = nullptr;
    SSComp_AddOn* ssComp = nullptr;
    SSCompSingle_AddOn* ssCompSingle = nullptr;
    TONE9_AddOn* tone9 = nullptr;
};

TEST_F(AddOnEffectAddOnTest, InitialisingFilesEveryWindowUnderEachTypesListPosition) {
    startBare();
    makeAll();
    for (int u = 0; u < 9; ++u) {
        EXPECT_EQ(associated(u, 53), std::make_pair(ReelPair_AddOn::classId(), u + 1)) << u;
        // The reverb add-on's sub-ids run on over three positions, nine to a type: window 4 is
        // filed as 5, 14 and 23 at positions 45, 46 and 47.
        EXPECT_EQ(associated(u, 45), std::make_pair(REVERB_AddOn::classId(), u + 1)) << u;
        EXPECT_EQ(associated(u, 46), std::make_pair(REVERB_AddOn::classId(), u + 10)) << u;
        EXPECT_EQ(associated(u, 47), std::make_pair(REVERB_AddOn::classId(), u + 19)) << u;
        EXPECT_EQ(associated(u, 48), std::make_pair(SSComp_AddOn::classId(), u + 1)) << u;
        EXPECT_EQ(associated(u, 49), std::make_pair(SSCompSingle_AddOn::classId(), u + 1)) << u;
        EXPECT_EQ(associated(u, 50), std::make_pair(DBX_AddOn::classId(), u + 1)) << u;
        EXPECT_EQ(associated(u, 51), std::make_pair(DBXS_AddOn::classId(), u + 1)) << u;
        EXPECT_EQ(associated(u, 52), std::make_pair(TONE9_AddOn::classId(), u + 1)) << u;
    }
    // 81 in all: nothing below position 45, nothing for a tenth window.
    int filed = 0;
    // Nine windows times positions 45 to 53 give 81. The loops go one window and one position
    // further, so a stray entry there would raise the count.
    for (int u = 0; u < 10; ++u)
        for (int p = 0; p < 55; ++p)
            filed += associated(u, p).first.isNull() ? 0 : 1;
    EXPECT_EQ(filed, 81);
    EXPECT_FALSE(ReelPair_AddOn::classId().isNull());
    EXPECT_NE(DBX_AddOn::classId(), DBXS_AddOn::classId());
}

TEST_F(AddOnEffectAddOnTest, WithoutAMemoryInterfaceNothingIsFiledOrSelected) {
    startBare();
    auto* a = makeAddOn<DBX_AddOn>(false);
    EXPECT_EQ(a->GP_initialize(nullptr, nullptr), kS_OK);
    for (int u = 0; u < 9; ++u)
        EXPECT_TRUE(associated(u, 50).first.isNull()) << u;
    std::unique_ptr<QWidget> w(a->GP_create(1, nullptr));
    ASSERT_TRUE(w);
    // Sub-id 3 is in range and the widget is the add-on's own, so what makes this fail is the
    // lacking interface. The unit stays 0, where a successful select would have made it 2.
    EXPECT_EQ(a->GP_selectSubId(w.get(), 3), kE_FAIL);
    EXPECT_EQ(form(w.get())->unit(), 0);
    // HALO-7 editors need an extended interface.
    auto* r = makeAddOn<REVERB_AddOn>(false);
    int code = 0;
    EXPECT_EQ(r->GP_create(1, &code), nullptr);
    EXPECT_EQ(code, kE_FAIL);
}

TEST_F(AddOnEffectAddOnTest, SubIdsInAndOutOfRange) {
    startBare();
    makeAll();
    struct Case {
        AddOnEffectAddOn* addOn;
        int subId;
        bool accepted;
        const char* objectName;
    };
    const Case cases[] = {
        {dbx, 0, false, nullptr},           {dbx, 1, true, "KNEE43"},
        {dbx, 9, true, "KNEE43"},           {dbx, 10, false, nullptr},
        {dbxs, 5, true, "KNEE43S"},         {ssComp, 2, true, "KNEE41"},
        {ssCompSingle, 9, true, "KNEE41S"}, {tone9, 4, true, "TONE9SHAPER"},
        {reelPair, 7, true, "REELPAIR"},    {reelPair, -1, false, nullptr},
        {reverb, 0, false, nullptr},        {reverb, 9, true, "HALO-7 HALL"},
        {reverb, 10, true, "HALO-7 ROOM"},  {reverb, 18, true, "HALO-7 ROOM"},
        {reverb, 19, true, "HALO-7 PLATE"}, {reverb, 27, true, "HALO-7 PLATE"},
        {reverb, 28, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.addOn->layout().kinds.front().objectName << " sub-id " << c.subId);
        int code = 1;
        TGP_Information* info = c.addOn->GP_inforamtion(c.subId, &code);
        EXPECT_EQ(info != nullptr, c.accepted);
        EXPECT_EQ(code, c.accepted ? kS_OK : kE_FAIL);
        if (info) {
            EXPECT_EQ(QUuid(info->clsid), c.addOn->layout().classId);
            // Reverb titles carry the sub-id and not the type: sub-id 10 is titled HALO-7
            // COMPOSITE - 10 while its object name is HALO-7 ROOM. The other add-ons use one name
            // for both.
            const QString title = c.addOn == reverb ? QStringLiteral("HALO-7 COMPOSITE - %1").arg(c.subId)
                                                    : QString::fromLatin1(c.objectName);
            EXPECT_EQ(*info->title, title);
            EXPECT_EQ(info->menuPath, nullptr);
            EXPECT_EQ(c.addOn->GP_releaseInformation(info), kS_OK);
        }
        code = 1;
        // The widget has no parent, so the unique_ptr has to delete it. It is not closed here, as
        // WA_DeleteOnClose would then delete it a second time.
        std::unique_ptr<QWidget> w(c.addOn->GP_create(c.subId, &code));
        EXPECT_EQ(w != nullptr, c.accepted);
        EXPECT_EQ(code, c.accepted ? kS_OK : kE_FAIL);
        if (w) {
            EXPECT_EQ(w->objectName(), QString::fromLatin1(c.objectName));
            EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
            EXPECT_EQ(c.addOn->GP_extension(w.get(), &code), dynamic_cast<IEditorExtensions*>(w.get()));
            EXPECT_EQ(code, kS_OK);
        }
    }
    EXPECT_EQ(dbx->GP_editorCount(nullptr), 9);
    EXPECT_EQ(reverb->GP_editorCount(nullptr), 27);
    int code = 1;
    EXPECT_EQ(dbx->GP_extension(nullptr, &code), nullptr);
    EXPECT_EQ(code, kE_FAIL);
    EXPECT_EQ(dbx->GP_releaseInformation(nullptr), kE_FAIL);
}

TEST_F(AddOnEffectAddOnTest, SelectingASubIdSetsTheUnitAndLocksTheTitleOnce) {
    startBare();
    makeAll();
    struct Case {
        AddOnEffectAddOn* addOn;
        int createSubId;
        int subId;
        int unit;
        int titleNumber;
    };
    // unit counts from 0 within a type, the title number from 1, and unit 8 is titled 1. Sub-id 14
    // is the fifth of the second reverb type, so unit 4 and title 5; sub-id 27 gives unit 8 and
    // title 1. The create sub-id has no part in either: a window made with 10 takes 1 and becomes
    // unit 0.
    const Case cases[] = {
        {dbx, 1, 9, 8, 1},     {dbx, 1, 1, 0, 1},     {dbxs, 3, 8, 7, 8},     {ssComp, 2, 4, 3, 4},
        {reverb, 1, 14, 4, 5}, {reverb, 5, 27, 8, 1}, {reverb, 19, 27, 8, 1}, {reverb, 10, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.addOn->layout().kinds.front().objectName << " sub-id " << c.subId);
        std::unique_ptr<QWidget> w(c.addOn->GP_create(c.createSubId, nullptr));
        ASSERT_TRUE(w);
        const QString before = w->windowTitle();
        EXPECT_EQ(c.addOn->GP_selectSubId(w.get(), c.subId), kS_OK);
        EXPECT_EQ(form(w.get())->unit(), c.unit);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("%1 [Unit %2] [Locked]").arg(before).arg(c.titleNumber));
        // A second select changes the unit and keeps the first title.
        const QString locked = w->windowTitle();
        EXPECT_EQ(c.addOn->GP_selectSubId(w.get(), 3), kS_OK);
        EXPECT_EQ(form(w.get())->unit(), 2);
        EXPECT_EQ(w->windowTitle(), locked);
    }
}

TEST_F(AddOnEffectAddOnTest, ForeignWidgetsAndBadSubIdsChangeNothing) {
    startBare();
    makeAll();
    std::unique_ptr<QWidget> knee43(dbx->GP_create(2, nullptr));
    std::unique_ptr<QWidget> hall(reverb->GP_create(2, nullptr));
    const QString title = knee43->windowTitle();
    struct Case {
        AddOnEffectAddOn* addOn;
        QWidget* widget;
        int subId;
    };
    QWidget plain;
    // Where the widget is foreign or null the sub-id is a valid one, and where the sub-id is out
    // of range the widget is the add-on's own, so each row has a single reason to fail.
    const Case cases[] = {
        {dbxs, knee43.get(), 2}, {reverb, knee43.get(), 2}, {dbx, hall.get(), 2},
        {dbx, knee43.get(), 0},  {dbx, knee43.get(), 10},   {dbx, nullptr, 2},
        {reverb, hall.get(), 0}, {reverb, &plain, 3},       {reverb, nullptr, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.addOn->GP_selectSubId(c.widget, c.subId), kE_FAIL) << c.subId;
    }
    EXPECT_EQ(form(knee43.get())->unit(), 0);
    EXPECT_EQ(knee43->windowTitle(), title);
    EXPECT_EQ(form(hall.get())->unit(), 0);
    EXPECT_FALSE(form(hall.get())->titleSet());
}

TEST_F(AddOnEffectAddOnTest, TheTitleIsLockedOnlyOnTheGuiThread) {
    startBare();
    auto* a = makeAddOn<DBX_AddOn>();
    std::unique_ptr<QWidget> w(a->GP_create(4, nullptr));
    AddOnEffectForm* f = form(w.get());
    // Joining first ends the call before the flag is read. The select below, made on the GUI
    // thread, then locks the same form, so the earlier attempt left nothing behind that blocks it.
    std::thread([f] { AddOnEffectAddOn::lockTitle(f, 4); }).join();
    EXPECT_FALSE(f->titleSet());
    EXPECT_EQ(a->GP_selectSubId(w.get(), 4), kS_OK);
    EXPECT_TRUE(f->titleSet());
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" [Unit 4] [Locked]")));
}

} // namespace
