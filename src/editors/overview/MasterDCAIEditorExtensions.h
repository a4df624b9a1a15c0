// The DCA window: eight DCA strips bound to DCAs 1 to 8. The strips register no layers, so the
// window has no layer menu; its fold mask is still its saved window state.
#pragma once

#include "CMasterDCA.h"
#include "IEditorExtensions.h"
#include "TStripWindow.h"

class IGenericEditorPluginInterface;

class MasterDCAIEditorExtensions : public TStripWindow<CMasterDCA>, public IEditorExtensions {
    Q_OBJECT
public:
    static constexpr int kStrips = 8;

    MasterDCAIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent, const char* name,
                               Qt::WidgetAttribute attribute, int count, const QString& title,
                               int firstChannel);
    ~MasterDCAIEditorExtensions() override;

    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
    HRESULT ppd_save(QVariant* state) override;
    HRESULT ppd_load(const QVariant* state) override;
    HRESULT EX_execute() override;
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;
    IMemAPI* memapi() const { return m_memAPI; }

private:
    IMemAPI* m_memAPI = nullptr;
    IGenericEditorPluginInterface* m_addOn;
};
