#include "ImageManifest.h"
#include "QtTestApp.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

ImageGen::Manifest manifest() {
    ImageGen::Manifest m;
    QString error;
    EXPECT_TRUE(ImageGen::readManifest(QStringLiteral(K9RX_IMAGE_MANIFEST), &m, &error)) << qPrintable(error);
    return m;
}

TEST(ManifestTest, EveryImageNamedInTheSourcesIsListed) {
    const ImageGen::Manifest m = manifest();
    // Names as the code spells them: either case, '+' and '-' included.
    const QRegularExpression name(QStringLiteral(":/img/([A-Za-z0-9_+-]+\\.(png|gif))"));
    QDirIterator it(QStringLiteral(K9RX_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    int seen = 0;
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = name.globalMatch(text); match.hasNext();) {
            const QString used = match.next().captured(1);
            ++seen;
            EXPECT_NE(m.find(used), nullptr) << qPrintable(file.fileName()) << ": " << qPrintable(used);
        }
    }
    RecordProperty("images_named_in_sources", seen);
}

TEST(ManifestTest, EveryGeneratedImageHasItsManifestSize) {
    testApp();
    const ImageGen::Manifest m = manifest();
    ASSERT_FALSE(m.images.isEmpty());
    for (const ImageGen::ImageEntry& e : m.images) {
        QImage image(QStringLiteral(":/img/") + e.name);
        ASSERT_FALSE(image.isNull()) << qPrintable(e.name);
        if (e.kind == QLatin1String("anim")) {
            // An animation holds its frames one after another, each of the frame size.
            QImageReader reader(QStringLiteral(":/img/") + e.name);
            EXPECT_EQ(reader.imageCount(), e.frames) << qPrintable(e.name);
            EXPECT_EQ(image.size(), e.frame) << qPrintable(e.name);
            continue;
        }
        EXPECT_EQ(image.size(), e.imageSize()) << qPrintable(e.name);
    }
}

TEST(ManifestTest, FramesDifferVisibly) {
    testApp();
    QImage knob(QStringLiteral(":/img/k9rx_slch_knob_pan_61.png"));
    ASSERT_EQ(knob.height(), 25 * 61);
    EXPECT_NE(knob.copy(0, 0, 25, 25), knob.copy(0, 60 * 25, 25, 25));
    QImage button(QStringLiteral(":/img/k9rx_slch_btn_on_l.png"));
    // Lit and unlit faces differ at the face's edge.
    EXPECT_NE(button.pixelColor(2, 5), button.pixelColor(2, 11 + 5));
}

// The selected channel's equaliser graph draws band handle n with frame n and the high-pass handle
// with the strip's last frame: that frame marks the filter, not a band number.
TEST(ManifestTest, TheEqualiserHandleStripMarksTheHighPassApartFromTheBands) {
    const ImageGen::Manifest m = manifest();
    const ImageGen::ImageEntry* strip = m.find(QStringLiteral("k9rx_slch_bal_eq.png"));
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->frameCaptions.size(), strip->frames);
    for (int band = 0; band < 4; ++band)
        EXPECT_EQ(strip->frameCaptions.at(band), QString::number(band + 1));
    EXPECT_EQ(strip->frameCaptions.last(), QStringLiteral("H"));
}

// The sends-on-fader strips are lit in the colour their names give; the off strips are grey.
TEST(ManifestTest, SendStripsAreLitInTheirNamedColours) {
    testApp();
    struct Case {
        const char* colour;
        int hueFrom;
        int hueTo;
    };
    const Case cases[] = {{"reddish", 0, 15}, {"blue", 205, 225}, {"sky", 190, 204}, {"purple", 260, 285}};
    for (const Case& c : cases)
        for (const char* pattern : {":/img/k9rx_sends_on_btn_%1.png", ":/img/k9rx_sends_btn_st_%1.png"}) {
            const QString path = QString::fromLatin1(pattern).arg(QLatin1String(c.colour));
            const QImage strip(path);
            ASSERT_FALSE(strip.isNull()) << qPrintable(path);
            // The lit frame's face, beside the middle where no caption is drawn.
            const QColor face = strip.pixelColor(3, 6);
            EXPECT_GE(face.hue(), c.hueFrom) << qPrintable(path);
            EXPECT_LE(face.hue(), c.hueTo) << qPrintable(path);
            EXPECT_GT(face.saturation(), 100) << qPrintable(path);
        }
    for (const char* off : {":/img/k9rx_sends_off_btn.png", ":/img/k9rx_sends_off_btn_st.png"})
        EXPECT_LT(QImage(QString::fromLatin1(off)).pixelColor(3, 6).saturation(), 40) << off;
}

