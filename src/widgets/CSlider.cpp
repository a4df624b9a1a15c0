/*
 * Turns pointer, wheel and key input into slider values and keeps a handle of its own beside the
 * value of QAbstractSlider. A press picks a state, dragging or paging; moves then update
 * mHandleValue and mHandlePosition, and the value follows at once with tracking or else at release
 * through resetState. Values and pixels are converted by positionFromValue and valueFromPosition,
 * while an ordinary drag uses valueFromMovement so as not to lose precision. Changes from
 * elsewhere reach the handle through sliderChange. The wheel and the keys change the value
 * directly and then call rebaseDrag, so that a drag in progress goes on from there.
 */
#include "CSlider.h"

#include "IEditorExtensions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>

CSlider::CSlider(QWidget* parent, const char* name) : QAbstractSlider(parent) {
    setOrientation(Qt::Vertical);
    init(name);
}

CSlider::CSlider(Qt::Orientation orientation, QWidget* parent, const char* name) : QAbstractSlider(parent) {
    setOrientation(orientation);
    init(name);
}

CSlider::CSlider(int minimum, int maximum, int pageStep, int value, Qt::Orientation orientation,
                 QWidget* parent, const char* name)
    : QAbstractSlider(parent) {
    setOrientation(orientation);
    // The range has to come before the value: QAbstractSlider clamps to its present range, 0 to 99
    // by default, so a value of 200 set first would end up as 99.
    setRange(minimum, maximum);
    setPageStep(pageStep);
    setSingleStep(1);
    setValue(value);
    mHandleValue = this->value();
    init(name);
}

CSlider::~CSlider() = default;

// Runs after the orientation is set, since the size policy depends on it: fixed across the track
// and expanding along it.
void CSlider::init(const char* name) {
    if (name)
        setObjectName(QString::fromLatin1(name));
    setFocusPolicy(Qt::ClickFocus);
    setTracking(true);
    mTickOffset = style()->pixelMetric(QStyle::PM_SliderTickmarkOffset, nullptr, this);
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Expanding, QSizePolicy::Slider);
    if (orientation() == Qt::Horizontal)
        policy.transpose();
    setSizePolicy(policy);
}

namespace {
// What the style needs to know of the slider for its metrics.
QStyleOptionSlider styleOptionOf(const CSlider& slider) {
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = slider.value();
    return option;
}
} // namespace

