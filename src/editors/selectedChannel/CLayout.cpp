/*
 * Passes a group's grid values to the base grid and builds the slash labels that mark a pair of
 * cells, announcing through pairCreated those made by setPairPoint.
 */
#include "CLayout.h"

#include "PixmapUtilities.h"

#include <QLabel>

void CLayout::setGrid(const QPoint& origin, int offset, int count, int perRow, int horizontalGap,
                      int verticalGap, bool rowWise, const QPoint& start) {
    setGroupPosition(origin);
    setKind(offset);
    setCellCount(count);
    setCellsPerLine(perRow);
    setGaps(horizontalGap, verticalGap);
    setRowWise(rowWise);
    setFirstCellPosition(start);
}

// Loads the image directly while no source is set, since calling an empty std::function would
// throw.
QPixmap CLayout::image(const QString& path) const {
    return mImageSource ? mImageSource(path) : NS_Utilities::loadPixmap(path);
}

QLabel* CLayout::createPairButton(QWidget* parent, int pairNumber, QPoint& position) {
    Q_UNUSED(pairNumber);
    if (!parent)
        return nullptr;
    auto* label = new QLabel(parent);
    label->setGeometry(position.x(), position.y(), kPairLabelWidth, kPairLabelHeight);
    label->setPixmap(image(QStringLiteral(":/img/k9rx_slch_txt_slash.png")));
    return label;
}

// Index 4 gets a label and index 5 none. The cell is only tested for null; the label becomes a
// child of parent.
void CLayout::setPairPoint(QWidget* parent, QWidget* cell, QPoint& position, int index, int offset) {
    if (!parent || !cell || index % 2 != 0)
        return;
    if (QLabel* label = createPairButton(parent, index + offset + 1, position))
        emit pairCreated(label);
}
