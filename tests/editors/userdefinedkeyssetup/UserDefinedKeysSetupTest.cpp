// The User Defined Keys Setup window over the real component and memory interface: its add-on, the
// user levels and edit levels, the twelve key frames' bindings and names, the Parameter List dialog
// run from a frame, and the window's pictures.
#include "COnOffButton.h"
#include "CPopup.h"
#include "CSimpleNotifier.h"
#include "CTransLabel.h"
#include "EditorsFixture.h"
#include "ParameterList.h"
#include "Screenshot.h"
#include "TGP_Information.h"
#include "UdkLook.h"
#include "UserDefinedKeysSetupAddOn.h"
#include "UserDefinedKeysSetupIEditorExtensions.h"
#include "WidgetGroup.h"
#include "WidgetGroupHelpers.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using editorstest::EditorsFixture;
using editorstest::waitUntil;

// Four ASCII letters in one number, the first in the highest byte: 0x4D 0x56 0x45 0x57 reads MVEW.
// The top byte is below 0x80, so the casts to int further down keep the value positive.
constexpr long kMVEW = 0x4D564557;

class UserDefinedKeysSetupTest : public EditorsFixture {
protected:
    UserDefinedKeysSetupTest() { keepSession = true; }
    // The program's window, offline, with the console model and the logged-in user's level.
    // Online, the window opens once the console's model is known: a change of model closes every editor.
    UserDefinedKeysSetupIEditorExtensions* openWindow(int model, int userLevel, bool online = false) {
        // Registration comes before start(), because the options given there refer to the add-on
        // by its name.
        UserDefinedKeysSetupAddOn::registerInternal();
        // Online the model argument is not used: -1 is passed, and the model has to arrive from
        // the console.
        start(Options{{QStringLiteral("UserDefinedKeysSetupAddOn")}, false, online, {}, online ? -1 : model});
        if (online) {
            goOnline();
            constexpr short kModel = elem::kBackupModelName;
            // Both conditions count: the model read from the memory must equal the console's, and
            // the console must have gone quiet, or a late model change could close the window just
            // opened.
            EXPECT_TRUE(waitUntil(
                [&] { return get(kModel, 1, 0) == console->value(kModel, 1, 0) && console->quiet(); }));
            // Events still queued from the last messages are worked off here, before there is a
            // window for them to close.
            for (int i = 0; i < 20; ++i)
                QCoreApplication::processEvents();
        }
        set(elem::kUK_UserLevel, 0, 0, userLevel);
        // The level is written before the window is created, so a test can check the labels and
        // bindings for that level as soon as openWindow returns.
        auto* window =
            openEditor<UserDefinedKeysSetupIEditorExtensions>(UserDefinedKeysSetupAddOn::classId(), 1);
        settle();
        return window;
    }
    // Handling one event can post another, so a single pass might stop halfway. This is a fixed
    // number of passes and not a wait for a condition; for replies from the console use waitUntil.
    static void settle() {
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }
    // Writes a key the way it is stored: parameter 0 is the function, 1 and 2 its parameters, and
    // the channel is the key counted from 0. For example (kSetupUserDefine, 2, 1, 2, 5) stores 1,
    // 2 and 5 for the key that the dialog calls 3. The function goes first, because the range of
    // parameter 1 depends on it.
    void setKey(short element, int key, int function, int parameter1, int parameter2) {
        set(element, 0, static_cast<short>(key), function);
        set(element, 1, static_cast<short>(key), parameter1);
        set(element, 2, static_cast<short>(key), static_cast<int>(parameter2));
        settle();
    }
    static QStringList texts(const WidgetGroup* frame) {
        return {frame->labelFunction->text(), frame->labelParam1->text(), frame->labelParam2->text()};
    }
    // Runs the frame's dialog and lets answer do what the user does in it.
    static void runDialog(WidgetGroup* frame, const std::function<void(ParameterList*)>& answer) {
        bool answered = false;
        // The timer has to be queued before the dialog opens. openParameterListDlg() does not
        // return until the dialog is closed, so the lambda runs inside the dialog's own event
        // loop; started afterwards, it would come too late to answer.
        QTimer::singleShot(0, [&] {
            // With no modal widget, or one of another type, the cast gives null. Then answer is
            // skipped and the check on answered fails the test.
            auto* dialog = qobject_cast<ParameterList*>(QApplication::activeModalWidget());
            answered = dialog != nullptr;
            if (dialog)
                answer(dialog);
        });
        // Blocks until answer has ended the dialog by OK, by reject() or by closing the window
        // under it; an answer that does none of these hangs the test. The frame may be gone when
        // this returns, so nothing below may touch it.
        frame->openParameterListDlg();
        EXPECT_TRUE(answered);
        settle();
    }
};

