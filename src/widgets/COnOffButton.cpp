/*
 * Shows a parameter or a selection object's value as a two-state button and writes the user's
 * toggles back. Incoming values go through process, which turns them into a checked state, and
 * handleProcessChange, which applies it; a toggle reaches handleStateChanged, which writes the
 * matching value. Both directions meet in setChecked, and the mSilent count keeps a mirrored value
 * from being written again. The pictures are cut from one combined strip into COnOffButton_PD,
 * which polish may share through a cache server, so its fields can belong to more than this
 * button.
 */
#include "COnOffButton.h"

#include "CSimpleNotifier.h"
#include "K_Guard.h"
#include "MainThread.h"
#include "OneShotTimer.h"
#include "PixmapUtilities.h"
#include "TBoundValue.h"
#include "TCacheServer.h"
#include "UndoEdit.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <optional>

COnOffButton::COnOffButton(QWidget* parent, const char* name)
    : QPushButton(parent), mData(new COnOffButton_PD) {
    if (name) {
        setObjectName(QString::fromLatin1(name));
        // The object name doubles as the cache key; polish leaves a button without one unshared.
        mData->key = objectName();
    }
    setCheckable(true);
    TMemProxy::setNumDefaultKind(0);
    mToggleConnection = connect(this, &QAbstractButton::toggled, this, &COnOffButton::handleStateChanged);
}

COnOffButton::~COnOffButton() {
    // Shared data is handed back to the cache server, since other buttons may still draw from it;
    // unshared data is owned here.
    if (mShared)
        TCacheServer::release(mData);
    else
        delete mData;
}

CSimpleNotifier* COnOffButton::selectionObject() const {
    return mSelection.data();
}

void COnOffButton::disconnectAutomaticObserver() {
    disconnect(mToggleConnection);
}

void COnOffButton::setSelectionObject(CSimpleNotifier* selection) {
    mSelection = selection;
}

// Changes the pressed look alone, not the checked state, and returns the look it replaced.
bool COnOffButton::setClicked(bool pressed) {
    const bool previous = mPressedLook;
    mPressedLook = pressed;
    markDirty();
    return previous;
}

// ---- Binding -----------------------------------------------------------------------------------

void COnOffButton::connectMemAPI() {
    // The binding's own refresh follows; registering is all that is left to do here.
    if (mConnected && memAPIReady() && mMemAPI)
        mMemAPI->MAPI_registerObserver(this, observerKey(), nullptr);
}

// The selection object takes precedence over the parameter binding. With neither at hand it
// returns false and leaves the output untouched.
bool COnOffButton::currentValue(int* value) const {
    if (CSimpleNotifier* selection = mSelection.data()) {
        *value = selection->getValue();
        return true;
    }
    if (!memAPIReady() || !mMemAPI)
        return false;
    *value = mMemAPI->MAPI_getIndParam(element, param, channel, false, nullptr);
    return true;
}

void COnOffButton::process(const quint8* data, int operation, quint32 extra) {
    // Widgets may be touched on the main thread only, so a call from another thread just posts an
    // observer event.
    if (!NS_Utilities::mainThreadRunning()) {
        if (mMemAPI)
            MAPI_postObserverEvent(mMemAPI, this);
        return;
    }
    CSimpleNotifier* selection = mSelection.data();
    const bool ready = memAPIReady() && mMemAPI;
    // A shown value brings its number along and needs no source; the other operations have to read
    // one.
    if (operation != kShowValue && !selection && !ready)
        return;
    if (ready)
        setWidgetShowState(this);
    int value = 0;
    if (operation == kShowValue) {
        value = static_cast<int>(extra);
        // For a shown value extra is the number itself, so it is cleared here lest a value such as
        // 5 be taken below as the request to repaint.
        extra = 0;
    } else {
        currentValue(&value);
        // Copy, paste and default go through the selection object's binding when there is one.
        TMemProxy* binding = selection ? static_cast<TMemProxy*>(selection) : this;
        const bool bound = binding->memAPIReady() && binding->mMemAPI;
        switch (operation) {
        case TBoundValue::kRefresh:
            break;
        case TBoundValue::kDefault:
        case TBoundValue::kPaste:
        case TBoundValue::kCopy:
            if (!bound)
                return;
            // A paste without data skips this and keeps the value read above.
            if (operation == TBoundValue::kCopy || data || operation == TBoundValue::kDefault) {
                const int result = TBoundValue::valueForOperation(*binding, data, operation);
                if (operation == TBoundValue::kCopy)
                    return;
                value = result;
            }
            break;
        default:
            // The alternative default and anything above it leave a switch alone.
            return;
        }
    }
    // Anything but the on value counts as off: with an on value of 3, a 2 gives unchecked, or
    // checked when the logic is inverted.
    const bool checked = (value == onValue()) != invertedLogic();
    handleProcessChange(operation, checked, extra != 0);
}

