/*
 * Draws a pan pad and keeps its puck in step with two bound parameters. Slot 0 of mPositions is
 * the puck, and slots 1 to mGhostCount are the trail, oldest first. A drag or setXY stores the new
 * position and calls emitValueChanged, which writes both parameters, signals listeners and lays
 * ghosts. Changes from the memory side arrive in process, which goes through the same function
 * with mSuppressWrites raised so that nothing is written back. polish derives the geometry and
 * scales from the pixmaps, so it has to run after the images and frame count are set.
 */
#include "CSurround.h"

#include "K_Guard.h"
#include "MainThread.h"
#include "MemAPITask.h"
#include "MemIds.h"
#include "PixmapUtilities.h"
#include "TBoundValue.h"
#include "TMarshallEvent.h"
#include "TParamInfo.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kInputX = param::kInputSurround::kSurroundX;
constexpr int kInputY = param::kInputSurround::kSurroundY;
constexpr int kPadWithoutImage = 63;
using TBoundValue::kRefresh, TBoundValue::kDefault, TBoundValue::kPaste, TBoundValue::kCopy;

// Converting a float outside the int range is undefined in C++, so the value is limited to a
// million either way first. NaN and infinities become 0.
int truncToInt(float value) {
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(std::clamp(value, -1e6f, 1e6f));
}

} // namespace

CSurround::CSurround(QWidget* parent, const char* name) : QWidget(parent) {
    if (name)
        setObjectName(QString::fromLatin1(name));
    setFocusPolicy(Qt::ClickFocus);
}

CSurround::~CSurround() = default;

// ---- Geometry -------------------------------------------------------------------------------

void CSurround::polish() {
    ensurePolished();
    QSize pad(kPadWithoutImage, kPadWithoutImage);
    // The frames of the background are stacked vertically, so an image 400 high with 2 frames
    // gives a pad 200 high.
    if (!mBackground.isNull())
        pad = QSize(mBackground.width(), mBackground.height() / std::max(1, mSubImages));
    setFixedSize(pad);
    const QSize puck = mMain.isNull() ? QSize(1, 1) : mMain.size();
    mHalfWidth = puck.width() / 2;
    mHalfHeight = puck.height() / 2;
    mAreaWidth = pad.width() - puck.width();
    mAreaHeight = pad.height() - puck.height();
    // The 127 logical steps from -63 to 63 are spread over the travel left to the puck's top-left
    // corner. A pad 100 wide with a puck 20 wide leaves 80 pixels, hence 1.5875 steps per pixel.
    // Without travel the scale stays 1, which keeps the division in translateToUIspace valid.
    mScaleX = mAreaWidth != 0 ? 127.0f / float(mAreaWidth) : 1.0f;
    mScaleY = mAreaHeight != 0 ? 127.0f / float(mAreaHeight) : 1.0f;
}

QPoint CSurround::translateToUIspace(const QPoint& logical) const {
    return {truncToInt(float(logical.x()) / mScaleX), truncToInt(float(logical.y()) / mScaleY)};
}

QPoint CSurround::translateFromUIspace(float x, float y) const {
    return {std::clamp(truncToInt(x * mScaleX), -kLimit, kLimit),
            std::clamp(truncToInt(y * mScaleY), -kLimit, kLimit)};
}

// Returns the top-left corner at which the pixmap is drawn, not its centre. An index beyond the
// vector is pulled to the nearest slot.
QPoint CSurround::calcOrigin(int index) const {
    const QPoint& p = mPositions[size_t(std::clamp(index, 0, int(mPositions.size()) - 1))];
    return QPoint(mAreaWidth / 2, mAreaHeight / 2) + translateToUIspace(p);
}

QPoint CSurround::scrnPos2LogicalPos(const QPoint& pixel) const {
    // The travel starts at -1, so until polish has run the answer is the centre.
    if (mBackground.isNull() || mAreaWidth < 0 || mAreaHeight < 0)
        return {0, 0};
    // Taking off half the puck turns the pointer pixel into the puck's corner. The clamp lets a
    // pointer outside the pad count as its edge.
    const int px = std::clamp(pixel.x() - mHalfWidth, 0, mAreaWidth);
    const int py = std::clamp(pixel.y() - mHalfHeight, 0, mAreaHeight);
    return translateFromUIspace(float(px) - float(mAreaWidth) * 0.5f, float(py) - float(mAreaHeight) * 0.5f);
}

// ---- Setters --------------------------------------------------------------------------------

