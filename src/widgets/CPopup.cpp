/*
 * Lets the user choose an entry of a list from a grid window and keeps that choice in step with a
 * parameter. A press opens the grid through dynamicPopup; setSelectionConfirm can ask first, and
 * setSelection stores the index, writes the parameter and signals. In the other direction process
 * turns the parameter's value into a raw value, and setRawSelection finds its index and goes
 * through the same setSelection, with mSilent deciding whether it writes back. Index, raw value
 * and parameter value can differ: mChoices maps index to raw, and mValueOffset is added to raw to
 * get the parameter.
 */
#include "CPopup.h"

#include "CPopupItem.h"
#include "IConfirmUserAction.h"
#include "K_Guard.h"
#include "MainThread.h"
#include "TBoundValue.h"
#include "UndoEdit.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <optional>

const QSize CPopup::smallBorder(6, 4);

CPopup::CPopup(QWidget* parent, const char* name) : COnOffButton(parent, name) {
    // This class writes the parameter itself in setSelection, so the base's write on every toggle
    // has to go.
    disconnectAutomaticObserver();
    // The on/off state means nothing for a selection button: opening the grid must not flip it.
    setCheckable(false);
    setFocusPolicy(Qt::NoFocus);
    TMemProxy::setNumDefaultKind(0);
    connect(this, &QAbstractButton::pressed, this, &CPopup::dynamicPopup);
}

CPopup::~CPopup() {
    // The grid window is created with the button's parent widget, not the button, so it is deleted
    // here. releaseOwner goes first, as in dynamicPopup.
    if (CPopupItem* window = mWindow.data()) {
        window->releaseOwner();
        delete window;
    }
}

CPopupItem* CPopup::PopupItem() const {
    return mWindow.data();
}

void CPopup::polish() {
    ensurePolished();
}

void CPopup::connectMemAPI() {
    if (mConnected && memAPIReady() && mMemAPI)
        mMemAPI->MAPI_registerObserver(this, observerKey(), nullptr);
}

// ---- The list ----------------------------------------------------------------------------------

void CPopup::createDynamicStringList() {
    emit updateTableId(mTableId);
    if (mTableId <= 0)
        return;
    mChoices.dropMappings();
    if (mMemAPI) {
        QStringList strings;
        mMemAPI->MAPI_stringList(mTableId, &strings);
        mChoices.setItems(strings);
        // The complement marks the table as loaded while keeping the id: 5 becomes -6, and ~(-6)
        // is 5 again. Without a memory interface the id stays positive, so the next call tries
        // again.
        mTableId = ~mTableId;
    }
    emit dynamicListCreated(this);
}

QString CPopup::tableText(int raw) {
    const int id = mTableId < 0 ? ~mTableId : mTableId;
    if (id == 0 || !mMemAPI || raw < 0)
        return QString();
    QStringList strings;
    mMemAPI->MAPI_stringList(id, &strings);
    return raw < strings.size() ? strings.at(raw) : QString();
}

void CPopup::setLabels(const QString& text) {
    if (text == labels())
        return;
    mChoices.setItems(text.split(QLatin1Char(';'), Qt::KeepEmptyParts, Qt::CaseSensitive));
    updateLabelSize();
}

void CPopup::updateLabelSize() {
    if (!mLabelSizeToContents)
        return;
    const QFontMetrics metrics(font());
    QRect bounds;
    for (const QString& item : mChoices.items())
        bounds |= metrics.boundingRect(item);
    if (bounds.width() > 0 && bounds.height() > 0)
        mLabelSize = bounds.size() + smallBorder;
}

void CPopup::setLabelSizeToContents(bool on) {
    mLabelSizeToContents = on;
    updateLabelSize();
}

void CPopup::setGroupOverride(const QString& text) {
    if (text == mGroupOverrideText)
        return;
    mGroupOverride.clear();
    for (const QString& part : text.split(QLatin1Char(';'), Qt::KeepEmptyParts)) {
        bool ok = false;
        const uint size = part.trimmed().toUInt(&ok);
        // "3;x;70000" gives 3, 0 and 65535; a bad part still takes its place, so later groups keep
        // their position.
        mGroupOverride.append(ok ? static_cast<quint16>(std::min<uint>(size, 0xFFFF)) : quint16(0));
    }
    mGroupOverrideText.clear();
}

void CPopup::removeMenuEntry(int index) {
    // A pending table must be loaded first, or its later load would bring the removed entry back.
    createDynamicStringList();
    mChoices.removeAt(index);
}

void CPopup::removeMenuRange(int first, int last) {
    // Backwards, since removing entry 2 would shift entry 3 down to 2 before its turn.
    for (int i = last; i >= first; --i)
        removeMenuEntry(i);
    process(nullptr, TBoundValue::kRefresh, 1);
}

// ---- Refresh -----------------------------------------------------------------------------------

