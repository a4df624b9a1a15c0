// How the form follows its channel: the notifiers it creates once bound to the memory, the one
// coalesced rebinding per burst of channel changes and the shape of each section per kind.
#include "selectedChannel.h"

#include "CDial.h"
#include "CFader.h"
#include "CHADial.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "CSearchablePopup.h"
#include "CSimpleNotifier.h"
#include "CValueRangeProxyEx.h"
#include "IMemAPI.h"
#include "InputPatchConfirmations.h"
#include "MemIds.h"
#include "OutputPatchConfirmations.h"
#include "StateDisplayWidget.h"
#include "TMarshallEvent.h"
#include "TMemProxy.h"
#include "TNameObserver.h"

#include <QFrame>

namespace {

// Selected-channel numbers run through the kinds in one sequence: inputs 0 to 47, stereo inputs 48
// to 55, mixes 56 to 71, matrices 72 to 79, stereo 80 and 81, mono 82. setMask and eachModeCh rest
// on these borders.
constexpr int kFirstStereoInput = 48;
constexpr int kFirstMixChannel = 56;
constexpr int kFirstMatrixChannel = 72;
constexpr int kFirstStereoChannel = 80;
constexpr int kMonoChannel = 82;
constexpr int kLastChannel = 82;
constexpr int kModel48ES = 2;
// The input channels a K9RX-32 lacks, as selected-channel numbers and as input-patch choices.
constexpr int kFirstUnused32 = 32;
// The same sixteen inputs are 32 to 47 here and 33 to 48 as input-patch choices, which are
// numbered one higher.
constexpr int kLastUnused32 = 47;
constexpr int kFirstUnusedPatch32 = 33;
constexpr int kLastUnusedPatch32 = 48;
// Input-patch choices the window does not offer.
constexpr int kFirstInPatchExtra = 137;
constexpr int kLastInPatchExtra = 148;
// Channel kinds whose input patch lists run to 56 on the smaller models.
constexpr int kInsertInHeadAmpFirst = 49;
// Insert-in patch values 49 to 56 are the ones handle_patchInInsertChange turns into a head amp,
// by subtracting one.
constexpr int kInsertInHeadAmpLast = 56;
constexpr int kGateSourceWideLabel = 100;
constexpr int kGateSourceLabel = 76;
const QColor kInputNameColour(20, 64, 112);
const QColor kOutputNameColour(178, 86, 3);

const char* const kChannelAddress = "00kBackupKeySelect/kKeySelectSelCh";
// These lists hold one address per channel kind in the order input, mix, matrix, stereo, so that
// one control or notifier can serve whichever kind is shown.
const char* const kChannelOnAddress =
    "FEkInputOn/kChannelOn;10FEkMixOn/kChannelOn;08FEkMatrixOn/kChannelOn;03FEkStereoOn/kChannelOn";
const char* const kPatchInInsertAddress =
    "FEkPatchInInsertInput/kPatchIn;10FEkPatchInInsertMix/kPatchIn;"
    "08FEkPatchInInsertMatrix/kPatchIn;03FEkPatchInInsertStereo/kPatchIn";
const char* const kDyna1TypeAddress = "FEkInputDynamics1/kDynaType;10FEkMixDynamics/kDynaType;"
                                      "08FEkMatrixDynamics/kDynaType;03FEkStereoDynamics/kDynaType";
const char* const kDyna1OnAddress = "FEkInputDynamics1/kDynaOn;10FEkMixDynamics/kDynaOn;"
                                    "08FEkMatrixDynamics/kDynaOn;03FEkStereoDynamics/kDynaOn";
const char* const kUpperEqTypeAddress =
    "FEkInputEQ/kEQ4Type;10FEkMixEQ/kEQ4Type;08FEkMatrixEQ/kEQ4Type;03FEkStereoEQ/kEQ4Type";
const char* const kLowerEqTypeAddress =
    "FEkInputEQ/kEQ1Type;10FEkMixEQ/kEQ1Type;08FEkMatrixEQ/kEQ1Type;03FEkStereoEQ/kEQ1Type";
const char* const kFollowPairAddress =
    "FEkInputPair/kPair;10FEkMixPair/kPair;08FEkMatrixPair/kPair;03FEkStereoPair/kPair";
const char* const kNameAddress = "FEkNameInputChannel/kNameShort1;10FEkNameMixModule/kNameShort1;"
                                 "08FEkNameMatrixModule/kNameShort1;03FEkNameStereoOutModule/kNameShort1";

enum BinderIndex {
    // The values index mBinders, and the rules below refer to binders by them.
    kDirectBinder = 0,
    kInsertOutInBinder,
    kInsertOutOutBinder,
    kInsertInBinder,
    kCsOutBinder
};

// One rule of an output-patch binder: which ports' source values to search and the offset that
// turns the shown channel into the source value that means "fed by this channel".
struct OutPatchRule {
    BinderIndex binder;
    // A rule applies when this mask contains the bit 1 << model type, so a K9RX-48ES, type 2,
    // tests bit 4.
    int models; // bit per model type: 1 K9RX-32, 2 K9RX-48, 4 K9RX-48ES
    short element;
    int paramCount;
    int firstChannel;
    int channelEnd;
    const char* label;
    // Added to the selected-channel number. With -55, mix channel 56 gives source value 1 and mono
    // channel 82 gives 27; with 31, input 0 gives 31 and input 47 gives 78; with 79, input 0 gives
    // 79; with 71, channel 56 gives 127. The ranges for these channels do not overlap, so a value
    // tells which kind of output feeds the port.
    int offset;
};

constexpr int kAllModels = 7;
constexpr int kOnly48ES = 4;
constexpr int kNot48ES = 3;

// The omni rules are split by model because the ports to search differ, 0 to 32 on the 48ES and 0
// to 16 on the others. There the 48ES also has insert-out rules, which begin at 24.
const OutPatchRule kOutPatchRules[] = {
    {kInsertOutInBinder, kOnly48ES, elem::kPatchOutOmniOutSrc, 1, 24, 32, "kPatchOutOmniOutSrc/kOmniOut", 79},
    {kInsertOutOutBinder, kOnly48ES, elem::kPatchOutOmniOutSrc, 1, 24, 32, "kPatchOutOmniOutSrc/kOmniOut",
     71},
    {kDirectBinder, kOnly48ES, elem::kPatchOutOmniOutSrc, 1, 0, 32, "kPatchOutOmniOutSrc/kOmniOut", 31},
    {kCsOutBinder, kOnly48ES, elem::kPatchOutOmniOutSrc, 1, 0, 32, "kPatchOutOmniOutSrc/kOmniOut", -55},
    {kDirectBinder, kNot48ES, elem::kPatchOutOmniOutSrc, 1, 0, 16, "kPatchOutOmniOutSrc/kOmniOut", 31},
    {kCsOutBinder, kNot48ES, elem::kPatchOutOmniOutSrc, 1, 0, 16, "kPatchOutOmniOutSrc/kOmniOut", -55},
    {kInsertOutInBinder, kAllModels, elem::kPatchOutSlotOutSrc, 16, 0, 3, "kPatchOutSlotOutSrc/kSlotOut%1",
     79},
    {kInsertOutInBinder, kAllModels, elem::kPatchOutRackSrc, 2, 0, 8, "kPatchOutRackSrc/kRackIn%1", 79},
    {kInsertOutOutBinder, kAllModels, elem::kPatchOutSlotOutSrc, 16, 0, 3, "kPatchOutSlotOutSrc/kSlotOut%1",
     71},
    {kInsertOutOutBinder, kAllModels, elem::kPatchOutRackSrc, 2, 0, 8, "kPatchOutRackSrc/kRackIn%1", 71},
    {kDirectBinder, kAllModels, elem::kPatchOutSlotOutSrc, 16, 0, 3, "kPatchOutSlotOutSrc/kSlotOut%1", 31},
    {kCsOutBinder, kAllModels, elem::kPatchOutSlotOutSrc, 16, 0, 3, "kPatchOutSlotOutSrc/kSlotOut%1", -55},
    {kCsOutBinder, kAllModels, elem::kPatchOutRackSrc, 2, 0, 8, "kPatchOutRackSrc/kRackIn%1", -55},
    {kCsOutBinder, kAllModels, elem::kPatchOutD2trSrc, 1, 0, 2, "kPatchOutD2trSrc/kD2trOut", -55},
};

// Runs when the posted event is delivered. The cast yields null for a target that is not this
// form, and the event is then dropped.
void performChannelChangeEvent(QObject* target) {
    if (auto* form = qobject_cast<selectedChannel*>(target))
        form->perform_channelChange();
}

// Holds the memory API's recursive lock for a scope.
class ScopedMemLock {
public:
    // The destructor gives the lock back on each way out of the scope, early returns included.
    // Because the lock is recursive, a function holding it may call another that takes it again.
    explicit ScopedMemLock(IMemAPI& api) : mApi(api) { mApi.MAPI_lock(true); }
    ~ScopedMemLock() { mApi.MAPI_lock(false); }
    // A copy would release the lock a second time when it is destroyed.
    ScopedMemLock(const ScopedMemLock&) = delete;
    ScopedMemLock& operator=(const ScopedMemLock&) = delete;

private:
    IMemAPI& mApi;
};

} // namespace

