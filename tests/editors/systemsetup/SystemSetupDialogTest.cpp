// The System Setup and Stage Box Data Conversion dialogs over a memory interface that records the
// model, link, level-meter, conversion and password operations: the form, the port menus, what a
// run copies and applies, and the error boxes of refused operations, the Create User Key dialog's
// among them.
#include "CNameEditor.h"
#include "EditorIPrefsQuery.h"
#include "FakePlatformUi.h"
#include "KGuidConversion.h"
#include "MPTypes.h"
#include "MemIds.h"
#include "ProgramSettings.h"
#include "QtTestApp.h"
#include "SetupTestMemAPI.h"
#include "StageBoxDataConv.h"
#include "SystemSetup.h"
#include "SystemSetupIEditorExtensions.h"
#include "UserKeyGen.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using setuptest::SetupTestMemAPI;

// Drives the real dialogs over recorded memory calls, preferences and message boxes, then compares
// what was called, stored and shown. The fixture's run() queues its action before it enters the
// dialog's modal loop, because that call blocks until the dialog closes. A run also destroys the
// dialog, while the memory interface, preferences and collected boxes live on, so a test with
// several rounds builds a new dialog and resets what the last round left. Port menus, key creation
// and Set Default are exercised by direct calls or clicks without a modal run.
constexpr int kModel32 = 0;
constexpr int kModel48 = 1;
// The three numbers serve both as the model the memory reports and as the button ids in the
// dialog's model group, so a test can press the button for a model by its number.
constexpr int kModel48ES = 2;
// The kind that goes with the administrator element in the password map's key. The password field
// is loaded from this entry and stored to it.
constexpr int kRemembered = 1;

// A port list as the host hands it out: malloc'd entries with malloc'd UTF-16 names.
struct PortList {
    explicit PortList(const std::vector<std::pair<QUuid, QString>>& ports) {
        data.count = static_cast<std::uint32_t>(ports.size());
        // One entry more than needed keeps the size above zero for an empty list, where calloc
        // could otherwise return null. The zero fill also leaves the fields not set below at zero.
        data.ports = static_cast<DW2Host::tagMPPORTENTRY*>(
            std::calloc(ports.size() + 1, sizeof(DW2Host::tagMPPORTENTRY)));
        for (std::size_t i = 0; i < ports.size(); ++i) {
            // Ids count from 1 in list order, so the first port has id 1 and not 0.
            data.ports[i].portId = static_cast<std::int32_t>(i + 1);
            data.ports[i].uuid = toKGuid(ports[i].first);
            const QString& name = ports[i].second;
            // memcpy below copies the characters without a terminator; the extra zeroed unit
            // supplies it. The name "A" thus gets two units, the letter and a zero.
            auto* text = static_cast<unsigned short*>(std::calloc(name.size() + 1, sizeof(unsigned short)));
            std::memcpy(text, name.utf16(), sizeof(unsigned short) * name.size());
            data.ports[i].name = text;
        }
    }
    // Hands the entries and names back to the host's own release function, which is why the
    // constructor takes them from the C heap and not from new.
    ~PortList() { DW2Host::freePortData(data); }
    // A copy would hold the same pointers, and both destructors would release them.
    PortList(const PortList&) = delete;
    PortList& operator=(const PortList&) = delete;
    DW2Host::tagMPPORTDATA data;
};

