/*
 * Turns a fold mask with one bit per layer into bar rectangles and a column height. Both come from
 * the same layerShown test, which checks the layer's range before it shifts the mask; parseList
 * makes number lists from text.
 */
#include "AuxColumnLayout.h"

#include <QString>
#include <QStringList>

namespace AuxColumnLayout {

bool layerShown(quint8 mask, int layer) {
    return layer >= 0 && layer < kMaskLayers && ((mask >> layer) & 1) != 0;
}

bool sendShown(quint8 mask, int send) {
    return layerShown(mask, send / kSendsPerLayer);
}

std::vector<QRect> bars(const Geometry& geometry, int sends, quint8 mask) {
    std::vector<QRect> result(std::size_t(std::max(0, sends)));
    int y = geometry.headerHeight;
    for (int k = 0; k < sends; ++k) {
        const int layer = k / kSendsPerLayer;
        // With a header height of 20, gaps of 6 and 6 and mask 2, layer 0 adds nothing and send 4
        // lies at 20 + 6 = 26.
        if (k % kSendsPerLayer == 0 && layerShown(mask, layer))
            y += geometry.headerList.value(layer, 0);
        if (!sendShown(mask, k))
            continue;
        result[std::size_t(k)] = QRect(QPoint(geometry.margin, y), geometry.bar);
        // The separation is the step from one bar's top to the next, so the bar's own height is
        // not added.
        y += geometry.separation;
    }
    return result;
}

int height(int headerHeight, const QList<int>& layerList, quint8 mask) {
    int total = 0;
    bool any = false;
    for (int i = 0; i < layerList.size(); ++i)
        if (layerShown(mask, i)) {
            total += layerList[i];
            any = true;
        }
    // A shown layer of height 0 still brings the header band, which a test for total 0 would miss.
    return any ? total + headerHeight : 0;
}

QList<int> parseList(const QString& text) {
    QList<int> numbers;
    // Splitting an empty text would give one empty part, and so a list holding a 0.
    if (text.isEmpty())
        return numbers;
    for (const QString& part : text.split(QLatin1Char(';')))
        numbers.append(part.trimmed().toInt());
    return numbers;
}

} // namespace AuxColumnLayout