void COnOffButton::handleProcessChange(int operation, bool checked, bool extra) {
    if (operation > TBoundValue::kPaste)
        return;
    // A shown value never writes: a refresh and a shown value only mirror what is held elsewhere.
    const bool silent = operation == TBoundValue::kRefresh || operation == kShowValue;
    // setChecked emits toggled synchronously, so handleStateChanged runs while the count is raised
    // and does not write. Default and paste leave it alone, and their change is written.
    if (silent)
        ++mSilent;
    const QBrush background = palette().brush(QPalette::Current, backgroundRole());
    if (extra || background.texture().isNull())
        update();
    if (checked != isChecked()) {
        markDirty();
        setChecked(checked);
    }
    if (silent)
        --mSilent;
}

void COnOffButton::handleStateChanged(bool on) {
    if (!NS_Utilities::mainThreadRunning())
        return;
    int v = on ? onValue() : 0;
    // Mirrors the test in process. With an on value of 3, on and off write 3 and 0; inverted they
    // write 0 and 3.
    if (invertedLogic())
        v = (on && onValue() != 0) ? 0 : onValue();
    // A selector, with a clip value and no off state, writes nothing when it goes off with a value
    // of 0.
    if (mSilent == 0 && (hasOffState() || boolClipValue() == 0 || v != 0 || on)) {
        // A switch with undo off is one of the settings that take no undo step.
        std::optional<NoUndoStep> notUndone;
        // Held in an optional declared outside this test, so that the guard lasts until the write
        // below is done.
        if (!isUndoEnable())
            notUndone.emplace();
        if (memAPIReady() && mMemAPI) {
            mMemAPI->MAPI_setIndParam(element, param, channel, v, mMemAPI->MAPI_dirtyAllFlags(nullptr),
                                      IMemAPI::ePostToConsole);
            emit valueChanged(v);
        } else if (CSimpleNotifier* selection = mSelection.data()) {
            selection->setValue(v);
            emit valueChanged(v);
        }
    }
    markDirty();
    update();
}

void COnOffButton::setNonBoolValue(int value) {
    process(nullptr, kShowValue, static_cast<quint32>(value));
}

void COnOffButton::setDisabledUI(bool disabled) {
    TMemProxy::setDisabledUI(disabled);
    updateErasePixmap();
    update();
}

// ---- Press and release -------------------------------------------------------------------------

bool COnOffButton::hitButton(const QPoint& pos) const {
    if (!QPushButton::hitButton(pos))
        return false;
    if (boolClipValue() > 0 && !hasOffState()) {
        // A selected selector cannot be clicked off.
        int value = 0;
        // With no source to ask, the held value is inferred from the checked state, turned round
        // for inverted logic.
        const bool holdsOn = currentValue(&value) ? value == onValue() : isChecked() != invertedLogic();
        if (holdsOn)
            return false;
    }
    return true;
}

