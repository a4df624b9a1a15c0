/*
 * Shows one entry of a list, as text or as a frame of an image strip, and keeps it in step with a
 * bound parameter. User choices pass through setCurrentImage, which writes the parameter, repaints
 * and emits valueChanged. Values from memory arrive through process, lose the parameter's minimum
 * and reach the same method by way of showRaw. The counter mSilent separates the two directions: a
 * write happens only while it is zero.
 */
#include "CPullDownMenu.h"

#include "CMenuObject.h"
#include "K_Guard.h"
#include "MainThread.h"
#include "TBoundValue.h"

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

CPullDownMenu::CPullDownMenu(QWidget* parent, const char*) : QLabel(parent), mMenu(new CMenuObject(this)) {
    setObjectName(QString());
    TMemProxy::setNumDefaultKind(0);
    TMemProxy::setUndoEnable(false);
    mMenu->setObjectName(QStringLiteral("popup"));
    mMenu->hide();
    connect(mMenu, &QMenu::triggered, this, qOverload<QAction*>(&CPullDownMenu::changedTheMenu));
}

CPullDownMenu::~CPullDownMenu() = default;

// On failure the previous offset stays in force.
bool CPullDownMenu::readOffset() {
    int minimum = 0, maximum = 0;
    if (!TBoundValue::readRange(*this, &minimum, &maximum))
        return false;
    mValueOffset = minimum;
    return true;
}

// Takes a value with the offset already removed and turns it into a menu entry; values outside the
// list leave the display as it was. Setting mSelected first means that in text mode an unchanged
// entry ends early in setCurrentImage, without a signal.
void CPullDownMenu::showRaw(int raw) {
    if (raw < 0 || raw >= mItems.size())
        return;
    const int entry = memapiToMenu(raw);
    if (entry < 0 || entry >= mItems.size())
        return;
    mSelected = entry;
    updateCheck(entry);
    setCurrentImage(entry);
}

