// The equaliser bands and the two dynamics sections: what a band type or a processor type does to
// the controls' addresses, display tables, captions and visibility, and the key-in source lists.
#include "selectedChannel.h"

#include "CCompCurve.h"
#include "CDial.h"
#include "CGateCurve.h"
#include "CPopup.h"
#include "CValueRangeProxy.h"
#include "IMemAPI.h"
#include "MemIds.h"
#include "StateDisplayWidget.h"

#include <QFrame>
#include <QLabel>
#include <QStringList>

namespace {

const char* const kDynamicsTypeNames = "GATE;DUCKING;COMPRESSOR;EXPANDER;COMPANDER-H;COMPANDER-S;DE-ESSER";
// The values are positions in kDynamicsTypeNames and also the type numbers read from the memory,
// so names and enumerators must keep the same order: type 4 is shown as COMPANDER-H. The range
// tests below rely on that order too.
enum DynaType { kGate = 0, kDucking, kCompressor, kExpander, kCompanderH, kCompanderS, kDeEsser, kTypeCount };

// Indexed by kindIndex, as kStrChElement is by the same order of kinds: input, mix, matrix,
// stereo.
const short kDynamicsElement[4] = {elem::kInputDynamics1, elem::kMixDynamics, elem::kMatrixDynamics,
                                   elem::kStereoDynamics};
const char* const kStrChElement[4] = {"FEkInputDynamics1/", "10FEkMixDynamics/", "08FEkMatrixDynamics/",
                                      "03FEkStereoDynamics/"};
constexpr int kDials = 6;
// Position of gateHoldDial in the dial array of dynamics1TypeChange, where an input's parameter
// name differs from that of the outputs.
constexpr int kHoldReleaseDial = 4;
// Each name table runs parallel to the dial arrays below, so entry i is the parameter that dial i
// moves. Reordering a table without its array would bind knobs to the wrong parameters.
const char* const kStrIndexGateDucking[kDials] = {"kDynaThreshold", "kDynaRange", "kDynaAttack",
                                                  "kDynaDecay",     "kDynaHold",  "kDynaGain"};
// For a compressor or expander in an input's first section the same six knobs change meaning: the
// range knob takes the ratio, the decay knob the knee and the hold knob the decay.
const char* const kStrIndexDyna1ExpanComp[kDials] = {"kDynaThreshold", "kDynaRatio", "kDynaAttack",
                                                     "kDynaKnee",      "kDynaDecay", "kDynaGain"};
// Used for the outputs and for the second processor. It differs from the table above in entry 4,
// which is kDynaRelease instead of kDynaDecay.
const char* const kStrIndexExpanComp[kDials] = {"kDynaThreshold", "kDynaRatio",   "kDynaAttack",
                                                "kDynaKnee",      "kDynaRelease", "kDynaGain"};

// The index is the result of upperMode. Entry 1 moves a mix or stereo channel from band 4 to band
// 8, while the input and matrix parts name an element without a parameter, which setBandType
// answers by disabling the knob.
const char* const kEqG4Address[2] = {
    "FEkInputEQ/kEQ4G;10FEkMixEQ/kEQ4G;08FEkMatrixEQ/kEQ4G;03FEkStereoEQ/kEQ4G",
    "FEkInputEQ;10FEkMixEQ/kEQ8G;08FEkMatrixEQ;03FEkStereoEQ/kEQ8G"};
const char* const kEqG4LPFAddress[2] = {
    "FEkInputEQ/kEQ4LPFOn;10FEkMixEQ/kEQ4LPFOn;08FEkMatrixEQ/kEQ4LPFOn;03FEkStereoEQ/kEQ4LPFOn",
    "FEkInputEQ;10FEkMixEQ/kEQ8LPFOn;08FEkMatrixEQ;03FEkStereoEQ/kEQ8LPFOn"};
const char* const kEqG1Address[2] = {
    "FEkInputEQ/kEQ1G;10FEkMixEQ/kEQ1G;08FEkMatrixEQ/kEQ1G;03FEkStereoEQ/kEQ1G",
    "FEkInputEQ;10FEkMixEQ/kEQ5G;08FEkMatrixEQ;03FEkStereoEQ/kEQ5G"};
const char* const kEqG1HPFAddress =
    "FEkInputEQ/kEQ1HPFOn;10FEkMixEQ/kEQ1HPFOn;08FEkMatrixEQ/kEQ1HPFOn;03FEkStereoEQ/kEQ1HPFOn";

const char* const kKeyInBase = "SELF PRE EQ;SELF POST EQ;MIX OUT 13;MIX OUT 14;MIX OUT 15;MIX OUT 16";

// Display tables of the dynamics dials.
constexpr int kTableGateRange = -9;
constexpr int kTableDuckRange = -1;
constexpr int kTableHold = 4;
constexpr int kTableDecay = 5;
constexpr int kTableRatio = 6;
constexpr int kTableGain = 7;
constexpr int kTableKnee = 8;
constexpr int kTableFrequency = 10;
constexpr int kTableMakeUpGain = 1000;
constexpr int kTableWidth = 1001;
constexpr int kFilterTypeWithQ = 2;
constexpr int kEqTypeFilter = 2;

// Maps a channel mask to the position used by the element tables. Stereo, mono and an empty mask
// share position 3, so a caller that must tell an invalid channel apart has to test the mask
// itself.
int kindIndex(unsigned short mask) {
    if ((mask & selectedChannel::kInputKinds) != 0)
        return 0;
    if (mask == selectedChannel::kMix)
        return 1;
    return mask == selectedChannel::kMatrix ? 2 : 3;
}

} // namespace