// A level meter's lit picture is one frame, lit all the way up; a pan knob's arc grows from the
// centre, so the middle position shows none.
TEST(ManifestTest, MetersAndPanKnobsLookTheirPart) {
    testApp();
    const QImage meter(QStringLiteral(":/img/k9rx_slch_lmt_fader_level_on.png"));
    ASSERT_EQ(meter.size(), QSize(6, 136));
    EXPECT_GT(meter.pixelColor(3, 2).red(), 200); // red at the top
    EXPECT_GT(meter.pixelColor(3, 130).green(), 180);
    const QImage pan(QStringLiteral(":/img/k9rx_slch_knob_pan_61.png"));
    const QColor arc("#39a8ff");
    auto arcPixels = [&](int frame) {
        int n = 0;
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 25; ++x) {
                const QColor c = pan.pixelColor(x, frame * 25 + y);
                n += c.alpha() > 0 && std::abs(c.red() - arc.red()) + std::abs(c.green() - arc.green()) +
                                              std::abs(c.blue() - arc.blue()) <
                                          40;
            }
        return n;
    };
    EXPECT_EQ(arcPixels(30), 0);
    EXPECT_GT(arcPixels(0), 10);
    EXPECT_GT(arcPixels(60), 10);
}

// Knob frames are clear outside the knob, so a knob greyed while disabled sits on its window's
// background rather than on a grey square.
TEST(ManifestTest, KnobFramesAreClearAroundTheKnob) {
    testApp();
    for (const ImageGen::ImageEntry& e : manifest().images) {
        if (e.kind != QLatin1String("knob"))
            continue;
        const QImage strip(QStringLiteral(":/img/") + e.name);
        for (int f = 0; f < e.frames; ++f)
            EXPECT_EQ(strip.pixelColor(0, f * e.frame.height()).alpha(), 0) << qPrintable(e.name) << " " << f;
    }
}

TEST(ManifestTest, BadLinesAreRefusedWithFileAndLine) {
    struct Case {
        const char* text;
        int line;
    };
    const char* style = "style knob panel=#000000\n";
    const Case cases[] = {
        {"image a.png 10x10 1 1 down knob\n", 2},                  // no source
        {"image a.png 10x0 1 1 down knob source=\"x\"\n", 2},      // zero height
        {"image a.png 10x10 0 1 down knob source=\"x\"\n", 2},     // zero frames
        {"image a.png 10x10 1 1 sideways knob source=\"x\"\n", 2}, // direction
        {"image a.png 10x10 1 1 down widget source=\"x\"\n", 2},   // kind
        {"image A.PNG 10x10 1 1 down knob source=\"x\"\n", 2},     // name
        {"image a.png 10x10 1 1 down knob source=\"x\nimage a.png 1x1 1 1 down knob chosen=\"y\"\n", 2},
        {"image a.png 10x10 1 1 down knob source=\"x\"\nimage a.png 1x1 1 1 down knob chosen=\"y\"\n", 3},
        {"image a.png 10x10 1 1 down lamp source=\"x\"\n", 2}, // no style for the kind
        {"image a.png 100000x10 1 1 down knob source=\"x\"\n", 2},
        {"image a.gif 10x10 2 1 down knob source=\"x\"\n", 2}, // a GIF that is no animation
        {"image a.png 10x10 2 1 down anim source=\"x\"\n", 2}, // an animation that is no GIF
        {"image a.gif 10x10 2 2 down anim source=\"x\"\n", 2}, // an animation of two looks
    };
    for (const Case& c : cases) {
        ImageGen::Manifest m;
        QString error;
        EXPECT_FALSE(ImageGen::parseManifest(QString::fromLatin1(style) + QString::fromLatin1(c.text),
                                             QStringLiteral("m.txt"), &m, &error))
            << c.text;
        EXPECT_TRUE(error.startsWith(QStringLiteral("m.txt:%1: ").arg(c.line))) << qPrintable(error);
        EXPECT_TRUE(m.images.isEmpty());
    }
}

TEST(ManifestTest, GeneratorWritesNothingForABadManifest) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString manifestPath = dir.filePath(QStringLiteral("manifest.txt"));
    QFile file(manifestPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "style knob panel=#000000 track=#111111 arc=#222222 body=#333333 rim=#444444 highlight=#555555 "
        "pointer=#ffffff\n"
        "image good.png 10x10 2 1 down knob chosen=\"test\"\n"
        "image bad.png 10x10 2 1 down knob\n");
    file.close();
    const QString out = dir.filePath(QStringLiteral("out"));
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(K9RX_IMAGEGEN), {manifestPath, out});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 1);
    EXPECT_TRUE(QString::fromLocal8Bit(tool.readAllStandardError()).contains(manifestPath + ":3:"));
    EXPECT_FALSE(QDir(out).exists());
}

} // namespace
