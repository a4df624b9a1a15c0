#include "StripTextFit.h"

#include "CLabelDisplay.h"
#include "FittedFont.h"

#include <QFontInfo>
#include <QFontMetrics>

namespace NSStripTextFit {

void fitField(QWidget* field, const QString& longest, const QString& family, int points) {
    if (!field)
        return;
    // Room for the frame's inner margin on both sides.
    constexpr int kSideRoom = 4;
    QFont font = field->font();
    font.setFamily(family);
    font.setPointSize(points);
    QFont fitted = FittedFont::fit(font, longest, field->size() - QSize(kSideRoom, 0));
    for (int pixels = QFontInfo(fitted).pixelSize(); pixels > FittedFont::kMinimumPixels; --pixels) {
        const QFontMetrics metrics(fitted);
        if (metrics.height() <= field->height() &&
            metrics.horizontalAdvance(longest) <= field->width() - kSideRoom)
            break;
        fitted.setPixelSize(pixels - 1);
    }
    // Sized in pixels: the window server enlarges fonts sized in points when it opens a window.
    fitted.setPixelSize(QFontInfo(fitted).pixelSize());
    // The label keeps its own copy of the font for its value text.
    if (auto* label = qobject_cast<CLabelDisplay*>(field))
        label->setFont(fitted);
    else
        field->setFont(fitted);
}

} // namespace NSStripTextFit
