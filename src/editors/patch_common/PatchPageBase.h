// What the grid pages of the Patch Editor share (output patch, input and output insert, direct
// out): the editor extensions of an embedded page that keeps no saved data, the list of row
// headers with the highlight that follows the grid cursor, the keyboard cursor kept in view, the
// keyboard focus that follows the pointer onto a grid, and the question before a cell writes.
//
// A question box runs its own event loop inside the grid's handler: the page, the grid or the
// destination may change meanwhile. The answer is applied only to a page and grid still there, and
// a destination whose value moved while the box was open is left alone.
#pragma once

#include "IEditorExtensions.h"
#include "IMemAPI.h"
#include "PatchConfirmFrame.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

class CAddOnBase;
class CGrid;
class CPatchEditor;
class QScrollArea;

class PatchPageBase : public QWidget, public IEditorExtensions {
    Q_OBJECT
public:
    // The colours of a page's row headers and grid cursor.
    struct PageLook {
        QColor labelText;
        QColor selected;
        QColor cursorLine;
        // Rows from this one on (counted from 0) show white labels; -1 for none.
        int whiteLabelsFrom = -1;
    };
    static const PageLook kBusLook;
    static const PageLook kOutputPatchLook;
    static const PageLook kChannelLook;
    static const QColor kLabelBackground;
    static const QColor kGridLines;
    static constexpr int kCursorThickness = 13;

    ~PatchPageBase() override;

    // The page keeps no saved state: kE_NOTIMPL.
    HRESULT ppd_save(QVariant* state) override;
    HRESULT ppd_load(const QVariant* state) override;
    HRESULT EX_execute() override;
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;
    IMemAPI* memapi() const { return m_memAPI; }

    int model() const { return m_model; }
    const QList<QWidget*>& rowFrames() const { return m_rows; }
    int highlightedRow() const { return m_highlightedRow; }

public slots:
    void onRowHeaderCreate(QWidget* row);
    void cursorMoved(int column, int row);
    void kbCursorMoved(int column, int row);
    void clearSelectedHeader();

protected:
    PatchPageBase(CAddOnBase* addOn, QWidget* parent, const char* name, Qt::WidgetAttribute attribute,
                  const PageLook& look);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Keeps a new interface and reads the model; false for a null interface or the one kept.
    bool takeInterface(IMemAPI* memAPI);
    // The settings every page gives its grids, the page as the grid's event filter, the cursor and
    // highlight connections; the first grid adopted is the one keyboard-cursor calls without a
    // sending grid scroll.
    void adoptGrid(CPatchEditor* editor);
    // Narrows the font of every row label whose text would not fit it ("MATRIX1" at the grid's
    // enlarged size), and of the name editors, so that a full name fits without widening the
    // editor over the label.
    void fitRowLabels();
    // The preferences, or false without a memory interface or preferences object.
    bool readPrefs(NSPatchCommon::PatchConfirmPrefs* prefs) const;
    // Asks when the decision says so, and cancels the grid's change unless the answer is Yes and
    // the destination (the grid's value of index) still holds what it held before the question.
    void settleChange(CGrid* grid, const NSPatchCommon::ConfirmDecision& decision, int destinationIndex);

    IMemAPI* m_memAPI = nullptr;
    CAddOnBase* m_addOn = nullptr;
    int m_model = -1;

private:
    void colourRow(int row, bool highlighted);
    bool validRow(int row) const;
    bool ownsActiveWindow(QWidget** active) const;
    int gridIndex(const QObject* grid) const;

    PageLook m_look;
    QList<QWidget*> m_rows;
    int m_highlightedRow = -1;
    QList<QPointer<CGrid>> m_grids;
    QList<QPointer<QScrollArea>> m_areas;
};
