// A CH window: sixteen input channel strips bound to channels first - 1 onwards, the caption that
// names the bus while the faders serve sends, the window's mix or matrix send view, and the FIXED
// marks of the mix send cells. Its fold mask is its saved window state.
#pragma once

#include "CLayerChannel.h"
#include "TCacheServer.h"
#include "TSendStripEditor.h"

class LayerIEditorExtensions : public TSendStripEditor<CLayerChannel>, public TCacheServer {
    Q_OBJECT
public:
    static constexpr int kStrips = 16;

    LayerIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent, const char* name,
                           Qt::WidgetAttribute attribute, int count, const QString& title, int firstChannel);
    ~LayerIEditorExtensions() override;

    HRESULT EX_postInitialize(IMemAPI* memAPI) override;

    const QString& baseTitle() const { return m_baseTitle; }

public slots:
    void handle_sendStateDispClicked();
    void handle_busTypeChanged(int v);
    void updateCaption();

private:
    QString m_baseTitle;
};
