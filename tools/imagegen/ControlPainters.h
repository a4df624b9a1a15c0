// The painters of the controls: knobs, switches, lamps, fader caps and fader tracks.
#pragma once

#include "PaintCell.h"

namespace ImageGen {

// Knob frames turn the pointer from -135 to +135 degrees; outside the knob the frame is clear,
// so that a disabled knob greyed by its widget shows no square around it.
void drawKnob(QPainter& p, const PaintCell& c);
// Switch frames: on, off, pressed, disabled (or the listed states).
void drawSwitch(QPainter& p, const PaintCell& c);
// Lamp frames: dark, then brighter steps to lit (or the listed states).
void drawLamp(QPainter& p, const PaintCell& c);
// Fader cap: frame 0 normal, the last (of two or more) disabled, the ones between pressed.
void drawThumb(QPainter& p, const PaintCell& c);
// Fader track: a slot along the long side with scale ticks.
void drawTrack(QPainter& p, const PaintCell& c);

} // namespace ImageGen
