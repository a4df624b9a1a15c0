// The Create User Key dialog in the running program over the real memory interface: the form,
// the channel rows and their immediate writes, Set All and Clear All, the access permissions, the
// password check and the key file that Create writes.
#include "CNameEditor.h"
#include "IMemAPI.h"
#include "MemIds.h"
#include "Screenshot.h"
#include "SetupProgramFixture.h"
#include "ToralIMemAPI.h"
#include "UserKeyFileCodec.h"
#include "UserKeyGenIEditorExtensions.h"

#include <QButtonGroup>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using setuptest::SetupProgramFixture;

// Index that get and set take for the permissions of the key being made. The user level has its
// own named index, and the name and comment strings are read over index ranges, 0 to 1 and 0 to 7.
constexpr short kCreate = 2;
const QString kKeyEntry = QStringLiteral("Create User Key...");

// Every per-channel permission: element and channel count.
const std::pair<short, int> kChannelElements[] = {{elem::kUK_HA, 56},
                                                  {elem::kUK_Input_Processing, 56},
                                                  {elem::kUK_Input_On_Fad, 56},
                                                  {elem::kUK_With_Mix_Send, 16},
                                                  {elem::kUK_Mix_Processing, 16},
                                                  {elem::kUK_Mix_On_Fad, 16},
                                                  {elem::kUK_With_Matrix_Send, 8},
                                                  {elem::kUK_Matrix_Processing, 8},
                                                  {elem::kUK_Matrix_On_Fad, 8},
                                                  {elem::kUK_St_Mono_Processing, 3},
                                                  {elem::kUK_St_Mono_On_Fad, 3},
                                                  {elem::kUK_DCA_Assign, 1},
                                                  {elem::kUK_DCA1_8, 8}};

