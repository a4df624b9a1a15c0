// The side controls of the Effect Editor: the rack patch pop-ups with the names of what they
// connect, tap tempo, the freeze triggers and progress, the TONE9 flat button, the HALO-7 room
// size refresh of knob 1 and the cue button that shows while the selected channel is linked.
#include "CDial.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "CSearchablePopup.h"
#include "CValueRangeProxy.h"
#include "EFFECT.h"
#include "EffectFreezeTrigger.h"
#include "IMemAPI.h"
#include "MemIds.h"
#include "RackPatchConfirmations.h"
#include "StdIMemAPI.h"
#include "TNameObserver.h"

#include <QProgressBar>

namespace {

constexpr int kNameWords = 2; // eight characters
constexpr int kFreezeProgressMaximum = 131071;
// The longest gap that still counts as a tempo: 60000 / 2999 gives 20 beats per minute after
// truncation.
constexpr int kMaxTapMs = 2999;

// Rack sources (input pop-ups) that name a channel, and how far they are from its number.
constexpr int kLastOutputSource = 27;   // MIX1 .. MONO(C)
constexpr int kFirstInsertSource = 79;  // INS CH1
constexpr int kLastChannelInsert = 126; // INS CH48
constexpr int kLastInsertSource = 153;  // INS M(C)
constexpr int kFirstCascadeSource = 154;
// Rack destinations (output pop-ups).
constexpr int kLastInputDestination = 56;   // STIN4R
constexpr int kLastChannelInsertDest = 104; // INS CH48
constexpr int kLastDestination = 131;       // INS M(C)

// The selected-channel numbering of the names: inputs and stereo inputs, mixes, matrices, stereo.
constexpr int kLastInputName = 55;
constexpr int kLastMixName = 71;
constexpr int kLastMatrixName = 79;
constexpr int kLastStereoName = 82;
constexpr int kFirstMixName = 56;
constexpr int kFirstMatrixName = 72;
constexpr int kFirstStereoName = 80;

const QColor kPatchOrange(255, 150, 0);
const QColor kPatchBlue(165, 207, 211);
const QColor kPatchWhite(255, 255, 255);

// Turns a raw rack source into the name numbering, or -1 when it names no channel. Outputs 1 to 27
// become 56 to 82, channel inserts 79 to 126 become 0 to 47, and output inserts 127 to 153 become
// 56 to 82 again. So MIX1 and its insert show the same name. Zero, 28 to 78 and everything from
// 154 up give -1.
int sourceChannel(int value) {
    if (value >= 1 && value <= kLastOutputSource)
        return value + 55;
    if (value >= kFirstInsertSource && value <= kLastChannelInsert)
        return value - 79;
    if (value > kLastChannelInsert && value <= kLastInsertSource)
        return value - 71;
    return -1;
}

// The same for destinations, whose table has another order: inputs 1 to 56 become 0 to 55, channel
// inserts 57 to 104 become 0 to 47, and output inserts 105 to 131 become 56 to 82.
int destinationChannel(int value) {
    if (value >= 1 && value <= kLastInputDestination)
        return value - 1;
    if (value > kLastInputDestination && value <= kLastChannelInsertDest)
        return value - 57;
    if (value > kLastChannelInsertDest && value <= kLastDestination)
        return value - 49;
    return -1;
}

void textColour(CPopup* popup, const QColor& colour) {
    if (!popup)
        return;
    QPalette p = popup->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::ButtonText, colour);
    popup->setPalette(p);
    popup->setButtonTextColor(colour);
}

} // namespace

// ---- Patches and names -----------------------------------------------------------------------------

