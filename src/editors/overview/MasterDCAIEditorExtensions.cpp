/*
 * Builds the DCA strips through the shared strip editor and binds them once a memory interface is
 * accepted.
 */
#include "MasterDCAIEditorExtensions.h"

MasterDCAIEditorExtensions::MasterDCAIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent,
                                                       const char* name, Qt::WidgetAttribute attribute,
                                                       int count, const QString& title, int firstChannel)
    : TStripEditor<CMasterDCA>(addOn, parent, name, attribute, count, title, firstChannel) {}

MasterDCAIEditorExtensions::~MasterDCAIEditorExtensions() = default;

HRESULT MasterDCAIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    if (!takeMemAPI(memAPI))
        return kS_OK;
    // Binding starts at channel 0 whatever first channel the constructor got, so the first strip
    // shows DCA 1.
    assignStripChannels(memAPI, 0, 1);
    for (CMasterDCA* strip : stripList())
        strip->postInitialize();
    return kS_OK;
}
