/*
 * Ties the window to its add-on and to the host's calls. The host passes in the memory interface
 * through EX_postInitialize, which starts the base class's setup, and it saves and restores the
 * shown tab as a title string. The window holds a reference on the add-on from construction to
 * destruction, since the add-on's pointer is the key to the remembered title.
 */
#include "OutputPortIEditorExtensions.h"

#include "IMemAPI.h"
#include "OutputPortAddOn.h"

#include <QVariant>

OutputPortIEditorExtensions::OutputPortIEditorExtensions(OutputPortAddOn* addOn, QWidget* parent,
                                                         Qt::WidgetAttribute attribute)
    : OutputPort(parent, nullptr, attribute), m_addOn(addOn) {
    // The remembered tab is kept under the add-on: it must outlive the window.
    if (m_addOn)
        m_addOn->AddRef();
}

OutputPortIEditorExtensions::~OutputPortIEditorExtensions() {
    if (m_addOn)
        m_addOn->Release();
}

IGenericEditorPluginInterface* OutputPortIEditorExtensions::owningModule() const {
    return m_addOn;
}

HRESULT OutputPortIEditorExtensions::ppd_save(QVariant* state) {
    if (!state)
        return kE_FAIL;
    *state = QVariant(currentTabTitle());
    return kS_OK;
}

HRESULT OutputPortIEditorExtensions::ppd_load(const QVariant* state) {
    if (!state)
        return kE_FAIL;
    // A title that the current tab row lacks, such as one saved on another model, selects the
    // first tab.
    changeTab(state->toString());
    return kS_OK;
}

HRESULT OutputPortIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    if (memAPI != m_memAPI) {
        // Stored before postInitialize, which reads it through memapi(). A repeated call with the
        // same pointer does nothing.
        m_memAPI = memAPI;
        if (memAPI) {
            memAPI->MAPI_assignServer(this, 0);
            postInitialize();
        }
    }
    return kS_OK;
}

HRESULT OutputPortIEditorExtensions::EX_execute() {
    return kE_NOTIMPL;
}

HRESULT OutputPortIEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    if (!module)
        return kE_FAIL;
    *module = m_addOn;
    return m_addOn ? kS_OK : kE_FAIL;
}
