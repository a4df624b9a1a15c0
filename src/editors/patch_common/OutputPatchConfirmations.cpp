#include "OutputPatchConfirmations.h"

#include "CSearchablePopup.h"
#include "PatchConfirmLookups.h"

#include <QWidget>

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
    return channel <= kLastMonitorChannel ? channel - (kFirstMixChannel - 1) : 0;
}

// A channel's or bus's insert send: the channels from 79, the buses from 127.
int insertSource(int channel) {
    return channel < kFirstMixChannel ? channel + kFirstInsertSource
                                      : channel - kFirstMixChannel + kFirstInsertBusSource;
}

int searchedChannel(const QPointer<CSearchablePopup>& popup) {
    return popup ? popup->currentChannel() : kNoChannel;
}

} // namespace

MultiSelectionOutPatchIConfirmUserAction::MultiSelectionOutPatchIConfirmUserAction(IMemAPI* memAPI,
                                                                                   QWidget* parent,
                                                                                   CSearchablePopup* popup)
    : QObject(parent), mPopup(popup), mMemAPI(memAPI) {}

ConfirmDecision MultiSelectionOutPatchIConfirmUserAction::decide(IMemAPI& memAPI,
                                                                 const PatchConfirmPrefs& prefs, int channel,
                                                                 int oldValue, int newValue) {
    const MultiPatchForms forms{tr("Change patch?\n[%1] : %2 %3 -> %4 %5"),
                                tr("Change patch?\n[%1] : %2 %3 -> %4 %5\n\n%6 is already patched to %7."),
                                tr("[%1 patches]")};
    MultiPatchChange change;
    change.unitName = outputChannelName(memAPI, channel);
    change.oldName = patchValueName(memAPI, kOutputPortTable, oldValue);
    change.newName = patchValueName(memAPI, kOutputPortTable, newValue);
    change.oldValue = oldValue;
    change.newValue = newValue;
    change.own = busSource(channel);
    change.count = countPortsFedBy(memAPI, {true, true, true, true}, change.own);
    change.held = outputPortSource(memAPI, newValue);
    change.heldName = patchValueName(memAPI, kOutputSourceTable, change.held);
    return decideByPrefs(prefs, multiPatchTakesOver(change), multiPatchText(forms, change));
}

int MultiSelectionOutPatchIConfirmUserAction::CUA_accept(QWidget*, int oldValue, int newValue) {
    const int channel = searchedChannel(mPopup);
    QWidget* window = parentWidgetOf(*this);
    return confirmPatchChange(mMemAPI,
                              [&](IMemAPI& memAPI, const PatchConfirmPrefs& prefs) {
                                  return decide(memAPI, prefs, channel, oldValue, newValue);
                              },
                              {true, window, window});
}

MultiSelectionDirectOutIConfirmUserAction::MultiSelectionDirectOutIConfirmUserAction(IMemAPI* memAPI,
                                                                                     QWidget* parent,
                                                                                     CSearchablePopup* popup)
    : QObject(parent), mPopup(popup), mMemAPI(memAPI) {}

ConfirmDecision MultiSelectionDirectOutIConfirmUserAction::decide(IMemAPI& memAPI,
                                                                  const PatchConfirmPrefs& prefs, int channel,
                                                                  int oldValue, int newValue) {
    const MultiPatchForms forms{
        tr("Change patch?\n[DIR %1] : %2 %3 -> %4 %5"),
        tr("Change patch?\n[DIR %1] : %2 %3 -> %4 %5\n\n%6 is already patched to %7."), tr("[%1 patches]")};
    MultiPatchChange change;
    change.unitName = patchValueName(memAPI, kChannelTable, channel);
    change.oldName = patchValueName(memAPI, kOutputPortTable, oldValue);
    change.newName = patchValueName(memAPI, kOutputPortTable, newValue);
    change.oldValue = oldValue;
    change.newValue = newValue;
    change.own = channel + kFirstDirectSource;
    change.count = countPortsFedBy(memAPI, {true, true, false, false}, change.own);
    // Direct outs reach the omni and slot ports only.
    change.held = newValue >= 1 && newValue <= kLastDirectOutPort ? outputPortSource(memAPI, newValue) : 0;
    change.heldName = patchValueName(memAPI, kOutputSourceTable, change.held);
    return decideByPrefs(prefs, multiPatchTakesOver(change), multiPatchText(forms, change));
}

