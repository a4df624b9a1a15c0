// The questions before a channel's input patch or insert return changes (values in the input-port
// numbering).
#pragma once

#include "IMemAPI.h"
#include "PatchConfirmFrame.h"

namespace NSPatchCommon {

// The input patch of the channel the pop-up is bound to. Giving a patched channel another port
// breaks its patch; the question is closed by the window it belongs to.
class InPatchIConfirmUserAction : public WindowPatchConfirmation {
public:
    InPatchIConfirmUserAction(IMemAPI* memAPI, QWidget* parent, CPopup* popup);

    static ConfirmDecision decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs, int channel, int oldValue,
                                  int newValue);

    // The input patch of a channel, translated by the first confirmation made with a memory interface.
    static IMemAPI::TSymbolQuery patch_symbols[2];
};

// The insert return of the pop-up's channel. Changing a patched return to another port breaks it.
class InsertInIConfirmUserAction : public WindowPatchConfirmation {
public:
    InsertInIConfirmUserAction(IMemAPI* memAPI, QWidget* parent, CSearchablePopup* popup);

    static ConfirmDecision decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs, int channel, int oldValue,
                                  int newValue);
};

} // namespace NSPatchCommon