TEST_F(UserDefinedKeysSetupTest, TheAddOnDescribesTheWindowAndTheDialog) {
    // Made with new because it is given up through Release() at the end, not by delete or by
    // leaving the scope.
    auto* addOnObject = new UserDefinedKeysSetupAddOn;
    UserDefinedKeysSetupAddOn& addOn = *addOnObject;
    // Starts at -1, so the 0 expected in the loop has to have been written by a call.
    int code = -1;
    EXPECT_EQ(addOn.GP_editorCount(&code), 2);
    struct Case {
        int subId;
        const char* title;
        const char* path;
        int group, order, flags;
    };
    // Sub-id 1 is the window and 2 the dialog. 7 lies beyond the editor count of 2 and still gets
    // an information object, but one without title or menu path.
    const Case cases[] = {{1, "User Defined Keys Setup", "&Windows[/]User Defined Keys Setup", 300, 1100, 3},
                          {2, "PARAMETER LIST", nullptr, 2900, 2900, 41},
                          {7, nullptr, nullptr, 2900, 2900, 1}};
    for (const Case& c : cases) {
        TGP_Information* info = addOn.GP_inforamtion(c.subId, &code);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(info->clsid, QUuid(QStringLiteral("{232A06B9-D2EC-4B1A-A03B-49A54832230A}")));
        // A missing string counts as empty on both sides: fromUtf8(nullptr) gives a null QString,
        // which compares equal to QString().
        EXPECT_EQ(info->title ? *info->title : QString(), QString::fromUtf8(c.title)) << c.subId;
        EXPECT_EQ(info->menuPath ? *info->menuPath : QString(), QString::fromUtf8(c.path)) << c.subId;
        EXPECT_EQ(info->menuGroup, c.group);
        EXPECT_EQ(info->menuOrder, c.order);
        EXPECT_EQ(info->flags, c.flags);
        // Each information object goes back to the add-on that handed it out, before the next one
        // is asked for.
        addOn.GP_releaseInformation(info);
    }
    // The dialog is described by the add-on but cannot be created through it; it is run from a key
    // frame instead.
    EXPECT_EQ(addOn.GP_create(2, &code), nullptr);
    EXPECT_EQ(code, kE_FAIL);
    addOnObject->Release();
}

TEST_F(UserDefinedKeysSetupTest, BeforeTheMemoryInterfaceTheFormShowsItsPlaceholders) {
    // With null interfaces there is no memory to read, so the labels keep the form's texts. The
    // window is a local object and is not closed here, since closing a widget that has
    // WA_DeleteOnClose deletes it.
    UserDefinedKeysSetupIEditorExtensions window(nullptr, nullptr, nullptr, Qt::WA_DeleteOnClose);
    EXPECT_EQ(window.size(), QSize(795, 321));
    EXPECT_TRUE(window.objectName().isEmpty());
    EXPECT_EQ(window.labelCurrentUser->text(), QStringLiteral("UserLevel"));
    EXPECT_EQ(window.labelEditUserLevel->text(), QStringLiteral("UserLevel"));
    EXPECT_EQ(window.EX_execute(), kE_NOTIMPL);
    QVariant state;
    // A failed save must also leave the caller's variant alone, which the check for an invalid
    // state shows.
    EXPECT_EQ(window.ppd_save(&state), kE_FAIL);
    EXPECT_FALSE(state.isValid());
    IGenericEditorPluginInterface* module = nullptr;
    EXPECT_EQ(window.EX_module(&module), kE_FAIL);
    WidgetGroup frame(nullptr, nullptr, Qt::WindowFlags());
    EXPECT_EQ(texts(&frame), (QStringList{QStringLiteral("FUNCTION"), QStringLiteral("PARAMETER 1"),
                                          QStringLiteral("PARAMETER 2")}));
}

