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

QFrame* section(QWidget* parent, const char* name, const QRect& place) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Plain);
    frame->setLineWidth(0);
    frame->setGeometry(place);
    return frame;
}

COnOffButton* switchButton(QWidget* parent, const char* name, const QRect& place, const QString& image) {
    auto* button = placed<COnOffButton>(parent, name, place);
    button->setCombinedImage(NS_Utilities::loadPixmap(image));
    button->setnSubImages(kSwitchFrames);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

StateDisplayBit* bandColumn(QWidget* parent, const char* name, const QRect& place, const QString& onImage,
                            const QString& offImage, int bands) {
    auto* column = placed<StateDisplayBit>(parent, name, place);
    column->setCombinedOnImage(NS_Utilities::loadPixmap(onImage));
    column->setCombinedOffImage(NS_Utilities::loadPixmap(offImage));
    column->setnSubImages(bands);
    column->setMultiMode(true);
    return column;
}

StateDisplayWidget* mark(QWidget* parent, const char* name, const QRect& place, const QString& image) {
    auto* widget = placed<StateDisplayWidget>(parent, name, place);
    widget->setCombinedImage(NS_Utilities::loadPixmap(image));
    widget->setnSubImages(kMarkFrames);
    return widget;
}

void fillBackground(QWidget* widget, const QBrush& brush) {
    if (!widget)
        return;
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::Window, brush);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void colourText(QWidget* widget, const QColor& text, const QColor& background) {
    QPalette palette = widget->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, text);
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Base, background);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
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
