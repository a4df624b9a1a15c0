#include "LayerIEditorExtensions.h"

#include "CCompositeAux.h"
#include "CHotspotLabel.h"
#include "CPopup.h"
#include "CSimpleNotifier.h"
#include "IGenericEditorPluginInterface.h"
#include "IMemAPI.h"
#include "InputPatchConfirmations.h"
#include "MainThread.h"
#include "MemIds.h"
#include "StripSendsOnFader.h"
#include "StripWindowState.h"
#include "TMarshallEvent.h"
#include "Utilities.h"

namespace {

constexpr int kFixedBusType = 2;
// Patch entries of the input channels the 32-channel console lacks.
constexpr int kFirst48Entry = 33;
constexpr int kLast48Entry = 48;

bool is48Model(IMemAPI* memAPI) {
    IMemAPIxtnd* extended = memAPI ? memAPI->MAPI_xtndInterface(nullptr) : nullptr;
    return extended && extended->MAPI_is48Model(nullptr);
}

} // namespace

LayerIEditorExtensions::LayerIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent,
                                               const char* name, Qt::WidgetAttribute attribute, int count,
                                               const QString& title, int firstChannel)
    : TStripWindow<CLayerChannel>(parent, name, attribute, count, title, firstChannel), m_addOn(addOn),
      m_baseTitle(title) {}

LayerIEditorExtensions::~LayerIEditorExtensions() {
    // The pop-ups hold bare pointers to the confirmations, which go with the window first.
    for (CLayerChannel* strip : stripList())
        if (strip->patchinput_popup)
            strip->patchinput_popup->setUserConfirmAction(nullptr);
}

HRESULT LayerIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    if (!memAPI || memAPI == m_memAPI)
        return kS_OK;
    m_memAPI = memAPI;
    assignStripChannels(memAPI, firstChannel() - 1, 1);
    QFont font = this->font();
    font.setFamily(NSLayerChannel::stripFontFamily());
    font.setPointSize(NS_Utilities::adjustFontSizeForMac(NSLayerChannel::kFontPoints));
    const bool all48 = is48Model(memAPI);
    for (CLayerChannel* strip : stripList()) {
        auto* confirm = new NSPatchCommon::InPatchIConfirmUserAction(memAPI, this, strip->patchinput_popup);
        strip->patchinput_popup->setUserConfirmAction(confirm);
        strip->hotChannel->setFont(font);
        connect(strip, &CLayerChannel::sendStateDispClicked, this,
                &LayerIEditorExtensions::handle_sendStateDispClicked);
        strip->postInitialize(0);
        if (!all48)
            strip->patchinput_popup->removeMenuRange(kFirst48Entry, kLast48Entry);
    }
    for (int mix = 0; mix < NSStripSends::kMixes; ++mix)
        CSimpleNotifier::Create(*memAPI, this, QString::asprintf("%02XkMixBusType/kBusType", mix), 0,
                                SLOT(handle_busTypeChanged(int)));
    for (const char* key :
         {"kKeySelectFaderFlip", "kKeySelectFaderFlipSel", "kKeySelectEncMix", "kKeySelectEncMatrix"})
        CSimpleNotifier::Create(*memAPI, this, QStringLiteral("00kBackupKeySelect/") + QLatin1String(key), 0,
                                SLOT(updateCaption()));
    for (int mix = 0; mix < NSStripSends::kMixes; ++mix)
        CSimpleNotifier::Create(*memAPI, this, QString::asprintf("%02xkMixPair/kPair", mix), 0,
                                SLOT(updateCaption()));
    for (int matrix = 0; matrix < NSStripSends::kMatrices; ++matrix)
        CSimpleNotifier::Create(*memAPI, this, QString::asprintf("%02xkMatrixPair/kPair", matrix), 0,
                                SLOT(updateCaption()));
    // Right from the start, whether or not the notifiers reported.
    handle_busTypeChanged(0);
    updateCaption();
    return kS_OK;
}

HRESULT LayerIEditorExtensions::ppd_save(QVariant* state) {
    return NSStripWindowState::save(*this, state);
}

HRESULT LayerIEditorExtensions::ppd_load(const QVariant* state) {
    return NSStripWindowState::load(*this, state);
}

HRESULT LayerIEditorExtensions::EX_execute() {
    return kE_NOTIMPL;
}

HRESULT LayerIEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    if (!module)
        return kE_FAIL;
    *module = m_addOn;
    return m_addOn ? kS_OK : kE_FAIL;
}

void LayerIEditorExtensions::handle_sendStateDispClicked() {
    m_sendState = (m_sendState + 1) % 2;
    for (CLayerChannel* strip : stripList())
        strip->setSendState(m_sendState);
    // The rebuilt mix send cells start variable.
    if (m_sendState == 0)
        handle_busTypeChanged(0);
}

void LayerIEditorExtensions::handle_busTypeChanged(int) {
    if (!m_memAPI || m_sendState != 0)
        return;
    for (CLayerChannel* strip : stripList()) {
        CCompositeAux* column = strip->CompositeAux;
        // A column without send cells has nothing to mark.
        if (!column || column->numChildren() == 0)
            continue;
        for (int mix = 0; mix + 1 < NSStripSends::kMixes; mix += 2) {
            const int type = m_memAPI->MAPI_getIndParam(elem::kMixBusType, param::kMixBusType::kBusType,
                                                        short(mix), false, nullptr);
            column->setFixed(type == kFixedBusType, mix, 2);
        }
    }
}

void LayerIEditorExtensions::updateCaption() {
    if (!m_memAPI)
        return;
    setWindowTitle(NSStripSends::caption(*m_memAPI, m_baseTitle));
}
