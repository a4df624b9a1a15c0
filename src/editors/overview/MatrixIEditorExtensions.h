// The MATRIX window: eight matrix strips bound to matrices 1 to 8, whose send columns all show the
// one source set chosen on any strip (mixes, a block of input channels or the stereo inputs). Its
// fold mask is its saved window state; the send state starts with the mixes on every opening.
#pragma once

#include "IEditorExtensions.h"
#include "MatrixChannelStrip.h"
#include "TCacheServer.h"
#include "TStripWindow.h"

class IGenericEditorPluginInterface;

class MatrixIEditorExtensions : public TStripWindow<MatrixChannelStrip>,
                                public IEditorExtensions,
                                public TCacheServer {
    Q_OBJECT
public:
    static constexpr int kStrips = 8;

    MatrixIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent, const char* name,
                            Qt::WidgetAttribute attribute, int count, const QString& title, int firstChannel);
    ~MatrixIEditorExtensions() override;

    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
    HRESULT ppd_save(QVariant* state) override;
    HRESULT ppd_load(const QVariant* state) override;
    HRESULT EX_execute() override;
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;
    IMemAPI* memapi() const { return m_memAPI; }

    int sendState() const { return m_sendState; }

public slots:
    void handle_sendStateChanged(int state);

private:
    IMemAPI* m_memAPI = nullptr;
    IGenericEditorPluginInterface* m_addOn;
    int m_sendState = 0;
};
