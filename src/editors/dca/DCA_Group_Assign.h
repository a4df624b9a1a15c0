// The DCA group assign page: a grid of the eight DCA groups by the 56 input-side channels (input
// channels 1 to 48 and stereo inputs 1L to 4R) in a horizontally scrolled view, the DCA names as
// row headers on its left and a clear button per DCA on its right. The grid reads its cells from
// the console memory; the page only arranges it, names the cursor, and asks before clearing a row.
#pragma once

#include "GroupPageParts.h"

#include <QList>
#include <QWidget>

class CNameEditor;
class IMemAPI;
class QGridLayout;
class QLabel;
class QScrollArea;
class StateDisplayWidget;

class DCA_Group_Assign : public QWidget {
    Q_OBJECT
public:
    static constexpr int kInitialWidth = 709;
    static constexpr int kInitialHeight = 550;

    DCA_Group_Assign(QWidget* parent, const char* name, Qt::WidgetAttribute attribute);
    ~DCA_Group_Assign() override;

    virtual IMemAPI* memapi() const { return nullptr; }

    int highlightedRow() const { return m_highlightedRow; }
    QScrollArea* scrollView() const { return m_scrollView; }
    CCursorLabel* channelCursor() const { return inputSection.channelCursor; }
    CCursorLabel* dcaCursor() const { return inputSection.groupCursor; }
    const QList<CNameEditor*>& headers() const { return m_headers; }
    QButtonGroup* clearButtons() const { return inputSection.clearButtons; }
    // The page's one grid.
    QList<CGrid*> grids() const;
    // A pointer back on the grid lights the cursors and the name again, even on the same cell.
    void showCursorAgain(CGrid* grid, int column, int row);

    // The form's widgets: the page and the section frame around the one grid section (its row
    // layout6, row header dcag_in_group, grid frame dcag_in_grid, grid dcag_in_cGrid, clear column
    // frame11 with dcag_in_buttonGroup_Frame and dcag_in_clear1 to 8), the DCA names in the row
    // header and the header strip above the grid.
    QVBoxLayout* pageLayout = nullptr;
    QWidget* page = nullptr;
    QVBoxLayout* frameLayout = nullptr;
    CFrame* in_frame = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* in_label = nullptr;
    NSGroupGrid::Section inputSection;
    CNameEditor* dcag_in_name[NSGroupGrid::kRows] = {};
    StateDisplayWidget* dcag_in_label = nullptr;

public slots:
    void clear_Dca_InputGrid(int row);
    void setText(const QString&) {}
    void postInitialize(IMemAPI&) {}
    void kbCursorMoved(int column, int row);
    void updateDcaInputGrid(int value);
    void cursorMoved(int column, int row);
    void clearSelectedHeader();
    bool setHeaderSelected(int row, bool selected);

private:
    void buildForm();
    void init();

    QScrollArea* m_scrollView = nullptr;
    QList<CNameEditor*> m_headers;
    int m_highlightedRow = -1;
};