// Starts the program anew for each test. Within one test the memory lives on between runs of the
// dialog, so a test can close the dialog, open it again and tell what was stored from what was
// held in the form.
class UserKeyGenTest : public SetupProgramFixture {
protected:
    // The base has to be set up before the program starts. Test bodies can then preset the memory
    // before they open the dialog.
    void SetUp() override {
        SetupProgramFixture::SetUp();
        startProgram();
    }
    // Reads the program's memory directly, past the dialog, so a check on it shows what was really
    // stored and not what a button displays.
    int get(short element, short param, short channel) const {
        return memAPI()->MAPI_getIndParam(element, param, channel, false, nullptr);
    }
    // Prepares the memory before a run, or alters it afterwards. A dialog that is already open is
    // not told about it here, so the tests set their values before runKey.
    void set(short element, short param, short channel, int value) {
        memAPI()->MAPI_setIndParam(element, param, channel, value, 0, IMemAPI::eNoPostAction);
    }
    // Strings and passwords go through this extended interface; get and set handle integers.
    IMemAPIxtnd* xtnd() const { return memAPI()->MAPI_xtndInterface(nullptr); }
    // Runs the dialog from its menu entry; inspect ends the run.
    void runKey(const std::function<void(UserKeyGen&)>& inspect) {
        // QPointer turns null when its object is destroyed, so a null result proves the deletion.
        // Widgets of the dialog must therefore not be touched after runKey returns, and every
        // inspect function finishes by clicking Cancel.
        const QPointer<QDialog> gone = runEntry<UserKeyGenIEditorExtensions>(kKeyEntry, inspect);
        EXPECT_TRUE(gone.isNull()) << "deleted after its run";
    }
    // The name has to be the exact object name of a push button in the form: findChild returns
    // null for an unknown name, and the callers use the result at once.
    static QPushButton* permission(UserKeyGen& dialog, const char* name) {
        return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Clicks the radio button instead of calling the row handler, so the signal connection is
    // tested too. Valid rows are 0 to 90.
    static void chooseRow(UserKeyGen& dialog, int row) { dialog.channelButtons[row]->click(); }
    // Reads all per-channel permissions into one list, in table order: 3 x 56 for the inputs, 3 x
    // 16 for the mixes, 3 x 8 for the matrices, 2 x 3 for stereo and mono, then 1 + 8 for the
    // DCAs, which makes 255 values.
    std::vector<int> channelValues() const {
        std::vector<int> values;
        for (const auto& [element, channels] : kChannelElements)
            for (int c = 0; c < channels; ++c)
                values.push_back(get(element, kCreate, static_cast<short>(c)));
        return values;
    }

    // Deleted with its contents when the fixture object goes, and each test has its own, so key
    // files from one test cannot be found by another.
    QTemporaryDir folder;
};

TEST_F(UserKeyGenTest, TheFormPlacesTheGridAndThePermissionsAndOpensOnInputOne) {
    // Stored before the dialog opens, because the password fields are filled from the memory at
    // that moment.
    xtnd()->MAPI_setUserKeyPassword(elem::kUK_Password_Create, QStringLiteral("key1"), 0);
    runKey([&](UserKeyGen& dialog) {
        EXPECT_EQ(dialog.size(), QSize(1000, 650));
        EXPECT_EQ(dialog.minimumSize(), QSize(1000, 650));
        EXPECT_EQ(dialog.windowTitle(), "Create User Key");
        // The rows run in blocks: inputs 0 to 55, mixes 56 to 71, matrices 72 to 79, stereo and
        // mono 80 to 82, DCAs 83 to 90. That is 56 + 16 + 8 + 3 + 8 = 91.
        EXPECT_EQ(dialog.channelGroup()->buttons().size(), 91);
        EXPECT_EQ(dialog.permissionMap().size(), 30u);
        struct Place {
            const char* name;
            QRect rect;
            const char* text;
            const char* parent;
        };
        // A sample from the channel grid, the permission frames and the bottom row, not the full
        // list of buttons.
        const Place places[] = {
            {"rbtn_in_1", {10, 60, 40, 20}, " 1", "btngrp_ch_params_Frame"},
            {"rbtn_in_9", {340, 60, 40, 20}, " 9", "btngrp_ch_params_Frame"},
            {"rbtn_in_48", {620, 100, 40, 20}, "48", "btngrp_ch_params_Frame"},
            {"rbtn_stin_4r", {290, 140, 40, 20}, "4R", "btngrp_ch_params_Frame"},
            {"rbtn_dca_8", {620, 140, 40, 20}, " 8", "btngrp_ch_params_Frame"},
            {"rbtn_mix_16", {620, 180, 40, 20}, "16", "btngrp_ch_params_Frame"},
            {"rbtn_mono", {500, 220, 80, 20}, "MONO(C)", "btngrp_ch_params_Frame"},
            {"btn_rack_6", {80, 190, 70, 35}, "RACK 6", "frame3_2_2"},
            {"btn_mute_group_master", {140, 250, 120, 40}, "MUTE GROUP\nMASTER", "frame3_2_2"},
            {"btn_systemsetup_monitorsetup", {440, 460, 120, 40}, "SYSTEM SETUP\nMONITOR SETUP", ""},
            {"btn_power_user", {820, 10, 120, 35}, "POWER USER", "frame3"},
            {"btn_create", {340, 610, 120, 30}, "&Create", ""},
            {"btn_cancel", {490, 610, 120, 30}, "Cancel", ""},
        };
        for (const Place& place : places) {
            // Looked up by the common base class, since the table mixes radio buttons and push
            // buttons.
            auto* button = dialog.findChild<QAbstractButton*>(QString::fromLatin1(place.name));
            ASSERT_NE(button, nullptr) << place.name;
            EXPECT_EQ(button->geometry(), place.rect) << place.name;
            // text() keeps the ampersand that marks the keyboard shortcut, which is why the table
            // spells the caption as "&Create".
            EXPECT_EQ(button->text(), QString::fromLatin1(place.text)) << place.name;
            // Geometry is relative to the parent widget, so the same rectangle in another frame
            // would appear elsewhere on the form. The parent is compared to rule that out.
            EXPECT_EQ(button->parent()->objectName(), QString::fromLatin1(place.parent)) << place.name;
        }
        // The group id of a button has to equal its index in channelButtons, because row numbers
        // are used for both.
        for (int row = 0; row < 91; ++row)
            EXPECT_EQ(dialog.channelGroup()->id(dialog.channelButtons[row]), row);
        EXPECT_TRUE(dialog.channelButtons[0]->isChecked());
        EXPECT_EQ(dialog.currentRow(), 0);
        for (CNameEditor* secret :
             {dialog.txt_password, dialog.txt_confirm_password, dialog.txt_admin_password}) {
            EXPECT_EQ(secret->echoMode(), QLineEdit::Password);
            EXPECT_EQ(secret->maxLength(), 8);
        }
        EXPECT_EQ(dialog.txt_user_name->maxLength(), 8);
        EXPECT_EQ(dialog.txt_comment->maxLength(), 32);
        EXPECT_EQ(dialog.txt_password->text(), "key1");
        EXPECT_EQ(dialog.txt_confirm_password->text(), "key1") << "the confirmation holds the password";
        EXPECT_EQ(dialog.txt_admin_password->text(), "");
        // As the default button, Create also answers the Enter key.
        EXPECT_TRUE(dialog.btn_create->isDefault());
        // Row 85 is the third DCA (85 - 83 = 2). Its two permission buttons carry two-line
        // captions, so the search for cut captions covers these as well.
        chooseRow(dialog, 85);
        K9Screenshot::save(&dialog, QStringLiteral("create_user_key_dca_row"));
        EXPECT_EQ(cutCaptions(&dialog), QStringList());
        dialog.btn_cancel->click();
    });
}

TEST_F(UserKeyGenTest, EachRowShowsItsOwnButtonsAndAClickWritesAtOnce) {
    // One row of the grid with what its buttons should show and where its processing button should
    // write.
    struct RowCase {
        int row;
        bool ha;
        bool fader;
        // Compared only where the HA button is shown, so the text given for row 81 plays no part.
        const char* haText;
        const char* processingText;
        short processingElement;
        // The row number less the first row of its block: row 60 is mix 60 - 56 = 4, row 79 is
        // matrix 79 - 72 = 7, row 90 is DCA 90 - 83 = 7.
        short channel;
    };
    const RowCase rows[] = {
        {0, true, true, "HA", "PROCESSING", elem::kUK_Input_Processing, 0},
        {50, true, true, "HA", "PROCESSING", elem::kUK_Input_Processing, 50},
        {60, true, true, "WITH SEND", "PROCESSING", elem::kUK_Mix_Processing, 4},
        {79, true, true, "WITH SEND", "PROCESSING", elem::kUK_Matrix_Processing, 7},
        {81, false, true, "WITH SEND", "PROCESSING", elem::kUK_St_Mono_Processing, 1},
        {90, true, false, "DCA MASTER\nON", "DCA GROUP\nASSIGN", elem::kUK_DCA1_8, 7},
    };
    runKey([&](UserKeyGen& dialog) {
        for (const RowCase& c : rows) {
            SCOPED_TRACE(c.row);
            chooseRow(dialog, c.row);
            EXPECT_EQ(dialog.currentRow(), c.row);
            // isHidden reports whether the button itself was hidden, whatever the state of the
            // windows around it, so it tells exactly what the row change did.
            EXPECT_EQ(!dialog.btn_ha->isHidden(), c.ha);
            EXPECT_EQ(!dialog.btn_fader_on->isHidden(), c.fader);
            EXPECT_FALSE(dialog.btn_processing->isHidden());
            if (c.ha) {
                EXPECT_EQ(dialog.btn_ha->text(), QString::fromLatin1(c.haText));
            }
            EXPECT_EQ(dialog.btn_processing->text(), QString::fromLatin1(c.processingText));
            dialog.btn_processing->click();
            // Read while the dialog is still open and Create has not been pressed, which proves
            // that the click itself wrote the value.
            EXPECT_EQ(get(c.processingElement, kCreate, c.channel), 1);
        }
        // The DCA rows share the one "DCA MASTER ON" switch of the memory.
        chooseRow(dialog, 83);
        dialog.btn_ha->click();
        // kUK_DCA_Assign has a single channel, 0, whichever DCA row is selected, while the
        // processing button of the same rows writes one of the eight channels of kUK_DCA1_8.
        EXPECT_EQ(get(elem::kUK_DCA_Assign, kCreate, 0), 1);
        chooseRow(dialog, 88);
        EXPECT_TRUE(dialog.btn_ha->isChecked());
        // Called directly, because no button has these ids: they are the nearest values on either
        // side of 0 to 90.
        dialog.handle_chChanged(-1);
        dialog.handle_chChanged(91);
        EXPECT_EQ(dialog.currentRow(), 88) << "rows outside the grid are ignored";
        dialog.btn_cancel->click();
    });
    // A new dialog reads the memory afresh. Row 50 was switched on in the loop above, and that run
    // ended with Cancel.
    runKey([&](UserKeyGen& dialog) {
        chooseRow(dialog, 50);
        EXPECT_TRUE(dialog.btn_processing->isChecked()) << "per-channel writes outlive Cancel";
        dialog.btn_cancel->click();
    });
}

TEST_F(UserKeyGenTest, OneClickTogglesTheRowsVisibleButtons) {
    runKey([&](UserKeyGen& dialog) {
        // From here on, selecting a row also switches its permissions, so chooseRow has a second
        // effect in the rest of this test.
        dialog.btn_set_by_one_click->click();
        chooseRow(dialog, 10);
        EXPECT_EQ(get(elem::kUK_HA, kCreate, 10), 1);
        EXPECT_EQ(get(elem::kUK_Input_Processing, kCreate, 10), 1);
        EXPECT_EQ(get(elem::kUK_Input_On_Fad, kCreate, 10), 1);
        // A selected radio button stays checked when clicked again, so no change of state is
        // signalled, only the click. The row handling has to react to that click for the toggle to
        // work.
        chooseRow(dialog, 10); // the selected channel again switches it back
        EXPECT_EQ(get(elem::kUK_HA, kCreate, 10), 0);
        EXPECT_EQ(get(elem::kUK_Input_Processing, kCreate, 10), 0);
        EXPECT_EQ(get(elem::kUK_Input_On_Fad, kCreate, 10), 0);
        chooseRow(dialog, 80); // STEREO L: no HA button
        // Row 80 has two visible buttons and both are on after the click; the hidden HA button
        // must not make the answer false.
        EXPECT_TRUE(dialog.checkButtonState());
        EXPECT_EQ(get(elem::kUK_St_Mono_Processing, kCreate, 0), 1);
        EXPECT_EQ(get(elem::kUK_St_Mono_On_Fad, kCreate, 0), 1);
        dialog.btn_cancel->click();
    });
}

TEST_F(UserKeyGenTest, SetAllAndClearAllWriteEveryChannelAndLeaveTheAccessPermissions) {
    set(elem::kUK_Talkback, kCreate, 0, 1);
    runKey([&](UserKeyGen& dialog) {
        QPushButton* talkback = permission(dialog, "btn_talkback");
        QPushButton* midi = permission(dialog, "btn_midi");
        EXPECT_TRUE(talkback->isChecked());
        // Checked in the form but not stored, in contrast to Talkback, which was set in the memory
        // before the run. The checks below follow both through Set All and Clear All.
        midi->click();
        // Selects a DCA row first, so the test also sees whether the buttons of the current row
        // are refreshed after the mass write.
        chooseRow(dialog, 84);
        dialog.btn_set_all->click();
        for (int value : channelValues())
            EXPECT_EQ(value, 1);
        // Nobody clicked these two buttons: they have to follow the new memory values without
        // another row change.
        EXPECT_TRUE(dialog.btn_ha->isChecked());
        EXPECT_TRUE(dialog.btn_processing->isChecked());
        EXPECT_FALSE(dialog.btn_fader_on->isChecked()) << "hidden on a DCA row";
        dialog.btn_clear_all->click();
        for (int value : channelValues())
            EXPECT_EQ(value, 0);
        EXPECT_FALSE(dialog.btn_processing->isChecked());
        EXPECT_TRUE(talkback->isChecked());
        EXPECT_TRUE(midi->isChecked());
        EXPECT_EQ(get(elem::kUK_Talkback, kCreate, 0), 1);
        EXPECT_EQ(get(elem::kUK_Midi_Setup, kCreate, 0), 0) << "access permissions wait for Create";
        dialog.btn_cancel->click();
    });
    runKey([&](UserKeyGen& dialog) {
        // The new dialog shows the memory, where the MIDI permission is still 0 because the first
        // run ended without Create.
        EXPECT_FALSE(permission(dialog, "btn_midi")->isChecked()) << "an unsaved permission is gone";
        dialog.btn_cancel->click();
    });
}

// A permission that is on is seen at once: the face of a checked button differs from an unchecked
// one's by far more than a shade, for every checkable button of the key.
TEST_F(UserKeyGenTest, APermissionThatIsOnStandsOutFromOneThatIsOff) {
    runKey([&](UserKeyGen& dialog) {
        const auto face = [](QPushButton* button) {
            // grab paints the button in its present state, so the checked state has to be set
            // before each call.
            const QImage image = button->grab().toImage();
            // Beside the text, inside the frame.
            return QColor(image.pixel(7, image.height() / 2));
        };
        int checkable = 0;
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            // Hidden buttons are skipped, as the user cannot see them, and buttons without an on
            // state have nothing to compare.
            if (!button->isCheckable() || button->isHidden())
                continue;
            ++checkable;
            const bool was = button->isChecked();
            button->setChecked(false);
            const QColor off = face(button);
            button->setChecked(true);
            const QColor on = face(button);
            // Puts the state found at the start back before the next button is measured.
            button->setChecked(was);
            // Sum of the differences in red, green and blue, from 0 to 765. Going from (200, 200,
            // 200) to (160, 160, 160) gives 40 + 40 + 40 = 120, which just passes.
            const int distance = std::abs(on.red() - off.red()) + std::abs(on.green() - off.green()) +
                                 std::abs(on.blue() - off.blue());
            EXPECT_GE(distance, 120) << button->objectName().toStdString() << " off "
                                     << off.name().toStdString() << " on " << on.name().toStdString();
        }
        // Guards against a loop that found few or no buttons and so had nothing to fail on.
        EXPECT_GE(checkable, 20);
        dialog.btn_cancel->click();
    });
}

