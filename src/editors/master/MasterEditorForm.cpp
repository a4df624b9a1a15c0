/*
 * Builds the widgets of a fixed-size control panel in code, with positions in pixels and pictures
 * from resources. Small helpers make the framed areas, picture buttons, state displays and fonts,
 * and setupUi calls them from top to bottom, storing each widget in a member for the window to
 * connect. Qt's parent links own the widgets, so nothing is deleted here. The frame counts have to
 * suit the values the window later sets, and the final polishing comes after the widgets have been
 * set up.
 */
#include "MasterEditorForm.h"

#include "CLabelDisplay.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "DisplayTables.h"
#include "FittedFont.h"
#include "PixmapUtilities.h"
#include "StateDisplayWidget.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>

namespace {

const QColor kWhite(255, 255, 255);
const QColor kApartAmber(255, 176, 0);
// The overview keys fill the panel down to the sends-on-fader key: four rows of two.
constexpr int kKeysHeight = 146;
constexpr int kKeyRowStep = 34;
// Row 0 starts at 10 and row 3 at 10 + 3 * 34 = 112. A key is 20 high, so the last one ends at
// 132, inside the panel's 146.
constexpr int keyRow(int row) {
    return 10 + row * kKeyRowStep;
}
// The panel starts at 256, so this is 256 + 146 + 16 = 418.
constexpr int kSendsOnFaderY = 256 + kKeysHeight + 16;
constexpr int kSceneTitleLength = 16;
constexpr int kLabelMargins = 4;

QFrame* area(QWidget* parent, const char* name, const QRect& geometry, const char* image) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setGeometry(geometry);
    QPalette palette = frame->palette();
    palette.setBrush(QPalette::Window, QBrush(NS_Utilities::loadPixmap(QString::fromLatin1(image))));
    frame->setPalette(palette);
    // A child widget does not paint its palette's window brush by itself; without this the picture
    // would not show.
    frame->setAutoFillBackground(true);
    return frame;
}

// The image holds its frames in one picture, and frames tells how many there are. The type
// parameter lets the two pop-ups be set up in the same way as plain buttons.
template <class Button = COnOffButton>
Button* button(QWidget* parent, const char* name, const QRect& geometry, const char* image, int frames,
               bool checkable = false, bool autoRepeat = false) {
    // Named after construction: each window keeps its own button records rather than sharing
    // them by name with buttons of other windows that may be gone.
    auto* b = new Button(parent, nullptr);
    b->setObjectName(QString::fromLatin1(name));
    b->setCombinedImage(NS_Utilities::loadPixmap(QString::fromLatin1(image)));
    b->setnSubImages(frames);
    b->setCheckable(checkable);
    b->setAutoRepeat(autoRepeat);
    b->setFocusPolicy(Qt::ClickFocus);
    b->setGeometry(geometry);
    return b;
}

StateDisplayWidget* state(QWidget* parent, const char* name, const QRect& geometry, const char* image,
                          int frames) {
    auto* display = new StateDisplayWidget(parent, name);
    display->setCombinedImage(NS_Utilities::loadPixmap(QString::fromLatin1(image)));
    display->setnSubImages(frames);
    display->setGeometry(geometry);
    return display;
}

void whiteText(QWidget* widget) {
    // Three roles are set because widgets draw text from different ones: labels use WindowText and
    // line edits use Text.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, kWhite);
    palette.setColor(QPalette::Text, kWhite);
    // Labels inside the icon pop-up take the button's text role.
    palette.setColor(QPalette::ButtonText, kWhite);
    widget->setPalette(palette);
}

QFont font(const char* family, int points) {
    QFont f{QString::fromLatin1(family)};
    f.setPointSize(points);
    return f;
}

} // namespace

QRect MasterEditorForm::nameLabelArea() {
    // One rectangle serves the name label, the name editor and the pop-up's label area, so the
    // editor covers the label exactly. Its 65 by 16 also matches the pop-up's label size, so
    // change them together.
    return QRect(12, 28, 65, 16);
}

