// Draws the strips of the manifest: every frame of every category, in the kind's style.
#pragma once

#include "ImageManifest.h"

#include <QImage>

namespace ImageGen {

// *error (when given) is empty, or "file:line: ..." naming a caption that does not fit its box at
// the smallest readable size; the image is drawn either way.
QImage renderImage(const Manifest& manifest, const ImageEntry& entry, QString* error = nullptr);

// Renders every image and writes it with the resource list img.qrc into folder. Everything is
// rendered before the first file is written; false with *error when a caption does not fit or
// a file cannot be written.
bool writeImages(const Manifest& manifest, const QString& folder, QString* error);

} // namespace ImageGen
