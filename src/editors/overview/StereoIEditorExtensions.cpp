/*
 * Binds the ST IN strips to the console memory and keeps their FIXED send marks and the window
 * title in step with it. EX_postInitialize does the binding once the memory interface arrives,
 * then sets up notifiers on the surround mode, the surround group, the mix bus types and the
 * settings behind the caption. The three marking notifiers and a change of send view all end in
 * applyMarking, which recomputes the whole mask from memory. Nothing is cached between calls, so
 * the order in which changes arrive does not matter.
 */
#include "StereoIEditorExtensions.h"

#include "CSimpleNotifier.h"
#include "InputPatchConfirmations.h"
#include "MemIds.h"

// Named, not anonymous: the other windows are compiled beside this one.
namespace NSStereoWindow {

const QString kTitle = QStringLiteral("ST IN");
// The surround block starts at MIX 9 in the upper group.
constexpr int kUpperGroupStart = 8;

// Surround buses of modes 1 (3.1), 2 (5.1) and 3 (6.1); none for any other mode.
int surroundBuses(int mode) {
    // Modes 1 to 3 give 4, 6 and 7 buses; 0 for anything else leaves the loop in fixedMixSends
    // without a pass.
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

} // namespace NSStereoWindow

StereoIEditorExtensions::StereoIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent,
                                                 const char* name, Qt::WidgetAttribute attribute, int count,
                                                 const QString& title, int firstChannel)
    : TSendStripEditor<CStin1_4>(addOn, parent, name, attribute, count, title, firstChannel) {}

StereoIEditorExtensions::~StereoIEditorExtensions() {
    // Both pointers are still null if EX_postInitialize never got as far as creating the
    // notifiers, and deleting null does nothing.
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
    // When takeMemAPI declines, no strip is bound and no notifier is made, yet the answer is still
    // kS_OK.
    if (!takeMemAPI(memAPI))
        return kS_OK;
    assignStripChannels(memAPI, 0, kChannelStep);
    const bool all48 = on48Channels(memAPI);
    for (CStin1_4* strip : stripList()) {
        // Each pop-up gets a confirmation of its own, since the confirmation is built around the
        // pop-up it serves.
        for (CPopup* popup : {strip->popSourceR, strip->popSourceL})
            popup->setUserConfirmAction(new NSPatchCommon::InPatchIConfirmUserAction(memAPI, this, popup));
        connect(strip, &CStin1_4::sendStateDispClicked, this,
                &StereoIEditorExtensions::handle_sendStateDispClicked);
        strip->postInitialize();
        offerConsoleChannels(all48, strip->popSourceR);
        offerConsoleChannels(all48, strip->popSourceL);
    }
    m_surrMode = CSimpleNotifier::Create(*memAPI, this, QStringLiteral("00kSceneSurroundMode/kSurroundMode"),
                                         0, SLOT(handle_surrModeChange(int)));
    m_surrGroup = CSimpleNotifier::Create(*memAPI, this, QStringLiteral("00kSetupSurrBusGroup/kSurrBusGroup"),
                                          0, SLOT(handle_surrBusAllocChange(int)));
    NSStripSends::followMixBusTypes(*memAPI, this, SLOT(handle_busTypeChanged(int)));
    NSStripSends::followCaption(*memAPI, this, true);
    // Right from the start, whether or not the notifiers reported.
    applyMarking();
    updateCaption();
    return kS_OK;
}

// Combines two sources in one mask: pairs with the FIXED bus type and the block of surround buses.
// An overlap is harmless because the bits are joined with OR.
std::uint16_t StereoIEditorExtensions::fixedMixSends() const {
    IMemAPI* memAPI = memapi();
    if (!memAPI)
        return 0;
    const auto read = [memAPI](short element, short parameter) {
        return memAPI->MAPI_getIndParam(element, parameter, 0, false, nullptr);
    };
    std::uint16_t fixed = NSStripSends::fixedBusTypeSends(*memAPI);
    const int buses = NSStereoWindow::surroundBuses(
        read(elem::kSceneSurroundMode, param::kSceneSurroundMode::kSurroundMode));
    const int start = read(elem::kSetupSurrBusGroup, param::kSetupSurrBusGroup::kSurrBusGroup) != 0
                          ? NSStereoWindow::kUpperGroupStart
                          : 0;
    // Mode 2 in the upper group covers mix indices 8 to 13 and so adds 0x3F00; mode 3 in the lower
    // group covers 0 to 6 and adds 0x7F. The second condition keeps the block within the mixes
    // that exist.
    for (int mix = start; mix < start + buses && mix < NSStripSends::kMixes; ++mix)
        fixed |= std::uint16_t(1u << mix);
    return fixed;
}

// Does nothing before the memory interface is there, or while the strips show something other than
// mix sends (a sendState other than 0), so it can be called after any change.
void StereoIEditorExtensions::applyMarking() {
    if (memapi() && sendState() == 0)
        markFixedSends(fixedMixSends());
}

// The reported value is ignored, here and in the next two handlers: the mask depends on mode,
// group and bus types together, so it is read afresh.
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
    // The rebuilt mix send cells start variable.
    if (toggleSendView())
        applyMarking();
}

void StereoIEditorExtensions::updateCaption() {
    if (!memapi())
        return;
    setWindowTitle(NSStripSends::caption(*memapi(), NSStereoWindow::kTitle));
}
