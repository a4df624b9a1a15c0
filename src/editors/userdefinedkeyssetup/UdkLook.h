// The colours and fonts the user-defined key windows share.
#pragma once

#include <QColor>
#include <QFont>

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

} // namespace UdkLook
