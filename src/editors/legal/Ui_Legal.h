// The Legal window's form: the read-only text area and the OK button.
#pragma once

class QDialog;
class QPushButton;
class QTextEdit;

class Ui_Legal {
public:
    static constexpr int kWidth = 635;
    static constexpr int kHeight = 489;

    QTextEdit* textArea = nullptr;
    QPushButton* okButton = nullptr;

    void setupUi(QDialog* Legal);
    void retranslateUi(QDialog* Legal);
};