// Gives the kind of a selected-channel number as one bit, or 0 outside 0 to 82. The tests go
// upwards, so each compares with the next kind's first channel alone: 71 is still a mix and 72 a
// matrix.
unsigned short selectedChannel::setMask(int channel) {
    if (channel < 0 || channel > kLastChannel)
        return 0;
    if (channel < kFirstStereoInput)
        return kInputChannel;
    if (channel < kFirstMixChannel)
        return kStereoInput;
    if (channel < kFirstMatrixChannel)
        return kMix;
    if (channel < kFirstStereoChannel)
        return kMatrix;
    return channel < kMonoChannel ? kStereo : kMono;
}

// Turns a selected-channel number into the index within its memory element. Inputs and stereo
// inputs share one element and keep their number; mix channel 60 becomes 4. Mono counts on from
// stereo, 82 becoming 2. An invalid channel gives -1.
int selectedChannel::eachModeCh(int channel) {
    switch (setMask(channel)) {
    case kInputChannel:
    case kStereoInput:
        return channel;
    case kMix:
        return channel - kFirstMixChannel;
    case kMatrix:
        return channel - kFirstMatrixChannel;
    case kStereo:
    case kMono:
        return channel - kFirstStereoChannel;
    default:
        return -1;
    }
}

IMemAPIxtnd* selectedChannel::xtnd() const {
    IMemAPI* api = memapi();
    return api ? api->MAPI_xtndInterface(nullptr) : nullptr;
}

