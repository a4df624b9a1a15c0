/*
 * Lays out the choices of a button as a grid of cells, lets the pointer or the arrow keys move a
 * highlight over them, and hands the picked index back to the button. The constructor copies the
 * button's settings and builds the cells; popup() then colours them and places the window. A click
 * or a confirming key ends in customClose, which applies the choice first and closes second, and
 * closeEvent sends the button the release that ends its press. The owner pointer can be null, so
 * defaults stand in for its settings.
 */
#include "CPopupItem.h"

#include "CPopup.h"
#include "CPopupLabel.h"
#include "ConsoleLook.h"
#include "FittedFont.h"
#include "MainThread.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QScreen>

CPopupItem::CPopupItem(CPopup* owner, const QStringList& items, QWidget* parent)
    : QLabel(parent, Qt::Popup | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint), mOwner(owner),
      mItems(items) {
    setFrameStyle(QFrame::WinPanel | QFrame::Raised);
    setAlignment(Qt::AlignCenter);
    setMouseTracking(true);
    mSelected = owner ? owner->currentSelection() : -1;
    mBuilding = true;
    const bool grouping = owner ? owner->grouping() : true;
    const int matchCount = owner ? owner->groupMatchCnt() : 1;
    const int columns = owner ? owner->columnsCount() : 12;
    mGrid.build(mItems.size(), columns,
                PopupGridModel::groupSizes(mItems, grouping, matchCount,
                                           owner ? owner->getGroupOverride() : QVector<quint16>()));
    if (owner)
        setFont(owner->font());
    // Before the cells exist: each cell builds its looks from the palette it inherits.
    ConsoleLook::apply(this);
    // One size for every caption, the largest in which all of them fit their cells, so that a
    // long name is not cut and the grid does not mix sizes.
    const QSize size = owner ? owner->labelSize() : QSize(37, 16);
    // Each pass starts from the font the previous one returned, so the last result suits the
    // tightest caption. It is set on the window before the cells are made, and they inherit it.
    QFont captions = font();
    for (const QString& item : qAsConst(mItems))
        captions = FittedFont::fit(captions, item, CPopupLabel::captionRoom(size));
    setFont(captions);
    auto* layout = new QGridLayout(this);
    const int margin = owner ? owner->cellMargin() : 3;
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(owner ? owner->cellSpacing() : 1);
    // The new entries are null, and an index that the grid leaves out stays null; popup() and the
    // callers of cell() test for that.
    mCells.resize(mItems.size());
    const auto& rows = mGrid.rows();
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c) {
            const int index = rows.at(r).at(c);
            if (index < 0)
                continue;
            CPopupLabel* cell = createLabel(size, mItems.at(index), index);
            layout->addWidget(cell, r, c);
            if (index == mSelected)
                cell->setSelectedPalette();
        }
    mBuilding = false;
}

CPopupItem::~CPopupItem() = default;

// polish() has to come before a look is set: it derives the selected look, which the constructor
// may apply straight after, from the inherited palette.
CPopupLabel* CPopupItem::createLabel(const QSize& size, const QString& text, int index) {
    auto* cell = new CPopupLabel(this, nullptr, index);
    cell->polish();
    cell->setFixedSize(size);
    cell->setText(text);
    mCells[index] = cell;
    return cell;
}

CPopupLabel* CPopupItem::cell(int index) const {
    return index >= 0 && index < mCells.size() ? mCells.at(index) : nullptr;
}

void CPopupItem::popup() {
    if (mOwner)
        move(mOwner->mapToGlobal(QPoint(0, mOwner->height() - 1)));
    // The additional selections count only while the button has them enabled; otherwise just the
    // current one is marked.
    const bool multi = mOwner && mOwner->isExtSelectionsEnabled();
    const QList<int> extra = multi ? mOwner->extSelections() : QList<int>();
    for (CPopupLabel* c : qAsConst(mCells)) {
        if (!c)
            continue;
        if (c->itemIndex() == mSelected || extra.contains(c->itemIndex()))
            c->setSelectedPalette();
        else
            c->setNormalPalette();
    }
    adjustPositionToRect();
}

// Each axis is handled alone. With an area of 0 to 1919, a window from 1850 to 1969 is shifted by
// -50 and starts at 1800. One from 100 to 2199 would be shifted by -280 to -180, so it is put at 0
// and runs over the far edge instead.
QPoint CPopupItem::fittedPosition(const QRect& window, const QRect& available) {
    auto fit = [](int low, int high, int areaLow, int areaHigh) {
        int shift = 0;
        if (high > areaHigh)
            shift = areaHigh - high;
        else if (low < areaLow)
            shift = areaLow - low;
        int moved = low + shift;
        if (moved < areaLow)
            moved = areaLow;
        else if (moved > areaHigh)
            moved = areaHigh - (high - low);
        return moved;
    };
    return QPoint(fit(window.left(), window.right(), available.left(), available.right()),
                  fit(window.top(), window.bottom(), available.top(), available.bottom()));
}