void COnOffButton::mousePressEvent(QMouseEvent* event) {
    markDirty();
    if (disabledUI() || (mPressedLook && isDown()) || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The last click's look may still linger: a quick next click (the second of a double-click) is
    // a click all the same.
    for (QTimer* linger :
         findChildren<QTimer*>(QLatin1String(kClickDelayTimer), Qt::FindDirectChildrenOnly)) {
        // deleteLater waits for the event loop, so the timer is stopped first; otherwise it could
        // still fire and clear the look of the new press.
        linger->stop();
        linger->deleteLater();
    }
    mPressedLook = true;
    if (autoRepeat()) {
        mData->pressHeld = true;
        mData->heldPosition = event->localPos();
        mData->heldButtons = event->buttons();
    }
    const bool switchesOn = !isChecked();
    // Chosen by the state this click leads to, not the present one.
    const TOnOffStateTrigger trigger = switchesOn ? onStateTrigger() : offStateTrigger();
    if (trigger == buttonPush) {
        mPressedLook = false;
        update();
        QPushButton::mousePressEvent(event);
        // Switching on the push needs a whole click, so a release is made up at the same place and
        // given straight to the base class. The real release then finds the button no longer down
        // and does not toggle it again.
        QMouseEvent release(QEvent::MouseButtonRelease, event->localPos(), event->windowPos(),
                            event->screenPos(), event->button(), event->buttons() & ~event->button(),
                            event->modifiers());
        QPushButton::mouseReleaseEvent(&release);
        return;
    }
    QPushButton::mousePressEvent(event);
}

void COnOffButton::mouseReleaseEvent(QMouseEvent* event) {
    markDirty();
    mData->pressHeld = false;
    const TOnOffStateTrigger trigger = isChecked() ? onStateTrigger() : offStateTrigger();
    if (disabledUI() || !useTrackingImage()) {
        mPressedLook = false;
    } else if (trigger == buttonPush) {
        mPressedLook = false;
        update();
    } else if (mPressedLook) {
        // The pressed picture stays for kTrackingHoldMs after the release, so that even a short
        // click can be seen. The timer carries a name by which the next press finds it.
        OneShotTimer::start(this, kClickDelayTimer, kTrackingHoldMs, [this] { clickDelayDone(); });
    }
    QPushButton::mouseReleaseEvent(event);
}

void COnOffButton::clickDelayDone() {
    mPressedLook = false;
    update();
}

void COnOffButton::changeEvent(QEvent* event) {
    // pressHeld is set for auto-repeating buttons alone. The release sent below passes through
    // mouseReleaseEvent, which clears it, so a further activation change sends no second one.
    if (event->type() == QEvent::ActivationChange && mData->pressHeld) {
        // The window lost the mouse: end an auto-repeating press as if the button was released.
        const QPointF at(qRound(mData->heldPosition.x()), qRound(mData->heldPosition.y()));
        QMouseEvent release(QEvent::MouseButtonRelease, at, mapToGlobal(at.toPoint()), Qt::LeftButton,
                            mData->heldButtons, Qt::NoModifier);
        QApplication::sendEvent(this, &release);
    } else if (event->type() == QEvent::EnabledChange) {
        enabledChange(!isEnabled());
    }
    QPushButton::changeEvent(event);
}

void COnOffButton::enabledChange(bool) {
    updateErasePixmap();
    repaint();
}

// ---- Look --------------------------------------------------------------------------------------

bool COnOffButton::blinkPhase() const {
    bool state = false;
    if (mMemAPI)
        mMemAPI->MAPI_blinkingTimer(&state, nullptr);
    return state;
}

const QPixmap& COnOffButton::stateImage() const {
    const bool showOn = isChecked() != imagesSwapped();
    return showOn ? mData->onImage : mData->offImage;
}

QPixmap COnOffButton::staticPixmap() const {
    // The order of the tests sets the precedence: blinking comes before the disabled picture and
    // that before the tracking one, while a pressed look suspends the blinking.
    if (!mPressedLook && blinkingMode()) {
        const bool showOn = blinkPhase() != imagesSwapped();
        return showOn ? mData->onImage : mData->offImage;
    }
    if (!isEnabled() && !mData->disabledImage.isNull())
        return mData->disabledImage;
    if (mPressedLook && useTrackingImage())
        return mData->trackingImage;
    return stateImage();
}

void COnOffButton::repaintScreenPrimitive(QPainter& painter) {
    if (hasDisableImage() || isEnabled()) {
        const QPixmap image = staticPixmap();
        if (!image.isNull())
            painter.drawPixmap(0, 0, image);
        return;
    }
    // A disabled button without a picture of its own shows its present state in grey.
    const QPixmap& image = stateImage();
    if (!image.isNull())
        painter.drawImage(QPoint(0, 0), NS_Utilities::applyGreyTransformation(image));
}

void COnOffButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    repaintScreenPrimitive(painter);
    mDirty = false;
}