void MasterEditorForm::setupUi(QWidget* window) {
    window->setObjectName(QStringLiteral("MasterEditor"));
    window->resize(kWidth, kHeight);

    // The four areas are stacked with gaps of 4: this one ends at 4 + 84 = 88, the next runs from
    // 92 to 132, the scene area from 136 to 252, and the keys start at 256.
    chselFrame = area(window, "chselFrame", QRect(0, 4, 140, 84), ":/img/k9rx_mstr_bak_ch_select.png");
    // The last argument turns on auto-repeat, which lets a held arrow keep stepping; the scene
    // arrows do the same.
    ch_prev_btn = button(chselFrame, "ch_prev_btn", QRect(5, 18, 16, 20),
                         ":/img/k9rx_mstr_btn_left_arrow.png", 2, false, true);
    ch_next_btn = button(chselFrame, "ch_next_btn", QRect(119, 18, 16, 20),
                         ":/img/k9rx_mstr_btn_right_arrow.png", 2, false, true);
    ch_icon_popup =
        button<CPopup>(chselFrame, "ch_icon_popup", QRect(25, 4, 89, 49), ":/img/k9rx_mstr_icon.png", 1);
    ch_icon_popup->setnImageCategories(kIconCategories);
    ch_icon_popup->setMinimumSize(89, 49);
    ch_icon_popup->setLabelSize(QSize(65, 16));
    ch_icon_popup->setTableId(1010);
    // Five groups of 8 make 40 entries.
    ch_icon_popup->setGroupOverride(QStringLiteral("8;8;8;8;8"));
    ch_icon_popup->setLabelContains(nameLabelArea());
    ch_icon_popup->rightButtonOnly = true;
    ch_icon_popup->setButtonTextColor(kWhite);
    ch_icon_popup->setNamedAddress(
        QStringLiteral("FEkIconInputChannel/kIconID;10FEkIconMixChannel/kIconID;"
                       "08FEkIconMatrixChannel/kIconID;03FEkIconStereoChannel/kIconID"));
    // Child of the pop-up, not of the frame, so the caption is drawn over the icon and its
    // position counts from the pop-up's corner. The name label and editor are placed the same way.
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
    ch_name = new CNameEditor(ch_icon_popup, "ch_name");
    ch_name->hideAfterEdit = true;
    ch_name->setGeometry(nameLabelArea());
    ch_name->setFont(font("Dewarden Dot Font 3", 8));
    // Eight characters is the whole name, which the window reads back as two words.
    ch_name->setMaxLength(8);
    ch_name->setFrame(false);
    ch_name->setAlignment(Qt::AlignCenter);
    whiteText(ch_name);
    // The select strip is drawn with on, off and pressed frames.
    channelSelectPopup = button<CPopup>(chselFrame, "channelSelectPopup", QRect(58, 62, 24, 11),
                                        ":/img/k9rx_mstr_btn_select.png", 3);
    channelSelectPopup->setFont(font("Dewarden Dot Font 1", 8));
    channelSelectPopup->setColumnsCount(8);
    channelSelectPopup->setLabelSize(QSize(50, 16));
    channelSelectPopup->setTableId(NS_DisplayTables::kChannelTable);

    syncFrame = area(window, "syncFrame", QRect(0, 92, 140, 40), ":/img/k9rx_mstr_sync_bak.png");
    resync_btn = button(syncFrame, "resync_btn", QRect(8, 10, 60, 20), ":/img/k9rx_mstr_btn_resync.png", 2);
    // Checkable, unlike the re-sync button beside it: the window reads the checked state to learn
    // which way the user switched.
    online_offline_btn = button(syncFrame, "online_offline_btn", QRect(72, 10, 60, 20),
                                ":/img/k9rx_mstr_btn_on_offline.png", 2, true);
    // Under the two buttons while the editor and the console may differ.
    apart_label = new QLabel(syncFrame);
    apart_label->setObjectName(QStringLiteral("apart_label"));
    // The buttons end at 10 + 20 = 30, and this label fills the remaining 10 pixels of the
    // 40-pixel area.
    apart_label->setGeometry(0, 30, 140, 10);
    apart_label->setAlignment(Qt::AlignCenter);
    {
        // Sized in pixels: the strip under the buttons is ten pixels high whatever the screen.
        QFont small = font("Dewarden Dot Font 1", 7);
        // In Qt a pixel size replaces the point size set before it, so the 7 points no longer
        // count.
        small.setPixelSize(9);
        apart_label->setFont(small);
    }
    apart_label->setText(QStringLiteral("MAY DIFFER"));
    {
        QPalette palette = apart_label->palette();
        palette.setColor(QPalette::WindowText, kApartAmber);
        apart_label->setPalette(palette);
    }
    // (Its tip names the places as it is shown.)
    apart_label->hide();

    sceneFrame = area(window, "sceneFrame", QRect(0, 136, 140, 116), ":/img/k9rx_mstr_scene_bak.png");
    scene_prev_btn = button(sceneFrame, "scene_prev_btn", QRect(6, 8, 20, 24),
                            ":/img/k9rx_mstr_btn_down_arrow.png", 2, false, true);
    scene_next_btn = button(sceneFrame, "scene_next_btn", QRect(114, 8, 20, 24),
                            ":/img/k9rx_mstr_btn_up_arrow.png", 2, false, true);
    scene_label = new CLabelDisplay(sceneFrame, "scene_label");
    scene_label->setGeometry(28, 6, 84, 28);
    scene_label->setFont(font("Dewarden Big Font", 15));
    scene_label->setAlignment(Qt::AlignCenter);
    whiteText(scene_label);
    scene_name = new CLabelDisplay(sceneFrame, "scene_name");
    // Across the whole panel, in a size that holds the longest title the console stores.
    scene_name->setGeometry(2, 40, 136, 16);
    // Fitted to sixteen W, a wide letter, in 136 - 4 = 132 pixels, so about 8 pixels for each.
    scene_name->setFont(FittedFont::fit(font("Dewarden Dot Font 1", 8),
                                        QString(kSceneTitleLength, QLatin1Char('W')),
                                        scene_name->size() - QSize(kLabelMargins, 0)));
    scene_name->setAlignment(Qt::AlignCenter);
    whiteText(scene_name);
    // Three frames for the values 0 to 2 that the window sets; the edit display below needs only
    // two, for 0 and 1.
    scene_lock_state =
        state(sceneFrame, "scene_lock_state", QRect(46, 62, 20, 16), ":/img/k9rx_mstr_btn_rock.png", 3);
    scene_edit_state =
        state(sceneFrame, "scene_edit_state", QRect(74, 62, 20, 16), ":/img/k9rx_mstr_btn_edit.png", 2);
    scene_store_btn =
        button(sceneFrame, "scene_store_btn", QRect(8, 86, 60, 20), ":/img/k9rx_mstr_btn_store.png", 2);
    scene_recall_btn =
        button(sceneFrame, "scene_recall_btn", QRect(72, 86, 60, 20), ":/img/k9rx_mstr_btn_recall.png", 2);

    // This is the picture for 48 channels. The window puts in another and hides the key for
    // channels 33 to 48 on the smaller model.
    nvkeyFrame =
        area(window, "nvkeyFrame", QRect(0, 256, 140, kKeysHeight), ":/img/k9rx_mstr_control_bak.png");
    // Each overview button carries the name of the windows it opens.
    ch1_16_btn =
        button(nvkeyFrame, "ch1_16_btn", QRect(8, keyRow(0), 60, 20), ":/img/k9rx_mstr_btn_ch1_16.png", 2);
    ch17_32_btn =
        button(nvkeyFrame, "ch17_32_btn", QRect(8, keyRow(1), 60, 20), ":/img/k9rx_mstr_btn_ch17_32.png", 2);
    ch33_48_btn =
        button(nvkeyFrame, "ch33_48_btn", QRect(8, keyRow(2), 60, 20), ":/img/k9rx_mstr_btn_ch33_48.png", 2);
    stin_btn = button(nvkeyFrame, "stin_btn", QRect(8, keyRow(3), 60, 20), ":/img/k9rx_mstr_btn_stin.png", 2);
    stereo_btn =
        button(nvkeyFrame, "stereo_btn", QRect(72, keyRow(0), 60, 20), ":/img/k9rx_mstr_btn_stereo.png", 2);
    mix_btn = button(nvkeyFrame, "mix_btn", QRect(72, keyRow(1), 60, 20), ":/img/k9rx_mstr_btn_mix.png", 2);
    mtrix_btn =
        button(nvkeyFrame, "mtrix_btn", QRect(72, keyRow(2), 60, 20), ":/img/k9rx_mstr_btn_matrix.png", 2);
    dca_btn = button(nvkeyFrame, "dca_btn", QRect(72, keyRow(3), 60, 20), ":/img/k9rx_mstr_btn_dca.png", 2);

    // A child of the window rather than of the key panel, so its position counts from the window's
    // top.
    sends_on_fader_btn = button(window, "sends_on_fader_btn", QRect(12, kSendsOnFaderY, 115, 16),
                                ":/img/k9rx_mstr_btn_sendon.png", 3, true);
    sends_on_fader_btn->setFixedSize(115, 16);
    sends_on_fader_btn->setUndoEnable(false);
    // The window watches this same address and opens the Sends On Fader window when it becomes 1,
    // so no click handler is connected to this button.
    sends_on_fader_btn->setNamedAddress(QStringLiteral("00kBackupKeySelect/kKeySelectFaderFlip"));

    // Done last, when images, frame counts and addresses are in place. The search goes through
    // nested children, so buttons inside the frames are reached; a widget added later in this
    // method would be missed.
    for (COnOffButton* b : window->findChildren<COnOffButton*>())
        b->polish();
    for (StateDisplayWidget* display : window->findChildren<StateDisplayWidget*>())
        display->polish();
}
