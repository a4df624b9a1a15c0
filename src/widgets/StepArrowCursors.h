// The two arrow cursors of a click-stepping text slider: 16 x 16, hot spot in the centre, a
// black-outlined white triangle pointing up or down, drawn pixel by pixel (no image file).
#pragma once

#include <QCursor>
#include <QImage>

namespace StepArrowCursors {

constexpr int kSize = 16;

// The arrow as an image: black outline, white inside, everything else transparent.
QImage arrowImage(bool down);
const QCursor& upArrow();
const QCursor& downArrow();

} // namespace StepArrowCursors
