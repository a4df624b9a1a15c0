/*
 * Draws a column of send bars in one widget and turns mouse input over them into level and switch
 * writes. Many setters store their input and request a layout or repaint; short timers merge these
 * requests into ylayout, which places the bars, and forceAnUpdate, which rebuilds the background
 * and repaints. Painting and the background share draw, so both show the same picture. A left
 * press stores the send in mHit, and the move, release and valueChange steps work on it until the
 * release clears it. Create the sends and set the numbering before the address, because
 * setNamedAddress numbers just the sends that exist then.
 */
#include "CCompositeAux.h"

#include "AuxColumnLayout.h"
#include "CAuxChild.h"
#include "ErasePixmap.h"
#include "MainThread.h"
#include "MemAPIMouseFilter.h"
#include "OneShotTimer.h"
#include "TBoundValue.h"
#include "TParamInfo.h"
#include "Utilities.h"

#include <QBuffer>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

CCompositeAux::CCompositeAux(QWidget* parent, const char* name) : QWidget(parent) {
    if (name)
        setObjectName(QString::fromLatin1(name));
    setNumDefaultKind(0);
    setUndoEnable(false);
    // The wheel writes the send under the pointer: the undo filter takes a snapshot of it first.
    setProperty(MemAPIMouseFilter::kWheelWritesProperty, true);
}

CCompositeAux::~CCompositeAux() = default;

CAuxChild* CCompositeAux::send(int index) const {
    return index >= 0 && index < numChildren() ? mSends[std::size_t(index)] : nullptr;
}

// ---- Naming and binding ------------------------------------------------------------------------

void CCompositeAux::setNamedAddress(const QString& text) {
    if (text == mTemplate)
        return;
    mTemplate = text;
    // Numbers run down from the last send, so the first one gets mChildIndexStart. With 12 sends
    // and a start of 1 the last gets 12, or 0b in hexadecimal mode, which takes one off first.
    int n = numChildren() + mChildIndexStart - 1;
    for (auto it = mSends.rbegin(); it != mSends.rend() && n >= mChildIndexStart; ++it, --n) {
        const QString number =
            mAddrMode == kHexFromZero ? QString::asprintf("%02x", n - 1) : QString::number(n);
        (*it)->setNamedAddress(QString(text).replace(QStringLiteral("%1"), number));
    }
    QString own = QString(text).replace(QStringLiteral("%1"), QStringLiteral("1"));
    // In hexadecimal mode the plain 1 put in above would not match the two-digit form, so the
    // column borrows its first send's address.
    if (mAddrMode == kHexFromZero && !mSends.empty())
        own = mSends.front()->namedAddress();
    TMemProxy::setNamedAddress(own);
    channel = -2;
}

// One connected send is enough to show the column; its own connection counts just when it has no
// sends. An unconnected column is hidden only if it has an address, so an unnamed one keeps its
// visibility.
void CCompositeAux::applyConnection(int) {
    bool connected = mConnected;
    if (!mSends.empty())
        connected = std::any_of(mSends.rbegin(), mSends.rend(), [](CAuxChild* s) { return s->mConnected; });
    if (connected)
        show();
    else if (!namedAddress().isEmpty())
        hide();
}

// Gives the caller the send whose bar lies under the event, since the level belongs to the send
// and not to the column. On a switch area it returns null: toggle writes the undo record for that
// parameter itself.
TMemProxy* CCompositeAux::realMemoryProxy(QMouseEvent* event) {
    bool onSwitch = false;
    CAuxChild* hit = event ? hitTest(event->pos(), &onSwitch) : nullptr;
    return hit && !onSwitch ? hit : nullptr;
}

// ---- Setters -----------------------------------------------------------------------------------

void CCompositeAux::setStateImage(int state, const QPixmap& image) {
    // The index follows CAuxChild::SelectorState, 0 to 3. The size of image 2 is the bar size in
    // ylayout, so a new image needs a layout and not just a repaint.
    mStateImages[state] = image;
    requestLayout();
}

void CCompositeAux::setThumbNailPostImage(const QPixmap& image) {
    mNails[0] = image;
    requestLayout();
}

