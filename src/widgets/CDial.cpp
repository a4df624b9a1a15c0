/*
 * Runs a knob that shows and edits one bound parameter. process brings in the range and value from
 * memory; setValue then leads through sliderChange to emitValueChanges, which sends out the
 * readout as text or picture. Mouse drags, wheel steps, the arrow and page keys and typed numbers
 * end in setValue too, and there the new value is written to memory, provided mSilent is zero.
 * When the display table runs downward, pointer input and frame choice use a mirrored value.
 * Painting picks one cell of the image strip, with positions as rows and categories as columns.
 */
#include "CDial.h"

#include "MathsConstants.h"

#include "CDialTip.h"
#include "CNumEdit.h"
#include "IEditorExtensions.h"
#include "MainThread.h"
#include "MemAPIMouseFilter.h"
#include "MemIds.h"
#include "PixmapUtilities.h"
#include "PlatformUi.h"
#include "TBoundValue.h"
#include "TCacheServer.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Room for the rendered backgrounds of every knob of the strip windows.
constexpr int kPixmapCacheKiB = 64 * 1024;

} // namespace

CDial::CDial(QWidget* parent, const char* name) : QDial(parent) {
    if (name)
        setObjectName(QString::fromLatin1(name));
    // The cache is shared by the whole application, so its limit is raised here but never lowered.
    if (QPixmapCache::cacheLimit() < kPixmapCacheKiB)
        QPixmapCache::setCacheLimit(kPixmapCacheKiB);
    {
        TMemSilentHelper silence(mSilent, TBoundValue::kRefresh);
        setRange(kSentinelMinimum, kSentinelMaximum);
        // Zero lies inside the sentinel range, so setRange alone would leave the value there; this
        // moves it to the low end.
        setValue(kSentinelMinimum);
    }
    setSingleStep(1);
    setPageStep(10);
    setFocusPolicy(Qt::WheelFocus);
    setWrapping(false);
}

CDial::~CDial() {
    // The tip is a child of the knob's parent, not of the knob, so it would outlive the knob. If
    // the parent has already destroyed it, the QPointer is null and the delete does nothing.
    delete mTip.data();
}

// ---- Binding --------------------------------------------------------------------------------

void CDial::connectMemAPI() {
    if (!memAPIReady() || !mMemAPI)
        return;
    // Keeps the first refresh from writing the knob's value back to the memory it is read from.
    ++mSilent;
    mMemAPI->MAPI_registerObserver(this, observerKey(), nullptr);
    process(nullptr, TBoundValue::kRefresh, 0);
    --mSilent;
}

void CDial::process(const quint8* data, int operation, quint32 extra) {
    if (!memAPIReady() || !mMemAPI)
        return;
    // When this answers true the call ends here, before the widget is touched.
    if (TBoundValue::repostOffGuiThread(*this, operation, extra, &mPendingEmits))
        return;
    setWidgetShowState(this);
    int minimum = 0, maximum = 0;
    TBoundValue::readRange(*this, &minimum, &maximum);
    shownRange(&minimum, &maximum);
    {
        // Narrowing the range can move the old value, which runs sliderChange; without the silence
        // that clamped value could be written to memory as if the user had set it.
        TMemSilentHelper silence(mSilent, TBoundValue::kRefresh);
        setRange(minimum, std::max(minimum, maximum));
    }
    const int value = TBoundValue::valueForOperation(*this, data, operation);
    TMemSilentHelper silence(mSilent, operation);
    // setValue does nothing for an equal value, so a readout that changed for another reason, such
    // as a switch of the alt mode, has to be pushed through sliderChange by hand.
    if (QDial::value() == value) {
        if (mAltModeChanged || mFxValueTransform) {
            mAltModeChanged = false;
            sliderChange(SliderValueChange);
        }
    } else {
        setValue(value);
    }
    if (extra == 1 || mPendingEmits.load() > 0) {
        // The count is read before emitting and just that amount is taken off afterwards. If it
        // was 2 and one more is added during the emit, 1 remains for the next call.
        const int pending = mPendingEmits.load();
        emitValueChanges(false);
        mPendingEmits.fetch_sub(pending);
    }
}

