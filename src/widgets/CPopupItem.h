// The grid window of a selection button: a frameless pop-up just below its button with one cell per
// choice, grouped into rows. The mouse or the keyboard picks a cell; the window hands the choice
// to its button (which confirms and writes it) and closes, releasing the button.
#pragma once

#include "CPopup.h"
#include "PopupGridModel.h"

#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QVector>

class CPopupLabel;

class CPopupItem : public QLabel {
    Q_OBJECT
public:
    CPopupItem(CPopup* owner, const QStringList& items, QWidget* parent);
    ~CPopupItem() override;

    void popup();
    void adjustPositionToRect();
    // Where a window of that geometry goes so that it lies inside the available area: shifted
    // back by its excess on each axis, or aligned with the area's near edge where it is larger.
    static QPoint fittedPosition(const QRect& window, const QRect& available);

    void customClose(CPopupLabel* cell, bool apply);
    void cancelClose();
    void updateSelected(int index);
    void setSelectedItem(int index) { mSelected = index; }
    void setHighlightedItem(QWidget* cell);
    void setPopupParent(CPopup* owner) { mOwner = owner; }
    CPopup* getPopupParent() const { return mOwner; }
    // Detaches the window from its owner: a later close sends it nothing.
    void releaseOwner() { mOwner = nullptr; }

    int selectedIndex() const { return mSelected; }
    int highlightedIndex() const { return mHighlighted; }
    const QStringList& items() const { return mItems; }
    const PopupGridModel& grid() const { return mGrid; }
    // The cell of an item index; null outside the list.
    CPopupLabel* cell(int index) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    CPopupLabel* createLabel(const QSize& size, const QString& text, int index);
    void applyPopupItemLabel(CPopupLabel* cell);
    void highlight(int index);

    QPointer<CPopup> mOwner;
    QStringList mItems;
    PopupGridModel mGrid;
    QVector<CPopupLabel*> mCells;
    int mSelected = -1;
    int mHighlighted = -1;
    bool mBuilding = false;
};