void CCompositeAux::setThumbNailPreImage(const QPixmap& image) {
    mNails[1] = image;
    requestLayout();
}

void CCompositeAux::setSelectedNumberImage(const QPixmap& image) {
    mSelectedNumberImage = image;
    rebuildBackground();
    update();
}

void CCompositeAux::setSelectedNumberWidth(int width) {
    mSelectedNumberWidth = width;
    rebuildBackground();
    update();
}

void CCompositeAux::setSelectedIndex(int index) {
    mSelectedIndex = index;
    rebuildBackground();
    update();
}

void CCompositeAux::setNumChildren(int count) {
    count = std::max(0, count);
    if (count == numChildren())
        return;
    // mHit may point to a send deleted below. With it null, the move and release handlers return
    // early, which ends a drag in progress.
    mHit = nullptr;
    for (CAuxChild* s : mSends)
        delete s;
    mSends.clear();
    // The new sends have no rectangles yet; this makes draw run the pending layout before it
    // paints them.
    mLaidOut = false;
    for (int k = 0; k < count; ++k) {
        auto* s = new CAuxChild(this);
        s->setHidden(!AuxColumnLayout::sendShown(mMask, k));
        mSends.push_back(s);
    }
    requestLayout();
}

// The forms set each list once; setting it again replaces it.
void CCompositeAux::setHeaderList(const QString& list) {
    mHeaderList = AuxColumnLayout::parseList(list);
    requestLayout();
}

void CCompositeAux::setLayerList(const QString& list) {
    mLayerList = AuxColumnLayout::parseList(list);
    requestRepaint();
}

void CCompositeAux::setSeparation(int separation) {
    if (separation < 0 || separation == mSeparation)
        return;
    mSeparation = separation;
    requestLayout();
}

void CCompositeAux::setMargin(int margin) {
    if (margin < 0 || margin == mMargin)
        return;
    mMargin = margin;
    requestLayout();
}

void CCompositeAux::setChildIndexStart(int start) {
    if (start >= 1)
        mChildIndexStart = start;
}

void CCompositeAux::setHeaderHeight(int height) {
    // Clamped before the cast, because 300 would otherwise wrap to 44 in eight bits.
    const auto h = static_cast<quint8>(std::clamp(height, 0, 255));
    if (h == mHeaderHeight)
        return;
    mHeaderHeight = h;
    requestRepaint();
}

void CCompositeAux::setPixmap(const QPixmap& image) {
    mPixmap = image;
    requestRepaint();
}

// ---- Folding and moving ------------------------------------------------------------------------

int CCompositeAux::calcHeight() const {
    return AuxColumnLayout::height(mHeaderHeight, mLayerList, mMask);
}

void CCompositeAux::setLayerCollapsed(uchar mask) {
    if (mask == mMask)
        return;
    // Stored before the rest, as both sendShown and calcHeight below work from the new mask.
    mMask = mask;
    for (int k = 0; k < numChildren(); ++k) {
        mSends[std::size_t(k)]->setHidden(!AuxColumnLayout::sendShown(mMask, k));
        emit layerChanged(mask);
    }
    setFixedHeight(calcHeight());
    requestLayout();
}

void CCompositeAux::setLayerMoved(int y) {
    if (this->y() == y)
        return;
    move(x(), y);
    emit layerMoved(y);
}

void CCompositeAux::setFixed(bool fixed, int childIndex, int count) {
    if (count < 1 || childIndex < 0)
        return;
    // The run is cut off at the last send: with 12 sends, index 10 and count 4 reach sends 10 and
    // 11.
    for (int k = childIndex; k < childIndex + count && k < numChildren(); ++k) {
        mSends[std::size_t(k)]->setFixed(fixed);
        mSends[std::size_t(k)]->process(nullptr, 0, 0);
    }
}

// ---- Requests, layout, repaint -----------------------------------------------------------------

void CCompositeAux::requestLayout() {
    // Requests made before the main thread runs are dropped without being counted, so the first
    // one after that still finds zero and starts the timer.
    if (!NS_Utilities::mainThreadRunning())
        return;
    // Only the first request starts the timer. Later ones just raise the count until ylayout
    // clears it, so a form setting ten properties in a row gets one layout.
    if (mLayoutPending++ == 0)
        OneShotTimer::start(this, "layout", kLayoutDelayMs, [this] { ylayout(); });
}

