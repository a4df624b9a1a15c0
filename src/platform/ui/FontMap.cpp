/*
 * Keeps one table from form font families to two replacement faces each, answers lookups from it
 * and feeds it to Qt's font substitution.
 */
#include "FontMap.h"

#include <QFont>

namespace {

struct Mapping {
    const char* formFamily;
    const char* faces[2];
};

// Dot fonts are fixed-pitch display faces; the big font is a bold display face; Arial has a
// metric-compatible face.
const Mapping kMappings[] = {
    {"Dewarden Dot Font 1", {"DejaVu Sans Mono", "Liberation Mono"}},
    {"Dewarden Dot Font 3", {"DejaVu Sans Mono", "Liberation Mono"}},
    {"Dewarden Big Font", {"DejaVu Sans", "Liberation Sans"}},
    {"Arial", {"Liberation Sans", "DejaVu Sans"}},
    {"Sans Serif", {"DejaVu Sans", "Liberation Sans"}},
};

} // namespace

namespace FontMap {

QStringList formFamilies() {
    QStringList families;
    for (const Mapping& mapping : kMappings)
        families << QString::fromLatin1(mapping.formFamily);
    return families;
}

// The whole name must match, though in any case: "ARIAL" finds the Arial entry, "Arial Black"
// finds none.
QStringList substitutes(const QString& formFamily) {
    for (const Mapping& mapping : kMappings)
        if (formFamily.compare(QLatin1String(mapping.formFamily), Qt::CaseInsensitive) == 0)
            return {QString::fromLatin1(mapping.faces[0]), QString::fromLatin1(mapping.faces[1])};
    return {};
}

void installSubstitutions() {
    for (const Mapping& mapping : kMappings) {
        const QString family = QString::fromLatin1(mapping.formFamily);
        // Inserting adds to a list that already exists, so the old one is removed first; the
        // family then has exactly the table's faces, in the table's order.
        QFont::removeSubstitutions(family);
        QFont::insertSubstitutions(family, substitutes(family));
    }
}

} // namespace FontMap