TEST_F(UserDefinedKeysSetupTest, AnAdministratorSeesTheirKeysAndTheGuestsSavedOnes) {
    auto* window = openWindow(1, 0);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->labelCurrentUser->text(), QStringLiteral("Administrator"));
    EXPECT_EQ(window->labelEditUserLevel->text(), QStringLiteral("Administrator"));
    // The popup takes its entries as one string parted by semicolons, and a selection is the
    // position in it: 0 is Administrator, 1 is Guest.
    EXPECT_EQ(window->popupEditUserLevel->labels(), QStringLiteral("Administrator;Guest"));
    for (int k = 0; k < 12; ++k) {
        ASSERT_NE(window->keyFrame(k), nullptr);
        EXPECT_EQ(window->keyFrame(k)->parentWidget(), window->widgetGroupPlaceHolder[k]);
        // An address starts with the key counted from 0 as two hex digits, then names element and
        // parameter. The last key, 11, gives 0bkSetupUserDefine/kUdefFunc.
        EXPECT_EQ(window->keyFrame(k)->functionNotifier()->namedAddress(),
                  QString::asprintf("%02xkSetupUserDefine/kUdefFunc", k));
    }
    // The guest's saved key is written while the administrator's own keys are on show, so its
    // names can appear only once the selection below has rebound the frame.
    setKey(elem::kBackupUserDefineGuest, 4, 3, 1, 0);
    window->popupEditUserLevel->setSelection(1);
    settle();
    EXPECT_EQ(window->labelEditUserLevel->text(), QStringLiteral("Guest"));
    EXPECT_EQ(window->keyFrame(4)->editUserLevel(), 1);
    EXPECT_EQ(window->keyFrame(4)->parameter2Notifier()->namedAddress(),
              QStringLiteral("04kBackupUserDefineGuest/kUdefParam2"));
    EXPECT_EQ(texts(window->keyFrame(4)),
              (QStringList{QStringLiteral("OSCILLATOR"), QStringLiteral("SELECTED CH ASSIGN"), QString()}));
    K9Screenshot::save(window, QStringLiteral("udk_window_admin_guest_view"));
}

TEST_F(UserDefinedKeysSetupTest, EachLevelBindsTheElementOfItsKeys) {
    // userLevel is the value the console holds, editLevel the position in the popup. They are not
    // the same scale: user level 3 finds itself at position 2.
    struct Case {
        int userLevel;
        int editLevel;
        const char* element;
    };
    // The logged-in user's own keys are in kSetupUserDefine; the keys of another level come from
    // that level's backup element. So an administrator (0) editing Guest (1) gets
    // kBackupUserDefineGuest, while a guest editing Guest gets kSetupUserDefine.
    const Case cases[] = {{0, 0, "kSetupUserDefine"},       {0, 1, "kBackupUserDefineGuest"},
                          {1, 0, "kBackupUserDefineAdmin"}, {1, 1, "kSetupUserDefine"},
                          {3, 2, "kSetupUserDefine"},       {3, 0, "kBackupUserDefineAdmin"}};
    auto* window = openWindow(1, 0);
    ASSERT_NE(window, nullptr);
    for (const Case& c : cases) {
        set(elem::kUK_UserLevel, 0, 0, c.userLevel);
        // The popup's entries follow the user level, so the new level has to be taken in before a
        // position in the popup is chosen.
        settle();
        window->popupEditUserLevel->setSelection(c.editLevel);
        settle();
        // Key 10 shows that the prefix is hexadecimal: it is 0a, where a decimal one would be 10.
        WidgetGroup* frame = window->keyFrame(10);
        const QString prefix = QStringLiteral("0a") + QLatin1String(c.element) + QLatin1Char('/');
        EXPECT_EQ(frame->functionNotifier()->namedAddress(), prefix + QLatin1String("kUdefFunc"))
            << c.userLevel << "/" << c.editLevel;
        EXPECT_EQ(frame->parameter1Notifier()->namedAddress(), prefix + QLatin1String("kUdefParam1"));
        EXPECT_EQ(frame->parameter2Notifier()->namedAddress(), prefix + QLatin1String("kUdefParam2"));
    }
    // The helper gets an edit level alone and is not told who is logged in. Level 2 has no backup
    // element and gives kSetupUserDefine; 3 is past the last edit level and gives -1.
    EXPECT_EQ(WidgetGroupHelpers::userDefineElement(0), elem::kBackupUserDefineAdmin);
    EXPECT_EQ(WidgetGroupHelpers::userDefineElement(2), elem::kSetupUserDefine);
    EXPECT_EQ(WidgetGroupHelpers::userDefineElement(3), -1);
}

