/*
 * Draws one cell of the grid and reports pointer entry and clicks to the window that holds it.
 * polish() prepares the looks, the setters switch between them through apply(), and paintEvent
 * paints from the current one. One earlier look is remembered, so that a highlight can be taken
 * off again.
 */
#include "CPopupLabel.h"

#include "CPopupItem.h"
#include "FittedFont.h"

#include <QPainter>

CPopupLabel::CPopupLabel(QWidget* parent, const char*, int itemIndex)
    : QPushButton(parent), mItemIndex(itemIndex) {
    // The keyboard focus stays out of the cells, so key presses go to the grid window, which moves
    // the highlight itself.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, &CPopupLabel::customPressed);
}

// Call this while the normal look is on: apply() changes the widget's palette, so a later call
// would take the look then shown as the normal one. A darker factor of 200 halves the brightness
// of the highlight colour.
void CPopupLabel::polish() {
    ensurePolished();
    mNormal = palette();
    mHover = mNormal;
    mHover.setColor(QPalette::Button, mNormal.color(QPalette::Highlight));
    mHover.setColor(QPalette::ButtonText, mNormal.color(QPalette::HighlightedText));
    mSelected = mNormal;
    mSelected.setColor(QPalette::Button, mNormal.color(QPalette::Highlight).darker(200));
    mSelected.setColor(QPalette::ButtonText, mNormal.color(QPalette::BrightText));
    mCurrent = mNormal;
}

void CPopupLabel::apply(const QPalette& look) {
    mCurrent = look;
    setPalette(look);
    update();
}

void CPopupLabel::pushPalette(const QPalette& look) {
    mPrevious = mCurrent;
    apply(look);
}

// The remembered look is kept, so a second call applies it again; without one nothing happens.
void CPopupLabel::popPalette() {
    if (mPrevious)
        apply(*mPrevious);
}

void CPopupLabel::setNormalPalette() {
    apply(mNormal);
}

void CPopupLabel::setHoverPalette() {
    mPrevious = mCurrent;
    apply(mHover);
}

void CPopupLabel::setSelectedPalette() {
    apply(mSelected);
}

void CPopupLabel::customPressed() {
    if (auto* window = qobject_cast<CPopupItem*>(parentWidget()))
        window->customClose(this, true);
}

void CPopupLabel::enterEvent(QEvent* event) {
    // Pointer and keys share the window's single highlight this way.
    if (auto* window = qobject_cast<CPopupItem*>(parentWidget()))
        window->setHighlightedItem(this);
    QPushButton::enterEvent(event);
}

void CPopupLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = rect();
    painter.fillRect(area, mCurrent.color(QPalette::Active, QPalette::Button));
    // The cell's thin black outline.
    painter.setPen(Qt::black);
    // An outline one pixel wide is drawn one pixel beyond the rectangle's width and height, hence
    // the reduction.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    painter.setPen(mCurrent.color(QPalette::Active, QPalette::ButtonText));
    painter.setFont(captionFont());
    FittedFont::drawCentred(painter, area, text());
}

QFont CPopupLabel::captionFont() const {
    return FittedFont::fit(font(), text(), captionRoom(size()));
}

// A cell of 37 by 16 leaves 37 - 2 * (1 + 2) = 31 by 14 pixels.
QSize CPopupLabel::captionRoom(const QSize& cell) {
    // Inside the outline with a little air on each side, so no caption touches it.
    return QSize(cell.width() - 2 * (1 + kCaptionPadding), cell.height() - 2);
}
