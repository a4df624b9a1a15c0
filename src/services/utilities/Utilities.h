// Free functions the whole program shares: result tests, pop-ups, delays, keyboard modifiers,
// font scaling and the program's resource folder. Image strips live in PixmapUtilities.h.
#pragma once

#include "ComTypes.h"
#include "MainThread.h"

#include <QString>
#include <Qt>

#include <cstdint>

class QWidget;

namespace NS_Utilities {

constexpr std::int32_t kCancelled = kE_ABORT;
// The code with which a cancelled synchronisation stops.
constexpr std::int32_t kSyncCancelled = 1223;

// True for the two abort codes: the caller shows no error for them.
bool aborted(int code);

// Closes the active pop-up widget (on the GUI thread only); true when none is active afterwards.
bool cancelPopupWidgets();

void milisecondDelay(long milliseconds);

// The number of 16-bit units before the terminating zero; 0 for null.
int wideStrLen(const unsigned short* text);

// Shift, Control (the Command role) and Alt as held at this moment; never Meta. Any thread.
Qt::KeyboardModifiers modifierState();

// A form's point size as shown here: times 1.25, rounded half up.
int adjustFontSizeForMac(int points);
// Enlarges every explicitly set font of the widget's tree, children first; inherited fonts follow
// their parents untouched.
void changeFontPointSize(QWidget* widget);

// The program's resource folder as an absolute path, whole; empty when there is none. Modules
// are not bundles here, so every identifier names the program's folder.
QString moduleLocation(const QString* bundleIdentifier);

} // namespace NS_Utilities