void CPopupItem::adjustPositionToRect() {
    const QPoint at = mOwner ? mOwner->mapToGlobal(QPoint(0, mOwner->height() - 1)) : pos();
    // Shown before it is measured, because the layout and the window frame settle the geometry
    // read below only then.
    show();
    move(at);
    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect window = frameGeometry();
    // The strict test also fails for a window that touches an edge from inside; fittedPosition
    // then returns the same corner and nothing moves.
    if (available.contains(window, true))
        return;
    const QPoint fitted = fittedPosition(window, available);
    if (fitted != window.topLeft())
        move(pos() + (fitted - window.topLeft()));
}

void CPopupItem::highlight(int index) {
    CPopupLabel* target = cell(index);
    if (!target)
        return;
    // The old cell gets its look back before the new one is lit. This order also serves when both
    // are the same cell: otherwise the hover look would be remembered as the one to return to.
    if (CPopupLabel* old = cell(mHighlighted))
        old->popPalette();
    target->setHoverPalette();
    mHighlighted = index;
}

void CPopupItem::setHighlightedItem(QWidget* widget) {
    if (auto* c = qobject_cast<CPopupLabel*>(widget))
        highlight(c->itemIndex());
}

void CPopupItem::keyPressEvent(QKeyEvent* event) {
    // Keys continue from the highlight, or from the current selection while nothing is
    // highlighted. With neither, a confirming key has target -1 and chooses nothing.
    const int start = mHighlighted >= 0 ? mHighlighted : mSelected;
    int target = -1;
    bool choose = false;
    switch (event->key()) {
    case Qt::Key_Escape:
        // Leaves without choosing, as a click outside does.
        event->accept();
        cancelClose();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        target = start;
        choose = true;
        break;
    case Qt::Key_Left:
        target = mGrid.nextLeft(start);
        break;
    case Qt::Key_Right:
        target = mGrid.nextRight(start);
        break;
    case Qt::Key_Up:
        target = mGrid.nextUp(start);
        break;
    case Qt::Key_Down:
        target = mGrid.nextDown(start);
        break;
    default:
        break;
    }
    if (target >= 0 && target < mItems.size()) {
        highlight(target);
        if (choose) {
            // Handing over the choice runs the button's confirmation, during which this window may
            // be destroyed; the base class must not be called on it then.
            QPointer<CPopupItem> self(this);
            customClose(cell(target), true);
            if (!self)
                return;
        }
    }
    QLabel::keyPressEvent(event);
}

void CPopupItem::applyPopupItemLabel(CPopupLabel* c) {
    c->setSelectedPalette();
    // The cell's own index: a text shared by two choices must not pick the first of them.
    const int index = c->itemIndex();
    if (!mBuilding && mOwner)
        mOwner->setSelectionConfirm(index);
}

// The choice reaches the button before the window closes, so the selection is handled ahead of the
// release sent by closeEvent. The guard covers a window destroyed while the choice was applied.
// Deletion is deferred, which lets the calling cell or key handler return first.
void CPopupItem::customClose(CPopupLabel* c, bool apply) {
    QPointer<CPopupItem> self(this);
    if (apply && c)
        applyPopupItemLabel(c);
    if (!self)
        return;
    if (NS_Utilities::mainThreadRunning())
        close();
    deleteLater();
}

void CPopupItem::cancelClose() {
    customClose(nullptr, false);
}

// Only moves the mark and tells the button nothing. The old cell is reset first, so passing the
// same index again leaves it marked; an index outside the list leaves no cell marked.
void CPopupItem::updateSelected(int index) {
    if (CPopupLabel* old = cell(mSelected))
        old->setNormalPalette();
    if (CPopupLabel* now = cell(index))
        now->setSelectedPalette();
    mSelected = index;
}

void CPopupItem::closeEvent(QCloseEvent* event) {
    event->accept();
    // After releaseOwner(), or once the button is gone, this is null and no release is sent.
    if (CPopup* owner = mOwner.data()) {
        // Once only: the owner's pressed state ends with this release.
        mOwner = nullptr;
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0),
                            QPointF(owner->mapToGlobal(QPoint(0, 0))), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(owner, &release);
    }
}