void EFFECT::setupPatchControls(IMemAPIxtnd& api) {
    m_inConfirm[0] = new NSPatchCommon::EffectInPatchConfirm(&api, m_ui.leftInputChMenu, this);
    m_inConfirm[1] = new NSPatchCommon::EffectInPatchConfirm(&api, m_ui.rightInputChMenu, this);
    m_ui.leftInputChMenu->setUserConfirmAction(m_inConfirm[0]);
    m_ui.rightInputChMenu->setUserConfirmAction(m_inConfirm[1]);
    m_outConfirm[0] = new NSPatchCommon::MultiSelectionEffectOutPatchConfirm(&api, m_leftOutputSearch, this);
    m_outConfirm[1] = new NSPatchCommon::MultiSelectionEffectOutPatchConfirm(&api, m_rightOutputSearch, this);
    m_ui.leftOutputChMenu->setUserConfirmAction(m_outConfirm[0]);
    m_ui.rightOutputChMenu->setUserConfirmAction(m_outConfirm[1]);
    m_ui.leftOutputChMenu->setExtSelectionsEnabled(true);
    m_ui.rightOutputChMenu->setExtSelectionsEnabled(true);

    // Sets the names before any selection arrives. For the inputs, 0 maps to -1 and hides the
    // name; the output handlers ignore the argument and read their pop-up.
    handle_in1Change(0);
    handle_in2Change(0);
    handle_in3Change(0);
    handle_in4Change(0);
    connect(m_ui.leftInputChMenu, &CPopup::rawSelectionChanged, this, &EFFECT::handle_in1Change);
    connect(m_ui.rightInputChMenu, &CPopup::rawSelectionChanged, this, &EFFECT::handle_in2Change);
    connect(m_ui.leftOutputChMenu, &CPopup::rawSelectionChanged, this, &EFFECT::handle_in3Change);
    connect(m_ui.rightOutputChMenu, &CPopup::rawSelectionChanged, this, &EFFECT::handle_in4Change);

    m_rightOutputSearch->connectMemAPI(&api);
    m_leftOutputSearch->connectMemAPI(&api);

    // The group sizes must add up to the entries trimPatchPopups leaves on these models. Sources:
    // 0 to 27, 79 to 110 and 127 to 153 make 87, the sum of the input string. Destinations: 132
    // entries less two ranges of 16 make 100, the sum of the output string. Change the ranges and
    // the strings together.
    if (!api.MAPI_is48Model(nullptr)) {
        m_ui.leftInputChMenu->setGroupOverride(QStringLiteral("1;16;8;3;32;16;8;3"));
        m_ui.rightInputChMenu->setGroupOverride(QStringLiteral("1;16;8;3;32;16;8;3"));
        m_ui.leftOutputChMenu->setGroupOverride(QStringLiteral("1;32;8;32;16;8;3"));
        m_ui.rightOutputChMenu->setGroupOverride(QStringLiteral("1;32;8;32;16;8;3"));
    }
    api.MAPI_signalSlot(SIGNAL(selChLinkChanged()), this, SLOT(handle_selChLinkChange()), true);
}

void EFFECT::trimPatchPopups(IMemAPIxtnd& api, int unit) {
    const bool model48 = api.MAPI_is48Model(nullptr);
    // From the full table each time, the highest range first, so that the lower ones keep their
    // places; the bound value is shown again afterwards, never written.
    for (CPopup* p : {m_ui.leftInputChMenu, m_ui.rightInputChMenu}) {
        p->setTableId(NSEffectForm::kRackSourceTable);
        p->createDynamicStringList();
        p->removeMenuRange(kFirstCascadeSource, 182);
        if (!model48)
            p->removeMenuRange(111, kLastChannelInsert);
        // This gap between the outputs and the first insert has no channel name; sourceChannel
        // answers -1 for it.
        p->removeMenuRange(28, 78);
    }
    for (CPopup* p : {m_ui.leftOutputChMenu, m_ui.rightOutputChMenu}) {
        p->setTableId(NSEffectForm::kRackDestinationTable);
        p->createDynamicStringList();
        if (!model48) {
            // Takes out the inserts of channels 33 to 48 (57 + 32 = 89), then the direct inputs of
            // the same channels.
            p->removeMenuRange(89, kLastChannelInsertDest);
            p->removeMenuRange(33, 48);
        }
    }
    // Each unit owns two neighbouring channels, left then right: unit 0 has 8 and 9, unit 3 has 14
    // and 15.
    const int left = 2 * (unit + 4);
    m_leftOutputSearch->setChannel(left);
    m_rightOutputSearch->setChannel(left + 1);
    m_leftOutputSearch->syncPopup(left);
    m_rightOutputSearch->syncPopup(left + 1);
    // The names come last, after the tables are rebuilt and the output pop-ups synced, because
    // these handlers read the pop-ups' selections.
    handle_in1Change(m_ui.leftInputChMenu->currentRawSelection());
    handle_in2Change(m_ui.rightInputChMenu->currentRawSelection());
    handle_in3Change(0);
    handle_in4Change(0);
}

void EFFECT::setupNameEdit() {
    if (!memapi())
        return;
    CNameEditor* editors[4] = {m_ui.inputLName, m_ui.inputRName, m_ui.outputLName, m_ui.outputRName};
    for (int i = 0; i < 4; ++i) {
        // Deleting first lets this run again without two observers on one editor. The array index
        // is the one pointNameAt takes as its first argument.
        delete m_nameObservers[i];
        m_nameObservers[i] = TNameObserver::CreateAndConnect(editors[i], QString(), true, kNameWords, false);
    }
}

