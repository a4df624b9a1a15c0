// A strip window for the layer menu: one strip whose sections come from a layer list, a fold mask
// and a count of the times it laid itself out.
#pragma once

#include "CLayerData.h"
#include "CLayerHandler.h"
#include "TLayerWindow.h"

#include <QLabel>

#include <vector>

namespace layertest {

struct Section {
    const char* name;
    bool foldable;
};

class TestStripWindow : public TLayerWindow {
public:
    TestStripWindow(const QString& layerName, const std::vector<Section>& sections)
        : TLayerWindow(layerName) {
        for (const Section& section : sections)
            m_data.appendUILayer(new QLabel(QString::fromLatin1(section.name), this), section.foldable,
                                 section.name);
    }
    // Foldable layers only, counted by their index in the strip.
    QString layerName(int& index) override {
        for (int i = index; i < m_data.names().size() && i < 32; ++i)
            if (m_data.foldableMask() & (1u << i)) {
                index = i;
                return m_data.names().at(i);
            }
        return QString();
    }
    bool isLayerFolded(int k) override { return k >= 0 && k < 32 && !(m_mask & (1u << k)); }
    bool isLayerAvailable(int k) override { return k >= 0 && k < 32 && (m_data.foldableMask() & (1u << k)); }
    void foldLayer(int k, bool fold) override {
        if (k >= 0 && k < 32)
            m_mask = fold ? (m_mask & ~(1u << k)) : (m_mask | (1u << k));
        ++layouts;
    }
    int stripCount() override { return 1; }
    void setBitMask(std::uint32_t mask) override {
        if (mask != m_mask) {
            m_mask = mask;
            ++layouts;
        }
    }
    std::uint32_t getBitMask() override { return m_mask; }

    const CLayerData& data() const { return m_data; }
    int layouts = 0;

private:
    CLayerData m_data;
    std::uint32_t m_mask = 0xFFFFFFFFu;
};

} // namespace layertest