// Collects the texts in menu order, so one comparison checks content, order and count together.
QStringList items(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

class SystemSetupDialogTest : public ::testing::Test {
protected:
    // The preferences are associated before postInitialize() hands the interface to the dialog.
    // The application object comes first of all, since Qt needs one before a widget is built.
    void SetUp() override {
        testApp();
        api.MAPI_associate(nullptr, &prefs, 0, nullptr);
        dialog = new SystemSetup(nullptr, nullptr, true, Qt::Dialog);
        dialog->postInitialize(api);
    }
    void TearDown() override {
        // After run() the pointer is already null and the delete does nothing. A test that never
        // ran its dialog has it destroyed here, before the members it refers to go away.
        delete dialog;
        // deleteLater() only posts an event, and no event loop runs between tests to handle it.
        // Sending these events by hand destroys such objects before the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const Ui_SystemSetup& form() const { return dialog->form(); }

    // Runs the dialog; during acts inside the modal run and ends it. The dialog is gone after.
    void run(const std::function<void(SystemSetup&)>& during) {
        bool ran = false;
        // Queued before execute(), which blocks in its own event loop; the zero timer fires once
        // that loop turns. Capturing locals by reference works because run() stays on the stack
        // until the loop has ended.
        QTimer::singleShot(0, [&] {
            auto* running = qobject_cast<SystemSetup*>(QApplication::activeModalWidget());
            if (!running) {
                ADD_FAILURE() << "the dialog does not run";
                return;
            }
            // Set before during() is called, so the check after execute() tells a run in which the
            // action never started from one whose own expectations failed.
            ran = true;
            during(*running);
            // An action that forgets to close the dialog would leave execute() waiting for ever.
            // The failure is noted and the dialog rejected, so the test goes on.
            if (running->isVisible()) {
                ADD_FAILURE() << "the run was not ended";
                running->reject();
            }
        });
        dialog->execute();
        EXPECT_TRUE(ran);
        // Carries out the dialog's deletion now, which sets the guarded pointer to null. Tests
        // with several rounds look at that pointer to decide whether to build a new dialog.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull()) << "the dialog deletes itself after its run";
    }
    // Presses "Conversion..."; the conversion dialog then takes choice and Convert, or Cancel for -1.
    static void convert(SystemSetup& running, int choice) {
        bool answered = false;
        // The click further down blocks in the conversion dialog's own modal loop, nested in that
        // of System Setup. The answer therefore has to be queued before the click.
        QTimer::singleShot(0, [&] {
            auto* conversion = dynamic_cast<StageBoxDataConv*>(QApplication::activeModalWidget());
            if (!conversion) {
                ADD_FAILURE() << "no conversion dialog runs";
                return;
            }
            answered = true;
            // Checked before anything is pressed, so a choice remembered from an earlier round
            // would show up here.
            EXPECT_EQ(conversion->getConvType(), StageBoxDataConv::kExtToES)
                << "every opening starts on choice 0";
            if (choice < 0) {
                conversion->buttonCancel->click();
                return;
            }
            // The choice is the button's id in the group, from 0 to 3, not its position on the
            // form.
            conversion->choiceGroup()->button(choice)->click();
            conversion->buttonConvert->click();
        });
        running.form().buttonSBDataConv->click();
        // The click returns only when the conversion dialog has closed, so the flag already has
        // its final value here.
        EXPECT_TRUE(answered);
    }

    SetupTestMemAPI api;
    EditorIPrefsQuery prefs;
    FakePlatformUi ui;
    // Declared after ui and so destroyed before it: the scope never outlives the object it was
    // given.
    ScopedPlatformUi scope{&ui};
    // Becomes null by itself when the dialog is destroyed, so neither TearDown() nor a later round
    // touches a dead object.
    QPointer<SystemSetup> dialog;
};

TEST_F(SystemSetupDialogTest, TheFormPlacesItsControlsAndChainsTheFocus) {
    EXPECT_EQ(dialog->size(), QSize(395, 500));
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_EQ(dialog->windowTitle(), "System Setup");
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->objectName(), "");
    // Widgets are looked up by object name, so renaming one breaks the test even when the form
    // looks the same. A null text marks a widget whose caption is not compared.
    struct Place {
        const char* name;
        QRect rect;
        const char* text;
    };
    // The rectangles are relative to each widget's parent, not to the dialog. That is why
    // channelSel_link and txt_password can share the corner 10, 20.
    const Place places[] = {
        {"combobox_inp_item", {100, 11, 277, 20}, nullptr},
        {"combobox_iout_tem", {100, 35, 277, 20}, nullptr},
        {"model_type_group_Frame", {10, 70, 370, 80}, "Model Select"},
        {"model_type_48ES", {260, 18, 80, 20}, "K9RX-48ES"},
        {"buttonSBDataConv", {260, 45, 101, 30}, "Conversion..."},
        {"channelSel_link", {10, 20, 341, 21}, "Link between the PC and the console"},
        {"Confirmation_Frame", {200, 220, 180, 125}, "Confirmation"},
        {"ss_admin_passwd_Frame", {200, 355, 180, 50}, "Administrator Password"},
        {"txt_password", {10, 20, 150, 20}, nullptr},
        {"ss_wc_group_Frame1", {10, 410, 370, 48}, "Synchronization"},
        {"buttonSetDefault", {10, 472, 90, 30}, "&Set Default"},
        {"buttonOk", {200, 472, 87, 30}, "&OK"},
        {"buttonCancel", {290, 472, 87, 30}, "&Cancel"},
    };
    for (const Place& place : places) {
        auto* widget = dialog->findChild<QWidget*>(QString::fromLatin1(place.name));
        ASSERT_NE(widget, nullptr) << place.name;
        EXPECT_EQ(widget->geometry(), place.rect) << place.name;
        if (!place.text)
            continue;
        QString text;
        // Buttons and group boxes keep their captions under different accessors. Another kind of
        // widget leaves text empty and fails against an expected caption.
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        else if (auto* box = qobject_cast<QGroupBox*>(widget))
            text = box->title();
        EXPECT_EQ(text, QString::fromLatin1(place.text)) << place.name;
    }
    EXPECT_EQ(form().txt_password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form().txt_password->maxLength(), 8);
    EXPECT_TRUE(form().buttonOk->isDefault());
    EXPECT_EQ(form().combobox_inp_item->font().pointSize(), 9);
    EXPECT_EQ(dialog->modelGroup()->id(form().model_type_48ES), kModel48ES);
    EXPECT_EQ(dialog->modelGroup()->id(form().model_type_32), kModel32);

    // The order in which the Tab key is meant to visit the controls, top to bottom and ending on
    // Cancel.
    const std::vector<QWidget*> order = {form().combobox_inp_item,
                                         form().combobox_iout_tem,
                                         form().model_type_32,
                                         form().model_type_48,
                                         form().model_type_48ES,
                                         form().buttonSBDataConv,
                                         form().channelSel_link,
                                         form().sync_fast_mode,
                                         form().window_control_from_console,
                                         form().level_meter_mode,
                                         form().confirmation_store,
                                         form().confirmation_recall,
                                         form().confirmation_patch,
                                         form().confirmation_patch_steal,
                                         form().txt_password,
                                         form().buttonSetDefault,
                                         form().buttonOk,
                                         form().buttonCancel};
    // Compares neighbours: 18 controls give 17 pairs. What follows Cancel is not checked.
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        QWidget* next = order[i]->nextInFocusChain();
        // Qt's focus chain also holds widgets that take no focus, such as frames and labels. They
        // are stepped over, so the comparison sees the next control a user would reach.
        while (next && next->focusPolicy() == Qt::NoFocus)
            next = next->nextInFocusChain();
        EXPECT_EQ(next, order[i + 1]) << order[i]->objectName().toStdString();
    }
}

