#pragma once

class IMemAPI;
class QEvent;
class QObject;

// The mouse filter installed on every bound widget: Command-click (Control here) resets a widget
// with defaults to its default, with Shift to its alternative default, leaving one undo step; a
// plain press of a widget that allows undo takes an undo snapshot before the widget changes.
class MemAPIMouseFilter {
public:
    // True when the event was taken.
    static bool filter(IMemAPI& memAPI, QObject* watched, QEvent* event);
};
