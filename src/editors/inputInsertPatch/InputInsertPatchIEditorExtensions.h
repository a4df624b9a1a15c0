// The input insert patch page: for every input channel a row in both grids. On the left a lit
// cell where an output port (omni on the stage-box model, slot outputs, rack inputs) takes the
// channel's insert out; on the right a lit cell at the input port the channel's insert in comes
// from. The rows' labels follow the console's pair mode.
#pragma once

#include "II_Patch.h"

class InputInsertPatchIEditorExtensions : public II_Patch {
    Q_OBJECT
public:
    InputInsertPatchIEditorExtensions(CAddOnBase* addOn, QWidget* parent, const char* name,
                                      Qt::WidgetAttribute attribute);

    // Builds both grids for the console's model and binds them; once. 0.
    HRESULT EX_postInitialize(IMemAPI* memAPI) override;

public slots:
    void onVerticalPairModeChange(int pairMode);
};