// Shows the name of a channel in one of the four editors, or hides the editor when there is no
// channel, observer or memory interface. The channel is split into a name module and an index
// local to it: 75 is matrix index 3, 82 is stereo index 2.
void EFFECT::pointNameAt(int which, int channel) {
    CNameEditor* editors[4] = {m_ui.inputLName, m_ui.inputRName, m_ui.outputLName, m_ui.outputRName};
    IMemAPI* api = memapi();
    TNameObserver* observer = m_nameObservers[which];
    if (!api || !observer || channel < 0 || channel > kLastStereoName) {
        editors[which]->hide();
        return;
    }
    const char* address = "kNameInputChannel/kNameShort1";
    int local = channel;
    // Tested from the highest range down, so each branch needs only its lower bound.
    if (channel > kLastMatrixName) {
        address = "kNameStereoOutModule/kNameShort1";
        local = channel - kFirstStereoName;
    } else if (channel > kLastMixName) {
        address = "kNameMatrixModule/kNameShort1";
        local = channel - kFirstMatrixName;
    } else if (channel > kLastInputName) {
        address = "kNameMixModule/kNameShort1";
        local = channel - kFirstMixName;
    }
    // The address starts with the local index as two upper-case hex digits: channel 47 gives
    // "2FkNameInputChannel/kNameShort1". Only the digits are upper-cased, not the address text
    // behind them.
    observer->setNamedAddress(QStringLiteral("%1").arg(local, 2, 16, QLatin1Char('0')).toUpper() +
                              QString::fromLatin1(address));
    api->MAPI_assignServerChannel(observer, local);
    editors[which]->show();
}

void EFFECT::handle_in1Change(int value) {
    if (memapi())
        pointNameAt(0, sourceChannel(value));
}

void EFFECT::handle_in2Change(int value) {
    if (memapi())
        pointNameAt(1, sourceChannel(value));
}

// The argument is ignored: the output pop-ups have extended selections enabled, so the name
// follows the pop-up's minimum raw selection, not the value that changed.
void EFFECT::handle_in3Change(int) {
    if (memapi())
        pointNameAt(2, destinationChannel(m_ui.leftOutputChMenu->minRawSelection()));
}

void EFFECT::handle_in4Change(int) {
    if (memapi())
        pointNameAt(3, destinationChannel(m_ui.rightOutputChMenu->minRawSelection()));
}

// Orange marks outputs and their inserts, white the cascade sources from 154 up, and blue the
// rest, including no patch: 100 is blue, 130 orange. The order matters, as the blue test alone
// would also take the orange ranges.
void EFFECT::setInLabelColor(int, CPopup* popup) {
    if (!popup)
        return;
    const int v = popup->currentRawSelection();
    if ((v >= 1 && v <= kLastOutputSource) || (v > kLastChannelInsert && v <= kLastInsertSource))
        textColour(popup, kPatchOrange);
    else if (v < kFirstCascadeSource)
        textColour(popup, kPatchBlue);
    else
        textColour(popup, kPatchWhite);
}

// Destinations up to the last channel insert, 104, are blue and the output inserts from 105 are
// orange; no patch is blue as well.
void EFFECT::setOutLabelColor(int, CPopup* popup) {
    if (popup)
        textColour(popup, popup->currentRawSelection() <= kLastChannelInsertDest ? kPatchBlue : kPatchOrange);
}

// ---- Tap tempo -------------------------------------------------------------------------------------

void EFFECT::set(float intervalMs) {
    // Keeps a sliding window: at the limit of three the oldest interval goes, so the mean follows
    // a changing tempo.
    if (m_tapHistory.size() >= m_tapLimit)
        m_tapHistory.removeFirst();
    m_tapHistory.append(intervalMs);
}

void EFFECT::clear() {
    m_tapHistory.clear();
}

// Answers beats per minute from the mean interval, truncated: intervals of 440 and 460 ms have a
// mean of 450 and give 133. An empty history answers 0, which also avoids dividing by zero.
int EFFECT::elapsedMs() {
    if (m_tapHistory.isEmpty())
        return 0;
    float sum = 0.0f;
    for (float t : qAsConst(m_tapHistory))
        sum += t;
    const float mean = sum / static_cast<float>(m_tapHistory.size());
    return static_cast<int>(1000.0 / static_cast<double>(mean) * 60.0);
}

