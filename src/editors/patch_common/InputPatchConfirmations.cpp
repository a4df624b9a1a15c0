#include "InputPatchConfirmations.h"

#include "CPopup.h"
#include "CSearchablePopup.h"
#include "PatchConfirmLookups.h"

namespace NSPatchCommon {

IMemAPI::TSymbolQuery InPatchIConfirmUserAction::patch_symbols[2] = {{"kPatchInInput/kPatchIn", -1, -1},
                                                                     {nullptr, 0, 0}};

InPatchIConfirmUserAction::InPatchIConfirmUserAction(IMemAPI* memAPI, QWidget* parent, CPopup* popup)
    : QObject(parent), mPopup(popup), mMemAPI(memAPI) {
    if (memAPI && patch_symbols[0].element == -1)
        memAPI->MAPI_translateSymbolicNames(patch_symbols);
}

ConfirmDecision InPatchIConfirmUserAction::decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs,
                                                  int channel, int oldValue, int newValue) {
    const QString text = tr("Change patch?\n[%1] : %2 -> %3")
                             .arg(patchValueName(memAPI, kChannelTable, channel),
                                  patchValueName(memAPI, kInputPortTable, oldValue),
                                  patchValueName(memAPI, kInputPortTable, newValue));
    // An unknown name translates to element 0, where no patch lives.
    const IMemAPI::TSymbolQuery& patch = patch_symbols[0];
    const bool readable = patch.element > 0 && channel >= 0;
    const int stored = readable ? memAPI.MAPI_getIndParam(patch.element, patch.param,
                                                          static_cast<short>(channel), false, nullptr)
                                : 0;
    return decideByPrefs(prefs, newValue != 0 && stored != 0, text);
}

int InPatchIConfirmUserAction::CUA_accept(QWidget*, int oldValue, int newValue) {
    const int channel = mPopup ? mPopup->channel : kNoChannel;
    QWidget* window = parentWidgetOf(*this);
    return confirmPatchChange(mMemAPI,
                              [&](IMemAPI& memAPI, const PatchConfirmPrefs& prefs) {
                                  return decide(memAPI, prefs, channel, oldValue, newValue);
                              },
                              {true, window, window});
}

InsertInIConfirmUserAction::InsertInIConfirmUserAction(IMemAPI* memAPI, QWidget* parent,
                                                       CSearchablePopup* popup)
    : QObject(parent), mPopup(popup), mMemAPI(memAPI) {}

ConfirmDecision InsertInIConfirmUserAction::decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs,
                                                   int channel, int oldValue, int newValue) {
    const QString text = tr("Change patch?\n[INS %1] : %2 -> %3")
                             .arg(patchValueName(memAPI, kChannelTable, channel),
                                  patchValueName(memAPI, kInputPortTable, oldValue),
                                  patchValueName(memAPI, kInputPortTable, newValue));
    return decideByPrefs(prefs, oldValue > 0 && newValue > 0, text);
}

int InsertInIConfirmUserAction::CUA_accept(QWidget*, int oldValue, int newValue) {
    const int channel = mPopup ? mPopup->currentChannel() : kNoChannel;
    return confirmPatchChange(mMemAPI,
                              [&](IMemAPI& memAPI, const PatchConfirmPrefs& prefs) {
                                  return decide(memAPI, prefs, channel, oldValue, newValue);
                              },
                              {false, parentWidgetOf(*this), nullptr});
}

} // namespace NSPatchCommon
