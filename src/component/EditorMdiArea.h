// The main window's workspace: tiles the editor windows by its own rule, keeps each window it opens
// inside itself, and scrolls on the wheel only from its empty background, so a wheel over an editor
// never moves the workspace.
#pragma once

#include <QMdiArea>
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
    // The part of the screen the main window may take; an empty rectangle: the screen's own.
    void setScreenArea(const QRect& area);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    QRect screenArea() const;
    // Grows the main window by up to the given amounts within the screen; returns how much it grew.
    QSize growMainWindow(QSize wanted);

    QRect m_screenArea;
};
