// The generator's GIF writer: what it writes reads back frame for frame through the toolkit's
// own GIF reader, over every code width and table reset.
#include "GifEncoder.h"
#include "QtTestApp.h"

#include <QBuffer>
#include <QImageReader>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// Encodes generated images with ImageGen::encodeGif, decodes the bytes through QImageReader and
// compares the outcome with the source. The parameterised test demands equal pixels for frames of
// at most 255 colours. The next one allows a tolerance for an image with far more colours, and the
// last expects an empty result and an error text for unusable input.
QVector<QImage> readBack(const QByteArray& gif) {
    QBuffer buffer;
    buffer.setData(gif);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    QVector<QImage> frames;
    QImage frame;
    // The first failed read ends the loop, so a damaged file yields fewer frames and the size
    // checks catch it. The conversion matches the sources' format, because QImage equality
    // compares formats too.
    while (reader.read(&frame))
        frames.append(frame.convertToFormat(QImage::Format_ARGB32));
    return frames;
}

QImage frameOf(int w, int h, quint32 seed, int colours) {
    QImage image(w, h, QImage::Format_ARGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int v = int(random.bounded(colours));
            // 37 is odd, so v * 37 modulo 256 differs for every v below 256, and distinct values
            // stay distinct colours. For example, v = 7 gives red 3, green 125 and blue 91.
            image.setPixel(x, y, qRgb((v * 37) & 0xFF, (v * 91) & 0xFF, (v * 13) & 0xFF));
        }
    return image;
}

struct Case {
    int w, h, colours;
};

class GifRoundTrip : public ::testing::TestWithParam<Case> {};

TEST_P(GifRoundTrip, EveryFrameReadsBackExactly) {
    testApp();
    const Case c = GetParam();
    QVector<QImage> frames;
    // Seeds 1 to 3 vary the frames, except in the one-colour case, where three identical black
    // frames must still come back as three.
    for (quint32 f = 0; f < 3; ++f)
        frames.append(frameOf(c.w, c.h, f + 1, c.colours));
    QString error;
    const QByteArray gif = ImageGen::encodeGif(frames, 8, &error);
    ASSERT_FALSE(gif.isEmpty()) << qPrintable(error);
    EXPECT_TRUE(gif.startsWith("GIF89a"));
    const QVector<QImage> back = readBack(gif);
    ASSERT_EQ(back.size(), frames.size());
    for (int f = 0; f < frames.size(); ++f)
        EXPECT_EQ(back.at(f), frames.at(f)) << "frame " << f;
}

// Few colours compress far (long codes, table resets); many colours fill the table at every width.
INSTANTIATE_TEST_SUITE_P(Sizes, GifRoundTrip,
                         ::testing::Values(Case{1, 1, 1}, Case{7, 3, 2}, Case{64, 64, 4}, Case{200, 150, 255},
                                           Case{530, 37, 16}));

TEST(GifEncoderTest, ManyColoursFallBackToTheCubeAndClearPixelsStayClear) {
    testApp();
    QImage image(40, 40, QImage::Format_ARGB32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixel(x, y, qRgb(x * 6, y * 6, (x + y) * 3));
    image.setPixel(0, 0, qRgba(0, 0, 0, 0));
    const QVector<QImage> back = readBack(ImageGen::encodeGif({image}, 5, nullptr));
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(qAlpha(back.first().pixel(0, 0)), 0);
    // The source corner is 39 * 6 = 234 in both red and green, so red may be off by 26 and green
    // by 22.
    const QColor near = back.first().pixelColor(39, 39);
    EXPECT_NEAR(near.red(), 234, 26);
    EXPECT_NEAR(near.green(), 234, 22);
}

TEST(GifEncoderTest, BadFramesAreRefusedWithAReason) {
    testApp();
    QString error;
    EXPECT_TRUE(ImageGen::encodeGif({}, 5, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    // Cleared so that the second check cannot pass on the text left by the first.
    error.clear();
    EXPECT_TRUE(ImageGen::encodeGif(
                    {QImage(4, 4, QImage::Format_ARGB32), QImage(5, 4, QImage::Format_ARGB32)}, 5, &error)
                    .isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
