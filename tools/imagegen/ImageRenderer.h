// Draws the strips of the manifest: every frame of every category, in the kind's style.
#pragma once

#include "ImageManifest.h"

#include <QImage>

namespace ImageGen {

QImage renderImage(const Manifest& manifest, const ImageEntry& entry);

// Renders every image and writes it with the resource list img.qrc into folder. Everything is
// rendered before the first file is written; false with *error when a file cannot be written.
bool writeImages(const Manifest& manifest, const QString& folder, QString* error);

} // namespace ImageGen
