#include "MatrixIEditorExtensions.h"

#include "IMemAPI.h"
#include "OverviewWindowState.h"
#include "StripWindowState.h"

MatrixIEditorExtensions::MatrixIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent,
                                                 const char* name, Qt::WidgetAttribute attribute, int count,
                                                 const QString& title, int firstChannel)
    : TStripWindow<MatrixChannelStrip>(parent, name, attribute, count, title, firstChannel), m_addOn(addOn) {}

MatrixIEditorExtensions::~MatrixIEditorExtensions() = default;

HRESULT MatrixIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    if (!memAPI || memAPI == m_memAPI)
        return kS_OK;
    m_memAPI = memAPI;
    assignStripChannels(memAPI, 0, 1);
    IMemAPIxtnd* extended = memAPI->MAPI_xtndInterface(nullptr);
    const bool all48 = extended && extended->MAPI_is48Model(nullptr);
    for (MatrixChannelStrip* strip : stripList()) {
        strip->postInitialize();
        connect(strip, &MatrixChannelStrip::sendStateChanged, this,
                &MatrixIEditorExtensions::handle_sendStateChanged, Qt::UniqueConnection);
        if (!all48)
            strip->createChScreen();
    }
    return kS_OK;
}

HRESULT MatrixIEditorExtensions::ppd_save(QVariant* state) {
    return NSStripWindowState::save(*this, state);
}

HRESULT MatrixIEditorExtensions::ppd_load(const QVariant* state) {
    return NSStripWindowState::load(*this, state);
}

HRESULT MatrixIEditorExtensions::EX_execute() {
    return kE_NOTIMPL;
}

HRESULT MatrixIEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    return NSOverviewWindow::answerModule(m_addOn, module);
}

void MatrixIEditorExtensions::handle_sendStateChanged(int state) {
    m_sendState = NSMatrixStrip::sendSource(state).state;
    for (MatrixChannelStrip* strip : stripList())
        strip->setSendState(state);
}
