// The frame of one editor window in the workspace. Maximising grows the window only up to its own
// maximum size instead of filling the workspace, since most editor windows have a fixed layout.
#pragma once

#include <QMdiSubWindow>

class EditorMdiSubWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit EditorMdiSubWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // Where the window stands when it is neither minimised nor maximised: where it stood before it
    // was minimised, and where restoring it puts it back.
    QPoint normalPos() const { return m_normalPos; }
    // Shows the window normal without fitting it into the workspace, for a caller that places it.
    void showNormalUnfitted();

public slots:
    // Grows the window to its maximum size where it is; where the workspace is smaller, to the
    // workspace's size (not below the minimum) from the workspace's edge.
    void specificMaximize();

protected:
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    QPoint m_normalPos;
    bool m_fitOnRestore = true;
};
