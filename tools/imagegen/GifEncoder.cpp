/*
 * Turns a list of pictures into the bytes of one GIF. encodeGif checks the sizes, brings the
 * frames to one pixel format and has buildPalette scan them before any output, because the single
 * colour table precedes the frames in the stream. Each frame then becomes a run of palette indices
 * through Palette::indexOf, which lzwEncode packs with a BitWriter and encodeGif cuts into
 * length-prefixed blocks. The palette, the lookup and the frame headers share kTransparent, so
 * they must change together.
 */
#include "GifEncoder.h"

#include <QHash>

#include <algorithm>

namespace ImageGen {

namespace {

constexpr int kMinCodeSize = 8;
constexpr int kClear = 1 << kMinCodeSize;
constexpr int kEnd = kClear + 1;
constexpr int kMaxCodes = 4096;
constexpr int kTransparent = 255;

// Packs codes of varying width into bytes, lowest bits first as GIF requires. Fewer than 8 bits
// wait between calls, so with codes of up to 12 bits the accumulator holds at most 19. Putting 256
// and then 257 at 9 bits each gives the bytes 00 and 03, and finish adds 02.
class BitWriter {
public:
    void put(int code, int bits) {
        mAccumulator |= quint32(code) << mCount;
        mCount += bits;
        while (mCount >= 8) {
            mOut.append(char(mAccumulator & 0xFF));
            mAccumulator >>= 8;
            mCount -= 8;
        }
    }
    QByteArray finish() {
        if (mCount > 0)
            mOut.append(char(mAccumulator & 0xFF));
        mAccumulator = 0;
        mCount = 0;
        return mOut;
    }

private:
    QByteArray mOut;
    quint32 mAccumulator = 0;
    int mCount = 0;
};

void putLe16(QByteArray& out, int value) {
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

// A palette of at most 255 colours plus the transparent entry at 255.
struct Palette {
    QVector<QRgb> colours;
    QHash<QRgb, int> exact;
    bool cube = false;

    // GIF has no partial transparency, so alpha 127 and below becomes clear and the rest fully
    // opaque. buildPalette uses the same threshold, which is why the exact lookup finds the
    // colours it collected.
    int indexOf(QRgb pixel) const {
        if (qAlpha(pixel) < 128)
            return kTransparent;
        const QRgb opaque = pixel | 0xFF000000u;
        if (!cube)
            return exact.value(opaque, 0);
        // 6 x 7 x 6 levels: 252 entries.
        const int r = (qRed(opaque) * 5 + 127) / 255;
        // Adding 127 rounds to the nearest level: red 128 gives (640 + 127) / 255 = 3. The index
        // below must follow the loop order in buildPalette, red outermost and blue innermost: pure
        // red is 5 * 7 * 6 = 210, white is 251.
        const int g = (qGreen(opaque) * 6 + 127) / 255;
        const int b = (qBlue(opaque) * 5 + 127) / 255;
        return (r * 7 + g) * 6 + b;
    }
};

Palette buildPalette(const QVector<QImage>& frames) {
    Palette p;
    for (const QImage& f : frames)
        for (int y = 0; y < f.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(f.constScanLine(y));
            for (int x = 0; x < f.width(); ++x) {
                if (qAlpha(line[x]) < 128)
                    continue;
                const QRgb opaque = line[x] | 0xFF000000u;
                if (p.exact.contains(opaque))
                    continue;
                // Entry 255 is kept for transparency, so the 256th distinct colour finds the table
                // full and switches the whole animation to the cube.
                if (p.colours.size() == kTransparent) {
                    p.cube = true;
                    break;
                }
                p.exact.insert(opaque, p.colours.size());
                p.colours.append(opaque);
            }
            if (p.cube)
                break;
        }
    if (p.cube) {
        p.colours.clear();
        p.exact.clear();
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 7; ++g)
                for (int b = 0; b < 6; ++b)
                    p.colours.append(qRgb(r * 255 / 5, g * 255 / 6, b * 255 / 5));
    }
    // The GIF header announces 256 entries, so the table is padded with black; the cube leaves 4
    // entries to fill.
    while (p.colours.size() < 256)
        p.colours.append(qRgb(0, 0, 0));
    return p;
}

} // namespace

// Grows the longest known run and writes its code when the next index breaks it. Indices 7, 7, 7
// give the codes 256 (clear), 7, 258 (the new pair 7, 7) and 257 (end).
QByteArray lzwEncode(const QByteArray& indices) {
    BitWriter out;
    int codeSize = kMinCodeSize + 1;
    int next = kEnd + 1;
    QHash<quint32, int> table;
    table.reserve(kMaxCodes);
    out.put(kClear, codeSize);
    if (indices.isEmpty()) {
        out.put(kEnd, codeSize);
        return out.finish();
    }
    int prefix = quint8(indices.at(0));
    for (int i = 1; i < indices.size(); ++i) {
        const int c = quint8(indices.at(i));
        // A code below 4096 shifted by 8 leaves the low byte free for the next index, so each pair
        // of prefix and index has its own key.
        const quint32 key = (quint32(prefix) << 8) | quint32(c);
        const auto found = table.constFind(key);
        if (found != table.constEnd()) {
            prefix = found.value();
            continue;
        }
        out.put(prefix, codeSize);
        if (next < kMaxCodes) {
            table.insert(key, next++);
            // The decoder widens its codes once the table outgrows the current width.
            if (next > (1 << codeSize) && codeSize < 12)
                ++codeSize;
        } else {
            // All 4096 codes are given out. The clear code must go out before codeSize is reset,
            // because the decoder still reads at the old width.
            out.put(kClear, codeSize);
            table.clear();
            codeSize = kMinCodeSize + 1;
            next = kEnd + 1;
        }
        prefix = c;
    }
    out.put(prefix, codeSize);
    out.put(kEnd, codeSize);
    return out.finish();
}

QByteArray encodeGif(const QVector<QImage>& input, int delayCs, QString* error) {
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return QByteArray();
    };
    if (input.isEmpty())
        return fail(QStringLiteral("an animation needs at least one frame"));
    const QSize size = input.first().size();
    // Width and height are stored in 16 bits each.
    if (size.isEmpty() || size.width() > 65535 || size.height() > 65535)
        return fail(QStringLiteral("frame size out of range"));
    QVector<QImage> frames;
    for (const QImage& f : input) {
        if (f.size() != size)
            return fail(QStringLiteral("frames differ in size"));
        // The scan lines are read as plain QRgb values, so premultiplied or other formats must be
        // converted first.
        frames.append(f.convertToFormat(QImage::Format_ARGB32));
    }
    const Palette palette = buildPalette(frames);

