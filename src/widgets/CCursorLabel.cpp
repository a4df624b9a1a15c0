/*
 * Paints a background and, over it, one cell cut from a second image. setPosList turns a step list
 * into cell positions along one axis, and paintEvent looks up the cursor's position there while
 * the other axis stays at its origin. A cursor below zero means that no cell is marked.
 */
#include "CCursorLabel.h"

#include <QPainter>

#include <algorithm>
#include <climits>

CCursorLabel::CCursorLabel(QWidget* parent, const char* name, const QString& backgroundPath,
                           const QString& cursorPath, int cellCount, int cursorWidth, int cursorHeight,
                           const QString& steps, bool horizontal, int xOrigin, int yOrigin)
    : QFrame(parent), mCellCount(cellCount), mCursorWidth(cursorWidth), mCursorHeight(cursorHeight),
      mXOrigin(xOrigin), mYOrigin(yOrigin), mHorizontal(horizontal) {
    if (name)
        setObjectName(QString::fromLatin1(name));
    if (!backgroundPath.isEmpty())
        mBackground.load(backgroundPath);
    if (!cursorPath.isEmpty())
        mCursorImage.load(cursorPath);
    setPosList(cellCount, steps, horizontal ? xOrigin : yOrigin);
}

void CCursorLabel::setPosList(int cellCount, const QString& steps, int start) {
    QVector<int> step;
    if (!steps.isEmpty())
        for (const QString& part : steps.split(QLatin1Char(';')))
            step.append(part.toInt());
    // Start 2, steps "10;12" and four cells give 2, 12, 24 and 34. Without steps only the first
    // position exists, and getPos answers 0 for the others.
    mPositions.clear();
    mPositions.append(start);
    if (step.isEmpty())
        return;
    long long at = start;
    for (int i = 1; i < cellCount; ++i) {
        at += step.at((i - 1) % step.size());
        mPositions.append(int(std::clamp<long long>(at, INT_MIN, INT_MAX)));
    }
}

int CCursorLabel::getPos(int index) const {
    return index >= 0 && index < mPositions.size() ? mPositions.at(index) : 0;
}

void CCursorLabel::setCursor(int index) {
    if (mCellCount == 0 || index == mCursor)
        return;
    // Too high an index lands on the last cell: 9 of 8 cells becomes 7.
    mCursor = std::min(index, mCellCount - 1);
    repaint();
}

void CCursorLabel::clearCursor() {
    if (mCellCount == 0)
        return;
    mCursor = -1;
    repaint();
}

void CCursorLabel::paintEvent(QPaintEvent*) {
    if (mBackground.isNull() || mCursorImage.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(0, 0, mBackground);
    if (mCursor < 0)
        return;
    const int pos = getPos(mCursor);
    const QPoint at = mHorizontal ? QPoint(pos, mYOrigin) : QPoint(mXOrigin, pos);
    // The same point serves as target and source, so the cursor image must be laid out like the
    // background.
    p.drawPixmap(at, mCursorImage, QRect(at, QSize(mCursorWidth, mCursorHeight)));
}
