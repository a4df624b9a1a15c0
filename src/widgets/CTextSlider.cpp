#include "CTextSlider.h"

#include "CNumEdit.h"
#include "IEditorExtensions.h"
#include "MainThread.h"
#include "MemAPIMouseFilter.h"
#include "SafeNumberFormat.h"
#include "StepArrowCursors.h"
#include "TBoundValue.h"
#include "TypedValue.h"
#include "Utilities.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

const QRgb CTextSlider::kDisabledText = qRgb(128, 128, 128);

CTextSlider::CTextSlider(QWidget* parent, const char* name, Qt::WindowFlags flags) : QAbstractSlider(parent) {
    if (name)
        setObjectName(QString::fromLatin1(name));
    if (flags)
        setWindowFlags(windowFlags() | flags);
    setFocusPolicy(Qt::WheelFocus);
}

CTextSlider::~CTextSlider() = default;

void CTextSlider::setClickStepping(bool on) {
    mClickStepping = on;
    if (on)
        setMouseTracking(true);
}

int CTextSlider::frequency() const {
    const int f = mMemAPI ? mMemAPI->MAPI_frequency(nullptr) : 0;
    return f > 0 ? f : kUnboundFrequency;
}

void CTextSlider::stringForValue(int value, QString& text) {
    if (mLookup) {
        mLookup(text, value);
        return;
    }
    const bool matched = !mMatchLabel.isNull() && value == mMatchValue;
    if (mUseTableId && mMemAPI) {
        text = TBoundValue::displayText(*this, mTableId, value, 0, nullptr);
        if (matched)
            text = mMatchLabel;
        return;
    }
    if (matched) {
        text = mMatchLabel;
        return;
    }
    const int divisor = mRangeDiv > 0 ? mRangeDiv : frequency();
    const double shown = double(float(value) / float(divisor));
    // A label that printf cannot take whole (a lone '%' unit, a second conversion) is shown as it
    // stands after the number.
    text = SafeNumberFormat::format(mFormatLabel + mValueLabel, shown);
    if (text.isNull()) {
        text = SafeNumberFormat::format(mFormatLabel, shown);
        if (text.isNull())
            text = SafeNumberFormat::format(QStringLiteral("%0.1f"), shown);
        text += mValueLabel;
    }
}

void CTextSlider::sliderChange(SliderChange change) {
    int signalled = value();
    if (mSilent == 0 && memAPIReady() && mMemAPI && NS_Utilities::mainThreadRunning())
        signalled = TBoundValue::writeAndReadBack(*this, value());
    stringForValue(value(), mText);
    if (isVisible())
        repaint();
    QAbstractSlider::sliderChange(change);
    emit valueChanged(signalled);
}

void CTextSlider::polish() {
    ensurePolished();
    stringForValue(value(), mText);
    update();
}

void CTextSlider::forceUpdate() {
    process(nullptr, TBoundValue::kRefresh, 0);
    stringForValue(value(), mText);
    repaint();
}

void CTextSlider::connectMemAPI() {
    if (!memAPIReady() || !mMemAPI)
        return;
    ++mSilent;
    mMemAPI->MAPI_registerObserver(this, observerKey(), nullptr);
    sliderChange(SliderValueChange);
    --mSilent;
}

void CTextSlider::process(const quint8* data, int operation, quint32 extra) {
    if (!memAPIReady() || !mMemAPI)
        return;
    if (TBoundValue::repostOffGuiThread(*this, operation, extra, nullptr))
        return;
    // The text slider has no alternative default: anything but a default, paste or copy refreshes.
    if (operation < TBoundValue::kRefresh || operation > TBoundValue::kCopy)
        operation = TBoundValue::kRefresh;
    setWidgetShowState(this);
    int minimum = 0, maximum = 0;
    TBoundValue::readRange(*this, &minimum, &maximum);
    mDownward = mUseTableId && !mLookup && TBoundValue::runsDownward(*this, mTableId, minimum, maximum);
    // Shown through a table, the slider stops at the last entry that reads as a value.
    if (mUseTableId && !mLookup) {
        if (mNarrowed.table != mTableId || mNarrowed.minimum != minimum || mNarrowed.maximum != maximum) {
            mNarrowed = {mTableId, minimum, maximum, minimum, maximum};
            TBoundValue::narrowToTexts(*this, mTableId, &mNarrowed.low, &mNarrowed.high);
        }
        minimum = mNarrowed.low;
        maximum = mNarrowed.high;
    }
    {
        TMemSilentHelper silence(mSilent, TBoundValue::kRefresh);
        setRange(minimum, std::max(minimum, maximum));
    }
    const int shown = TBoundValue::valueForOperation(*this, data, operation);
    TMemSilentHelper silence(mSilent, operation);
    setValue(shown);
}

void CTextSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (mGreyOnDisable && !isEnabled())
        painter.setPen(QColor(kDisabledText));
    // A value wider than its box (a 24-pixel meter readout holds "-111.0") is drawn narrowed to fit:
    // cut at both ends, a level loses its sign and its tens, and beside another readout reads as one.
    const int room = std::max(1, width() - 2);
    const int wide = painter.fontMetrics().horizontalAdvance(mText);
    if (wide <= room) {
        painter.drawText(rect(), Qt::AlignCenter, mText);
        return;
    }
    const qreal squeeze = qreal(room) / wide;
    painter.translate(width() / 2.0, 0);
    painter.scale(squeeze, 1);
    painter.drawText(QRectF(-wide / 2.0, 0, wide, height()), Qt::AlignCenter, mText);
}

int CTextSlider::valueFromPoint(const QPoint& point) const {
    qint64 steps = (height() / 2 - point.y() - mYOffset) / mPixelsPerStep;
    if (mDownward)
        steps = -steps;
    if (!(mModifiers & Qt::ShiftModifier)) {
        const qint64 range = qint64(maximum()) - minimum();
        if (range >= 1000)
            steps *= 100;
        else if (range >= 127)
            steps *= 10;
    }
    return int(std::clamp<qint64>(mBaseValue + steps, minimum(), maximum()));
}

void CTextSlider::updateStepCursor(int y) {
    if (!mClickStepping)
        return;
    if (!mPressed)
        setCursor(y > height() / 2 ? StepArrowCursors::downArrow() : StepArrowCursors::upArrow());
    else if (mLastY != 0)
        setCursor(mLastY < y ? StepArrowCursors::downArrow() : StepArrowCursors::upArrow());
    mLastY = y;
}

void CTextSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || mPressed)
        return;
    mModifiers = event->modifiers() | NS_Utilities::modifierState();
    mPressed = true;
    mBaseValue = value();
    mPressX = event->pos().x();
    mPressY = event->pos().y();
    mYOffset = height() / 2 - mPressY;
    setValue(valueFromPoint(event->pos()));
    emit dialPressed();
    mLastY = mPressY;
}

void CTextSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!mPressed) {
        updateStepCursor(event->pos().y());
        return;
    }
    if (!hasTracking() || !(event->buttons() & Qt::LeftButton))
        return;
    updateStepCursor(event->pos().y());
    mMoving = true;
    setValue(valueFromPoint(event->pos()));
    emit dialMoved(value());
    mMoving = false;
}

void CTextSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (!mPressed || event->button() != Qt::LeftButton)
        return;
    mPressed = false;
    setValue(valueFromPoint(event->pos()));
    emit dialReleased();
    if (mClickStepping && event->pos().y() == mPressY)
        setValue((mYOffset >= 0) != mDownward ? value() + singleStep() : value() - singleStep());
    mLastY = 0;
}

void CTextSlider::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!mEditable) {
        QAbstractSlider::mouseDoubleClickEvent(event);
        return;
    }
    if (!mNumEdit) {
        mNumEdit = new NS_Utilities::CNumEdit(this, "numEdit");
        connect(mNumEdit, &NS_Utilities::CNumEdit::numberProposed, this, &CTextSlider::acceptNum);
    }
    const QString format = mEditFormat.isNull() ? QStringLiteral("%.1f") : mEditFormat;
    mNumEdit->doEdit(mText, format.toLatin1().constData(), 0);
}

void CTextSlider::acceptNum(double number) {
    int typed = 0;
    if (mUseTableId) {
        if (!mMemAPI)
            return;
        // The texts as stringForValue shows them; a match label reads as no number.
        const std::optional<int> value =
            TBoundValue::typedValue(*this, this, mTableId, number, minimum(), maximum(), 0, 0, false);
        if (!value)
            return;
        typed = *value;
    } else {
        const std::optional<int> value = typedStep(number);
        if (!value)
            return;
        typed = *value;
    }
    setFocus(Qt::OtherFocusReason);
    {
        // The value and what rules move beside it are one undo step.
        std::optional<MemAPIMouseFilter::TypedEdit> edit;
        if (mMemAPI && memAPIReady())
            edit.emplace(*mMemAPI, *this);
        setValue(typed);
    }
    update();
}