TEST_F(UserKeyGenTest, PowerUserShowsOnlyThreeAndAllChannelButtonsCoverEveryChannel) {
    for (int level = 0; level <= 3; ++level) {
        SCOPED_TRACE(level);
        set(elem::kUK_UserLevel, param::kUK_UserLevel::kCreateKeySetting, 0, level);
        // The dialog is opened once for each level, because the button takes its state from the
        // memory on opening.
        runKey([&](UserKeyGen& dialog) {
            EXPECT_EQ(permission(dialog, "btn_power_user")->isChecked(), level == 3);
            dialog.btn_cancel->click();
        });
    }
    set(elem::kUK_Mute1_8, kCreate, 5, 1);
    set(elem::kUK_UserLevel, param::kUK_UserLevel::kCreateKeySetting, 0, 2);
    // The memory now has mute channel 5 on, the other seven untouched, and level 2, so one channel
    // out of eight has to light the master button.
    runKey([&](UserKeyGen& dialog) {
        EXPECT_TRUE(permission(dialog, "btn_mute_group_master")->isChecked()) << "any channel counts";
        EXPECT_FALSE(permission(dialog, "btn_mute_group_assign")->isChecked());
        permission(dialog, "btn_mute_group_master")->click();
        // Rack buttons count from 1 and memory channels from 0, so RACK 3 is channel 2 in the
        // check below.
        permission(dialog, "btn_rack_3")->click();
        permission(dialog, "btn_power_user")->click();
        // Makes the two fields equal so that Create gets past its password check and reaches the
        // save dialog.
        dialog.txt_confirm_password->setText(dialog.txt_password->text());
        dialog.btn_create->click(); // the save dialog is cancelled: silent
        dialog.btn_cancel->click();
    });
    EXPECT_TRUE(ui.boxes.empty()) << boxTexts();
    EXPECT_EQ(ui.saveDialogs.size(), 1u);
    // The save dialog was cancelled, yet the memory has the new values: Create stores the
    // permissions before it asks for a file. Switching the master off clears all eight channels,
    // including channel 5 set above.
    for (short c = 0; c < 8; ++c)
        EXPECT_EQ(get(elem::kUK_Mute1_8, kCreate, c), 0) << c;
    EXPECT_EQ(get(elem::kUK_Rack1_8, kCreate, 2), 1);
    EXPECT_EQ(get(elem::kUK_Rack1_8, kCreate, 3), 0);
    EXPECT_EQ(get(elem::kUK_UserLevel, param::kUK_UserLevel::kCreateKeySetting, 0), 3);
}