    QByteArray gif("GIF89a");
    putLe16(gif, size.width());
    putLe16(gif, size.height());
    gif.append(char(0xF7)); // global table of 256 entries, 8 bits per primary
    gif.append(char(0));
    gif.append(char(0));
    for (QRgb c : palette.colours) {
        gif.append(char(qRed(c)));
        gif.append(char(qGreen(c)));
        gif.append(char(qBlue(c)));
    }
    // Loop for ever.
    gif.append("\x21\xFF\x0B"
               "NETSCAPE2.0"
               "\x03\x01\x00\x00\x00",
               19);
    const int delay = std::clamp(delayCs, 0, 65535);
    for (const QImage& f : frames) {
        gif.append("\x21\xF9\x04", 3);
        gif.append(char((2 << 2) | 1)); // restore to background, transparent index present
        putLe16(gif, delay);
        gif.append(char(kTransparent));
        gif.append(char(0));
        gif.append(char(0x2C));
        putLe16(gif, 0);
        putLe16(gif, 0);
        putLe16(gif, size.width());
        putLe16(gif, size.height());
        gif.append(char(0));
        QByteArray indices;
        indices.reserve(size.width() * size.height());
        for (int y = 0; y < size.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(f.constScanLine(y));
            for (int x = 0; x < size.width(); ++x)
                indices.append(char(palette.indexOf(line[x])));
        }
        gif.append(char(kMinCodeSize));
        const QByteArray data = lzwEncode(indices);
        // A block's length is one byte, so 600 bytes of data go out as 255, 255 and 90.
        for (int at = 0; at < data.size(); at += 255) {
            const int n = std::min(255, data.size() - at);
            gif.append(char(n));
            gif.append(data.constData() + at, n);
        }
        // A block of length zero ends the frame's data.
        gif.append(char(0));
    }
    gif.append(char(0x3B));
    return gif;
}

} // namespace ImageGen
