// The 31-band equaliser add-on and the rack a window shows: descriptions, sub-ids, locked windows,
// the saved rack and the channel property.
#include "COnOffButton.h"
#include "GEQWindowFixture.h"
#include "LinkingIEditorExtensions.h"
#include "QtTestApp.h"
#include "TGP_Information.h"

#include <gtest/gtest.h>

namespace {

using geqtest::GEQWindowFixture;

// The descriptions come straight from the add-on, so this test needs no window and no application
// object. Each accepted sub-id gets a description that must be handed back through
// GP_releaseInformation, while a refused one gives null and kE_FAIL.
TEST(GEQAddOnTest, TenDescriptionsWithoutMenu) {
    GEQAddOn addOn;
    // Starts at a value that is neither success nor failure, so the 0 below proves that the call
    // wrote it.
    int result = 7;
    EXPECT_EQ(addOn.GP_editorCount(&result), 10);
    EXPECT_EQ(result, 0);
    // The last sub-id carries a bit above the mask: 0x4003 & 0x3FFF is 3, so it must be described
    // exactly as window 3, with the title "GEQ Editor - 3" and flags 1.
    for (int subId : {1, 8, 9, 10, 0x4000 | 3}) {
        TGP_Information* info = addOn.GP_inforamtion(subId, &result);
        ASSERT_NE(info, nullptr) << subId;
        EXPECT_EQ(result, 0);
        EXPECT_EQ(info->clsid, QUuid(QStringLiteral("{0C7E9F91-94A8-4EE9-A1F8-934524DF27D8}")));
        const int id = subId & 0x3FFF;
        EXPECT_EQ(*info->title,
                  id == 10 ? QStringLiteral("GEQ LINKING") : QStringLiteral("GEQ Editor - %1").arg(id));
        EXPECT_EQ(info->menuPath, nullptr);
        EXPECT_EQ(info->shortcut, nullptr);
        EXPECT_EQ(info->menuGroup, 2900);
        EXPECT_EQ(info->menuOrder, 2900);
        EXPECT_EQ(info->flags, id == 10 ? 0x29 : 1);
        EXPECT_EQ(addOn.GP_releaseInformation(info), 0);
    }
    // 0 and 11 are the nearest sub-ids on either side of the accepted 1 to 10. Both describing and
    // creating must refuse them.
    for (int subId : {0, 11, -1}) {
        EXPECT_EQ(addOn.GP_inforamtion(subId, &result), nullptr) << subId;
        EXPECT_EQ(result, kE_FAIL);
        EXPECT_EQ(addOn.GP_create(subId, &result), nullptr) << subId;
        EXPECT_EQ(result, kE_FAIL);
    }
    EXPECT_EQ(addOn.GP_uiEvent(0), 0);
    EXPECT_EQ(addOn.GP_selectSubId(nullptr, 3), 0);
}

// Follows the widgets from GP_create to GP_extension: a window or dialog made by the add-on leads
// back to it through EX_module, and a widget of another kind is turned away.
TEST(GEQAddOnTest, WindowsAndTheLinkDialogAreItsEditors) {
    // Widgets can't be constructed without a QApplication, so this has to come before the first
    // GP_create.
    testApp();
    GEQAddOn addOn;
    int result = 1;
    QWidget* following = addOn.GP_create(9, &result);
    ASSERT_NE(following, nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(following->windowTitle(), QStringLiteral("GEQ Editor"));
    EXPECT_TRUE(following->objectName().isEmpty());
    EXPECT_TRUE(following->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(following->size(), QSize(836, 468));
    IEditorExtensions* extensions = addOn.GP_extension(following, &result);
    ASSERT_NE(extensions, nullptr);
    IGenericEditorPluginInterface* module = nullptr;
    EXPECT_EQ(extensions->EX_module(&module), 0);
    // The module handed out is the add-on itself, not a copy, so the add-on must outlive the
    // extensions that point to it.
    EXPECT_EQ(module, &addOn);
    EXPECT_EQ(extensions->EX_module(nullptr), kE_FAIL);
    EXPECT_EQ(extensions->EX_execute(), kE_NOTIMPL);
    // Unbound: no rack holder yet.
    EXPECT_EQ(static_cast<GEQIEditorExtensions*>(following)->channel(), 0);

    QWidget* locked = addOn.GP_create(4, &result);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->windowTitle(), QStringLiteral("GEQ Editor [Locked]"));

    QWidget* dialog = addOn.GP_create(10, &result);
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dynamic_cast<LinkingIEditorExtensions*>(dialog), nullptr);
    EXPECT_NE(addOn.GP_extension(dialog, &result), nullptr);
    // A plain QLabel is a valid QWidget but no editor, so GP_extension has to check the kind of
    // widget and not just that the pointer is set.
    QLabel notAnEditor;
    EXPECT_EQ(addOn.GP_extension(&notAnEditor, &result), nullptr);
    EXPECT_EQ(result, kE_FAIL);
    // WA_DeleteOnClose acts only on a close, and nothing here is closed, so the test deletes the
    // widgets itself while the add-on still exists.
    delete following;
    delete locked;
    delete dialog;
}

class GEQRackTest : public GEQWindowFixture {};

// A locked window saves its rack as an int and takes it back on load. The following window reports
// success for both calls, but neither writes the variant nor takes a rack from it.
TEST_F(GEQRackTest, LockedWindowKeepsItsRackTheFollowingOneNothing) {
    startGEQ();
    auto* locked = openGEQ(3, 6);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->channel(), 6);
    EXPECT_FALSE(locked->form().library->isEnabled());
    QVariant saved;
    EXPECT_EQ(locked->ppd_save(&saved), 0);
    EXPECT_EQ(saved.userType(), static_cast<int>(QMetaType::Int));
    EXPECT_EQ(saved.toInt(), 6);
    // Moves the window to rack 1 first; if it still stood on 6, the load below would pass without
    // doing anything.
    locked->setChannel(1);
    GEQWindowFixture::settle(locked);
    EXPECT_EQ(locked->ppd_load(&saved), 0);
    GEQWindowFixture::settle(locked);
    EXPECT_EQ(locked->channel(), 6);

