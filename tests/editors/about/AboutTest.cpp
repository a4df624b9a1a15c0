// The About window opened from the Help menu of the running program.
#include "About.h"
#include "ModalRun.h"
#include "ProgramFixture.h"
#include "Screenshot.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace programtest;

namespace {

// Opens the dialog through its Help menu entry in the running program and checks its fixed size,
// labels and window flags before a click closes it. The bool parameter sets whether Shift counts
// as held, which decides if the build label exists. The checks sit in a callback that runModal
// runs while the dialog is open, so the results it leaves behind, a flag and a guarded pointer,
// are read afterwards. A second, plain test compares the size of the background picture.
class AboutTest : public ProgramFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(AboutTest, ShowsNameVersionAndCopyrightAndTheBuildLineOnlyWithShift) {
    const bool shift = GetParam();
    start();
    QAction* info = entry("&Help", "Info for K9RX V3 Editor");
    ASSERT_NE(info, nullptr);
    ui.modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
    bool ran = false;
    const QPointer<QDialog> dialog = runModal(
        info,
        [&](QDialog* about) {
            EXPECT_EQ(about->windowTitle(), "About K9RX V3 Editor");
            EXPECT_EQ(about->size(), QSize(657, 251));
            EXPECT_EQ(about->minimumSize(), about->maximumSize());
            EXPECT_EQ(about->parentWidget(), window());
            auto* version = about->findChild<QLabel*>("VersionTextLabel");
            auto* copyright = about->findChild<QLabel*>("CopyrightTextLabel");
            ASSERT_NE(version, nullptr);
            ASSERT_NE(copyright, nullptr);
            EXPECT_EQ(version->geometry(), QRect(464, 171, 193, 30));
            EXPECT_EQ(copyright->geometry(), QRect(314, 232, 343, 19));
            EXPECT_EQ(version->text(), "Tesmer K9RX V3 Editor 3.6.1");
            EXPECT_EQ(version->palette().color(QPalette::WindowText), QColor(153, 153, 153));
            auto* build = about->findChild<QLabel*>("MyBuildLabel");
            // findChild also finds hidden children, so without Shift the label must not exist at
            // all.
            EXPECT_EQ(build != nullptr, shift);
            if (build) {
                EXPECT_EQ(build->text(), " Build 11");
                EXPECT_EQ(build->geometry(), QRect(0, 0, 657, 21));
                EXPECT_EQ(build->alignment(), Qt::AlignRight | Qt::AlignTop);
                EXPECT_TRUE(build->isVisible());
            }
            EXPECT_EQ(about->windowFlags() & ~Qt::WindowType_Mask,
                      Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::MSWindowsFixedSizeDialogHint);
            K9Screenshot::save(about, shift ? QStringLiteral("about_with_build") : QStringLiteral("about"));
            // A click anywhere closes it.
            QTest::mouseClick(about, Qt::LeftButton, Qt::NoModifier, QPoint(40, 120));
        },
        &ran);
    // Without this a dialog that failed to open would pass, since none of the checks inside the
    // callback would have run.
    EXPECT_TRUE(ran);
    EXPECT_TRUE(dialog.isNull()) << "the window is deleted once closed";
    EXPECT_TRUE(window()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Shift, AboutTest, ::testing::Bool());

TEST(AboutPicture, TheBackgroundIsTheCompiledInPictureOfTheDialogsSize) {
    // A QPixmap needs the application object, and this plain TEST has no fixture to start it.
    testApp();
    EXPECT_EQ(QPixmap(About::picture()).size(), QSize(657, 251));
}

} // namespace
