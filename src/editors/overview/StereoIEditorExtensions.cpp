#include "StereoIEditorExtensions.h"

#include "CCompositeAux.h"
#include "CPopup.h"
#include "CSimpleNotifier.h"
#include "IGenericEditorPluginInterface.h"
#include "IMemAPI.h"
#include "InputPatchConfirmations.h"
#include "MemIds.h"
#include "StripSendsOnFader.h"
#include "StripWindowState.h"

// Named, not anonymous: the other windows are compiled beside this one.
namespace NSStereoWindow {

const QString kTitle = QStringLiteral("ST IN");
constexpr int kFixedBusType = 2;
// Patch entries of the input channels the 32-channel console lacks.
constexpr int kFirst48Entry = 33;
constexpr int kLast48Entry = 48;
// The surround block starts at MIX 9 in the upper group.
constexpr int kUpperGroupStart = 8;

// Surround buses of modes 1 (3.1), 2 (5.1) and 3 (6.1); none for any other mode.
int surroundBuses(int mode) {
    switch (mode) {
    case 1:
        return 4;
    case 2:
        return 6;
    case 3:
        return 7;
    default:
        return 0;
    }
}

bool is48Channels(IMemAPI* memAPI) {
    IMemAPIxtnd* extended = memAPI ? memAPI->MAPI_xtndInterface(nullptr) : nullptr;
    return extended && extended->MAPI_is48Model(nullptr);
}

} // namespace NSStereoWindow

StereoIEditorExtensions::StereoIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent,
                                                 const char* name, Qt::WidgetAttribute attribute, int count,
                                                 const QString& title, int firstChannel)
    : TStripWindow<CStin1_4>(parent, name, attribute, count, title, firstChannel), m_addOn(addOn) {}

StereoIEditorExtensions::~StereoIEditorExtensions() {
    delete m_surrMode;
    m_surrMode = nullptr;
    delete m_surrGroup;
    m_surrGroup = nullptr;
    // The pop-ups hold bare pointers to the confirmations, which go with the window first.
    for (CStin1_4* strip : stripList()) {
        strip->popSourceL->setUserConfirmAction(nullptr);
        strip->popSourceR->setUserConfirmAction(nullptr);
    }
}

HRESULT StereoIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    if (!memAPI || memAPI == m_memAPI)
        return kS_OK;
    m_memAPI = memAPI;
    assignStripChannels(memAPI, 0, kChannelStep);
    const bool all48 = NSStereoWindow::is48Channels(memAPI);
    for (CStin1_4* strip : stripList()) {
        for (CPopup* popup : {strip->popSourceR, strip->popSourceL})
            popup->setUserConfirmAction(new NSPatchCommon::InPatchIConfirmUserAction(memAPI, this, popup));
        connect(strip, &CStin1_4::sendStateDispClicked, this,
                &StereoIEditorExtensions::handle_sendStateDispClicked);
        strip->postInitialize();
        if (!all48) {
            strip->popSourceR->removeMenuRange(NSStereoWindow::kFirst48Entry, NSStereoWindow::kLast48Entry);
            strip->popSourceL->removeMenuRange(NSStereoWindow::kFirst48Entry, NSStereoWindow::kLast48Entry);
        }
    }
    m_surrMode = CSimpleNotifier::Create(*memAPI, this, QStringLiteral("00kSceneSurroundMode/kSurroundMode"),
                                         0, SLOT(handle_surrModeChange(int)));
    m_surrGroup = CSimpleNotifier::Create(*memAPI, this, QStringLiteral("00kSetupSurrBusGroup/kSurrBusGroup"),
                                          0, SLOT(handle_surrBusAllocChange(int)));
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
    applyMarking();
    updateCaption();
    return kS_OK;
}

HRESULT StereoIEditorExtensions::ppd_save(QVariant* state) {
    return NSStripWindowState::save(*this, state);
}

HRESULT StereoIEditorExtensions::ppd_load(const QVariant* state) {
    return NSStripWindowState::load(*this, state);
}

HRESULT StereoIEditorExtensions::EX_execute() {
    return kE_NOTIMPL;
}

HRESULT StereoIEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    if (!module)
        return kE_FAIL;
    *module = m_addOn;
    return m_addOn ? kS_OK : kE_FAIL;
}

std::uint16_t StereoIEditorExtensions::fixedMixSends() const {
    if (!m_memAPI)
        return 0;
    const auto read = [this](short element, short parameter, int channel) {
        return m_memAPI->MAPI_getIndParam(element, parameter, short(channel), false, nullptr);
    };
    std::uint16_t fixed = 0;
    // The bus type of the first mix of each pair decides for both.
    for (int mix = 0; mix + 1 < NSStripSends::kMixes; mix += 2)
        if (read(elem::kMixBusType, param::kMixBusType::kBusType, mix) == NSStereoWindow::kFixedBusType)
            fixed |= std::uint16_t(3u << mix);
    const int buses = NSStereoWindow::surroundBuses(
        read(elem::kSceneSurroundMode, param::kSceneSurroundMode::kSurroundMode, 0));
    const int start = read(elem::kSetupSurrBusGroup, param::kSetupSurrBusGroup::kSurrBusGroup, 0) != 0
                          ? NSStereoWindow::kUpperGroupStart
                          : 0;
    for (int mix = start; mix < start + buses && mix < NSStripSends::kMixes; ++mix)
        fixed |= std::uint16_t(1u << mix);
    return fixed;
}

void StereoIEditorExtensions::applyMarking() {
    if (!m_memAPI || m_sendState != 0)
        return;
    const std::uint16_t fixed = fixedMixSends();
    for (CStin1_4* strip : stripList()) {
        CCompositeAux* column = strip->CompositeAux;
        // A column without send cells has nothing to mark.
        if (!column || column->numChildren() == 0)
            continue;
        for (int mix = 0; mix < NSStripSends::kMixes; ++mix)
            column->setFixed((fixed >> mix) & 1u, mix, 1);
    }
}

void StereoIEditorExtensions::handle_surrModeChange(int) {
    applyMarking();
}

void StereoIEditorExtensions::handle_surrBusAllocChange(int) {
    applyMarking();
}

void StereoIEditorExtensions::handle_busTypeChanged(int) {
    applyMarking();
}

void StereoIEditorExtensions::handle_sendStateDispClicked() {
    m_sendState = (m_sendState + 1) % 2;
    for (CStin1_4* strip : stripList())
        strip->setSendState(m_sendState);
    // The rebuilt mix send cells start variable.
    if (m_sendState == 0)
        applyMarking();
}

void StereoIEditorExtensions::updateCaption() {
    if (!m_memAPI)
        return;
    setWindowTitle(NSStripSends::caption(*m_memAPI, NSStereoWindow::kTitle));
}
