// The widgets of the Master window and their places: the channel, synchronisation, scene and
// overview areas stacked in that order, and the sends-on-fader key below them.
#pragma once

#include <QRect>

class CLabelDisplay;
class ImageStateDisplay;
class ImageStripButton;
class QAbstractButton;
class QFrame;
class QLabel;
class QLineEdit;
class QWidget;

class MasterEditorForm {
public:
    static constexpr int kWidth = 140;
    static constexpr int kHeight = 450;

    void setupUi(QWidget* window);

    // channel
    QFrame* chselFrame = nullptr;
    ImageStripButton* ch_prev_btn = nullptr;
    ImageStripButton* ch_next_btn = nullptr;
    QLabel* ch_icon_popup = nullptr;
    QLabel* NameEditLabel = nullptr;
    QLineEdit* ch_name = nullptr;
    QLabel* ch_label = nullptr;
    ImageStripButton* channelSelectPopup = nullptr;
    // synchronisation
    QFrame* syncFrame = nullptr;
    ImageStripButton* resync_btn = nullptr;
    ImageStripButton* online_offline_btn = nullptr;
    // scene memory
    QFrame* sceneFrame = nullptr;
    ImageStateDisplay* scene_lock_state = nullptr;
    ImageStateDisplay* scene_edit_state = nullptr;
    CLabelDisplay* scene_name = nullptr;
    CLabelDisplay* scene_label = nullptr;
    ImageStripButton* scene_store_btn = nullptr;
    ImageStripButton* scene_prev_btn = nullptr;
    ImageStripButton* scene_recall_btn = nullptr;
    ImageStripButton* scene_next_btn = nullptr;
    // overview windows
    QFrame* nvkeyFrame = nullptr;
    ImageStripButton* ch1_16_btn = nullptr;
    ImageStripButton* ch17_32_btn = nullptr;
    ImageStripButton* ch33_48_btn = nullptr;
    ImageStripButton* stin_btn = nullptr;
    ImageStripButton* stereo_btn = nullptr;
    ImageStripButton* mix_btn = nullptr;
    ImageStripButton* mtrix_btn = nullptr;
    ImageStripButton* dca_btn = nullptr;
    // window
    ImageStripButton* sends_on_fader_btn = nullptr;

    // Where the name label sits inside the icon pop-up: a press there edits the name.
    static QRect nameLabelArea();
};