TEST_F(SystemSetupDialogTest, LoadingShowsThePreferencesAndTheMemorysModelAndOkCopiesThemBack) {
    // The memory and the preference differ on purpose, 2 against 1, to show which one wins. These
    // values are set after SetUp() has initialized the dialog, so the test relies on the form
    // being filled during execute().
    api.model = kModel48ES;
    prefs.setProperty(NS_Prefs::kModelType, kModel48);
    prefs.setProperty(NS_Prefs::kConfirmRecall, 1);
    prefs.setProperty(NS_Prefs::kConfirmPatch, 0);
    prefs.setProperty(NS_Prefs::kLevelMeterMode, 0);
    prefs.setSyncOnFileLoad(false);
    api.passwords[{elem::kUK_Password_Admin, kRemembered}] = QStringLiteral("admin1");
    run([&](SystemSetup& running) {
        EXPECT_EQ(prefs.getProperty(NS_Prefs::kModelType).toInt(), kModel48ES)
            << "the preference follows the memory";
        EXPECT_TRUE(running.form().model_type_48ES->isChecked());
        EXPECT_TRUE(running.form().confirmation_recall->isChecked());
        EXPECT_FALSE(running.form().confirmation_patch->isChecked());
        EXPECT_TRUE(running.form().confirmation_store->isChecked()); // the default
        EXPECT_FALSE(running.form().level_meter_mode->isChecked());
        EXPECT_FALSE(running.form().auto_sync_on_file_load->isChecked());
        EXPECT_EQ(running.form().txt_password->text(), "admin1");
        EXPECT_FALSE(running.form().sync_fast_mode->isEnabled()) << "no client services hand out a codec";
        // Each click turns a box over from the state checked above: patch 0 to 1, store 1 to 0,
        // level meter 0 to 1, file sync off to on. The values expected after the run follow from
        // that.
        running.form().confirmation_patch->click();
        running.form().confirmation_store->click();
        running.form().level_meter_mode->click();
        running.form().auto_sync_on_file_load->click();
        running.form().buttonOk->click();
    });
    EXPECT_EQ(prefs.getProperty(NS_Prefs::kConfirmPatch).toInt(), 1);
    EXPECT_EQ(prefs.getProperty(NS_Prefs::kConfirmStore).toInt(), 0);
    EXPECT_EQ(prefs.getProperty(NS_Prefs::kLevelMeterMode).toInt(), 1);
    EXPECT_TRUE(prefs.syncOnFileLoad());
    EXPECT_EQ(api.levelMeters, std::vector<bool>{true}) << "applied after the run";
    // The map held this password before the run, so the check shows that OK did not clear or
    // replace it.
    EXPECT_EQ(api.passwords[std::make_pair(int(elem::kUK_Password_Admin), kRemembered)], "admin1");
    // Loading has already brought the preference in line with the memory's model, so OK finds no
    // difference and requests no change.
    EXPECT_TRUE(api.modelTypes.empty());
}

TEST_F(SystemSetupDialogTest, OnlineTheModelConversionAndLinkAreDisabled) {
    // Of the three values only 3 disables the controls; 1 leaves them enabled just as 0 does, so a
    // plain test for non-zero would fail the second round.
    for (const quint32 online : {0u, 1u, 3u}) {
        SCOPED_TRACE(online);
        // The first round uses the dialog from SetUp(). Later rounds find the pointer null,
        // because run() ends with the dialog destroyed.
        if (!dialog) {
            dialog = new SystemSetup(nullptr, nullptr, true, Qt::Dialog);
            dialog->postInitialize(api);
        }
        api.online = online;
        run([&](SystemSetup& running) {
            const bool enabled = online != 3;
            EXPECT_EQ(running.form().model_type_32->isEnabled(), enabled);
            EXPECT_EQ(running.form().buttonSBDataConv->isEnabled(), enabled);
            EXPECT_EQ(running.form().channelSel_link->isEnabled(), enabled);
            // A control that does not depend on the connection stays usable in all three rounds,
            // so disabling the whole form would fail here.
            EXPECT_TRUE(running.form().confirmation_store->isEnabled());
            running.reject();
        });
    }
}