void CPullDownMenu::setMenuItemList(const QString& text) {
    if (text == menuItemList())
        return;
    const QStringList items = text.split(QLatin1Char(';'), Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (items.isEmpty())
        return;
    mItems = items;
    mMenu->clear();
    mActions.clear();
    mMenuToMem.clear();
    mMemToMenu.clear();
    mSortedTexts.clear();
    // Ranks come from the numeric order: "10;2;5" sorts to 2, 5, 10, so its entries get the ranks
    // 2, 0 and 1. Text that is no number counts as 0, and equal numbers share the first matching
    // rank.
    if (mSortedMode) {
        QVector<int> numbers;
        for (const QString& item : qAsConst(mItems))
            numbers.append(item.toInt());
        std::sort(numbers.begin(), numbers.end());
        for (int n : numbers)
            mSortedTexts.append(QString::number(n));
    }
    for (int i = 0; i < mItems.size(); ++i) {
        // The item goes through toInt and back so that a spelling such as "05" matches the sorted
        // text "5".
        const int rank = mSortedMode ? mSortedTexts.indexOf(QString::number(mItems.at(i).toInt())) : i;
        QString entry = mItems.at(i);
        // Doubled so that the menu shows the character and forms no shortcut with it.
        entry.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* action = mMenu->addAction(entry);
        action->setCheckable(true);
        action->setData(rank);
        mActions.append(action);
        mMenuToMem.insert(rank, i);
        mMemToMenu.insert(i, rank);
    }
    // Showing what memory holds (or the first entry) is no user choice: it writes nothing.
    TMemSilentHelper silence(mSilent, TBoundValue::kRefresh);
    if (mConnected && readOffset()) {
        showRaw(mMemAPI->MAPI_getIndParam(element, param, channel, false, nullptr) - mValueOffset);
    } else {
        mSelected = 0;
        updateCheck(0);
        setCurrentImage(0);
    }
}

void CPullDownMenu::connectMemAPI() {
    if (!ready())
        return;
    // A refresh delivered during the registration must show the value without writing it back.
    ++mSilent;
    mMemAPI->MAPI_registerObserver(this, observerKey(), nullptr);
    --mSilent;
}

void CPullDownMenu::process(const quint8* data, int operation, quint32) {
    if (!ready())
        return;
    // Widgets may be touched on the main thread only, so elsewhere the refresh is posted and this
    // call ends.
    if (!NS_Utilities::mainThreadRunning()) {
        MAPI_postObserverEvent(mMemAPI, this);
        return;
    }
    setWidgetShowState(this);
    int value = 0;
    // These three operations take the value by way of the data passed in; for the others the
    // parameter is read afresh.
    switch (operation) {
    case TBoundValue::kDefault:
    case TBoundValue::kPaste:
    case TBoundValue::kCopy:
        value = TBoundValue::valueForOperation(*this, data, operation);
        break;
    default:
        value = mMemAPI->MAPI_getIndParam(element, param, channel, false, nullptr);
        break;
    }
    TMemSilentHelper silence(mSilent, operation);
    // The minimum is read at every refresh, so that a list set before binding still shows and
    // writes the parameter's own values.
    readOffset();
    // With a minimum of 1, a stored 3 becomes raw 2; setCurrentImage adds the 1 again when it
    // writes.
    showRaw(value - mValueOffset);
}

// Text mode is bounded by the list, image mode by the number of frames. An index already shown is
// dropped, which also keeps a refresh from echoing; in text mode it still passes while nothing is
// selected. valueChanged is emitted for silent changes too, so receivers cannot take it as a sign
// of a user choice.
void CPullDownMenu::setCurrentImage(int index) {
    if (index < 0)
        return;
    if (textMode()) {
        if (index >= mItems.size() || (index == mCurrent && mSelected >= 0))
            return;
        mCurrent = mSelected = index;
    } else {
        if (index >= mSubImages || index == mCurrent)
            return;
        mCurrent = index;
    }
    if (mSilent == 0 && ready())
        mMemAPI->MAPI_setIndParam(element, param, channel, menuToMemapi(index) + mValueOffset,
                                  mMemAPI->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
    updateDimensions();
    update();
    emit valueChanged(index);
}

// An action that is not in the list gives -1 and is ignored.
void CPullDownMenu::changedTheMenu(QAction* action) {
    const int index = mActions.indexOf(action);
    if (index < 0)
        return;
    changedTheMenu(index);
}

void CPullDownMenu::changedTheMenu(int index) {
    if (index < 0)
        return;
    mSelected = index;
    // Choosing a checkable action toggles it, so picking the checked entry would clear its mark.
    // It is restored here, before setCurrentImage can return early for an unchanged index.
    updateCheck(index);
    setCurrentImage(index);
}

void CPullDownMenu::indexChanged(int index) {
    if (index < 0 || index >= mItems.size())
        return;
    setCurrentImage(index);
    updateCheck(index);
}

// Stops at the last frame: with 4 frames, 3 stays 3 and nothing is written. With no frames the
// target is -1, which is ignored.
void CPullDownMenu::incMenu() {
    const int target = std::min(mCurrent + 1, mSubImages - 1);
    setCurrentImage(target);
    if (target >= 0 && target < mSubImages)
        updateCheck(target);
}

void CPullDownMenu::decMenu() {
    const int target = std::max(mCurrent - 1, 0);
    setCurrentImage(target);
    if (target < mItems.size())
        updateCheck(target);
}

// Unlike incMenu this wraps: with 4 frames, 3 is followed by 0. The check marks are left alone.
void CPullDownMenu::toggleImage() {
    const int next = mCurrent + 1;
    setCurrentImage(next >= mSubImages ? 0 : next);
}

// Clearing all marks first leaves at most one; an index outside the list leaves none.
void CPullDownMenu::updateCheck(int index) {
    for (QAction* action : qAsConst(mActions))
        action->setChecked(false);
    if (index >= 0 && index < mActions.size())
        mActions.at(index)->setChecked(true);
}

void CPullDownMenu::setWantCheck(bool on) {
    mWantCheck = on;
    updateCheck(mCurrent);
}

// Does not resize the widget; the size follows at the next updateDimensions, for instance when the
// widget is shown.
void CPullDownMenu::setCombinedImage(const QPixmap& image) {
    mImage = image;
    if (isVisible())
        update();
}

void CPullDownMenu::setnSubImages(int frames) {
    if (frames == mSubImages)
        return;
    mSubImages = frames;
    updateDimensions();
}

// Frames are stacked vertically, so a strip 60 pixels high with 3 frames gives a height of 20.
// Counts below 2 use the whole image, which also avoids dividing by zero.
void CPullDownMenu::updateDimensions() {
    if (mImage.isNull())
        return;
    const int height = mSubImages < 2 ? mImage.height() : mImage.height() / mSubImages;
    setFixedSize(mImage.width(), height);
}

void CPullDownMenu::showEvent(QShowEvent* event) {
    updateDimensions();
    QLabel::showEvent(event);
}

void CPullDownMenu::setEnableFocusRect(bool on) {
    mEnableFocusRect = on;
    setFocusPolicy(Qt::StrongFocus);
    // Connected once only, since each further connection would call setFocus again whenever the
    // menu hides.
    if (!mFocusConnected) {
        connect(mMenu, SIGNAL(aboutToHide()), this, SLOT(setFocus()));
        mFocusConnected = true;
    }
}

void CPullDownMenu::popup() {
    mMenu->popup(this);
}

void CPullDownMenu::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        popup();
    event->accept();
}

void CPullDownMenu::keyPressEvent(QKeyEvent* event) {
    if (mEnableFocusRect && hasFocus() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Space))
        popup();
    // Accepted even when unused, so the parent widget does not get the key.
    event->accept();
}

void CPullDownMenu::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (textMode()) {
        if (mSelected < 0 || mSelected >= mItems.size())
            return;
        const QStringList& texts = mSortedMode && mSelected < mSortedTexts.size() ? mSortedTexts : mItems;
        painter.setPen(isEnabled() ? palette().color(QPalette::WindowText) : QColor(128, 128, 128));
        painter.drawText(rect(), Qt::AlignCenter, texts.at(mSelected));
        return;
    }
    const int frameHeight = mSubImages < 1 ? mImage.height() : mImage.height() / mSubImages;
    // The source starts at the current frame: frame 2 of 20-pixel frames is cut from y = 40.
    painter.drawPixmap(0, 0, mImage, 0, frameHeight * mCurrent, mImage.width(), frameHeight);
}
