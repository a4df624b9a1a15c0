/*
 * Joins an editable label and two buttons into a bounded integer entry. Button clicks go through
 * incDec, which speeds up while a button is held, and typed numbers go through labelValueChanged,
 * which refuses those outside the bounds. Both end in setValue, which clamps, rewrites the label
 * and announces the change. The converter turns values into text and back, so it also decides how
 * the bounds read when an entry is checked.
 */
#include "CSpinBox.h"

#include "CLabelDisplay.h"
#include "CNumEdit.h"
#include "CSpinBoxButton.h"
#include "CSpinBoxValueConverter.h"
#include "DefaultValueConverter.h"
#include "TypedValue.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The value's text as the numeric entry reads it: with the unit that its own label shows.
class SpinBoxUnitText : public CLabelDisplay::CEditTextPreprocessor {
public:
    // Keeps a reference and reads the unit at each edit, so a unit changed later is used too; the
    // spin box has to outlive this object.
    explicit SpinBoxUnitText(const CSpinBox& box) : mBox(box) {}
    void preprocess(QString& text, QString&) override { text += mBox.unit(); }

private:
    const CSpinBox& mBox;
};

} // namespace

CSpinBox::CSpinBox(QWidget* parent, const char* name)
    : QWidget(parent), mConverter(std::make_unique<DefaultValueConverter>()) {
    if (name)
        setObjectName(QString::fromLatin1(name));
    mLabel = new CLabelDisplay(this);
    mLabel->setAlignment(Qt::Alignment(130));
    mLabel->setEditable(true);
    mLabel->setEditFormat(QStringLiteral("%.0f"));
    mLabel->setEditTextPreprocessor(new SpinBoxUnitText(*this));
    mUp = new CSpinBoxButton(this);
    mDown = new CSpinBoxButton(this);
    for (CSpinBoxButton* b : {mUp, mDown}) {
        // A held button goes on sending clicks, which is what makes mRepeat grow and the step with
        // it.
        b->setAutoRepeat(true);
        b->setCheckable(false);
        b->setnSubImages(2);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &CSpinBoxButton::firstPressed, this, &CSpinBox::buttonFirstPressed);
    }
    connect(mUp, &QAbstractButton::clicked, this, &CSpinBox::upButtonClicked);
    connect(mDown, &QAbstractButton::clicked, this, &CSpinBox::downButtonClicked);
    connect(mLabel, &CLabelDisplay::valueChanged, this, &CSpinBox::labelValueChanged);
    // setValue does nothing for an unchanged value, so the starting text has to be written here.
    updateLabel();
}

CSpinBox::~CSpinBox() = default;

QRect CSpinBox::labelGeometry() const {
    return mLabel->geometry();
}

QRect CSpinBox::upButtonGeometry() const {
    return mUp->geometry();
}

QRect CSpinBox::downButtonGeometry() const {
    return mDown->geometry();
}

QPixmap CSpinBox::upButtonCombinedImage() const {
    return mUp->combinedImage();
}

QPixmap CSpinBox::downButtonCombinedImage() const {
    return mDown->combinedImage();
}

QString CSpinBox::editFormat() const {
    return mLabel->editFormat();
}

void CSpinBox::setLabelGeometry(const QRect& rect) {
    mLabel->setGeometry(rect);
}

void CSpinBox::setUpButtonGeometry(const QRect& rect) {
    mUp->setGeometry(rect);
}

void CSpinBox::setDownButtonGeometry(const QRect& rect) {
    mDown->setGeometry(rect);
}

void CSpinBox::setUpButtonCombinedImage(const QPixmap& image) {
    mUp->setCombinedImage(image);
}

void CSpinBox::setDownButtonCombinedImage(const QPixmap& image) {
    mDown->setCombinedImage(image);
}

void CSpinBox::setValue(int value) {
    // The maximum wins when the two bounds cross.
    const int clamped = std::min(std::max(value, mMin), mMax);
    if (clamped == mValue)
        return;
    mLabel->setText(mConverter->text(*this, clamped));
    // Stored before the signal, so that receivers asking for the value get the new one.
    mValue = clamped;
    emit valueChanged(clamped);
}

