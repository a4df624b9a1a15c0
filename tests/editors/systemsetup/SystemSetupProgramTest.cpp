// The System Setup dialog in the running program: its File menu entries, the run over the virtual
// MIDI ports and the real memory interface, Set Default with the settings store and the keyring,
// and its window shots.
#include "IMemAPI.h"
#include "KGuidConversion.h"
#include "MPTypes.h"
#include "MemIds.h"
#include "PreferenceIds.h"
#include "Screenshot.h"
#include "SetupProgramFixture.h"
#include "StageBoxDataConv.h"
#include "SystemSetupAddOn.h"
#include "SystemSetupIEditorExtensions.h"
#include "TGP_Information.h"
#include "TInputOutput_Editor.h"
#include "TMIDITransport.h"
#include "UserKeyGenIEditorExtensions.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using setuptest::SetupProgramFixture;

// Compared with QAction::text() by equality, so both strings must match the menu entry to the last
// dot. They repeat the part after "[/]" in the menu paths that the add-on reports.
const QString kSetupEntry = QStringLiteral("System Setup...");
const QString kKeyEntry = QStringLiteral("Create User Key...");

// Runs on the add-on alone, without the program fixture: what it reports about its dialogs has to
// be right before a menu can be built from it.
TEST(SystemSetupAddOnTest, DescribesTwoDialogsUnderOneIdentifier) {
    SystemSetupAddOn addOn;
    EXPECT_EQ(SystemSetupAddOn::classId(), QUuid("{04C8E12A-0FF5-4A81-A648-10E8AA1B826D}"));
    // Starts at a value other than 0, so the 0 expected after the call proves that the call wrote
    // it.
    int result = 7;
    EXPECT_EQ(addOn.GP_editorCount(&result), 2);
    EXPECT_EQ(result, 0);
    struct Description {
        int subId;
        const char* title;
        const char* path;
        int order;
        int flags;
    };
    // The orders 500 and 700 agree with the running menu, where the test below expects the key
    // entry after the setup entry.
    const Description descriptions[] = {{1, "System Setup", "&File[/]System Setup...", 500, 11},
                                        {2, "User Key", "&File[/]Create User Key...", 700, 9}};
    for (const Description& d : descriptions) {
        SCOPED_TRACE(d.subId);
        TGP_Information* info = addOn.GP_inforamtion(d.subId, &result);
        // An ASSERT, because the lines below dereference info.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(info->clsid, SystemSetupAddOn::classId());
        EXPECT_EQ(*info->title, QString::fromLatin1(d.title));
        EXPECT_EQ(*info->menuPath, QString::fromLatin1(d.path));
        EXPECT_EQ(info->shortcut, nullptr);
        EXPECT_EQ(info->menuGroup, 100);
        EXPECT_EQ(info->menuOrder, d.order);
        EXPECT_EQ(info->flags, d.flags);
        // EXPECT_STREQ fails on a null pointer, so the control name must be an empty string,
        // whereas the shortcut above must be null.
        EXPECT_STREQ(info->controlName, "");
        // The description goes back to the add-on that handed it out, after the last read of its
        // fields.
        EXPECT_EQ(addOn.GP_releaseInformation(info), 0);
    }
    // 0 and 3 lie just outside the valid ids 1 and 2, and -1 covers negatives. The result is reset
    // to 0 before each call, so a kE_FAIL left by the previous call can't pass for a new one.
    for (int subId : {0, 3, -1}) {
        result = 0;
        EXPECT_EQ(addOn.GP_inforamtion(subId, &result), nullptr);
        EXPECT_EQ(result, kE_FAIL);
        result = 0;
        EXPECT_EQ(addOn.GP_create(subId, &result), nullptr);
        EXPECT_EQ(result, kE_FAIL);
    }
}

class SystemSetupProgramTest : public SetupProgramFixture {
protected:
    // The cast gives null if proxy 0 is of another type. Callers use the result unchecked, so they
    // depend on that slot holding the editor's port object.
    TInputOutput_Editor* port() const {
        return dynamic_cast<TInputOutput_Editor*>(memAPI()->MAPI_ioProxy(0));
    }
    IMemAPIxtnd* xtnd() const { return memAPI()->MAPI_xtndInterface(nullptr); }
    // The input ports in the order the dialog lists them.
    std::vector<std::pair<QUuid, QString>> inputPorts() const {
        DW2Host::tagMPPORTDATA list;
        // The false asks for inputs; the port test below passes true to plugs() to get an output.
        DW2Host::TMIDITransport::MIDIPorts(port(), false, &list);
        std::vector<std::pair<QUuid, QString>> ports;
        for (std::uint32_t i = 0; i < list.count; ++i)
            ports.emplace_back(toQUuid(list.ports[i].uuid), QString::fromUtf16(list.ports[i].name));
        // Comes after the loop because the loop reads the names out of the list. The returned
        // pairs hold their own copies and stay valid once the list is freed.
        DW2Host::freePortData(list);
        return ports;
    }
};