// Without the extension the answer is 0, the number that stands for a K9RX-32 in the output-patch
// rules. is48Model likewise answers false then.
int selectedChannel::modelType() const {
    IMemAPIxtnd* x = xtnd();
    return x ? x->MAPI_getModelType(nullptr) : 0;
}

bool selectedChannel::is48Model() const {
    IMemAPIxtnd* x = xtnd();
    return x && x->MAPI_is48Model(nullptr);
}

// Sets up what follows the channel, once the memory is there; without it nothing is created. The
// order matters: the binders get their rules before they are connected, the channel notifier
// exists before anything is told to follow it, and the first rebinding is requested at the end.
void selectedChannel::postInitialize(int) {
    IMemAPI* api = memapi();
    if (!api)
        return;
    api->MAPI_signalSlot("2selChLinkChanged()", this, SLOT(handle_selChLinkChange()), true);

    // Kept as a member because perform_channelChange reads its value to choose the fader knob; the
    // insert notifier below just calls its slot.
    mChOnNotifier = CSimpleNotifier::Create(*api, this, QLatin1String(kChannelOnAddress), -1,
                                            SLOT(handle_chOnOffChange(int)));
    CSimpleNotifier::Create(*api, this, QLatin1String(kPatchInInsertAddress), -1,
                            SLOT(handle_patchInInsertChange(int)));

    // The output-patch binders find the ports the shown channel feeds.
    const int modelBit = 1 << qBound(0, modelType(), kModel48ES);
    // Several rules can go to one binder, which then searches each of those port groups. The call
    // takes the end of the range before its start, the reverse of the order in the table.
    for (const OutPatchRule& rule : kOutPatchRules)
        if ((rule.models & modelBit) != 0)
            mBinders[rule.binder]->appendSearchRule(rule.element, 0, rule.paramCount, rule.channelEnd,
                                                    rule.firstChannel, QLatin1String(rule.label),
                                                    rule.offset);
    // The insert-in source is a parameter of the channel itself, so this binder reads it by
    // address and needs no search rules.
    mBinders[kInsertInBinder]->useNamedAddress(true, QLatin1String(kPatchInInsertAddress));

    // The channel: the console's selection in the main view, the window's own in the locked one.
    auto* channel = new CValueRangeProxyEx(this, QStringLiteral("channelNotifier"));
    // Looping lets the previous and next buttons run past one end of the range to the other.
    channel->setRange(0, kChannelCount);
    channel->setLoop(true);
    // A locked view keeps a channel of its own, so its library buttons are switched off and the
    // gate cue is hidden.
    if (isLocked()) {
        channel->disableActiveMode();
        for (QWidget* w : {csLibraryButton, eqLibraryButton, compLibraryButton, gateLibraryButton})
            w->setEnabled(false);
        gateCue->hide();
    }
    mChannelNotifier = channel;
    // Binds the channel object to the console's selection address and reports its changes to
    // handle_channelChanged. That slot just posts an event, so a report arriving during this setup
    // is handled after it.
    CSimpleNotifier::Create(*api, this, QLatin1String(kChannelAddress), 0, SLOT(handle_channelChanged(int)),
                            channel);
    CSimpleNotifier::Create(*api, this, QLatin1String(kFollowPairAddress), -1,
                            SLOT(handle_pairModeChange(int)));
    if (isLocked())
        channel->setValue(0);
    // The pop-up and the notifier drive each other: a new channel moves the selection, and a
    // choice in the list sets the channel.
    connect(channel, &CSimpleNotifier::valueChanged, channelSelectPopup, &CPopup::setRawSelection);
    connect(channelSelectPopup, &CPopup::rawSelectionChanged, channel, &CSimpleNotifier::setValue);
    // Both views skip the input channels a K9RX-32 lacks.
    connect(ChannelPrev, &QAbstractButton::pressed, this, &selectedChannel::prevChannel);
    connect(ChannelNext, &QAbstractButton::pressed, this, &selectedChannel::nextChannel);

    TNameObserver::CreateAndConnect(ch_name, QLatin1String(kNameAddress), true, 2, false);
    // A choice here leads to a preset recall. The section itself is reshaped by the type notifiers
    // created below, when the memory reports the new type.
    connect(gateTypePopup, &CPopup::rawSelectionChanged, this, &selectedChannel::popupDynamics1TypeChange);
    connect(compTypePopup, &CPopup::rawSelectionChanged, this, &selectedChannel::popupDynamics2TypeChange);

    CSimpleNotifier::Create(*api, this, QLatin1String(kDyna1TypeAddress), -1, SLOT(dynamics1TypeChange(int)));
    CSimpleNotifier::Create(*api, this, QStringLiteral("FEkInputDynamics2/kDynaType"), -1,
                            SLOT(dynamics2TypeChange(int)));
    // These notifiers are kept because they report changes alone. Two channels with the same band
    // type cause no report, so perform_channelChange reads the values and calls the slots itself.
    mUpperEqType = CSimpleNotifier::Create(*api, this, QLatin1String(kUpperEqTypeAddress), 0,
                                           SLOT(upperEQTypeChanged(int)));
    mLowerEqType = CSimpleNotifier::Create(*api, this, QLatin1String(kLowerEqTypeAddress), 0,
                                           SLOT(lowerEQTypeChanged(int)));
    mStMonoLCR = CSimpleNotifier::Create(
        *api, this, QStringLiteral("FEkInputStMonoLCR/kStMonoLCR;10FEkMixStMonoLCR/kStMonoLCR"), 0,
        SLOT(StMonoLCRChange(int)));
    mFilterType = CSimpleNotifier::Create(*api, this, QStringLiteral("FEkInputDynamics1/kDynaFilterType"), 0,
                                          SLOT(filterModeChanged(int)));
    CSimpleNotifier::Create(*api, this, QStringLiteral("00kSceneSurroundMode/kSurroundMode"), -1,
                            SLOT(busModeChanged(int)));
    CSimpleNotifier::Create(*api, this, QStringLiteral("00kSetupSurrBusGroup/kSurrBusGroup"), -1,
                            SLOT(busModeChanged(int)));
    // One notifier per bus, since a bus other than the shown channel can change the look of the
    // sends. The index is written as two hexadecimal digits: bus 10 gives 0AkMixBusType/kBusType.
    for (int n = 0; n < kMixCells; ++n)
        CSimpleNotifier::Create(*api, this,
                                QString::asprintf("%02X", n) + QStringLiteral("kMixBusType/kBusType"), -1,
                                SLOT(busModeChanged(int)));
    for (int n = 0; n < kMixCells; ++n)
        CSimpleNotifier::Create(*api, this, QString::asprintf("%02X", n) + QStringLiteral("kMixPair/kPair"),
                                -1, SLOT(syncMixPairs()));
    for (int n = 0; n < kMatrixCells; ++n)
        CSimpleNotifier::Create(*api, this,
                                QString::asprintf("%02X", n) + QStringLiteral("kMatrixPair/kPair"), -1,
                                SLOT(syncMatrixPairs()));
    CSimpleNotifier::Create(*api, this, QLatin1String(kDyna1OnAddress), -1, SLOT(handleGateMeterOnOff(int)));
    CSimpleNotifier::Create(*api, this, QStringLiteral("FEkInputDynamics2/kDynaOn"), -1,
                            SLOT(handleCompMeterOnOff(int)));

    // The binders take the notifier as channel server, so this has to come after mChannelNotifier
    // is set.
    for (CSearchablePopup* binder :
         {mBinders[kDirectBinder], mBinders[kInsertOutInBinder], mBinders[kInsertOutOutBinder],
          mBinders[kInsertInBinder], mBinders[kCsOutBinder]}) {
        binder->connectMemAPI(api);
        binder->setChannelServer(mChannelNotifier);
    }

    // Each patch pop-up gets an action to confirm a choice. Five are given their binder; the input
    // patch has none and passes the pop-up itself.
    csOutPatchPopup->setUserConfirmAction(
        new NSPatchCommon::MultiSelectionOutPatchIConfirmUserAction(api, this, mBinders[kCsOutBinder]));
    csInPatchPopup->setUserConfirmAction(
        new NSPatchCommon::InPatchIConfirmUserAction(api, this, csInPatchPopup));
    DirectPopup->setUserConfirmAction(
        new NSPatchCommon::MultiSelectionDirectOutIConfirmUserAction(api, this, mBinders[kDirectBinder]));
    insertOutInPopup->setUserConfirmAction(new NSPatchCommon::MultiSelectionInsertOutIConfirmUserAction(
        api, this, mBinders[kInsertOutInBinder]));
    insertOutOutPopup->setUserConfirmAction(new NSPatchCommon::MultiSelectionInsertOutIConfirmUserAction(
        api, this, mBinders[kInsertOutOutBinder]));
    insertInPopup->setUserConfirmAction(
        new NSPatchCommon::InsertInIConfirmUserAction(api, this, mBinders[kInsertInBinder]));
    for (CPopup* p : {csOutPatchPopup, DirectPopup, insertOutInPopup, insertOutOutPopup})
        p->setExtSelectionsEnabled(true);

    CSimpleNotifier::Create(*api, this, QStringLiteral("00kSetupMeterSetup/kMeterSetupInpPoint"), 0,
                            SLOT(inputMeterModeChange(int)));
    CSimpleNotifier::Create(*api, this, QStringLiteral("00kSetupMeterSetup/kMeterSetupOutPoint"), 0,
                            SLOT(outputMeterModeChange(int)));

    updateHAGroup(mChannelNotifier->getValue());
    // Requests the first full rebinding. The argument is ignored; if an earlier report has already
    // posted the event, this call joins it.
    handle_channelChanged(-1);
    stereoFader->emit_textualValueChange();
}

