// The widgets of the Mixer Setup dialog and their places: one row per mix pair and per matrix pair
// (label, signal type, bus type or send point, pan link), then OK and Cancel. Plain toolkit
// widgets: the dialog moves the values itself.
#pragma once

class QCheckBox;
class QComboBox;
class QDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

class Ui_MixerSetup {
public:
    static constexpr int kMixRows = 8;
    static constexpr int kMatrixRows = 4;
    // The form's own size limits; the dialog then fixes its size at the minimum.
    static constexpr int kMinimumWidth = 405;
    static constexpr int kMinimumHeight = 410;
    static constexpr int kMaximumWidth = 32767;
    static constexpr int kMaximumHeight = 630;

    // One pair: the first bus of the pair is the memory channel that the row reads and writes.
    struct Row {
        QLabel* label = nullptr;
        QComboBox* signalType = nullptr;
        QComboBox* busType = nullptr; // the send point on matrix rows
        QCheckBox* panLink = nullptr;
        int channel = 0;
    };

    void setupUi(QDialog* dialog);

    QFrame* frame50 = nullptr;
    QGroupBox* groupBox3 = nullptr; // "Mix Bus Setup"
    QLabel* lbl_signaltype = nullptr;
    QLabel* lbl_bustype = nullptr;
    QLabel* lbl_panlink = nullptr;
    QGroupBox* groupBox3_2 = nullptr; // "Matrix Bus Setup"
    QLabel* lbl_signaltype_2 = nullptr;
    QLabel* lbl_bustype_2 = nullptr;
    QLabel* lbl_panlink_2 = nullptr;
    QFrame* frame88 = nullptr;
    QPushButton* buttonOk = nullptr;
    QPushButton* buttonCancel = nullptr;

    Row mixRows[kMixRows];
    Row matrixRows[kMatrixRows];
};
