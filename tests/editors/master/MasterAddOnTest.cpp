// The Master add-on's descriptions, its Synchronization menu and the online word.
#include "AddOnArchiver.h"
#include "ConsoleVersionInfo.h"
#include "EditorsFixture.h"
#include "MasterChannelNumbers.h"
#include "MasterEditor.h"
#include "MasterQObject.h"
#include "TGP_Information.h"
#include "ToralIMemAPI.h"

#include <QAction>
#include <QDialog>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

using editorstest::EditorsFixture;
using editorstest::waitUntil;

// Checks how the Master add-on describes and creates its editors, how the online word steers its
// menu, dialog and Offline Edit, and how channel numbers map to name addresses and mask bits.
// Tables of cases feed the parameterised tests, while the menu and version tests run on the
// fixture's server, memory interface and simulated console. Those call start first, then set the
// online word, and only then act. Bit 0 of the word is the one Offline Edit flips; Re-Synchronize
// is available only at 3, with both bits set.
struct DescriptionCase {
    int subId;
    const char* title;    // null: none
    const char* shortcut; // null: none
    const char* menuPath; // null: no description at all
    int group;
    int order;
    int flags;
    const char* controlName;
};

class MasterDescriptionTest : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(MasterDescriptionTest, DescribesEachEditor) {
    const DescriptionCase& c = GetParam();
    MasterAddOn addOn;
    ASSERT_EQ(addOn.Init_MasterAddOn(), 0);
    // The preset 7 makes the zero check below prove that the call wrote the result.
    int result = 7;
    EXPECT_EQ(addOn.GP_editorCount(&result), 3);
    EXPECT_EQ(result, 0);
    TGP_Information* info = addOn.GP_inforamtion(c.subId, &result);
    // Sub-identifiers 0 and 4 lie just outside the three editors. Both the description and the
    // creation must refuse them with null and kE_FAIL, and there is nothing to release.
    if (!c.menuPath) {
        EXPECT_EQ(info, nullptr);
        EXPECT_EQ(result, kE_FAIL);
        EXPECT_EQ(addOn.GP_create(c.subId, &result), nullptr);
        EXPECT_EQ(result, kE_FAIL);
        return;
    }
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(info->clsid, QUuid(QStringLiteral("{2786BF57-952C-403C-ADDE-93E0F040CC0B}")));
    // A null pointer and an empty string compare equal here, because both sides fall back to an
    // empty QString.
    EXPECT_EQ(info->title ? *info->title : QString(), c.title ? QString::fromLatin1(c.title) : QString());
    EXPECT_EQ(info->shortcut ? info->shortcut->toString() : QString(),
              c.shortcut ? QString::fromLatin1(c.shortcut) : QString());
    ASSERT_NE(info->menuPath, nullptr);
    EXPECT_EQ(*info->menuPath, QString::fromLatin1(c.menuPath));
    EXPECT_EQ(info->menuGroup, c.group);
    EXPECT_EQ(info->menuOrder, c.order);
    EXPECT_EQ(info->flags, c.flags);
    EXPECT_STREQ(info->controlName, c.controlName);
    // The description is handed back after its last field was read; info must not be used below
    // this line.
    EXPECT_EQ(addOn.GP_releaseInformation(info), 0);
    EXPECT_EQ(addOn.GP_releaseInformation(nullptr), kE_FAIL);
    EXPECT_EQ(addOn.GP_selectSubId(nullptr, c.subId), kE_NOTIMPL);
    EXPECT_EQ(addOn.menuState(), nullptr) << "no services, no menu-state object";
}

// In the menu path, [/] divides the menu from its entry. Order 100 puts Re-Synchronize above
// Offline Edit at 200, although their sub-identifiers run the other way.
INSTANTIATE_TEST_SUITE_P(
    SubIds, MasterDescriptionTest,
    ::testing::Values(DescriptionCase{1, "Master", "Ctrl+1", "&Windows[/]Master", 300, 100, 0xC3, "MASTER__"},
                      DescriptionCase{2, nullptr, nullptr, "&Synchronization[/]Offline Edit", 400, 200, 1, ""},
                      DescriptionCase{3, "Re-Synchronize...", "Ctrl+0", "&Synchronization[/]Re-Synchronize...", 400,
                                      100, 0x28, ""},
                      DescriptionCase{0, nullptr, nullptr, nullptr, 0, 0, 0, nullptr},
                      DescriptionCase{4, nullptr, nullptr, nullptr, 0, 0, 0, nullptr}));

