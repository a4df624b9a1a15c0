// The output insert patch page: for every bus (mixes, matrices, stereo L, R and mono) a row in
// both grids. On the left a lit cell where an output port takes the bus's insert out; on the right
// a lit cell at the input port the bus's insert in comes from.
#pragma once

#include "OI_Patch.h"

class OutputInsertPatchIEditorExtensions : public OI_Patch {
    Q_OBJECT
public:
    OutputInsertPatchIEditorExtensions(CAddOnBase* addOn, QWidget* parent, const char* name,
                                       Qt::WidgetAttribute attribute);

    // Builds both grids for the console's model and binds them; once. 0.
    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
};
