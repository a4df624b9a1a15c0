/*
 * Hands out image strips through a table of weak pointers keyed by image path, so the table itself
 * never keeps a picture loaded.
 */
#include "ReverbStripCache.h"

#include "AddOnEffectWidgets.h"
#include "PixmapUtilities.h"

#include <QHash>
#include <QString>

namespace NS_Reverb {

namespace {

QHash<QString, std::weak_ptr<const QPixmap>>& liveStrips() {
    static QHash<QString, std::weak_ptr<const QPixmap>> strips;
    return strips;
}

} // namespace

std::shared_ptr<const QPixmap> sharedStrip(const char* name) {
    const QString path = NS_AddOnEffectWidgets::imagePath(name);
    auto& strips = liveStrips();
    if (std::shared_ptr<const QPixmap> live = strips.value(path).lock())
        return live;
    auto strip = std::make_shared<const QPixmap>(NS_Utilities::loadPixmap(path));
    // Replaces an expired entry under the same path, so reopening an editor reloads the strip
    // without adding a key.
    strips.insert(path, strip);
    return strip;
}

} // namespace NS_Reverb
