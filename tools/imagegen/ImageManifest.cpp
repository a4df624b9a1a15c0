/*
 * Reads the manifest text into image entries and answers questions about their geometry, captions
 * and colours. readManifest loads a file and hands its text to parseManifest, which splits each
 * line into words and treats it as a style, a list or an image. For an image the positional words
 * come first, then applySetting takes the settings one by one, and checkEntry judges the finished
 * entry. Everything gathers in a local Manifest that is copied to the caller at the very end.
 */
#include "ImageManifest.h"

#include "ImageSettings.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace ImageGen {

// With 32x32 frames, 4 frames and 2 categories the strip is 64x128 when frames run down and 128x64
// when they run across. renderImage places its cells by the same rule.
QSize ImageEntry::imageSize() const {
    if (direction == Direction::Across)
        return {frame.width() * frames, frame.height() * categories};
    return {frame.width() * categories, frame.height() * frames};
}

// The index wraps round the comma-separated list, so index 4 of three colours takes the second. A
// missing kind or key gives magenta, which shows up at once in the picture.
QColor Manifest::color(const QString& kind, const QString& key, int index) const {
    const QStringList list = value(kind, key).split(',', Qt::SkipEmptyParts);
    if (list.isEmpty())
        return QColor(Qt::magenta);
    return QColor(list.at(index % list.size()).trimmed());
}

QString Manifest::value(const QString& kind, const QString& key) const {
    return styles.value(kind).value(key);
}

// The order matters only for entries that did not pass checkEntry, which admits just one of the
// three caption forms. An index beyond a list gives an empty caption.
QString ImageEntry::captionOf(int frame, int category) const {
    if (!frameCaptions.isEmpty())
        return frameCaptions.value(frame);
    if (!categoryCaptions.isEmpty())
        return categoryCaptions.value(category);
    return caption;
}

FrameState ImageEntry::stateOf(int frame) const {
    return states.value(frame, FrameState::Default);
}

double ScaleLayout::markValue(const QString& mark) {
    return (mark.startsWith('~') ? mark.mid(1) : mark).toDouble();
}

// With the fader at y 10, 120 high, a cap of 20 and a range of -10 to 10, the travel is 100. Value
// 10 gives 20, value 0 gives 10 + 50 + 10 = 70 and value -10 gives 120. An empty range puts every
// value at the top.
int ScaleLayout::faderY(double value) const {
    // The cap's travel is the fader's length less the cap; its centre marks the value.
    const int travel = faderSize.height() - thumb;
    const double span = high - low;
    const double along = span > 0 ? (high - value) / span * travel : 0;
    return faderAt.y() + int(std::floor(along + 0.5)) + thumb / 2;
}

// Zero lies on the middle row and graphScale on row 0: at height 201 the half is 100, so
// -graphScale lands on 200. graphScale must not be 0 here.
double ScaleLayout::graphY(double value, int height) const {
    const int half = height / 2;
    return half - value * half / graphScale;
}

// Adds up the cycling pitches before cell i: with pitches 10 and 12, cell 3 starts at 32. Passing
// the number of cells gives their total length, as checkEntry does.
int CellLayout::cellStart(int i) const {
    int start = 0;
    for (int k = 0; k < i; ++k)
        start += pitch(k);
    return start;
}

// The image's own colours are counted from its first category, while the style's list is entered
// at the look offset. With look 2, category 1 takes own colour 1 or style colour 3.
QColor Manifest::litColor(const ImageEntry& entry, const QString& key, int category) const {
    if (!entry.colours.isEmpty())
        return entry.colours.at(category % entry.colours.size());
    return color(entry.kind, key, category + entry.look);
}

// The pointer leads into images, so it is good only while that vector is unchanged.
const ImageEntry* Manifest::find(const QString& name) const {
    for (const ImageEntry& entry : images)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

// Both style and image lines are checked against this list. A kind added here also needs a branch
// in drawCell, or its frames get no drawing beyond placed texts.
QStringList knownKinds() {
    return {"knob", "switch", "lamp", "thumb", "meter", "caption", "background", "track", "anim"};
}

namespace {

// Splits a line into words; "double quoted" parts keep their spaces (key="a b" stays one word).
bool splitWords(const QString& line, QStringList* words) {
    QString word;
    bool quoted = false;
    // Remembers that a quote was seen, so that "" counts as an empty word instead of vanishing.
    bool any = false;
    for (QChar c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c.isSpace() && !quoted) {
            if (any || !word.isEmpty())
                words->append(word);
            word.clear();
            any = false;
        } else {
            word += c;
        }
    }
    if (quoted)
        return false;
    if (any || !word.isEmpty())
        words->append(word);
    return true;
}

// Accepts 1 to limit; on failure *out keeps its old value. Numbers too long for an int fail too.
bool positive(const QString& text, int limit, int* out) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < 1 || v > limit)
        return false;
    *out = v;
    return true;
}

} // namespace

