// The widgets of one matrix strip: a 54 by 561 frame holding, top to bottom, the big send column
// with its send-source pop-up, the sends from stereo and mono, the equaliser, the dynamics, the
// insert switch and the fader section, each section at its fixed place.
#pragma once

#include "StripFormClasses.h"

#include <QString>

namespace NSMatrixStrip {

constexpr int kStripWidth = 54;
constexpr int kStripHeight = 561;
constexpr int kSendColumnHeight = 173;
constexpr int kStereoColumnHeight = 59;
constexpr int kEqHeight = 50;
constexpr int kCompHeight = 28;
constexpr int kInsertHeight = 31;
constexpr int kFaderSectionHeight = 220;
constexpr int kCompMeterFrames = 7;
constexpr int kCompMeterTable = 6;
constexpr int kBands = 8;
constexpr int kSendStates = 5;
constexpr int kStereoSends = 3;
constexpr int kMixSends = 16;
// The selected-channel number of matrix 1.
constexpr int kSelectedChannelBase = 72;

// An image of the matrix strip, ":/img/k9rx_mtrx_" followed by the name and ".png".
QString imagePath(const char* name);

} // namespace NSMatrixStrip

class Ui_MatrixChannelStrip {
public:
    void setupUi(QWidget* strip);
    void retranslateUi(QWidget* strip);

    QGridLayout* gridLayout = nullptr;
    QFrame* wholeStrip = nullptr;

    CCompositeAux* CompositeAux = nullptr;
    CPopup* sendStatePopup = nullptr;

    CCompositeAux* Stereo = nullptr;
    CLabelDisplay* labSend = nullptr;

    QFrame* EQ = nullptr;
    COnOffButton* eqButton = nullptr;
    CEqCurve* eqCurve = nullptr;

    QFrame* Comp = nullptr;
    COnOffButton* compButton = nullptr;
    CThresholdMeter* compGRMeter = nullptr;

    QFrame* Insert = nullptr;
    COnOffButton* insertButton = nullptr;

    QFrame* MatrixFader = nullptr;
    CSelectButton* selectButton = nullptr;
    COnOffButton* cueButton = nullptr;
    COnOffButton* onButton = nullptr;
    CFader* fader = nullptr;
    StateDisplayBit* muteGroup = nullptr;
    StateDisplayWidget* recallSafe = nullptr;
    StateDisplayWidget* muteSafe = nullptr;
    CHotspotLabel* chIndex_Display = nullptr;
    CLabelDisplay* faderDisplay = nullptr;
    CNameEditor* nameEdName = nullptr;
};