void CPopup::process(const quint8* data, int operation, quint32) {
    if (!memAPIReady() || !mMemAPI)
        return;
    if (TBoundValue::repostOffGuiThread(*this))
        return;
    setWidgetShowState(this);
    const int value = TBoundValue::shownValue(*this, data, operation);
    // Acts on mSilent until process returns; while the counter is not 0, setSelection shows the
    // choice without writing it back.
    TMemSilentHelper silence(mSilent, operation);
    int minimum = 0, maximum = 0;
    // With a minimum of 10, a value of 13 is raw 3. If the range cannot be read, the offset of an
    // earlier call stays in use.
    if (TBoundValue::readRange(*this, &minimum, &maximum))
        mValueOffset = minimum;
    const int raw = value - mValueOffset;
    setRawSelection(raw);
    if (CPopupItem* window = mWindow.data())
        window->updateSelected(mChoices.indexOfRaw(raw));
}

// ---- Selecting ---------------------------------------------------------------------------------

void CPopup::emitSelection() {
    emit selectionChanged(mSelection);
    emit selectionChanged(mSelection, this);
    emit rawSelectionChanged(mRawSelection);
    update();
}

void CPopup::setRawSelection(int raw) {
    if (mTableId > 0)
        createDynamicStringList();
    const int index = mChoices.indexOfRaw(raw);
    // A raw value past the end of the list is no choice either: the face must not keep showing
    // the previous one.
    if (mChoices.contains(index)) {
        setSelection(index);
        return;
    }
    mSelection = -1;
    mRawSelection = raw;
    // Asks the whole table, so an entry removed from the menu can still show its text; a raw value
    // outside the table gives an empty text.
    setText(tableText(raw));
    emitSelection();
}