void CDial::shownRange(int* minimum, int* maximum) {
    // The raw range and the table form the key; low and high hold the narrowed result. A fresh
    // memo runs from 0 to -1, which matches no range with its ends in order, so the first refresh
    // computes it.
    RangeMemo& memo = mRangeMemo;
    // An effect parameter's texts follow the unit's effect type, which the range alone does not tell.
    if (memo.table != mTableId || memo.minimum != *minimum || memo.maximum != *maximum ||
        element == elem::kEffect) {
        memo.table = mTableId;
        memo.minimum = *minimum;
        memo.maximum = *maximum;
        memo.low = *minimum;
        memo.high = *maximum;
        TBoundValue::narrowToTexts(*this, mTableId, &memo.low, &memo.high);
        memo.downward = TBoundValue::runsDownward(*this, mTableId, *minimum, *maximum);
    }
    *minimum = memo.low;
    *maximum = memo.high;
    mDownward = memo.downward;
}

int CDial::pointerOrder(int v) const {
    if (!mDownward)
        return v;
    // In a range of 0 to 10 the value 3 becomes 7, and 7 becomes 3 again, so the same call serves
    // in both directions. The sum is taken in 64 bits because two large ends could overflow an
    // int.
    return static_cast<int>(std::clamp<qint64>(
        qint64(maximum()) + minimum() - v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void CDial::stepShown(int n) {
    // On a downward table a step of 1 takes the stored value from 10 to 9. The 64 bit sum lets the
    // clamp below work even near the int limits.
    const qint64 next = qint64(value()) + (mDownward ? -qint64(n) : qint64(n));
    setValue(static_cast<int>(std::clamp<qint64>(next, minimum(), maximum())));
}

int CDial::changeMemApiValue() {
    return TBoundValue::writeAndReadBack(*this, value());
}

void CDial::sliderChange(SliderChange change) {
    if (!NS_Utilities::mainThreadRunning())
        return;
    // Value changes from user input and from process meet here; mSilent then decides whether they
    // are written.
    if (change == SliderValueChange)
        emitValueChanges(true);
    QDial::sliderChange(change);
}

void CDial::emitValueChanges(bool write) {
    if (!memAPIReady() || !mMemAPI)
        return;
    // After a write the readout follows what memory holds, which may differ from the value the
    // knob was set to.
    int shown = (mSilent == 0 && write) ? changeMemApiValue() : value();
    // The repeat passes false because a wanted write has already been done above. With the knob as
    // context, the queued call is dropped if the knob is destroyed first; if signals are still
    // blocked, it queues itself again.
    if (signalsBlocked()) {
        // Binding blocks the signals; the texts follow once the window is bound.
        QMetaObject::invokeMethod(
            this, [this] { emitValueChanges(false); }, Qt::QueuedConnection);
        return;
    }
    emit memoryAPIValueChange(shown);
    // The texts of these tables count from zero: with a minimum of -10, the value -4 looks up
    // entry 6. The signal above has already carried the unshifted value. The cap matters for the
    // sentinel range, whose span of 2684354624 exceeds an int.
    if (mTableId >= 0 && minimum() < 0)
        shown =
            static_cast<int>(std::min<qint64>(qint64(shown) - minimum(), std::numeric_limits<int>::max()));
    QString text;
    QPixmap image;
    if (mAltMode) {
        text = value() == minimum() ? QStringLiteral("OFF") : QStringLiteral("ON");
    } else {
        const int variant = (mTableId == -3 && maximum() == 5) ? 1 : 0;
        text = TBoundValue::displayText(*this, mTableId, shown, variant, &image);
    }
    if (image.isNull()) {
        emit textualValueChange(text);
        if (mTip) {
            // The tip shrinks and grows with the text, one pixel spare on each side; a picture
            // readout leaves it as it was.
            const QFontMetrics metrics(mTip->font());
            mTip->resize(metrics.horizontalAdvance(text) + 2, metrics.height() + 2);
            mTip->setText(text);
        }
    } else {
        emit pixmapValueChange(image);
    }
    // Carries true when the value stands at its minimum, whether or not mAltMode is on.
    emit altAddressMode(value() == minimum());
    update();
}

void CDial::triggerEmitValueChanged(bool write) {
    if (NS_Utilities::mainThreadRunning())
        emitValueChanges(write);
}

void CDial::handle_changeAltNamedValue(int) {
    TMemSilentHelper silence(mSilent, TBoundValue::kRefresh);
    emitValueChanges(false);
    update();
}

void CDial::changeAltAddressMode(bool on) {
    if (mAltMode == on)
        return;
    // The readout does not change yet; the flag makes the next process refresh it even if the
    // value stays the same.
    mAltModeChanged = true;
    mAltMode = on;
}

void CDial::acceptNum(double number) {
    if (!memAPIReady() || !mMemAPI)
        return;
    if (mAltMode) {
        // The readout is a switch ("OFF" or "ON"), not the number the table would read.
        NS_Utilities::CNumEdit::refuse(
            this, QCoreApplication::translate("CDial",
                                              "This value is OFF or ON and takes no typed number; "
                                              "turn the knob to switch it, so the value stays as it was."));
        return;
    }
    // The texts as emitValueChanges shows them.
    const int offset = (mTableId >= 0 && minimum() < 0) ? minimum() : 0;
    // Has to match the choice in emitValueChanges, as does the offset, or a typed number would be
    // looked up among other texts than those on show.
    const int variant = (mTableId == -3 && maximum() == 5) ? 1 : 0;
    if (const std::optional<int> typed = TBoundValue::typedValue(*this, this, mTableId, number, minimum(),
                                                                 maximum(), offset, variant, false)) {
        // The value and what rules move beside it are one undo step.
        const MemAPIMouseFilter::TypedEdit edit(*mMemAPI, *this);
        // The write happens inside this call, by way of sliderChange, so edit must still be alive
        // here.
        setValue(*typed);
    }
}

// ---- Look --------------------------------------------------------------------------------------

int CDial::currentIndex() const {
    // The mirrored value makes the frames turn the way the readout rises.
    return DialGeometry::currentIndex(pointerOrder(value()), minimum(), maximum(), mSubImages,
                                      mDisabledImageIndex, mInverted);
}

QSize CDial::sizeHint() const {
    // This is the size of the whole strip; polish is what fixes the knob to a single frame.
    if (!mImage.isNull() && mImage.width() > 0 && mImage.height() > 0)
        return mImage.size();
    return {40, 30};
}

void CDial::polish() {
    ensurePolished();
    if (mSubImages >= 1 && mCategories >= 1 && !mImage.isNull()) {
        // A strip of 240 by 1280 with 2 categories and 32 frames gives a knob of 120 by 40.
        setFixedSize(mImage.width() / mCategories, mImage.height() / mSubImages);
        if (mCategories == 1)
            mCategory = 0;
    }
}

void CDial::setCombinedImage(const QPixmap& image) {
    mImage = image;
    if (isVisible())
        update();
    updateMask();
}

void CDial::setnSubImages(int frames) {
    mSubImages = frames;
    if (isVisible())
        update();
    updateMask();
}

void CDial::setnImageCategories(int categories) {
    // Zero is allowed, so code that divides by the count has to check it first, as polish and the
    // painting do.
    mCategories = std::clamp(categories, 0, 7);
    if (isVisible())
        update();
}

void CDial::setCurrentImage(int category) {
    // A category outside the strip is ignored, not clamped, so the number of categories must be
    // set first.
    if (category < 0 || category >= mCategories)
        return;
    mCategory = category;
    update();
}

void CDial::setTransparent(bool on) {
    mTransparent = on;
    updateMask();
}

void CDial::updateMask() {
    // Also guards the division below against a frame count of zero.
    if (!mTransparent || mImage.isNull() || mSubImages < 1) {
        clearMask();
        return;
    }
    // The outline comes from the top row alone and is used for all positions, so the frames need
    // the same silhouette. The heuristic mask works from the colour at the image's corners.
    const QPixmap band = mImage.copy(0, 0, mImage.width(), mImage.height() / mSubImages);
    setMask(band.createHeuristicMask(true));
}

void CDial::repaintScreenPrimitive(QPainter& painter) {
    const QSize grid(mCategories, mSubImages);
    // A strip with its own disabled picture shows that one whatever the value is; otherwise the
    // frame of the current value is greyed below.
    if (!isEnabled() && mDisabledImageIndex >= 0) {
        NS_Utilities::drawPartialPixmap(painter, QPoint(mCategory, mDisabledImageIndex), mImage, grid,
                                        nullptr);
        return;
    }
    const int frame = currentIndex();
    if (frame < 0 || frame >= mSubImages || mImage.isNull() || mCategories < 1)
        return;
    if (isEnabled()) {
        NS_Utilities::drawPartialPixmap(painter, QPoint(mCategory, frame), mImage, grid, nullptr);
        return;
    }
    const int w = mImage.width() / mCategories;
    const int h = mImage.height() / mSubImages;
    const QPixmap cell = mImage.copy(0, frame * h, w, h);
    painter.drawImage(QPoint(0, 0), NS_Utilities::applyGreyTransformation(cell));
}

void CDial::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    repaintScreenPrimitive(painter);
}

QString CDial::erasePixmapKey() const {
    QObject* holder = nullptr;
    if (!TCacheServer::enclosing(this, &holder))
        return QString();
    auto* window = qobject_cast<QWidget*>(holder);
    if (!window || window->windowTitle().isEmpty())
        return QString();
    // A knob named "pan" at frame 7 in a window titled "Strip" gets "Strip-CDial-pan7". Knobs with
    // the same key share one picture, so names must differ within a window.
    return window->windowTitle() + QStringLiteral("-CDial-%1%2").arg(objectName()).arg(currentIndex());
}

void CDial::updateErasePixmap() {
    const QString key = erasePixmapKey();
    QPixmap picture;
    if (key.isEmpty() || !QPixmapCache::find(key, &picture)) {
        // At least one pixel each way, because a painter cannot start on an empty pixmap.
        picture = QPixmap(size().expandedTo(QSize(1, 1)));
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        repaintScreenPrimitive(painter);
        // Painting has to end before the picture is put in the cache and the palette.
        painter.end();
        if (mSubImages >= 1 && mCategories >= 1 && !key.isEmpty())
            QPixmapCache::insert(key, picture);
    }
    QPalette pal = palette();
    pal.setBrush(QPalette::All, backgroundRole(), QBrush(picture));
    setPalette(pal);
}

void CDial::enabledChange(bool) {
    update();
}

void CDial::changeEvent(QEvent* event) {
    // The event arrives after the switch, so the former state is the opposite of the present one.
    if (event->type() == QEvent::EnabledChange)
        enabledChange(!isEnabled());
    QDial::changeEvent(event);
}

void CDial::showEvent(QShowEvent* event) {
    QDial::showEvent(event);
    TMemSilentHelper silence(mSilent, TBoundValue::kRefresh);
    // Brings the connected readouts up to date when the knob appears, without writing to memory.
    emitValueChanges(false);
}

// ---- Tooltip -----------------------------------------------------------------------------------

void CDial::setNumberToolTip(bool on) {
    mNumberToolTip = on;
    if (!on) {
        delete mTip.data();
        return;
    }
    if (mTip)
        return;
    // As a sibling of the knob the tip can lie below it without being clipped to the knob's area
    // or mask; geometry() is in the same parent's coordinates.
    mTip = new CDialTip(parentWidget());
    mTip->setAutoFillBackground(true);
    QPalette pal = mTip->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 60));
    pal.setColor(QPalette::WindowText, Qt::black);
    mTip->setPalette(pal);
    mTip->setAlignment(Qt::AlignCenter);
    mTip->setGeometry(geometry().left(), geometry().bottom(), 0, 0);
    mTip->hide();
    TMemSilentHelper silence(mSilent, TBoundValue::kRefresh);
    // The tip starts with no size; this gives it its text and extent.
    emitValueChanges(false);
}

