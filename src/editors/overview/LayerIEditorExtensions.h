// A CH window: sixteen input channel strips bound to channels first - 1 onwards, the caption that
// names the bus while the faders serve sends, the window's mix or matrix send view, and the FIXED
// marks of the mix send cells. Its fold mask is its saved window state.
#pragma once

#include "CLayerChannel.h"
#include "IEditorExtensions.h"
#include "TCacheServer.h"
#include "TStripWindow.h"

class IGenericEditorPluginInterface;

class LayerIEditorExtensions : public TStripWindow<CLayerChannel>,
                               public IEditorExtensions,
                               public TCacheServer {
    Q_OBJECT
public:
    static constexpr int kStrips = 16;

    LayerIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent, const char* name,
                           Qt::WidgetAttribute attribute, int count, const QString& title, int firstChannel);
    ~LayerIEditorExtensions() override;

    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
    HRESULT ppd_save(QVariant* state) override;
    HRESULT ppd_load(const QVariant* state) override;
    HRESULT EX_execute() override;
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;
    IMemAPI* memapi() const { return m_memAPI; }

    int sendState() const { return m_sendState; }
    const QString& baseTitle() const { return m_baseTitle; }

public slots:
    void handle_sendStateDispClicked();
    void handle_busTypeChanged(int v);
    void updateCaption();

private:
    IMemAPI* m_memAPI = nullptr;
    IGenericEditorPluginInterface* m_addOn;
    QString m_baseTitle;
    int m_sendState = 0;
};
