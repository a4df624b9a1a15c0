// The Sends On Fader window as its add-on creates it: bound once to the memory interface, and
// telling the add-on on its way out whether it stayed on top.
#pragma once

#include "IEditorExtensions.h"
#include "SendsOnFaderEditor.h"

class SendsOnFaderAddOn;

class SendsOnFaderIEditorExtensions : public SendsOnFaderEditor, public IEditorExtensions {
    Q_OBJECT
public:
    SendsOnFaderIEditorExtensions(SendsOnFaderAddOn* addOn, QWidget* parent, Qt::WidgetAttribute attribute);
    ~SendsOnFaderIEditorExtensions() override;

    HRESULT ppd_save(QVariant* state) override;
    HRESULT ppd_load(const QVariant* state) override;
    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
    HRESULT EX_execute() override;
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;
    IMemAPI* memapi() const override { return m_memAPI; }

private:
    IMemAPI* m_memAPI = nullptr;
    SendsOnFaderAddOn* m_addOn;
};
