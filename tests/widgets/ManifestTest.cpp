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

#include <algorithm>
#include <map>
#include <vector>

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

// How each window shows the frames of a state image: per frame "lit" (its state on), "half",
// "dark" (its state off, or a key at rest), or "-" (pressed or disabled: no state); the last entry
// stands for the frames after it. "ramp" is a level, brighter frame by frame; "" holds no state.
// The first row whose pattern matches holds; a row with a kind holds for that kind only, so every
// lamp needs a row that says how its window shows it.
struct FrameUse {
    const char* kind;
    const char* images;
    const char* frames;
};
const FrameUse kFrameUses[] = {
    // Master: the lock lamp shows 0 read-only, 1 protected, 2 neither; the edit lamp 0 while edited.
    {nullptr, "k9rx_mstr_btn_rock", "lit|half|dark"},
    {nullptr, "k9rx_mstr_btn_edit", "lit|dark"},
    // Displays of a parameter show the frame of its value: 1 while on. So do the library cells.
    {nullptr, "k9rx_(over|st_in|st|mix|mtrx|dca)_txt_[mr]|k9rx_dca_led_dot|k9rx_slch_lamp_state", "dark|lit"},
    {nullptr, "k9rx_dbx_DBX160LinkBlackLED|k9rx_mtr_lmp_over|k9rx_st_lamp_group|k9rx_state_lamp", "dark|lit"},
    {nullptr, "k9rx_libr_btn_[12r]_on|k9rx_scen_btn_48v|k9rx_scen_btn_rock", "dark|lit"},
    // Head-amp units: 0 while the phantom master is on.
    {nullptr, "k9rx_rack_led_master_ha", "lit|dark"},
    // Levels: gate and compressor lamps, the knee setting.
    {nullptr, "k9rx_(strip_lmp|st_in_lmt)_(gate|comp)|k9rx_dbx_dbx_kneeyellow", "ramp"},
    // Band points, then the same points selected; the equaliser handles mark bands, not states.
    {nullptr, "k9rx_tone9_veqpointer", "half|half|half|half|half|half|lit"},
    {nullptr, "k9rx_eq_handle", ""},
    // Selectors lit in either setting, naming it.
    {nullptr, "k9rx_tone9_VEQTypeLEDOn|k9rx_(over|st_in)_btn_mix_matrix|k9rx_rlpr_RP(speed|oldNew)Off",
     "lit"},
    // The library and scene pages' operation keys hold no state; the library page shows RECALL,
    // CLEAR and UNDO swapped and RECALL switched on, the scene pages none swapped.
    {nullptr, "k9rx_scen_btn_(store|recall|clear|undo)", "dark|dark|-"},
    // The scene lists' FOCUS and FADING cells: frame 1 while on.
    {nullptr, "k9rx_scen_btn_focus_[a-z]+", "dark|lit"},
    // Keys shown swapped: frame 0 at rest, 1 while on (a file key while its dialog runs) or pressed.
    {nullptr, "k9rx_scen_btn_(open|close|save|saveas)|k9rx_dbx_DBX160SW(Knee|Link)On|k9rx_tone9_VEQFlatSWOn",
     "dark|lit|-"},
    {nullptr, "k9rx_revb_Reverb(Hall|Room|Plate)ZoomMinusOn|k9rx_revb_Reverb(Room|Plate)ZoomPlusOn",
     "dark|lit"},
    {nullptr, "k9rx_revb_az_(hall|room|plate)|k9rx_rlpr_RPrecordOff", "dark|lit"},
    {nullptr, "k9rx_slch_btn_select", "dark|-"},
    // The reverb graph's handles: at rest and held, no state.
    {nullptr, "k9rx_revb_reverb.*withalpha", ""},
    // Panels: the reverb parameters shut and open; rack units on and off (flex: both, one, none).
    {nullptr, "k9rx_revb_Reverb(Hall|Room|Plate)OpenLabel", "dark|lit"},
    {nullptr, "k9rx_rack_bak_(31|effect)_geq", "lit|dark"},
    {nullptr, "k9rx_rack_bak_flex_15_geq", "lit|half|half|dark"},
    // Every other switch: an image button lights frame 0 while on; frame 1 is off, or a push key at
    // rest; then pressed and disabled.
    {"switch", ".*", "lit|dark|-"},
};

