/*
 * Builds the System Setup form: setupUi creates every widget under the given dialog, stores the
 * pointers in the form's fields, has retranslateUi set the texts, and finally wires OK and Cancel
 * and the tab order. Groups and larger controls sit at fixed pixel places, while most switches are
 * placed by a small layout inside their group box. The form neither loads nor stores settings;
 * apart from a few initial states, its controls hold what the code using the form puts into them.
 */
#include "Ui_SystemSetup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstddef>
#include <iterator>

namespace {

// Pixels between neighbouring items in a group's layout; the margin below is kept free on all four
// sides.
constexpr int kLayoutSpacing = 6;
constexpr int kLayoutMargin = 11;
// The smallest size a layout may give a switch, which keeps it from being squeezed away in the low
// group boxes.
constexpr int kSwitchMinimumWidth = 50;
constexpr int kSwitchMinimumHeight = 14;

// Looks the text up in the SystemSetup context; without a translation the source text comes back
// unchanged.
QString setupText(const char* source) {
    return QCoreApplication::translate("SystemSetup", source);
}

// For widgets with a fixed place. Coordinates are relative to the parent, so a control in a group
// box moves along when the box is moved. The parent takes ownership.
template <class Widget> Widget* placed(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

// Sets explicit spacing and margins so that they do not depend on the widget style. In a group 48
// pixels high, the two margins take 22 and leave 26 for the title and the switch.
void frameLayout(QLayout* layout, const char* name) {
    layout->setObjectName(QString::fromLatin1(name));
    layout->setSpacing(kLayoutSpacing);
    layout->setContentsMargins(kLayoutMargin, kLayoutMargin, kLayoutMargin, kLayoutMargin);
}

// Gives the switch no geometry, because the layout of its group sets that. The caller still has to
// add the box to the layout; the parent alone would leave it in the corner.
QCheckBox* laidOutSwitch(QWidget* parent, const char* name) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMinimumSize(kSwitchMinimumWidth, kSwitchMinimumHeight);
    return box;
}

// The buttons of the bottom row share their y and height, so callers give only x and width.
QPushButton* dialogButton(QWidget* parent, const char* name, int x, int width) {
    constexpr int kButtonY = 472;
    constexpr int kButtonHeight = 30;
    return placed<QPushButton>(parent, name, x, kButtonY, width, kButtonHeight);
}

} // namespace

