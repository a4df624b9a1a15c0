// The Effect Editor add-on and the unit a window shows: descriptions, sub-ids, locked windows, the
// saved unit, the channel property, the coalesced refresh and the rack mount watch.
#include "EffectWindowFixture.h"
#include "QtTestApp.h"
#include "TGP_Information.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using effecttest::EffectWindowFixture;

// Checks what the Effect Editor add-on tells the window server and how a window picks the effect
// unit it shows. The first two tests use a bare EFFECTAddOn; the later ones run it inside the
// program through the fixture. A unit arrives as the channel property, as a saved QVariant or, for
// the window of sub-id 9, as a console selection. An accepted unit is pending until a delayed
// refresh binds the controls to it, so the tests wait for that refresh before they look at a
// control or at the refresh count.
TEST(EffectAddOnTest, NineDescriptionsWithoutMenu) {
    EFFECTAddOn addOn;
    // Starts at 7 so that the 0 checked below has to be written by the call.
    int result = 7;
    EXPECT_EQ(addOn.GP_editorCount(&result), 9);
    EXPECT_EQ(result, 0);
    // The window server may set bits above the sub-id.
    for (int subId : {1, 5, 9, 0x4000 | 3}) {
        TGP_Information* info = addOn.GP_inforamtion(subId, &result);
        ASSERT_NE(info, nullptr) << subId;
        EXPECT_EQ(result, 0);
        EXPECT_EQ(info->clsid, QUuid(QStringLiteral("{BDCCE7BE-08B7-4E95-A5B7-A2965BC8F3DD}")));
        // The mask drops the server's extra bits: 0x4000 | 3 has to give the title that ends in 3.
        EXPECT_EQ(*info->title, QStringLiteral("Effect Editor - %1").arg(subId & 0x3FFF));
        EXPECT_EQ(info->menuPath, nullptr);
        EXPECT_EQ(info->shortcut, nullptr);
        EXPECT_EQ(info->menuGroup, 2900);
        EXPECT_EQ(info->menuOrder, 2900);
        EXPECT_EQ(info->flags, 1);
        EXPECT_EQ(addOn.GP_releaseInformation(info), 0);
    }
    // One below and one above the range 1 to 9, and -1, whose low 14 bits are 16383 and so stay
    // out of range even after masking.
    for (int subId : {0, 10, -1}) {
        EXPECT_EQ(addOn.GP_inforamtion(subId, &result), nullptr) << subId;
        EXPECT_EQ(result, kE_FAIL);
        EXPECT_EQ(addOn.GP_create(subId, &result), nullptr) << subId;
        EXPECT_EQ(result, kE_FAIL);
    }
    EXPECT_EQ(addOn.GP_releaseInformation(nullptr), kE_FAIL);
    EXPECT_EQ(addOn.GP_uiEvent(0), kE_NOTIMPL);
}

