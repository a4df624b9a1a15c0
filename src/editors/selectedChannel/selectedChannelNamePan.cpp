// The channel's label, name and icon, its pan, balance and stereo/mono/LCR controls, and what a
// change of its pair does to the balance and the dynamics meters.
#include "selectedChannel.h"

#include "CDial.h"
#include "CPopup.h"
#include "CSimpleNotifier.h"
#include "CTransLabel.h"
#include "CValueRangeProxy.h"
#include "DisplayTables.h"
#include "IMemAPI.h"
#include "MemIds.h"
#include "StateDisplayWidget.h"

#include <QFrame>

namespace {

constexpr int kChannelNameTable = NS_DisplayTables::kChannelTable;
// Bounds the icon choice in updateIcon. Each icon has two images, so the highest image index asked
// for is 79.
constexpr int kIconCount = 40;
constexpr int kFirstOutputKind = 56;
const char* const kPairAddress =
    "FEkInputPair/kPair;10FEkMixPair/kPair;08FEkMatrixPair/kPair;03FEkStereoPair/kPair";
// Ordered as panKindIndex counts: input, mix, matrix, stereo. kPanDynamicsElement below relies on
// the same order.
const short kNameElement[4] = {elem::kNameInputChannel, elem::kNameMixModule, elem::kNameMatrixModule,
                               elem::kNameStereoOutModule};
const short kPanDynamicsElement[4] = {elem::kInputDynamics1, elem::kMixDynamics, elem::kMatrixDynamics,
                                      elem::kStereoDynamics};

// A mask of 0 gives 3 like a stereo output, so callers must exclude it first or they would read
// the stereo element.
int panKindIndex(unsigned short mask) {
    if ((mask & selectedChannel::kInputKinds) != 0)
        return 0;
    if (mask == selectedChannel::kMix)
        return 1;
    return mask == selectedChannel::kMatrix ? 2 : 3;
}

// Four characters, the first in the most significant byte, up to the first zero byte.
QString unpackName(qint32 word) {
    QString text;
    // Walks from the top byte down: 0x4B690000 gives "K", then "i", and stops at the zero byte
    // with "Ki". A name of fewer than four characters thus tells setNameEditLabel that the second
    // word is not needed.
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((static_cast<quint32>(word) >> shift) & 0xFF);
        if (c == 0)
            break;
        text += QChar::fromLatin1(c);
    }
    return text;
}

} // namespace

QString selectedChannel::evenNumber(int index) {
    // A pair's balance lives on its second (odd) member.
    return QString::asprintf("%02X", qMax(0, index) | 1);
}

// Refreshes the label, name, icon and the two source pop-ups for the current channel, and returns
// whether that channel is paired. False also stands for a missing interface or notifier, in which
// case nothing is refreshed.
bool selectedChannel::pairModeUpdate() {
    IMemAPI* api = memapi();
    if (!api || !mChannelNotifier)
        return false;
    const int channel = mChannelNotifier->getValue();
    QString label;
    api->MAPI_getDisplayStringForValue(0, kChannelNameTable, &label, nullptr, channel, 0, 0, 0);
    channel_label->setText(label);
    setNameEditLabel(channel);
    updateIcon(0);

    // A temporary notifier reads the pair state once. It gets the address covering all kinds
    // before it is assigned to the channel, and it ends with this call, so later pair changes do
    // not arrive through it.
    CSimpleNotifier pair(nullptr);
    pair.setNamedAddress(QLatin1String(kPairAddress));
    api->MAPI_assignServerChannel(&pair, channel);
    const bool paired = setMask(channel) != 0 && pair.getValue() == 1;

    for (CPopup* popup : {gateSourcePopup, compKeyInPopup}) {
        // The selection is noted before the pop-up is set up for the new channel and put back
        // afterwards. Signals are blocked for that last step, so restoring it is not taken for a
        // choice by the user.
        const int current = popup->currentSelection();
        setSourcePopup(popup, static_cast<unsigned>(channel), false);
        const QSignalBlocker quiet(popup);
        popup->setSelection(current);
    }
    return paired;
}

void selectedChannel::setNameEditLabel(int channel) {
    IMemAPI* api = memapi();
    const unsigned short mask = setMask(channel);
    if (!api || mask == 0 || !mChannelNotifier)
        return;
    const short element = kNameElement[panKindIndex(mask)];
    const short within = static_cast<short>(eachModeCh(mChannelNotifier->getValue()));
    const QString first = unpackName(api->MAPI_getIndParam(element, 0, within, false, nullptr));
    // The second word continues the name only when the first is full.
    const QString second =
        first.size() < 4 ? QString() : unpackName(api->MAPI_getIndParam(element, 1, within, false, nullptr));
    NameEditLabel->setText(first + second);
}

