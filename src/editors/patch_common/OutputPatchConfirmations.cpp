/*
 * Works out, before an output patch is changed, whether the user must be asked and with what text.
 * Each class hands its static decide to WindowPatchConfirmation, which calls it with a channel and
 * the old and new values. The three multi-selection classes turn that channel into a number of the
 * common output-source numbering, count the ports this source feeds, look up what holds the newly
 * chosen port and leave the verdict to decideMultiPatch. The single-port class starts from the
 * port instead and builds its own question. No state is kept between calls.
 */
#include "OutputPatchConfirmations.h"

#include "PatchConfirmLookups.h"

namespace NSPatchCommon {

namespace {

constexpr int kFirstMixChannel = 56;
constexpr int kLastMonitorChannel = 85;
constexpr int kFirstDirectSource = 31;
constexpr int kFirstInsertBusSource = 127;
constexpr int kLastDirectOutPort = 80;
// The port numbers of the 48-channel models skip the stage-box model's last 16 omni ports.
constexpr int kMissingOmniPorts = kOmniPortCount - kOmniPortsOfSmallModels;

// A bus's own source: mixes 1-16, matrices 17-24, stereo, mono and the monitor 25-30.
int busSource(int channel) {
    // Channel 56 gives 56 - 55 = 1 and channel 85 gives 30; anything above has no source of its
    // own and gives 0. Callers must pass 56 or more, as lower channels would come out as zero or
    // negative.
    return channel <= kLastMonitorChannel ? channel - (kFirstMixChannel - 1) : 0;
}

// A channel's or bus's insert send: the channels from 79, the buses from 127.
int insertSource(int channel) {
    // Channel 0 gives 79 and channel 47 gives 126, so the buses follow on directly: channel 56
    // gives 127 and channel 57 gives 128.
    return channel < kFirstMixChannel ? channel + kFirstInsertSource
                                      : channel - kFirstMixChannel + kFirstInsertBusSource;
}

} // namespace

// Closable makes the window the closer of the box too, so the window must offer the signal
// closePatchConfirmDialog(). The other classes here ask a Plain question, which has no closer.
MultiSelectionOutPatchIConfirmUserAction::MultiSelectionOutPatchIConfirmUserAction(IMemAPI* memAPI,
                                                                                   QWidget* parent,
                                                                                   CSearchablePopup* popup)
    : WindowPatchConfirmation(memAPI, parent, ConfirmBinding(popup), &decide, QuestionKind::Closable) {}

ConfirmDecision MultiSelectionOutPatchIConfirmUserAction::decide(IMemAPI& memAPI,
                                                                 const PatchConfirmPrefs& prefs, int channel,
                                                                 int oldValue, int newValue) {
    const int own = busSource(channel);
    // The braces fill MultiPatchSide by position, so the order of these values must follow the
    // order of its members.
    const MultiPatchSide side{outputChannelName(memAPI, channel),
                              kOutputPortTable,
                              kOutputSourceTable,
                              own,
                              countPortsFedBy(memAPI, {true, true, true, true}, own),
                              outputPortSource(memAPI, newValue),
                              false};
    return decideMultiPatch(memAPI, prefs, side, oldValue, newValue);
}

MultiSelectionDirectOutIConfirmUserAction::MultiSelectionDirectOutIConfirmUserAction(IMemAPI* memAPI,
                                                                                     QWidget* parent,
                                                                                     CSearchablePopup* popup)
    : WindowPatchConfirmation(memAPI, parent, ConfirmBinding(popup), &decide, QuestionKind::Plain) {}

ConfirmDecision MultiSelectionDirectOutIConfirmUserAction::decide(IMemAPI& memAPI,
                                                                  const PatchConfirmPrefs& prefs, int channel,
                                                                  int oldValue, int newValue) {
    // Channel 0 is source 31 and channel 47 is source 78, just below the insert sends that start
    // at 79.
    const int own = channel + kFirstDirectSource;
    // Direct outs reach the omni and slot ports only.
    const bool reachable = newValue >= 1 && newValue <= kLastDirectOutPort;
    // The count takes in two port groups where the bus question takes in four, to match what a
    // direct out can feed. A new value outside 1 to 80, such as 0 for no port, skips the lookup
    // and counts as held by nobody.
    const MultiPatchSide side{QStringLiteral("DIR ") + patchValueName(memAPI, kChannelTable, channel),
                              kOutputPortTable,
                              kOutputSourceTable,
                              own,
                              countPortsFedBy(memAPI, {true, true, false, false}, own),
                              reachable ? outputPortSource(memAPI, newValue) : 0,
                              false};
    return decideMultiPatch(memAPI, prefs, side, oldValue, newValue);
}

MultiSelectionInsertOutIConfirmUserAction::MultiSelectionInsertOutIConfirmUserAction(IMemAPI* memAPI,
                                                                                     QWidget* parent,
                                                                                     CSearchablePopup* popup)
    : WindowPatchConfirmation(memAPI, parent, ConfirmBinding(popup), &decide, QuestionKind::Plain) {}

ConfirmDecision MultiSelectionInsertOutIConfirmUserAction::decide(IMemAPI& memAPI,
                                                                  const PatchConfirmPrefs& prefs, int channel,
                                                                  int oldValue, int newValue) {
    const int own = insertSource(channel);
    // An insert send picks from the input-port numbering, so both the port names and the lookup of
    // the present holder (insertSendSource) differ from the bus and direct-out cases. The source
    // itself still comes from the output-source numbering.
    const MultiPatchSide side{QStringLiteral("INS ") + patchValueName(memAPI, kChannelTable, channel),
                              kInputPortTable,
                              kOutputSourceTable,
                              own,
                              countPortsFedBy(memAPI, {false, true, true, false}, own),
                              insertSendSource(memAPI, newValue),
                              false};
    return decideMultiPatch(memAPI, prefs, side, oldValue, newValue);
}

PortOutPatchIConfirmUserAction::PortOutPatchIConfirmUserAction(IMemAPI* memAPI, QWidget* parent, int port)
    : WindowPatchConfirmation(memAPI, parent, ConfirmBinding::fixedChannel(port), &decide,
                              QuestionKind::Plain) {}

int PortOutPatchIConfirmUserAction::outputPortValue(int model, int port) {
    if (model == kModelStageBox || port < kOmniPortsOfSmallModels)
        return port + 1;
    // The first port past the ones all models share jumps by 17 instead of 1: port 0 has value 1
    // on each model, but port kOmniPortsOfSmallModels has that number plus 17 on a 48-channel
    // model.
    return port + 1 + kMissingOmniPorts;
}

ConfirmDecision PortOutPatchIConfirmUserAction::decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs,
                                                       int port, int oldValue, int newValue) {
    const int value = outputPortValue(consoleModel(memAPI), port);
    // Read from the console rather than taken from oldValue, because the two can disagree; the
    // checks below use both.
    const int held = outputPortSource(memAPI, value);
    // The question names what the port holds, which may differ from what the pop-up shows.
    const QString text = changeQuestion(
        patchValueName(memAPI, kOutputPortTable, value), patchValueName(memAPI, kOutputSourceTable, held),
        newValue == 0 ? QStringLiteral("NONE") : patchValueName(memAPI, kOutputSourceTable, newValue));
    // Clearing a port (newValue 0) does not count as replacing its source, so with a shown old
    // source it is asked about only when the user wants a question for each change.
    const bool replaces = newValue != 0 && oldValue > 0 && outputPortSourceWithinLimit(memAPI, value);
    // The pop-up shows no source although the port has one. The user could not know that a patch
    // is about to be lost, so this counts as breaking one, even when the new value is 0.
    const bool hiddenSource = oldValue <= 0 && held != 0;
    return decideByPrefs(prefs, replaces || hiddenSource, text);
}

} // namespace NSPatchCommon