TEST_F(SystemSetupProgramTest, TheFileMenuRunsAFreshModalDialogForEachChoice) {
    startProgram();
    QMenu* file = menu(QStringLiteral("&File"));
    ASSERT_NE(file, nullptr);
    const QList<QAction*> actions = file->actions();
    // -1 stands for an entry that wasn't found, so the comparisons below also catch a missing
    // entry.
    int setup = -1;
    int key = -1;
    for (int i = 0; i < actions.size(); ++i) {
        if (actions[i]->text() == kSetupEntry)
            setup = i;
        if (actions[i]->text() == kKeyEntry)
            key = i;
    }
    // Greater than 0 and not merely found: the next line reads the action before this one, and a
    // setup index of 0 would make that index -1.
    ASSERT_GT(setup, 0);
    EXPECT_TRUE(actions[setup - 1]->isSeparator());
    EXPECT_GT(key, setup);

    // The first dialog is marked, so that a second run which handed back the kept dialog shows the mark
    // even where the allocator gives a fresh dialog the first one's address.
    const char* const kRunMark = "k9FirstRun";
    // A QPointer turns null when its object is destroyed, so it can be tested after the run
    // without touching a deleted dialog.
    const QPointer<QDialog> gone =
        runEntry<SystemSetupIEditorExtensions>(kSetupEntry, [&](SystemSetup& dialog) {
            dialog.setProperty(kRunMark, true);
            EXPECT_EQ(dialog.parentWidget(), window());
            EXPECT_TRUE(dialog.isModal());
            // The mask removes the window type bits and leaves the hints. Comparing for equality
            // also rejects extra hints, such as a close button.
            EXPECT_EQ(dialog.windowFlags() & ~Qt::WindowType_Mask,
                      Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::MSWindowsFixedSizeDialogHint);
            EXPECT_EQ(dialog.objectName(), "");
            dialog.form().buttonCancel->click();
        });
    EXPECT_TRUE(gone.isNull()) << "deleted after its run";
    runEntry<SystemSetupIEditorExtensions>(kSetupEntry, [&](SystemSetup& dialog) {
        EXPECT_FALSE(dialog.property(kRunMark).isValid()) << "a fresh dialog";
        EXPECT_TRUE(gone.isNull()) << "the first one stays deleted";
        dialog.form().buttonCancel->click();
    });
    const QPointer<QDialog> key2 = runEntry<UserKeyGenIEditorExtensions>(kKeyEntry, [&](UserKeyGen& dialog) {
        EXPECT_EQ(dialog.parentWidget(), window());
        dialog.btn_cancel->click();
    });
    EXPECT_TRUE(key2.isNull());
    // Lets pending events run before the search for leftover dialogs, which covers the server's
    // children at all depths.
    QCoreApplication::processEvents();
    EXPECT_TRUE(server()->findChildren<SystemSetup*>().isEmpty());
}

TEST_F(SystemSetupProgramTest, OpensOnTheMemorysModelAndTheModelPreferenceFollows) {
    startProgram();
    // The memory gets 2 and the preference 1, so the values differ and the dialog shows which one
    // wins. On opening, the preference must have become 2 and the 48ES button must be checked.
    ASSERT_EQ(xtnd()->MAPI_setModelType(2), 0);
    prefs->setProperty(NS_Prefs::kModelType, 1);
    runEntry<SystemSetupIEditorExtensions>(kSetupEntry, [&](SystemSetup& dialog) {
        EXPECT_EQ(prefs->getProperty(NS_Prefs::kModelType).toInt(), 2);
        EXPECT_TRUE(dialog.form().model_type_48ES->isChecked());
        EXPECT_TRUE(dialog.form().model_type_group_Frame->isEnabled()) << "offline";
        dialog.form().model_type_32->click();
        dialog.form().buttonCancel->click();
    });
    EXPECT_EQ(xtnd()->MAPI_getModelType(nullptr), 2) << "Cancel changes nothing";
    runEntry<SystemSetupIEditorExtensions>(kSetupEntry, [&](SystemSetup& dialog) {
        // The 48 button stands for model 1. After OK both the memory and the preference must hold
        // 1, whereas the click on 32 before Cancel left the memory at 2.
        dialog.form().model_type_48->click();
        dialog.form().buttonOk->click();
    });
    EXPECT_EQ(xtnd()->MAPI_getModelType(nullptr), 1);
    EXPECT_EQ(prefs->getProperty(NS_Prefs::kModelType).toInt(), 1);
}