TEST_F(UserKeyGenTest, DifferingPasswordsWriteNothing) {
    xtnd()->MAPI_setUserKeyPassword(elem::kUK_Password_Create, QStringLiteral("Key1"), 0);
    // Kept from before the run, so the later comparison holds whatever comment the memory starts
    // with.
    const QString comment = xtnd()->MAPI_getIndString(elem::kUK_Comment_Create, 0, 7, 0, nullptr);
    runKey([&](UserKeyGen& dialog) {
        dialog.txt_comment->setText(QStringLiteral("unsaved"));
        permission(dialog, "btn_midi")->click();
        // Differs from the stored "Key1" only in the case of one letter, so the check has to be
        // case-sensitive.
        dialog.txt_confirm_password->setText(QStringLiteral("key1"));
        dialog.btn_create->click();
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].icon, QMessageBox::Warning);
        EXPECT_EQ(ui.boxes[0].title, "Confirm Password");
        EXPECT_EQ(ui.boxes[0].text, "Wrong Password!");
        // Wide enough that the window manager shows the whole title.
        EXPECT_GT(ui.boxes[0].minimumWidth,
                  QFontMetrics(dialog.font()).horizontalAdvance(ui.boxes[0].title) + 100);
        dialog.btn_cancel->click();
    });
    // The password check comes before the file question, so no save dialog may have opened.
    EXPECT_TRUE(ui.saveDialogs.empty());
    EXPECT_EQ(xtnd()->MAPI_getIndString(elem::kUK_Comment_Create, 0, 7, 0, nullptr), comment);
    EXPECT_EQ(get(elem::kUK_Midi_Setup, kCreate, 0), 0);
    EXPECT_EQ(xtnd()->MAPI_getUserKeyPassword(elem::kUK_Password_Create, 0, nullptr), "Key1");
}