std::optional<int> CTextSlider::typedStep(double number) {
    using NS_Utilities::TypedValue;
    QString lowest, highest;
    stringForValue(minimum(), lowest);
    stringForValue(maximum(), highest);
    // The ends as the readout shows them bound what may be typed, as for a table's texts; an end
    // that reads as no number (a match label) leaves the steps themselves to bound it, and so does a
    // readout of samples, which shows seconds where milliseconds are typed.
    const bool endsRead = mRangeDiv > 0;
    const std::optional<double> low = endsRead ? TypedValue::shown(lowest) : std::nullopt;
    const std::optional<double> high = endsRead ? TypedValue::shown(highest) : std::nullopt;
    const auto slack = [](double end) { return 1e-6 * std::max(1.0, std::fabs(end)); };
    const double below = low ? *low - slack(*low) : -std::numeric_limits<double>::infinity();
    const double above = high ? *high + slack(*high) : std::numeric_limits<double>::infinity();
    const float m = mRangeDiv > 0 ? float(mRangeDiv) : float(frequency() / 1000);
    // The step of a number in the base of the readout's unit (the value counts in the unit shown),
    // none when it lies outside.
    const auto stepOf = [&](double inBase) -> std::optional<int> {
        const double steps = std::round(inBase / TypedValue::unitFactor(mText) * double(m));
        const bool outside = std::isnan(inBase) || !std::isfinite(steps) || inBase < below ||
                             inBase > above || steps < double(minimum()) || steps > double(maximum());
        return outside ? std::nullopt : std::optional<int>(int(steps));
    };
    std::optional<int> step = stepOf(number);
    // A bare number outside in the unit shown may be meant in the unit's base (350 over kHz).
    if (!step)
        if (const std::optional<double> second = TypedValue::baseReadingOf(number))
            step = stepOf(*second);
    if (!step)
        NS_Utilities::CNumEdit::refuse(this, NS_Utilities::CNumEdit::outsideText(lowest, highest));
    return step;
}

// Samples on a grid of tenths of a millisecond at the console's sampling frequency.
int CTextSlider::pageStepped(int direction) const {
    const qint64 step = qint64(direction) * pageStep();
    if (!mMemAPI)
        return int(std::clamp<qint64>(value() + step, INT_MIN, INT_MAX));
    const int f = mMemAPI->MAPI_frequency(nullptr);
    const double r = f / 1000.0;
    const qint64 tenthDivisor = qint64(10 * r);
    // Below 100 Hz there is no grid to step on.
    if (tenthDivisor <= 0)
        return int(std::clamp<qint64>(value() + step, INT_MIN, INT_MAX));
    qint64 t = qint64(value()) * 10000 / tenthDivisor;
    t = (t + 50) / 100;
    t += step;
    const qint64 stepped = qint64(r * 1000) * t / 10000;
    return int(std::clamp<qint64>(stepped, INT_MIN, INT_MAX));
}

void CTextSlider::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    // Home goes to the end the readout calls lowest, End to the highest, as on a knob.
    case Qt::Key_Home:
        setValue(mDownward ? maximum() : minimum());
        break;
    case Qt::Key_End:
        setValue(mDownward ? minimum() : maximum());
        break;
    case Qt::Key_Up:
        if (mDownward)
            subtractLine();
        else
            addLine();
        break;
    case Qt::Key_Down:
        if (mDownward)
            addLine();
        else
            subtractLine();
        break;
    case Qt::Key_PageUp:
        addPage();
        break;
    case Qt::Key_PageDown:
        subtractPage();
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
}

void CTextSlider::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    const qint64 steps = delta / 120;
    setValue(int(std::clamp<qint64>(qint64(value()) + (mDownward ? -steps : steps), INT_MIN, INT_MAX)));
    event->accept();
    focusEditorWindow();
}

void CTextSlider::focusEditorWindow() {
    for (QWidget* w = this; w; w = w->parentWidget())
        if (dynamic_cast<IEditorExtensions*>(w)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void CTextSlider::focusInEvent(QFocusEvent* event) {
    QAbstractSlider::focusInEvent(event);
    update();
}

void CTextSlider::focusOutEvent(QFocusEvent* event) {
    QAbstractSlider::focusOutEvent(event);
    update();
}
