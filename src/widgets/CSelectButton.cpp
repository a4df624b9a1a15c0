/*
 * Keeps a select button in step with one shared parameter that holds the selected channel's
 * number. connectMemAPI fixes the number this button stands for and sets up three notifiers for
 * the pair mode and the group ids. From then on process compares the parameter with that number,
 * lights or clears the button and points one group notifier at the selected channel. Every change
 * of selection, pair mode or group id ends in checkBlinkState, which starts or stops the blinking.
 * mSilent above zero keeps state changes made by the code from being written back as a new
 * selection.
 */
#include "CSelectButton.h"

#include "CSimpleNotifier.h"
#include "K_Guard.h"
#include "MainThread.h"
#include "TBoundValue.h"
#include "TParamInfo.h"

#include <QTimer>

namespace {

const QString kPairAddress =
    QStringLiteral("FEkInputPair/kPair;10FEkMixPair/kPair;08FEkMatrixPair/kPair;03FEkStereoPair/kPair");
// Serves both group notifiers: they differ only in the channel they are bound to.
const QString kGroupAddress =
    QStringLiteral("FEkGroupID_Input/kGroupID;10FEkGroupID_Mix/kGroupID;08FEkGroupID_Matrix/"
                   "kGroupID;03FEkGroupID_Stereo/kGroupID");

} // namespace

CSelectButton::CSelectButton(QWidget* parent, const char* name) : COnOffButton(parent, name) {}

CSelectButton::~CSelectButton() {
    deleteNotifiers();
}

// The pointers go back to null because connectMemAPI creates only notifiers that are missing, and
// process and checkBlinkState test them before use.
void CSelectButton::deleteNotifiers() {
    delete mPair;
    delete mChannelGroup;
    delete mSelectedGroup;
    mPair = mChannelGroup = mSelectedGroup = nullptr;
}

// Gives -1 when the memory is not ready, which no quint16 select value can equal, so callers take
// it as no selection.
int CSelectButton::selectedChannel() const {
    return ready() ? mMemAPI->MAPI_getIndParam(element, param, 0, false, nullptr) : -1;
}

void CSelectButton::connectMemAPI() {
    if (!ready())
        return;
    // Held up through process() below, so that lighting the button for the present selection does
    // not post that selection again.
    ++mSilent;
    if (mConnected) {
        // Has to be taken before channel is cleared below. With channel 3, first 0 and a base
        // offset of 16 the button stands for 19.
        mSelectValue = static_cast<quint16>(channel + first + mBaseOffset);
        // The button observes and writes the one selected-channel parameter.
        channel = 0;
        mMemAPI->MAPI_registerObserver(this, observerKey(), nullptr);
        if (!mPair) {
            mPair = CSimpleNotifier::Create(*mMemAPI, this, kPairAddress, mSelectValue,
                                            SLOT(pairModeChanged(int)));
            // Takes over the present pair mode at once instead of waiting for its first change.
            pairModeChanged(mPair->getValue());
        }
        // Both group notifiers start on this button's own channel; process() then moves this one
        // to the selected channel, while mChannelGroup stays.
        if (!mSelectedGroup)
            mSelectedGroup = CSimpleNotifier::Create(*mMemAPI, this, kGroupAddress, mSelectValue,
                                                     SLOT(selGroupChanged(int)));
        if (!mChannelGroup)
            mChannelGroup = CSimpleNotifier::Create(*mMemAPI, this, kGroupAddress, mSelectValue,
                                                    SLOT(chGroupChanged(int)));
        checkBlinkState();
    }
    process(nullptr, TBoundValue::kRefresh, 0);
    --mSilent;
}

void CSelectButton::disconnectMemAPI() {
    deleteNotifiers();
    if (mConnected && ready())
        mMemAPI->MAPI_unregisterObserver(this, observerKey());
    mConnected = false;
}