    auto* following = openGEQ(9);
    ASSERT_NE(following, nullptr);
    EXPECT_TRUE(following->form().library->isEnabled());
    EXPECT_EQ(following->channel(), GEQ::kNoRack);
    // The variant was never given a value, so its staying invalid shows that the save left it
    // alone.
    QVariant untouched;
    EXPECT_EQ(following->ppd_save(&untouched), 0);
    EXPECT_FALSE(untouched.isValid());
    // Rack 3 would be acceptable to a locked window, so it is the following window itself that
    // ignores it, not a range check.
    const QVariant three(3);
    EXPECT_EQ(following->ppd_load(&three), 0);
    EXPECT_EQ(following->channel(), GEQ::kNoRack);
}

TEST_F(GEQRackTest, ChannelAndSavedRackOutsideTheRacksChangeNothing) {
    startGEQ();
    auto* w = openGEQ(2, 4);
    ASSERT_NE(w, nullptr);
    // 8 and -1 are the nearest values outside the racks, and the cast makes 0xDEADBEEF a large
    // negative int. A refused rack must not even be queued, which is why the pending count is
    // checked at once, without settling first.
    for (int ch : {8, -1, static_cast<int>(0xDEADBEEFu)}) {
        w->setChannel(ch);
        EXPECT_EQ(w->pendingUnitChanges(), 0) << ch;
        EXPECT_EQ(w->channel(), 4) << ch;
    }
    // The string "2" would convert to a valid rack, so it shows that loading checks the stored
    // type instead of converting. The last entry is an invalid variant, as when nothing was saved.
    const QVariant loads[] = {QVariant(8), QVariant(-1), QVariant(QStringLiteral("2")), QVariant()};
    for (const QVariant& v : loads) {
        EXPECT_EQ(w->ppd_load(&v), 0);
        EXPECT_EQ(w->channel(), 4) << v.toString().toStdString();
    }
    // A locked window that never got a rack saves the no-rack mark, which loading ignores.
    auto* fresh = openGEQ(5);
    ASSERT_NE(fresh, nullptr);
    QVariant saved;
    fresh->ppd_save(&saved);
    EXPECT_EQ(fresh->ppd_load(&saved), 0);
    EXPECT_EQ(fresh->channel(), GEQ::kNoRack);
}

} // namespace
