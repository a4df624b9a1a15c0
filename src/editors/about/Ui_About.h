// The About window's form: the dialog's fixed size and the two labels over the picture.
#pragma once

class QDialog;
class QLabel;

class Ui_About {
public:
    static constexpr int kWidth = 657;
    static constexpr int kHeight = 251;

    QLabel* VersionTextLabel = nullptr;
    QLabel* CopyrightTextLabel = nullptr;

    void setupUi(QDialog* About);
    void retranslateUi(QDialog* About);
};