// Answers 1 when the upper EQ bands are selected on a mix or stereo channel, otherwise 0. The
// result indexes the gain address tables, so it has to stay 0 or 1; inputs, matrices, mono and a
// missing notifier or memory give 0.
int selectedChannel::upperMode() {
    IMemAPI* api = memapi();
    if (!mChannelNotifier || !api || (setMask(mChannelNotifier->getValue()) & (kMix | kStereo)) == 0)
        return 0;
    return api->MAPI_getIndParam(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEQUpper, 0, false,
                                 nullptr) != 0
               ? 1
               : 0;
}

// Types 0 and 1 both bind the knob to the band's gain and differ in whether the Q group is shown.
// Type 2 hides Q and binds the same knob to the filter switch in its alternate address mode.
// Another type leaves the binding as it was, but the enabled state and the text are still
// refreshed.
void selectedChannel::setBandType(int type, QFrame* qGroup, CDial* gain, const QString& gainAddress,
                                  const QString& filterAddress) {
    if (!memapi())
        return;
    if (type == 0 || type == 1) {
        qGroup->setVisible(type == 0);
        setConnection(gain, gainAddress);
        gain->changeAltAddressMode(false);
    } else if (type == kEqTypeFilter) {
        qGroup->hide();
        setConnection(gain, filterAddress);
        gain->changeAltAddressMode(true);
    }
    // The element tables name no upper-mode gain of an input or a matrix: that knob has nothing
    // to move.
    gain->setEnabled(gain->mConnected && (gain->param != 0 || gain->element != 0));
    // A rebinding only shows what the memory holds.
    gain->emitValueChanges(false);
}

void selectedChannel::upperEQTypeChanged(int type) {
    const int mode = upperMode();
    setBandType(type, eq4_Group, eqG_4, QLatin1String(kEqG4Address[mode]),
                QLatin1String(kEqG4LPFAddress[mode]));
}

// The filter address has no entry per mode, unlike the upper band's: type 2 binds kEQ1HPFOn in
// both modes, while the gain moves from band 1 to band 5 for a mix or stereo channel.
void selectedChannel::lowerEQTypeChanged(int type) {
    const int mode = upperMode();
    setBandType(type, eq1_Group, eqG_1, QLatin1String(kEqG1Address[mode]), QLatin1String(kEqG1HPFAddress));
}

void selectedChannel::filterModeChanged(int type) {
    filterQGroup->setVisible(type == kFilterTypeWithQ);
}