// Collects a burst of changes into one rebinding. The first call raises the counter from 0 and
// posts the event; later calls just raise it. If the channel goes 5, 6, 7 before the event runs,
// one rebinding takes place and reads 7 from the notifier.
void selectedChannel::handle_channelChanged(int) {
    IMemAPI* api = memapi();
    if (!api)
        return;
    ScopedMemLock lock(*api);
    if (mPendingChannelChanges++ != 0)
        return;
    if (!TMarshallEvent::post(new TMarshallEvent(this, &performChannelChangeEvent)))
        mPendingChannelChanges = 0; // nothing will run: the next change posts again
}

void selectedChannel::cancelPopups() {
    for (CPopup* p : findChildren<CPopup*>())
        p->cancel();
}

// Rebinds the whole form to the channel the notifier holds now. The sequence is: lists and looks
// that need the number alone, then the assignment to the memory, then what a bound widget may have
// undone, then the parts that read the new channel's values.
void selectedChannel::perform_channelChange() {
    IMemAPI* api = memapi();
    if (!api || !mChannelNotifier)
        return;
    int channel = 0;
    {
        ScopedMemLock lock(*api);
        // Cleared before the channel is read, under the lock. A change that comes later in this
        // pass then posts a new event; cleared at the end, the counter would swallow it and the
        // form would stay on the old channel.
        mPendingChannelChanges = 0;
        channel = mChannelNotifier->getValue();
        // An open list belongs to the channel shown before, so it is closed before the lists and
        // bindings change.
        cancelPopups();
        const bool paired = pairModeUpdate();

        const unsigned short mask = setMask(channel);
        const bool input = (mask & kInputKinds) != 0;
        const bool stereoOrMono = (mask & (kStereo | kMono)) != 0;
        gateSourcePopup->setLabelSize(QSize(stereoOrMono ? kGateSourceWideLabel : kGateSourceLabel,
                                            gateSourcePopup->labelSize().height()));
        // The compressor's key list ignores pairing, while the gate's alternates the paired
        // channels.
        setSourcePopup(compKeyInPopup, static_cast<unsigned>(channel), false);
        setSourcePopup(gateSourcePopup, static_cast<unsigned>(channel), paired);

        applySectionRules(mask);
        change_PanBalance();
        QPalette namePalette = ch_name->palette();
        namePalette.setColor(ch_name->backgroundRole(), input ? kInputNameColour : kOutputNameColour);
        ch_name->setPalette(namePalette);
        outputBalance(channel);
        setBalance(balanceShown(channel, paired));

        for (int i : {kDirectBinder, kInsertOutInBinder, kInsertOutOutBinder, kCsOutBinder})
            mBinders[i]->syncPopup(channel);

        api->MAPI_assignServer(this, channel);
        // Set before the EQ and dynamics slots below run, because setConnection binds their
        // controls to this number. Set later, they would be attached to the previous channel.
        mShownChannel = channel;

        // What a kind hides stays off the memory, so no reset, paste or key writes through it.
        if ((mask & (kMix | kMatrix | kStereo)) == 0)
            BalanceDial->disconnectMemAPI();
        if (input)
            eqHPF->disconnectMemAPI();
        // The cells of this section are shown for a matrix alone; for the other kinds each bound
        // object inside them is detached.
        if (mask != kMatrix)
            for (QWidget* cell : mStMonoCells)
                for (QObject* o : cell->findChildren<QObject*>())
                    if (auto* bound = dynamic_cast<TMemProxy*>(o))
                        bound->disconnectMemAPI();

        // A bound widget shows itself with its parameter: the kind has the last word.
        applySectionRules(mask);
        // The kept notifiers report changes only: the new channel's types reshape their sections.
        if (mUpperEqType && mLowerEqType && mFilterType) {
            upperEQTypeChanged(mUpperEqType->getValue());
            lowerEQTypeChanged(mLowerEqType->getValue());
            filterModeChanged(mFilterType->getValue());
        }
        syncMixPairs();
        syncMatrixPairs();
        setMixDialEnabled(mask);
        updateFaderKnob(channel, mChOnNotifier && mChOnNotifier->getValue() != 0);
        updateHAGroup(channel);

        // The size test makes sure the whole range exists before it is cut, and the flag keeps a
        // later channel change from cutting the entries that moved into its place.
        if (!mInPatchExtrasTrimmed && csInPatchPopup->items().size() > kLastInPatchExtra) {
            csInPatchPopup->removeMenuRange(kFirstInPatchExtra, kLastInPatchExtra);
            mInPatchExtrasTrimmed = true;
        }
        // The binder is held still while the list is rebuilt, so that it does not update a
        // half-made list.
        mBinders[kCsOutBinder]->blockUpdates(true);
        csOutPatchPopup->forceDynamicListRecreation(1);
        mBinders[kCsOutBinder]->blockUpdates(false);

        // The labels come first: this call replaces the whole list, and the next one writes the
        // current type's text into it and reshapes the sections.
        changeDynamics1Popuplabel(channel);
        updateDynamicsPopupLabel(channel);

        // The choice shows the channel even when the notifier reported it before the pop-up listened.
        channelSelectPopup->setRawSelection(channel);
        // Mix, stereo and mono share caption 1; an input uses 0 and a matrix 2.
        MixMatrixLabel->setValue(input ? 0 : (mask == kMatrix ? 2 : 1));
        updateLCR(channel);
        dyanmicsGRMeterState(channel);
        change_Dyna1InOutMeter();
        change_Dyna2InOutMeter();
        createChScreen();

        // Inputs and outputs have separate metering points in the setup, so the one that fits the
        // new channel is read and applied.
        if (input)
            inputMeterModeChange(api->MAPI_getIndParam(
                elem::kSetupMeterSetup, param::kSetupMeterSetup::kMeterSetupInpPoint, 0, false, nullptr));
        else
            outputMeterModeChange(api->MAPI_getIndParam(
                elem::kSetupMeterSetup, param::kSetupMeterSetup::kMeterSetupOutPoint, 0, false, nullptr));
    }
    // Both steps stand outside the block that holds the lock, so that listeners of channelRebound
    // do not run under it. By now mShownChannel is the new channel, which the cue update reads.
    handle_selChLinkChange();
    emit channelRebound(channel);
}

