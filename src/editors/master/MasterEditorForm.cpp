#include "MasterEditorForm.h"

#include "CLabelDisplay.h"
#include "ImageStateDisplay.h"
#include "ImageStripButton.h"
#include "PixmapUtilities.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace {

const QColor kWhite(255, 255, 255);

QFrame* area(QWidget* parent, const char* name, const QRect& geometry, const char* image) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setGeometry(geometry);
    QPalette palette = frame->palette();
    palette.setBrush(QPalette::Window, QBrush(NS_Utilities::loadPixmap(QString::fromLatin1(image))));
    frame->setPalette(palette);
    frame->setAutoFillBackground(true);
    return frame;
}

ImageStripButton* button(QWidget* parent, const char* name, const QRect& geometry, const char* image,
                         int frames, bool checkable = false, bool autoRepeat = false) {
    auto* b = new ImageStripButton(parent, QString::fromLatin1(name));
    b->setCombinedImage(NS_Utilities::loadPixmap(QString::fromLatin1(image)));
    b->setnSubImages(frames);
    b->setCheckable(checkable);
    b->setAutoRepeat(autoRepeat);
    b->setGeometry(geometry);
    return b;
}

void whiteText(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, kWhite);
    palette.setColor(QPalette::Text, kWhite);
    widget->setPalette(palette);
}

QFont font(const char* family, int points) {
    QFont f{QString::fromLatin1(family)};
    f.setPointSize(points);
    return f;
}

} // namespace

QRect MasterEditorForm::nameLabelArea() {
    return QRect(12, 28, 65, 16);
}

