/*
 * Turns a '|'-separated setting into a flat list of captions. Each item goes through a recursive
 * expansion that replaces its first range by one value at a time, until no brace is left and the
 * text is appended. The first failure stops everything and leaves the caller's list as it was.
 */
#include "CaptionList.h"

#include <QRegularExpression>

namespace ImageGen {

namespace {

constexpr int kMaxItems = 4096;

// Expands the first range of item (and, recursively, the rest); an item without one is itself.
bool expandItem(const QString& item, QStringList* out, QString* why) {
    const int open = item.indexOf('{');
    if (open < 0) {
        QString text = item;
        text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        out->append(text);
        // Checked after the append, so item 4097 is the one that fails, which also stops a large
        // product of ranges early.
        return out->size() <= kMaxItems ||
               (*why = QStringLiteral("more than %1 items").arg(kMaxItems), false);
    }
    const int close = item.indexOf('}', open);
    static const QRegularExpression numbers(QStringLiteral("^(\\d{1,4})-(\\d{1,4})$"));
    static const QRegularExpression letters(QStringLiteral("^([A-Za-z])-([A-Za-z])$"));
    // A missing '}' gives an empty range, which matches neither pattern and ends at the last
    // message.
    const QString range = close < 0 ? QString() : item.mid(open + 1, close - open - 1);
    const QString head = item.left(open);
    const QString tail = close < 0 ? QString() : item.mid(close + 1);
    if (const auto m = numbers.match(range); m.hasMatch()) {
        const int first = m.captured(1).toInt();
        const int last = m.captured(2).toInt();
        // A leading zero sets the width from the first number: {08-10} gives 08, 09, 10.
        const int width = m.captured(1).startsWith('0') ? m.captured(1).size() : 0;
        if (last < first) {
            *why = QStringLiteral("range {%1} runs backwards").arg(range);
            return false;
        }
        // Ranges in the tail are expanded inside each step, so {1-2}{A-B} gives 1A, 1B, 2A, 2B.
        for (int n = first; n <= last; ++n)
            if (!expandItem(head + QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')) + tail, out, why))
                return false;
        return true;
    }
    if (const auto m = letters.match(range); m.hasMatch()) {
        const QChar first = m.captured(1).at(0);
        const QChar last = m.captured(2).at(0);
        if (last < first || first.isUpper() != last.isUpper()) {
            *why = QStringLiteral("range {%1} is not a run of letters").arg(range);
            return false;
        }
        for (ushort c = first.unicode(); c <= last.unicode(); ++c)
            if (!expandItem(head + QChar(c) + tail, out, why))
                return false;
        return true;
    }
    *why = QStringLiteral("'{' must open a range such as {1-16} or {A-Z}: %1").arg(item);
    return false;
}

} // namespace

bool expandList(const QString& text, QStringList* items, QString* why) {
    QStringList out;
    QString reason;
    // Empty parts are kept: "A||B" has an empty middle item, and an empty text gives one empty
    // item.
    for (const QString& item : text.split('|'))
        if (!expandItem(item, &out, &reason)) {
            if (why)
                *why = reason;
            return false;
        }
    *items = out;
    return true;
}

} // namespace ImageGen
