/*
 * Ties the window to the add-on that created it and to the memory interface. The constructor takes
 * a reference on the add-on, and the destructor gives it back after reporting the stay-on-top
 * flag, so the report still has a live add-on to go to. Binding happens once, on the first
 * non-null interface; saving and loading state succeed without doing anything.
 */
#include "SendsOnFaderIEditorExtensions.h"

#include "IMemAPI.h"
#include "SendsOnFaderAddOn.h"

SendsOnFaderIEditorExtensions::SendsOnFaderIEditorExtensions(SendsOnFaderAddOn* addOn, QWidget* parent,
                                                             Qt::WidgetAttribute attribute)
    : SendsOnFaderEditor(parent, nullptr, attribute), m_addOn(addOn) {
    // The window tells the add-on how it left: the add-on must outlive it.
    if (m_addOn)
        m_addOn->AddRef();
}

SendsOnFaderIEditorExtensions::~SendsOnFaderIEditorExtensions() {
    if (!m_addOn)
        return;
    m_addOn->setStaysOnTop(windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    m_addOn->Release();
}

HRESULT SendsOnFaderIEditorExtensions::ppd_save(QVariant*) {
    return kS_OK;
}

HRESULT SendsOnFaderIEditorExtensions::ppd_load(const QVariant*) {
    return kS_OK;
}

HRESULT SendsOnFaderIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    if (memAPI && !m_memAPI) {
        // Set before postInitialize, because memapi() returns this member and would still give
        // null during that call. Once set, it also makes later calls skip the binding.
        m_memAPI = memAPI;
        postInitialize(0);
        memAPI->MAPI_assignServer(this, 0);
    }
    if (m_addOn && !m_addOn->staysOnTop())
        setWindowFlags(windowFlags() & ~Qt::WindowStaysOnTopHint);
    return kS_OK;
}

HRESULT SendsOnFaderIEditorExtensions::EX_execute() {
    return kE_NOTIMPL;
}

HRESULT SendsOnFaderIEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    if (!module)
        return kE_FAIL;
    *module = m_addOn;
    return m_addOn ? kS_OK : kE_FAIL;
}
