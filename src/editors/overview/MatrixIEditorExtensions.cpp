/*
 * Binds the matrix strips and keeps their send columns alike. Channels are assigned before each
 * strip's postInitialize, which reads the binding; a send choice made on one strip arrives here as
 * a signal and is passed on to all of them.
 */
#include "MatrixIEditorExtensions.h"

MatrixIEditorExtensions::MatrixIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent,
                                                 const char* name, Qt::WidgetAttribute attribute, int count,
                                                 const QString& title, int firstChannel)
    : TStripEditor<MatrixChannelStrip>(addOn, parent, name, attribute, count, title, firstChannel) {}

MatrixIEditorExtensions::~MatrixIEditorExtensions() = default;

HRESULT MatrixIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    if (!takeMemAPI(memAPI))
        return kS_OK;
    assignStripChannels(memAPI, 0, 1);
    const bool all48 = on48Channels(memAPI);
    for (MatrixChannelStrip* strip : stripList()) {
        strip->postInitialize();
        // UniqueConnection keeps a repeated initialization from connecting a strip twice.
        connect(strip, &MatrixChannelStrip::sendStateChanged, this,
                &MatrixIEditorExtensions::handle_sendStateChanged, Qt::UniqueConnection);
        if (!all48)
            strip->createChScreen();
    }
    return kS_OK;
}

void MatrixIEditorExtensions::handle_sendStateChanged(int state) {
    // The table's state is stored, not the argument, so a state of 9 is kept as 4.
    m_sendState = NSMatrixStrip::sendSource(state).state;
    for (MatrixChannelStrip* strip : stripList())
        strip->setSendState(state);
}
