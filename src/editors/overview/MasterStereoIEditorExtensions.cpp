#include "MasterStereoIEditorExtensions.h"

#include "CHotspotLabel.h"
#include "CSimpleNotifier.h"
#include "IMemAPI.h"
#include "StripSendsOnFader.h"
#include "StripWindowState.h"

QString MasterStereoIEditorExtensions::title() {
    return QStringLiteral("ST/MONO");
}

MasterStereoIEditorExtensions::MasterStereoIEditorExtensions(IGenericEditorPluginInterface* addOn,
                                                             QWidget* parent, const char* name,
                                                             Qt::WidgetAttribute attribute)
    : TStripWindow<CMastStereo>(parent, name, attribute, kStrips, title(), 1), m_addOn(addOn) {}

HRESULT MasterStereoIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    if (!memAPI || memAPI == m_memAPI)
        return kS_OK;
    m_memAPI = memAPI;
    const QList<CMastStereo*> strips = stripList();
    for (CMastStereo* strip : strips) {
        strip->hotChannelLR->setText(QStringLiteral("ST"));
        strip->hotChannelC->setText(QStringLiteral("M"));
    }
    assignStripChannels(memAPI, 0, kChannelStep, &strips);
    for (CMastStereo* strip : strips)
        strip->postInitialize();
    for (const char* key : {"kKeySelectFaderFlip", "kKeySelectFaderFlipSel", "kKeySelectEncMatrix"})
        CSimpleNotifier::Create(*memAPI, this, QStringLiteral("00kBackupKeySelect/") + QLatin1String(key), 0,
                                SLOT(updateCaption()));
    for (int matrix = 0; matrix < NSStripSends::kMatrices; ++matrix)
        CSimpleNotifier::Create(*memAPI, this, QString::asprintf("%02xkMatrixPair/kPair", matrix), 0,
                                SLOT(updateCaption()));
    updateCaption();
    return kS_OK;
}

HRESULT MasterStereoIEditorExtensions::ppd_save(QVariant* state) {
    return NSStripWindowState::save(*this, state);
}

HRESULT MasterStereoIEditorExtensions::ppd_load(const QVariant* state) {
    return NSStripWindowState::load(*this, state);
}

HRESULT MasterStereoIEditorExtensions::EX_execute() {
    return kE_NOTIMPL;
}

HRESULT MasterStereoIEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    if (!module)
        return kE_FAIL;
    *module = m_addOn;
    return m_addOn ? kS_OK : kE_FAIL;
}

void MasterStereoIEditorExtensions::updateCaption() {
    if (!m_memAPI)
        return;
    // Only matrix sends reach the stereo and mono buses: with mix sends on the faders nothing here
    // changes, and the title stays.
    const NSStripSends::Target target = NSStripSends::readTarget(*m_memAPI);
    setWindowTitle(target.active && target.matrix ? NSStripSends::caption(*m_memAPI, title()) : title());
}
