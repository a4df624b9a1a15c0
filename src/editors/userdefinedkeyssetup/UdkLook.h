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
// enlarged), a caption's font is made smaller, down to a readable least size, rather than cut.
constexpr int kSmallestPoints = 6;

inline QFont fittedFont(QFont font, const QString& text, int width) {
    while (font.pointSize() > kSmallestPoints && QFontMetrics(font).horizontalAdvance(text) > width)
        font.setPointSize(font.pointSize() - 1);
    return font;
}

// Shows the text at the label's own size, or smaller where it would not fit.
inline void setFittedText(QLabel* label, const QString& text) {
    static const char* const kBasePoints = "udkBasePoints";
    if (!label->property(kBasePoints).isValid())
        label->setProperty(kBasePoints, label->font().pointSize());
    QFont font = label->font();
    font.setPointSize(label->property(kBasePoints).toInt());
    const int room = label->contentsRect().width() - 2 * label->margin() - 2;
    label->setFont(fittedFont(font, text, room));
    label->setText(text);
}

} // namespace UdkLook
