// The mute group assign page as an editor: it binds both grids, the header strip, the masters and
// the mute safe switches, follows every membership parameter, and disables the input channels a
// 32-channel console lacks.
#pragma once

#include "MUTE_Group_Assign.h"
#include "TGroupPageEditor.h"

class MuteIEditorExtensions : public TGroupPageEditor<MUTE_Group_Assign> {
    Q_OBJECT
public:
    MuteIEditorExtensions(CAddOnBase* addOn, QWidget* parent, const char* name,
                          Qt::WidgetAttribute attribute);
    ~MuteIEditorExtensions() override;

protected:
    int followMembership(IMemAPI& memAPI) override;
    void disableOn32() override;
};
