// The three ways a user moves a knob by one step or to its end: a wheel notch up, a drag up from
// its middle and End, each from a state the caller sets up and each followed by the caller's check.
#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <functional>

namespace editorstest {

// `reset` sets the starting state before each gesture; `check` is handed the gesture's name.
inline void wheelDragAndEnd(QWidget* knob, const std::function<void()>& reset,
                            const std::function<void(const char*)>& check) {
    const QPoint middle = knob->rect().center();
    reset();
    QWheelEvent up(QPointF(middle), QPointF(knob->mapToGlobal(middle)), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(knob, &up);
    check("wheel");
    reset();
    QTest::mousePress(knob, Qt::LeftButton, Qt::NoModifier, middle);
    const QPoint above = middle - QPoint(0, 30);
    QMouseEvent move(QEvent::MouseMove, above, knob->mapToGlobal(above), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(knob, &move);
    QTest::mouseRelease(knob, Qt::LeftButton, Qt::NoModifier, above);
    check("drag");
    reset();
    QTest::keyClick(knob, Qt::Key_End);
    check("End");
}

} // namespace editorstest