// Shows or hides each section by channel kind. It depends on the mask and the memory's limits and
// on no earlier call, so perform_channelChange can run it both before and after the widgets are
// bound.
void selectedChannel::applySectionRules(unsigned short mask) {
    const bool input = (mask & kInputKinds) != 0;
    phaseOnOff->setEnabled(input);
    for (QWidget* w : std::initializer_list<QWidget*>{hpfGroup, dcaGroup, csInPatchPopup, compGroup,
                                                      gateFilterGroup, phaseGroup})
        w->setVisible(input);
    DirectPopup->setVisible((mask & (kInputChannel | kStereoInput)) != 0);
    directoutGroup->setVisible(mask == kInputChannel);
    insertGroup->setVisible(mask != kStereoInput);
    insertOutInPopup->setVisible(mask == kInputChannel);
    const bool output = (mask & (kMix | kMatrix | kStereo | kMono)) != 0;
    insertOutOutPopup->setVisible(output);
    csOutPatchPopup->setVisible(output);
    // The console keeps a band's type in one bit: the filter types (2) are offered only where it holds them.
    IMemAPI* api = memapi();
    // Asks for the maximum of the band type in the mix EQ, whichever kind is shown. A maximum of 1
    // leaves just types 0 and 1, so the filter buttons are hidden, as they are without a memory.
    auto holdsFilter = [api](int param) {
        return api && api->MAPI_getIndParamMax(elem::kMixEQ, static_cast<short>(param), 0, nullptr) >= 2;
    };
    eqHPF->setVisible(!input && holdsFilter(param::kMixEQ::kEQ1Type));
    eqLPF->setVisible(holdsFilter(param::kMixEQ::kEQ4Type));
    ModeGroup->setVisible((mask & (kInputChannel | kStereoInput | kMix)) != 0);
    // Matrices show the mix section and the stereo/mono section but no matrix section; mixes,
    // stereo and mono show the matrix section and no mix section.
    mMixGroup->setVisible((mask & (kInputKinds | kMatrix)) != 0);
    mMatrixGroup->setVisible(mask != kMatrix);
    mStMonoGroup->setVisible(mask == kMatrix);
}

