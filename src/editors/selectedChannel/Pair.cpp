#include "Pair.h"

const char* const widgetKindString[3] = {"CDial", "COnOffButton", "CLabelDisplay"};

// Knobs have no pattern: every knob of a cell is named, so the dial handler never hides one.
const QString pairWidgetNames[3] = {QString(), QStringLiteral("preButton_%1"),
                                    QStringLiteral("mixDialDisplay_%1")};

QObject* ParentPair::uniqueNamedChild(QObject* cell, unsigned side, int kind, std::uint8_t pairIndex) {
    if (!cell || kind < 0 || kind > 2)
        return nullptr;
    QString name = pairWidgetNames[kind];
    if (name.contains(QLatin1Char('%')))
        name = name.arg(side + pairIndex + 1);
    // An exact comparison: an empty name finds only the unnamed descendants, not every one.
    QObject* match = nullptr;
    for (QObject* child : cell->findChildren<QObject*>()) {
        if (child->objectName() != name)
            continue;
        if (match)
            return nullptr;
        match = child;
    }
    return match;
}
