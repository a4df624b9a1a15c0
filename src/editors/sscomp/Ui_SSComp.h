// The KNEE41 forms' controls: the compressor half (input, ratio, attack, release and output knobs,
// the auto and side switches, four value labels and the column of four meter-mode buttons) and
// the forms that hold two halves with a meter position each (Ui_SSComp) or one half with a left
// and a right meter position (Ui_SSCompSingle).
#pragma once

#include "Knee41MeterPosition.h"

class CDial;
class CLabelDisplay;
class COnOffButton;
class CRadioButton;
class QFrame;
class QLabel;
class QWidget;

namespace NS_Knee41 {
constexpr int kWidth = 530;
constexpr int kHalfHeight = 200;
constexpr int kSingleHeight = 203;
constexpr int kKnobFrames = 51;
constexpr int kRatioFrames = 5;
constexpr int kSwitchFrames = 3;
constexpr int kVUFrames = 52;
constexpr int kGRFrames = 41;
constexpr int kVUTable = 1101;
constexpr int kGRTable = 1100;
} // namespace NS_Knee41

struct Ui_Knee41Half {
    QLabel* background = nullptr;
    QFrame* buttonGroupFrame = nullptr;
    CRadioButton* grRadio = nullptr;
    CRadioButton* push10Radio = nullptr;
    CRadioButton* push20Radio = nullptr;
    CRadioButton* offRadio = nullptr;
    CDial* inputDial = nullptr;
    CDial* ratioDial = nullptr;
    CDial* attackDial = nullptr;
    CDial* releaseDial = nullptr;
    CDial* outputDial = nullptr;
    COnOffButton* autoToggle = nullptr;
    COnOffButton* sideToggle = nullptr;
    CLabelDisplay* inputLabel = nullptr;
    CLabelDisplay* outputLabel = nullptr;
    CLabelDisplay* attackLabel = nullptr;
    CLabelDisplay* releaseLabel = nullptr;

    // The half's controls at y offset `top`; names end in `suffix`; the background and the
    // frame take their own names.
    void build(QWidget* form, int top, const char* suffix, const char* backgroundName, const char* frameName,
               int outputLabelX);
    // Parameters from `first` (input) on: ratio +1, attack +2, release +3, output +4, auto +5, side +6.
    void address(int first);
    void connectLabels();
};

struct Ui_SSComp {
    Ui_Knee41Half half[2];
    Knee41MeterPosition meters[2];

    void setupUi(QWidget* form);
};

struct Ui_SSCompSingle {
    Ui_Knee41Half half;
    Knee41MeterPosition left;
    Knee41MeterPosition right;

    void setupUi(QWidget* form);
};