// Picks the knob picture from the on state first and the kind second: a channel that is off gets
// the gray knob whatever its kind.
void selectedChannel::updateFaderKnob(int channel, bool on) {
    const unsigned short mask = setMask(channel);
    QString image = QStringLiteral(":/img/k9rx_sends_fdr_knob_gray.png");
    if (on) {
        if ((mask & (kInputKinds | kMix | kMatrix)) != 0)
            image = QStringLiteral(":/img/k9rx_slch_knob_fader.png");
        else if (mask == kStereo)
            image = QStringLiteral(":/img/k9rx_slch_fdr_st_knob.png");
        else
            image = QStringLiteral(":/img/k9rx_slch_fdr_mono_knob.png");
    }
    stereoFader->setThumbImage(formImage(image));
    stereoFader->updateErasePixmap();
    stereoFader->update();
}

// The report concerns the channel the form is bound to, so the knob follows mShownChannel and not
// the notifier, which may already be ahead.
void selectedChannel::handle_chOnOffChange(int on) {
    updateFaderKnob(mShownChannel, on != 0);
}

void selectedChannel::updateHAGroup(int channel) {
    // isHidden tells whether the dial itself was hidden. isVisible would also be false while its
    // parent group is hidden, as it is after an output, and returning to an input would then pass
    // the wrong state.
    if ((setMask(channel) & kInputKinds) != 0)
        haGainEnabledChange(!HADial->isHidden());
    else
        HAGroup->hide();
}

