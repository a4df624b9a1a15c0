// The direct out patch page: for every input channel a grid row, for every omni (and stage-box)
// output and slot output a column, a lit cell where the port takes the channel's direct out. A
// click patches it (or, on the lit cell, takes the port's source away) after the question the
// patch preferences ask for. A console model the page does not know gives an empty grid.
#pragma once

#include "D_Patch.h"
#include "IMemAPI.h"

class CGrid;
class CPatchEditor;

class DirectOutPatchIEditorExtensions : public D_Patch {
    Q_OBJECT
public:
    // The port groups, translated by the first page that meets a memory interface.
    static IMemAPI::TSymbolQuery patch_symbols[3];

    DirectOutPatchIEditorExtensions(CAddOnBase* addOn, QWidget* parent, const char* name,
                                    Qt::WidgetAttribute attribute);

    // Builds the grid area for the console's model and binds it; once. 0.
    HRESULT EX_postInitialize(IMemAPI* memAPI) override;

    CPatchEditor* patchEditor() const { return m_patchEditor; }
    CGrid* grid() const;

public slots:
    void onVerticalPairModeChange(int pairMode);
    void confirmPatch(CGrid* grid, int row, int column, int value);

private:
    void createPatchEditor(int model);

    CPatchEditor* m_patchEditor = nullptr;
};