void CSurround::setPixmapBgnd(const QPixmap& pixmap) {
    // The pad is not resized here; size and scales follow at the next polish.
    mBackground = pixmap;
    if (isVisible())
        update();
}

void CSurround::setPixmapMain(const QPixmap& pixmap) {
    mMain = pixmap;
    if (isVisible())
        update();
}

void CSurround::setPixmapGhst(const QPixmap& pixmap) {
    mGhost = pixmap;
    if (isVisible())
        update();
}

void CSurround::setnSubImages(int frames) {
    mSubImages = std::max(1, frames);
    if (isVisible())
        update();
}

void CSurround::setGhosts(int count) {
    // Zero is refused too, so once a trail length has been set it cannot go back to none.
    if (count < 1 || count > kMaxGhosts || count == mCapacity)
        return;
    // The puck stays where it is; a shorter trail keeps its newest ghosts.
    std::vector<QPoint> positions(size_t(count) + 1, QPoint(0, 0));
    positions[0] = mPositions[0];
    const int kept = std::min(mGhostCount, count);
    // With 5 ghosts cut to 3, slots 3, 4 and 5 move to 1, 2 and 3, which keeps the oldest-first
    // order.
    for (int k = 0; k < kept; ++k)
        positions[size_t(1 + k)] = mPositions[size_t(1 + mGhostCount - kept + k)];
    mPositions = std::move(positions);
    mCapacity = count;
    mGhostCount = kept;
}

void CSurround::setInterval(int milliseconds) {
    // A running timer keeps its period; the new one applies when layGhost next starts the timer.
    if (milliseconds >= 1 && milliseconds <= 255)
        mInterval = milliseconds;
}

void CSurround::setXY(int x, int y) {
    if (QPoint(x, y) == mPositions[0])
        return;
    mPositions[0] = QPoint(x, y);
    emitValueChanged(true);
}

// ---- Binding --------------------------------------------------------------------------------

bool CSurround::getXYMemIndex(short& x, short& y) const {
    // On false, x and y are left as the caller set them.
    if (!memAPIReady())
        return false;
    if (mKind == InChSurr) {
        x = kInputX;
        y = kInputY;
    } else {
        x = param;
        y = short(param + 1);
    }
    return true;
}

// The input kind stores signed values with y turned round. The other kind shifts -63..63 to
// 0..126. fromStored must stay the exact inverse, or process would see a changed position after
// each write.
int CSurround::toStored(int value, bool isY) const {
    if (mKind == InChSurr)
        return isY ? -value : value;
    return value + kLimit;
}

int CSurround::fromStored(int value, bool isY) const {
    if (mKind == InChSurr)
        return isY ? -value : value;
    return value - kLimit;
}

void CSurround::connectMemAPI() {
    short x = 0, y = 0;
    if (!mMemAPI || !getXYMemIndex(x, y))
        return;
    // While the count is above zero, emitValueChanged skips its writes, so nothing reached during
    // registration can overwrite memory with the pad's old position.
    ++mSuppressWrites;
    mMemAPI->MAPI_registerObserver(this, IMemAPI::observerKey(element, x, channel), nullptr);
    mMemAPI->MAPI_registerObserver(this, IMemAPI::observerKey(element, y, channel), nullptr);
    mConnected = true;
    --mSuppressWrites;
    // Takes over the stored position once both observers are in place.
    process(nullptr, kRefresh, 0);
}

void CSurround::disconnectMemAPI() {
    short x = 0, y = 0;
    // The keys are built again from the current kind, element, channel and param, so these must
    // still be what they were at the connect.
    if (mConnected && mMemAPI && getXYMemIndex(x, y)) {
        mMemAPI->MAPI_unregisterObserver(this, IMemAPI::observerKey(element, x, channel));
        mMemAPI->MAPI_unregisterObserver(this, IMemAPI::observerKey(element, y, channel));
    }
    mConnected = false;
}

