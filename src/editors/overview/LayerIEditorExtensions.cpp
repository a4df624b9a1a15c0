/*
 * Binds a window of channel strips to the console and keeps its caption and FIXED marks current.
 * EX_postInitialize() does the binding, gives each strip's patch pop-up its confirmation, and
 * subscribes the window to bus type and caption changes. After that the slots do the work, reading
 * the memory interface afresh on each call.
 */
#include "LayerIEditorExtensions.h"

#include "CHotspotLabel.h"
#include "InputPatchConfirmations.h"
#include "Utilities.h"

LayerIEditorExtensions::LayerIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent,
                                               const char* name, Qt::WidgetAttribute attribute, int count,
                                               const QString& title, int firstChannel)
    : TSendStripEditor<CLayerChannel>(addOn, parent, name, attribute, count, title, firstChannel),
      m_baseTitle(title) {}

LayerIEditorExtensions::~LayerIEditorExtensions() {
    // The pop-ups hold bare pointers to the confirmations, which go with the window first.
    for (CLayerChannel* strip : stripList())
        if (strip->patchinput_popup)
            strip->patchinput_popup->setUserConfirmAction(nullptr);
}

HRESULT LayerIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    // A refused interface ends the call early, yet still with success: no strip is bound and no
    // notifier is set up.
    if (!takeMemAPI(memAPI))
        return kS_OK;
    // firstChannel() counts from 1 and the binding from 0, so CH17-32 starts at 16.
    assignStripChannels(memAPI, firstChannel() - 1, 1);
    QFont font = this->font();
    font.setFamily(NSLayerChannel::stripFontFamily());
    font.setPointSize(NS_Utilities::adjustFontSizeForMac(NSLayerChannel::kFontPoints));
    const bool all48 = on48Channels(memAPI);
    for (CLayerChannel* strip : stripList()) {
        auto* confirm = new NSPatchCommon::InPatchIConfirmUserAction(memAPI, this, strip->patchinput_popup);
        strip->patchinput_popup->setUserConfirmAction(confirm);
        strip->hotChannel->setFont(font);
        connect(strip, &CLayerChannel::sendStateDispClicked, this,
                &LayerIEditorExtensions::handle_sendStateDispClicked);
        strip->postInitialize(0);
        offerConsoleChannels(all48, strip->patchinput_popup);
    }
    NSStripSends::followMixBusTypes(*memAPI, this, SLOT(handle_busTypeChanged(int)));
    NSStripSends::followCaption(*memAPI, this, true);
    // Right from the start, whether or not the notifiers reported.
    handle_busTypeChanged(0);
    updateCaption();
    return kS_OK;
}

void LayerIEditorExtensions::handle_sendStateDispClicked() {
    // The rebuilt mix send cells start variable.
    if (toggleSendView())
        handle_busTypeChanged(0);
}

// The value is ignored, which is why callers can pass 0. Marks belong to mix sends, so nothing
// happens while the matrix view (state 1) is shown.
void LayerIEditorExtensions::handle_busTypeChanged(int) {
    if (memapi() && sendState() == 0)
        markFixedSends(NSStripSends::fixedBusTypeSends(*memapi()));
}

// Starts from the stored base title each time, not from the current caption, so bus names cannot
// pile up.
void LayerIEditorExtensions::updateCaption() {
    if (!memapi())
        return;
    setWindowTitle(NSStripSends::caption(*memapi(), m_baseTitle));
}
