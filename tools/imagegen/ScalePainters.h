// The scales drawn on backgrounds: the tracks of a row of faders with a tick line per mark and
// the marks' values in the margins, and the grid of a response graph with its zero line.
#pragma once

#include "PaintCell.h"

namespace ImageGen {

// Draws the entry's fader tracks or graph grid, if it has either.
void drawScale(QPainter& p, const PaintCell& c);

} // namespace ImageGen