struct ModelCase {
    const char* name;
    int memoryModel;
    // A button id in the model group, pressed before the dialog is closed. It may equal
    // memoryModel, which must count as no change.
    int chosen; // -1: no change
    bool ok;
    // Requested models in order. An empty list means that the memory must not be asked at all, not
    // even with the model it already has.
    std::vector<int> expected; // the calls of the model change
};

// Takes WithParamInterface and not TestWithParam, because the fixture already derives from
// ::testing::Test and a second copy of that base would make the class ambiguous.
class SystemSetupModelTest : public SystemSetupDialogTest, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(SystemSetupModelTest, TheModelChangesOnlyOnOkAndOnlyWhenItDiffers) {
    const ModelCase& c = GetParam();
    api.model = c.memoryModel;
    run([&](SystemSetup& running) {
        if (c.chosen >= 0)
            running.modelGroup()->button(c.chosen)->click();
        (c.ok ? running.form().buttonOk : running.form().buttonCancel)->click();
    });
    // Traced for the first case: the memory reports 1, the button with id 0 is pressed, and OK
    // must request exactly {0}. Closing with Cancel after a press must leave the list empty.
    EXPECT_EQ(api.modelTypes, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Models, SystemSetupModelTest,
                         ::testing::Values(ModelCase{"K9RX32OnA48", kModel48, kModel32, true, {kModel32}},
                                           ModelCase{"Unchanged", kModel48, -1, true, {}},
                                           ModelCase{"SameButtonAgain", kModel48ES, kModel48ES, true, {}},
                                           ModelCase{"CancelAfterAChange", kModel48, kModel48ES, false, {}}),
                         [](const ::testing::TestParamInfo<ModelCase>& info) {
                             // GoogleTest builds the test's name from this, so a case name may
                             // hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST_F(SystemSetupDialogTest, TheLinkIsAnnouncedOnlyWhenItEndsDifferent) {
    // Starting from an unlinked state, one click ends linked and is announced. Two clicks end
    // where they began, and no click changes nothing, so both leave the list empty.
    for (const int toggles : {1, 2, 0}) {
        SCOPED_TRACE(toggles);
        if (!dialog) {
            dialog = new SystemSetup(nullptr, nullptr, true, Qt::Dialog);
            dialog->postInitialize(api);
        }
        // The interface and the preferences outlive the dialog. Without both resets, a link left
        // on by the first round would turn the meaning of the next round's clicks around.
        api.links.clear();
        prefs.setProperty(NS_Prefs::kChannelSelectLink, 0);
        run([&](SystemSetup& running) {
            for (int i = 0; i < toggles; ++i)
                running.form().channelSel_link->click();
            running.form().buttonOk->click();
        });
        EXPECT_EQ(api.links, toggles == 1 ? std::vector<bool>{true} : std::vector<bool>{});
    }
}

// Each refused operation of a run names its error in a critical box.
TEST_F(SystemSetupDialogTest, RefusedOperationsShowAnErrorBox) {
    // refuse sets the failing answer, and during makes the change that leads to the refused call.
    // The level meter and the password need no change, since OK alone applies them.
    struct Refusal {
        const char* name;
        std::function<void()> refuse;
        std::function<void(SystemSetup&)> during;
    };
    const Refusal refusals[] = {
        {"model", [&] { api.modelCode = kE_FAIL; }, [](SystemSetup& s) { s.form().model_type_32->click(); }},
        {"link", [&] { api.linkCode = kE_FAIL; }, [](SystemSetup& s) { s.form().channelSel_link->click(); }},
        {"level meter", [&] { api.levelMeterCode = kE_FAIL; }, [](SystemSetup&) {}},
        {"remembered password",
         [&] {
             api.passwordCodes[{elem::kUK_Password_Admin, kRemembered}] = kE_FAIL;
         },
         [](SystemSetup&) {}},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        // The interface is shared by the rounds, so the last refusal is lifted first. Otherwise
        // two operations could fail in one run and the check for a single box would not hold.
        api.modelCode = api.linkCode = api.levelMeterCode = 0;
        api.passwordCodes.clear();
        ui.boxes.clear();
        if (!dialog) {
            dialog = new SystemSetup(nullptr, nullptr, true, Qt::Dialog);
            dialog->postInitialize(api);
        }
        // Applied after the dialog is initialized and before it runs, so the refusal meets the
        // calls made by the run.
        refusal.refuse();
        run([&](SystemSetup& running) {
            refusal.during(running);
            running.form().buttonOk->click();
        });
        // An assertion and not an expectation, because the lines below index the first box.
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].icon, QMessageBox::Critical);
        EXPECT_EQ(ui.boxes[0].title, "Error");
        // The wording is taken from the interface's own translation of the code, so the test does
        // not repeat the text.
        QString expected;
        api.MAPI_translateErrorCode(kE_FAIL, &expected);
        EXPECT_EQ(ui.boxes[0].text, expected);
    }
}