void CSurround::process(const quint8* data, int operation, quint32) {
    short px = 0, py = 0;
    if (!mMemAPI || !getXYMemIndex(px, py))
        return;
    if (TBoundValue::repostOffGuiThread(*this))
        return;
    // For copy and paste the data pointer carries a QDataStream; a refresh passes null.
    auto* stream = const_cast<QDataStream*>(reinterpret_cast<const QDataStream*>(data));
    const unsigned flags = mMemAPI->MAPI_dirtyAllFlags(nullptr);
    auto get = [&](short p) { return mMemAPI->MAPI_getIndParam(element, p, channel, false, nullptr); };
    auto put = [&](short p, int v) {
        mMemAPI->MAPI_setIndParam(element, p, channel, v, flags, IMemAPI::ePostToConsole);
    };
    switch (operation) {
    case kCopy:
        if (stream) {
            TParamInfoWriter(*this, get(px), stream, px);
            TParamInfoWriter(*this, get(py), stream, py);
        }
        return;
    case kPaste:
        if (stream) {
            for (short p : {px, py}) {
                // Each record is read before it is judged, so a mismatch on x still leaves the
                // stream at the record for y.
                TParamInfoReader record(stream);
                if (stream->status() == QDataStream::Ok &&
                    mMemAPI->MAPI_identicalElements(element, p, record.param, nullptr))
                    put(p, record.value);
            }
        }
        return;
    case kDefault:
        for (short p : {px, py})
            put(p, mMemAPI->MAPI_getIndParamDefault(element, p, channel, false, nullptr));
        return;
    // Any other operation counts as a refresh and reads the position from memory.
    default:
        break;
    }
    const QPoint stored(fromStored(get(px), false), fromStored(get(py), true));
    if (stored != mPositions[0]) {
        mPositions[0] = stored;
        // Listeners hear of the change, but the value just read is not written back, even if a
        // slot calls setXY in reply.
        ++mSuppressWrites;
        emitValueChanged(false);
        --mSuppressWrites;
        update();
    }
}

// ---- Changes --------------------------------------------------------------------------------

void CSurround::emitValueChanged(bool ghostStep) {
    short px = 0, py = 0;
    if (mSuppressWrites == 0 && mMemAPI && mConnected && getXYMemIndex(px, py)) {
        const unsigned flags = mMemAPI->MAPI_dirtyAllFlags(nullptr);
        // Lock and suspension span both writes, so x and y are changed as a pair.
        mMemAPI->MAPI_lock(true);
        mMemAPI->MAPI_suspendNotifications(true);
        mMemAPI->MAPI_setIndParam(element, px, channel, toStored(mPositions[0].x(), false), flags,
                                  IMemAPI::ePostToConsole);
        mMemAPI->MAPI_setIndParam(element, py, channel, toStored(mPositions[0].y(), true), flags,
                                  IMemAPI::ePostToConsole);
        mMemAPI->MAPI_suspendNotifications(false);
        MemAPITask* task = mMemAPI->MAPI_memApiTaskObject(nullptr);
        // When the API reports itself blocked, the task is told of both parameters explicitly.
        if (task && mMemAPI->MAPI_blocked() != 0) {
            task->alertProxy(element, px, channel);
            task->alertProxy(element, py, channel);
            task->alert();
        }
        mMemAPI->MAPI_lock(false);
    }
    if (signalsBlocked())
        TMarshallEvent::post(new TMarshallEvent(this, &CSurround::emitSignals_bridge));
    else
        emitSignals_bridge(this);
    if (ghostStep && isEnabled())
        layGhost();
    update();
}

// Each axis is a letter and a magnitude, with the number left out at the centre: (-12, 30) gives
// "L12 R30" and (0, 0) gives "C C".
QString CSurround::positionText(const QPoint& p) {
    auto letter = [](int v, char negative) { return v < 0 ? negative : (v == 0 ? 'C' : 'R'); };
    const QByteArray x =
        letter(p.x(), 'L') + (p.x() == 0 ? QByteArray() : QByteArray::number(std::abs(p.x())));
    const QByteArray y =
        letter(p.y(), 'F') + (p.y() == 0 ? QByteArray() : QByteArray::number(std::abs(p.y())));
    return QString::fromLatin1(x + ' ' + y);
}

// Static with a QObject argument so that TMarshallEvent can call it as well. A disabled pad sends
// an empty text and no position.
void CSurround::emitSignals_bridge(QObject* target) {
    auto* pad = qobject_cast<CSurround*>(target);
    if (!pad)
        return;
    QString text;
    if (pad->isEnabled()) {
        text = positionText(pad->mPositions[0]);
        emit pad->positionChange(pad->mPositions[0]);
    }
    emit pad->textualPositionChange(text);
}