TEST_F(UserKeyGenTest, CreateStoresTheKeyAndWritesAnOwnerOnlyFileThatLoadsBack) {
    const QString path = folder.filePath(QStringLiteral("guest"));
    // Queues the answer for the next save dialog. The path has no extension, so the file expected
    // below shows that the extension is added on saving.
    ui.saveAnswers.push_back({path, QStringLiteral("UserKey File( *.K9U)")});
    runKey([&](UserKeyGen& dialog) {
        dialog.txt_user_name->setText(QStringLiteral("Guest1"));
        dialog.txt_comment->setText(QStringLiteral("Hall A key"));
        dialog.txt_password->setText(QStringLiteral("abc1"));
        dialog.txt_confirm_password->setText(QStringLiteral("abc1"));
        dialog.txt_admin_password->setText(QStringLiteral("adm9"));
        permission(dialog, "btn_scene_recall")->click();
        permission(dialog, "btn_user_setup")->click();
        chooseRow(dialog, 3);
        // Written to the memory by the click itself, unlike the two access permissions above,
        // which are stored by Create. All three have to end up in the file.
        dialog.btn_fader_on->click();
        dialog.btn_create->click();
        EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open for further keys";
        dialog.btn_cancel->click();
    });
    ASSERT_EQ(ui.boxes.size(), 1u) << "one notice that the key is saved: " << boxTexts();
    EXPECT_EQ(ui.boxes[0].icon, QMessageBox::Information);
    EXPECT_EQ(ui.boxes[0].title, "K9RX V3");
    EXPECT_EQ(ui.boxes[0].text, "The user key file has been saved.");
    EXPECT_EQ(xtnd()->MAPI_getIndString(elem::kUK_UserName_Create, 0, 1, 0, nullptr), "Guest1");
    // Four characters are packed into one integer, the first in the highest byte: "Gues" is
    // 0x47756573. Two such integers hold the 8 letters of a name, and eight hold the 32 of a
    // comment.
    EXPECT_EQ(get(elem::kUK_UserName_Create, 0, 0), ('G' << 24) | ('u' << 16) | ('e' << 8) | 's');
    EXPECT_EQ(xtnd()->MAPI_getIndString(elem::kUK_Comment_Create, 0, 7, 0, nullptr), "Hall A key");
    EXPECT_EQ(xtnd()->MAPI_getUserKeyPassword(elem::kUK_Password_Create, 0, nullptr), "abc1");
    EXPECT_EQ(xtnd()->MAPI_getUserKeyPassword(elem::kUK_Password_Admin, 2, nullptr), "adm9");
    EXPECT_EQ(get(elem::kUK_SceneList_Recall, kCreate, 0), 1);
    EXPECT_EQ(get(elem::kUK_UserSetup_Load, kCreate, 0), 1);
    // Level 3 belongs to the power user, and that button was left alone here.
    EXPECT_EQ(get(elem::kUK_UserLevel, param::kUK_UserLevel::kCreateKeySetting, 0), 2);

    const QString written = path + QStringLiteral(".K9U");
    ASSERT_TRUE(QFile::exists(written));
    // Masks out everything but the group and other read and write bits; the result must be empty.
    // The owner's own bits are not compared.
    EXPECT_EQ(QFileInfo(written).permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.contains("abc1")) << "the password is stored scrambled";

    // Another key in the memory, then the file's key back.
    set(elem::kUK_SceneList_Recall, kCreate, 0, 0);
    set(elem::kUK_Input_On_Fad, kCreate, 3, 0);
    // The comment and the two permissions are changed so that the checks after the load can pass
    // only if their values came from the file.
    xtnd()->MAPI_setIndString(elem::kUK_Comment_Create, 0, 7, 0, QStringLiteral("other"), 0,
                              IMemAPI::eNoPostAction);
    // The codec takes the concrete memory class, while memAPI hands out the interface, hence the
    // checked cast.
    auto* toral = dynamic_cast<ToralIMemAPI*>(memAPI());
    ASSERT_NE(toral, nullptr);
    UserKeyFileCodec codec(toral);
    // A return of 0 means that the key was loaded.
    EXPECT_EQ(codec.load(bytes), 0);
    EXPECT_EQ(xtnd()->MAPI_getIndString(elem::kUK_Comment_Create, 0, 7, 0, nullptr), "Hall A key");
    EXPECT_EQ(xtnd()->MAPI_getIndString(elem::kUK_UserName_Create, 0, 1, 0, nullptr), "Guest1");
    EXPECT_EQ(get(elem::kUK_SceneList_Recall, kCreate, 0), 1);
    EXPECT_EQ(get(elem::kUK_Input_On_Fad, kCreate, 3), 1);
}

