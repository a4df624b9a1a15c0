// The main window's workspace: tiles the editor windows by its own rule, keeps each window it opens
// inside itself, and scrolls on the wheel only from its empty background, so a wheel over an editor
// never moves the workspace.
#pragma once

#include <QList>
#include <QMdiArea>
#include <QPointer>
#include <QRect>

class QMdiSubWindow;

class EditorMdiArea : public QMdiArea {
    Q_OBJECT
public:
    // The pixel size of the editor windows' titles.
    static constexpr int kTitlePixelSize = 9;

    explicit EditorMdiArea(QWidget* parent = nullptr);

    // Arranges the visible, not minimised windows in creation order on a grid with at least as
    // many columns as rows; each at least 100 pixels and its minimum size. The last one ends active.
    void specificTileSubWindows();
    static bool isTileTarget(const QMdiSubWindow& window);

    // Makes an opened window fit: where it reaches past the workspace, the main window grows by as
    // much as the screen allows, then the window moves left and up until it is inside (never past
    // the workspace's top-left corner, so its title bar and close button stay reachable).
    void fitSubWindow(QMdiSubWindow* window);
    // The same for every shown window, in the order they were opened.
    void fitSubWindows();
    // The same for the shown windows that a user could not take hold of: their title bar does not
    // begin inside the workspace (a place kept from a larger screen). The others stay where they
    // were put, even reaching past the workspace's edge.
    void fitSubWindowsOutOfReach();
    // The part of the screen the main window may take; an empty rectangle: the screen's own.
    void setScreenArea(const QRect& area);

    // Takes the present order of the windows that stay on top as theirs: the toolkit reverses it
    // whenever it raises another window, and the workspace puts it back.
    void noteOnTopOrder();

protected:
    bool event(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The top-left part of a window's title bar that a user takes hold of to move it.
    static constexpr int kGripWidth = 100;
    static constexpr int kGripHeight = 20;

    QRect screenArea() const;
    bool withinReach(const QMdiSubWindow& window) const;
    // Grows the main window by up to the given amounts within the screen; returns how much it grew.
    QSize growMainWindow(QSize wanted);

    static bool staysOnTop(const QMdiSubWindow& window);
    QList<QMdiSubWindow*> onTopWindows() const;
    void keepOnTopOrder();
    // Another window (a dialog) takes the activation and gives it back: the workspace comes back
    // with the window that was active and the focus it had, when nothing changed meanwhile.
    void noteLeaving();
    void comeBack();

    QRect m_screenArea;
    QList<QPointer<QMdiSubWindow>> m_onTopOrder;
    bool m_onTopCheckQueued = false;
    QList<QPointer<QMdiSubWindow>> m_stackOnLeaving;
    QPointer<QMdiSubWindow> m_activeOnLeaving;
    QPointer<QWidget> m_focusOnLeaving;
};