// Rebuilds the list of types a channel kind offers, starting from the full list of seven. Inputs
// get types 0 to 3 in the first section and 2, 4, 5 and 6 in the second; outputs get 2 to 5 in the
// first, and the second pop-up is left alone.
void selectedChannel::changeDynamics1Popuplabel(int channel) {
    const unsigned short mask = setMask(channel);
    const QString names = QLatin1String(kDynamicsTypeNames);
    if ((mask & kInputKinds) != 0) {
        gateTypePopup->mappingsDelete();
        gateTypePopup->setLabels(names);
        gateTypePopup->removeMenuRange(kCompanderH, kDeEsser);
        compTypePopup->mappingsDelete();
        compTypePopup->setLabels(names);
        // Entry 3 goes before entries 0 to 1. Cutting from the high end down means that the
        // earlier cut cannot shift the entries named by the later one.
        compTypePopup->removeMenuEntry(kExpander);
        compTypePopup->removeMenuRange(kGate, kDucking);
    } else if (mask != 0) {
        gateTypePopup->mappingsDelete();
        gateTypePopup->setLabels(names);
        gateTypePopup->removeMenuEntry(kDeEsser);
        gateTypePopup->removeMenuRange(kGate, kDucking);
    } else {
        gateTypePopup->mappingsDelete();
        gateTypePopup->setLabels(QStringLiteral("error"));
    }
}

// Reads the current types from the memory and reshapes the sections to match. It has to follow
// changeDynamics1Popuplabel, whose new labels would otherwise replace the text set here.
void selectedChannel::updateDynamicsPopupLabel(int channel) {
    IMemAPI* api = memapi();
    if (!api || !mChannelNotifier)
        return;
    const unsigned short mask = setMask(channel);
    const int kind = kindIndex(mask);
    // The memory index counts within the kind: the mono channel 82 has kind 3 and index 2, so it
    // is read from the stereo dynamics element.
    const short within = static_cast<short>(eachModeCh(mChannelNotifier->getValue()));
    const QStringList names = QString::fromLatin1(kDynamicsTypeNames).split(QLatin1Char(';'));
    const int t = api->MAPI_getIndParam(kDynamicsElement[kind], param::kInputDynamics1::kDynaType, within,
                                        false, nullptr);
    if (t >= 0 && t < kTypeCount) {
        // A type that the pop-up does not list is not written as its text, though the section
        // below still takes that type's shape. On an input, type 3 is offered and type 4 is not.
        const bool offered = kind == 0 ? t <= kExpander : (t >= kCompressor && t <= kCompanderS);
        if (offered)
            gateTypePopup->setText(names.at(t));
        dynamics1TypeChange(t);
    }
    // The second processor is read from an element of the inputs, so an output is finished here.
    if (kind != 0)
        return;
    const int t2 = api->MAPI_getIndParam(elem::kInputDynamics2, param::kInputDynamics2::kDynaType, within,
                                         false, nullptr);
    if (t2 >= 0 && t2 < kTypeCount) {
        compTypePopup->setText(names.at(t2));
        dynamics2TypeChange(t2);
    }
}

// Runs when the pop-up's selection changes, by the user or by the program. The flag tells the two
// apart: without it, merely showing a channel's type would recall a preset over that channel's
// settings.
void selectedChannel::popupDynamics1TypeChange(int type) {
    if (!mShowingDynamicsType)
        recallDynamicsLibrary(type, 0);
}

void selectedChannel::popupDynamics2TypeChange(int type) {
    if (!mShowingDynamicsType)
        recallDynamicsLibrary(type, 1);
}

void selectedChannel::recallDynamicsLibrary(int dynaType, int extId) {
    IMemAPIxtnd* x = xtnd();
    if (!memapi() || !x || !mChannelNotifier)
        return;
    // The preset brings the type with it; its notifier then reshapes the section.
    x->MAPI_recallDynamicsPreset(dynaType, static_cast<short>(mChannelNotifier->getValue()),
                                 static_cast<short>(extId));
}

// The flag is up just for the call that moves the selection. This works because the connected
// slots run inside that call; with a queued connection they would run after the flag had dropped.
void selectedChannel::showDynamicsType(CPopup* popup, int type) {
    mShowingDynamicsType = true;
    popup->setRawSelection(type);
    mShowingDynamicsType = false;
}

