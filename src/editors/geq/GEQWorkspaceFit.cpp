/*
 * Finds the MDI frame around an editor, clamps its top left corner on each axis against the
 * viewport and moves it only when the result differs. The deferred variant first lets the event
 * loop run once, then makes the same check unless the frame is marked as placed.
 */
#include "GEQWorkspaceFit.h"

#include "IEditorExtensions.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include <algorithm>

namespace NSGEQWorkspaceFit {

namespace {

QMdiSubWindow* geqFrameOf(QWidget* editor) {
    for (QWidget* w = editor; w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            return sub;
    return nullptr;
}

// The coordinate that brings [at, at + length) inside [0, room), or 0 when it cannot fit.
int geqInside(int at, int length, int room) {
    // With room 600, a window of length 400 at 350 goes to 200, and one at -20 goes to 0. The
    // length test also keeps the upper bound of std::clamp from falling below its lower bound.
    return length >= room ? 0 : std::clamp(at, 0, room - length);
}

} // namespace

bool keepInside(QWidget* editor) {
    QMdiSubWindow* sub = geqFrameOf(editor);
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area || sub->isMaximized() || sub->isMinimized())
        return false;
    const QSize room = area->viewport()->size();
    if (room.isEmpty())
        return false;
    const QRect frame = sub->geometry();
    const QPoint fitted(geqInside(frame.x(), frame.width(), room.width()),
                        geqInside(frame.y(), frame.height(), room.height()));
    if (fitted == frame.topLeft())
        return false;
    sub->move(fitted);
    return true;
}

void keepInsideWhenPlaced(QWidget* editor) {
    const QPointer<QWidget> held(editor);
    // With the editor as the timer's context, the call is dropped if the editor is destroyed
    // first.
    QTimer::singleShot(0, editor, [held] {
        const QMdiSubWindow* sub = held ? geqFrameOf(held) : nullptr;
        if (held && held->isVisible() && !(sub && sub->property(kEditorFramePlaced).toBool()))
            keepInside(held);
    });
}

} // namespace NSGEQWorkspaceFit
