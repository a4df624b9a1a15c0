// Captions that keep inside their widgets: where the desktop's font runs wider or taller than the
// form was drawn for (the dialogs' fonts are also enlarged when they open), a caption's font is
// made smaller, down to a readable least size, rather than the caption being cut.
#pragma once

class QWidget;

namespace CaptionFit {

constexpr int kSmallestPoints = 6;
// Room a push button's frame takes from its caption, and a group box's frame from its title.
constexpr int kButtonFrame = 8;
constexpr int kGroupBoxFrame = 16;

// Shrinks the font of every label, button and group box inside window whose caption does not fit
// at its present size; call once the window's fonts are final.
void fitCaptions(QWidget* window);

} // namespace CaptionFit
