// The mute group assign page: the input section (eight mute groups by the 56 input-side channels,
// in a horizontally scrolled view, with a row of mute safe switches) above the output section (the
// same groups by 16 mixes, 8 matrices and the three stereo bus channels). Each section has the
// eight mute masters on its left and a clear button per group on its right; both sections' masters
// switch the same eight parameters.
#pragma once

#include <QList>
#include <QWidget>

class CCursorLabel;
class CFrame;
class CGrid;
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
    QButtonGroup* inputClearButtons() const { return m_inputClear; }
    QButtonGroup* outputClearButtons() const { return m_outputClear; }
    CCursorLabel* inputChannelCursor() const { return m_inChannelCursor; }
    CCursorLabel* inputGroupCursor() const { return m_inGroupCursor; }
    CCursorLabel* outputChannelCursor() const { return m_outChannelCursor; }
    CCursorLabel* outputGroupCursor() const { return m_outGroupCursor; }
    // The input grid, then the output grid.
    QList<CGrid*> grids() const;
    // A pointer back on a grid whose cursors are off shows them again, even on the same cell.
    void showCursorAgain(CGrid* grid, int column, int row);

    // The form's widgets.
    QVBoxLayout* pageLayout = nullptr;
    QWidget* page = nullptr;
    QGridLayout* gridLayout = nullptr;
    CFrame* in_frame = nullptr;
    QVBoxLayout* inLayout = nullptr;
    QLabel* mutg_in_display = nullptr;
    QHBoxLayout* layout18 = nullptr;
    QFrame* mutg_in_group = nullptr;
    QFrame* mutg_in_muteBGroup_Frame = nullptr;
    COnOffButton* mutg_in_mute[8] = {};
    QFrame* mutg_in_grid = nullptr;
    StateDisplayWidget* mutg_in_label = nullptr;
    CGrid* mutg_in_cGrid = nullptr;
    QFrame* mutg_in_buttonGroup_Frame = nullptr;
    COnOffButton* mutg_in_safe[kInputSafeButtons] = {};
    QFrame* frame24 = nullptr;
    QFrame* mutg_in_clearGroup_Frame = nullptr;
    COnOffButton* mutg_in_clear[8] = {};

    CFrame* out_frame = nullptr;
    QVBoxLayout* outLayout = nullptr;
    QLabel* mutg_out_display = nullptr;
    QHBoxLayout* hboxLayout2 = nullptr;
    QFrame* mutg_out_group = nullptr;
    QFrame* mutg_out_muteBGroup_Frame = nullptr;
    COnOffButton* mutg_out_mute[8] = {};
    QFrame* mutg_out_grid = nullptr;
    QLabel* mutg_out_label = nullptr;
    CGrid* mutg_out_cGrid = nullptr;
    QFrame* mutg_out_buttonGroup_Frame = nullptr;
    COnOffButton* mutg_out_safe[kOutputColumns] = {};
    QFrame* frame25 = nullptr;
    QFrame* mutg_out_clearGroup_Frame = nullptr;
    COnOffButton* mutg_out_clear[8] = {};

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
    void buildInputSection();
    void buildOutputSection();
    void init();
    void setBackgrounds();

    QButtonGroup* m_inputSafe = nullptr;
    QButtonGroup* m_inputClear = nullptr;
    QButtonGroup* m_outputClear = nullptr;
    QScrollArea* m_inputView = nullptr;
    CCursorLabel* m_inChannelCursor = nullptr;
    CCursorLabel* m_inGroupCursor = nullptr;
    CCursorLabel* m_outChannelCursor = nullptr;
    CCursorLabel* m_outGroupCursor = nullptr;
};