TEST_F(SystemSetupDialogTest, ThePasswordFieldTakesOnlyTheConsolesCharactersAndEightOfThem) {
    run([&](SystemSetup& running) {
        QLineEdit* field = running.form().txt_password;
        field->clear();
        // Sent key by key, as a user would type. The characters {, | and ~ are dropped in passing
        // and the rest go on, which fills five of the eight places.
        QTest::keyClicks(field, QStringLiteral("a{|~Z9,+"));
        EXPECT_EQ(field->text(), "aZ9,+");
        // The minus, the point and the space take places six to eight. The x and y that follow
        // find the field full and are dropped.
        QTest::keyClicks(field, QStringLiteral("-. xy"));
        EXPECT_EQ(field->text(), "aZ9,+-. ") << "a ninth character is refused";
        running.reject();
    });
}

TEST_F(SystemSetupDialogTest, TheConversionSwapsTowardsTheStageBoxForItsFirstAndLastChoice) {
    struct ConversionCase {
        int choice; // -1: Cancel
        std::vector<bool> swaps;
    };
    // A finished conversion says what it converted, to what.
    const char* const said[] = {"K9RX using External HA via Slot --> K9RX-48ES.",
                                "K9RX using External HA via Slot --> Using Internal HA.",
                                "K9RX using Internal HA --> Using External HA via Slot.",
                                "K9RX-48ES --> Using External HA via Slot."};
    // Choices 0 and 3 swap with true, 1 and 2 with false, and Cancel makes no call. One recorded
    // entry per conversion also shows that the swap is not requested twice.
    const ConversionCase cases[] = {{0, {true}}, {1, {false}}, {2, {false}}, {3, {true}}, {-1, {}}};
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.choice);
        // Cleared each round because the interface and the boxes are shared; a leftover swap would
        // be counted against the next choice.
        api.swaps.clear();
        ui.boxes.clear();
        if (!dialog) {
            dialog = new SystemSetup(nullptr, nullptr, true, Qt::Dialog);
            dialog->postInitialize(api);
        }
        run([&](SystemSetup& running) {
            // Closing the conversion dialog leaves System Setup open, so the outer run has to be
            // ended separately.
            convert(running, c.choice);
            running.reject();
        });
        EXPECT_EQ(api.swaps, c.swaps);
        // The texts are indexed by the choice, so Cancel with its -1 must leave the round before
        // that lookup.
        if (c.choice < 0) {
            EXPECT_TRUE(ui.boxes.empty());
            continue;
        }
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].icon, QMessageBox::Information);
        EXPECT_TRUE(ui.boxes[0].text.startsWith(QStringLiteral("Converted: data saved by ") +
                                                QString::fromLatin1(said[c.choice])))
            << ui.boxes[0].text.toStdString();
    }
    ui.boxes.clear();
    // A refused conversion says why.
    dialog = new SystemSetup(nullptr, nullptr, true, Qt::Dialog);
    dialog->postInitialize(api);
    // Set after the loop because no round resets it; set earlier, it would refuse the conversions
    // that must succeed.
    api.swapCode = kE_FAIL;
    run([&](SystemSetup& running) {
        convert(running, 0);
        running.reject();
    });
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(ui.boxes[0].title, "Error");
}

