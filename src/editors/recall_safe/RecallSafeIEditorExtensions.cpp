/*
 * Connects the editor to its add-on by reference count and to the memory interface through
 * EX_postInitialize(); the save and load calls succeed without touching any state.
 */
#include "RecallSafeIEditorExtensions.h"

#include "IGenericEditorPluginInterface.h"
#include "IMemAPI.h"

RecallSafeIEditorExtensions::RecallSafeIEditorExtensions(IGenericEditorPluginInterface* addOn,
                                                         QWidget* parent, const char* name,
                                                         Qt::WidgetAttribute attribute)
    : RecallSafe(parent, name, attribute), mAddOn(addOn) {
    // The editor names its add-on as its module: the add-on must outlive it.
    if (mAddOn)
        mAddOn->AddRef();
}

RecallSafeIEditorExtensions::~RecallSafeIEditorExtensions() {
    if (mAddOn)
        mAddOn->Release();
}

HRESULT RecallSafeIEditorExtensions::ppd_save(QVariant*) {
    return 0;
}

HRESULT RecallSafeIEditorExtensions::ppd_load(const QVariant*) {
    return 0;
}

HRESULT RecallSafeIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    // Null or the interface already held changes nothing, so a repeated call does not register the
    // editor twice.
    if (!memAPI || memAPI == mMemAPI)
        return 0;
    // Stored first because memapi() returns it during postInitialize().
    mMemAPI = memAPI;
    postInitialize(-1);
    memAPI->MAPI_assignServer(this, 0);
    return 0;
}

HRESULT RecallSafeIEditorExtensions::EX_execute() {
    return kE_NOTIMPL;
}

// Lends the pointer without AddRef; a caller that keeps it longer than the editor needs its own
// reference.
HRESULT RecallSafeIEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    if (!module || !mAddOn)
        return kE_FAIL;
    *module = mAddOn;
    return 0;
}
