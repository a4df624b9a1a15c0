// The form of the User Defined Keys Setup window: the edit-level pop-up, the logged-in user's level
// and twelve places for the key frames, in three rows of four.
#pragma once

class CPopup;
class CTransLabel;
class QFrame;
class QLabel;
class QWidget;

class Ui_UserDefinedKeysSetup {
public:
    static constexpr int kWidth = 795;
    static constexpr int kHeight = 321;
    static constexpr int kKeyCount = 12;

    CPopup* popupEditUserLevel = nullptr;
    CTransLabel* labelEditUserLevel = nullptr;
    QFrame* widgetGroupPlaceHolder[kKeyCount] = {};
    QLabel* labelCurrentUser = nullptr;

    void setupUi(QWidget* UserDefinedKeysSetup);
    void retranslateUi(QWidget* UserDefinedKeysSetup);
};

namespace Ui {
class UserDefinedKeysSetup : public Ui_UserDefinedKeysSetup {};
} // namespace Ui
