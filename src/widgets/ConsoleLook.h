// The console's dark look for the library's pop-up windows. A window does not take its parent's
// palette, so without this a pop-up opened from a dark editor shows the desktop's light colours.
#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace ConsoleLook {

// Colours of the look; the hover and selected looks of grid cells derive from the highlight.
extern const QColor kWindow;
extern const QColor kCell;
extern const QColor kText;
extern const QColor kDisabledText;
extern const QColor kHighlight;
extern const QColor kHighlightedText;

// A palette with the console's colours in every colour group (disabled texts greyed).
QPalette palette();
// Gives a pop-up window the palette and lets it fill its own background with it.
void apply(QWidget* popup);
// The program's look: every window that sets no colours of its own (dialogs, message, progress and
// file boxes, menus, tool tips) takes the console's palette instead of the desktop's. Call once,
// after the application object exists.
void applyToApplication();

} // namespace ConsoleLook
