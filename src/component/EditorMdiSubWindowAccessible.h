// What assistive technology hears of an editor window's frame. The toolkit's own description calls
// a frame off screen as soon as any edge of it leaves the workspace, so a screen reader took a large
// window that is plainly on screen for a hidden one; this one says off screen only when nothing of
// the frame is in the workspace.
#pragma once

#include <QAccessibleWidget>

class QMdiSubWindow;

class EditorMdiSubWindowAccessible : public QAccessibleWidget {
public:
    explicit EditorMdiSubWindowAccessible(QWidget* frame);

    QString text(QAccessible::Text type) const override;
    QAccessible::State state() const override;

    // Registers the description for the editor frames; once per process, later calls do nothing.
    static void install();

private:
    QMdiSubWindow* frame() const;
};