bool parseManifest(const QString& text, const QString& file, Manifest* manifest, QString* error) {
    Manifest result;
    result.file = file;
    QSet<QString> names;
    QMap<QString, QString> lists; // list NAME "a|b|...": a setting value "@NAME" stands for it
    const QStringList lines = text.split('\n');
    static const QRegularExpression sizeRe(QStringLiteral("^(\\d+)x(\\d+)$"));
    static const QRegularExpression nameRe(QStringLiteral("^[A-Za-z0-9_+-]+\\.(png|gif)$"));
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        auto fail = [&](const QString& why) {
            if (error)
                *error = QStringLiteral("%1:%2: %3").arg(file).arg(lineNo).arg(why);
            return false;
        };
        // Trimming also removes the carriage return of CRLF files. A line that is not empty yields
        // at least one word, which the calls to words.first() below rely on.
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        QStringList words;
        if (!splitWords(line, &words))
            return fail(QStringLiteral("unterminated quote"));
        if (words.first() == QLatin1String("style")) {
            if (words.size() < 3 || !knownKinds().contains(words.at(1)))
                return fail(QStringLiteral("style needs a known kind and key=value pairs"));
            for (int w = 2; w < words.size(); ++w) {
                // The first '=' divides key from value, so a value may hold more of them; position
                // 0 would mean an empty key.
                const int eq = words.at(w).indexOf('=');
                if (eq <= 0)
                    return fail(QStringLiteral("style setting without '=': %1").arg(words.at(w)));
                const QString key = words.at(w).left(eq);
                const QString value = words.at(w).mid(eq + 1);
                if (key != QLatin1String("font") && key != QLatin1String("size"))
                    for (const QString& c : value.split(','))
                        if (!QColor::isValidColor(c.trimmed()))
                            return fail(QStringLiteral("not a colour: %1").arg(c));
                // Several style lines may serve one kind: new keys are added, and a repeated key
                // takes the later value.
                result.styles[words.at(1)][key] = value;
            }
            continue;
        }
        if (words.first() == QLatin1String("list")) {
            static const QRegularExpression listName(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
            if (words.size() != 3 || !listName.match(words.at(1)).hasMatch())
                return fail(QStringLiteral("expected: list NAME \"item|item|...\""));
            if (lists.contains(words.at(1)))
                return fail(QStringLiteral("list %1 given twice").arg(words.at(1)));
            lists.insert(words.at(1), words.at(2));
            continue;
        }
        if (words.first() != QLatin1String("image") || words.size() < 7)
            return fail(
                QStringLiteral("expected: image name WxH frames categories down|across kind key=value..."));
        ImageEntry entry;
        entry.line = lineNo;
        entry.name = words.at(1);
        if (!nameRe.match(entry.name).hasMatch())
            return fail(QStringLiteral(
                "image name must be letters, digits, '_', '+' and '-' ending in .png or .gif"));
        if (names.contains(entry.name))
            return fail(QStringLiteral("image %1 listed twice").arg(entry.name));
        const auto size = sizeRe.match(words.at(2));
        int w = 0, h = 0;
        if (!size.hasMatch() || !positive(size.captured(1), 4096, &w) ||
            !positive(size.captured(2), 4096, &h))
            return fail(QStringLiteral("frame size must be WxH, each 1 to 4096"));
        entry.frame = QSize(w, h);
        if (!positive(words.at(3), 256, &entry.frames))
            return fail(QStringLiteral("frames must be 1 to 256"));
        if (!positive(words.at(4), 256, &entry.categories))
            return fail(QStringLiteral("categories must be 1 to 256"));
        if (words.at(5) == QLatin1String("down"))
            entry.direction = Direction::Down;
        else if (words.at(5) == QLatin1String("across"))
            entry.direction = Direction::Across;
        else
            return fail(QStringLiteral("direction must be down or across"));
        entry.kind = words.at(6);
        if (!knownKinds().contains(entry.kind))
            return fail(QStringLiteral("unknown kind %1").arg(entry.kind));
        for (int k = 7; k < words.size(); ++k) {
            const int eq = words.at(k).indexOf('=');
            if (eq <= 0)
                return fail(QStringLiteral("setting without '=': %1").arg(words.at(k)));
            QString value = words.at(k).mid(eq + 1);
            // The name is looked up among the lists read so far, so a list line must stand above
            // its first use. The replacement happens once: a list's text that itself starts with
            // '@' is not looked up again.
            if (value.startsWith('@')) {
                if (!lists.contains(value.mid(1)))
                    return fail(QStringLiteral("no list named %1").arg(value.mid(1)));
                value = lists.value(value.mid(1));
            }
            QString why;
            if (!applySetting(&entry, words.at(k).left(eq), value, &why))
                return fail(why);
        }
        // Checked only after the last setting, because the rules compare settings that may come in
        // any order.
        QString why;
        if (!checkEntry(entry, &why))
            return fail(why);
        const QSize total = entry.imageSize();
        // The product needs 64 bits: 4096-pixel frames, 256 each way, make sides of 1048576
        // pixels. A strip of 4096x4096 is exactly at the limit and passes.
        if (qint64(total.width()) * total.height() > 16 * 1024 * 1024)
            return fail(QStringLiteral("image larger than 16 megapixels"));
        names.insert(entry.name);
        result.images.append(entry);
    }
    // Done after the last line so that style lines may follow the images they serve; the message
    // names the image's line.
    for (const ImageEntry& entry : result.images)
        if (!result.styles.contains(entry.kind)) {
            if (error)
                *error = QStringLiteral("%1:%2: no style line for kind %3")
                             .arg(file)
                             .arg(entry.line)
                             .arg(entry.kind);
            return false;
        }
    *manifest = result;
    return true;
}

bool readManifest(const QString& path, Manifest* manifest, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: cannot be read").arg(path);
        return false;
    }
    return parseManifest(QString::fromUtf8(file.readAll()), path, manifest, error);
}

} // namespace ImageGen