TEST_F(UserDefinedKeysSetupTest, TheConsolesUserLevelRebindsEveryFrame) {
    auto* window = openWindow(1, 3);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->labelCurrentUser->text(), QStringLiteral("Ext.User"));
    EXPECT_EQ(window->popupEditUserLevel->labels(), QStringLiteral("Administrator;Guest;Ext.User"));
    EXPECT_EQ(window->popupEditUserLevel->currentSelection(), 2);
    // Another user of the same index: every frame binds again.
    for (int k = 0; k < 12; ++k)
        window->keyFrame(k)->functionNotifier()->setNamedAddress(
            QStringLiteral("00kSetupUserDefine/kUdefParam3"));
    set(elem::kUK_UserLevel, 0, 0, 2);
    // Levels 3 and 2 share one popup position, so the selection alone gives no reason to rebind.
    // The kUdefParam3 address planted in every frame would survive if the window relied on it.
    settle();
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(window->keyFrame(k)->functionNotifier()->namedAddress(),
                  QString::asprintf("%02xkSetupUserDefine/kUdefFunc", k));
    // The right address is not enough; a stored value also has to reach the labels through the new
    // binding.
    setKey(elem::kSetupUserDefine, 0, 2, 0, 1);
    EXPECT_EQ(
        texts(window->keyFrame(0)),
        (QStringList{QStringLiteral("TALKBACK"), QStringLiteral("TALKBACK ON"), QStringLiteral("UNLATCH")}));
    // A level the window does not know empties the label and keeps the frames bound.
    window->userLevelChanged(7);
    // The slot was called directly, so the memory still holds level 2 and only the window has been
    // told of 7.
    settle();
    EXPECT_TRUE(window->labelCurrentUser->text().isEmpty());
    EXPECT_TRUE(window->popupEditUserLevel->labels().isEmpty());
    EXPECT_EQ(window->keyFrame(0)->functionNotifier()->namedAddress(),
              QStringLiteral("00kSetupUserDefine/kUdefFunc"));
    setKey(elem::kSetupUserDefine, 0, 4, 0, 0);
    EXPECT_EQ(window->keyFrame(0)->labelFunction->text(), QStringLiteral("CUE CLEAR"));
}

