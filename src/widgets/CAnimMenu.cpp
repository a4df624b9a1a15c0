/*
 * Runs a fold-out panel through closed, opening, open and closing. startAnimation picks the
 * direction and starts the timer, each tick moves the edge between the moving and the closed
 * image, and paintEvent draws from that position. The contents are hidden before closing starts
 * and shown after opening ends. setOpen goes straight to an end state without the timer.
 */
#include "CAnimMenu.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>

CAnimMenu::CAnimMenu(QWidget* parent, const char* name) : QFrame(parent) {
    if (name)
        setObjectName(QString::fromLatin1(name));
    emit showMenu(false);
}

void CAnimMenu::takeSize(const QPixmap& image) {
    // A null image keeps the present size. The last image set decides the height at which animProc
    // stops, so the three should be equally high.
    if (!image.isNull())
        setFixedSize(image.size());
}

void CAnimMenu::setCloseImage(const QPixmap& image) {
    mClose = image;
    takeSize(image);
}

void CAnimMenu::setMoveImage(const QPixmap& image) {
    mMove = image;
    takeSize(image);
}

void CAnimMenu::setOpenImage(const QPixmap& image) {
    mOpen = image;
    takeSize(image);
}

void CAnimMenu::setAnimStatus(AnimWindowStatus state) {
    mState = state;
    emit stateChanged(state);
}

void CAnimMenu::setOpen(bool open) {
    if (open) {
        setAnimStatus(kOpen);
        mPosition = mClose.height();
    } else {
        setAnimStatus(kClosed);
        mPosition = 0;
    }
    emit showMenu(open);
}

void CAnimMenu::startAnimation() {
    if (!mTimer) {
        mTimer = new QTimer(this);
        connect(mTimer, &QTimer::timeout, this, &CAnimMenu::animProc);
    }
    mTimer->start(kStepMs);
    // During a running animation neither branch applies: the timer restarts and the direction
    // stays.
    if (mState == kClosed) {
        setAnimStatus(kOpening);
    } else if (mState == kOpen) {
        emit showMenu(false);
        setAnimStatus(kClosing);
    }
}

void CAnimMenu::animProc() {
    if (!mTimer || !mTimer->isActive())
        return;
    mPosition += mState == kOpening ? kStepRows : -kStepRows;
    // At height 100, opening from 0 repaints at 2, 4 and so on to 100; the next tick reaches 102
    // and ends it.
    if (mPosition > 0 && mPosition <= height()) {
        repaint();
        return;
    }
    // The timer stops before the final repaint because paintEvent draws the still image just when
    // it is inactive.
    mTimer->stop();
    if (mState == kClosing)
        setAnimStatus(kClosed);
    else if (mState == kOpening)
        setAnimStatus(kOpen);
    repaint();
    if (mState == kOpen)
        emit showMenu(true);
}

void CAnimMenu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (mTimer && mTimer->isActive()) {
        const int rows = std::max(0, mPosition);
        const int moving = std::min(rows, mMove.height());
        // The lowest rows of the moving image go to the top, so it seems to slide down. With both
        // images 100 high and 30 rows out, its rows 70 to 99 lie above rows 30 to 99 of the closed
        // image.
        if (!mMove.isNull() && moving > 0)
            p.drawPixmap(QPoint(0, 0), mMove, QRect(0, mMove.height() - moving, mMove.width(), moving));
        if (!mClose.isNull() && rows < mClose.height())
            p.drawPixmap(QPoint(0, rows), mClose, QRect(0, rows, mClose.width(), mClose.height() - rows));
        return;
    }
    const QPixmap& still = mState == kOpen ? mOpen : mClose;
    if (!still.isNull())
        p.drawPixmap(QPoint(0, 0), still);
}