// Groups the channel list to suit the model. The sizes sum to the list length: 48+8+16+8+3 is 83,
// and without the sixteen missing inputs 32+8+16+8+3 is 67.
void selectedChannel::createChScreen() {
    if (is48Model()) {
        channelSelectPopup->setGroupOverride(tr("48;8;16;8;3"));
        return;
    }
    // The choices are trimmed once: a second cut would take real channels.
    if (!mChoicesTrimmed && channelSelectPopup->items().size() == kChannelCount) {
        channelSelectPopup->removeMenuRange(kFirstUnused32, kLastUnused32);
        mChoicesTrimmed = true;
    }
    channelSelectPopup->setGroupOverride(tr("32;8;16;8;3"));
}

void selectedChannel::prevChannel() {
    if (!mChannelNotifier)
        return;
    const int channel = mChannelNotifier->getValue();
    // On a K9RX-32, going back from 48 lands on 31 instead of 47. A channel already inside the
    // gap, 32 to 47, leaves it the same way.
    if (channel >= kFirstUnused32 && channel <= kFirstStereoInput && !is48Model())
        mChannelNotifier->setValue(kFirstUnused32 - 1);
    else
        mChannelNotifier->decValue();
}

void selectedChannel::nextChannel() {
    if (!mChannelNotifier)
        return;
    const int channel = mChannelNotifier->getValue();
    // The counterpart of prevChannel: on a K9RX-32, 31 goes on to 48, and so does a number inside
    // the gap.
    if (channel >= kFirstUnused32 - 1 && channel <= kLastUnused32 && !is48Model())
        mChannelNotifier->setValue(kFirstStereoInput);
    else
        mChannelNotifier->incValue();
}