TEST_F(UserDefinedKeysSetupTest, FramesNameTheStoredValues) {
    auto* window = openWindow(1, 0);
    ASSERT_NE(window, nullptr);
    struct Case {
        int function, parameter1;
        long parameter2;
        QStringList shown;
    };
    // A value without a name fails in its own way. An unknown function shows its number, as #23,
    // and blanks both parameters; an unknown page code blanks parameter 2 alone. A scene number is
    // padded to three digits, so 5 reads SCENE #005.
    const std::vector<Case> cases = {
        {0, 0, 0, {QStringLiteral("----"), QString(), QString()}},
        {1, 2, 5, {QStringLiteral("SCENE"), QStringLiteral("DIRECT RECALL"), QStringLiteral("SCENE #005")}},
        {11,
         0,
         kMVEW,
         {QStringLiteral("PAGE CHANGE"), QStringLiteral("PAGE BOOKMARK"), QStringLiteral("OVERVIEW")}},
        {11,
         0,
         0x5A4F5041,
         {QStringLiteral("PAGE CHANGE"), QStringLiteral("PAGE BOOKMARK"), QString()}}, // ZOPA
        {23, 1, 1, {QStringLiteral("#23"), QString(), QString()}},
        {18,
         1,
         2,
         {QStringLiteral("K9RX EDITOR CONTROL"), QStringLiteral("OVERVIEW"), QStringLiteral("CH33-48")}},
    };
    // All rows go through the same key, so each one also proves that the texts of the row before
    // are replaced or emptied.
    for (const Case& c : cases) {
        setKey(elem::kSetupUserDefine, 6, c.function, c.parameter1, static_cast<int>(c.parameter2));
        EXPECT_EQ(texts(window->keyFrame(6)), c.shown) << c.function << "/" << c.parameter1;
    }
    // A parameter 1 beyond the function's list (the memory keeps it in range) names nothing.
    window->keyFrame(6)->setLabelText(5, 9, 1);
    // Parameter 2 is named through parameter 1, so the valid-looking 1 is left blank as well.
    EXPECT_EQ(texts(window->keyFrame(6)), (QStringList{QStringLiteral("MONITOR"), QString(), QString()}));
    // The SET [phi] label shows its image until another parameter 1 takes its place.
    WidgetGroup* frame = window->keyFrame(6);
    setKey(elem::kSetupUserDefine, 6, 14, 1, 0);
    EXPECT_EQ(texts(frame), (QStringList{QStringLiteral("SET BY SEL"), QString(), QString()}));
    // The picture is held as the texture of the label's background brush, which is why the text
    // above is empty.
    const QBrush image = frame->labelParam1->palette().brush(frame->labelParam1->backgroundRole());
    // QPixmap has no comparison by content, so both sides are turned into images.
    EXPECT_EQ(image.texture().toImage(),
              QPixmap(QStringLiteral(":/img/k9rx_udk_label_set_phi.png")).toImage());
    setKey(elem::kSetupUserDefine, 1, 11, 0, static_cast<int>(kMVEW));
    K9Screenshot::save(window, QStringLiteral("udk_window_admin_set_phi_bookmark"));
    setKey(elem::kSetupUserDefine, 6, 14, 2, 0);
    // Leaving the picture takes two steps, dropping the brush's texture and setting the text; with
    // the first left out, the name would be drawn over the old image.
    EXPECT_TRUE(frame->labelParam1->palette().brush(frame->labelParam1->backgroundRole()).texture().isNull());
    EXPECT_EQ(frame->labelParam1->text(), QStringLiteral("SET [PRE SEND]"));
    // Brackets reach above the capitals and below the line: the label's whole line is drawn, not
    // cut into bars.
    for (QLabel* label : {frame->labelFunction, frame->labelParam1, frame->labelParam2}) {
        // QLabel keeps its margin inside the contents rectangle, so it is taken off on all four
        // sides to get the height left for text.
        const QRect inside = label->contentsRect().marginsRemoved(
            QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
        EXPECT_LE(QFontMetrics(label->font()).height(), inside.height()) << label->objectName().toStdString();
    }
}

// Long names read in the height of their neighbours, in narrower letters, and still fit the frame.
TEST_F(UserDefinedKeysSetupTest, LongFunctionNamesKeepTheirNeighboursHeight) {
    auto* window = openWindow(1, 0);
    ASSERT_NE(window, nullptr);
    QLabel* label = window->keyFrame(6)->labelFunction;
    UdkLook::setFittedText(label, QStringLiteral("PAGE CHANGE"));
    // QFontInfo tells the size of the font really in use; QFont would only repeat what was asked
    // for.
    const int height = QFontInfo(label->font()).pixelSize();
    // The names run through one label in turn, so a fit left over from one name would show in the
    // next. MUTE MASTER comes last as a short name after three long ones.
    for (const QString& name : {QStringLiteral("ALTERNATE FUNCTION"), QStringLiteral("SEND ENCODER MODE"),
                                QStringLiteral("K9RX EDITOR CONTROL"), QStringLiteral("MUTE MASTER")}) {
        UdkLook::setFittedText(label, name);
        EXPECT_EQ(QFontInfo(label->font()).pixelSize(), height) << name.toStdString();
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(name), label->contentsRect().width())
            << name.toStdString();
    }
    UdkLook::setFittedText(label, QStringLiteral("MUTE MASTER"));
    // Whole fonts are compared, not just sizes, because narrowed letters have the same height and
    // would pass a check of the size.
    EXPECT_EQ(label->font(), window->keyFrame(6)->labelParam1->font())
        << "a short name takes the plain letters back";
}

