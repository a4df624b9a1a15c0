// The insert pages (input insert, output insert): two grids side by side with one row per channel
// or bus. On the left the output ports the row's insert out is sent to, on the right the input
// port its insert in comes from. The grids scroll together and share the left grid's row header;
// each grid asks its own question before it writes.
#pragma once

#include "IMemAPI.h"
#include "PatchPageBase.h"
#include "PatchPageGeometry.h"

class CFrame;
class CGrid;
class CPatchEditor;
class QFrame;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace NS_Utilities {
class CGridLayout;
}

class InsertPatchPageBase : public PatchPageBase {
    Q_OBJECT
public:
    static constexpr int kCaptionWidth = 70;
    static constexpr int kCaptionHeight = 15;

    QVBoxLayout* vboxLayout = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    CFrame* patch_l_frame = nullptr;
    CFrame* patch_r_frame = nullptr;
    QLabel* out_label = nullptr;
    QLabel* in_label = nullptr;
    QFrame* patch_l_site = nullptr;
    QFrame* patch_r_site = nullptr;

    CPatchEditor* insertOutEditor() const { return m_outEditor; }
    CPatchEditor* insertInEditor() const { return m_inEditor; }
    CGrid* insertOutGrid() const;
    CGrid* insertInGrid() const;

    // Keeps the vertical scroll bars of the two areas at the same value.
    void gangScrollViews(QScrollArea* left, QScrollArea* right);

public slots:
    void confirmPatchInsertOutput(CGrid* grid, int row, int column, int value);
    void confirmPatchInsertInput(CGrid* grid, int row, int column, int value);
    void scroll_y(int y);
    void updateInsertInGrid(int value);

protected:
    // The form: its size, the names of the grid sites, and whether they keep a minimum size.
    struct FormSpec {
        const char* leftSiteName;
        const char* rightSiteName;
        int width;
        int height;
        bool minimumSizes;
    };
    // The page: which grids, and the stem of its picture names ("inputinsert", "outputinsert").
    struct PageSpec {
        NSPatchPages::OutGrid grid;
        bool busRows;
        const char* insertInAddress;
        const char* pictureStem;
        const char* ball;
    };

    InsertPatchPageBase(CAddOnBase* addOn, QWidget* parent, const char* name, Qt::WidgetAttribute attribute,
                        const PageLook& look, const FormSpec& form, const PageSpec& page);

    // Both editors in their sites for the model, with the left grid's row header.
    void createPatchEditor(int model, NS_Utilities::CGridLayout* rowHeader);
    // The insert-out grid's addresses, one per output port column.
    void connectInsertOutGrid();
    // One notifier per row's insert-in parameter, so that a change from anywhere repaints the
    // grid, and the columns' shift to the first input port the grid offers.
    void finishInsertInGrid(const QStringList& rowAddresses);

private:
    PageSpec m_page;
    CPatchEditor* m_outEditor = nullptr;
    CPatchEditor* m_inEditor = nullptr;
    QPointer<QScrollArea> m_leftArea;
    QPointer<QScrollArea> m_rightArea;
};
