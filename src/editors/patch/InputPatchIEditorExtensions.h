// The input patch page: for every input channel a grid row, for every input port a column, a lit
// cell where the channel's source is. A click patches the port to the channel (or, on the lit cell,
// removes the patch) after the question the patch preferences ask for; Clear All and the factory
// preset rewrite every channel's patch after asking. The row under the pointer is lit in the row
// header, and the grid takes the keyboard focus while the pointer is over it.
#pragma once

#include "IEditorExtensions.h"
#include "IMemAPI.h"
#include "I_Patch.h"

#include <QList>
#include <QPointer>

class CAddOnBase;
class CGrid;
class CPatchEditor;

class InputPatchIEditorExtensions : public I_Patch, public IEditorExtensions {
    Q_OBJECT
public:
    // The page's one symbol, translated by the first page that meets a memory interface.
    static IMemAPI::TSymbolQuery patch_symbols[2];

    InputPatchIEditorExtensions(CAddOnBase* addOn, QWidget* parent, const char* name,
                                Qt::WidgetAttribute attribute);
    ~InputPatchIEditorExtensions() override;

    // The page keeps no saved state: kE_NOTIMPL.
    HRESULT ppd_save(QVariant* state) override;
    HRESULT ppd_load(const QVariant* state) override;
    // Builds the grid area for the console's model and binds it; once. 0.
    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
    HRESULT EX_execute() override;
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;
    IMemAPI* memapi() const { return m_memAPI; }

    CPatchEditor* patchEditor() const { return m_patchEditor; }
    CGrid* grid() const;
    int model() const { return m_model; }
    const QList<QWidget*>& rowFrames() const { return m_rows; }
    int highlightedRow() const { return m_highlightedRow; }

public slots:
    void doClearAll();
    void doPreset();
    void onRowHeaderCreate(QWidget* row);
    void cursorMoved(int column, int row);
    void kbCursorMoved(int column, int row);
    void onVerticalPairModeChange(int pairMode);
    void confirmPatch(CGrid* grid, int column, int row, int value);
    void updateGrid(int value);
    void clearSelectedHeader();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void resolveSymbols(IMemAPI& memAPI);
    void createPatchEditor(int model);
    void bindRows();
    void colourRow(int row, bool highlighted);
    // Rows whose channel is patched to an input the model has no column for: the label marked,
    // with the patch in its tip, and a double-click on it offers to remove the patch.
    void markMissingPorts();
    int missingPortOfRow(int row) const;
    void offerToRemoveMissing(int row);
    bool validRow(int row) const;
    bool ownsActiveWindow(QWidget** active) const;

    IMemAPI* m_memAPI = nullptr;
    CAddOnBase* m_addOn = nullptr;
    CPatchEditor* m_patchEditor = nullptr;
    QList<QWidget*> m_rows;
    int m_highlightedRow = -1;
    int m_model = -1;
};
