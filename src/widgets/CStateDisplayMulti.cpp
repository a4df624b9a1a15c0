/*
 * Paints one picture from two strips: a copy of the unlit strip, over which recombine lays the lit
 * band of each item whose bit is set. Property setters and memory notifications both end in
 * recombine, which does nothing until the strips and the item count fit together. Settings live in
 * a record that the widget owns at first; polish may exchange it for one held by an enclosing
 * cache, which is then released, not deleted. The further addresses are parsed from text on first
 * need and kept in that record.
 */
#include "CStateDisplayMulti.h"

#include "MainThread.h"
#include "TBoundValue.h"
#include "TCacheServer.h"

#include <QPainter>

// Pairs the two lists by position: groups "0;6" with starts "0;100" put item 6 at pixel row 100.
// The first entry wins for a repeated item, and lists of unequal length are ignored as a whole.
// Item 0 gets row 0 unless the lists place it.
void CStateDisplayMulti_PD::rebuildGroupStarts() {
    groupStarts.clear();
    if (iTtlNumber != 0 && groupsSet && startsSet) {
        const QStringList items = strItemGroups.split(QLatin1Char(';'));
        const QStringList rows = strItemStarts.split(QLatin1Char(';'));
        if (items.size() == rows.size() && !items.isEmpty())
            for (int k = 0; k < items.size(); ++k) {
                const int item = items.at(k).toInt();
                if (!groupStarts.contains(item))
                    groupStarts.insert(item, rows.at(k).toInt());
            }
    }
    if (!groupStarts.contains(0))
        groupStarts.insert(0, 0);
}

CStateDisplayMulti::CStateDisplayMulti(QWidget* parent, const char* name)
    : TDoubleBuffer<QWidget>(parent), mRecord(new CStateDisplayMulti_PD) {
    if (name) {
        setObjectName(QString::fromLatin1(name));
        // The name doubles as the cache key, so displays of the same name under one cache look up
        // the same record.
        mRecord->key = QString::fromLatin1(name);
    }
    // A display: it never writes, so no defaults and no undo.
    setUndoEnable(false);
    setNumDefaultKind(0);
}

CStateDisplayMulti::~CStateDisplayMulti() {
    if (mOwnsRecord)
        delete mRecord;
    else
        TCacheServer::release(mRecord);
}

void CStateDisplayMulti::polish() {
    TDoubleBuffer<QWidget>::polish();
    if (!mOwnsRecord || mRecord->useCount != 0)
        return;
    if (TCacheServer* cache = TCacheServer::enclosing(this)) {
        mRecord = static_cast<CStateDisplayMulti_PD*>(cache->lookupOrStore(mRecord->key, mRecord));
        mOwnsRecord = false;
        // The record may now be another display's, with its own strips and layout, so the picture
        // is built again.
        recombine();
    }
}

void CStateDisplayMulti::parseFurther() {
    if (mRecord->furtherParsed || !mMemAPI)
        return;
    mRecord->further.clear();
    // Marked before the parse, so that empty or unreadable text is not parsed again on every
    // redraw; setXtraInfo clears the mark. Without a memory interface the mark stays off and a
    // later call tries again.
    mRecord->furtherParsed = true;
    if (mRecord->xtraInfo.isEmpty())
        return;
    IMemAPI::TCompleteAddress parsed;
    if (mMemAPI->MAPI_parse(parsed, mRecord->xtraInfo) == 0)
        for (int i = 0; i < parsed.count && i < kFurtherAddresses; ++i)
            mRecord->further.append(parsed.entries[i]);
    delete[] parsed.entries;
}

void CStateDisplayMulti::connectMemAPI() {
    if (!memAPIReady() || !mMemAPI)
        return;
    mMemAPI->MAPI_registerObserver(this, observerKey(), nullptr);
    parseFurther();
    // Each usable further address is observed too, since a change in any of them can switch an
    // item. disconnectMemAPI has to build the same keys to undo this.
    for (const auto& a : mRecord->further)
        if (a.element >= 0 && a.param >= 0)
            mMemAPI->MAPI_registerObserver(this, IMemAPI::observerKey(a.element, a.param, channel), nullptr);
}

void CStateDisplayMulti::disconnectMemAPI() {
    if (mConnected && memAPIReady() && mMemAPI)
        for (const auto& a : mRecord->further)
            if (a.element >= 0 && a.param >= 0)
                mMemAPI->MAPI_unregisterObserver(this, IMemAPI::observerKey(a.element, a.param, channel));
    TMemProxy::disconnectMemAPI();
}

