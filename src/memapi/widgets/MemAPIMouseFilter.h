#pragma once

#include <QtGlobal>

#include <functional>

class IMemAPI;
class QEvent;
class QObject;

// The mouse filter installed on every bound widget: Command-click (Control here) resets a widget
// with defaults to its default, with Shift to its alternative default, leaving one undo step; a
// plain press of a widget that allows undo takes an undo snapshot before the widget changes, and
// so does the first wheel step of a run on a control that takes the wheel. A run of wheel steps on
// one control is one undo step; it ends when another control is pressed or wheeled, when the
// control no longer holds a value of the run (an undo took it back), or after a pause.
class MemAPIMouseFilter {
public:
    // A pause longer than this between two wheel steps starts a new undo step.
    static constexpr qint64 kWheelRunPauseMs = 1000;
    // A widget that is no slider but writes a value on the wheel says so with this property (true).
    static constexpr const char* kWheelWritesProperty = "wheelWritesValue";

    // True when the event was taken.
    static bool filter(IMemAPI& memAPI, QObject* watched, QEvent* event);

    // Milliseconds of a steady clock; tests put their own in (an empty function restores the real one).
    using Clock = std::function<qint64()>;
    static void setClock(Clock clock);
};
