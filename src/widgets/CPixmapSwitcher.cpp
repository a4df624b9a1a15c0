/*
 * Shows one frame of a vertical strip in one of two ways: paintEvent copies the frame straight to
 * the screen, or, with mUsesPalette on, the frame is installed as the widget's background brush.
 * Presses on the tab band and toggleImage both go through setCurrentImage, which stores the index,
 * refreshes the picture and then emits indexChanged. Changing the frame or category count refits
 * the widget to one frame of one category.
 */
#include "CPixmapSwitcher.h"

#include "PixmapUtilities.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

CPixmapSwitcher::CPixmapSwitcher(QWidget* parent, const char* name) : QLabel(parent) {
    setScaledContents(false);
    if (name)
        setObjectName(QString::fromLatin1(name));
}

void CPixmapSwitcher::updateDimensions() {
    if (mImage.isNull() || mSubImages < 1 || mCategories < 1)
        return;
    setFixedSize(mImage.width() / mCategories, mImage.height() / mSubImages);
}

void CPixmapSwitcher::adjustParams() {
    updateDimensions();
}

void CPixmapSwitcher::polish() {
    ensurePolished();
    updateDimensions();
}

void CPixmapSwitcher::setCombinedImage(const QPixmap& image) {
    mImage = image;
    if (isVisible())
        update();
}

void CPixmapSwitcher::setnSubImages(int frames) {
    if (frames == mSubImages)
        return;
    mSubImages = frames;
    updateDimensions();
}

void CPixmapSwitcher::setnImageCategories(int categories) {
    if (categories == mCategories)
        return;
    mCategories = categories;
    updateDimensions();
}

void CPixmapSwitcher::setUsesPalleteBitmap(bool on) {
    mUsesPalette = on;
    updateDimensions();
}

int CPixmapSwitcher::setCurrentImage(int id) {
    // A negative id passes this test: paintEvent then draws nothing, and in palette mode the last
    // background stays.
    if (id >= mSubImages || id == mCurrent)
        return -1;
    mCurrent = id;
    if (mUsesPalette)
        installFrameAsBackground();
    else
        update();
    emit indexChanged(id);
    return -1;
}

void CPixmapSwitcher::installFrameAsBackground() {
    if (mImage.isNull() || mSubImages < 1 || mCurrent < 0)
        return;
    QPixmap frame(mImage.width(), mImage.height() / mSubImages);
    if (frame.isNull())
        return;
    frame.fill(Qt::transparent);
    {
        QPainter p(&frame);
        NS_Utilities::drawPartialPixmap(p, QPoint(0, mCurrent), mImage, QSize(1, mSubImages), nullptr);
    }
    QPalette pal = palette();
    // Set for each colour group so that the picture stays the same when the window is inactive or
    // the widget disabled.
    for (int g = 0; g < QPalette::NColorGroups; ++g)
        pal.setBrush(QPalette::ColorGroup(g), backgroundRole(), QBrush(frame));
    setPalette(pal);
    setAutoFillBackground(true);
}

void CPixmapSwitcher::toggleImage() {
    setCurrentImage(mCurrent + 1 >= mSubImages ? 0 : mCurrent + 1);
}

void CPixmapSwitcher::toggleVisible() {
    setVisible(!isVisible());
}

void CPixmapSwitcher::paintEvent(QPaintEvent* event) {
    if (mUsesPalette || mImage.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    if (mCurrent < 0 || mSubImages < 1)
        return;
    const int h = mImage.height() / mSubImages;
    QPainter p(this);
    // The whole strip width is drawn; with several categories the widget is one category wide and
    // clips the rest.
    p.drawPixmap(QPoint(0, 0), mImage, QRect(0, h * mCurrent, mImage.width(), h));
}

void CPixmapSwitcher::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->localPos().toPoint();
    // Strictly inside: the band's edge pixels belong to no tab.
    if (mTabbed && mSubImages != 0 && mTabArea.contains(at, true)) {
        const float w = float(mTabArea.width()) / float(mSubImages);
        // A band 120 wide with 4 frames has tabs of 30, so a press 65 from its left edge selects
        // frame 2.
        const int frame = int(float(at.x() - mTabArea.left()) / std::max(w, 0.1f));
        setCurrentImage(frame);
    }
    QLabel::mousePressEvent(event);
}
