// The questions before the output side of a patch changes: the ports a bus, a direct out or an
// insert send feeds (several at once, so the questions count them) and the source of one output
// port. Giving a port to a channel takes it from the source that fed it before.
#pragma once

#include "PatchConfirmFrame.h"

namespace NSPatchCommon {

// The output ports of a bus (output-patch channel numbering; values in the output-port numbering).
class MultiSelectionOutPatchIConfirmUserAction : public WindowPatchConfirmation {
public:
    MultiSelectionOutPatchIConfirmUserAction(IMemAPI* memAPI, QWidget* parent, CSearchablePopup* popup);

    static ConfirmDecision decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs, int channel, int oldValue,
                                  int newValue);
};

// The direct-out ports of an input channel (values in the output-port numbering).
class MultiSelectionDirectOutIConfirmUserAction : public WindowPatchConfirmation {
public:
    MultiSelectionDirectOutIConfirmUserAction(IMemAPI* memAPI, QWidget* parent, CSearchablePopup* popup);

    static ConfirmDecision decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs, int channel, int oldValue,
                                  int newValue);
};

// The insert-send ports of a channel or bus (values in the input-port numbering).
class MultiSelectionInsertOutIConfirmUserAction : public WindowPatchConfirmation {
public:
    MultiSelectionInsertOutIConfirmUserAction(IMemAPI* memAPI, QWidget* parent, CSearchablePopup* popup);

    static ConfirmDecision decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs, int channel, int oldValue,
                                  int newValue);
};

// The source of one output port (values in the output-source numbering).
class PortOutPatchIConfirmUserAction : public WindowPatchConfirmation {
public:
    // port counts the ports that exist on the console model from 0.
    PortOutPatchIConfirmUserAction(IMemAPI* memAPI, QWidget* parent, int port);

    static ConfirmDecision decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs, int port, int oldValue,
                                  int newValue);
    // The output-port value of port on model: the 48-channel models skip the 16 omni ports they lack.
    static int outputPortValue(int model, int port);
};

} // namespace NSPatchCommon
