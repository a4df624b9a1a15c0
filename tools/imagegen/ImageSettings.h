// The key=value settings of an image line, and the checks of a whole line once all are read.
#pragma once

#include "ImageManifest.h"

namespace ImageGen {

// Stores one setting in the entry; false with *why for an unknown key or a bad value.
bool applySetting(ImageEntry* entry, const QString& key, const QString& value, QString* why);

// Checks that the settings agree with each other and with the frame size and counts.
bool checkEntry(const ImageEntry& entry, QString* why);

} // namespace ImageGen