void selectedChannel::updateIcon(int) {
    if (!mChannelNotifier)
        return;
    // The icon stored for the channel, as the pop-up holds it, whichever path reached the channel and
    // whatever the caller passes; an unknown icon shows the first one rather than a picture past the strip.
    int choice = ch_popup->currentSelection();
    if (choice < 0 || choice >= kIconCount)
        choice = 0;
    // Output kinds use the second image of each icon.
    const int channel = mChannelNotifier->getValue();
    // Icon 5 shows image 10 on channel 55 and image 11 on channel 56.
    ch_popup->setCurrentImage(2 * choice + (channel >= kFirstOutputKind ? 1 : 0));
    ch_popup->update();
    channel_label->update();
    NameEditLabel->update();
}

void selectedChannel::change_PanBalance() {
    const unsigned short mask = setMask(mChannelNotifier ? mChannelNotifier->getValue() : -1);
    const bool panned = mask == kInputChannel || mask == kMix;
    // Input channels and mixes have a pan, shown as 0, and stereo inputs show 1. Other kinds show
    // 3 and have the whole group hidden below, so the dial may keep its earlier picture.
    PanBalanceLabel->setValue(panned ? 0 : (mask == kStereoInput ? 1 : 3));
    if (panned)
        PanDial->setCombinedImage(formImage(QStringLiteral(":/img/k9rx_slch_knob_pan_61.png")));
    else if (mask == kStereoInput)
        PanDial->setCombinedImage(formImage(QStringLiteral(":/img/k9rx_slch_knob_dyna_att_61.png")));
    ModePanGroup->setVisible(panned || mask == kStereoInput);
}

void selectedChannel::setBalance(bool tf) {
    ModeBalance->setVisible(tf);
    BalanceDial->triggerEmitValueChanged(false);
    // The label takes value 1 only when neither balance nor pan is on show. It reads the pan
    // group's visibility as it stands, so change_PanBalance has to run first when the channel's
    // kind changes.
    ToStereoMonoLabel->setValue(!tf && !ModePanGroup->isVisible() ? 1 : 0);
}

void selectedChannel::setPan(bool) {}

// Only output kinds move the dial: a matrix at index 2 gives "03kMatrixBalance/kBalance". For an
// input the dial keeps its previous address.
void selectedChannel::outputBalance(int channel) {
    const unsigned short mask = setMask(channel);
    const char* address = nullptr;
    if (mask == kMix)
        address = "kMixBalance/kBalance";
    else if (mask == kMatrix)
        address = "kMatrixBalance/kBalance";
    else if (mask == kStereo)
        address = "kStereoBalance/kBalance";
    if (address)
        BalanceDial->setNamedAddress(evenNumber(eachModeCh(channel)) + QLatin1String(address));
}

// A stereo output shows its balance whether or not it is reported as paired; a mix or matrix needs
// the pair, and inputs never show it.
bool selectedChannel::balanceShown(int channel, bool paired) const {
    const unsigned short mask = setMask(channel);
    return mask == kStereo || (paired && (mask == kMix || mask == kMatrix));
}

// Pairing changes how many meters the channel needs, so after the balance both the gain-reduction
// meters and the level meters of the first dynamics section are connected again. The on state is
// read afresh, because v carries only the pair state.
void selectedChannel::handle_pairModeChange(int v) {
    IMemAPI* api = memapi();
    if (!api || !mChannelNotifier)
        return;
    const int channel = mChannelNotifier->getValue();
    setBalance(balanceShown(channel, v != 0));
    const unsigned short mask = setMask(channel);
    if (mask != 0)
        handleGateMeterOnOff(api->MAPI_getIndParam(kPanDynamicsElement[panKindIndex(mask)], 0,
                                                   static_cast<short>(eachModeCh(channel)), false, nullptr));
    change_Dyna1InOutMeter();
}

void selectedChannel::handle_pair_mode_change(int v) {
    channelSelectPopup->forceDynamicListRecreation(v);
}

void selectedChannel::updateLCR(int channel) {
    IMemAPI* api = memapi();
    const unsigned short mask = setMask(channel);
    if (api && (mask & kInputKinds) != 0)
        StMonoLCRChange(api->MAPI_getIndParam(elem::kInputStMonoLCR, param::kInputStMonoLCR::kStMonoLCR,
                                              static_cast<short>(channel), false, nullptr));
    else if (api && mask == kMix)
        StMonoLCRChange(api->MAPI_getIndParam(elem::kMixStMonoLCR, param::kMixStMonoLCR::kStMonoLCR,
                                              static_cast<short>(eachModeCh(channel)), false, nullptr));
    else
        StMonoLCRChange(-1);
}

void selectedChannel::StMonoLCRChange(int v) {
    const unsigned short mask = setMask(mChannelNotifier ? mChannelNotifier->getValue() : -1);
    if ((mask & (kInputChannel | kStereoInput | kMix)) == 0) {
        ModeCSR->hide();
        return;
    }
    // Zero shows the mono and stereo controls, and any other value shows the LCR ones instead, so
    // the two sets are not on show together.
    const bool lcr = v != 0;
    ModeCSR->setVisible(lcr);
    PanLCR->setVisible(lcr);
    PanMono->setVisible(!lcr);
    PanST->setVisible(!lcr);
}