void CCompositeAux::requestRepaint() {
    if (!NS_Utilities::mainThreadRunning())
        return;
    if (mRepaintPending++ == 0)
        OneShotTimer::start(this, "repaint", kRepaintDelayMs, [this] { forceAnUpdate(); });
}

void CCompositeAux::ylayout() {
    // draw can run the layout ahead of the timer; the timer then finds zero here and has nothing
    // left to do.
    if (mLayoutPending == 0)
        return;
    mLayoutPending = 0;
    AuxColumnLayout::Geometry geometry;
    geometry.headerHeight = mHeaderHeight;
    geometry.headerList = mHeaderList;
    geometry.separation = mSeparation;
    geometry.margin = mMargin;
    geometry.bar = mStateImages[2].size();
    const std::vector<QRect> bars = AuxColumnLayout::bars(geometry, numChildren(), mMask);
    for (int k = 0; k < numChildren(); ++k) {
        // A folded send keeps its old rectangle, which does no harm as drawing and hit testing
        // skip hidden sends.
        if (mSends[std::size_t(k)]->isHidden())
            continue;
        mSends[std::size_t(k)]->setRect(bars[std::size_t(k)]);
        mLaidOut = true;
    }
    requestRepaint();
}

void CCompositeAux::forceAnUpdate() {
    // Cleared before drawing, so that a request raised during the rebuild, as by ylayout from
    // draw, starts a new timer instead of being swallowed.
    mRepaintPending = 0;
    ++mForcedUpdates;
    rebuildBackground();
    repaint();
}

void CCompositeAux::polish() {
    ensurePolished();
    rebuildBackground();
}

void CCompositeAux::rebuildBackground() {
    ErasePixmap::install(this, [this](QPainter& painter) { draw(painter); });
}

void CCompositeAux::valueChange(int value, CAuxChild* forChild) {
    // Text goes out just for the send held by its bar; changes to other sends repaint without
    // disturbing the readout.
    if (!signalsBlocked() && mHit && !mToggleHit && forChild == mHit) {
        const QString text = TBoundValue::displayText(*mHit, mTableId, value, 0, nullptr);
        emit textualValueChange(text);
    }
    requestRepaint();
}

// ---- Drawing -----------------------------------------------------------------------------------

int CCompositeAux::barLength(const CAuxChild& send) const {
    if (!send.memAPIReady() || !send.mMemAPI)
        return 0;
    int minimum = 0, maximum = 0;
    send.range(&minimum, &maximum);
    // An empty range places the bar at its start.
    if (maximum == minimum)
        return 0;
    // The share of the range becomes a share of the image width: 250 in a range of 0 to 1000 on a
    // 40 pixel image gives 10 pixels.
    const float part = float(send.value() - minimum) / float(maximum - minimum);
    return TBoundValue::toIntSafe(double(part * float(mStateImages[2].width())));
}

void CCompositeAux::drawSend(QPainter& painter, const CAuxChild& send) const {
    const int length = barLength(send);
    if (length < 1)
        return;
    const int state = send.selectorState();
    // A selector state outside 0 to 3, such as the initial -1, falls back to image 2.
    const QPixmap& image = mStateImages[state >= 0 && state <= 3 ? state : 2];
    const QPixmap& nail = mNails[state == 1 || state == 3 ? 1 : 0];
    const QPoint at = send.rect().topLeft();
    painter.save();
    // The image is uncovered by the clip, not scaled, so its pattern stays in place while the
    // level changes.
    if (nail.isNull()) {
        painter.setClipRect(QRect(at, QSize(length, image.height())));
        painter.drawPixmap(at, image);
    } else {
        const int nw = nail.width();
        // The nail takes the last nw pixels of the length: at length 30 with a nail of 6, the bar
        // fills 24 pixels and the nail the next 6.
        painter.setClipRect(QRect(at, QSize(std::max(0, length - nw), image.height())));
        painter.drawPixmap(at, image);
        const QPoint nailAt(at.x() + length - nw, at.y());
        painter.setClipRect(QRect(nailAt, QSize(nw, nail.height())));
        painter.drawPixmap(nailAt, nail);
    }
    painter.restore();
}

