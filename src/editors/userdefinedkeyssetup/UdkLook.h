// The colours and fonts the user-defined key windows share.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QVariant>

namespace UdkLook {

const QColor kListGrey(102, 102, 102);
const QColor kEntryBackground(51, 51, 51);
const QColor kEntrySelected(35, 43, 102);
const QColor kListHighlight(10, 36, 106);
const QColor kListHighlightedText(0, 255, 255);
constexpr int kEntryHeight = 18;

inline QFont bigFont() {
    return QFont(QStringLiteral("Dewarden Big Font"), 8);
}

inline QFont dotFont() {
    return QFont(QStringLiteral("Dewarden Dot Font 1"), 8);
}

// Where the desktop's font runs wider than the forms were drawn for (and the key windows' fonts are
// enlarged), a caption that does not fit is first set in narrower letters of the same height, so that
// it reads in its neighbours' size; only where that is not enough is it made smaller, down to a
// readable least size, rather than cut.
constexpr int kSmallestPoints = 6;

inline QFont fittedFont(QFont font, const QString& text, int width) {
    auto fits = [&](const QFont& f) { return QFontMetrics(f).horizontalAdvance(text) <= width; };
    if (fits(font))
        return font;
    font.setStretch(QFont::Condensed);
    while (font.pointSize() > kSmallestPoints && !fits(font))
        font.setPointSize(font.pointSize() - 1);
    return font;
}

// Shows the text in the label's own font, or a narrower or smaller one where it would not fit.
inline void setFittedText(QLabel* label, const QString& text) {
    static const char* const kBaseFont = "udkBaseFont";
    if (!label->property(kBaseFont).isValid())
        label->setProperty(kBaseFont, label->font());
    const QFont font = label->property(kBaseFont).value<QFont>();
    const int room = label->contentsRect().width() - 2 * label->margin() - 2;
    label->setFont(fittedFont(font, text, room));
    label->setText(text);
}

} // namespace UdkLook