TEST_F(SystemSetupProgramTest, ThePortMenusListTheHostsPortsAndOkStoresTheChosenOne) {
    // Three inputs and one output, set up before the program starts so that it finds them.
    useSystem({{"K9RX", "K9RX Port1"}, {"Stage", "Stage In"}, {"Desk", "Desk In"}}, {{"K9RX", "K9RX Port1"}});
    startProgram();
    const auto ports = inputPorts();
    ASSERT_EQ(ports.size(), 3u);
    // Index 0 is the input and index 1 the output, the order in which selectPorts() takes them.
    const QUuid pair[2] = {ports[1].first, port()->plugs(true).firstKey()};
    prefs->setProperty(NS_Prefs::kInputPortId, pair[0].toString(QUuid::WithBraces));
    prefs->setProperty(NS_Prefs::kOutputPortId, pair[1].toString(QUuid::WithBraces));
    port()->selectPorts(pair, 0);
    runEntry<SystemSetupIEditorExtensions>(kSetupEntry, [&](SystemSetup& dialog) {
        QComboBox* input = dialog.form().combobox_inp_item;
        QStringList expected{QStringLiteral("Not Assigned")};
        for (const auto& entry : ports)
            expected << entry.second;
        QStringList listed;
        for (int i = 0; i < input->count(); ++i)
            listed << input->itemText(i);
        EXPECT_EQ(listed, expected);
        // Row 0 is "Not Assigned", so port i sits in row i + 1: ports[1] is row 2, and the single
        // output is row 1. Choosing row 3 below therefore means ports[2].
        EXPECT_EQ(input->currentIndex(), 2);
        EXPECT_EQ(dialog.form().combobox_iout_tem->currentIndex(), 1);
        input->setCurrentIndex(3);
        K9Screenshot::save(&dialog, QStringLiteral("system_setup_dialog"));
        EXPECT_EQ(cutCaptions(&dialog), QStringList());
        dialog.form().buttonOk->click();
    });
    EXPECT_EQ(prefs->getProperty(NS_Prefs::kInputPortId).toString(),
              ports[2].first.toString(QUuid::WithBraces));
    // The name is stored beside the id so that a port can still be shown by name when it is
    // absent, as the next test checks.
    EXPECT_EQ(prefs->getProperty(NS_Prefs::kInputPortName).toString(), ports[2].second);
    EXPECT_EQ(port()->portIdentity(0), ports[2].first) << "the port object follows at once";
}

TEST_F(SystemSetupProgramTest, AnAbsentAssignedPortIsShownAndKeptByOk) {
    startProgram();
    // An id that belongs to no listed port, so the menu has to fall back on the stored name.
    const QUuid gone("{0DEAD000-0000-0000-0000-000000000001}");
    prefs->setProperty(NS_Prefs::kInputPortId, gone.toString(QUuid::WithBraces));
    prefs->setProperty(NS_Prefs::kInputPortName, QStringLiteral("Unplugged Box"));
    runEntry<SystemSetupIEditorExtensions>(kSetupEntry, [&](SystemSetup& dialog) {
        QComboBox* input = dialog.form().combobox_inp_item;
        EXPECT_EQ(input->currentText(), "N/A - Unplugged Box");
        // The absent port is added after the listed ones, so their rows don't shift.
        EXPECT_EQ(input->currentIndex(), input->count() - 1);
        dialog.form().buttonOk->click();
    });
    EXPECT_EQ(prefs->getProperty(NS_Prefs::kInputPortId).toString(), gone.toString(QUuid::WithBraces));
    EXPECT_EQ(prefs->getProperty(NS_Prefs::kInputPortName).toString(), "Unplugged Box");
}

