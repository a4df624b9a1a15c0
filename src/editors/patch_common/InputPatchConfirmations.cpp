/*
 * Works out the question to put before a channel's input patch or insert return changes. Each
 * class hands its static decide to WindowPatchConfirmation. There the question text is made from
 * names looked up through the memory interface, a flag is set when one patch would replace
 * another, and decideByPrefs turns preferences, flag and text into the decision.
 */
#include "InputPatchConfirmations.h"

#include "PatchConfirmLookups.h"

namespace NSPatchCommon {

IMemAPI::TSymbolQuery InPatchIConfirmUserAction::patch_symbols[2] = {{"kPatchInInput/kPatchIn", -1, -1},
                                                                     {nullptr, 0, 0}};

InPatchIConfirmUserAction::InPatchIConfirmUserAction(IMemAPI* memAPI, QWidget* parent, CPopup* popup)
    : WindowPatchConfirmation(memAPI, parent, ConfirmBinding(popup), &decide, QuestionKind::Closable) {
    // Element -1 marks the table as not yet translated. It is static, so one translation serves
    // later confirmations too. While it is still -1, decide() takes the stored patch as 0.
    if (memAPI && patch_symbols[0].element == -1)
        memAPI->MAPI_translateSymbolicNames(patch_symbols);
}

ConfirmDecision InPatchIConfirmUserAction::decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs,
                                                  int channel, int oldValue, int newValue) {
    const QString text = changeQuestion(memAPI, patchValueName(memAPI, kChannelTable, channel),
                                        kInputPortTable, oldValue, newValue);
    // An unknown name translates to element 0, where no patch lives.
    const IMemAPI::TSymbolQuery& patch = patch_symbols[0];
    const bool readable = patch.element > 0 && channel >= 0;
    const int stored = readable ? memAPI.MAPI_getIndParam(patch.element, patch.param,
                                                          static_cast<short>(channel), false, nullptr)
                                : 0;
    // The flag rests on the stored value, not on oldValue. With 5 stored, a change to 9 sets it; a
    // change to 0, or any change with 0 stored, does not.
    return decideByPrefs(prefs, newValue != 0 && stored != 0, text);
}

InsertInIConfirmUserAction::InsertInIConfirmUserAction(IMemAPI* memAPI, QWidget* parent,
                                                       CSearchablePopup* popup)
    : WindowPatchConfirmation(memAPI, parent, ConfirmBinding(popup), &decide, QuestionKind::Plain) {}

ConfirmDecision InsertInIConfirmUserAction::decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs,
                                                   int channel, int oldValue, int newValue) {
    const QString unit = QStringLiteral("INS ") + patchValueName(memAPI, kChannelTable, channel);
    // Here oldValue itself is tested, with no read of the stored patch: 5 to 9 sets the flag, 5 to
    // 0 or 0 to 9 does not.
    return decideByPrefs(prefs, oldValue > 0 && newValue > 0,
                         changeQuestion(memAPI, unit, kInputPortTable, oldValue, newValue));
}

} // namespace NSPatchCommon
