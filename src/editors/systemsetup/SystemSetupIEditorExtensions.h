// The System Setup dialog as the window server runs it, with the Set Default action: the dialog's
// settings become the user's default preferences.
#pragma once

#include "IEditorExtensions.h"
#include "SystemSetup.h"

class IClientServices;

class SystemSetupIEditorExtensions : public SystemSetup, public IEditorExtensions {
    Q_OBJECT
public:
    SystemSetupIEditorExtensions(IClientServices* services, QWidget* parent, const char* name,
                                 Qt::WindowFlags flags);

    // The dialog keeps no window state: 0.
    HRESULT ppd_save(QVariant* state) override;
    HRESULT ppd_load(const QVariant* state) override;
    // Binds the dialog, connects Set Default, refreshes the component's port lists and selects the
    // remembered ports; 0.
    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
    // One run of the dialog; 0.
    HRESULT EX_execute() override;
    // *module null, kE_FAIL.
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;

    IClientServices* clientServices() const { return m_services; }

public slots:
    // Copies the dialog into the live preferences and writes them as the user's defaults; an
    // information box tells how it went.
    void performSetDefault();

private:
    IClientServices* m_services;
};
