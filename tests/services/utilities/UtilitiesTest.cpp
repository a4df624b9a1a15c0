/*
 * Tests the free helper functions of NS_Utilities one by one: result codes, string length, drawing
 * one frame of an image strip, greying, font sizes, modifier keys, folders, image loading and
 * popups. Helpers that ask the platform get their answers from a fake that the fixture installs; a
 * test sets the fake's fields and then calls the helper. The drawing tests paint into images in
 * memory and compare single pixels, with colours chosen so that each frame can be told apart.
 */
#include "Utilities.h"
#include "ComTypes.h"
#include "FakePlatformUi.h"
#include "PixmapUtilities.h"
#include "QtTestApp.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using namespace NS_Utilities;

class UtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override { testApp(); }
    // Declared before the scope that points to it, so it is built first and destroyed last.
    FakePlatformUi mUi;
    ScopedPlatformUi mScope{&mUi};
};

// 1460 and kE_FAIL show that a failure code alone isn't enough to count as an abort.
TEST_F(UtilitiesTest, OnlyTheTwoAbortCodesAreAborts) {
    EXPECT_FALSE(aborted(0));
    EXPECT_FALSE(aborted(kE_FAIL));
    EXPECT_FALSE(aborted(1460));
    EXPECT_TRUE(aborted(kE_ABORT));
    EXPECT_TRUE(aborted(1223));
}

TEST_F(UtilitiesTest, WideStringLength) {
    // The closing zero ends the count and isn't part of it.
    const unsigned short text[] = {'K', '9', 0};
    EXPECT_EQ(wideStrLen(text), 2);
    EXPECT_EQ(wideStrLen(nullptr), 0);
}

// A 40 x 100 strip of 2 columns and 5 rows: each 20 x 20 frame filled with its own colour.
QPixmap strip() {
    QImage image(40, 100, QImage::Format_ARGB32);
    // The colour encodes the place: red is 10 plus the column, green 20 plus the row. A wrong
    // frame therefore shows up in the pixel value.
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 5; ++r)
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 20; ++x)
                    image.setPixel(c * 20 + x, r * 20 + y, qRgb(10 + c, 20 + r, 30));
    return QPixmap::fromImage(image);
}

QImage drawn(const QPoint& cell, const QPoint* position) {
    QImage target(60, 60, QImage::Format_ARGB32);
    // Black occurs in no frame of the strip, so a black pixel means that nothing was drawn there.
    target.fill(Qt::black);
    QPainter painter(&target);
    drawPartialPixmap(painter, cell, strip(), QSize(2, 5), position);
    // The painter has to finish before the image it paints on is handed back.
    painter.end();
    return target;
}

TEST_F(UtilitiesTest, PartialPixmapDrawsOneFrameUnscaled) {
    const QPoint at(5, 7);
    const QImage image = drawn(QPoint(1, 2), &at);
    // Column 1, row 2 gives (11, 22, 30). Drawn at (5, 7), the frame covers x 5 to 24 and y 7 to
    // 26, so both corners are checked, then a pixel just outside each.
    EXPECT_EQ(image.pixel(5, 7), qRgb(11, 22, 30));
    EXPECT_EQ(image.pixel(24, 26), qRgb(11, 22, 30));
    EXPECT_EQ(image.pixel(25, 27), qRgb(0, 0, 0)) << "the frame is 20 x 20";
    EXPECT_EQ(image.pixel(4, 6), qRgb(0, 0, 0));

    EXPECT_EQ(drawn(QPoint(0, 0), nullptr).pixel(0, 0), qRgb(10, 20, 30)) << "null position: top-left";
    // Rows run from 0 to 4; one past either end draws nothing and must not wrap to another frame.
    for (const QPoint cell : {QPoint(0, 5), QPoint(0, -1)}) {
        const QImage none = drawn(cell, nullptr);
        EXPECT_EQ(none.pixel(0, 0), qRgb(0, 0, 0)) << cell.y();
    }
    QImage target(10, 10, QImage::Format_ARGB32);
    QPainter painter(&target);
    drawPartialPixmap(painter, QPoint(0, 0), strip(), QSize(0, 0), nullptr); // empty grid: nothing, no crash
    drawPartialPixmap(painter, QPoint(0, 0), QPixmap(), QSize(2, 5), nullptr);
}

TEST_F(UtilitiesTest, GreyTransformationOfEveryPixelDepth) {
    struct Case {
        QRgb colour;
        int grey;
    };
    // Black comes out as 50, not 0, and blue gives the same, while white stays at 255.
    const Case cases[] = {{qRgb(255, 255, 255), 255},
                          {qRgb(255, 0, 0), 142},
                          {qRgb(0, 0, 0), 50},
                          {qRgb(0, 0, 255), 50},
                          {qRgb(0, 255, 0), 84}};
    // 32-bit pixels as well as 16-bit and 8-bit ones are all turned grey.
    for (const QImage::Format format :
         {QImage::Format_ARGB32, QImage::Format_RGB16, QImage::Format_Indexed8}) {
        // The colours use channel values 0 and 255 alone, which survive the 16-bit format exactly,
        // so one expected grey serves all three formats.
        for (const Case& c : cases) {
            QImage source(3, 2, QImage::Format_ARGB32);
            source.fill(c.colour);
            if (format == QImage::Format_Indexed8)
                source = source.convertToFormat(format, QVector<QRgb>{c.colour});
            else
                source = source.convertToFormat(format);
            const QImage grey = applyGreyTransformation(QPixmap::fromImage(source));
            ASSERT_EQ(grey.size(), QSize(3, 2));
            // The last pixel of a 3 x 2 image: the conversion has to reach the end of the last
            // row.
            EXPECT_EQ(grey.pixel(2, 1), qRgb(c.grey, c.grey, c.grey))
                << "format " << format << " colour " << std::hex << c.colour;
            EXPECT_EQ(qAlpha(grey.pixel(0, 0)), 255);
        }
    }
}

