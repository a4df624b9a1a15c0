/*
 * Checks the desktop services and the font substitutions against real Qt. One test swaps a fake in
 * for the current desktop object through a scope and expects the former object back when the scope
 * closes. The next asks the real object for folders and modifiers and compares the answers with
 * Qt's own. The last installs the font table, then compares it with what QFont reports and with
 * the fonts that are installed.
 */
#include "FakePlatformUi.h"
#include "FontMap.h"
#include "QtTestApp.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

TEST(PlatformUi, InstalledSeamAnswersUntilItsScopeEnds) {
    testApp();
    // Fetched before the fake goes in, so that the last expectation can compare addresses and show
    // that the same object is back.
    PlatformUi& desktop = PlatformUi::current();
    FakePlatformUi fake;
    {
        ScopedPlatformUi scope(&fake);
        EXPECT_EQ(&PlatformUi::current(), &fake);
        fake.modifiers = Qt::ControlModifier;
        EXPECT_EQ(PlatformUi::current().keyboardModifiers(), Qt::KeyboardModifiers(Qt::ControlModifier));
        fake.boxAnswers.push_back(QMessageBox::No);
        EXPECT_EQ(PlatformUi::current().messageBox(QMessageBox::Question, nullptr, "t", "x",
                                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
                                                   QMessageBox::No),
                  QMessageBox::No);
        EXPECT_TRUE(PlatformUi::current().openUrl(QUrl(QStringLiteral("https://example.invalid/manual"))));
        ASSERT_EQ(fake.openedUrls.size(), 1u);
    }
    EXPECT_EQ(&PlatformUi::current(), &desktop);
}

TEST(PlatformUi, FoldersOfTheDesktop) {
    testApp();
    PlatformUi& desktop = PlatformUi::current();
    const QString documents = desktop.documentsFolder();
    const QString standard = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A minimal system may have no documents folder, so the expected value depends on the machine:
    // the standard location if it exists, otherwise the home folder.
    if (QDir(standard).exists())
        EXPECT_EQ(documents, QDir(standard).absolutePath());
    else
        EXPECT_EQ(documents, QDir::homePath());
    EXPECT_EQ(desktop.programFolder(), QCoreApplication::applicationDirPath());
    // No resources folder beside the test program.
    EXPECT_TRUE(desktop.resourceFolder().isEmpty());
    // Masked to the Meta bit, so a Ctrl or Shift key held down during the run does not matter.
    EXPECT_EQ(desktop.keyboardModifiers() & Qt::MetaModifier, Qt::NoModifier);
}

TEST(FontMap, FormFamiliesFindInstalledFaces) {
    testApp();
    FontMap::installSubstitutions();
    FontMap::installSubstitutions(); // twice changes nothing
    const QStringList installed = QFontDatabase().families();
    ASSERT_EQ(FontMap::formFamilies().size(), 5);
    for (const QString& family : FontMap::formFamilies()) {
        const QStringList faces = FontMap::substitutes(family);
        ASSERT_EQ(faces.size(), 2) << family.toStdString();
        QStringList lowered = faces;
        for (QString& face : lowered)
            face = face.toLower();
        EXPECT_EQ(QFont::substitutes(family), lowered) << family.toStdString(); // Qt keeps them in lower case
        bool any = false;
        for (const QString& face : faces)
            any = any || installed.contains(face, Qt::CaseInsensitive);
        if (!any)
            continue; // fonts-dejavu-core / fonts-liberation2 missing: matching cannot be shown
        // QFontInfo names the face Qt really matched, while QFont::family() would just repeat the
        // requested name.
        const QString resolved = QFontInfo(QFont(family, 10)).family();
        EXPECT_TRUE(faces.contains(resolved, Qt::CaseInsensitive))
            << family.toStdString() << " -> " << resolved.toStdString();
    }
    EXPECT_TRUE(FontMap::substitutes(QStringLiteral("Helvetica Neue")).isEmpty());
    // A lower-case name has to find its entry too, and the order of the faces counts.
    EXPECT_EQ(FontMap::substitutes(QStringLiteral("arial")).first(), "Liberation Sans");
}

} // namespace
