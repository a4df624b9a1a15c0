// The strip of one input channel in the CH windows: the form's sections as the strip window's
// layers, and the logic on top of the bound widgets: sends on fader, the mix or matrix send view,
// the head amp's presence, the Dynamics 1 meter's look, LCR, CUE with the selected-channel link,
// and opening the selected-channel editor on a double-click.
#pragma once

#include "CLayerData.h"
#include "StripFaderRestyle.h"
#include "Ui_CLayerChannel.h"

#include <QPixmap>
#include <QWidget>

class CPopup;
class IMemAPI;
class TMemProxy;

class CLayerChannel : public QWidget, public Ui_CLayerChannel {
    Q_OBJECT
public:
    CLayerChannel(QWidget* parent, const char* name, Qt::WindowFlags flags);

    virtual const CLayerData& getLayeringData() const { return m_layers; }
    // The strip keeps none: its calls go through its bound widgets.
    virtual IMemAPI* memapi() const { return nullptr; }
    virtual void postInitialize(int ch);
    virtual void changeEnabledStatus4gain(bool bShow);
    virtual void setupNameEdit();

    void setLayerNumber(int n);
    // The strip never overrides the window's folding.
    bool modifyOverride(int layerId, bool current, uint visibilityMask);

    // The send state shown: 0 mix sends, 1 matrix sends.
    int sendState() const { return m_sendState; }

public slots:
    virtual void handle_dynamicListCreated(CPopup* self);
    virtual void handle_clickSendStateDisp(int ch);
    virtual void setSendState(int state);
    virtual void handle_LCRmode(int val);
    virtual void handle_Dyna1(int v);
    virtual void updateOnOffButtonPixmap();
    virtual void handle_selChLinkChanged();

signals:
    void sendStateDispClicked();

private:
    void init();
    void applySectionLooks();
    void fitTexts();
    // The memory interface and channel the fader is bound to; null before binding.
    IMemAPI* boundMemAPI(const TMemProxy* proxy) const;

    CLayerData m_layers;
    QPixmap m_haImage;
    QPixmap m_haDisabledImage;
    NSStripSends::Shown m_shown;
    int m_sendState = 0;
    bool m_linkConnected = false;
};
