// The DCA group assign page: a grid of the eight DCA groups by the 56 input-side channels (input
// channels 1 to 48 and stereo inputs 1L to 4R) in a horizontally scrolled view, the DCA names as
// row headers on its left and a clear button per DCA on its right. The grid reads its cells from
// the console memory; the page only arranges it, names the cursor, and asks before clearing a row.
#pragma once

#include <QList>
#include <QWidget>

class CCursorLabel;
class CFrame;
class CGrid;
class CNameEditor;
class COnOffButton;
class IMemAPI;
class QButtonGroup;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;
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
    CCursorLabel* channelCursor() const { return m_channelCursor; }
    CCursorLabel* dcaCursor() const { return m_dcaCursor; }
    const QList<CNameEditor*>& headers() const { return m_headers; }
    QButtonGroup* clearButtons() const { return m_clearButtons; }
    // The page's one grid.
    QList<CGrid*> grids() const;
    // A pointer back on the grid lights the cursors and the name again, even on the same cell.
    void showCursorAgain(CGrid* grid, int column, int row);

    // The form's widgets.
    QVBoxLayout* pageLayout = nullptr;
    QWidget* page = nullptr;
    QVBoxLayout* frameLayout = nullptr;
    CFrame* in_frame = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* in_label = nullptr;
    QHBoxLayout* layout6 = nullptr;
    QFrame* dcag_in_group = nullptr;
    CNameEditor* dcag_in_name[8] = {};
    QFrame* dcag_in_grid = nullptr;
    StateDisplayWidget* dcag_in_label = nullptr;
    CGrid* dcag_in_cGrid = nullptr;
    QFrame* frame11 = nullptr;
    QFrame* dcag_in_buttonGroup_Frame = nullptr;
    COnOffButton* dcag_in_clear[8] = {};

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

    QButtonGroup* m_clearButtons = nullptr;
    QScrollArea* m_scrollView = nullptr;
    CCursorLabel* m_channelCursor = nullptr;
    CCursorLabel* m_dcaCursor = nullptr;
    QList<CNameEditor*> m_headers;
    int m_highlightedRow = -1;
};
