#pragma once

#include <QtGlobal>

#include <functional>

class IMemAPI;
class QEvent;
class QObject;

// The mouse filter installed on every bound widget: Command-click (Control here) resets a widget
// with defaults to its default, with Shift to its alternative default, leaving one undo step; a
// plain press of a widget that allows undo takes an undo snapshot before the widget changes, and
// a run of wheel steps, or of key steps (arrows, Page Up/Down, Home, End), on a control that takes
// them is one undo step. A run belongs to one control at one address and to one kind of input; it
// ends when another control is pressed, wheeled or stepped, when the control is rebound to another
// address, when the undo stores changed (an undo took it back) or after a pause. A step that
// changes nothing takes no snapshot: the filter hands the wheel or the key to the widget itself and
// compares the values before and after.
class MemAPIMouseFilter {
public:
    // A pause longer than this between two wheel or key steps starts a new undo step.
    static constexpr qint64 kWheelRunPauseMs = 1000;
    // A widget that is no slider but writes a value on the wheel (or the keys) says so with this
    // property (true).
    static constexpr const char* kWheelWritesProperty = "wheelWritesValue";
    // A widget whose press alone may change nothing (a handle pressed and let go) says so with this
    // property (true): from its press to the release, the snapshot is taken only once a value changed.
    static constexpr const char* kUndoOnChangeProperty = "undoOnChange";

    // True when the event was taken (or handed to the widget here).
    static bool filter(IMemAPI& memAPI, QObject* watched, QEvent* event);

    // Milliseconds of a steady clock; tests put their own in (an empty function restores the real one).
    using Clock = std::function<qint64()>;
    static void setClock(Clock clock);
};
