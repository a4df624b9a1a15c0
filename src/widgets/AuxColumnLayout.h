// Where the bars of a send column lie: four sends to a layer, each shown layer opened by its
// header gap, folded layers left out; and how high the column is with a given set of layers shown.
#pragma once

#include <QList>
#include <QRect>
#include <QSize>

#include <vector>

namespace AuxColumnLayout {

constexpr int kSendsPerLayer = 4;
// The fold mask holds eight layers; sends of later layers are always folded.
constexpr int kMaskLayers = 8;

bool layerShown(quint8 mask, int layer);
bool sendShown(quint8 mask, int send);

struct Geometry {
    int headerHeight = 0;
    QList<int> headerList;
    int separation = 8;
    int margin = 10;
    QSize bar;
};

// The bar of every send (a null rectangle for a folded one).
std::vector<QRect> bars(const Geometry& geometry, int sends, quint8 mask);
// The shown layers' band heights and the header band; 0 when no layer is shown.
int height(int headerHeight, const QList<int>& layerList, quint8 mask);
// A ";"-separated list of decimal numbers; parts that are not numbers count as 0.
QList<int> parseList(const QString& text);

} // namespace AuxColumnLayout
