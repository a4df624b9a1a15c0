#pragma once

#include <QtGlobal>

#include "UndoEdit.h"

#include <functional>
#include <optional>

class IMemAPI;
class QEvent;
class QObject;
class TMemProxy;

// The mouse filter installed on every bound widget. Each edit is one undo step holding every value
// it changed, what rules and pair or link spreads wrote beside the touched address included: a press
// of any button on a control that allows undo (the second click of a double-click is a press too;
// another button pressed while one holds the control belongs to its press) opens the edit and the
// release of that button closes it (after the widget acted on the release, so a button's click
// belongs to it; a pop-up opened by the press or the release keeps it open until the pop-up has gone
// and any modal box its choice opened, a confirmation, has closed, so the choice made there is the
// edit; a wheel notch or a key while the press holds the control belongs to it, one on another control waits
// for the release; a release anywhere, the control hidden or deleted, or the button found up ends
// the edit, back in the press's event loop when that happens in a modal box the press opened, and
// Undo and Redo wait while a button holds a control); Command-click (Control here) resets a widget
// with defaults to its default, with Shift to its alternative default; a run of wheel steps, or of key
// steps (arrows, Page Up/Down, Home, End), on a control that takes them is one undo step. A run
// belongs to one control at one address and to one kind of input; it ends when another control is
// pressed, wheeled or stepped, when the control is rebound to another address, when the undo stores
// changed (an undo took it back) or after a pause. An edit that changes nothing leaves no step.
class MemAPIMouseFilter {
public:
    // A pause longer than this between two wheel or key steps starts a new undo step.
    static constexpr qint64 kWheelRunPauseMs = 1000;
    // A widget that is no slider but writes a value on the wheel (or the keys) says so with this
    // property (true).
    static constexpr const char* kWheelWritesProperty = "wheelWritesValue";
    // A widget that takes no snapshot of its own address because it records its own undo steps (the
    // assignment grid) says so with this property (true): its press holds Undo and Redo all the same,
    // and what it records joins the press's step.
    static constexpr const char* kOwnStepsProperty = "recordsOwnSteps";
    // While a modal box that a pop-up's choice opened runs, the press's edit looks this often
    // whether the box has gone.
    static constexpr int kNestedLoopPollMs = 50;

    // True when the event was taken (or handed to the widget here).
    static bool filter(IMemAPI& memAPI, QObject* watched, QEvent* event);

    // A typed value written for a control, with what rules write beside it, as one undo step: the
    // edit is open while the object lives. Nothing when the control takes no undo step.
    class TypedEdit {
    public:
        TypedEdit(IMemAPI& memAPI, TMemProxy& proxy);
        ~TypedEdit();
        TypedEdit(const TypedEdit&) = delete;
        TypedEdit& operator=(const TypedEdit&) = delete;

    private:
        std::optional<UndoEdit> mEdit;
    };

    // Milliseconds of a steady clock; tests put their own in (an empty function restores the real one).
    using Clock = std::function<qint64()>;
    static void setClock(Clock clock);
};
