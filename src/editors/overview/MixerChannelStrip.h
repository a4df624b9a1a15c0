// The strip of one mix bus in the MIX window: the form's sections as the strip window's layers,
// and the logic on top of the bound widgets: the output ports the mix feeds, the bus-type label,
// pan or balance, LCR, sends on fader to a matrix, CUE with the selected-channel link, and opening
// the selected-channel editor on a double-click.
#pragma once

#include "CLayerData.h"
#include "Ui_MixerChannelStrip.h"

#include <QColor>
#include <QWidget>

class CSearchablePopup;
class IMemAPI;
class TMemProxy;

class MixerChannelStrip : public QWidget, public Ui::MixerChannelStrip {
    Q_OBJECT
public:
    MixerChannelStrip(QWidget* parent, const char* name, Qt::WindowFlags flags);

    virtual const CLayerData& getLayeringData() const { return m_layers; }

    void setLayerNumber(int n);
    int layerNumber() const { return m_layerNumber; }
    // The strip never overrides the window's folding.
    bool modifyOverride(int layerId, bool current, uint visibilityMask);
    // The output ports that take this mix as their source.
    CSearchablePopup* searchablePopup() const { return m_ports; }

public slots:
    virtual void postInitialize();
    virtual void setVariText(const QString& text, const QColor& colour);
    virtual void setupNameEdit();
    virtual void handle_LCRmode(int lcr);
    virtual void change_Pair(bool paired, int channel, IMemAPI* memAPI);
    virtual void updateOnOffButtonPixmap();
    virtual void handle_selChLinkChanged();

private:
    void init();
    void applySectionLooks();
    void fitTexts();
    void setThumb(const QString& path);
    // The memory interface the widget is bound to; null before binding.
    static IMemAPI* boundMemAPI(const TMemProxy* proxy);

    CSearchablePopup* m_ports = nullptr;
    CLayerData m_layers;
    int m_layerNumber = 0;
    QString m_buttonImage;
    QString m_thumbImage;
    // The matrix whose sends the on switch and fader are bound to; -1 the mix's own.
    int m_boundMatrix = -2;
    // -1 until the window first tells the pairing.
    int m_paired = -1;
    bool m_linkConnected = false;
};
