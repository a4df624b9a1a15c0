// The painters of panels: caption strips, backgrounds, animation steps, and the captions placed
// at given positions on any image.
#pragma once

#include "PaintCell.h"

namespace ImageGen {

// Caption frames: lit when the image gives a caption per frame or category, else frame 0 lit
// and the rest dim (or the listed states).
void drawCaptionImage(QPainter& p, const PaintCell& c);
// Background frames: each later frame a step darker.
void drawBackground(QPainter& p, const PaintCell& c);
// Animation step: two tape reels turning by one step per frame, the tape running between them.
void drawAnim(QPainter& p, const PaintCell& c);
// The image's texts="TEXT@x,y,w,h" captions.
void drawPlacedTexts(QPainter& p, const PaintCell& c);

} // namespace ImageGen