void CStateDisplayMulti::process(const quint8*, int operation, quint32 extra) {
    if (!memAPIReady() || !mMemAPI)
        return;
    // Pixmaps are painted on the GUI thread; a call from elsewhere is posted again and ends here.
    if (TBoundValue::repostOffGuiThread(*this, operation, extra, nullptr))
        return;
    if (operation == TBoundValue::kCopy)
        return;
    recombine();
}

// A missing or incomplete address reads as 0, which leaves its items unlit.
int CStateDisplayMulti::readFurther(int index) {
    if (!mMemAPI || index >= mRecord->further.size())
        return 0;
    const auto& a = mRecord->further.at(index);
    if (a.element < 0 || a.param < 0 || channel < 0)
        return 0;
    return mMemAPI->MAPI_getIndParam(a.element, a.param, channel, false, nullptr);
}

bool CStateDisplayMulti::itemBit(int item) {
    // Eighteen items start at bit 0 of the own parameter; other counts at bit 6.
    const int g = (mRecord->iTtlNumber == 18 ? 0 : 6) + item;
    // With 18 items, item 3 is bit 3 of the own parameter and item 8 is bit 0 of the first further
    // address. With any other count, items 0 and 1 are own bits 6 and 7, and item 2 is already bit
    // 0 of the first further address.
    if (g < 8) {
        const int own =
            memAPIReady() && mMemAPI ? mMemAPI->MAPI_getIndParam(element, param, channel, false, nullptr) : 0;
        return (own >> g) & 1;
    }
    if (g < 16)
        return (readFurther(0) >> (g - 8)) & 1;
    if (g == 16)
        return readFurther(1) & 1;
    if (g == 17)
        return readFurther(2) & 1;
    // The fourth address supplies up to 32 bits. The bound comes before the shift because shifting
    // by 32 or more is undefined; items past it stay unlit.
    const int shift = g - 18;
    return shift < 32 && ((unsigned(readFurther(3)) >> shift) & 1u);
}

void CStateDisplayMulti::recombine() {
    const CStateDisplayMulti_PD& r = *mRecord;
    if (r.iTtlNumber <= 0 || r.pixImgOnList.isNull() || r.pixImgOffList.isNull() ||
        r.pixImgOnList.size() != r.pixImgOffList.size())
        return;
    // Without a set height the strip is divided evenly: 360 pixels for 18 items give bands of 20.
    const int h = r.iImageHeight != 0 ? r.iImageHeight : r.pixImgOnList.height() / r.iTtlNumber;
    setFixedSize(r.pixImgOnList.size());
    QPixmap picture = r.pixImgOffList.copy();
    parseFurther();
    {
        QPainter p(&picture);
        int row = 0;
        for (int i = 0; i < r.iTtlNumber; ++i) {
            // An item with a group start jumps to that row, the others follow the item before.
            // With bands of 16 and item 6 starting at 100, item 5 lies at 80 and item 7 at 116.
            row = r.groupStarts.contains(i) ? r.groupStarts.value(i) : row + h;
            if (itemBit(i))
                p.drawPixmap(QPoint(0, row), r.pixImgOnList, QRect(0, row, r.pixImgOnList.width(), h));
        }
    }
    mPicture = picture;
    setBackgroundPicture(picture);
}

void CStateDisplayMulti::setImgOnList(const QPixmap& strip) {
    mRecord->pixImgOnList = strip;
    if (!strip.isNull())
        setFixedSize(strip.size());
    recombine();
}

void CStateDisplayMulti::setImgOffList(const QPixmap& strip) {
    mRecord->pixImgOffList = strip;
    if (!strip.isNull())
        setFixedSize(strip.size());
    recombine();
}

void CStateDisplayMulti::setTtlNumber(int count) {
    mRecord->iTtlNumber = count;
    mRecord->rebuildGroupStarts();
    recombine();
}

void CStateDisplayMulti::setItemGroups(const QString& groups) {
    mRecord->strItemGroups = groups;
    mRecord->groupsSet = true;
    mRecord->rebuildGroupStarts();
    recombine();
}

void CStateDisplayMulti::setItemStarts(const QString& starts) {
    mRecord->strItemStarts = starts;
    mRecord->startsSet = true;
    mRecord->rebuildGroupStarts();
    recombine();
}

void CStateDisplayMulti::setImageHeight(int height) {
    if (height == mRecord->iImageHeight)
        return;
    mRecord->iImageHeight = height;
    mRecord->rebuildGroupStarts();
    recombine();
}

// Only drops the old addresses; the next recombine or connectMemAPI parses the new text.
void CStateDisplayMulti::setXtraInfo(const QString& text) {
    if (text == mRecord->xtraInfo)
        return;
    mRecord->xtraInfo = text;
    mRecord->furtherParsed = false;
    mRecord->further.clear();
}
