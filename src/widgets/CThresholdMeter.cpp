/*
 * Picks one frame of a picture strip from the latest meter reading and paints it. connectMemAPI
 * looks up the threshold table, starts the meter feed and creates the notifiers; after that,
 * process stores readings, while changeState and onlineChange alter conditions that state()
 * weighs. These paths end in showFrame, which keeps state()'s answer in mShownFrame for draw to
 * paint. showRest bypasses state() and shows frame 0 on binding, unbinding and reset.
 */
#include "CThresholdMeter.h"

#include "CSimpleNotifier.h"
#include "ErasePixmap.h"
#include "IPrefsQuery.h"
#include "K_Guard.h"
#include "MainThread.h"
#include "MeterFeed.h"
#include "PixmapUtilities.h"
#include "PreferenceIds.h"

#include <QPainter>

CThresholdMeter::CThresholdMeter(QWidget* parent, const char*) : QWidget(parent) {
    setNumDefaultKind(0);
    setUndoEnable(false);
    setFocusPolicy(Qt::ClickFocus);
}

CThresholdMeter::~CThresholdMeter() {
    if (memAPIReady() && mConnected && mMemAPI)
        mMemAPI->MAPI_reqMeterData(false, this, element, param, channel);
    deleteNotifiers();
}

bool CThresholdMeter::levelMetersOn() const {
    IPrefsQuery* prefs = mMemAPI ? mMemAPI->MAPI_prefs() : nullptr;
    if (!prefs)
        return false;
    const QVariant on = prefs->getProperty(NS_Prefs::kLevelMeterMode);
    return on.isValid() && on.toBool();
}

int CThresholdMeter::state() const {
    if (!mOnline || mStateValue == 0 || !levelMetersOn())
        return 0;
    // With a table the frame number falls as the reading rises, and entry 0 is not compared. If
    // entries 1 to 3 are 10, 20 and 30, a reading of 25 has two at or below it and gives frame 3 -
    // 2 = 1. Counting the matches works without a sorted table.
    if (mSearched > 0) {
        int atOrBelow = 0;
        for (int i = 1; i <= mSearched; ++i)
            if (mTable[i] <= mReading)
                ++atOrBelow;
        return mSearched - atOrBelow;
    }
    // Without a table, a reading equal to mThresholdLevel counts as reached. At level 20, a
    // reading of 19 gives 1, 20 to 125 give 2, and 126 gives 3, which needs a strip of at least
    // four frames.
    if (mReading < mThresholdLevel)
        return 1;
    return mReading > kOverThreshold ? 3 : 2;
}

void CThresholdMeter::showFrame(bool skipWhenShown) {
    const int frame = state();
    // A frame outside the strip is dropped, not clamped, so the last one stays.
    if (!NS_Utilities::mainThreadRunning() || frame < 0 || frame >= mSubImages)
        return;
    if (skipWhenShown && frame == mShownFrame)
        return;
    mShownFrame = frame;
    ErasePixmap::install(this, [this](QPainter& painter) { draw(painter); });
    update();
}

void CThresholdMeter::showRest() {
    if (!NS_Utilities::mainThreadRunning() || mSubImages < 1)
        return;
    mShownFrame = 0;
    ErasePixmap::install(this, [this](QPainter& painter) { draw(painter); });
    update();
}

void CThresholdMeter::setupTable() {
    // These fallbacks make state() compare with mThresholdLevel directly. A table with a single
    // entry also leaves mSearched at 0 and ends in that comparison.
    mTable = &mThresholdLevel;
    mSearched = 0;
    if (!memAPIReady() || !mMemAPI || mTableId == 0)
        return;
    int count = 0;
    const quint16* table = mMemAPI->MAPI_meterTable(mTableId, count, nullptr);
    if (table && count > 0) {
        mTable = table;
        mSearched = count - 1;
    }
}

// A notifier leaves the memory interface's observers before it goes.
void CThresholdMeter::deleteNotifiers() {
    for (CSimpleNotifier** notifier : {&mStateNotifier, &mThresholdNotifier}) {
        if (*notifier)
            (*notifier)->disconnectMemAPI();
        delete *notifier;
        *notifier = nullptr;
    }
}

void CThresholdMeter::connectMemAPI() {
    setupTable();
    if (!memAPIReady() || !mMemAPI)
        return;
    if (mConnected) {
        // A meter bound while the editor is online must see it go offline.
        mOnline = MeterFeed::start(*this, this);
        // Rebinding removes the old notifiers first, as the assignments below would otherwise lose
        // the only pointers to them.
        deleteNotifiers();
        if (!mStateAddress.isEmpty())
            mStateNotifier =
                CSimpleNotifier::Create(*mMemAPI, this, mStateAddress, channel, SLOT(changeState(int)));
        if (!mThresholdAddress.isEmpty())
            mThresholdNotifier = CSimpleNotifier::Create(*mMemAPI, this, mThresholdAddress, channel,
                                                         SLOT(changeThreshold(int)));
    }
    mReading = 0;
    showRest();
}

void CThresholdMeter::disconnectMemAPI() {
    if (memAPIReady() && mMemAPI) {
        if (mConnected) {
            MeterFeed::stop(*this, this);
            mOnline = false;
            deleteNotifiers();
        }
        mReading = 0;
        showRest();
    }
    mConnected = false;
}

void CThresholdMeter::process(const quint8* data, int operation, quint32) {
    if (operation != 0)
        return;
    // The first byte weighs 128, so bytes 1 and 5 give 133. A call without data keeps the stored
    // reading and only goes on to the redraw.
    if (data)
        mReading = static_cast<quint16>(data[0] * 128 + data[1]);
    if (!NS_Utilities::mainThreadRunning()) {
        if (mMemAPI)
            MAPI_postObserverEvent(mMemAPI, this);
        return;
    }
    showFrame(true);
}

void CThresholdMeter::changeState(int value) {
    if (value == mStateValue)
        return;
    mStateValue = value;
    showFrame(false);
}

void CThresholdMeter::changeThreshold(int value) {
    if (static_cast<quint16>(value) == mThresholdValue)
        return;
    mThresholdValue = static_cast<quint16>(value);
    showFrame(false);
}

void CThresholdMeter::onlineChange(bool online) {
    if (online == mOnline)
        return;
    mOnline = online;
    mReading = 0;
    showFrame(false);
}

void CThresholdMeter::resetMeter() {
    mReading = 0;
    if (mSubImages > 0)
        showRest();
}

void CThresholdMeter::setCombinedImage(const QPixmap& image) {
    mImage = image;
    if (isVisible())
        update();
}

void CThresholdMeter::draw(QPainter& painter) const {
    NS_Utilities::drawPartialPixmap(painter, QPoint(0, mShownFrame), mImage, QSize(1, mSubImages), nullptr);
}

void CThresholdMeter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    draw(painter);
}
