// The Master window as its add-on creates it: bound once to the memory interface.
#pragma once

#include "IEditorExtensions.h"
#include "MasterEditor.h"

class MasterAddOn;

class MasterIEditorExtensions : public MasterEditor, public IEditorExtensions {
    Q_OBJECT
public:
    MasterIEditorExtensions(MasterAddOn* addOn, QWidget* parent, Qt::WidgetAttribute attribute);

    // Nothing of this window is kept with the window state: 0.
    HRESULT ppd_save(QVariant* state) override;
    HRESULT ppd_load(const QVariant* state) override;
    // The first call with an interface binds the window; 0.
    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
    // Not a dialog: kE_NOTIMPL.
    HRESULT EX_execute() override;
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;
    IMemAPI* memapi() const override { return m_memAPI; }

protected:
    IClientServices* addOnServices() const override;

private:
    IMemAPI* m_memAPI = nullptr;
    MasterAddOn* m_addOn;
};
