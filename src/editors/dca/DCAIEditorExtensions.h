// The DCA group assign page as an editor: it binds the grid, the header strip and the DCA names to
// the memory interface, follows every membership parameter, and disables the columns a 32-channel
// console lacks.
#pragma once

#include "DCA_Group_Assign.h"
#include "TGroupPageEditor.h"

class DCAIEditorExtensions : public TGroupPageEditor<DCA_Group_Assign> {
    Q_OBJECT
public:
    DCAIEditorExtensions(CAddOnBase* addOn, QWidget* parent, const char* name, Qt::WidgetAttribute attribute);
    ~DCAIEditorExtensions() override;

protected:
    void bindBeforeServer(IMemAPI& memAPI) override;
    int followMembership(IMemAPI& memAPI) override;
};
