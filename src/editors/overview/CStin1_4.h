// The strip of one stereo input in the ST IN window: both channels' patches, head amps and
// dynamics meters side by side, one set of the controls the pair shares (on the left channel), the
// sections as the window's layers, and the logic on top: sends on fader, the mix or matrix send
// view, each head amp's presence, the Dynamics 1 meters' look, LCR, CUE with the selected-channel
// link, and opening the selected-channel editor on the left channel.
#pragma once

#include "CLayerData.h"
#include "StripFaderRestyle.h"
#include "Ui_CStin1_4.h"

#include <QPixmap>
#include <QWidget>

#include <array>

class IMemAPI;
class TMemProxy;

class CStin1_4 : public QWidget, public Ui_CStin1_4 {
    Q_OBJECT
public:
    // Head-amp backgrounds by 2 x (right has one) + (left has one).
    static constexpr int kHeadAmpLooks = 4;

    CStin1_4(QWidget* parent, const char* name, Qt::WindowFlags flags);

    virtual const CLayerData& getLayeringData() const { return m_layers; }

    void setLayerNumber(int n);
    int layerNumber() const { return m_number; }
    // The strip never overrides the window's folding.
    bool modifyOverride(int layerId, bool current, uint visibilityMask);

    // The send view shown: 0 mix sends, 1 matrix sends.
    int sendState() const { return m_sendState; }
    // The head-amp background shown, 0 to 3 as above.
    int headAmpLook() const { return m_headAmpLook; }

public slots:
    virtual void postInitialize();
    virtual void setupNameEdit();
    virtual void changeEnabledStatus4gain(bool bShow);
    virtual void handle_clickSendStateDisp(int ch);
    virtual void setSendState(int state);
    virtual void handle_LCRmode(int val);
    virtual void handle_Dynamics1(int v);
    virtual void handle_selChLinkChanged();
    virtual void updateOnOffButtonPixmap();

signals:
    void sendStateDispClicked();

private:
    void init();
    void fitTexts();
    void applySectionLooks();
    void showHeadAmp(int look);
    // The memory interface a widget is bound through; null before binding.
    static IMemAPI* boundMemAPI(const TMemProxy* proxy);

    CLayerData m_layers;
    std::array<QPixmap, kHeadAmpLooks> m_headAmpImages;
    NSStripSends::Shown m_shown;
    int m_number = 0;
    int m_sendState = 0;
    int m_headAmpLook = kHeadAmpLooks - 1;
    bool m_linkConnected = false;
};
