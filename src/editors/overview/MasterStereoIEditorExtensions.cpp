#include "MasterStereoIEditorExtensions.h"

#include "CHotspotLabel.h"
#include "StripSendsOnFader.h"

QString MasterStereoIEditorExtensions::title() {
    return QStringLiteral("ST/MONO");
}

MasterStereoIEditorExtensions::MasterStereoIEditorExtensions(IGenericEditorPluginInterface* addOn,
                                                             QWidget* parent, const char* name,
                                                             Qt::WidgetAttribute attribute)
    : TStripEditor<CMastStereo>(addOn, parent, name, attribute, kStrips, title(), 1) {}

HRESULT MasterStereoIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    if (!takeMemAPI(memAPI))
        return kS_OK;
    const QList<CMastStereo*> strips = stripList();
    for (CMastStereo* strip : strips) {
        strip->hotChannelLR->setText(QStringLiteral("ST"));
        strip->hotChannelC->setText(QStringLiteral("M"));
    }
    assignStripChannels(memAPI, 0, kChannelStep, &strips);
    for (CMastStereo* strip : strips)
        strip->postInitialize();
    // Only matrix sends reach the stereo and mono buses.
    NSStripSends::followCaption(*memAPI, this, false);
    updateCaption();
    return kS_OK;
}

void MasterStereoIEditorExtensions::updateCaption() {
    IMemAPI* memAPI = memapi();
    if (!memAPI)
        return;
    // Only matrix sends reach the stereo and mono buses: with mix sends on the faders nothing here
    // changes, and the title stays.
    const NSStripSends::Target target = NSStripSends::readTarget(*memAPI);
    setWindowTitle(target.active && target.matrix ? NSStripSends::caption(*memAPI, title()) : title());
}
