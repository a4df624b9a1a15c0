// The Output Port window as its add-on creates it: bound once to the memory interface; its saved
// state is the title of the tab shown.
#pragma once

#include "IEditorExtensions.h"
#include "OutputPort.h"

class OutputPortAddOn;

class OutputPortIEditorExtensions : public OutputPort, public IEditorExtensions {
    Q_OBJECT
public:
    OutputPortIEditorExtensions(OutputPortAddOn* addOn, QWidget* parent, Qt::WidgetAttribute attribute);
    ~OutputPortIEditorExtensions() override;

    HRESULT ppd_save(QVariant* state) override;
    HRESULT ppd_load(const QVariant* state) override;
    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
    HRESULT EX_execute() override;
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;
    IMemAPI* memapi() const override { return m_memAPI; }
    IGenericEditorPluginInterface* owningModule() const override;

private:
    IMemAPI* m_memAPI = nullptr;
    OutputPortAddOn* m_addOn;
};
