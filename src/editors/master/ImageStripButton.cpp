/*
 * Draws a button from a vertical image strip, with any text centred on top. paintEvent asks
 * currentFrame for the row that fits the button's pressed and checked state.
 */
#include "ImageStripButton.h"

#include "PixmapUtilities.h"

#include <QPainter>

namespace {
constexpr int kOnFrame = 0;
constexpr int kOffFrame = 1;
constexpr int kPressedFrame = 2;
} // namespace

ImageStripButton::ImageStripButton(QWidget* parent, const QString& name) : QAbstractButton(parent) {
    setObjectName(name);
    setFocusPolicy(Qt::ClickFocus);
}

void ImageStripButton::setCombinedImage(const QPixmap& strip) {
    m_strip = strip;
    update();
}

void ImageStripButton::setnSubImages(int frames) {
    // Kept at 1 or more because sizeHint divides by it.
    m_frames = frames < 1 ? 1 : frames;
    update();
}

int ImageStripButton::currentFrame() const {
    if (m_frames == 1)
        return 0;
    // Being pressed comes before being checked. A strip of two frames has no frame 2, so a press
    // shows frame 0.
    if (isDown())
        return m_frames > kPressedFrame ? kPressedFrame : kOnFrame;
    return isChecked() ? kOnFrame : kOffFrame;
}

QSize ImageStripButton::sizeHint() const {
    if (m_strip.isNull())
        return QSize(16, 16);
    // A strip 60 pixels high with 3 frames gives a height of 20.
    return QSize(m_strip.width(), m_strip.height() / m_frames);
}

void ImageStripButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    NS_Utilities::drawPartialPixmap(painter, QPoint(0, currentFrame()), m_strip, QSize(1, m_frames), nullptr);
    if (!text().isEmpty())
        painter.drawText(rect(), Qt::AlignCenter, text());
}