// Reshapes the first dynamics section for type t: display tables first, then captions and
// visibility, then the dial addresses. Tables come before the addresses because setConnection
// makes each dial emit its text, which is formed with the table in force. Without a channel
// notifier just the pop-up is updated.
void selectedChannel::dynamics1TypeChange(int t) {
    showDynamicsType(gateTypePopup, t);
    if (!mChannelNotifier)
        return;
    const int channel = mChannelNotifier->getValue();
    const unsigned short mask = setMask(channel);
    CDial* const dials[kDials] = {gateThresholdDial, gateRangeDial, gateAttackDial,
                                  gateDecayDial,     gateHoldDial,  gateGainDial};
    const bool gateLike = t == kGate || t == kDucking;
    const bool compLike = t == kCompressor || t == kExpander;
    if ((mask & kInputKinds) != 0) {
        // Stays null for a type that is neither gate-like nor compressor-like, in which case the
        // dials keep their addresses.
        const char* const* names = nullptr;
        int named = kDials;
        if (gateLike) {
            gateCurve->show();
            gateCompCurve->hide();
            gateRangeDial->setTableId(t == kGate ? kTableGateRange : kTableDuckRange);
            gateDecayDial->setTableId(kTableDecay);
            gateHoldDial->setTableId(kTableHold);
            names = kStrIndexGateDucking;
            named = kDials - 1; // the gain dial keeps its address
        } else if (compLike) {
            gateCompCurve->show();
            gateCurve->hide();
            gateRangeDial->setTableId(kTableRatio);
            gateDecayDial->setTableId(kTableKnee);
            gateHoldDial->setTableId(kTableDecay);
            gateGainDial->setTableId(kTableMakeUpGain);
            names = kStrIndexDyna1ExpanComp;
        }
        gateGainGroup->setVisible(compLike);
        for (StateDisplayWidget* label : {gateRangeRatioLabel, gateDecayKneeWidthLabel, gateHoldReleaseLabel})
            label->setValue(compLike ? 1 : 0);
        gateFilterGroup->setVisible(gateLike);
        if (IMemAPI* api = memapi())
            changeMeterKind(t, api->MAPI_getIndParam(elem::kInputDynamics1, param::kInputDynamics1::kDynaOn,
                                                     static_cast<short>(channel), false, nullptr));
        IMemAPIxtnd* x = xtnd();
        // A missing memory or extension counts as linked here, whereas handle_selChLinkChange
        // hides the cue without the extension.
        const bool linked = !memapi() || !x || x->MAPI_isSelChLink(nullptr);
        gateCue->setVisible(!isLocked() && gateLike && linked);
        if (names)
            for (int i = 0; i < named; ++i)
                setConnection(dials[i], QLatin1String(kStrChElement[0]) + QLatin1String(names[i]));
        return;
    }
    if (mask == 0)
        return;
    if (t == kCompanderH || t == kCompanderS) {
        gateDecayDial->setTableId(kTableWidth);
        gateGainDial->setTableId(kTableGain);
        gateDecayKneeWidthLabel->setValue(2);
    } else {
        // A type outside the companders takes the knee caption, but the knee and make-up gain
        // tables are set for a compressor or expander alone.
        if (compLike) {
            gateDecayDial->setTableId(kTableKnee);
            gateGainDial->setTableId(kTableMakeUpGain);
        }
        gateDecayKneeWidthLabel->setValue(1);
    }
    gateRangeDial->setTableId(kTableRatio);
    gateHoldDial->setTableId(kTableDecay);
    gateGainGroup->show();
    gateRangeRatioLabel->setValue(1);
    gateHoldReleaseLabel->setValue(1);
    gateCue->hide();
    // Each dial gets one address per kind, joined by semicolons. Dial 0 gets
    // FEkInputDynamics1/kDynaThreshold, then the same parameter of the mix, matrix and stereo
    // elements. For dial 4 the input part is kDynaHold while the other three are kDynaRelease.
    for (int i = 0; i < kDials; ++i) {
        QString address;
        for (int j = 0; j < 4; ++j)
            address += (j == 0 && i == kHoldReleaseDial)
                           ? QStringLiteral("FEkInputDynamics1/kDynaHold;")
                           : QLatin1String(kStrChElement[j]) + QLatin1String(kStrIndexExpanComp[i]) +
                                 QLatin1Char(';');
        setConnection(dials[i], address);
    }
}