TEST(EffectAddOnTest, LockedWindowsNeedBothPointersTheFollowingOneDoesNot) {
    // Qt needs its application object before a widget can be created.
    testApp();
    EFFECTAddOn addOn;
    int result = 0;
    EXPECT_EQ(addOn.GP_create(3, &result), nullptr);
    EXPECT_EQ(result, kE_FAIL);
    EXPECT_EQ(addOn.GP_initialize(nullptr, nullptr), kE_FAIL);
    QWidget* following = addOn.GP_create(9, &result);
    ASSERT_NE(following, nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(following->windowTitle(), QStringLiteral("Effect Editor"));
    EXPECT_TRUE(following->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(following->size(), QSize(835, 467));
    // Sub-id 9 is not a locked window's sub-id.
    EXPECT_EQ(addOn.GP_selectSubId(following, 9), kE_FAIL);
    // A refused selection must leave the window's sub-id as it was.
    EXPECT_EQ(static_cast<EFFECT*>(following)->subId(), 9);
    EXPECT_EQ(addOn.GP_selectSubId(nullptr, 2), kE_FAIL);
    IGenericEditorPluginInterface* module = nullptr;
    auto* extensions = addOn.GP_extension(following, &result);
    ASSERT_NE(extensions, nullptr);
    EXPECT_EQ(extensions->EX_module(&module), 0);
    EXPECT_EQ(module, &addOn);
    EXPECT_EQ(extensions->EX_module(nullptr), kE_FAIL);
    EXPECT_EQ(extensions->EX_execute(), kE_NOTIMPL);
    // The window is not closed here, so its delete-on-close flag does not act and the test deletes
    // it while the add-on still exists.
    delete following;
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class EffectUnitTest : public EffectWindowFixture {};

TEST_F(EffectUnitTest, LockedWindowSavesItsUnitTheFollowingOneNothing) {
    startEffect();
    auto* locked = openEffect(2, 2);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->windowTitle(), QStringLiteral("Effect Editor [Locked]"));
    EXPECT_EQ(locked->subId(), 2);
    EXPECT_FALSE(locked->form().library_button->isEnabled());
    QVariant saved;
    EXPECT_EQ(locked->ppd_save(&saved), 0);
    // The stored type matters as much as the number, because ppd_load turns away a string or a
    // double even when it would convert to a unit.
    EXPECT_EQ(saved.userType(), static_cast<int>(QMetaType::Int));
    EXPECT_EQ(saved.toInt(), 2);

    auto* following = openEffect(9);
    ASSERT_NE(following, nullptr);
    EXPECT_EQ(following->windowTitle(), QStringLiteral("Effect Editor"));
    EXPECT_TRUE(following->form().library_button->isEnabled());
    // Saving returns 0 here too, so the QVariant that is still invalid is what shows that nothing
    // was stored.
    QVariant untouched;
    EXPECT_EQ(following->ppd_save(&untouched), 0);
    EXPECT_FALSE(untouched.isValid());
}

TEST_F(EffectUnitTest, TheFollowingWindowsLibraryButtonOpensTheEffectLibrary) {
    // A stand-in for the Library window under its class identifier.
    auto* library =
        new componenttest::TestAddOn(QUuid(QStringLiteral("{2180E9EA-0D61-4604-BE33-6FCC71E6F521}")),
                                     std::vector<componenttest::EditorSpec>(7));
    // The options are built by hand because startEffect would file its own stub as the extra
    // add-on and leave the library out.
    Options options;
    options.addOns = QStringList{QStringLiteral("MasterAddOn"), QStringLiteral("EFFECTAddOn")};
    options.extra = {library};
    start(options);
    auto* following = openEffect(9);
    ASSERT_NE(following, nullptr);
    QTest::mouseClick(following->form().library_button, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(library->created, 1);
    QWidget* opened = nullptr;
    EXPECT_EQ(server->CS_isEditorOpened(library->clsid(), 4, &opened), 0);
    EXPECT_NE(opened, nullptr);
}

TEST_F(EffectUnitTest, LoadingTakesOnlyAnIntegerUnit) {
    startEffect();
    auto* w = openEffect(3, 1);
    ASSERT_NE(w, nullptr);
    // 7 and -1 lie outside the units 0 to 3, "2" and 2.0 would convert to 2 but have the wrong
    // type, and the last value is invalid. ppd_load returns 0 for them as well, so the unit that
    // stays 1 is the real check.
    const QVariant loads[] = {QVariant(7), QVariant(-1), QVariant(QStringLiteral("2")), QVariant(2.0),
                              QVariant()};
    for (const QVariant& v : loads) {
        EXPECT_EQ(w->ppd_load(&v), 0);
        EXPECT_EQ(w->channel(), 1) << v.toString().toStdString();
    }
    const QVariant two(2);
    const int before = w->refreshCount();
    EXPECT_EQ(w->ppd_load(&two), 0);
    EXPECT_EQ(w->channel(), 2);
    ASSERT_TRUE(waitForRefresh(w));
    EXPECT_EQ(w->refreshCount(), before + 1);
    // The refresh shows unit 2: the bypass switch is bound to it.
    auto* bypass = w->form().bypass;
    EXPECT_EQ(bypass->channel, 2);
}

TEST_F(EffectUnitTest, TheSameUnitRefreshesOnceOthersNever) {
    startEffect();
    auto* w = openEffect(1, 0);
    ASSERT_NE(w, nullptr);
    const int before = w->refreshCount();
    w->setProperty("channel", 3);
    w->setProperty("channel", 3);
    EXPECT_TRUE(waitForRefresh(w));
    // Longer than the 100 ms refresh delay, so a second refresh would have been counted by now.
    QTest::qWait(150);
    EXPECT_EQ(w->refreshCount(), before + 1);
    EXPECT_EQ(w->property("channel").toInt(), 3);
    for (int bad : {4, -1}) {
        w->setProperty("channel", bad);
        // A unit outside 0 to 3 is turned away before it becomes pending, so no refresh is started
        // for it.
        EXPECT_EQ(w->pendingUnitChanges(), 0) << bad;
        EXPECT_EQ(w->channel(), 3);
    }
    EXPECT_EQ(w->refreshCount(), before + 1);
}

TEST_F(EffectUnitTest, ConsoleSelectionsWithinTheDelayRefreshOnceForTheLast) {
    startEffect();
    auto* w = openEffect(9);
    ASSERT_NE(w, nullptr);
    const int before = w->refreshCount();
    for (int unit : {1, 2, 3})
        set(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEff, 0, unit);
    // waitForRefresh returns at once when nothing is pending, so queued events get their turn
    // first.
    QCoreApplication::processEvents();
    EXPECT_TRUE(waitForRefresh(w));
    QTest::qWait(150);
    // Three selections give one refresh, and it shows the unit held when it runs: 3, not the 1
    // that started the delay.
    EXPECT_EQ(w->refreshCount(), before + 1);
    EXPECT_EQ(w->channel(), 3);
    EXPECT_EQ(w->form().bypass->channel, 3);
}

TEST_F(EffectUnitTest, ALockedWindowNeverFollowsTheConsole) {
    startEffect();
    auto* w = openEffect(4, 1);
    ASSERT_NE(w, nullptr);
    set(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEff, 0, 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->channel(), 1);
}

TEST_F(EffectUnitTest, ARackMountChangeOfTheUnitClosesPatchQuestions) {
    startEffect();
    auto* w = openEffect(1, 0);
    ASSERT_NE(w, nullptr);
    QSignalSpy closes(w, &EFFECT::closePatchConfirmDialog);
    // Reads the mount type and writes a different value, so that a call is a real change and not a
    // repeat of the held value.
    auto toggle = [this](int rack) {
        const int mount = get(elem::kRackMount, param::kRackMount::kRackMountType, static_cast<short>(rack));
        set(elem::kRackMount, param::kRackMount::kRackMountType, static_cast<short>(rack),
            mount == 0 ? 1 : 0);
    };
    // The rack of unit 0 is rack 4 counted from 0; another rack's change is not its concern.
    toggle(5);
    toggle(4);
    EXPECT_TRUE(editorstest::waitUntil([&] { return closes.count() >= 1; }, 3000));
    // Leaves time for a second signal, so the count of 1 also shows that rack 5 sent none.
    QTest::qWait(50);
    EXPECT_EQ(closes.count(), 1);
    // A unit loaded from a saved state is watched as well, and only its own rack.
    const QVariant two(2);
    w->ppd_load(&two);
    // Drops what was emitted up to here. Unit 2 sits in rack 2 + 4 = 6, so of the two toggles that
    // follow the one of rack 4, the former unit's, must not count.
    closes.clear();
    toggle(4);
    toggle(6);
    EXPECT_TRUE(editorstest::waitUntil([&] { return closes.count() >= 1; }, 3000));
    QTest::qWait(50);
    EXPECT_EQ(closes.count(), 1);
}

} // namespace
