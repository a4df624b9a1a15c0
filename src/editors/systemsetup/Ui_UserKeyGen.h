// The Create User Key dialog's form: the user's name, comment and passwords, the channel grid with
// its three row buttons, the access-permission buttons, Create and Cancel.
#pragma once

#include "UserKeyTables.h"

class CNameEditor;
class QDialog;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

class Ui_UserKeyGen {
public:
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 650;
    static constexpr int kUserNameLength = 8;
    static constexpr int kCommentLength = 32;
    static constexpr int kPasswordLength = 8;

    QFrame* frame3 = nullptr;
    QLabel* lbl_user_name = nullptr;
    CNameEditor* txt_user_name = nullptr;
    QLabel* lbl_comment = nullptr;
    CNameEditor* txt_comment = nullptr;
    QLabel* lbl_password = nullptr;
    CNameEditor* txt_password = nullptr;
    QLabel* lbl_confirm_password = nullptr;
    CNameEditor* txt_confirm_password = nullptr;
    QLabel* lbl_admin_password = nullptr;
    CNameEditor* txt_admin_password = nullptr;
    QLabel* lbl_access_permission = nullptr;
    QFrame* btngrp_ch_params_Frame = nullptr;
    QLabel* lbl_ch_operetion = nullptr;
    QPushButton* btn_set_all = nullptr;
    QPushButton* btn_clear_all = nullptr;
    QPushButton* btn_set_by_one_click = nullptr;
    QPushButton* btn_ha = nullptr;
    QPushButton* btn_processing = nullptr;
    QPushButton* btn_fader_on = nullptr;
    QFrame* frame3_2_2 = nullptr;
    QLabel* lbl_current_scene = nullptr;
    QPushButton* btn_create = nullptr;
    QPushButton* btn_cancel = nullptr;
    // The channel buttons by row, and the permission buttons in the permission table's order.
    QRadioButton* channelButtons[UserKeyTables::kRowCount] = {};
    QPushButton* permissionButtons[UserKeyTables::kPermissionCount] = {};

    void setupUi(QDialog* UserKeyGen);
    void retranslateUi(QDialog* UserKeyGen);
};
