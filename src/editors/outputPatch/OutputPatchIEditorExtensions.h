// The output patch page: for every bus (mixes, matrices, stereo, mono and the monitor outputs) a
// grid row, for every output port a column, a lit cell where the port's source is. A click patches
// the port to the bus (or, on the lit cell, takes its source away) after the question the patch
// preferences ask for. The monitor outputs can't feed the rack inputs.
#pragma once

#include "IMemAPI.h"
#include "O_Patch.h"

#include <QStringList>

class CGrid;
class CPatchEditor;

class OutputPatchIEditorExtensions : public O_Patch {
    Q_OBJECT
public:
    // The port groups, translated by the first page that meets a memory interface.
    static IMemAPI::TSymbolQuery patch_symbols[5];

    OutputPatchIEditorExtensions(CAddOnBase* addOn, QWidget* parent, const char* name,
                                 Qt::WidgetAttribute attribute);

    // Builds the grid area for the console's model and binds it; once. 0.
    HRESULT EX_postInitialize(IMemAPI* memAPI) override;

    CPatchEditor* patchEditor() const { return m_patchEditor; }
    CGrid* grid() const;
    // The monitor rows' names after the buses.
    const QStringList& extraChannels() const { return _extraChannels; }

public slots:
    void confirmPatch(CGrid* grid, int row, int column, int value);

private:
    CPatchEditor* m_patchEditor = nullptr;
    QStringList _extraChannels;
};