void CDial::enterEvent(QEvent* event) {
    if (mTip) {
        mTip->show();
        mTip->raise();
    }
    QDial::enterEvent(event);
}

void CDial::leaveEvent(QEvent* event) {
    if (mTip)
        mTip->hide();
    QDial::leaveEvent(event);
}

// ---- Mouse, wheel and keys -------------------------------------------------------------------

void CDial::mousePressEvent(QMouseEvent* event) {
    // Shift and Control presses belong to the default reset; the keys held come from the desktop seam.
    const Qt::KeyboardModifiers held = event->modifiers() | PlatformUi::current().keyboardModifiers();
    if (mPressPending || event->button() != Qt::LeftButton ||
        (held & (Qt::ShiftModifier | Qt::ControlModifier))) {
        event->ignore();
        return;
    }
    // A press only arms the drag. The value stays until the mouse moves, so a plain click changes
    // nothing.
    mPressPending = true;
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    // Centre and pointer are both kept in global coordinates, so the drag goes on when the mouse
    // leaves the knob.
    const QPointF centre(topLeft.x() + width() / 2, topLeft.y() + height() / 2);
    // Starting from the angle of the current value, in radians, ties the drag to where the knob
    // stands.
    const double angle =
        DialGeometry::angleOfValue(pointerOrder(value()), minimum(), maximum()) * kPi / 180.0;
    mTrace.start(centre, angle, QPointF(event->globalPos()));
    // Round the centre the turning direction is undefined: there the knob follows the mouse up and down.
    const QPointF offset = QPointF(event->globalPos()) - centre;
    // The limit is a quarter of the shorter side: 7.5 pixels on a knob of 40 by 30.
    mVerticalDrag = std::hypot(offset.x(), offset.y()) <= std::min(width(), height()) / 4.0;
    mDragStartAngle = angle;
    mDragStartY = event->globalPos().y();
    emit sliderPressed();
    event->accept();
}