void MasterEditorForm::setupUi(QWidget* window) {
    window->setObjectName(QStringLiteral("MasterEditor"));
    window->resize(kWidth, kHeight);

    chselFrame = area(window, "chselFrame", QRect(0, 4, 140, 84), ":/img/k9rx_mstr_bak_ch_select.png");
    ch_prev_btn = button(chselFrame, "ch_prev_btn", QRect(5, 18, 16, 20), ":/img/k9rx_mstr_btn_left_arrow.png", 2,
                         false, true);
    ch_next_btn = button(chselFrame, "ch_next_btn", QRect(119, 18, 16, 20),
                         ":/img/k9rx_mstr_btn_right_arrow.png", 2, false, true);
    ch_icon_popup = new QLabel(chselFrame);
    ch_icon_popup->setObjectName(QStringLiteral("ch_icon_popup"));
    ch_icon_popup->setGeometry(25, 4, 89, 49);
    ch_icon_popup->setMinimumSize(89, 49);
    ch_label = new QLabel(ch_icon_popup);
    ch_label->setObjectName(QStringLiteral("ch_label"));
    ch_label->setGeometry(0, 2, 89, 22);
    ch_label->setAlignment(Qt::AlignCenter);
    ch_label->setFont(font("Dewarden Big Font", 12));
    whiteText(ch_label);
    NameEditLabel = new QLabel(ch_icon_popup);
    NameEditLabel->setObjectName(QStringLiteral("NameEditLabel"));
    NameEditLabel->setGeometry(nameLabelArea());
    NameEditLabel->setAlignment(Qt::AlignCenter);
    NameEditLabel->setFont(font("Dewarden Dot Font 3", 8));
    whiteText(NameEditLabel);
    ch_name = new QLineEdit(ch_icon_popup);
    ch_name->setObjectName(QStringLiteral("ch_name"));
    ch_name->setGeometry(nameLabelArea());
    ch_name->setFont(font("Dewarden Dot Font 3", 8));
    ch_name->setMaxLength(8);
    ch_name->setFrame(false);
    ch_name->setAlignment(Qt::AlignCenter);
    whiteText(ch_name);
    // The select strip is drawn with on, off and pressed frames.
    channelSelectPopup = button(chselFrame, "channelSelectPopup", QRect(58, 62, 24, 11),
                                ":/img/k9rx_mstr_btn_select.png", 3);
    channelSelectPopup->setFont(font("Dewarden Dot Font 1", 8));

    syncFrame = area(window, "syncFrame", QRect(0, 92, 140, 40), ":/img/k9rx_mstr_sync_bak.png");
    resync_btn = button(syncFrame, "resync_btn", QRect(8, 10, 60, 20), ":/img/k9rx_mstr_btn_resync.png", 2);
    online_offline_btn = button(syncFrame, "online_offline_btn", QRect(72, 10, 60, 20),
                                ":/img/k9rx_mstr_btn_on_offline.png", 2, true);

    sceneFrame = area(window, "sceneFrame", QRect(0, 136, 140, 116), ":/img/k9rx_mstr_scene_bak.png");
    scene_prev_btn = button(sceneFrame, "scene_prev_btn", QRect(6, 8, 20, 24), ":/img/k9rx_mstr_btn_down_arrow.png",
                            2, false, true);
    scene_next_btn = button(sceneFrame, "scene_next_btn", QRect(114, 8, 20, 24), ":/img/k9rx_mstr_btn_up_arrow.png",
                            2, false, true);
    scene_label = new CLabelDisplay(sceneFrame, "scene_label");
    scene_label->setGeometry(28, 6, 84, 28);
    scene_label->setFont(font("Dewarden Big Font", 15));
    scene_label->setAlignment(Qt::AlignCenter);
    whiteText(scene_label);
    scene_name = new CLabelDisplay(sceneFrame, "scene_name");
    scene_name->setGeometry(6, 40, 128, 16);
    scene_name->setFont(font("Dewarden Dot Font 1", 8));
    scene_name->setAlignment(Qt::AlignCenter);
    whiteText(scene_name);
    scene_lock_state = new ImageStateDisplay(sceneFrame, QStringLiteral("scene_lock_state"));
    scene_lock_state->setCombinedImage(NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_mstr_btn_rock.png")));
    scene_lock_state->setnSubImages(3);
    scene_lock_state->setGeometry(46, 62, 20, 16);
    scene_edit_state = new ImageStateDisplay(sceneFrame, QStringLiteral("scene_edit_state"));
    scene_edit_state->setCombinedImage(NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_mstr_btn_edit.png")));
    scene_edit_state->setnSubImages(2);
    scene_edit_state->setGeometry(74, 62, 20, 16);
    scene_store_btn = button(sceneFrame, "scene_store_btn", QRect(8, 86, 60, 20), ":/img/k9rx_mstr_btn_store.png", 2);
    scene_recall_btn = button(sceneFrame, "scene_recall_btn", QRect(72, 86, 60, 20),
                              ":/img/k9rx_mstr_btn_recall.png", 2);

    nvkeyFrame = area(window, "nvkeyFrame", QRect(0, 256, 140, 112), ":/img/k9rx_mstr_control_bak.png");
    const char* input = ":/img/k9rx_mstr_btn_input_ch.png";
    const char* output = ":/img/k9rx_mstr_btn_output_ch.png";
    ch1_16_btn = button(nvkeyFrame, "ch1_16_btn", QRect(8, 8, 60, 20), input, 2);
    ch17_32_btn = button(nvkeyFrame, "ch17_32_btn", QRect(8, 34, 60, 20), input, 2);
    ch33_48_btn = button(nvkeyFrame, "ch33_48_btn", QRect(8, 60, 60, 20), input, 2);
    stin_btn = button(nvkeyFrame, "stin_btn", QRect(8, 86, 60, 20), input, 2);
    stereo_btn = button(nvkeyFrame, "stereo_btn", QRect(72, 8, 60, 20), output, 2);
    mix_btn = button(nvkeyFrame, "mix_btn", QRect(72, 34, 60, 20), output, 2);
    mtrix_btn = button(nvkeyFrame, "mtrix_btn", QRect(72, 60, 60, 20), output, 2);
    dca_btn = button(nvkeyFrame, "dca_btn", QRect(72, 86, 60, 20), ":/img/k9rx_mstr_btn_dca.png", 2);

    sends_on_fader_btn = button(window, "sends_on_fader_btn", QRect(12, 380, 115, 16),
                                ":/img/k9rx_mstr_btn_sendon.png", 3, true);
    sends_on_fader_btn->setFixedSize(115, 16);
}