TEST_F(SystemSetupProgramTest, SetDefaultStoresTheDialogAndKeepsThePasswordInTheKeyring) {
    startProgram();
    {
        // The inner scope destroys the settings object, which writes out the clearing before the
        // dialog runs. Keys found later were therefore stored after this point, not left from an
        // earlier run or from startup.
        const std::unique_ptr<QSettings> settings = EditorIPrefsQuery::openUserSettings();
        settings->clear();
    }
    runEntry<SystemSetupIEditorExtensions>(kSetupEntry, [&](SystemSetup& dialog) {
        // Read before the click, so the test works from either starting state: a checked box
        // becomes unchecked and the preference must be 0, otherwise 1.
        const bool recall = dialog.form().confirmation_recall->isChecked();
        dialog.form().confirmation_recall->click();
        dialog.form().txt_password->clear();
        // Sends key events as typing does; setText() would not emit textEdited().
        QTest::keyClicks(dialog.form().txt_password, QStringLiteral("pw12"));
        dialog.form().buttonSetDefault->click();
        // Guards the reads of ui.boxes[0]. A failure here leaves the callback, not the whole test.
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].icon, QMessageBox::Information);
        EXPECT_EQ(ui.boxes[0].title, "K9RX V3");
        EXPECT_EQ(ui.boxes[0].text, "Your Default Preferences were changed successfully.");
        // Checked before Cancel is clicked: Set Default has already changed the running program's
        // preferences, without OK.
        EXPECT_EQ(prefs->getProperty(NS_Prefs::kConfirmRecall).toInt(), recall ? 0 : 1)
            << "the live preferences";
        dialog.form().buttonCancel->click();
    });
    const std::unique_ptr<QSettings> settings = EditorIPrefsQuery::openUserSettings();
    for (int number : {NS_Prefs::kConfirmPatch, NS_Prefs::kConfirmStore, NS_Prefs::kConfirmRecall,
                       NS_Prefs::kWindowControl, NS_Prefs::kConfirmPatchSteal, NS_Prefs::kFastSyncAllowed,
                       NS_Prefs::kLevelMeterMode, NS_Prefs::kChannelSelectLink, NS_Prefs::kModelType})
        EXPECT_TRUE(settings->contains(EditorIPrefsQuery::settingsKey(number))) << number;
    // The password has two preference numbers, and neither may reach the settings store. Its place
    // is the keyring, checked below.
    EXPECT_FALSE(settings->contains(EditorIPrefsQuery::settingsKey(NS_Prefs::kAdminPasswordFirst)));
    EXPECT_FALSE(settings->contains(EditorIPrefsQuery::settingsKey(NS_Prefs::kAdminPasswordSecond)));
    EXPECT_EQ(settings->value(EditorIPrefsQuery::settingsKey(NS_Prefs::kConfirmRecall)).toInt(),
              prefs->getProperty(NS_Prefs::kConfirmRecall).toInt());
    EXPECT_TRUE(secrets->contents().contains(EditorIPrefsQuery::passwordSecretName()));
    EXPECT_EQ(xtnd()->MAPI_getUserKeyPassword(elem::kUK_Password_Admin, 1, nullptr), "pw12")
        << "Set Default's password outlives the Cancel";
    for (const auto& box : ui.boxes)
        EXPECT_FALSE(box.text.contains(QStringLiteral("pw12")));
}

TEST_F(SystemSetupProgramTest, WithoutAKeyringSetDefaultSaysThePasswordLastsTheSession) {
    startProgram();
    // Switched off before Set Default is clicked, since that is when the password would go to the
    // keyring.
    secrets->setAvailable(false);
    runEntry<SystemSetupIEditorExtensions>(kSetupEntry, [&](SystemSetup& dialog) {
        dialog.form().txt_password->setText(QStringLiteral("pw34"));
        dialog.form().buttonSetDefault->click();
        dialog.form().buttonCancel->click();
    });
    ASSERT_EQ(ui.boxes.size(), 1u) << boxTexts();
    // The usual success sentence must still come first, now followed by a line break and the
    // notice about the password, all in one box.
    EXPECT_TRUE(ui.boxes[0].text.startsWith("Your Default Preferences were changed successfully.\n"));
    EXPECT_TRUE(ui.boxes[0].text.contains("until the program ends"));
    EXPECT_TRUE(editorPrefs->passwordLastsSessionOnly());
}

TEST_F(SystemSetupProgramTest, TheConversionDialogRunsOverTheSetupDialog) {
    startProgram();
    runEntry<SystemSetupIEditorExtensions>(kSetupEntry, [&](SystemSetup& dialog) {
        bool shown = false;
        // Queued before the click on the conversion button, because that click doesn't return
        // while the conversion dialog is open. The timer fires inside that dialog's event loop;
        // capturing by reference works because this callback is still waiting in the click.
        QTimer::singleShot(0, [&] {
            auto* conversion = dynamic_cast<StageBoxDataConv*>(QApplication::activeModalWidget());
            // With another modal widget on top, or none, the cast gives null. Returning leaves
            // shown false, so the check after the click reports it.
            if (!conversion)
                return;
            shown = true;
            EXPECT_EQ(conversion->parentWidget(), &dialog);
            K9Screenshot::save(conversion, QStringLiteral("stage_box_data_conversion"));
            EXPECT_EQ(cutCaptions(conversion), QStringList());
            // Ends the inner modal run, which lets the click on the conversion button return.
            conversion->buttonCancel->click();
        });
        dialog.form().buttonSBDataConv->click();
        EXPECT_TRUE(shown);
        dialog.form().buttonCancel->click();
    });
    EXPECT_TRUE(ui.boxes.empty()) << boxTexts();
}

} // namespace