TEST(StageBoxDataConvTest, TheFormOffersFourConversionsStartingOnTheFirst) {
    testApp();
    // Stands on the stack and is never run: size, captions and ids are there as soon as it is
    // constructed.
    StageBoxDataConv conversion(nullptr, nullptr, true, Qt::Dialog);
    EXPECT_EQ(conversion.size(), QSize(460, 410));
    EXPECT_EQ(conversion.minimumSize(), conversion.maximumSize());
    EXPECT_EQ(conversion.windowTitle(), "Stage Box Data Conversion");
    EXPECT_EQ(conversion.objectName(), "");
    EXPECT_EQ(conversion.getConvType(), 0);
    const QRadioButton* choices[] = {conversion.convType_ext2es, conversion.convType_ext2int,
                                     conversion.convType_int2ext, conversion.convType_es2ext};
    const char* texts[] = {"K9RX using External HA via Slot", "K9RX using External HA via Slot",
                           "K9RX using Internal HA", "K9RX-48ES"};
    for (int id = 0; id < 4; ++id) {
        // id() takes a non-const button, hence the cast; the button itself is not changed. The ids
        // must match the order of the rows, since the direction of the swap is chosen by id.
        EXPECT_EQ(conversion.choiceGroup()->id(const_cast<QRadioButton*>(choices[id])), id);
        EXPECT_EQ(choices[id]->text(), texts[id]);
        // Rows are 30 apart, starting at 30, so the fourth choice with id 3 lies at 120.
        EXPECT_EQ(choices[id]->geometry(), QRect(20, 30 + 30 * id, 200, 30));
    }
    EXPECT_EQ(
        conversion.textLabel1->text(),
        "Select a combination below between the configurations where \nthe data currently loaded was saved, "
        "and of the target K9RX. \nThen press \"Convert\" button.");
    EXPECT_EQ(conversion.textLabel3->text(),
              "\"K9RX-48ES  --> Using Internal HA\" or \n\"K9RX using Internal HA  "
              "--> K9RX-48ES\" does not require the conversion.");
    EXPECT_EQ(conversion.textLabel2_2->text(), "--> Using Internal HA");
    EXPECT_TRUE(conversion.buttonConvert->isDefault());
    EXPECT_FALSE(conversion.buttonCancel->isDefault());
    // Runs one past each end of the valid ids 0 to 3. Both -1 and 4 must give false and not fall
    // in with a neighbour.
    for (int id = -1; id <= 4; ++id)
        EXPECT_EQ(StageBoxDataConv::towardsStageBox(id), id == 0 || id == 3) << id;
}

// The port menus: what is listed, what is current, and what OK stores from the entry's own data.
struct MenuCase {
    const char* name;
    std::vector<std::pair<QUuid, QString>> ports;
    // The identity of the port in use. It may be missing from ports, in which case the menu needs
    // an extra entry for it; a null identity stands for no port.
    QUuid current;
    // Used to label a port that is absent from the list. When it is empty the identity is shown in
    // its place.
    QVariant savedName;
    QStringList items;
    // Counts the leading "Not Assigned", so the second listed port is at 2.
    int currentIndex;
};

const QUuid kPortA("{11111111-0000-0000-0000-00000000000A}");
const QUuid kPortB("{11111111-0000-0000-0000-00000000000B}");
// Written with a capital C, yet expected in the menu with a small one, because QUuid prints its
// hexadecimal digits in lower case.
const QUuid kPortC("{11111111-0000-0000-0000-00000000000C}");

class PortMenuTest : public ::testing::TestWithParam<MenuCase> {};

// Two cases are less plain. In "MarkerOnlyEndsTheList" the second name is nothing but the marker,
// so the fill stops there; port C behind it is not listed and appears as "N/A - C". In
// "NoneAssigned" the marker is cut from the middle of a name as well as from its start, which
// turns "Desk<[Inp]> A" into "Desk A".
TEST_P(PortMenuTest, ListsTheNamesWithoutTheMarkerAndSelectsTheCurrentPort) {
    testApp();
    const MenuCase& c = GetParam();
    PortList list(c.ports);
    QComboBox menu;
    SystemSetup::fillPortMenu(&menu, list.data, SystemSetup::inputMarker(), c.current, c.savedName);
    EXPECT_EQ(items(&menu), c.items);
    EXPECT_EQ(menu.currentIndex(), c.currentIndex);
    // The selected entry must carry the port's identity even when it is the added "N/A" one.
    // Otherwise storing the menu would lose a port that is merely unplugged.
    EXPECT_EQ(menu.itemData(menu.currentIndex(), SystemSetup::kIdentityRole).value<QUuid>(), c.current);
}