// The dialog opened again holds the key as it was created, the re-entered and the administrator
// password included: Create on the unchanged key saves the same file at once, and its save dialog
// starts in the folder the last key went to.
TEST_F(UserKeyGenTest, AReopenedKeyIsCreatedAgainUnchangedInTheFolderLastUsed) {
    const QString path = folder.filePath(QStringLiteral("guest"));
    ui.saveAnswers.push_back({path, QStringLiteral("UserKey File( *.K9U)")});
    runKey([&](UserKeyGen& dialog) {
        dialog.txt_user_name->setText(QStringLiteral("BOB"));
        dialog.txt_comment->setText(QStringLiteral("bob key"));
        dialog.txt_password->setText(QStringLiteral("abc1"));
        dialog.txt_confirm_password->setText(QStringLiteral("abc1"));
        dialog.txt_admin_password->setText(QStringLiteral("adm2"));
        dialog.btn_create->click();
        dialog.btn_cancel->click();
    });
    ASSERT_TRUE(QFile::exists(path + QStringLiteral(".K9U")));
    ui.boxes.clear();
    const QString again = folder.filePath(QStringLiteral("again"));
    ui.saveAnswers.push_back({again, QStringLiteral("UserKey File( *.K9U)")});
    runKey([&](UserKeyGen& dialog) {
        // Because the confirmation is filled in on opening, Create passes the password check
        // without anything being typed.
        EXPECT_EQ(dialog.txt_confirm_password->text(), "abc1");
        EXPECT_EQ(dialog.txt_admin_password->text(), "adm2");
        dialog.btn_create->click();
        dialog.btn_cancel->click();
    });
    // Both runs are counted, since the list is not cleared in between. The check also makes sure
    // that back() below has an entry.
    ASSERT_EQ(ui.saveDialogs.size(), 2u);
    // Compares the folders alone; the file name that the dialog suggests is left open.
    EXPECT_EQ(QFileInfo(ui.saveDialogs.back().startPath).absolutePath(), QFileInfo(path).absolutePath());
    // Returns an empty array when the file cannot be opened.
    const auto bytes = [](const QString& name) {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray first = bytes(path + QStringLiteral(".K9U"));
    // Without this, two unreadable files would both give empty arrays and count as equal.
    ASSERT_FALSE(first.isEmpty());
    // Equal byte for byte, so the file may hold nothing that changes from one save to the next,
    // such as a time or a random value.
    EXPECT_EQ(bytes(again + QStringLiteral(".K9U")), first);
}

// A cancelled file dialog writes no key and says nothing.
TEST_F(UserKeyGenTest, CancellingTheFileDialogSaysNothing) {
    // No answer is queued for the save dialog, and it then counts as cancelled.
    runKey([&](UserKeyGen& dialog) {
        dialog.btn_create->click();
        dialog.btn_cancel->click();
    });
    // One save dialog shows that Create got as far as asking for a file, so the silence is not due
    // to an earlier stop.
    EXPECT_EQ(ui.saveDialogs.size(), 1u);
    EXPECT_TRUE(ui.boxes.empty()) << boxTexts();
}

// Names that the memory holds as blanks (a fresh key, or one cleared) open as empty fields, so that
// what is typed goes in and shows; names keep their letters without the padding.
TEST_F(UserKeyGenTest, NameFieldsOpenWithoutPaddingAndTakeWhatIsTyped) {
    // Eight blanks fill the name field to its limit of 8 characters. If they were kept, there
    // would be no room for a typed letter.
    xtnd()->MAPI_setIndString(elem::kUK_UserName_Create, 0, 1, 0, QStringLiteral("        "), 0,
                              IMemAPI::eNoPostAction);
    xtnd()->MAPI_setIndString(elem::kUK_Comment_Create, 0, 7, 0, QStringLiteral("Stage   "), 0,
                              IMemAPI::eNoPostAction);
    runKey([&](UserKeyGen& dialog) {
        EXPECT_EQ(dialog.txt_user_name->text(), "");
        EXPECT_EQ(dialog.txt_comment->text(), "Stage");
        dialog.txt_user_name->setFocus();
        // Real key events pass through the field's own input handling and its length limit, as a
        // user's typing does, where the other tests use setText.
        QTest::keyClicks(dialog.txt_user_name, QStringLiteral("Guest"));
        dialog.txt_comment->setFocus();
        // Moves the cursor to the end without selecting, so the typed text is added after "Stage"
        // and does not replace it.
        dialog.txt_comment->end(false);
        QTest::keyClicks(dialog.txt_comment, QStringLiteral(" left"));
        EXPECT_EQ(dialog.txt_user_name->text(), "Guest");
        EXPECT_EQ(dialog.txt_comment->text(), "Stage left");
        dialog.btn_cancel->click();
    });
}

} // namespace
