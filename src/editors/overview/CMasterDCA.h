// The strip of one DCA in the DCA window: fader, ON (lit while not muted), CUE with the
// selected-channel link, the recall-safe mark for the DCA or for DCA ALL, a grey fader cap while
// muted, the DCA number and the name. It registers no layers: nothing in the DCA window folds.
#pragma once

#include "CLayerData.h"
#include "Ui_CMasterDCA.h"

#include <QWidget>

class CSimpleNotifier;
class IMemAPI;

class CMasterDCA : public QWidget, public Ui_CMasterDCA {
    Q_OBJECT
public:
    CMasterDCA(QWidget* parent, const char* name, Qt::WindowFlags flags);

    virtual const CLayerData& getLayeringData() const { return m_layers; }
    // The strip keeps none: its calls go through its widgets' bindings.
    virtual IMemAPI* memapi() const { return nullptr; }
    virtual void postInitialize();
    virtual void setLayerNumber(int iNo);

    // The DCA number minus 1; -1 until the window numbers the strip.
    int dcaIndex() const { return m_dcaIndex; }
    bool modifyOverride(int layerId, bool current, uint visibilityMask);

public slots:
    virtual void updateFaderThumb(int v);
    virtual void handle_selChLinkChanged();
    void handle_safeRecallLogic(int v);

private:
    void init();

    CLayerData m_layers;
    int m_dcaIndex = -1;
    CSimpleNotifier* m_safeNotifier = nullptr;
    bool m_linkConnected = false;
};
