// The Legal window opened from the Help menu of the running program, with the notices file
// present, missing and empty.
#include "Legal.h"
#include "ModalRun.h"
#include "ProgramFixture.h"
#include "Screenshot.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <set>

#include <gtest/gtest.h>

using namespace programtest;

namespace {

// Starts the program from a temporary folder, opens the Legal dialog from the Help menu and checks
// its text, layout and warnings. The fixture sets a bin folder and a Legal folder side by side,
// because the notices are looked up beside the program's folder. Each test puts its notices file
// in place before start(). The checks run in a callback while the dialog is open, and the callback
// must also close it; message boxes are examined afterwards.
struct LegalCase {
    const char* name;
    const char* text; // null: no file
    int warnings;
};

class LegalTest : public ProgramFixture, public ::testing::WithParamInterface<LegalCase> {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ASSERT_TRUE(QDir(folder.path()).mkpath("bin"));
        ASSERT_TRUE(QDir(folder.path()).mkpath("Legal"));
        // Makes the program believe it runs from bin, so ../Legal/readme.txt lands in the
        // temporary folder.
        ui.program = folder.filePath("bin");
    }
    QTemporaryDir folder;
};

TEST_P(LegalTest, ShowsTheNoticesReadOnlyAndWarnsOnlyWhenTheFileCannotBeRead) {
    const LegalCase& c = GetParam();
    const QString path = folder.filePath("Legal/readme.txt");
    // Tests the pointer and not the length: an empty string still creates a file, which must open
    // without a warning, while null leaves the file missing and expects one.
    if (c.text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file closes at the end of this block, so the text is on disk before the program
        // starts.
        file.write(c.text);
    }
    EXPECT_EQ(Legal::textFilePath(), QDir::cleanPath(path));
    start();
    QAction* legal = entry("&Help", "Legal ");
    ASSERT_NE(legal, nullptr);
    // Set when the callback runs; without it the test could pass with none of the inner checks
    // made.
    bool ran = false;
    const QPointer<QDialog> dialog = runModal(
        legal,
        [&](QDialog* shown) {
            EXPECT_EQ(shown->windowTitle(), "Legal");
            EXPECT_EQ(shown->size(), QSize(635, 489));
            // Equal limits mean that the user can't resize the dialog.
            EXPECT_EQ(shown->minimumSize(), shown->maximumSize());
            auto* area = shown->findChild<QTextEdit*>("textArea");
            auto* ok = shown->findChild<QPushButton*>("okButton");
            ASSERT_NE(area, nullptr);
            ASSERT_NE(ok, nullptr);
            EXPECT_TRUE(area->isReadOnly());
            EXPECT_EQ(area->tabStopDistance(), 48.0);
            EXPECT_EQ(area->geometry(), QRect(0, 0, 634, 441));
            EXPECT_EQ(ok->geometry(), QRect(264, 450, 101, 31));
            const QString expected = c.text ? QString::fromUtf8(c.text) : QString();
            // The Present text holds a bold tag, so this equality also shows that the notices are
            // displayed as plain text. Trimming leaves line ends at the close of the text out of
            // the comparison.
            EXPECT_EQ(area->toPlainText().trimmed(), expected.trimmed());
            // Typing changes nothing.
            QTest::keyClicks(area, "typed");
            EXPECT_EQ(area->toPlainText().trimmed(), expected.trimmed());
            if (c.text && *c.text)
                K9Screenshot::save(shown, QStringLiteral("legal"));
            QTest::mouseClick(ok, Qt::LeftButton);
        },
        &ran);
    EXPECT_TRUE(ran);
    // The pointer turns null only when the dialog is destroyed, so closing must also delete it.
    EXPECT_TRUE(dialog.isNull());
    ASSERT_EQ(static_cast<int>(ui.boxes.size()), c.warnings);
    if (c.warnings) {
        EXPECT_EQ(ui.boxes[0].icon, QMessageBox::Warning);
        EXPECT_EQ(ui.boxes[0].title, "K9RX V3");
        EXPECT_TRUE(ui.boxes[0].text.startsWith("Failed to load \"" + QDir::cleanPath(path) + "\"\n\n"));
    }
}

// The notices that ship with the program (copied beside the program's folder by the build) keep
// their columns: each line's last part starts at the same tab stop, and no line wraps.
TEST_F(LegalTest, TheShippedNoticesLineUpInColumns) {
    QFile shipped(QDir(QCoreApplication::applicationDirPath()).filePath("../../../src/Legal/readme.txt"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << shipped.fileName().toStdString();
    QFile copy(folder.filePath("Legal/readme.txt"));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(shipped.readAll());
    // Closed here so that the whole copy is on disk before the program reads it.
    copy.close();
    start();
    QAction* legal = entry("&Help", "Legal ");
    ASSERT_NE(legal, nullptr);
    bool ran = false;
    runModal(
        legal,
        [&](QDialog* shown) {
            auto* area = shown->findChild<QTextEdit*>("textArea");
            ASSERT_NE(area, nullptr);
            std::set<int> columns;
            int tabbedLines = 0;
            for (QTextBlock block = area->document()->begin(); block.isValid(); block = block.next()) {
                const QTextLayout* layout = block.layout();
                ASSERT_NE(layout, nullptr);
                EXPECT_LE(layout->lineCount(), 1) << "wraps: " << block.text().toStdString();
                const int lastTab = block.text().lastIndexOf('\t');
                if (lastTab < 0 || layout->lineCount() < 1)
                    continue;
                ++tabbedLines;
                // Measures where the text after the last tab starts. In "Qt", tab, "framework",
                // tab, "LGPL v3" the last tab is at 12, so position 13 is taken. Rounding to whole
                // pixels keeps tiny fractions from counting as another column.
                columns.insert(qRound(layout->lineAt(0).cursorToX(lastTab + 1)));
            }
            // A single tabbed line would always agree with itself, so at least two are needed.
            EXPECT_GE(tabbedLines, 2);
            EXPECT_EQ(columns.size(), 1u) << "the last parts start at different places";
            shown->reject();
        },
        &ran);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(ui.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, LegalTest,
    ::testing::Values(LegalCase{"Present",
                                "K9RX V3 Editor\n\nName\tPart\tLicence\nQt\tframework\tLGPL v3\n"
                                "<b>not markup</b> & plain text\n",
                                0},
                      LegalCase{"Missing", nullptr, 1}, LegalCase{"Empty", "", 0}),
    [](const ::testing::TestParamInfo<LegalCase>& info) { return std::string(info.param.name); });

} // namespace
