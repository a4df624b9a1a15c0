// The Create User Key dialog online with a simulated console: the key being made lives in the
// editor's memory only, so Set All, Clear All and the stores of Create send the console nothing.
#include "CNameEditor.h"
#include "EditorsFixture.h"
#include "UserKeyGenIEditorExtensions.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using editorstest::EditorsFixture;
using editorstest::waitUntil;

class UserKeyOnlineTest : public EditorsFixture {};

TEST_F(UserKeyOnlineTest, TheKeyBeingMadeSendsTheConsoleNothing) {
    start(Options{{}, true, true, {}, -1});
    goOnline();
    constexpr short kModel = elem::kBackupModelName;
    ASSERT_TRUE(
        waitUntil([&] { return get(kModel, 1, 0) == console->value(kModel, 1, 0) && console->quiet(); }));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    {
        UserKeyGenIEditorExtensions dialog(nullptr, nullptr, nullptr, Qt::Dialog);
        ASSERT_EQ(dialog.EX_postInitialize(api), 0);
        ASSERT_TRUE(console->waitUntilIdle());
        console->clearReceived();
        dialog.btn_set_all->click();
        dialog.btn_clear_all->click();
        dialog.btn_set_all->click();
        dialog.permissionButtons[0]->click();
        dialog.txt_confirm_password->setText(dialog.txt_password->text());
        dialog.txt_admin_password->setText(QStringLiteral("adm1"));
        dialog.btn_create->click(); // the save dialog is cancelled
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        ASSERT_TRUE(console->waitUntilIdle());
        EXPECT_EQ(console->received().size(), 0);
        EXPECT_EQ(get(elem::kUK_HA, 2, 55), 1) << "the memory holds the key";
        EXPECT_EQ(console->value(elem::kUK_HA, 2, 55), 0);
        EXPECT_EQ(ui.saveDialogs.size(), 1u);
    }
}

} // namespace