TEST_F(UtilitiesTest, FontPointSizes) {
    // The gain isn't constant: 9 grows by 2 but 10 by 3.
    const int expected[][2] = {{8, 10}, {9, 11}, {10, 13}, {11, 14}, {12, 15}};
    for (const auto& pair : expected)
        EXPECT_EQ(adjustFontSizeForMac(pair[0]), pair[1]) << pair[0];
}

TEST_F(UtilitiesTest, OnlyAnExplicitGrandchildFontGrows) {
    QWidget window;
    auto* child = new QWidget(&window);
    auto* grandchild = new QLabel(QStringLiteral("x"), child);
    auto* sibling = new QLabel(QStringLiteral("y"), child);
    QFont nine = grandchild->font();
    nine.setPointSize(9);
    // setFont marks the label's font as its own, which sets it apart from the sibling that merely
    // inherits.
    grandchild->setFont(nine);
    const int windowSize = window.font().pointSize();
    const int siblingSize = sibling->font().pointSize();

    changeFontPointSize(&window);
    // 9 becomes 11, as in the size table above.
    EXPECT_EQ(grandchild->font().pointSize(), 11);
    EXPECT_EQ(window.font().pointSize(), windowSize);
    EXPECT_EQ(child->font().pointSize(), windowSize);
    EXPECT_EQ(sibling->font().pointSize(), siblingSize);
    // The window must not end up with a font of its own, since its children would inherit it.
    EXPECT_FALSE(window.testAttribute(Qt::WA_SetFont));
    changeFontPointSize(nullptr);
}

TEST_F(UtilitiesTest, ModifiersReportShiftControlAndAltOnly) {
    mUi.modifiers = Qt::ControlModifier | Qt::AltModifier;
    EXPECT_EQ(modifierState(), Qt::ControlModifier | Qt::AltModifier);
    // Meta and keypad are held as well but must be masked out, leaving shift.
    mUi.modifiers = Qt::ShiftModifier | Qt::MetaModifier | Qt::KeypadModifier;
    EXPECT_EQ(modifierState(), Qt::KeyboardModifiers(Qt::ShiftModifier));
}

TEST_F(UtilitiesTest, ModuleLocationIsTheProgramsResourceFolderWhole) {
    // 315 characters long, so a result cut to a fixed buffer of about 260 would show.
    const QString deep =
        QStringLiteral("/opt/") + QString(300, QLatin1Char('r')) + QStringLiteral("/resources");
    mUi.resources = deep;
    const QString unknown = QStringLiteral("org.example.none");
    // The identifier has no influence: an unknown one and null give the same folder.
    EXPECT_EQ(moduleLocation(&unknown), deep);
    EXPECT_EQ(moduleLocation(nullptr), deep);
    mUi.resources = QString(); // empty: no resource folder
    EXPECT_TRUE(moduleLocation(nullptr).isEmpty());
}

TEST_F(UtilitiesTest, LoadPixmapFallsBackToTheProgramsImageFolder) {
    QTemporaryDir program;
    ASSERT_TRUE(QDir(program.path()).mkpath(QStringLiteral("images")));
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(program.filePath(QStringLiteral("images/knob.png"))));
    // The helper adds "images" to this folder itself, so the file name is enough below.
    mUi.program = program.path();

    EXPECT_EQ(loadPixmap(QStringLiteral("knob.png")).size(), QSize(4, 3));
    EXPECT_TRUE(loadPixmap(QStringLiteral("missing.png")).isNull());
    // Not the current folder's images.
    const QString before = QDir::currentPath();
    // The current folder now holds a matching images/knob.png while the program folder doesn't
    // exist, so a lookup relative to the current folder would wrongly succeed.
    QDir::setCurrent(program.path());
    mUi.program = QStringLiteral("/nonexistent");
    EXPECT_TRUE(loadPixmap(QStringLiteral("knob.png")).isNull());
    // The current folder belongs to the whole process; it is put back for later tests and before
    // the temporary folder is removed.
    QDir::setCurrent(before);
}

TEST_F(UtilitiesTest, CancelPopupWidgetsClosesTheActivePopup) {
    // Having no popup to close counts as success too.
    EXPECT_TRUE(cancelPopupWidgets());
    QWidget popup(nullptr, Qt::Popup);
    popup.show();
    ASSERT_EQ(QApplication::activePopupWidget(), &popup);
    EXPECT_TRUE(cancelPopupWidgets());
    // The popup is closed but not deleted; it lives on the stack here, so it can still be asked.
    EXPECT_FALSE(popup.isVisible());
}

} // namespace