// Called with a pop-up whose list has just been built, to cut the choices that the model or the
// window does not offer. A pop-up not named here is left as it is.
void selectedChannel::handle_popupListsCreated(CPopup* popup) {
    if (!popup)
        return;
    const bool es = modelType() == kModel48ES;
    if (popup == DirectPopup) {
        // The higher range goes first, so that the cut of 17 to 32 below still meets the entries
        // it names.
        popup->removeMenuRange(81, 98);
        if (!es)
            popup->removeMenuRange(17, 32);
    } else if (popup == insertInPopup || popup == insertOutInPopup || popup == insertOutOutPopup) {
        // The 48ES keeps choices 49 to 56, the same values handle_patchInInsertChange shows a head
        // amp for; the other models lose them as well.
        popup->removeMenuRange(1, es ? 48 : 56);
    } else if (popup == csOutPatchPopup && !es) {
        popup->removeMenuRange(17, 32);
    } else if (popup == csInPatchPopup) {
        // A rebuilt list is whole again: it is trimmed as the first one was.
        if (popup->items().size() > kLastInPatchExtra)
            popup->removeMenuRange(kFirstInPatchExtra, kLastInPatchExtra);
        mInPatchExtrasTrimmed = true;
        if (!is48Model() && popup->items().size() > kLastUnusedPatch32)
            popup->removeMenuRange(kFirstUnusedPatch32, kLastUnusedPatch32);
    } else if (popup == channelSelectPopup) {
        // The new list has its full length again, so the flag is dropped to let createChScreen cut
        // it once more. A 48-input model needs no cut.
        mChoicesTrimmed = false;
        if (!is48Model())
            createChScreen();
    }
}

void selectedChannel::handle_patchInInsertChange(int value) {
    IMemAPI* api = memapi();
    if (!api || modelType() != kModel48ES || value < kInsertInHeadAmpFirst || value > kInsertInHeadAmpLast) {
        HAGroup_ins->hide();
        return;
    }
    // An insert fed by one of the 48ES's extra head amps shows that head amp's gain and phantom.
    const int headAmp = value - 1;
    // The head amp number becomes a two-digit hexadecimal prefix: patch value 49 is head amp 48
    // and gives 30kInputHA/kHAGain. Both addresses are set before the group is assigned to the
    // memory, so the controls are bound by the new names.
    HADial_ins->setNamedAddress(QString::asprintf("%02x", headAmp) + QStringLiteral("kInputHA/kHAGain"));
    onof48v_ins->setNamedAddress(QString::asprintf("%02x", headAmp) + QStringLiteral("kInputHA/kHAPhantom"));
    HAGroup_ins->show();
    api->MAPI_assignServer(HAGroup_ins, headAmp);
}

// Shows the cue buttons while the selected-channel link is on. The fader cue follows the link
// alone; the gate cue also needs the main view, an input channel and type 0 or 1 in its first
// section.
void selectedChannel::handle_selChLinkChange() {
    IMemAPIxtnd* x = xtnd();
    if (!x || !x->MAPI_isSelChLink(nullptr)) {
        gateCue->hide();
        faderCue->hide();
        return;
    }
    const int channel = mShownChannel;
    bool gateCueShown = false;
    if ((setMask(channel) & kInputKinds) != 0 && !isLocked()) {
        // The memory interface exists here, because xtnd returns null without it and the function
        // has then already returned.
        const int type = memapi()->MAPI_getIndParam(elem::kInputDynamics1, param::kInputDynamics1::kDynaType,
                                                    static_cast<short>(channel), false, nullptr);
        gateCueShown = type == 0 || type == 1; // gate or ducker
    }
    gateCue->setVisible(gateCueShown);
    faderCue->show();
}

// Moves a control to another address: it is detached from the old one, renamed, and assigned to
// the shown channel. Detaching comes first so that the control does not hold the old binding under
// its new name. Without a memory it just keeps the new address.
void selectedChannel::setConnection(TMemProxy* widget, const QString& namedAddress) {
    if (!widget)
        return;
    if (widget->mConnected)
        widget->disconnectMemAPI();
    widget->setNamedAddress(namedAddress);
    if (IMemAPI* api = memapi())
        api->MAPI_assignServerChannel(widget, mShownChannel < 0 ? 0 : mShownChannel);
    widget->process(nullptr, 0, 0);
    // A knob shows its text when its value moves; rebound with a new table to the same value it would
    // keep the text the old type's table made ("-18.0dB" for a make-up gain of 0.0 dB).
    if (auto* dial = dynamic_cast<CDial*>(widget))
        dial->triggerEmitValueChanged(false);
}
