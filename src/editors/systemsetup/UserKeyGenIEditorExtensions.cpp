/*
 * Adapts the dialog to the IEditorExtensions calls: the binding and running calls forward to
 * postInitialize() and execute(), and the two state calls succeed without touching their argument.
 */
#include "UserKeyGenIEditorExtensions.h"

UserKeyGenIEditorExtensions::UserKeyGenIEditorExtensions(IClientServices* services, QWidget* parent,
                                                         const char* name, Qt::WindowFlags flags)
    : UserKeyGen(parent, name, true, flags), m_services(services) {}

HRESULT UserKeyGenIEditorExtensions::ppd_save(QVariant*) {
    return kS_OK;
}

HRESULT UserKeyGenIEditorExtensions::ppd_load(const QVariant*) {
    return kS_OK;
}

HRESULT UserKeyGenIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    if (memAPI)
        postInitialize(*memAPI);
    return kS_OK;
}

HRESULT UserKeyGenIEditorExtensions::EX_execute() {
    execute();
    return kS_OK;
}

HRESULT UserKeyGenIEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    // Cleared before failing, so a caller that ignores the result still finds null.
    if (module)
        *module = nullptr;
    return kE_FAIL;
}