void CSurround::layGhost() {
    // A press sets the countdown to 4, so three moves pass and the fourth lays a ghost. After a
    // tick has zeroed it, the next move lays one at once.
    if (--mCountdown > 0)
        return;
    if (mCapacity == 0)
        return;
    if (mGhostCount >= mCapacity) {
        // Rotating brings the oldest ghost to the last used slot, where the new one overwrites it.
        std::rotate(mPositions.begin() + 1, mPositions.begin() + 2, mPositions.begin() + 1 + mGhostCount);
        --mGhostCount;
    }
    mPositions[size_t(1 + mGhostCount)] = mPositions[0];
    ++mGhostCount;
    mCountdown = kGhostEvery;
    // The test of mTimerId matters with a capacity of 1, where a full trail drops to none and back
    // to one while the timer runs.
    if (mGhostCount == 1 && mTimerId == 0)
        mTimerId = startTimer(mInterval, Qt::CoarseTimer);
}

void CSurround::ghostTick() {
    // A positive countdown means a press or move since the last tick, so this tick merely clears
    // it. The trail therefore shrinks from the second quiet tick on, one ghost each time.
    if (mGhostCount > 0 && mCountdown <= 0) {
        std::rotate(mPositions.begin() + 1, mPositions.begin() + 2, mPositions.begin() + 1 + mGhostCount);
        --mGhostCount;
        update();
        if (mGhostCount == 0 && mTimerId != 0) {
            killTimer(mTimerId);
            mTimerId = 0;
        }
    }
    mCountdown = 0;
}

void CSurround::timerEvent(QTimerEvent* event) {
    if (event->timerId() == mTimerId)
        ghostTick();
    else
        QWidget::timerEvent(event);
}

// ---- Events ---------------------------------------------------------------------------------

void CSurround::moveTo(const QPoint& logical) {
    if (logical == mPositions[0])
        return;
    mPositions[0] = logical;
    emitValueChanged(true);
}

QPoint CSurround::positionAfterMovement(const QPoint& movement) const {
    const auto moved = [](int start, int pixels, float scale) {
        // Returned without the clamp, so a start beyond the limit survives on an axis that is not
        // dragged.
        if (pixels == 0)
            return start;
        // Counted from the press position, so rounding does not add up over a drag. From 10, a
        // movement of 8 pixels at 1.5875 gives 12.7, rounded to 13, hence 23.
        return std::clamp(start + int(std::lround(float(pixels) * scale)), -kLimit, kLimit);
    };
    return {moved(mPressPosition.x(), movement.x(), mScaleX),
            moved(mPressPosition.y(), movement.y(), mScaleY)};
}

void CSurround::mousePressEvent(QMouseEvent* event) {
    if (mDragging || event->button() != Qt::LeftButton || mMain.isNull())
        return;
    const QRect puck(calcOrigin(0), mMain.size());
    mDragging = puck.contains(event->localPos().toPoint());
    mPressPoint = event->localPos().toPoint();
    mPressPosition = mPositions[0];
    mMoved = false;
    mCountdown = kGhostEvery;
}

void CSurround::mouseMoveEvent(QMouseEvent* event) {
    if (!mDragging)
        return;
    const QPoint at = event->localPos().toPoint();
    // A click on the puck away from its centre must not pull the puck under the pointer.
    if (!mMoved && at == mPressPoint)
        return;
    // Stays set for the rest of the drag, so coming back to the pressed pixel restores the press
    // position.
    mMoved = true;
    moveTo(positionAfterMovement(at - mPressPoint));
}

void CSurround::mouseReleaseEvent(QMouseEvent* event) {
    if (!mDragging)
        return;
    const QPoint at = event->localPos().toPoint();
    // The release may lie on a pixel no move event reported. If it does not, moveTo finds the
    // position unchanged and writes nothing.
    if (mMoved || at != mPressPoint)
        moveTo(positionAfterMovement(at - mPressPoint));
    mDragging = false;
}

void CSurround::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Showing the pad announces its position; a slot that answers with setXY must not write to
    // memory.
    ++mSuppressWrites;
    emitSignals_bridge(this);
    --mSuppressWrites;
}

void CSurround::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Row 0 of the background is the enabled look and row 1 the disabled one, which is shown
    // without puck or ghosts.
    NS_Utilities::drawPartialPixmap(painter, QPoint(0, isEnabled() ? 0 : 1), mBackground,
                                    QSize(1, mSubImages), nullptr);
    if (!isEnabled() || mMain.isNull())
        return;
    painter.drawPixmap(calcOrigin(0), mMain);
    for (int k = 1; k <= mGhostCount; ++k)
        painter.drawPixmap(calcOrigin(k), mMain);
}
