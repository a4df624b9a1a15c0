// The main window's workspace: tiles the editor windows by its own rule and scrolls on the wheel
// only from its empty background, so a wheel over an editor never moves the workspace.
#pragma once

#include <QMdiArea>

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

protected:
    void wheelEvent(QWheelEvent* event) override;
};