int MultiSelectionDirectOutIConfirmUserAction::CUA_accept(QWidget*, int oldValue, int newValue) {
    const int channel = searchedChannel(mPopup);
    return confirmPatchChange(mMemAPI,
                              [&](IMemAPI& memAPI, const PatchConfirmPrefs& prefs) {
                                  return decide(memAPI, prefs, channel, oldValue, newValue);
                              },
                              {false, parentWidgetOf(*this), nullptr});
}

MultiSelectionInsertOutIConfirmUserAction::MultiSelectionInsertOutIConfirmUserAction(IMemAPI* memAPI,
                                                                                     QWidget* parent,
                                                                                     CSearchablePopup* popup)
    : QObject(parent), mPopup(popup), mMemAPI(memAPI) {}

ConfirmDecision MultiSelectionInsertOutIConfirmUserAction::decide(IMemAPI& memAPI,
                                                                  const PatchConfirmPrefs& prefs, int channel,
                                                                  int oldValue, int newValue) {
    const MultiPatchForms forms{
        tr("Change patch?\n[INS %1] : %2 %3 -> %4 %5"),
        tr("Change patch?\n[INS %1] : %2 %3 -> %4 %5\n\n%6 is already patched to %7."), tr("[%1 patches]")};
    MultiPatchChange change;
    change.unitName = patchValueName(memAPI, kChannelTable, channel);
    change.oldName = patchValueName(memAPI, kInputPortTable, oldValue);
    change.newName = patchValueName(memAPI, kInputPortTable, newValue);
    change.oldValue = oldValue;
    change.newValue = newValue;
    change.own = insertSource(channel);
    change.count = countPortsFedBy(memAPI, {false, true, true, false}, change.own);
    change.held = insertSendSource(memAPI, newValue);
    change.heldName = patchValueName(memAPI, kOutputSourceTable, change.held);
    return decideByPrefs(prefs, multiPatchTakesOver(change), multiPatchText(forms, change));
}

int MultiSelectionInsertOutIConfirmUserAction::CUA_accept(QWidget*, int oldValue, int newValue) {
    const int channel = searchedChannel(mPopup);
    return confirmPatchChange(mMemAPI,
                              [&](IMemAPI& memAPI, const PatchConfirmPrefs& prefs) {
                                  return decide(memAPI, prefs, channel, oldValue, newValue);
                              },
                              {false, parentWidgetOf(*this), nullptr});
}

PortOutPatchIConfirmUserAction::PortOutPatchIConfirmUserAction(IMemAPI* memAPI, QWidget* parent, int port)
    : QObject(parent), mPort(port), mMemAPI(memAPI) {}

int PortOutPatchIConfirmUserAction::outputPortValue(int model, int port) {
    if (model == kModelStageBox || port < kOmniPortsOfSmallModels)
        return port + 1;
    return port + 1 + kMissingOmniPorts;
}

ConfirmDecision PortOutPatchIConfirmUserAction::decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs,
                                                       int port, int oldValue, int newValue) {
    const int value = outputPortValue(consoleModel(memAPI), port);
    const int held = outputPortSource(memAPI, value);
    // The question names what the port holds, which may differ from what the pop-up shows.
    const QString text = tr("Change patch?\n[%1] : %2 -> %3")
                             .arg(patchValueName(memAPI, kOutputPortTable, value),
                                  patchValueName(memAPI, kOutputSourceTable, held),
                                  newValue == 0 ? QStringLiteral("NONE")
                                                : patchValueName(memAPI, kOutputSourceTable, newValue));
    const bool replaces = newValue != 0 && oldValue > 0 && outputPortSourceWithinLimit(memAPI, value);
    const bool hiddenSource = oldValue <= 0 && held != 0;
    return decideByPrefs(prefs, replaces || hiddenSource, text);
}

int PortOutPatchIConfirmUserAction::CUA_accept(QWidget*, int oldValue, int newValue) {
    const int port = mPort;
    return confirmPatchChange(mMemAPI,
                              [&](IMemAPI& memAPI, const PatchConfirmPrefs& prefs) {
                                  return decide(memAPI, prefs, port, oldValue, newValue);
                              },
                              {false, parentWidgetOf(*this), nullptr});
}

} // namespace NSPatchCommon
