// The sections of one strip in display order, their names and which of them may be folded.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class QWidget;

class CLayerData {
public:
    // A null widget is ignored; without a name the widget's object name is used. Layers past
    // the 32 bits of the mask are kept but cannot be folded.
    void appendUILayer(QWidget* layerWidget, bool foldable, const char* name);

    const QList<QWidget*>& layers() const { return m_layers; }
    const QStringList& names() const { return m_names; }
    std::uint32_t foldableMask() const { return m_foldable; }

private:
    QList<QWidget*> m_layers;
    QStringList m_names;
    std::uint32_t m_foldable = 0;
};