void CPopup::setSelection(int index) {
    createDynamicStringList();
    if (!mChoices.contains(index)) {
        update();
        return;
    }
    // Choosing the current entry again counts only with mExtEnabled or mAlwaysEmit; otherwise
    // nothing is written or signalled.
    if (!acceptsSelections() || !(mExtEnabled || index != mSelection || mAlwaysEmit)) {
        update();
        return;
    }
    mSelection = index;
    if (nSubImages() < 1)
        setText(mChoices.items().at(index));
    const int raw = mChoices.rawOf(index);
    if (mSilent == 0 && memAPIReady() && mMemAPI) {
        // A pop-up with undo off is one of the settings that take no undo step.
        std::optional<NoUndoStep> notUndone;
        if (!isUndoEnable())
            notUndone.emplace();
        // Adding the offset reverses the subtraction in process: raw 3 with a minimum of 10 is
        // written as 13.
        mMemAPI->MAPI_setIndParam(element, param, channel, raw + mValueOffset,
                                  mMemAPI->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
    }
    mRawSelection = raw;
    emitSelection();
}

void CPopup::setSelectionConfirm(int index) {
    if (index == mSelection && !mExtEnabled)
        return;
    if (!mConfirm) {
        setSelection(index);
        return;
    }
    int oldRaw = 0;
    int newRaw = 0;
    if (mChoices.hasMappings()) {
        oldRaw = mChoices.contains(mSelection) ? mChoices.rawOf(mSelection) : mRawSelection;
        newRaw = mChoices.rawOfOrNone(index);
    } else {
        oldRaw = mSelection;
        newRaw = index;
    }
    if (oldRaw == -1 || newRaw == -1)
        return;
    // With several entries chosen, picking an extra one leaves the main value alone, while picking
    // the main one offers the first extra in its place, or 0 if there is none.
    if (mExtEnabled) {
        if (index != mSelection && mExtSelections.contains(index))
            newRaw = oldRaw;
        else if (index == mSelection)
            newRaw = mExtSelections.isEmpty() ? 0 : std::max(0, mChoices.rawOfOrNone(mExtSelections.first()));
    }
    // The question may outlive the button, so its survival is checked before any member is
    // touched; only an answer of 0 goes on.
    QPointer<CPopup> self(this);
    const int answer = mConfirm->CUA_accept(this, oldRaw, newRaw);
    if (answer != 0 || !self)
        return;
    setSelection(index);
}

// Changes the index and the text only: the parameter is not written, mRawSelection stays and no
// selection signal is sent. An index outside the list shows the first entry's text.
void CPopup::setSelectText(int value, bool mapped) {
    if (!acceptsSelections())
        return;
    const int index = (mChoices.hasMappings() && mapped) ? mChoices.indexOfRaw(value) : value;
    mSelection = index;
    createDynamicStringList();
    if (nSubImages() < 1 && mChoices.count() > 0)
        setText(mChoices.items().at(mChoices.contains(index) ? index : 0));
    update();
}

void CPopup::addExtRawSelection(int raw) {
    if (!mChoices.hasMappings()) {
        mExtSelections.append(raw);
        return;
    }
    const int index = mChoices.indexOfRaw(raw);
    if (index >= 0)
        mExtSelections.append(index);
}

int CPopup::minRawSelection() const {
    int smallest = mRawSelection;
    if (!mChoices.hasMappings())
        return smallest;
    // With mappings 5, 2, 9, a raw selection of 5 and extra indexes 1 and 2, the answer is 2.
    for (int index : mExtSelections)
        if (index >= 0 && index < mChoices.mappings().size())
            smallest = std::min(smallest, mChoices.mappings().at(index));
    return smallest;
}

// ---- The grid window ---------------------------------------------------------------------------

void CPopup::dynamicPopup() {
    if (CPopupItem* old = mWindow.data()) {
        old->releaseOwner();
        delete old;
    }
    createDynamicStringList();
    auto* window = new CPopupItem(this, mChoices.items(), parentWidget());
    mWindow = window;
    window->setSelectedItem(mSelection);
    window->popup();
}

bool CPopup::cancel() {
    CPopupItem* window = mWindow.data();
    if (!window)
        return false;
    window->cancelClose();
    return true;
}

void CPopup::forceDynamicListRecreation(int) {
    if (CPopupItem* window = mWindow.data()) {
        if (NS_Utilities::mainThreadRunning())
            window->close();
        window->deleteLater();
    }
    if (mTableId < 0)
        mTableId = ~mTableId;
    createDynamicStringList();
    // Re-selected so that it is written and signalled again.
    const int index = mSelection;
    // With -1 stored, setSelection sees a change even for the same index. If it refuses, for
    // example because the new list is shorter, the old index is put back.
    mSelection = -1;
    setSelection(index);
    if (mSelection == -1)
        mSelection = index;
}

// ---- Mouse and focus ---------------------------------------------------------------------------

void CPopup::mousePressEvent(QMouseEvent* event) {
    // A press on the label never reaches the base class, so it does not open the grid.
    if (mLabelArea.isValid() && mLabelArea.contains(event->pos())) {
        emit hideLabel();
        emit labelEdit();
        return;
    }
    if (rightButtonOnly) {
        if (event->button() != Qt::RightButton) {
            event->ignore();
            return;
        }
        // Qt buttons react to the left button only, so the right press is passed on as a left one;
        // the pressed signal then opens the grid.
        QMouseEvent left(QEvent::MouseButtonPress, event->localPos(), event->windowPos(), event->screenPos(),
                         Qt::LeftButton, Qt::LeftButton, event->modifiers());
        COnOffButton::mousePressEvent(&left);
        return;
    }
    COnOffButton::mousePressEvent(event);
}

void CPopup::mouseReleaseEvent(QMouseEvent* event) {
    if (isEnabled())
        emit closePopup();
    COnOffButton::mouseReleaseEvent(event);
}

void CPopup::focusInEvent(QFocusEvent* event) {
    if (mFocusColor.isValid())
        update();
    COnOffButton::focusInEvent(event);
}

void CPopup::focusOutEvent(QFocusEvent* event) {
    if (mFocusColor.isValid())
        update();
    COnOffButton::focusOutEvent(event);
}

void CPopup::setFocusColor(const QColor& colour) {
    mFocusColor = colour;
    // The constructor turned focus off; without this the button could not gain it and the colour
    // would not show.
    setFocusPolicy(Qt::StrongFocus);
}

void CPopup::setEnableFocusRect(bool on) {
    mEnableFocusRect = on;
    setFocusPolicy(Qt::StrongFocus);
}

// ---- Face --------------------------------------------------------------------------------------

void CPopup::setButtonTextColor(const QColor& colour) {
    if (colour == mTextColor)
        return;
    mTextColor = colour;
    update();
}

void CPopup::setBackgroundColor(const QColor& colour) {
    if (colour == mBackground)
        return;
    mBackground = colour;
    update();
}

void CPopup::paintFace(QPainter& painter) {
    QColor background = mBackground;
    QColor text = mTextColor;
    if (!isEnabled() && mGreyOnDisable) {
        text = QColor(128, 128, 128);
    } else if (mFocusColor.isValid() && hasFocus()) {
        // Both take the focus colour's hue and lean towards its saturation, keeping their brightness.
        const int fs = mFocusColor.hsvSaturation();
        auto tint = [&](const QColor& c) {
            const int s = std::max(0, c.hsvSaturation());
            // An own saturation of 51 and a focus saturation of 100 give 100 + 155 * 51 / 255 =
            // 131. A grey has hue -1, which is raised to 0.
            return QColor::fromHsv(std::max(0, mFocusColor.hsvHue()), fs + (255 - fs) * s / 255, c.value());
        };
        background = tint(background);
        text = tint(text);
    }
    painter.fillRect(rect(), background);
    if (!isEnabled() && !mGreyOnDisable)
        return;
    painter.setPen(text);
    painter.drawText(rect(), static_cast<int>(mAlignment), QPushButton::text());
}

void CPopup::paintEvent(QPaintEvent* event) {
    if (nSubImages() >= 1) {
        COnOffButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    paintFace(painter);
}

void CPopup::updateErasePixmapBridge() {
    // At least 1 x 1, as a painter cannot work on an empty pixmap.
    QPixmap picture(size().expandedTo(QSize(1, 1)));
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        if (nSubImages() >= 1)
            repaintScreenPrimitive(painter);
        else
            paintFace(painter);
    }
    updateErasePixmapBridge(picture);
}

void CPopup::updateErasePixmapBridge(const QPixmap& picture) {
    QPalette pal = palette();
    pal.setBrush(QPalette::All, backgroundRole(), QBrush(picture));
    setPalette(pal);
}