void CSelectButton::process(const quint8* data, int operation, quint32) {
    if (!ready())
        return;
    // Widgets may be touched only on the main thread, so another thread just posts an event for
    // this observer and leaves.
    if (!NS_Utilities::mainThreadRunning()) {
        MAPI_postObserverEvent(mMemAPI, this);
        return;
    }
    int selected = selectedChannel();
    // The data pointer carries a QDataStream for copy and paste; it is null for a plain refresh
    // such as the one from connectMemAPI.
    auto* stream = const_cast<QDataStream*>(reinterpret_cast<const QDataStream*>(data));
    switch (operation) {
    case TBoundValue::kRefresh:
        break;
    case TBoundValue::kDefault:
        selected = mMemAPI->MAPI_getIndParamDefault(element, param, 0, false, nullptr);
        break;
    case TBoundValue::kPaste:
        // A record that fails to read, or that belongs to another parameter or element, leaves the
        // present selection in place.
        if (stream) {
            TParamInfoReader record(stream);
            if (stream->status() == QDataStream::Ok &&
                mMemAPI->MAPI_identicalElements(element, param, record.param, nullptr) &&
                record.element == element)
                selected = record.value;
        }
        break;
    case TBoundValue::kCopy:
        if (stream)
            TParamInfoWriter(*this, selected, stream);
        return;
    default:
        return;
    }
    if (mSelectedGroup && selected >= 0) {
        mMemAPI->MAPI_assignServerChannel(mSelectedGroup, selected);
        // Re-binding drops the observer of the previous channel; watch the new one's group id.
        mSelectedGroup->connectMemAPI();
    }
    checkBlinkState();
    TMemSilentHelper silence(mSilent, operation);
    const bool on = selected == mSelectValue;
    if (on != isChecked())
        setChecked(on);
}

void CSelectButton::handleStateChanged(bool on) {
    if (!NS_Utilities::mainThreadRunning())
        return;
    // Switching on writes this button's number as the new selection, but only when a user's press
    // caused it; with mSilent raised it is just a redraw.
    if (on) {
        if (mSilent == 0 && ready())
            mMemAPI->MAPI_setIndParam(element, param, 0, mSelectValue, mMemAPI->MAPI_dirtyAllFlags(nullptr),
                                      IMemAPI::ePostToConsole);
    } else if (ready() && selectedChannel() == mSelectValue) {
        // The selected channel's button cannot be clicked off; switching it back on writes nothing.
        ++mSilent;
        setChecked(true);
        --mSilent;
    }
    markDirty();
    updateErasePixmap();
    repaint();
}

// Any value other than zero counts as paired, and a repeat of the same mode is dropped.
void CSelectButton::pairModeChanged(int value) {
    const bool paired = value != 0;
    if (paired == mPairMode)
        return;
    mPairMode = paired;
    checkBlinkState();
}

void CSelectButton::chGroupChanged(int) {
    checkBlinkState();
}

void CSelectButton::selGroupChanged(int) {
    checkBlinkState();
}

// Blinks only when another channel is selected. A shared group id counts if it is neither 0 nor
// the unset value. Otherwise pair mode matches an even number with the odd one after it: 6 and 7
// both give 6 with the lowest bit cleared, while 7 and 8 give 6 and 8 and do not match.
void CSelectButton::checkBlinkState() {
    const int selected = selectedChannel();
    const int v = mSelectValue;
    bool blink = false;
    if (selected >= 0 && v != selected) {
        const int selectedGroup = mSelectedGroup ? mSelectedGroup->getValue() : 0;
        const int channelGroup = mChannelGroup ? mChannelGroup->getValue() : 0;
        if (selectedGroup != 0 && selectedGroup != CSimpleNotifier::kUnsetValue &&
            selectedGroup == channelGroup)
            blink = true;
        else if (mPairMode && (v & ~1) == (selected & ~1))
            blink = true;
    }
    if (blink)
        startBlinking();
    else
        stopBlinking();
}

void CSelectButton::startBlinking() {
    if (mBlinking || !mMemAPI)
        return;
    // The timer comes from the memory interface, not from this button, so buttons given the same
    // timer blink together. Without a timer mBlinking stays false and the next check tries again.
    QTimer* timer = mMemAPI->MAPI_blinkingTimer(nullptr, nullptr);
    if (!timer)
        return;
    mBlinking = true;
    mBlinkConnection = connect(timer, &QTimer::timeout, this, &CSelectButton::doBlink);
}

void CSelectButton::stopBlinking() {
    if (!mBlinking)
        return;
    // Cleared before the redraw, so that blinkingMode() already answers false while the button is
    // painted.
    mBlinking = false;
    disconnect(mBlinkConnection);
    if (NS_Utilities::mainThreadRunning()) {
        markDirty();
        updateErasePixmap();
        repaint();
    }
}

void CSelectButton::doBlink() {
    if (!NS_Utilities::mainThreadRunning())
        return;
    markDirty();
    updateErasePixmap();
    repaint();
}