void CCompositeAux::draw(QPainter& painter) {
    if (mSends.empty())
        return;
    painter.drawPixmap(0, 0, mPixmap, 0, 0, mPixmap.width(), mHeaderHeight);
    // mPixmap holds the column with all layers unfolded. sourceY passes every layer but targetY
    // only the shown ones, so shown layers close up: with a header of 20 and layers of 40, folding
    // layer 0 copies layer 1 from y 60 to y 20.
    int sourceY = mHeaderHeight, targetY = mHeaderHeight;
    for (int i = 0; i < mLayerList.size(); ++i) {
        const int h = mLayerList[i];
        if (AuxColumnLayout::layerShown(mMask, i)) {
            painter.drawPixmap(0, targetY, mPixmap, 0, sourceY, mPixmap.width(), h);
            const int first = i * AuxColumnLayout::kSendsPerLayer;
            if (mSelectedIndex >= first && mSelectedIndex < first + AuxColumnLayout::kSendsPerLayer &&
                mSelectedNumberWidth > 0)
                painter.drawPixmap(0, targetY, mSelectedNumberImage, mSelectedIndex * mSelectedNumberWidth,
                                   sourceY, mSelectedNumberWidth, h);
            targetY += h;
        }
        sourceY += h;
    }
    if (!mLaidOut)
        ylayout();
    for (CAuxChild* s : mSends)
        if (!s->isHidden())
            drawSend(painter, *s);
}

void CCompositeAux::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    draw(painter);
}

// ---- Mouse -------------------------------------------------------------------------------------

QRect CCompositeAux::switchArea(const CAuxChild& send) const {
    // The area includes the bar itself, so a test for the switch alone must check the bar first,
    // as hitTest does.
    return send.rect().adjusted(-mMargin, 0, 0, 0);
}

CAuxChild* CCompositeAux::hitTest(const QPoint& point, bool* onSwitch) const {
    *onSwitch = false;
    for (CAuxChild* s : mSends) {
        if (s->isHidden())
            continue;
        if (s->rect().contains(point))
            return s;
        if (switchArea(*s).contains(point)) {
            *onSwitch = true;
            return s;
        }
    }
    return nullptr;
}

int CCompositeAux::valueFromX(const CAuxChild& send, int x) const {
    const int width = mStateImages[2].width();
    // A bar without width has no positions to take a value from.
    if (width <= 0)
        return send.value();
    int minimum = 0, maximum = 0;
    send.range(&minimum, &maximum);
    const float part = float(x - send.rect().left()) / float(width);
    // Worked out in 64 bits, since the span of two ints may not fit in an int. With a range of 0
    // to 1000 and a width of 40, 10 pixels in gives 250.
    const qint64 v =
        qint64(minimum) + TBoundValue::toIntSafe(double(float(qint64(maximum) - minimum) * part));
    // The inner max keeps the bounds in order, which clamp requires, even if the maximum is below
    // the minimum.
    return int(std::clamp<qint64>(v, minimum, std::max(minimum, maximum)));
}

int CCompositeAux::valueFromMovement(const CAuxChild& send, int startValue, int movement) const {
    const int width = mStateImages[2].width();
    if (width <= 0)
        return send.value();
    int minimum = 0, maximum = 0;
    send.range(&minimum, &maximum);
    // The track is never shorter than kDragSpanPixels: for a range of 0 to 1024 and a 40 pixel
    // bar, 64 pixels to the right add 1024 * 64 / 256 = 256.
    const double change =
        double(qint64(maximum) - minimum) * double(movement) / double(std::max(width, kDragSpanPixels));
    const qint64 v = qint64(startValue) + qint64(std::llround(std::clamp(change, -4e9, 4e9)));
    return int(std::clamp<qint64>(v, minimum, std::max(minimum, maximum)));
}

