#include "MixerSetupIEditorExtensions.h"

MixerSetupIEditorExtensions::MixerSetupIEditorExtensions(QWidget* parent, Qt::WindowFlags flags)
    : MixerSetup(parent, nullptr, true, flags) {
    setFixedSize(kWidth, kHeight);
}

HRESULT MixerSetupIEditorExtensions::ppd_save(QVariant*) {
    return kS_OK;
}

HRESULT MixerSetupIEditorExtensions::ppd_load(const QVariant*) {
    return kS_OK;
}

HRESULT MixerSetupIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    if (memAPI)
        postInitialize(*memAPI);
    return kS_OK;
}

HRESULT MixerSetupIEditorExtensions::EX_execute() {
    execute();
    return kS_OK;
}

HRESULT MixerSetupIEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    if (module)
        *module = nullptr;
    return kE_FAIL;
}