void CDial::mouseMoveEvent(QMouseEvent* event) {
    const QPointF point(event->globalPos());
    const bool leftHeld = event->buttons() & Qt::LeftButton;
    const auto follow = [this, &point] {
        const double angle =
            mVerticalDrag
                ? DialGeometry::verticalAngle(mDragStartAngle, mDragStartY - point.y(),
                                              int(std::min<qint64>(qint64(maximum()) - minimum(), 1 << 20)))
                : mTrace.trace(point);
        // The angle yields a value in pointer order; the mirror turns it back into the stored
        // order.
        setValue(pointerOrder(DialGeometry::valueOfAngle(angle, minimum(), maximum())));
    };
    // The first move turns the armed press into a drag, or drops it if the left button is no
    // longer held.
    if (mPressPending) {
        mPressPending = false;
        if (leftHeld) {
            mDragging = true;
            follow();
            emit sliderPressed();
        }
    }
    if (mDragging && leftHeld) {
        follow();
        emit sliderMoved(value());
    }
    event->accept();
}

void CDial::mouseReleaseEvent(QMouseEvent* event) {
    // Released without a move: the signal still goes out to pair with sliderPressed.
    if (mPressPending) {
        mPressPending = false;
        emit sliderReleased();
    } else if (event->button() == Qt::LeftButton && mDragging) {
        mDragging = false;
        emit sliderReleased();
    }
    event->accept();
}

