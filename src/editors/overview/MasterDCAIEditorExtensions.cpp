#include "MasterDCAIEditorExtensions.h"

#include "IMemAPI.h"
#include "OverviewWindowState.h"
#include "StripWindowState.h"

MasterDCAIEditorExtensions::MasterDCAIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent,
                                                       const char* name, Qt::WidgetAttribute attribute,
                                                       int count, const QString& title, int firstChannel)
    : TStripWindow<CMasterDCA>(parent, name, attribute, count, title, firstChannel), m_addOn(addOn) {}

MasterDCAIEditorExtensions::~MasterDCAIEditorExtensions() = default;

HRESULT MasterDCAIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    if (!memAPI || memAPI == m_memAPI)
        return kS_OK;
    m_memAPI = memAPI;
    assignStripChannels(memAPI, 0, 1);
    for (CMasterDCA* strip : stripList())
        strip->postInitialize();
    return kS_OK;
}

HRESULT MasterDCAIEditorExtensions::ppd_save(QVariant* state) {
    return NSStripWindowState::save(*this, state);
}

HRESULT MasterDCAIEditorExtensions::ppd_load(const QVariant* state) {
    return NSStripWindowState::load(*this, state);
}

HRESULT MasterDCAIEditorExtensions::EX_execute() {
    return kE_NOTIMPL;
}

HRESULT MasterDCAIEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    return NSOverviewWindow::answerModule(m_addOn, module);
}
