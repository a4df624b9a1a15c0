/*
 * Runs two secret stores through the same read, write and remove calls and judges them by the
 * status each call returns. The in-memory store is written, replaced, emptied and then made
 * unavailable. The keyring store is tried against whatever the machine offers, so both a full
 * round trip and a refusal with an error text pass. The home and config folders point into a
 * temporary folder before that store is built, and the folder is searched for the secret at the
 * end.
 */
#include "KeychainSecretStore.h"
#include "MemorySecretStore.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using Status = SecretStore::Status;

TEST(MemorySecretStore, KeepsReplacesAndRemoves) {
    MemorySecretStore store;
    QByteArray secret;
    EXPECT_EQ(store.read("a", secret), Status::NotFound);
    EXPECT_EQ(store.write("a", "one"), Status::Ok);
    EXPECT_EQ(store.write("a", "two"), Status::Ok);
    EXPECT_EQ(store.read("a", secret), Status::Ok);
    EXPECT_EQ(secret, QByteArray("two"));
    // Replacing a value counts as a write of its own, so "one" and "two" make 2.
    EXPECT_EQ(store.writes(), 2);
    EXPECT_EQ(store.remove("a"), Status::Ok);
    // Removing a name that is already gone is still Ok, so a caller need not look first.
    EXPECT_EQ(store.remove("a"), Status::Ok);
    EXPECT_EQ(store.read("a", secret), Status::NotFound);

    store.write("b", "kept");
    store.setAvailable(false);
    EXPECT_EQ(store.read("b", secret), Status::Unavailable);
    EXPECT_EQ(store.write("b", "lost"), Status::Unavailable);
    EXPECT_EQ(store.remove("b"), Status::Unavailable);
    store.setAvailable(true);
    // "kept" shows that the refused write and the refused remove both left the stored value alone.
    EXPECT_EQ(store.contents().value("b"), QByteArray("kept"));
}

// Whatever keyring this machine has, a secret either reaches it or is reported as not kept, and it
// never lands in a plain file under the user's folders.
TEST(KeychainSecretStore, KeepsOrRefusesButNeverWritesPlainText) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    // QCoreApplication keeps references to argc and argv, so they must live at least as long as it
    // does.
    static int argc = 1;
    static char name[] = "k9-secret-tests";
    static char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName("K9RX");
    QCoreApplication::setApplicationName("k9rx-secret-test");

    KeychainSecretStore store(QStringLiteral("k9rx-test"));
    const QByteArray secret("not-in-a-file-5C1B");
    const Status written = store.write(QStringLiteral("probe"), secret);
    if (written == Status::Ok) {
        QByteArray back;
        EXPECT_EQ(store.read(QStringLiteral("probe"), back), Status::Ok);
        EXPECT_EQ(back, secret);
        EXPECT_EQ(store.remove(QStringLiteral("probe")), Status::Ok);
        EXPECT_EQ(store.read(QStringLiteral("probe"), back), Status::NotFound);
    } else {
        EXPECT_EQ(written, Status::Unavailable);
        EXPECT_FALSE(store.lastError().isEmpty());
        std::printf("no keyring here: %s\n", qPrintable(store.lastError()));
    }
    // Hidden is needed because names starting with a dot are skipped otherwise. After a successful
    // round trip the secret is already removed, so this finds only copies left behind.
    QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains(secret)) << file.fileName().toStdString();
    }
}

} // namespace