// How lit one frame of a category is drawn: the mean of each pixel's strongest channel, so that a
// red lamp counts as lit as a white one; clear pixels count as dark.
double brightness(const QImage& strip, const ImageGen::ImageEntry& e, int frame, int category) {
    const bool down = e.direction == ImageGen::Direction::Down;
    const QPoint origin(e.frame.width() * (down ? category : frame),
                        e.frame.height() * (down ? frame : category));
    double sum = 0;
    for (int y = 0; y < e.frame.height(); ++y)
        for (int x = 0; x < e.frame.width(); ++x) {
            const QColor c = strip.pixelColor(origin + QPoint(x, y));
            sum += std::max({c.red(), c.green(), c.blue()}) * c.alphaF();
        }
    return sum / (e.frame.width() * e.frame.height());
}

TEST(ManifestTest, StateFramesAreLitWhereTheirWindowShowsTheStateOn) {
    testApp();
    const std::map<QString, int> rank{{"dark", 0}, {"half", 1}, {"lit", 2}};
    constexpr double kMargin = 3; // of 255, over the whole frame: another state, not the same one
    constexpr double kAlike = 20; // frames of one state: the same face, perhaps another caption
    int checked = 0;
    for (const ImageGen::ImageEntry& e : manifest().images) {
        const bool stateKind = e.kind == QLatin1String("lamp") || e.kind == QLatin1String("switch");
        if (e.frames < 2)
            continue;
        const QString stem = QString(e.name).remove(QRegularExpression(QStringLiteral("\\.png$")));
        const FrameUse* use = nullptr;
        for (const FrameUse& u : kFrameUses)
            if ((!u.kind || e.kind == QLatin1String(u.kind)) &&
                QRegularExpression(QStringLiteral("^(%1)$").arg(QLatin1String(u.images)))
                    .match(stem)
                    .hasMatch()) {
                use = &u;
                break;
            }
        if (!use) {
            EXPECT_FALSE(stateKind) << qPrintable(e.name) << ": no row says how its window shows its frames";
            continue;
        }
        SCOPED_TRACE(e.name.toStdString());
        const QStringList words =
            QString::fromLatin1(use->frames).split(QLatin1Char('|'), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        const QImage strip(QStringLiteral(":/img/") + e.name);
        ASSERT_EQ(strip.size(), e.imageSize());
        for (int category = 0; category < e.categories; ++category) {
            std::vector<double> level;
            for (int f = 0; f < e.frames; ++f)
                level.push_back(brightness(strip, e, f, category));
            if (words.front() == QLatin1String("ramp")) {
                for (int f = 1; f < e.frames; ++f)
                    EXPECT_GE(level[f], level[f - 1]) << "frame " << f;
                EXPECT_GT(level.back(), level.front() + kMargin);
                ++checked;
                continue;
            }
            auto word = [&](int f) { return words.value(f, words.last()); };
            for (int a = 0; a < e.frames; ++a)
                for (int b = 0; b < e.frames; ++b) {
                    if (!rank.count(word(a)) || !rank.count(word(b)))
                        continue;
                    // Unlit frames of one state look alike: none of them reads as lit.
                    if (word(a) == word(b) && word(a) != QLatin1String("lit"))
                        EXPECT_LE(std::abs(level[a] - level[b]), kAlike) << "frames " << a << " and " << b;
                    if (rank.at(word(a)) > rank.at(word(b)))
                        EXPECT_GT(level[a], level[b] + kMargin)
                            << "frame " << a << " (" << qPrintable(word(a)) << ", " << level[a]
                            << ") against frame " << b << " (" << qPrintable(word(b)) << ", " << level[b]
                            << ")";
                }
            ++checked;
        }
    }
    RecordProperty("state_images_checked", checked);
    EXPECT_GT(checked, 300);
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