QRect CSlider::sliderRect() const {
    const QStyleOptionSlider option = styleOptionOf(*this);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

int CSlider::getSlideLength() const {
    return style()->pixelMetric(QStyle::PM_SliderLength, nullptr, this);
}

int CSlider::getSlideThickness() const {
    return style()->pixelMetric(QStyle::PM_SliderThickness, nullptr, this);
}

// The pixels the handle can travel, not the widget's length: a track of 200 with a handle of 20
// leaves 180. It is 0 when the handle is longer than the widget.
int CSlider::available() const {
    const int length = orientation() == Qt::Horizontal ? width() : height();
    return std::max(0, length - getSlideLength());
}

// The minimum lies at pixel 0, which is the top of a vertical slider. With a range of 0 to 100 and
// 180 pixels, 25 gives 45; a horizontal slider in a right-to-left layout mirrors that to 135.
int CSlider::positionFromValue(int value) const {
    const int space = available();
    const int position = QStyle::sliderPositionFromValue(minimum(), maximum(), value, space);
    if (orientation() == Qt::Horizontal && QApplication::isRightToLeft())
        return space - position;
    return position;
}

int CSlider::valueFromPosition(int position) const {
    // The span is at least 1, so a widget with no room for travel still gives a value within the
    // range.
    const int v = QStyle::sliderValueFromPosition(minimum(), maximum(), position, std::max(1, available()));
    if (orientation() == Qt::Horizontal && QApplication::isRightToLeft())
        return maximum() + minimum() - v;
    return v;
}

// Finds the run of values drawn at the start pixel, notes how far into it the start lies, and
// takes the same place in the run of the target pixel. With 0 to 1000 over 100 pixels, pixel 50
// stands for 495 to 504 and pixel 53 for 525 to 534, so 500 moved by 3 pixels gives 530. The
// search relies on positionFromValue running steadily one way; an override has to keep that.
int CSlider::valueFromMovement(int startValue, int movement) const {
    const int lowest = minimum(), highest = maximum();
    if (movement == 0 || available() <= 0 || highest <= lowest)
        return startValue;
    // The handle's pixels in the order of the values, whichever way the track runs.
    const bool rising = positionFromValue(highest) >= positionFromValue(lowest);
    // Negated on a falling track, so that pixelOf never decreases as the value grows and one
    // search serves both directions.
    auto pixelOf = [&](qint64 v) { return rising ? positionFromValue(int(v)) : -positionFromValue(int(v)); };
    // The first value drawn at the pixel or beyond it; highest + 1 when there is none.
    auto firstAt = [&](int pixel) {
        // The bounds start one outside the range and are never passed to pixelOf themselves. 64
        // bits hold them even when the range reaches the ends of int.
        qint64 below = qint64(lowest) - 1, above = qint64(highest) + 1;
        while (above - below > 1) {
            const qint64 middle = below + (above - below) / 2;
            (pixelOf(middle) >= pixel ? above : below) = middle;
        }
        return above;
    };
    const int start = std::clamp(startValue, lowest, highest);
    const int from = pixelOf(start);
    const qint64 runFrom = firstAt(from), runLength = firstAt(from + 1) - runFrom;
    // Where the value lies among the values its pixel is drawn for.
    const double place = runLength > 1 ? double(start - runFrom) / double(runLength - 1) : 0.5;
    const int to = from + (rising ? movement : -movement);
    const qint64 first = firstAt(to), length = firstAt(to + 1) - first;
    if (first > highest)
        return highest;
    // A pixel that no value is drawn at: the nearest value the way the pointer went.
    if (length <= 0)
        return int(to > from ? first : std::max<qint64>(lowest, first - 1));
    return int(first + std::llround(place * double(length - 1)));
}

void CSlider::setTickmarks(TickSetting setting) {
    if (setting == mTickmarks)
        return;
    mTickmarks = setting;
    updateGeometry();
    update();
}

QSize CSlider::sizeHint() const {
    // Each side that has marks adds 5 pixels of thickness; Both has the bits of Above and Below
    // and adds 10.
    int thickness = getSlideThickness();
    if (mTickmarks & Above)
        thickness += 5;
    if (mTickmarks & Below)
        thickness += 5;
    const QSize size = orientation() == Qt::Horizontal ? QSize(84, thickness) : QSize(thickness, 84);
    QStyleOptionSlider option = styleOptionOf(*this);
    option.tickInterval = mTickInterval;
    // The cast works because TickSetting numbers its settings as QSlider::TickPosition does; the
    // two have to stay equal.
    option.tickPosition = static_cast<QSlider::TickPosition>(static_cast<int>(mTickmarks));
    return style()
        ->sizeFromContents(QStyle::CT_Slider, &option, size, this)
        .expandedTo(QApplication::globalStrut());
}

// Along the track the slider may shrink to the length of its handle; the thickness stays that of
// the size hint.
QSize CSlider::minimumSizeHint() const {
    QSize size = sizeHint();
    if (orientation() == Qt::Horizontal)
        size.setWidth(getSlideLength());
    else
        size.setHeight(getSlideLength());
    return size;
}

void CSlider::moveHandle(int position) {
    if (position == mHandlePosition)
        return;
    const QRect old = sliderRect();
    mHandlePosition = position;
    const QRect now = sliderRect();
    update(QRegion(old).subtracted(QRegion(now)));
    update(now);
}

// Places the handle at an absolute pixel and reads the value from it, which is what a
// middle-button drag needs.
void CSlider::moveSlider(int position) {
    int p = std::clamp(position, 0, available());
    const int v = valueFromPosition(p);
    // A snapping style puts the handle on the pixel of the value it stands for instead of where
    // the pointer left it.
    if (style()->styleHint(QStyle::SH_Slider_SnapToValue, nullptr, this))
        p = positionFromValue(v);
    moveHandle(p);
    if (v != mHandleValue) {
        // Set before setValue below, so that sliderChange finds handle and value equal and leaves
        // the handle on its pixel.
        mHandleValue = v;
        emit sliderMoved(v);
    }
    if (hasTracking() && mHandleValue != value())
        setValue(mHandleValue);
}

void CSlider::sliderChange(SliderChange change) {
    // The two differ when the value was changed by something other than the handle, such as a key,
    // the wheel or a caller; only then is the handle moved.
    if (mHandleValue != value()) {
        mHandleValue = value();
        moveHandle(positionFromValue(value()));
    }
    QAbstractSlider::sliderChange(change);
}

void CSlider::resizeEvent(QResizeEvent* event) {
    QAbstractSlider::resizeEvent(event);
    mTickOffset = style()->pixelMetric(QStyle::PM_SliderTickmarkOffset, nullptr, this);
    // A new length moves the pixel of an unchanged value, which sliderChange would not notice.
    mHandlePosition = positionFromValue(value());
    update();
}

void CSlider::paintEvent(QPaintEvent*) {}

// Ends whatever the last press began. It runs at release and again at the next press, so a drag or
// paging left open is closed before a new one starts.
void CSlider::resetState() {
    if (mRepeatTimer) {
        mRepeatTimer->stop();
        mRepeatTimer->disconnect(this);
    }
    switch (mState) {
    case Dragging:
        // The value the handle stands for, not the one read back from its pixel: the pixel scale
        // is coarser than the value's, so a press and release without a move would change it.
        setValue(mHandleValue);
        emit sliderReleased();
        break;
    case Idle:
    case PagingUp:
    case PagingDown:
        break;
    default:
        qWarning("CSlider: (%s) in wrong state",
                 objectName().isEmpty() ? "unnamed" : qPrintable(objectName()));
        break;
    }
    mState = Idle;
}

void CSlider::mousePressEvent(QMouseEvent* event) {
    resetState();
    mStartValue = mHandleValue;
    mPressPoint = event->pos();
    mMoved = false;
    mFollowPointer = false;
    const QRect handle = sliderRect();
    if (event->button() == Qt::RightButton)
        return;
    emit alternativeDisplayBegin();
    // Brings the handle up to the current value before the drag's start is recorded, which is why
    // mStartValue is read again below.
    sliderChange(SliderValueChange);
    const int at = along(event->pos());
    mStartValue = mHandleValue;
    mDragOrigin = mLastAlong = at;
    if (handle.contains(event->pos())) {
        mState = Dragging;
        mClickOffset = at - mHandlePosition;
        emit sliderPressed();
    } else if (event->button() == Qt::MiddleButton) {
        // The handle comes to the pointer at the first move, so that a click alone changes nothing.
        mState = Dragging;
        mFollowPointer = true;
        mClickOffset = getSlideLength() / 2;
    } else if (!isBound()) {
        // Pixels before the handle stand for lower values, except in a right-to-left horizontal
        // slider. A click to the left therefore pages down in one layout and up in the other.
        const bool before = at < mHandlePosition;
        const bool rtl = orientation() == Qt::Horizontal && QApplication::isRightToLeft();
        mState = (before != rtl) ? PagingDown : PagingUp;
        setValue(mState == PagingDown ? value() - pageStep() : value() + pageStep());
        if (!mRepeatTimer)
            mRepeatTimer = new QTimer(this);
        mRepeatTimer->disconnect(this);
        connect(mRepeatTimer, &QTimer::timeout, this, &CSlider::repeatTimeout);
        // The first page is turned at once; after 300 ms repeatTimeout takes over and turns
        // another every 100 ms until resetState stops the timer.
        mRepeatTimer->setSingleShot(true);
        mRepeatTimer->start(300);
    }
    update(sliderRect());
}

void CSlider::repeatTimeout() {
    // The timer now calls the paging slot instead of this one; left connected, this slot would run
    // again at every tick.
    mRepeatTimer->disconnect(this);
    if (mState == PagingUp)
        connect(mRepeatTimer, &QTimer::timeout, this, &CSlider::addStep);
    else
        connect(mRepeatTimer, &QTimer::timeout, this, &CSlider::subtractStep);
    mRepeatTimer->setSingleShot(false);
    mRepeatTimer->start(100);
}

void CSlider::mouseMoveEvent(QMouseEvent* event) {
    if (mState != Dragging)
        return;
    // A move event that has not left the pressed pixel is no move.
    if (!mMoved && event->pos() == mPressPoint)
        return;
    mMoved = true;
    if (!isBound()) {
        const int m = style()->pixelMetric(QStyle::PM_MaximumDragDistance, nullptr, this);
        // A negative distance from the style means that the pointer may go any distance without
        // ending the drag.
        if (m >= 0) {
            const QRect r = orientation() == Qt::Horizontal
                                ? QRect(-m, -2 * m / 3, width() + 2 * m, height() + 3 * m)
                                : QRect(-2 * m / 3, -m, width() + 3 * m, height() + 2 * m);
            if (!r.contains(event->pos())) {
                // Too far away, the handle goes back to the value at the press; released there,
                // resetState sets that value. Coming back inside resumes the drag, since movement
                // is counted from mDragOrigin.
                mHandleValue = mStartValue;
                moveHandle(positionFromValue(mStartValue));
                return;
            }
        }
    }
    mLastAlong = along(event->pos());
    if (mFollowPointer) {
        // The offset is half the handle's length, so the handle is centred under the pointer.
        moveSlider(mLastAlong - mClickOffset);
        return;
    }
    // The value moves by the pointer's movement along the track from the value at the press: the
    // handle's pixel is coarser than the value, so reading the value from it would move a value that
    // rests between two pixels at a sideways slip, and a move back would not give it back.
    const int v = std::clamp(valueFromMovement(mStartValue, mLastAlong - mDragOrigin), minimum(), maximum());
    moveHandle(positionFromValue(v));
    if (v != mHandleValue) {
        mHandleValue = v;
        emit sliderMoved(v);
    }
    if (hasTracking() && mHandleValue != value())
        setValue(mHandleValue);
}

void CSlider::rebaseDrag() {
    // A middle-button drag reads its value from the pointer's absolute position and has no origin
    // to shift.
    if (mState != Dragging || mFollowPointer)
        return;
    // Without this the next move would count from the value at the press and undo the wheel or key
    // step: pressed at 40 and wheeled to 50, the drag goes on from 50.
    mStartValue = mHandleValue = value();
    mDragOrigin = mLastAlong;
}

void CSlider::mouseReleaseEvent(QMouseEvent*) {
    resetState();
    emit alternativeDisplayEnd();
    update(sliderRect());
}

void CSlider::wheelEvent(QWheelEvent* event) {
    if (!rect().contains(event->position().toPoint())) {
        event->ignore();
        return;
    }
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    // One notch is a delta of 120 and moves by the larger of page and single step. With a page of
    // 10, a delta of 30 gives 2 steps, as the division drops the fraction; a delta too small for
    // one step does nothing.
    const qint64 steps = qint64(mHorDir ? delta : -delta) * std::max(pageStep(), singleStep()) / 120;
    if (steps == 0)
        return;
    // The steps are added on the subclass's flipped scale and the result is flipped back by the
    // same function, so an override has to be its own inverse.
    const qint64 flipped = applyFlipedTransformation(value(), minimum(), maximum()) + steps;
    // Half the int range leaves the flip room to add or subtract the bounds without overflowing;
    // setValue then clamps to the slider's range.
    const int bounded = static_cast<int>(std::clamp<qint64>(flipped, INT_MIN / 2, INT_MAX / 2));
    setValue(applyFlipedTransformation(bounded, minimum(), maximum()));
    rebaseDrag();
    event->accept();
    focusEditorWindow();
}

// Gives the focus to the nearest ancestor that implements IEditorExtensions, and leaves it where
// it is when there is none.
void CSlider::focusEditorWindow() {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (dynamic_cast<IEditorExtensions*>(w)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void CSlider::keyPressEvent(QKeyEvent* event) {
    const int saved = mState;
    // Receivers of the value change see a dragging slider through state(); both ways out of this
    // function put the saved state back.
    mState = Dragging;
    const bool sloppy = style()->styleHint(QStyle::SH_Slider_SloppyKeyEvents, nullptr, this);
    const bool vertical = orientation() == Qt::Vertical;
    switch (event->key()) {
    case Qt::Key_Home:
        setValue(mHorDir ? minimum() : maximum());
        break;
    case Qt::Key_End:
        setValue(mHorDir ? maximum() : minimum());
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // An arrow key across the track works only if the style allows sloppy keys; otherwise it
        // changes nothing but is still accepted.
        if (sloppy || vertical)
            setValue(value() + (event->key() == Qt::Key_Up ? singleStep() : -singleStep()));
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (sloppy || !vertical)
            setValue(value() + (event->key() == Qt::Key_Right ? singleStep() : -singleStep()));
        break;
    // Page Up and Page Down go the way Up and Down go, a page at a time.
    case Qt::Key_PageUp:
        setValue(value() + pageStep());
        break;
    case Qt::Key_PageDown:
        setValue(value() - pageStep());
        break;
    default:
        mState = saved;
        event->ignore();
        return;
    }
    // Restored before rebaseDrag, which must act only when a drag is really under way.
    mState = saved;
    rebaseDrag();
    event->accept();
}
