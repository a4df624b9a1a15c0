// The Stage Box Data Conversion dialog's form: the instruction, the four conversions with the
// target beside each, the notes, Convert and Cancel.
#pragma once

class QDialog;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class Ui_StageBoxDataConv {
public:
    static constexpr int kWidth = 460;
    static constexpr int kHeight = 410;
    static constexpr int kChoices = 4;

    QLabel* textLabel1 = nullptr;
    QGroupBox* convTypeGroup_Frame = nullptr;
    QLabel* textLabel4 = nullptr;
    QLabel* textLabel5 = nullptr;
    QRadioButton* convType_ext2es = nullptr;
    QRadioButton* convType_ext2int = nullptr;
    QRadioButton* convType_int2ext = nullptr;
    QRadioButton* convType_es2ext = nullptr;
    QLabel* textLabel1_2 = nullptr;
    QLabel* textLabel2_2 = nullptr;
    QLabel* textLabel3_2 = nullptr;
    QLabel* textLabel4_2 = nullptr;
    QLabel* textLabel3 = nullptr;
    QLabel* textLabel2 = nullptr;
    QPushButton* buttonConvert = nullptr;
    QPushButton* buttonCancel = nullptr;

    void setupUi(QDialog* StageBoxDataConv);
    void retranslateUi(QDialog* StageBoxDataConv);
};