TEST(MasterAddOnOfflineTest, OfflineEditBeforeInitialisationChangesNothing) {
    MasterAddOn addOn;
    int result = 7;
    // A null return does not tell success from failure: Offline Edit gives null with result 0,
    // Re-Synchronize null with kE_FAIL. A caller has to read the result.
    EXPECT_EQ(addOn.GP_create(MasterAddOn::kOfflineEdit, &result), nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(addOn.GP_create(MasterAddOn::kReSynchronize, &result), nullptr);
    EXPECT_EQ(result, kE_FAIL);
}

class MasterMenuTest : public EditorsFixture, public ::testing::WithParamInterface<unsigned> {
protected:
    // The Synchronization menu as the menu builder fills it: the two entries sorted by order.
    QMenu* synchronizationMenu() {
        QMenu* menu = nullptr;
        EXPECT_EQ(server->CS_menuObject(QStringLiteral("&Synchronization"), &menu), 0);
        // Filling only an empty menu keeps a second call from adding the entries twice.
        if (menu && menu->actions().isEmpty()) {
            for (int subId : {MasterAddOn::kReSynchronize, MasterAddOn::kOfflineEdit}) {
                TGP_Information* info = master->GP_inforamtion(subId, nullptr);
                // Taking the sections from index 1 drops the menu's name:
                // "&Synchronization[/]Offline Edit" becomes "Offline Edit".
                QAction* action = menu->addAction(info->menuPath->section(QStringLiteral("[/]"), 1));
                if (info->shortcut)
                    action->setShortcut(*info->shortcut);
                // The action holds its own copies of text and shortcut by now, so the description
                // can go.
                master->GP_releaseInformation(info);
            }
        }
        return menu;
    }
};

TEST_P(MasterMenuTest, OnlineWordDrivesTheMenuTheDialogAndOfflineEdit) {
    const unsigned word = GetParam();
    start({});
    QMenu* menu = synchronizationMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions().at(0)->text(), QStringLiteral("Re-Synchronize..."));
    EXPECT_EQ(menu->actions().at(0)->shortcut().toString(), QStringLiteral("Ctrl+0"));
    EXPECT_EQ(menu->actions().at(1)->text(), QStringLiteral("Offline Edit"));
    // The description of "Offline Edit" connects the refresh, once however often it is asked.
    for (int i = 0; i < 3; ++i)
        master->GP_releaseInformation(master->GP_inforamtion(MasterAddOn::kOfflineEdit, nullptr));
    ASSERT_NE(master->menuState(), nullptr);

    api->MAPI_setOnline(word);
    // Qt emits aboutToShow from popup, so the word has to be set before it for a refresh on
    // opening to see it.
    menu->popup(QPoint(0, 0));
    menu->hide();
    // Words 0 and 2 have bit 0 clear and tick Offline Edit; 1 and 3 do not.
    EXPECT_EQ(menu->actions().at(1)->isChecked(), (word & 1u) == 0) << word;
    EXPECT_EQ(menu->actions().at(0)->isEnabled(), word == 3) << word;

    int result = 7;
    QWidget* dialog = master->GP_create(MasterAddOn::kReSynchronize, &result);
    EXPECT_EQ(dialog != nullptr, word == 3);
    EXPECT_EQ(result, word == 3 ? 0 : kE_FAIL);
    if (dialog) {
        EXPECT_TRUE(qobject_cast<QDialog*>(dialog));
        EXPECT_EQ(dialog->parentWidget(), window.get()) << "the workspace's parent";
        // Deleting a child takes it off its parent's list, so the parent does not delete it a
        // second time.
        delete dialog;
    }

    // Without this, messages from the start would satisfy the wait below.
    console->clearReceived();
    EXPECT_EQ(master->GP_create(MasterAddOn::kOfflineEdit, &result), nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(api->MAPI_online(), word ^ 1u) << "bit 0 flips, bit 1 stays";
    // Only word 2 reaches 3 by the flip, 2 ^ 1 = 3; word 0 becomes 1 and still lacks bit 1.
    if (word == 2) {
        EXPECT_TRUE(console->waitForReceived(1)) << "going online asks the console for its state";
    }
    // Flipping the same bit twice restores the word. The result pointer may be null.
    master->GP_create(MasterAddOn::kOfflineEdit, nullptr);
    EXPECT_EQ(api->MAPI_online(), word);
}

INSTANTIATE_TEST_SUITE_P(Words, MasterMenuTest, ::testing::Values(0u, 1u, 2u, 3u));

class MasterVersionWarningTest : public EditorsFixture {};

TEST_F(MasterVersionWarningTest, ASilentConsoleIsReportedThroughTheDesktopSeam) {
    start({});
    console->setMemoryVersion(-1); // never answers the version request
    api->MAPI_setOnline(3);
    // A cast to a reference throws std::bad_cast on a wrong type, so the null check below concerns
    // the version object alone.
    MemVersionInfo* info = dynamic_cast<ToralIMemAPI&>(*api).memVersionInfo();
    ASSERT_NE(info, nullptr);
    // The three seconds have passed: the warning is a box the seam answers, never one left open.
    info->checkVersion();
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(ui.boxes[0].title, QStringLiteral("K9RX V3"));
    EXPECT_EQ(ui.boxes[0].text, MemVersionInfo::noResponseText());
    EXPECT_EQ(ui.boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // Word 3 drops to 2: bit 0 is cleared and bit 1 stays.
    EXPECT_EQ(api->MAPI_online(), 2u) << "the user's bit goes";
}

} // namespace

namespace {

TEST(MasterRegistrationTest, TheRegistryCreatesTheOwnClasses) {
    MasterAddOn::registerInternal();
    SendsOnFaderAddOn::registerInternal();
    AddOnArchiver registry;
    ASSERT_TRUE(registry.enumerate());
    // Counting the matches also catches a duplicate entry, which would give 3 instead of 2.
    int found = 0;
    for (TAddOnDescriptor* descriptor : registry.modules()) {
        if (descriptor->name == QStringLiteral("MasterAddOn")) {
            EXPECT_NE(dynamic_cast<MasterAddOn*>(descriptor->addOn), nullptr);
            EXPECT_EQ(descriptor->clsid, MasterAddOn::classId());
            ++found;
        }
        if (descriptor->name == QStringLiteral("SendsOnFaderAddOn")) {
            EXPECT_NE(dynamic_cast<SendsOnFaderAddOn*>(descriptor->addOn), nullptr);
            EXPECT_EQ(descriptor->clsid, SendsOnFaderAddOn::classId());
            ++found;
        }
    }
    EXPECT_EQ(found, 2);
    AddOnArchiver::registerInternalAddOn(QStringLiteral("MasterAddOn"), nullptr);
    AddOnArchiver::registerInternalAddOn(QStringLiteral("SendsOnFaderAddOn"), nullptr);
}

} // namespace

namespace {

TEST(MasterChannelNumbersTest, NameAddressAndClassBitOfEachRange) {
    struct Case {
        int number;
        int element;
        int channel;
        unsigned bit;
    };
    // The rows sit at the edges of the ranges. Numbers 0 to 55 are their own channel but change
    // their bit at 48. From 56 on the channel counts from the start of its element, so 71 gives 71
    // - 56 = 15. Numbers 80 to 82 share an element, yet 82 has its own bit.
    const Case cases[] = {
        {-1, -1, -1, 0},
        {0, elem::kNameInputChannel, 0, 1},
        {47, elem::kNameInputChannel, 47, 1},
        {48, elem::kNameInputChannel, 48, 2},
        {55, elem::kNameInputChannel, 55, 2},
        {56, elem::kNameMixModule, 0, 8},
        {71, elem::kNameMixModule, 15, 8},
        {72, elem::kNameMatrixModule, 0, 16},
        {79, elem::kNameMatrixModule, 7, 16},
        {80, elem::kNameStereoOutModule, 0, 32},
        {81, elem::kNameStereoOutModule, 1, 32},
        {82, elem::kNameStereoOutModule, 2, 64},
        {83, -1, -1, 0},
    };
    for (const Case& c : cases) {
        // Preset to 7, so a refused number has to write -1 to both.
        int element = 7;
        int channel = 7;
        EXPECT_EQ(NS_MasterChannelNumbers::nameAddress(c.number, element, channel), c.element >= 0) << c.number;
        EXPECT_EQ(element, c.element) << c.number;
        EXPECT_EQ(channel, c.channel) << c.number;
        // As an unsigned number -1 would become huge, so it is skipped; 83 still has to give 0.
        if (c.number >= 0) {
            EXPECT_EQ(MasterEditor::setMask(static_cast<unsigned>(c.number)), c.bit) << c.number;
        }
    }
}

} // namespace
