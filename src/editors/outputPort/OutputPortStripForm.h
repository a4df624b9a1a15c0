// The controls of one output port strip, placed as the strip's 108 by 352 background shows them.
#pragma once

class CDial;
class CLabelDisplay;
class CMeter;
class CNameEditor;
class COnOffButton;
class CPopup;
class CSpinBox;
class QLabel;
class QWidget;

struct Ui_OutputPortStrip {
    static constexpr int kWidth = 108;
    static constexpr int kHeight = 352;

    QLabel* m_portNameLabel = nullptr;
    CPopup* m_patchPopup = nullptr;
    CNameEditor* m_patchChNameEditor = nullptr;
    COnOffButton* m_delayButton = nullptr;
    CSpinBox* m_delayTimeSpinBox1 = nullptr;
    CDial* m_delayTimeDial = nullptr;
    CSpinBox* m_delayTimeSpinBox2 = nullptr;
    COnOffButton* m_phaseButton = nullptr;
    CMeter* m_meter = nullptr;
    CDial* m_attDial = nullptr;
    CLabelDisplay* m_attLabel = nullptr;
    // The unit labels inside the two spin boxes.
    QLabel* m_unitLabel1 = nullptr;
    QLabel* m_unitLabel2 = nullptr;

    void setupUi(QWidget* strip);
};
