// Meters, each kind in its own look: level (green, yellow, red from the bottom or the left),
// reduction (amber from the top or the right), over (a lamp bar), vu (a needle over a scale) and
// bands (numbered bands, as a column of group assignments shows them).
#pragma once

#include "PaintCell.h"

namespace ImageGen {

// Frame f of a strip of several lights f of (frames - 1) steps; one frame is unlit unless its
// state is listed as on; states on and off light everything or nothing in any frame.
void drawMeter(QPainter& p, const PaintCell& c);

} // namespace ImageGen
