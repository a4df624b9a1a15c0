// Asked by a selection button before it writes a choice, so that an editor can refuse a change
// (a patch that would cut a running signal, for instance) or ask the user first.
#pragma once

class QWidget;

namespace NS_Utilities {

class IConfirmUserAction {
public:
    virtual ~IConfirmUserAction() = default;
    // The widget asking and the old and new raw values (parameter values minus the parameter's
    // minimum, through the button's position table). 0 lets the write go ahead; anything else
    // refuses it.
    virtual int CUA_accept(QWidget* widget, int oldRawValue, int newRawValue) = 0;
};

} // namespace NS_Utilities