INSTANTIATE_TEST_SUITE_P(
    Menus, PortMenuTest,
    ::testing::Values(MenuCase{"NoneAssigned",
                               {{kPortA, "Desk<[Inp]> A"}, {kPortB, "<[Inp]>Desk B"}},
                               QUuid(),
                               QVariant(),
                               {"Not Assigned", "Desk A", "Desk B"},
                               0},
                      MenuCase{"CurrentListed",
                               {{kPortA, "A"}, {kPortB, "B"}},
                               kPortB,
                               QVariant(),
                               {"Not Assigned", "A", "B"},
                               2},
                      MenuCase{"MarkerOnlyEndsTheList",
                               {{kPortA, "A"}, {kPortB, "<[Inp]>"}, {kPortC, "C"}},
                               kPortC,
                               QVariant("C"),
                               {"Not Assigned", "A", "N/A - C"},
                               2},
                      MenuCase{"AbsentWithoutName",
                               {{kPortA, "A"}},
                               kPortC,
                               QVariant(),
                               {"Not Assigned", "A", "N/A - {11111111-0000-0000-0000-00000000000c}"},
                               2},
                      MenuCase{"NoPorts", {}, kPortA, QVariant("Gone"), {"Not Assigned", "N/A - Gone"}, 1}),
    [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

// Calls the copying step directly, without a modal run, so one dialog serves all three rounds and
// TearDown() deletes it.
TEST_F(SystemSetupDialogTest, OkStoresTheChosenEntrysPortKeepsAnAbsentOneAndClearsForNotAssigned) {
    struct Choice {
        const char* name;
        int index; // in the input menu: 0 Not Assigned, 1 "A", 2 "N/A - Gone"
        // Stored as text in braces. "Not Assigned" stores the null identity in that same form and
        // an invalid name, so a name saved earlier does not linger.
        QString identity;
        QVariant portName;
    };
    const Choice choices[] = {
        {"listed", 1, kPortA.toString(QUuid::WithBraces), QVariant("A")},
        {"absent", 2, kPortC.toString(QUuid::WithBraces), QVariant("Gone")},
        {"not assigned", 0, QUuid().toString(QUuid::WithBraces), QVariant()},
    };
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.name);
        PortList inputs({{kPortA, "A"}});
        PortList outputs({});
        QComboBox& input = *dialog->form().combobox_inp_item;
        // Port C is in use but not in the list, so the menu gets a third entry that keeps its
        // identity. Choosing index 2 must store C again, with the name "Gone" without its "N/A - "
        // prefix.
        SystemSetup::fillPortMenu(&input, inputs.data, SystemSetup::inputMarker(), kPortC, QVariant("Gone"));
        input.setCurrentIndex(choice.index);
        // Inputs come first, outputs second. These are shallow copies that share the lists'
        // pointers, so the two PortList objects must outlive the call and remain the ones that
        // release the memory.
        DW2Host::tagMPPORTDATA lists[2] = {inputs.data, outputs.data};
        dialog->getPrefsFromUI(&prefs, lists);
        EXPECT_EQ(prefs.getProperty(NS_Prefs::kInputPortId).toString(), choice.identity);
        EXPECT_EQ(prefs.getProperty(NS_Prefs::kInputPortName), choice.portName);
        // The test picks nothing in the output menu, so every round must store the null identity
        // for it, whatever was chosen for the input.
        EXPECT_EQ(prefs.getProperty(NS_Prefs::kOutputPortId).toString(), QUuid().toString(QUuid::WithBraces));
    }
}

// A password that the memory refuses leaves the key unsaved and says why.
TEST(UserKeyGenRefusalTest, ARefusedPasswordStoreWritesNoFile) {
    testApp();
    struct Refusal {
        const char* name;
        // 0 means that nothing is refused; that round shows that the same steps do create a key
        // when the memory accepts both passwords.
        int element;
        int kind;
    };
    const Refusal refusals[] = {{"none", 0, 0},
                                {"key password", elem::kUK_Password_Create, 0},
                                {"administrator password", elem::kUK_Password_Admin, 2}};
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        // A new interface and box collector per round keep the key count and the boxes from adding
        // up.
        SetupTestMemAPI api;
        FakePlatformUi ui;
        ScopedPlatformUi scope(&ui);
        if (refusal.element)
            api.passwordCodes[{refusal.element, refusal.kind}] = kE_FAIL;
        UserKeyGen dialog(nullptr, nullptr, true, Qt::Dialog);
        dialog.postInitialize(api);
        dialog.txt_password->setText(QStringLiteral("pass"));
        // Both fields get the same text, so the only thing left to stop the key is the refusal
        // under test.
        dialog.txt_confirm_password->setText(QStringLiteral("pass"));
        dialog.createKey();
        // The interface counts the request to create the key. A count of 0 shows that the dialog
        // stopped after the refused store and did not go on to write.
        EXPECT_EQ(api.keysCreated, refusal.element ? 0 : 1);
        // One box: the refusal, or the notice that the key was saved.
        ASSERT_EQ(ui.boxes.size(), 1u);
        if (refusal.element) {
            EXPECT_EQ(ui.boxes[0].icon, QMessageBox::Critical);
            EXPECT_EQ(ui.boxes[0].title, "Error");
            // The box must name the error without showing the password that was typed.
            EXPECT_FALSE(ui.boxes[0].text.contains(QStringLiteral("pass")));
        } else {
            EXPECT_EQ(ui.boxes[0].icon, QMessageBox::Information);
            EXPECT_EQ(ui.boxes[0].title, "K9RX V3");
        }
    }
}

// Preferences that keep every value but cannot be stored as defaults.
class UnstorablePrefs : public IPrefsQuery {
public:
    // A number that was never set gives an invalid value, which reads as 0 through toInt().
    QVariant getProperty(int number) override { return values.value(number); }
    void setProperty(int number, const QVariant& value) override { values.insert(number, value); }
    QMap<int, QVariant> values;
};