TEST_F(UserDefinedKeysSetupTest, TheGuestsViewWithASetPhiAndABookmarkKey) {
    auto* window = openWindow(2, 1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->labelCurrentUser->text(), QStringLiteral("Guest"));
    // The guest is the logged-in user here, so the keys go to kSetupUserDefine and not to the
    // guest's backup. This key is set for the picture only.
    setKey(elem::kSetupUserDefine, 0, 14, 1, 0);
    setKey(elem::kSetupUserDefine, 5, 11, 0, 0x4D524841); // MRHA
    setKey(elem::kSetupUserDefine, 9, 5, 2, 5);
    EXPECT_EQ(window->keyFrame(5)->labelParam2->text(), QStringLiteral("RACK [KV6TB]"));
    EXPECT_EQ(window->keyFrame(9)->labelParam2->text(), QStringLiteral("OMNI3-4"));
    K9Screenshot::save(window, QStringLiteral("udk_window_guest"));
}

TEST_F(UserDefinedKeysSetupTest, TheDialogWritesTheChoiceAndOpensWhereTheLastClosed) {
    auto* window = openWindow(1, 0);
    ASSERT_NE(window, nullptr);
    setKey(elem::kSetupUserDefine, 2, 1, 2, 5);
    WidgetGroup* frame = window->keyFrame(2);
    // Declared outside the answers, because the second dialog is compared with where the first one
    // was closed.
    QRect closedAt;
    runDialog(frame, [&](ParameterList* dialog) {
        // The dialog counts keys from 1, so key index 2 reads 3.
        EXPECT_EQ(dialog->labelKeyNo->text(), QStringLiteral("3"));
        EXPECT_EQ(dialog->parameter2(), 5);
        // Moved first, so that the remembered place cannot be mistaken for the one a dialog gets
        // by default.
        dialog->move(dialog->pos() + QPoint(40, 30));
        closedAt = dialog->geometry();
        dialog->reject();
    });
    EXPECT_EQ(get(elem::kSetupUserDefine, 0, 2), 1) << "cancel writes nothing";
    // The place is kept outside any single frame, and cancelling stores it too.
    EXPECT_EQ(WidgetGroupHelpers::dialogRect(), closedAt);
    // Another key's dialog opens there and writes what the user chose.
    runDialog(window->keyFrame(7), [&](ParameterList* dialog) {
        EXPECT_EQ(dialog->geometry(), closedAt);
        // The order matters: the parameters belong to the function, so the function is picked
        // first, then parameter 1, then parameter 2.
        dialog->listFunction->setCurrentRow(20);
        dialog->listParameter1->setCurrentRow(1);
        dialog->listParameter2->setCurrentRow(1);
        dialog->buttonOk->click();
    });
    EXPECT_EQ(get(elem::kSetupUserDefine, 0, 7), 20);
    EXPECT_EQ(get(elem::kSetupUserDefine, 1, 7), 1);
    EXPECT_EQ(get(elem::kSetupUserDefine, 2, 7), 1);
    EXPECT_EQ(texts(window->keyFrame(7)),
              (QStringList{QStringLiteral("MONITOR ON MASTER"), QStringLiteral("MONO MASTER"),
                           QStringLiteral("UNLATCH")}));
    // A page bookmark accepted unchanged keeps its code.
    setKey(elem::kSetupUserDefine, 3, 11, 0, static_cast<int>(kMVEW));
    // A bookmark's value is a code and not a row of the list. A dialog that wrote the selected row
    // back would replace 0x4D564557 with a small index.
    runDialog(window->keyFrame(3), [](ParameterList* dialog) { dialog->buttonOk->click(); });
    EXPECT_EQ(get(elem::kSetupUserDefine, 2, 3), static_cast<int>(kMVEW));
    // A function the tree lacks: OK cannot be pressed, nothing is written.
    setKey(elem::kSetupUserDefine, 4, 23, 1, 1);
    runDialog(window->keyFrame(4), [](ParameterList* dialog) {
        EXPECT_FALSE(dialog->buttonOk->isEnabled());
        // The click must do nothing on the disabled button, so it is reject() that ends the
        // dialog.
        dialog->buttonOk->click();
        dialog->reject();
    });
    EXPECT_EQ(get(elem::kSetupUserDefine, 0, 4), 23);
}

