#include "StripFormParts.h"

#include "COnOffButton.h"
#include "FittedFont.h"
#include "PixmapUtilities.h"
#include "StateDisplayBit.h"
#include "StateDisplayWidget.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QPalette>

namespace NSStripFormParts {

QString fontFamily() {
    return QStringLiteral("Dewarden Dot Font 1");
}

QFont stripFont(int points) {
    QFont font(fontFamily());
    font.setPointSize(points);
    return font;
}

void fillBackground(QWidget* widget, const QBrush& brush) {
    NSStripWidgetKit::setBackground(widget, brush);
}

QFont fittedFont(const QFont& font, const QString& longest, const QSize& room) {
    // Labels centre a whole line in their box, so the line's height must fit too, not only the ink.
    QFont fitted = FittedFont::fit(font, longest, room);
    for (int pixels = QFontInfo(fitted).pixelSize(); pixels > kSmallestTextPixels; --pixels) {
        const QFontMetrics metrics(fitted);
        if (metrics.height() <= room.height() && metrics.horizontalAdvance(longest) <= room.width())
            break;
        fitted.setPixelSize(pixels - 1);
    }
    return fitted;
}

} // namespace NSStripFormParts