void CCompositeAux::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    mHit = hitTest(event->pos(), &mToggleHit);
    if (!mHit || mToggleHit)
        return;
    emit alternativeDisplayBegin();
    // With Shift or Control held the send is not marked pressed, so moves leave its level alone;
    // the display signals still come as a pair because the release emits the end either way.
    const Qt::KeyboardModifiers held = event->modifiers() | NS_Utilities::modifierState();
    if (!(held & (Qt::ShiftModifier | Qt::ControlModifier))) {
        // A press alone changes nothing: the level moves with the pointer from its first move on.
        mPressX = mLastX = event->pos().x();
        mPressValue = mHit->value();
        mMoved = false;
        mHit->setPressed(true);
        valueChange(mHit->value(), mHit); // the strip's readout shows the level while the bar is held
    }
}

void CCompositeAux::wheelEvent(QWheelEvent* event) {
    bool onSwitch = false;
    CAuxChild* hit = hitTest(event->position().toPoint(), &onSwitch);
    // Qt reports 120 a notch, so 240 gives 2 and -120 gives -1; less than a full notch gives 0 and
    // the event is ignored.
    const int notches = event->angleDelta().y() / 120;
    if (!hit || onSwitch || hit->isHidden() || hit->isFixed() || notches == 0) {
        event->ignore();
        return;
    }
    int minimum = 0, maximum = 0;
    hit->range(&minimum, &maximum);
    // One step of the level's table a notch, as a knob of the same send turns.
    hit->SetValue(
        int(std::clamp<qint64>(qint64(hit->value()) + notches, minimum, std::max(minimum, maximum))));
    if (hit == mHit && hit->isPressed()) {
        // Wheeled while dragged: the drag goes on from the level the notch left.
        mPressValue = hit->value();
        mPressX = mLastX;
    }
    rebuildBackground();
    repaint();
    event->accept();
}

void CCompositeAux::mouseMoveEvent(QMouseEvent* event) {
    if (!mHit || mToggleHit || !mHit->isPressed() || mHit->isHidden())
        return;
    // Only the first move is filtered. Once mMoved is set, returning to the pressed column must
    // write mPressValue again.
    if (!mMoved && event->pos().x() == mPressX)
        return;
    mMoved = true;
    mLastX = event->pos().x();
    mHit->SetValue(valueFromMovement(*mHit, mPressValue, event->pos().x() - mPressX));
    rebuildBackground();
    repaint();
}

void CCompositeAux::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !mHit)
        return;
    CAuxChild* hit = mHit;
    if (!mToggleHit) {
        if (hit->isPressed()) {
            // A click without movement writes nothing, so it cannot alter the level.
            if (mMoved || event->pos().x() != mPressX)
                hit->SetValue(valueFromMovement(*hit, mPressValue, event->pos().x() - mPressX));
            hit->setPressed(false);
        }
        mHit = nullptr;
        emit alternativeDisplayEnd();
    } else {
        mHit = nullptr;
        // The switch flips only if the pointer is released over the same send; letting go
        // elsewhere cancels it.
        if (switchArea(*hit).contains(event->pos()))
            toggle(*hit);
    }
    mToggleHit = false;
}

// One undo record of the old switch state, then the switch flipped.
void CCompositeAux::toggle(CAuxChild& send) {
    IMemAPI* api = send.mMemAPI;
    const int p = send.switchParam();
    if (!api || !send.memAPIReady() || p < 0)
        return;
    // Read before the write below, because the undo record must hold the state being left.
    const int old = api->MAPI_getIndParam(send.element, static_cast<short>(p), send.channel, false, nullptr);
    if (QBuffer* buffer = api->MAPI_createUndoObject()) {
        buffer->open(QIODevice::WriteOnly);
        {
            QDataStream stream(buffer);
            stream.setVersion(TParamInfo::kStreamVersion);
            TParamInfoWriter(send, old, &stream, static_cast<short>(p));
        }
        buffer->close();
        api->MAPI_pushUndoObject(buffer);
    }
    // Any nonzero state turns off and zero turns on. This also happens when no undo buffer was
    // created.
    api->MAPI_setIndParam(send.element, static_cast<short>(p), send.channel, old == 0 ? 1 : 0,
                          api->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
}