// Shapes the second dynamics section. Tables, captions and visibility change on input channels
// alone, since the mask is 0 without a notifier and an output bit on an output. The addresses are
// bound afterwards so that the text each dial emits uses the new table.
void selectedChannel::dynamics2TypeChange(int t) {
    showDynamicsType(compTypePopup, t);
    const int channel = mChannelNotifier ? mChannelNotifier->getValue() : -1;
    if ((setMask(channel) & kInputKinds) != 0) {
        if (t == kCompressor) {
            compKnee->setTableId(kTableKnee);
            compGain->setTableId(kTableMakeUpGain);
            compRatio->setTableId(kTableRatio);
        } else if (t == kCompanderH || t == kCompanderS) {
            compKnee->setTableId(kTableWidth);
            compGain->setTableId(kTableGain);
            compRatio->setTableId(kTableRatio);
        } else if (t == kDeEsser) {
            compRatio->setTableId(kTableFrequency);
        }
        // The de-esser works with two knobs: threshold, and the ratio knob, which takes the
        // frequency table and caption here and is bound to kDynaRelease below. The other groups
        // are hidden and the key-in pop-up gives way to its own control.
        const bool deEsser = t == kDeEsser;
        compRatioFreqLabel->setValue(deEsser ? 1 : 0);
        compKneeWidthLabel->setValue(t == kCompanderH || t == kCompanderS ? 1 : 0);
        for (QFrame* group : {compAttackGroup, compReleaseGroup, compGainGroup, compKneeGroup})
            group->setVisible(!deEsser);
        compKeyInPopup->setEnabled(!deEsser);
        compKeyInPopup->setVisible(!deEsser);
        compKeyInDeEsser->setVisible(deEsser);
    }
    const QString prefix = QStringLiteral("FEkInputDynamics2/");
    if (t >= kCompressor && t <= kCompanderS) {
        CDial* const dials[kDials] = {compThreshold, compRatio, compAttack, compKnee, compRelease, compGain};
        for (int i = 0; i < kDials; ++i)
            setConnection(dials[i], prefix + QLatin1String(kStrIndexExpanComp[i]));
    } else if (t == kDeEsser) {
        setConnection(compThreshold, prefix + QStringLiteral("kDynaThreshold"));
        setConnection(compRatio, prefix + QStringLiteral("kDynaRelease"));
    }
}

// Builds the key-in list for the channel: six fixed sources, then the channels of its own block.
// The order of entries is what a selection number refers to, so an entry put in the middle would
// shift the meaning of those after it.
void selectedChannel::setSourcePopup(CPopup* popup, unsigned channel, bool paired) {
    if (!popup)
        return;
    QString list = QLatin1String(kKeyInBase);
    const auto add = [&list](const QString& entry) { list += QLatin1Char(';') + entry; };
    const int ch = static_cast<int>(channel);
    int added = 0;
    if (ch < 48) {
        for (int j = 0; j < 8; ++j) {
            // Unpaired, channel 10 lists its block of eight, CH9 to CH16. Paired, the list
            // alternates a channel with the one 24 higher: for channel 10, 10 / 8 is 1, giving
            // CH5, CH29, CH6, CH30 and so on to CH8, CH32.
            const int number = paired ? 4 * (ch / 8) + j / 2 + 1 + (j % 2) * 24 : (ch & ~7) + j + 1;
            add(QStringLiteral("CH%1 POST EQ").arg(number));
        }
        added = 8;
    } else if (ch < 56) {
        for (int n = 1; n <= 4; ++n) {
            add(QStringLiteral("STIN%1L POST EQ").arg(n));
            add(QStringLiteral("STIN%1R POST EQ").arg(n));
        }
        added = 8;
    } else if (ch < 72) {
        // The sixteen mixes are listed in two halves: channels 56 to 63 show MIX1 to MIX8, and 64
        // to 71 show MIX9 to MIX16.
        const int first = ch < 64 ? 1 : 9;
        for (int n = first; n < first + 8; ++n)
            add(QStringLiteral("MIX%1 POST EQ").arg(n));
        added = 8;
    } else if (ch < 80) {
        for (int n = 1; n <= 8; ++n)
            add(QStringLiteral("MTRX%1 POST EQ").arg(n));
        added = 8;
    } else if (ch <= 82) {
        add(QStringLiteral("STEREO L POST EQ"));
        add(QStringLiteral("STEREO R POST EQ"));
        add(QStringLiteral("MONO(C) POST EQ"));
        added = 3;
    }
    popup->setLabels(list);
    // The group sizes add up to the list length: 2+4+4+4 is the six fixed entries plus eight, and
    // 2+4+3 is six plus three. A change to the fixed list or to the number added needs new group
    // strings.
    if (popup == gateSourcePopup) {
        if (added == 8)
            popup->setGroupOverride(QStringLiteral("2;4;4;4"));
        else if (added == 3)
            popup->setGroupOverride(QStringLiteral("2;4;3"));
    }
}
