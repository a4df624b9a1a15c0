// Keeps a graphic equaliser window inside the visible workspace. The workspace places a new
// window where it overlaps least, over the workspace's whole area and before the window has its
// last move, so a tall window (the flex 15 window with its B side at the bottom) can open with
// its lower part below the visible workspace, where its controls cannot be reached.
#pragma once

class QWidget;

namespace NSGEQWorkspaceFit {

// Moves the workspace window that holds editor (its own frame, or the frame of a window it is
// embedded in) up and left just as far as it needs to lie inside the visible workspace; a frame
// larger than the workspace keeps its top left corner in view. Answers whether it moved.
bool keepInside(QWidget* editor);

// The same, once the window server has finished opening and placing the window; not for a
// window that it put at a given place (a saved session's).
void keepInsideWhenPlaced(QWidget* editor);

} // namespace NSGEQWorkspaceFit
