// The content of a scene list: a library list of the scene memory that knows the other list of
// its side, shares the selection drawing and the drag with it, and draws the drop indicator of
// the left or the right list.
#pragma once

#include "LibraryListViewContent.h"

#include <QPointer>

class SceneMemoryListViewContent : public LibraryListViewContent {
    Q_OBJECT
public:
    SceneMemoryListViewContent(IMemAPI& memAPI, ListView& partner, bool fileSide, bool leftList);

    ListView* partnerList() const { return mPartner.data(); }
    LibraryListViewContent* partnerContent() const;
    bool isLeftList() const { return mLeft; }
    // Drag enter from a library list: false when the drag may not enter; sets drag move.
    bool sceneDragEnter(LibraryListViewContent* source);

signals:
    void requestCancelDragging();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The two lists of a side show the same rows: a drag from the partner counts as one from here.
    LibraryListViewContent* sameSide(LibraryListViewContent* source);

    QPointer<ListView> mPartner;
    bool mLeft;
};