// Expects a dialog that has not been set up before, and must run before any field of the form is
// used. The order inside matters: a group box comes before its contents, all widgets before
// retranslateUi.
void Ui_SystemSetup::setupUi(QDialog* SystemSetup) {
    // A name the dialog already has is kept, so that lookups or style rules relying on it go on
    // working.
    if (SystemSetup->objectName().isEmpty())
        SystemSetup->setObjectName(QStringLiteral("SystemSetup"));
    SystemSetup->resize(kWidth, kHeight);
    // With minimum and maximum both at the form's size the window cannot be resized; the fixed
    // places would not follow a new size.
    SystemSetup->setMinimumSize(kWidth, kHeight);
    SystemSetup->setMaximumSize(kWidth, kHeight);
    SystemSetup->setSizeGripEnabled(false);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(kFontPoints);
    SystemSetup->setFont(font);

    textLabel2 = placed<QLabel>(SystemSetup, "textLabel2", 10, 10, 86, 20);
    combobox_inp_item = placed<QComboBox>(SystemSetup, "combobox_inp_item", 100, 11, 277, 20);
    textLabel2_2 = placed<QLabel>(SystemSetup, "textLabel2_2", 10, 35, 86, 20);
    combobox_iout_tem = placed<QComboBox>(SystemSetup, "combobox_iout_tem", 100, 35, 277, 20);

    model_type_group_Frame = placed<QGroupBox>(SystemSetup, "model_type_group_Frame", 10, 70, 370, 80);
    // The three models exclude one another through their common parent. None is checked here, so
    // the selection stays empty until a model is set from outside.
    model_type_32 = placed<QRadioButton>(model_type_group_Frame, "model_type_32", 20, 18, 80, 20);
    model_type_48 = placed<QRadioButton>(model_type_group_Frame, "model_type_48", 150, 18, 80, 20);
    model_type_48ES = placed<QRadioButton>(model_type_group_Frame, "model_type_48ES", 260, 18, 80, 20);
    textLabel3 = placed<QLabel>(model_type_group_Frame, "textLabel3", 109, 45, 150, 30);
    // The caption has to stay on one line: it starts at 109 and is 150 wide, so it ends at 259,
    // just before the conversion button at 260.
    textLabel3->setWordWrap(false);
    buttonSBDataConv = placed<QPushButton>(model_type_group_Frame, "buttonSBDataConv", 260, 45, 101, 30);

    channelSel_group_Frame = placed<QGroupBox>(SystemSetup, "channelSel_group_Frame", 10, 160, 370, 50);
    channelSel_link = placed<QCheckBox>(channelSel_group_Frame, "channelSel_link", 10, 20, 341, 21);

    buttonGroup5_Frame = placed<QGroupBox>(SystemSetup, "buttonGroup5_Frame", 10, 220, 178, 48);
    // Passing the group box to the constructor installs the layout on it; addWidget then places
    // the switch inside.
    gridLayout = new QGridLayout(buttonGroup5_Frame);
    frameLayout(gridLayout, "gridLayout");
    sync_fast_mode = laidOutSwitch(buttonGroup5_Frame, "sync_fast_mode");
    gridLayout->addWidget(sync_fast_mode, 0, 0);

    Confirmation_Frame = placed<QGroupBox>(SystemSetup, "Confirmation_Frame", 200, 220, 180, 125);
    vboxLayout = new QVBoxLayout(Confirmation_Frame);
    frameLayout(vboxLayout, "vboxLayout");
    confirmation_store = laidOutSwitch(Confirmation_Frame, "confirmation_store");
    confirmation_recall = laidOutSwitch(Confirmation_Frame, "confirmation_recall");
    confirmation_patch = laidOutSwitch(Confirmation_Frame, "confirmation_patch");
    // The patch confirmation is the one switch of the form that starts checked.
    confirmation_patch->setChecked(true);
    confirmation_patch_steal = laidOutSwitch(Confirmation_Frame, "confirmation_patch_steal");
    // The order of this list is the order from top to bottom. Four switches of at least 14 pixels
    // with three gaps of 6 need 74, and 96 with the margins, out of the group's 125.
    for (QCheckBox* box :
         {confirmation_store, confirmation_recall, confirmation_patch, confirmation_patch_steal})
        vboxLayout->addWidget(box);

    ss_wc_group_Frame = placed<QGroupBox>(SystemSetup, "ss_wc_group_Frame", 10, 290, 178, 48);
    hboxLayout = new QHBoxLayout(ss_wc_group_Frame);
    frameLayout(hboxLayout, "hboxLayout");
    window_control_from_console = laidOutSwitch(ss_wc_group_Frame, "window_control_from_console");
    hboxLayout->addWidget(window_control_from_console);

    ss_lv_group_Frame = placed<QGroupBox>(SystemSetup, "ss_lv_group_Frame", 10, 355, 178, 48);
    hboxLayout1 = new QHBoxLayout(ss_lv_group_Frame);
    frameLayout(hboxLayout1, "hboxLayout1");
    level_meter_mode = laidOutSwitch(ss_lv_group_Frame, "level_meter_mode");
    hboxLayout1->addWidget(level_meter_mode);

    ss_admin_passwd_Frame = placed<QGroupBox>(SystemSetup, "ss_admin_passwd_Frame", 200, 355, 180, 50);
    txt_password = placed<QLineEdit>(ss_admin_passwd_Frame, "txt_password", 10, 20, 150, 20);
    txt_password->setEchoMode(QLineEdit::Password);
    // Typing stops at kPasswordLength characters, and text set from code is cut to that length as
    // well.
    txt_password->setMaxLength(kPasswordLength);
    txt_password->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    txt_password->setFont(font);

    ss_wc_group_Frame1 = placed<QGroupBox>(SystemSetup, "ss_wc_group_Frame1", 10, 410, 370, 48);
    hboxLayout2 = new QHBoxLayout(ss_wc_group_Frame1);
    frameLayout(hboxLayout2, "hboxLayout2");
    auto_sync_on_file_load = laidOutSwitch(ss_wc_group_Frame1, "auto_sync_on_file_load");
    hboxLayout2->addWidget(auto_sync_on_file_load);

    buttonSetDefault = dialogButton(SystemSetup, "buttonSetDefault", 10, 90);
    buttonOk = dialogButton(SystemSetup, "buttonOk", 200, 87);
    buttonOk->setAutoDefault(true);
    // Enter presses OK unless another auto-default button, such as Cancel, has the focus.
    buttonOk->setDefault(true);
    buttonCancel = dialogButton(SystemSetup, "buttonCancel", 290, 87);
    buttonCancel->setAutoDefault(true);

    // Needs all the widgets above, since it writes through their pointers without checking them.
    retranslateUi(SystemSetup);

    // Only the two closing buttons are connected here. Set Default and the conversion button do
    // nothing until the code using the form connects them.
    QObject::connect(buttonOk, &QPushButton::clicked, SystemSetup, &QDialog::accept);
    QObject::connect(buttonCancel, &QPushButton::clicked, SystemSetup, &QDialog::reject);

    // The focus goes down the left column, from fast sync to the level meter, before it enters the
    // confirmation group on the right, although that group is created earlier.
    QWidget* const order[] = {combobox_inp_item,
                              combobox_iout_tem,
                              model_type_32,
                              model_type_48,
                              model_type_48ES,
                              buttonSBDataConv,
                              channelSel_link,
                              sync_fast_mode,
                              window_control_from_console,
                              level_meter_mode,
                              confirmation_store,
                              confirmation_recall,
                              confirmation_patch,
                              confirmation_patch_steal,
                              txt_password,
                              buttonSetDefault,
                              buttonOk,
                              buttonCancel};
    // setTabOrder links a pair, so the 18 entries take 17 calls; the test on i + 1 stops the loop
    // before it would read past the last entry.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

// Sets texts and shortcuts only, so it can run again after a language change without touching
// checked states, the selected ports or the password.
void Ui_SystemSetup::retranslateUi(QDialog* SystemSetup) {
    SystemSetup->setWindowTitle(setupText("System Setup"));
    textLabel2->setText(setupText("Input port"));
    textLabel2_2->setText(setupText("Output port"));
    model_type_group_Frame->setTitle(setupText("Model Select"));
    model_type_32->setText(setupText("K9RX-32"));
    model_type_48->setText(setupText("K9RX-48"));
    model_type_48ES->setText(setupText("K9RX-48ES"));
    textLabel3->setText(setupText("Stage Box Data Conversion"));
    buttonSBDataConv->setText(setupText("Conversion..."));
    channelSel_group_Frame->setTitle(setupText("Channel Select / Sends On Fader"));
    channelSel_link->setText(setupText("Link between the PC and the console"));
    buttonGroup5_Frame->setTitle(setupText("Fast Sync"));
    // Three switches carry this same text; their group titles tell them apart.
    sync_fast_mode->setText(setupText("Enable"));
    Confirmation_Frame->setTitle(setupText("Confirmation"));
    confirmation_store->setText(setupText("Store Confirmation"));
    confirmation_recall->setText(setupText("Recall Confirmation"));
    confirmation_patch->setText(setupText("Patch Confirmation"));
    confirmation_patch_steal->setText(setupText("Steal Patch Confirmation"));
    ss_wc_group_Frame->setTitle(setupText("Window Control From Console"));
    window_control_from_console->setText(setupText("Enable"));
    ss_lv_group_Frame->setTitle(setupText("Level Meter"));
    level_meter_mode->setText(setupText("Enable"));
    ss_admin_passwd_Frame->setTitle(setupText("Administrator Password"));
    ss_wc_group_Frame1->setTitle(setupText("Synchronization"));
    auto_sync_on_file_load->setText(setupText("Automatically synchronize on file load"));
    buttonSetDefault->setText(setupText("&Set Default"));
    // Must come after setText, which replaces the shortcut with the one derived from the
    // ampersand. The same holds for the two buttons below.
    buttonSetDefault->setShortcut(QKeySequence(setupText("Alt+S")));
    buttonOk->setText(setupText("&OK"));
    buttonOk->setShortcut(QKeySequence(setupText("Alt+O")));
    buttonCancel->setText(setupText("&Cancel"));
    buttonCancel->setShortcut(QKeySequence(setupText("Alt+C")));
}