TEST(SystemSetupSetDefaultTest, WithoutStorablePreferencesTheBoxSaysTheDefaultsMayBeIncorrect) {
    testApp();
    // Points Qt's standard locations at test folders, so Set Default cannot touch the settings of
    // the person who runs the tests.
    QStandardPaths::setTestModeEnabled(true);
    // Without an association the dialog has no preferences at all; with one it has some that
    // cannot be stored. Both must end in the same warning, but only the second has live values to
    // change.
    for (const bool withPrefs : {false, true}) {
        SCOPED_TRACE(withPrefs);
        SetupTestMemAPI api;
        UnstorablePrefs prefs;
        if (withPrefs)
            api.MAPI_associate(nullptr, &prefs, 0, nullptr);
        FakePlatformUi ui;
        ScopedPlatformUi scope(&ui);
        SystemSetupIEditorExtensions dialog(nullptr, nullptr, nullptr, Qt::Dialog);
        ASSERT_EQ(dialog.EX_postInitialize(&api), 0);
        dialog.form().confirmation_recall->setChecked(true);
        // The dialog is not shown or run: the click calls the handler directly, and the box it
        // raises is collected by ui.
        dialog.form().buttonSetDefault->click();
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].icon, QMessageBox::Warning);
        EXPECT_EQ(ui.boxes[0].title, "K9RX V3");
        EXPECT_EQ(ui.boxes[0].text,
                  "Unexpected error occured!?\n\nYou Default Preferences may be incorrect.");
        // The live preferences are changed all the same.
        EXPECT_EQ(prefs.values.value(NS_Prefs::kConfirmRecall).toInt(), withPrefs ? 1 : 0);
        // The busy state must be cleared on the path that ends in the warning too.
        EXPECT_FALSE(dialog.busy());
    }
}

// Set Default says the defaults are stored only when the settings file holds them, and names the
// file that could not be written. A read-only file stays read-only even for a user whom the
// system would let write it.
TEST(SystemSetupSetDefaultTest, AFileThatCannotBeWrittenIsNamedAndTheDefaultsAreNotSaidStored) {
    testApp();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("k9rx.conf"));
    // Serves as the starting content and as the yardstick: after a refused write the file must
    // still hold exactly these bytes.
    const QByteArray before = "[preferences]\nenum5=1\n";
    // An assertion that fails in here leaves the lambda, not the whole test.
    const auto write = [&] {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(before);
    };
    struct Case {
        const char* name;
        std::function<void()> make;
        // Whether the defaults can reach the file. It decides which icon and text are expected and
        // whether the file or the unchanged state is examined.
        bool stored;
    };
    const Case cases[] = {
        {"no file yet", [] {}, true},
        {"a writable file", write, true},
        {"a read-only file",
         [&] {
             // The content has to go in first, since the file can no longer be opened for writing
             // once its permissions are reduced.
             write();
             QFile::setPermissions(path,
                                   QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
         },
         false},
        {"a folder in the file's place", [&] { ASSERT_TRUE(QDir().mkpath(path)); }, false},
    };
    // Set before the dialogs are built, so the defaults go to the temporary folder. The path lies
    // inside that folder but does not exist yet, which the first case needs.
    setProgramSettingsFile(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every round starts with nothing at the path. Write permission is restored first, because
        // some systems refuse to remove a read-only file; a file and a folder then need different
        // calls, and whichever does not apply has no effect.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile::remove(path);
        QDir(path).removeRecursively();
        c.make();
        SetupTestMemAPI api;
        EditorIPrefsQuery prefs;
        api.MAPI_associate(nullptr, &prefs, 0, nullptr);
        FakePlatformUi ui;
        ScopedPlatformUi scope(&ui);
        SystemSetupIEditorExtensions dialog(nullptr, nullptr, nullptr, Qt::Dialog);
        ASSERT_EQ(dialog.EX_postInitialize(&api), 0);
        // Switched off so that the value looked for in the file is a definite "0"; a missing key
        // would read as an empty text and fail.
        dialog.form().confirmation_recall->setChecked(false);
        dialog.form().buttonSetDefault->click();
        ASSERT_EQ(ui.boxes.size(), 1u);
        const QString key = EditorIPrefsQuery::settingsKey(NS_Prefs::kConfirmRecall);
        EXPECT_EQ(ui.boxes[0].icon, c.stored ? QMessageBox::Information : QMessageBox::Warning);
        if (c.stored) {
            EXPECT_EQ(ui.boxes[0].text, "Your Default Preferences were changed successfully.");
            // Reads the value back through the file and not from the dialog's preferences, so the
            // success message is held against what was really stored.
            EXPECT_EQ(openSettingsFile(path)->value(key).toString(), "0");
            continue;
        }
        EXPECT_EQ(ui.boxes[0].text, "Your Default Preferences were not stored.\n\nThe settings file " +
                                        QDir::toNativeSeparators(path) + " could not be written.");
        // Two refused cases arrive here. The read-only file must have kept its content, and the
        // folder must still be a folder and not have been replaced by a file.
        const QFileInfo info(path);
        if (info.isFile()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), before) << "the file stays as it was";
        } else {
            EXPECT_TRUE(info.isDir());
        }
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The path would otherwise outlast this test and point into a temporary folder that is removed
    // when the test returns.
    setProgramSettingsFile(QString());
}

} // namespace
