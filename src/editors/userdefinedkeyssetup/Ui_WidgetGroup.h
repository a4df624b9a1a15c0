// The form of one user-defined key's frame: the button that opens the Parameter List and the key's
// function, parameter 1 and parameter 2 labels.
#pragma once

class COnOffButton;
class QFrame;
class QLabel;
class QWidget;

class Ui_WidgetGroup {
public:
    static constexpr int kWidth = 179;
    static constexpr int kHeight = 73;

    COnOffButton* btnOpenParameterListDlg = nullptr;
    QFrame* frame4 = nullptr;
    QLabel* labelFunction = nullptr;
    QLabel* labelParam1 = nullptr;
    QLabel* labelParam2 = nullptr;

    void setupUi(QWidget* WidgetGroup);
    void retranslateUi(QWidget* WidgetGroup);
};

namespace Ui {
class WidgetGroup : public Ui_WidgetGroup {};
} // namespace Ui
