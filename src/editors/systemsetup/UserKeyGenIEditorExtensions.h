// The Create User Key dialog as the window server runs it: bound once, run modally, no window
// state.
#pragma once

#include "IEditorExtensions.h"
#include "UserKeyGen.h"

class IClientServices;

class UserKeyGenIEditorExtensions : public UserKeyGen, public IEditorExtensions {
    Q_OBJECT
public:
    UserKeyGenIEditorExtensions(IClientServices* services, QWidget* parent, const char* name,
                                Qt::WindowFlags flags);

    HRESULT ppd_save(QVariant* state) override;
    HRESULT ppd_load(const QVariant* state) override;
    // Loads the dialog from a non-null interface; 0.
    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
    // Runs the dialog until it is closed; 0.
    HRESULT EX_execute() override;
    // *module null, kE_FAIL.
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;

    IClientServices* clientServices() const { return m_services; }

private:
    IClientServices* m_services;
};
