/*
 * Answers the window server's calls for the rack window and keeps its one piece of saved state,
 * the rack index. EX_postInitialize brings the memory interface and binds the window; ppd_save and
 * ppd_load carry the rack as an integer, with setChannel as the gate that drops values out of
 * range.
 */
#include "RackModuleEditorExtensions.h"

#include "CValueRangeProxy.h"
#include "IMemAPI.h"
#include "RackModuleAddOn.h"

#include <QVariant>

RackModuleEditorExtensions::RackModuleEditorExtensions(bool locked, IGenericEditorPluginInterface* owner,
                                                       QWidget* parent, const char* name,
                                                       Qt::WidgetAttribute attribute)
    : RackModule(parent, name), m_owner(owner), m_locked(locked) {
    setAttribute(attribute);
    if (m_locked)
        setWindowTitle(QStringLiteral("%1 [Locked]").arg(windowTitle()));
}

int RackModuleEditorExtensions::channel() const {
    return rackSelector() ? rack() : 0;
}

void RackModuleEditorExtensions::setChannel(int ch) {
    if (ch >= 0 && ch < kRacks && rackSelector())
        rackSelector()->setValue(ch);
}

HRESULT RackModuleEditorExtensions::ppd_save(QVariant* state) {
    if (m_locked && state && rackSelector())
        *state = QVariant(rack());
    return kS_OK;
}

HRESULT RackModuleEditorExtensions::ppd_load(const QVariant* state) {
    // A state that does not hold an int leaves the rack as it is, and the result is still kS_OK.
    if (m_locked && state && state->userType() == QMetaType::Int)
        setChannel(state->toInt());
    return kS_OK;
}

HRESULT RackModuleEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    // Binding is not repeated for the interface already held, and null on a new object ends here
    // too.
    if (memAPI == m_memAPI)
        return kS_OK;
    m_memAPI = memAPI;
    postInitialize(-1);
    connectSelectionProxy();
    if (m_memAPI)
        m_memAPI->MAPI_assignServer(this, 0);
    updateUnitChange(-1);
    return kS_OK;
}

HRESULT RackModuleEditorExtensions::EX_execute() {
    return kE_NOTIMPL;
}

HRESULT RackModuleEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    auto* addOn = dynamic_cast<RackModuleAddOn*>(m_owner);
    if (!module || !addOn)
        return kE_FAIL;
    *module = addOn;
    return kS_OK;
}
