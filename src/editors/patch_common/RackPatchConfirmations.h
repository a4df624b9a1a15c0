// The questions before a rack unit's patches change: what feeds a graphic equaliser's or an
// effect's inputs and where their outputs go. Inserting a unit into a channel takes two patches,
// and either may take something from another patch.
#pragma once

#include "PatchConfirmFrame.h"

namespace NSPatchCommon {

// Where a graphic equaliser's output goes (the pop-up's channel is the rack input index 0-15;
// values in the rack-destination numbering). The destination's input patch may be taken over.
class GEQPatchIConfirmUserAction : public WindowPatchConfirmation {
public:
    GEQPatchIConfirmUserAction(IMemAPI* memAPI, QWidget* parent, CSearchablePopup* popup);

    static ConfirmDecision decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs, int rackInput,
                                  int oldValue, int newValue);
};

// The same for a flexible 15-band equaliser, which goes into a channel at its insert return.
class Flex15GEQPatchInsertOutConfirmUserAction : public WindowPatchConfirmation {
public:
    Flex15GEQPatchInsertOutConfirmUserAction(IMemAPI* memAPI, QWidget* parent, CSearchablePopup* popup);

    static ConfirmDecision decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs, int rackInput,
                                  int oldValue, int newValue);
};

// What feeds a graphic equaliser's input (the pop-up is bound to the unit's rack source, channel
// the unit 0-7; values in the output-source numbering). An insert send may already feed an
// equaliser.
class GEQPatchInsInConfirmUserAction : public WindowPatchConfirmation {
public:
    GEQPatchInsInConfirmUserAction(IMemAPI* memAPI, QWidget* parent, CPopup* popup);

    static ConfirmDecision decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs, int unit, int oldValue,
                                  int newValue);
};

// The same for a flexible 15-band equaliser's input.
class Flex15GEQPatchInsertInputConfirmUserAction : public WindowPatchConfirmation {
public:
    Flex15GEQPatchInsertInputConfirmUserAction(IMemAPI* memAPI, QWidget* parent, CPopup* popup);

    static ConfirmDecision decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs, int unit, int oldValue,
                                  int newValue);
};

// What feeds an effect unit's input (the pop-up is bound to its rack source; values in the
// output-source numbering). Held by the window that makes it; the pop-up is its question's parent,
// and the question is closed by the closing object's closePatchConfirmDialog(); without one it
// stays open until answered.
class EffectInPatchConfirm : public PatchConfirmation {
public:
    EffectInPatchConfirm(IMemAPI* memAPI, CPopup* popup, QObject* closer = nullptr);

    // source: the pop-up's bound address, the unit's rack source.
    static ConfirmDecision decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs, const PopupAddress& source,
                                  int oldValue, int newValue);
};

// Where an effect output goes, several destinations at once (the pop-up's channel is the rack input
// index, 8-15 for the effect units; values in the rack-destination numbering). Held like the above;
// its question stands alone.
class MultiSelectionEffectOutPatchConfirm : public PatchConfirmation {
public:
    MultiSelectionEffectOutPatchConfirm(IMemAPI* memAPI, CSearchablePopup* popup, QObject* closer = nullptr);

    static ConfirmDecision decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs, int rackInput,
                                  int oldValue, int newValue);
};

} // namespace NSPatchCommon
