// The widgets of the Master window and their places: the channel, synchronisation, scene and
// overview areas stacked in that order, and the sends-on-fader key below them.
#pragma once

#include <QRect>

class CLabelDisplay;
class CNameEditor;
class COnOffButton;
class CPopup;
class QFrame;
class QLabel;
class QWidget;
class StateDisplayWidget;

class MasterEditorForm {
public:
    static constexpr int kWidth = 140;
    static constexpr int kHeight = 450;

    void setupUi(QWidget* window);

    // channel
    QFrame* chselFrame = nullptr;
    COnOffButton* ch_prev_btn = nullptr;
    COnOffButton* ch_next_btn = nullptr;
    CPopup* ch_icon_popup = nullptr;
    QLabel* NameEditLabel = nullptr;
    CNameEditor* ch_name = nullptr;
    QLabel* ch_label = nullptr;
    CPopup* channelSelectPopup = nullptr;
    // synchronisation
    QFrame* syncFrame = nullptr;
    COnOffButton* resync_btn = nullptr;
    COnOffButton* online_offline_btn = nullptr;
    // Shown while the editor and the console may differ.
    QLabel* apart_label = nullptr;
    // scene memory
    QFrame* sceneFrame = nullptr;
    StateDisplayWidget* scene_lock_state = nullptr;
    StateDisplayWidget* scene_edit_state = nullptr;
    CLabelDisplay* scene_name = nullptr;
    CLabelDisplay* scene_label = nullptr;
    COnOffButton* scene_store_btn = nullptr;
    COnOffButton* scene_prev_btn = nullptr;
    COnOffButton* scene_recall_btn = nullptr;
    COnOffButton* scene_next_btn = nullptr;
    // overview windows
    QFrame* nvkeyFrame = nullptr;
    COnOffButton* ch1_16_btn = nullptr;
    COnOffButton* ch17_32_btn = nullptr;
    COnOffButton* ch33_48_btn = nullptr;
    COnOffButton* stin_btn = nullptr;
    COnOffButton* stereo_btn = nullptr;
    COnOffButton* mix_btn = nullptr;
    COnOffButton* mtrix_btn = nullptr;
    COnOffButton* dca_btn = nullptr;
    // window
    COnOffButton* sends_on_fader_btn = nullptr;

    // Where the name label sits inside the icon pop-up: a press there edits the name.
    static QRect nameLabelArea();

    static constexpr int kIconCategories = 80;
};