void CSpinBox::setMinValue(int minimum) {
    // Only a value below the new minimum is moved; setValue then also applies the maximum.
    mMin = minimum;
    if (mValue < minimum)
        setValue(minimum);
}

void CSpinBox::setMaxValue(int maximum) {
    mMax = maximum;
    if (mValue > maximum)
        setValue(maximum);
}

void CSpinBox::setEditFormat(const QString& format) {
    mLabel->setEditFormat(format);
    updateLabel();
}

void CSpinBox::setValueConverter(ValueConverter* converter) {
    // A null pointer is ignored because the label code uses mConverter without a test. Any other
    // converter becomes the spin box's own, and the previous one is deleted.
    if (!converter)
        return;
    mConverter.reset(converter);
    updateLabel();
}

void CSpinBox::updateLabel() {
    mLabel->setText(mConverter->text(*this, mValue));
}

void CSpinBox::labelValueChanged(double number) {
    using NS_Utilities::TypedValue;
    // The number comes in the base of the unit shown (seconds for "ms"); the converter reads it in
    // that unit.
    const double shown = number / TypedValue::unitFactor(mLabel->text() + mUnit);
    const QString lowest = mConverter->text(*this, mMin);
    const QString highest = mConverter->text(*this, mMax);
    // An end whose text is no plain number cannot be compared with the entry; then only the
    // converted value is held against that bound.
    bool lowRead = false, highRead = false;
    const double low = lowest.toDouble(&lowRead), high = highest.toDouble(&highRead);
    // Allows for rounding in the division above: 0.02 at an end of 20000, and 0.000001 for ends of
    // 1 or less.
    const auto slack = [](double end) { return 1e-6 * std::max(1.0, std::fabs(end)); };
    const QString text = QString::number(shown, 'g', 10);
    const int value = std::isfinite(shown) ? mConverter->value(*this, text) : mValue;
    // Infinity and NaN are refused explicitly, since comparisons with NaN are false and would let
    // it through. The shown number is tested besides the converted one, so an entry past an end is
    // refused even if the converter brings it into range.
    const bool outside = !std::isfinite(shown) || (lowRead && shown < low - slack(low)) ||
                         (highRead && shown > high + slack(high)) || value < mMin || value > mMax;
    if (outside) {
        // Each end as the readout shows it: the number, then the unit beside it.
        const auto withUnit = [this](const QString& end) {
            if (mUnit.isEmpty())
                return end;
            return end + QLatin1Char(' ') + (end == QLatin1String("1") ? mUnit : mUnitPlural);
        };
        NS_Utilities::CNumEdit::refuse(
            this, NS_Utilities::CNumEdit::outsideText(withUnit(lowest), withUnit(highest)));
        return;
    }
    if (value == mValue)
        return;
    // Sent before setValue, so receivers still find the old value in the spin box.
    emit textualValueChanged(text);
    setValue(value);
}

void CSpinBox::buttonFirstPressed() {
    // Each new press starts again with the single step.
    mRepeat = 0;
}

void CSpinBox::upButtonClicked() {
    incDec(true);
    // Counted after the step, so the first click runs with 0; the test keeps a long press from
    // overflowing the counter.
    if (mRepeat < INT_MAX)
        ++mRepeat;
}

void CSpinBox::downButtonClicked() {
    incDec(false);
    if (mRepeat < INT_MAX)
        ++mRepeat;
}

void CSpinBox::incDec(bool up) {
    // Ten clicks at the plain step, nine at 10 times, nine at 100 times, then 1000 times. With a
    // step of 1 from 0 the value reaches 10, 100 and 1000 just as the factor changes, so larger
    // steps land on round numbers.
    const long long factor = mRepeat < 10 ? 1 : mRepeat < 19 ? 10 : mRepeat < 28 ? 100 : 1000;
    // In 64 bits, then clamped, so that a large step near the ends cannot wrap round.
    const long long amount = (long long)mStep * factor;
    const long long target = (long long)mValue + (up ? amount : -amount);
    setValue(int(std::clamp<long long>(target, INT_MIN, INT_MAX)));
}