TEST_F(UserDefinedKeysSetupTest, TheWindowClosingUnderTheDialogTakesItAlong) {
    auto* window = openWindow(1, 0);
    ASSERT_NE(window, nullptr);
    // The window is destroyed during this test; QPointer turns null then, where the plain pointer
    // would dangle.
    QPointer<UserDefinedKeysSetupIEditorExtensions> watched(window);
    const int stored = get(elem::kSetupUserDefine, 0, 0);
    runDialog(window->keyFrame(0), [&](ParameterList* dialog) {
        // A choice is left pending, so a dialog that wrote on its way out would change the stored
        // function.
        dialog->listFunction->setCurrentRow(2);
        server->CS_closeEditor(nullptr); // as a change of console model does
        // Deferred deletes posted inside a nested event loop normally wait until it ends. Sending
        // them here destroys the window while openParameterListDlg() is still on the stack, which
        // is the case under test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(get(elem::kSetupUserDefine, 0, 0), stored);
}

TEST_F(UserDefinedKeysSetupTest, OnlineTheDialogSendsFunctionThenParameters) {
    auto* window = openWindow(-1, 0, true);
    ASSERT_NE(window, nullptr);
    // Messages from opening the window must have arrived before the list is cleared, or they would
    // be counted with those of the dialog.
    ASSERT_TRUE(console->waitUntilIdle());
    settle();
    console->clearReceived();
    runDialog(window->keyFrame(1), [](ParameterList* dialog) {
        dialog->listFunction->setCurrentRow(20);
        dialog->listParameter1->setCurrentRow(1);
        dialog->listParameter2->setCurrentRow(1);
        dialog->buttonOk->click();
    });
    // Parameter 2 is sent last, so once the console holds it the two messages before it should
    // have arrived as well.
    ASSERT_TRUE(consoleHolds(elem::kSetupUserDefine, 2, 1, 1));
    const std::uint8_t device = console->device();
    const QByteArray expected[] = {
        k9::console::SimulatedConsole::paramChange(device, elem::kSetupUserDefine, 0, 1, 20),
        k9::console::SimulatedConsole::paramChange(device, elem::kSetupUserDefine, 1, 1, 1),
        k9::console::SimulatedConsole::paramChange(device, elem::kSetupUserDefine, 2, 1, 1)};
    const QList<QByteArray> received = console->received();
    int at = -1;
    for (const QByteArray& message : expected) {
        // Each search starts behind the previous find, so the three must come in this order,
        // though others may lie between. A missing message gives -1, which is never greater than
        // at and fails the check.
        const int found = received.indexOf(message, at + 1);
        EXPECT_GT(found, at) << "sent in order";
        at = found;
    }
}

} // namespace
