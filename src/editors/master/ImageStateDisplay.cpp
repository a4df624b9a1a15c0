/*
 * Paints one frame of a vertical image strip. The setters store the strip, frame count or value
 * and schedule a repaint, and paintEvent draws from what is stored.
 */
#include "ImageStateDisplay.h"

#include "PixmapUtilities.h"

#include <QPainter>

ImageStateDisplay::ImageStateDisplay(QWidget* parent, const QString& name) : QWidget(parent) {
    setObjectName(name);
}

void ImageStateDisplay::setCombinedImage(const QPixmap& strip) {
    m_strip = strip;
    update();
}

void ImageStateDisplay::setnSubImages(int frames) {
    // Kept at 1 or more, as paintEvent uses it as the strip's number of rows.
    m_frames = frames < 1 ? 1 : frames;
    update();
}

void ImageStateDisplay::setValue(int frame) {
    if (frame == m_value)
        return;
    m_value = frame;
    update();
}

void ImageStateDisplay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A frame outside the strip draws nothing.
    NS_Utilities::drawPartialPixmap(painter, QPoint(0, m_value), m_strip, QSize(1, m_frames), nullptr);
}