void EFFECT::tapTime() {
    // Without a clock the time stays 0, so every tap looks like a first one and no tempo is sent.
    const qint64 now = m_tapClock ? m_tapClock() : 0;
    const qint64 t = m_lastTap ? now - *m_lastTap : 0;
    // Stored before the interval is judged, so a tap that comes too late still starts the next
    // series.
    m_lastTap = now;
    // A first tap has interval 0 and lands here too. Rejected intervals empty the history, so that
    // a pause never mixes into a new tempo; the lower bound keeps the mean above zero.
    if (t < 1 || t > kMaxTapMs) {
        clear();
        return;
    }
    set(static_cast<float>(t));
    // Sent from the second tap of a series on: taps at 1000 and 1500 ms give 120.
    emit elapsedBPM(elapsedMs());
}

// ---- Freeze ------------------------------------------------------------------------------------------

void EFFECT::sendFreezeTrigger(const char* what, bool press) {
    IMemAPI* api = memapi();
    IMemAPIxtnd* x = xtnd();
    if (!api || !x || !m_follower)
        return;
    // The unset follower holds no unit: nothing may leave for it.
    const int u = m_follower->getValue();
    if (!unitValid(u))
        return;
    // The message carries a device number, which is read only from a StdIMemAPI; another
    // implementation sends 0.
    const auto* std = dynamic_cast<const StdIMemAPI*>(api);
    const NSEffectFreeze::Trigger message =
        NSEffectFreeze::buildTrigger(std ? std->deviceNumber() : 0, what, u, press);
    x->MAPI_writeMIDI(message.data(), static_cast<int>(message.size()));
}

void EFFECT::FreezeRecEvent() {
    sendFreezeTrigger(NSEffectFreeze::kRecord, true);
}

void EFFECT::FreezePlayPressEvent() {
    sendFreezeTrigger(NSEffectFreeze::kPlay, true);
}

void EFFECT::FreezePlayReleaseEvent() {
    sendFreezeTrigger(NSEffectFreeze::kPlay, false);
}

void EFFECT::handle_FrzPrgBarChanged(int value) {
    // The maximum must come first: QProgressBar ignores a value outside its range. A value of
    // 65536 then shows as about half.
    m_ui.FrzprogressBar->setMaximum(kFreezeProgressMaximum);
    m_ui.FrzprogressBar->setValue(value);
}

// ---- TONE9 flat, HALO-7 room size, cue ----------------------------------------------------------------

void EFFECT::handle_TONE9doFlat() {
    IMemAPI* api = memapi();
    if (!api || !xtnd() || !m_follower)
        return;
    const int u = m_follower->getValue();
    // The button acts only while the unit really holds this type; on another type the same
    // parameter numbers would be overwritten.
    if (!unitValid(u) || typeCode(*api, u) != kTone9Code)
        return;
    // Read once, so that every write below goes out with the same flags.
    const unsigned flags = static_cast<unsigned>(api->MAPI_dirtyAllFlags(nullptr));
    const short unitChannel = static_cast<short>(u);
    // Parameters are counted from 1, so 1 maps to kEffectParam1 itself.
    auto parameter = [](int n) { return static_cast<short>(param::kEffect::kEffectParam1 + n - 1); };
    auto read = [&](int n) {
        return api->MAPI_getIndParam(elem::kEffect, parameter(n), unitChannel, false, nullptr);
    };
    auto write = [&](int n, int value) {
        api->MAPI_setIndParam(elem::kEffect, parameter(n), unitChannel, value, flags,
                              IMemAPI::ePostToConsole);
    };
    // Parameters 4 and 24 are cleared only when 1 and 21 hold 0 or 1; with a higher value they
    // stay as they are.
    if (read(1) <= 1)
        write(4, 0);
    if (read(21) <= 1)
        write(24, 0);
    // Every fourth parameter from 3 to 23 returns to the default the memory interface gives for
    // this unit, not to a fixed number.
    for (int n : {3, 7, 11, 15, 19, 23})
        write(n, api->MAPI_getIndParamDefault(elem::kEffect, parameter(n), unitChannel, false, nullptr));
}

void EFFECT::handle_Halo7RoomSizeChanged(int) {
    // The new room size is not used here; the knob is only made to process again, and before it
    // exists nothing happens.
    if (m_knob1)
        m_knob1->process(nullptr, 0, 0);
}

void EFFECT::handle_selChLinkChange() {
    if (!memapi())
        return;
    IMemAPIxtnd* x = xtnd();
    // Without the extended interface the link state is unknown and the button is hidden.
    m_ui.cue->setVisible(x && x->MAPI_isSelChLink(nullptr));
}
