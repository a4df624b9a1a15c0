#include "MasterIEditorExtensions.h"

#include "IMemAPI.h"
#include "MasterAddOn.h"

MasterIEditorExtensions::MasterIEditorExtensions(MasterAddOn* addOn, QWidget* parent,
                                                 Qt::WidgetAttribute attribute)
    : MasterEditor(parent, nullptr, attribute), m_addOn(addOn) {}

HRESULT MasterIEditorExtensions::ppd_save(QVariant*) {
    return kS_OK;
}

HRESULT MasterIEditorExtensions::ppd_load(const QVariant*) {
    return kS_OK;
}

HRESULT MasterIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    if (m_memAPI || !memAPI)
        return kS_OK;
    m_memAPI = memAPI;
    postInitialize(0);
    memAPI->MAPI_assignServer(this, 0);
    // The channel proxy reports changes only: the channel already selected is shown once here,
    // through the same deferred refresh, so the label and name are never blank at opening.
    handle_channelChanged(0);
    return kS_OK;
}

HRESULT MasterIEditorExtensions::EX_execute() {
    return kE_NOTIMPL;
}

HRESULT MasterIEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    if (!module)
        return kE_FAIL;
    *module = m_addOn;
    return m_addOn ? kS_OK : kE_FAIL;
}

IClientServices* MasterIEditorExtensions::addOnServices() const {
    return m_addOn ? m_addOn->clientServices() : nullptr;
}
