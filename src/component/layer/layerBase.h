// What a strip window offers the layer menu: the names of its foldable sections, which of them
// are folded, and the fold mask. The window's layer name is the first part of its default-layering
// key.
#pragma once

#include <QString>

#include <cstdint>

class CLayerHandler;
class QMenu;

class layerBase {
public:
    explicit layerBase(const QString& layerName) : m_layerName(layerName) {}
    virtual ~layerBase() = default;

    // The name of the foldable layer at or after index, with index moved to it; empty when none.
    virtual QString layerName(int& index) = 0;
    // Bit k of the fold mask is clear.
    virtual bool isLayerFolded(int k) = 0;
    // Bit k of the foldable mask of the window's first strip.
    virtual bool isLayerAvailable(int k) = 0;
    // For k of 0 or more folds (true) or shows layer k; for any k lays the window out again.
    virtual void foldLayer(int k, bool fold) = 0;
    virtual int stripCount() = 0;
    // Stores a different mask and lays the strips out again.
    virtual void setBitMask(std::uint32_t mask) = 0;
    virtual std::uint32_t getBitMask() = 0;
    virtual CLayerHandler* layerHandler() = 0;
    // Gives the window's layer menu its look before it opens; the desktop's look by default.
    virtual void styleLayerMenu(QMenu* menu) { (void)menu; }

    const QString& windowLayerName() const { return m_layerName; }

private:
    QString m_layerName;
};
