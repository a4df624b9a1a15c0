// The mute group assign page: the input section (eight mute groups by the 56 input-side channels,
// in a horizontally scrolled view, with a row of mute safe switches) above the output section (the
// same groups by 16 mixes, 8 matrices and the three stereo bus channels). Each section has the
// eight mute masters on its left and a clear button per group on its right; both sections' masters
// switch the same eight parameters.
#pragma once

#include "GroupPageParts.h"

#include <QList>
#include <QWidget>

class IMemAPI;
class QGridLayout;
class QLabel;
class QScrollArea;

// A section of the page: the grid section's parts and, beside them, its frame and caption
// (<prefix>_display), the mute masters in the row header (<prefix>_muteBGroup_Frame), the header
// strip above the grid (<prefix>_label) and the frame of the mute safe switches below it
// (<prefix>_buttonGroup_Frame); prefix "mutg_in" or "mutg_out".
struct MuteSection : NSGroupGrid::Section {
    CFrame* frame = nullptr;
    QVBoxLayout* layout = nullptr;
    QLabel* display = nullptr;
    QFrame* mastersFrame = nullptr;
    COnOffButton* masters[NSGroupGrid::kRows] = {};
    QWidget* label = nullptr;
    QFrame* safeFrame = nullptr;
};

class MUTE_Group_Assign : public QWidget {
    Q_OBJECT
public:
    static constexpr int kInitialWidth = 753;
    static constexpr int kInitialHeight = 550;
    static constexpr int kInputSafeButtons = 56;
    static constexpr int kOutputColumns = 27;

    MUTE_Group_Assign(QWidget* parent, const char* name, Qt::WidgetAttribute attribute);
    ~MUTE_Group_Assign() override;

    virtual IMemAPI* memapi() const { return nullptr; }

    QScrollArea* inputScrollView() const { return m_inputView; }
    QButtonGroup* inputSafeButtons() const { return m_inputSafe; }
    QButtonGroup* inputClearButtons() const { return inputSection.clearButtons; }
    QButtonGroup* outputClearButtons() const { return outputSection.clearButtons; }
    CCursorLabel* inputChannelCursor() const { return inputSection.channelCursor; }
    CCursorLabel* inputGroupCursor() const { return inputSection.groupCursor; }
    CCursorLabel* outputChannelCursor() const { return outputSection.channelCursor; }
    CCursorLabel* outputGroupCursor() const { return outputSection.groupCursor; }
    // The input grid, then the output grid.
    QList<CGrid*> grids() const;
    // A pointer back on a grid whose cursors are off shows them again, even on the same cell.
    void showCursorAgain(CGrid* grid, int column, int row);

    // The form's widgets: the page with the input section (in_frame) above the output section
    // (out_frame); the mute safe switches of each.
    QVBoxLayout* pageLayout = nullptr;
    QWidget* page = nullptr;
    QGridLayout* gridLayout = nullptr;
    MuteSection inputSection;
    MuteSection outputSection;
    COnOffButton* mutg_in_safe[kInputSafeButtons] = {};
    COnOffButton* mutg_out_safe[kOutputColumns] = {};

public slots:
    void clear_Mute_InputGrid(int row);
    void clear_Mute_OutputGrid(int row);
    void setText(const QString&) {}
    void postInitialize(IMemAPI&) {}
    void kbCursorMoved(int column, int row);
    void updateMuteOutputGrid(int value);
    void updateMuteInputGrid(int value);
    void initInputMuteSafeButtons();
    void inCursorMoved(int column, int row);
    void outCursorMoved(int column, int row);
    void clearSelectedHeaderIn();
    void clearSelectedHeaderOut();

private:
    void buildForm();
    struct SectionShape;
    // The section up to the frame of its mute safe switches, then its clear column.
    void beginSection(MuteSection& section, const SectionShape& shape);
    void endSection(MuteSection& section, const SectionShape& shape);
    void init();
    void setBackgrounds();

    QButtonGroup* m_inputSafe = nullptr;
    QScrollArea* m_inputView = nullptr;
};
