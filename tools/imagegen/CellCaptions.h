// Captions per cell: a row or column of labels at the image's cell pitches, the group captions in
// a band before them, and the labels that a frame lights.
#pragma once

#include "PaintCell.h"

namespace ImageGen {

void drawCells(QPainter& p, const PaintCell& c);

} // namespace ImageGen
