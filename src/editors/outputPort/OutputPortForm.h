// The Output Port window's own controls: the tab row, the delay unit buttons with the speeds of
// sound and the sampling rate, and the frame that holds the eight strips.
#pragma once

class CDWTabWidget;
class COnOffButton;
class QFrame;
class QLabel;
class QWidget;

struct Ui_OutputPort {
    static constexpr int kWidth = 891;
    static constexpr int kHeight = 461;

    CDWTabWidget* m_tabWidget = nullptr;
    QFrame* m_base = nullptr;
    QFrame* m_delayScaleFrame = nullptr;
    COnOffButton* m_delayScaleMeterButton = nullptr;
    QLabel* m_meterLabel = nullptr;
    COnOffButton* m_delayScaleFeetButton = nullptr;
    QLabel* m_feetLabel = nullptr;
    COnOffButton* m_delayScaleSampleButton = nullptr;
    QLabel* m_sampleLabel = nullptr;
    COnOffButton* m_delayScaleMsecButton = nullptr;
    QFrame* m_stripContainer = nullptr;

    void setupUi(QWidget* window);
};
