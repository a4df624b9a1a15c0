// The strip of one matrix in the MATRIX window: the form's sections as the strip window's layers,
// the send column that shows one source set chosen for the whole window (mixes, a block of input
// channels or the stereo inputs), the grey fader cap while the matrix is off, CUE with the
// selected-channel link, and opening the selected-channel editor on a double-click.
#pragma once

#include "CLayerData.h"
#include "Ui_MatrixChannelStrip.h"

#include <QWidget>

class IMemAPI;

namespace NSMatrixStrip {

// What the send column shows in one send state.
struct SendSource {
    int state;      // 0 to 4; any state above 3 is the stereo inputs
    int children;   // numChildren
    int firstChild; // childIndexStart
    const char* address;
    const char* background; // image name after "k9rx_mtrx_"
};
// The source of a send state; a state above 3 gives the stereo inputs, a negative one the mixes.
const SendSource& sendSource(int state);

} // namespace NSMatrixStrip

class MatrixChannelStrip : public QWidget, public Ui_MatrixChannelStrip {
    Q_OBJECT
public:
    MatrixChannelStrip(QWidget* parent, const char* name, Qt::WindowFlags flags);

    virtual const CLayerData& getLayeringData() const { return m_layers; }
    // The strip keeps none: its calls go through its fader's binding.
    virtual IMemAPI* memapi() const { return nullptr; }

    void setLayerNumber(int n);
    int layerNumber() const { return m_layerNumber; }
    // The strip never overrides the window's folding.
    bool modifyOverride(int layerId, bool current, uint visibilityMask);
    // Offers no "CH33-48" (a console with 32 input channels); the other entries keep their states.
    void createChScreen();
    // The send state the column shows now.
    int sendState() const { return m_sendState; }

public slots:
    virtual void postInitialize();
    virtual void setupNameEdit();
    virtual void handle_SelectedChannel();
    virtual void handle_sendStateSelectionChanged(int state);
    virtual void setSendState(int state);
    virtual void handle_selChLinkChanged();
    void updateFaderThumb(int value);

signals:
    void sendStateChanged(int state);

private:
    void init();

    CLayerData m_layers;
    int m_layerNumber = 0;
    int m_sendState = 0;
    bool m_initialized = false;
};
