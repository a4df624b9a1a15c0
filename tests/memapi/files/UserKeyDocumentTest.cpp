// The user key document: creating a key asks for a file name and writes an owner-only file that
// the document reads back; other files are refused before anything is written.
#include "AssociatedMemAPITest.h"
#include "CUserKeyFile.h"
#include "FakePlatformUi.h"
#include "MemIds.h"
#include "UserKeyFileCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace prototest;

namespace {

// Runs CUserKeyFile against a real memory interface, with FakePlatformUi answering the file
// dialogs from its queues. Each answer must be queued before the call that opens the dialog. The
// document has to be alive while a key is created, because MAPI_createUserKey reaches the save
// dialog through it.
class UserKeyDocumentTest : public AssociatedMemAPITest<ProtocolMemAPI> {
protected:
    void beforeAssociate() override { startOnline = false; }

    QTemporaryDir folder;
    FakePlatformUi ui;
    ScopedPlatformUi scope{&ui};
};

TEST_F(UserKeyDocumentTest, CreatingAKeyWritesAnOwnerOnlyFileThatLoadsBack) {
    CUserKeyFile document(api.get());
    ASSERT_EQ(api->MAPI_setUserKeyPassword(elem::kUK_Password_Admin, QStringLiteral("console1"), 0), 0);
    ASSERT_EQ(api->MAPI_setUserKeyPassword(elem::kUK_Password_Admin, QStringLiteral("keypass"), 2), 0);
    // The answer has no extension; the file is expected under the same name with .K9U added.
    const QString path = folder.filePath(QStringLiteral("guest"));
    ui.saveAnswers.push_back({path, QStringLiteral("UserKey File( *.K9U)")});
    QWidget parent;
    ASSERT_EQ(api->MAPI_createUserKey(&parent), 0);
    ASSERT_EQ(ui.saveDialogs.size(), 1u);
    const QString written = path + QStringLiteral(".K9U");
    ASSERT_TRUE(QFile::exists(written));
    // Masking leaves just the group and other bits, so the owner's own permissions don't affect
    // the comparison.
    EXPECT_EQ(QFileInfo(written).permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_FALSE(document.DSL_documentDirty());
    EXPECT_EQ(document.DSL_documentName(), written);

    ui.openAnswers.push_back({written, QString()});
    EXPECT_EQ(document.DSL_load(&parent, 0), 0);
    // Type 0 still holds the console's password, not the "keypass" set as type 2 for the key.
    EXPECT_EQ(api->MAPI_getUserKeyPassword(elem::kUK_Password_Admin, 0, nullptr), "console1");
}

TEST_F(UserKeyDocumentTest, AConsoleFileIsRefusedByTheLoadTest) {
    CUserKeyFile document(api.get());
    QByteArray key;
    ASSERT_EQ(api->userkey().save(&key), 0);
    // The rest of the key stays intact and the name ends in .K9U, so the refusal must come from
    // the content.
    key[10] = 5; // the top record's category: a console file
    const QString path = folder.filePath(QStringLiteral("console.K9U"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(key);
    file.close();
    ui.openAnswers.push_back({path, QString()});
    QWidget parent;
    EXPECT_EQ(document.DSL_load(&parent, 0), kE_FAIL);
}

// The document is destroyed before the call, so creation must fail without opening a dialog.
TEST_F(UserKeyDocumentTest, WithoutTheDocumentNoKeyIsCreated) {
    { CUserKeyFile document(api.get()); }
    QWidget parent;
    EXPECT_EQ(api->MAPI_createUserKey(&parent), kE_FAIL);
    EXPECT_TRUE(ui.saveDialogs.empty());
}

} // namespace
