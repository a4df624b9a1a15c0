// The drop-down menu of a pull-down value menu. It stays open when the mouse is released outside
// it, and on closing releases the label it was opened from.
#pragma once

#include <QMenu>
#include <QPointer>

class CMenuObject : public QMenu {
    Q_OBJECT
public:
    explicit CMenuObject(QWidget* parent = nullptr);

    QWidget* owner() const { return mOwner.data(); }
    // Opens below widget (at its point (0, height - 1)); without one, where the menu is, with focus.
    void popup(QWidget* widget);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void releaseOwner();

    QPointer<QWidget> mOwner;
};
