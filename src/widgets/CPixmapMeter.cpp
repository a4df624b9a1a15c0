/*
 * Turns two-byte meter readings into a frame of an image strip and paints that frame. A reading
 * goes from process through frameOf, which counts the thresholds it has reached, into
 * mTargetFrame; on the main thread it then becomes mShownFrame and the picture is rebuilt. The
 * thresholds come from the parsed bound list or from the memory interface, and setupTable picks
 * between them each time connectMemAPI runs. Until then no threshold is searched, so a reading
 * gives frame 0.
 */
#include "CPixmapMeter.h"

#include "ErasePixmap.h"
#include "K_Guard.h"
#include "MainThread.h"
#include "PixmapUtilities.h"

#include <QPainter>

#include <algorithm>

namespace {

// The leading 2 and 1 are the codes Qt's SIGNAL and SLOT macros put before a signature; a
// string-based connection needs them.
const char kOnlineSignal[] = "2onlineChanged(bool)";
const char kOnlineSlot[] = "1onlineChange(bool)";
// Fills the entries that have no threshold. A reading is at most 255 * 128 + 255 = 32895, so it
// never reaches this mark.
constexpr quint16 kEndMark = 65535;

} // namespace

CPixmapMeter::CPixmapMeter(QWidget* parent, const char*) : QWidget(parent) {
    setNumDefaultKind(0);
    setUndoEnable(false);
    mTable = mBoundTable.data();
}

CPixmapMeter::~CPixmapMeter() {
    if (memAPIReady() && mConnected && mMemAPI)
        mMemAPI->MAPI_reqMeterData(false, this, element, param, channel);
}

void CPixmapMeter::setnSubImages(int frames) {
    frames = std::max(1, frames);
    if (frames == mSubImages)
        return;
    mSubImages = frames;
    // The table in use may be the bound table, which is about to move.
    const bool usingBound = mTable == mBoundTable.data();
    // assign may move the storage, so mTable has to be fetched again below, and the end marks must
    // be in place before the list is parsed over them.
    mBoundTable.assign(std::size_t(frames), kEndMark);
    parseBoundList();
    if (usingBound) {
        mTable = mBoundTable.data();
        mSearched = std::min(mSearched, mSubImages - 1);
    }
    resizeToFrame();
}

void CPixmapMeter::setnImageCategories(int categories) {
    categories = std::max(1, categories);
    if (categories == mCategories)
        return;
    mCategories = categories;
    resizeToFrame();
}

void CPixmapMeter::setSubDirection(SubDirection direction) {
    if (direction == mDirection)
        return;
    mDirection = direction;
    resizeToFrame();
}

void CPixmapMeter::setBoundList(const QString& list) {
    if (list == mBoundList)
        return;
    mBoundList = list;
    parseBoundList();
}

void CPixmapMeter::parseBoundList() {
    const QStringList parts = mBoundList.split(QLatin1Char(';'));
    for (int i = 0; i < parts.size() && i < mSubImages; ++i) {
        bool ok = false;
        const uint value = parts.at(i).toUInt(&ok, 16);
        // "10;20" gives 16 and 32; a part that is not hexadecimal or exceeds 65535 becomes 0.
        mBoundTable[std::size_t(i)] = ok && value <= kEndMark ? static_cast<quint16>(value) : 0;
    }
}

void CPixmapMeter::setCombinedImage(const QPixmap& image) {
    mImage = image;
    if (isVisible())
        update();
}

void CPixmapMeter::resizeToFrame() {
    if (mImage.isNull() || mSubImages == 0)
        return;
    // A 400 x 60 strip with 10 frames and 2 categories makes the widget 40 x 30.
    if (mDirection == FramesHorizontal)
        setFixedSize(mImage.width() / mSubImages, mImage.height() / mCategories);
    else
        setFixedSize(mImage.width() / mCategories, mImage.height() / mSubImages);
}

void CPixmapMeter::setCurrentImage(int id) {
    // The bound is the frame count, as forms expect.
    if (id >= 0 && id < mSubImages)
        mCategory = id;
    rebuild();
}

void CPixmapMeter::setupTable() {
    int count = 0;
    const quint16* table = memAPIReady() && mMemAPI && mTableId != 0
                               ? mMemAPI->MAPI_meterTable(mTableId, count, nullptr)
                               : nullptr;
    if (table && count > 0) {
        mTable = table;
        // N frames are told apart by N - 1 limits, so the last frame needs no threshold of its
        // own.
        mSearched = std::min(count, mSubImages - 1);
    } else {
        mTable = mBoundTable.data();
        mSearched = int(mBoundTable.size()) - 1;
    }
}

int CPixmapMeter::frameOf(int reading) const {
    // The thresholds must ascend for this binary search. With 16, 32 and 48 searched, a reading of
    // 32 has reached two of them and selects frame 2, while 15 selects frame 0.
    const quint16* end = mTable + mSearched;
    return int(std::upper_bound(mTable, end, reading, [](int r, quint16 t) { return r < int(t); }) - mTable);
}

void CPixmapMeter::connectMemAPI() {
    setupTable();
    if (!memAPIReady() || !mMemAPI)
        return;
    if (mConnected) {
        mMemAPI->MAPI_reqMeterData(true, this, element, param, channel);
        mMemAPI->MAPI_signalSlot(kOnlineSignal, this, kOnlineSlot, true);
        // A meter bound while the editor is online must see it go offline.
        mOnline = (mMemAPI->MAPI_online() & 3) == 3;
    }
    resetMeter();
}

void CPixmapMeter::disconnectMemAPI() {
    if (memAPIReady() && mConnected && mMemAPI) {
        mMemAPI->MAPI_reqMeterData(false, this, element, param, channel);
        mMemAPI->MAPI_signalSlot(kOnlineSignal, this, kOnlineSlot, false);
    }
    mConnected = false;
}

void CPixmapMeter::process(const quint8* data, int operation, quint32) {
    if (operation != 0)
        return;
    // Null data keeps the target already stored, which resetMeter relies on.
    if (data)
        mTargetFrame = frameOf(data[0] * 128 + data[1]);
    if (mTargetFrame == mShownFrame)
        return;
    // Only the main thread rebuilds the picture; elsewhere the target stays stored and an observer
    // event is posted.
    if (!NS_Utilities::mainThreadRunning()) {
        if (mMemAPI)
            MAPI_postObserverEvent(mMemAPI, this);
        return;
    }
    // A table from the memory interface can still yield a frame past the strip's end when the
    // frame count was lowered after setupTable.
    if (mTargetFrame < mSubImages)
        mShownFrame = mTargetFrame;
    else
        mShownFrame = mTargetFrame = 0;
    rebuild();
}

void CPixmapMeter::resetMeter() {
    mTargetFrame = 0;
    process(nullptr, 0, 0);
    update();
}

void CPixmapMeter::onlineChange(bool online) {
    if (online == mOnline)
        return;
    mOnline = online;
    resetMeter();
}

void CPixmapMeter::rebuild() {
    ErasePixmap::install(this, [this](QPainter& painter) { draw(painter); });
    update();
}

void CPixmapMeter::draw(QPainter& painter) const {
    if (mImage.isNull())
        return;
    if (mDirection != FramesVertical)
        NS_Utilities::drawPartialPixmap(painter, QPoint(mShownFrame, mCategory), mImage,
                                        QSize(mSubImages, mCategories), nullptr);
    else
        NS_Utilities::drawPartialPixmap(painter, QPoint(mCategory, mShownFrame), mImage,
                                        QSize(mCategories, mSubImages), nullptr);
}

void CPixmapMeter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    draw(painter);
}
