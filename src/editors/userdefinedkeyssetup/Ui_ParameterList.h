// The form of the Parameter List dialog: the key's number and the function, parameter-1 and
// parameter-2 lists side by side, with OK and CANCEL below.
#pragma once

class CFrame;
class COnOffButton;
class QDialog;
class QFrame;
class QLabel;
class QListWidget;

class Ui_ParameterList {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 572;

    CFrame* frameKey = nullptr;
    QLabel* labelKey = nullptr;
    QLabel* labelKeyNo = nullptr;
    QFrame* frameParameters = nullptr;
    CFrame* frameFunction = nullptr;
    QLabel* labelFunction = nullptr;
    QListWidget* listFunction = nullptr;
    CFrame* frameParameter1 = nullptr;
    QLabel* labelParameter1 = nullptr;
    QListWidget* listParameter1 = nullptr;
    CFrame* frameParameter2 = nullptr;
    QLabel* labelParameter2 = nullptr;
    QListWidget* listParameter2 = nullptr;
    COnOffButton* buttonCancel = nullptr;
    COnOffButton* buttonOk = nullptr;

    void setupUi(QDialog* ParameterList);
    void retranslateUi(QDialog* ParameterList);
};

namespace Ui {
class ParameterList : public Ui_ParameterList {};
} // namespace Ui
