// The System Setup dialog's form: port menus, model choice with the conversion button, the link,
// fast sync, window control, level meter, confirmation and synchronisation switches, the
// administrator password and the three buttons, each at its fixed place.
#pragma once

// Holds plain pointers to the form's widgets, which are null until setupUi has run on a dialog.
// The dialog owns the widgets, so the pointers dangle once it is destroyed, and the form itself
// deletes nothing. retranslateUi relies on the pointers and must not be called before setupUi.
class QCheckBox;
class QComboBox;
class QDialog;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

class Ui_SystemSetup {
public:
    static constexpr int kWidth = 395;
    static constexpr int kHeight = 500;
    static constexpr int kFontPoints = 8;
    // The most characters the password field takes.
    static constexpr int kPasswordLength = 8;

    QLabel* textLabel2 = nullptr;
    QComboBox* combobox_inp_item = nullptr;
    QLabel* textLabel2_2 = nullptr;
    // The output port menu, next to textLabel2_2.
    QComboBox* combobox_iout_tem = nullptr;
    QGroupBox* model_type_group_Frame = nullptr;
    QRadioButton* model_type_32 = nullptr;
    QRadioButton* model_type_48 = nullptr;
    QRadioButton* model_type_48ES = nullptr;
    // The caption to the left of buttonSBDataConv.
    QLabel* textLabel3 = nullptr;
    QPushButton* buttonSBDataConv = nullptr;
    QGroupBox* channelSel_group_Frame = nullptr;
    QCheckBox* channelSel_link = nullptr;
    QGroupBox* buttonGroup5_Frame = nullptr;
    QGridLayout* gridLayout = nullptr;
    QCheckBox* sync_fast_mode = nullptr;
    QGroupBox* Confirmation_Frame = nullptr;
    QVBoxLayout* vboxLayout = nullptr;
    QCheckBox* confirmation_store = nullptr;
    QCheckBox* confirmation_recall = nullptr;
    QCheckBox* confirmation_patch = nullptr;
    QCheckBox* confirmation_patch_steal = nullptr;
    QGroupBox* ss_wc_group_Frame = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QCheckBox* window_control_from_console = nullptr;
    QGroupBox* ss_lv_group_Frame = nullptr;
    QHBoxLayout* hboxLayout1 = nullptr;
    QCheckBox* level_meter_mode = nullptr;
    QGroupBox* ss_admin_passwd_Frame = nullptr;
    QLineEdit* txt_password = nullptr;
    // Despite the similar name, this group holds the automatic synchronisation switch, not the
    // window control.
    QGroupBox* ss_wc_group_Frame1 = nullptr;
    QHBoxLayout* hboxLayout2 = nullptr;
    QCheckBox* auto_sync_on_file_load = nullptr;
    QPushButton* buttonSetDefault = nullptr;
    QPushButton* buttonOk = nullptr;
    QPushButton* buttonCancel = nullptr;

    // Call once per dialog; it ends up calling retranslateUi itself.
    void setupUi(QDialog* SystemSetup);
    // Can be repeated after a language change.
    void retranslateUi(QDialog* SystemSetup);
};
