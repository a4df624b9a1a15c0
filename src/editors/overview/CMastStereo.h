// The one strip of the ST/MONO window: the stereo pair and the mono bus side by side, its sections
// as the strip window's layers, and the logic on top of the bound widgets: the sends-on-fader look
// of the fader section with its ON buttons and faders bound to the matrix sends, CUE with the
// selected-channel link, and opening the selected-channel editor on the stereo or mono bus.
#pragma once

#include "CLayerData.h"
#include "Ui_CMastStereo.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

class IMemAPI;

class CMastStereo : public QWidget, public Ui_CMastStereo {
    Q_OBJECT
public:
    // The channels of the strip's parts, as the window binds it to channel 0.
    enum Part { kLeft = 0, kRight = 1, kMono = 2 };
    // Selected-channel numbers of the stereo and mono buses.
    static constexpr int kStereoSelection = 80;
    static constexpr int kMonoSelection = 82;

    CMastStereo(QWidget* parent, const char* name, Qt::WindowFlags flags);

    virtual const CLayerData& getLayeringData() const { return m_layers; }
    // The strip never overrides the window's folding.
    bool modifyOverride(int layerId, bool current, uint visibilityMask);
    // Styles and binds the ON button, fader and send column of channel t (0 left, 1 right, 2 mono)
    // for the normal look, or with mode for the sends-on-fader look.
    void updateWidgets(int t, bool mode);

    // Whether the fader section shows the sends-on-fader look now.
    bool sendsOnFaderLook() const { return m_look == 1; }
    // Refreshes of the fader section so far.
    int refreshes() const { return m_refreshes; }

public slots:
    virtual void postInitialize();
    virtual void setLayerNumber(int iNo);
    virtual void setupNameEdit();
    virtual void handle_selChLinkChanged();
    void updateWidgets();

private:
    void init();
    void applyLooks();
    // The memory interface the left fader is bound to; null before the window binds the strip.
    IMemAPI* boundMemAPI() const;
    void applyLook(bool sendsOnFader);

    CLayerData m_layers;
    QPixmap m_faderBackground;
    QPixmap m_sendsOnFaderBackground;
    // The images set last: the pair's and the mono ON button, and the thumbs of the three faders.
    QString m_buttonImage[2];
    QString m_thumbImage[3];
    int m_look = -1;
    int m_refreshes = 0;
    bool m_linkConnected = false;
};
