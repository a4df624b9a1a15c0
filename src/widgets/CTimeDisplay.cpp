/*
 * Receives time code words, stores the newest one and draws it as text at a limited rate. process
 * may run on another thread, so the word and the dirty flag are atomic and the painting is left to
 * the main thread. The service signal and process both lead to drawIfDue, which repaints when the
 * text is out of date and the interval has passed. A timer repeats the request for time code
 * throughout the display's life.
 */
#include "CTimeDisplay.h"

#include "CSimpleNotifier.h"
#include "K_Guard.h"
#include "MainThread.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QPainter>
#include <QTimer>

const char* const CTimeDisplay::kFrameRateAddress = "00kSetupTCEventParams/kTCEventFrameRate";

namespace {

// Qt's SIGNAL and SLOT macros put 2 before a signal and 1 before a slot; these strings spell that
// out by hand.
const char kServiceSignal[] = "2frequentServiceEvent()";
const char kUpdateSlot[] = "1updateIfNeeded()";

qint64 steadyMs() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

} // namespace

CTimeDisplay::CTimeDisplay(QWidget* parent, const char* name) : QWidget(parent), mClock(steadyMs) {
    if (name)
        setObjectName(QString::fromLatin1(name));
    setUndoEnable(false);
    setNumDefaultKind(0);
    mRequestTimer = new QTimer(this);
    mRequestTimer->setObjectName(QStringLiteral("timeCodeRequest"));
    connect(mRequestTimer, &QTimer::timeout, this, &CTimeDisplay::postTimecodeRequest);
    mRequestTimer->start(kRequestMs);
    mLastDrawing = mClock();
}

// The memory interface keeps the observer of incoming time code: a display that goes away takes
// itself out of it (the console goes on sending).
CTimeDisplay::~CTimeDisplay() {
    if (mMemAPI)
        mMemAPI->MAPI_unregisterObserver(this, IMemAPI::kTimeCodeObserverKey);
    deleteNotifier();
}

// The notifier leaves the memory interface's observers before it goes.
void CTimeDisplay::deleteNotifier() {
    if (mFrameRateNotifier)
        mFrameRateNotifier->disconnectMemAPI();
    delete mFrameRateNotifier;
    mFrameRateNotifier = nullptr;
}

void CTimeDisplay::setClock(std::function<qint64()> clock) {
    // An empty function brings back the steady clock. The last drawing time is taken again, as
    // times from two clocks can't be compared.
    mClock = clock ? std::move(clock) : std::function<qint64()>(steadyMs);
    mLastDrawing = mClock();
}

QString CTimeDisplay::format(quint32 timeCode, int timeCodeFormat) {
    // Each byte is printed in decimal, highest first: 0x0A020304 gives "10:02:03.04", with a point
    // added for formats 1 and 3.
    const char* pattern =
        timeCodeFormat == 1 || timeCodeFormat == 3 ? "%02d:%02d:%02d.%02d." : "%02d:%02d:%02d.%02d";
    return QString::asprintf(pattern, int(timeCode >> 24), int((timeCode >> 16) & 0xFF),
                             int((timeCode >> 8) & 0xFF), int(timeCode & 0xFF));
}

void CTimeDisplay::connectMemAPI() {
    if (!mMemAPI)
        return;
    // Once only, however often the display is bound.
    mMemAPI->MAPI_signalSlot(kServiceSignal, this, kUpdateSlot, false);
    mMemAPI->MAPI_signalSlot(kServiceSignal, this, kUpdateSlot, true);
    if (!mFrameRateNotifier)
        mFrameRateNotifier = CSimpleNotifier::Create(*mMemAPI, this, QString::fromLatin1(kFrameRateAddress),
                                                     0, SLOT(setTimeCodeFormat(int)));
    mMemAPI->MAPI_reqTimeCodeCounter(true, this);
}

void CTimeDisplay::postTimecodeRequest() {
    // Before the first binding there is no console to ask.
    if (mMemAPI)
        mMemAPI->MAPI_reqTimeCodeCounter(true, this);
}

void CTimeDisplay::disconnectMemAPI() {
    deleteNotifier();
    TMemProxy::disconnectMemAPI();
}

void CTimeDisplay::setTimeCodeFormat(int value) {
    if (value == mFormat)
        return;
    mFormat = value;
    // Marks the text as out of date even if the time code stands still; the next due draw shows
    // the change.
    mDirty.store(true);
}

void CTimeDisplay::process(const quint8* data, int operation, quint32) {
    if (data && operation == 0) {
        const quint32 word =
            (quint32(data[0]) << 24) | (quint32(data[1]) << 16) | (quint32(data[2]) << 8) | data[3];
        // exchange stores the word and returns the old one in one step, so a repeated word causes
        // no repaint.
        if (mTimeCode.exchange(word) != word)
            mDirty.store(true);
    }
    if (!NS_Utilities::mainThreadRunning()) {
        if (mMemAPI)
            MAPI_postObserverEvent(mMemAPI, this);
        return;
    }
    drawIfDue();
}

void CTimeDisplay::updateIfNeeded() {
    drawIfDue();
}

void CTimeDisplay::drawIfDue() {
    if (!isVisible())
        return;
    const qint64 now = mClock();
    // The default of 20 gives 1000 / 20 = 50, so a draw needs at least 51 ms since the last. While
    // the widget is hidden the dirty flag stays set, and the change is drawn later.
    if (now - mLastDrawing <= 1000 / updateFrequency())
        return;
    if (mDirty.load())
        repaint();
    else
        mLastDrawing = now;
}

QSize CTimeDisplay::sizeHint() const {
    // A zero baseline marks the first call, which alone shrinks the font: 12 points become 9. The
    // baseline is then kept at 1 or more, so later calls don't shrink it again. A font sized in
    // pixels has no point size and is left alone.
    if (mBaseline == 0) {
        QFont smaller = font();
        if (smaller.pointSize() > 0)
            smaller.setPointSize(smaller.pointSize() * 75 / 100);
        const_cast<CTimeDisplay*>(this)->setFont(smaller);
    }
    const QFontMetrics metrics(font());
    mBaseline = std::max(1, metrics.ascent() * 75 / 100);
    return QSize(metrics.boundingRect(QStringLiteral("00:00:00.00.")).width() + 4,
                 metrics.ascent() * 75 / 100 + 10);
}

void CTimeDisplay::paintEvent(QPaintEvent*) {
    if (!NS_Utilities::mainThreadRunning())
        return;
    // Cleared before the word is read: a word arriving in between sets the flag again and gets its
    // own draw, where the other order could lose it.
    mDirty.store(false);
    mText = format(mTimeCode.load(), mFormat);
    QPainter painter(this);
    painter.eraseRect(rect());
    painter.drawText(5, mBaseline + 7, mText);
    mLastDrawing = mClock();
    ++mDrawings;
}