void CDial::wheelEvent(QWheelEvent* event) {
    if (!rect().contains(event->position().toPoint())) {
        event->ignore();
        return;
    }
    // Taking the focus first lets another field finish its editing before the value steps.
    setFocus(Qt::MouseFocusReason);
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    // One wheel notch is 120, so 240 gives two steps; smaller movements from fine wheels count as
    // one step in their direction, so -15 gives -1.
    const int steps = std::abs(delta) >= 120 ? delta / 120 : (delta > 0) - (delta < 0);
    if (steps != 0)
        stepShown(steps);
    focusEditorWindow();
    event->accept();
}

void CDial::focusEditorWindow() {
    // Searches from the nearest parent outward; if none is an editor window, the knob keeps the
    // focus.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (dynamic_cast<IEditorExtensions*>(w)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void CDial::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
        // Up must raise the number on show, which on a downward table means lowering the stored
        // value.
        if (mDownward)
            subtractLine();
        else
            setValue(value() + singleStep());
        break;
    case Qt::Key_Left:
    case Qt::Key_Down:
        if (mDownward)
            setValue(value() + singleStep());
        else
            subtractLine();
        break;
    case Qt::Key_PageUp:
        stepShown(pageStep());
        break;
    case Qt::Key_PageDown:
        stepShown(-pageStep());
        break;
    // Home goes to the end the readout calls lowest, End to the highest, whichever way the table runs.
    case Qt::Key_Home:
        setValue(mDownward ? maximum() : minimum());
        break;
    case Qt::Key_End:
        setValue(mDownward ? minimum() : maximum());
        break;
    default:
        QDial::keyPressEvent(event);
        return;
    }
    event->accept();
}

bool CDial::timeStep(int steps) {
    // True means the step has been dealt with, even if nothing moved; callers make a plain step
    // only on false.
    if (mTableId != -7)
        return false;
    if (!mMemAPI)
        return true;
    const qint64 fs = mMemAPI->MAPI_frequency(nullptr);
    // Without a usable sample rate the value stays as it is; answering false would move it by
    // single samples instead.
    if (fs <= 0)
        return true;
    // Rounds the samples to the nearest 100 ms before stepping, so an odd value lands on the grid.
    // At 48000 Hz, 10080 samples are 210 ms, or 2 units; one step up gives 3 units, which is 14400
    // samples or 300 ms.
    const qint64 units = (qint64(value()) * 1000 / fs + 50) / 100;
    const qint64 next = (units + steps) * fs / 10;
    setValue(static_cast<int>(std::clamp<qint64>(next, minimum(), maximum())));
    return true;
}

void CDial::addLine() {
    // These four slots move the stored value and do not turn round for a downward table, unlike
    // stepShown.
    if (!timeStep(singleStep()))
        setValue(value() + singleStep());
}

void CDial::subtractLine() {
    if (!timeStep(-singleStep()))
        setValue(value() - singleStep());
}

void CDial::addPage() {
    // With the page step of 10 set in the constructor, a page on the time grid is one second.
    if (!timeStep(pageStep()))
        setValue(value() + pageStep());
}

void CDial::subtractPage() {
    if (!timeStep(-pageStep()))
        setValue(value() - pageStep());
}
