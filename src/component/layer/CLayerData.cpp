/*
 * Appends widget and name together, so one index means the same section in both lists and in the
 * fold mask.
 */
#include "CLayerData.h"

#include <QWidget>

void CLayerData::appendUILayer(QWidget* layerWidget, bool foldable, const char* name) {
    if (!layerWidget)
        return;
    m_layers.append(layerWidget);
    m_names.append(name ? QString::fromUtf8(name) : layerWidget->objectName());
    const int index = m_layers.size() - 1;
    // Index 2 sets the bit of value 4; a shift by 32 or more would be undefined.
    if (foldable && index < 32)
        m_foldable |= std::uint32_t(1) << index;
}