void COnOffButton::updateErasePixmap() {
    if (!hasDisableImage() && !isEnabled())
        return;
    const QPixmap image = staticPixmap();
    QPalette pal = palette();
    // handleProcessChange looks for this texture and asks for a repaint on every call while the
    // background has none.
    pal.setBrush(QPalette::All, backgroundRole(), QBrush(image));
    setPalette(pal);
}

void COnOffButton::polish() {
    ensurePolished();
    if (mData->useCount == 0 && !mData->key.isEmpty()) {
        QObject* holder = nullptr;
        TCacheServer* server =
            mData->nImageCategories == 1 ? TCacheServer::enclosing(this, &holder) : nullptr;
        // Strips with several categories are not shared, because buttons showing different columns
        // would overwrite one another's cut pictures.
        if (server) {
            // The key is copied first, as the data that holds it is handed to the server in the
            // same call.
            const QString key = mData->key;
            mShared = true;
            mData = static_cast<COnOffButton_PD*>(server->lookupOrStore(key, mData));
        } else {
            // Without a key, a later polish does not look for a server again.
            mData->key.clear();
        }
    }
    reloadImage(false);
    updateErasePixmap();
}

void COnOffButton::reloadImage(bool force) {
    COnOffButton_PD& d = *mData;
    // With two or more users the pictures have been cut already, so they are cut again only when
    // forced.
    if (d.nSubImages == 0 || (d.useCount >= 2 && !force) || d.combinedImage.isNull())
        return;
    const int frames = d.nSubImages;
    const int categories = std::max<int>(1, d.nImageCategories);
    // Frames lie below one another and categories side by side. An 80 by 120 strip with 4 frames
    // and 2 categories gives pictures of 40 by 30; category 1 starts at x 40, its frames at y 0,
    // 30, 60 and 90.
    const int h = d.combinedImage.height() / frames;
    const int w = d.combinedImage.width() / categories;
    const int x = std::clamp<int>(mCategory, 0, categories - 1) * w;
    auto frame = [&](int f) { return d.combinedImage.copy(x, f * h, w, h); };
    d.onImage = frame(0);
    // A single frame serves as both the on and the off picture.
    d.offImage = frame(frames > 1 ? 1 : 0);
    if (frames >= 3)
        d.trackingImage = frame(2);
    else
        d.trackingImage = (d.flag(COnOffButton_PD::kImagesSwapped) ? d.offImage : d.onImage).copy();
    // The disabled picture is the last frame. With three frames and the flag set, frame 2 is
    // therefore both the tracking and the disabled picture.
    if (frames == 4 || d.flag(COnOffButton_PD::kHasDisableImage))
        d.disabledImage = frame(frames - 1);
    else
        d.disabledImage = d.onImage.copy();
    markDirty();
}

void COnOffButton::setCurrentImage(int id) {
    if (id < 0 || id >= mData->nImageCategories)
        return;
    mCategory = static_cast<qint16>(id);
    reloadImage(false);
    updateErasePixmap();
    update();
}

void COnOffButton::setCombinedImage(const QPixmap& image) {
    markDirty();
    mData->combinedImage = image;
    // The setters for image, frames and categories can come in any order: reloadImage does nothing
    // until there is both an image and a frame count.
    reloadImage(false);
}

void COnOffButton::setnSubImages(int frames) {
    markDirty();
    // Kept in eight bits, so it is clamped first: 300 becomes 255 instead of wrapping to 44.
    mData->nSubImages = static_cast<quint8>(std::clamp(frames, 0, 255));
    reloadImage(false);
}

void COnOffButton::setnImageCategories(int categories) {
    markDirty();
    // A strip has at least one column.
    mData->nImageCategories = static_cast<quint8>(std::clamp(categories, 1, 255));
    reloadImage(false);
}

void COnOffButton::setHasDisableImage(bool on) {
    markDirty();
    // Nothing is cut here; the flag affects the disabled picture at the next reloadImage that does
    // cut.
    mData->setFlag(COnOffButton_PD::kHasDisableImage, on);
}

void COnOffButton::setUseTrackingImage(bool on) {
    markDirty();
    mData->setFlag(COnOffButton_PD::kUseTrackingImage, on);
}
