// The widgets of one stereo input strip: a 108 by 648 outline whose left half carries the left
// channel and right half the right channel where a section has one control per channel, and one
// centred control where the stereo input has one.
#pragma once

#include "StripFormClasses.h"

namespace NSStin {

constexpr int kStripWidth = 108;
constexpr int kStripHeight = 648;
constexpr int kHalfWidth = kStripWidth / 2;
// The selected-channel numbers of the stereo inputs start after the 48 input channels.
constexpr int kSelectBase = 48;

} // namespace NSStin

class Ui_CStin1_4 {
public:
    void setupUi(QWidget* strip);
    void retranslateUi(QWidget* strip);

    QGridLayout* gridLayout = nullptr;
    QFrame* frmMainOutline = nullptr;

    QFrame* Source = nullptr;
    CPopup* popSourceL = nullptr;
    CPopup* popSourceR = nullptr;

    QFrame* HA_Gain = nullptr;
    CHADial* dialHaGainL = nullptr;
    CLabelDisplay* labHaGainL = nullptr;
    COnOffButton* onof48vL = nullptr;
    COnOffButton* onofPhaseL = nullptr;
    CHADial* dialHaGainR = nullptr;
    CLabelDisplay* labHaGainR = nullptr;
    COnOffButton* onof48vR = nullptr;
    COnOffButton* onofPhaseR = nullptr;

    QFrame* High_Pass_Filter = nullptr;
    COnOffButton* onoffHpf = nullptr;
    CTextSlider* labHpf = nullptr;

    QFrame* Insert = nullptr;

    QFrame* Equalizer = nullptr;
    COnOffButton* onofEq = nullptr;
    CEqCurve* eqEqualiser = nullptr;

    QFrame* Gate = nullptr;
    COnOffButton* onofGate = nullptr;
    CThresholdMeter* threshGateL = nullptr;
    CThresholdMeter* threshGateR = nullptr;

    QFrame* Compressor = nullptr;
    COnOffButton* onofCompress = nullptr;
    CThresholdMeter* metCompressL = nullptr;
    CThresholdMeter* metCompressR = nullptr;

    CCompositeAux* CompositeAux = nullptr;
    StateDisplayWidget* sendStateDisp = nullptr;

    QFrame* Pan = nullptr;
    CDial* dialPan = nullptr;
    CLabelDisplay* labPan = nullptr;
    COnOffButton* onofStereo = nullptr;
    COnOffButton* onofMono = nullptr;
    COnOffButton* onofLCR = nullptr;

    QFrame* Fader = nullptr;
    CSelectButton* onofSelectL = nullptr;
    CSelectButton* onofSelectR = nullptr;
    COnOffButton* onofCue = nullptr;
    COnOffButton* onofOn = nullptr;
    CFader* fadFader = nullptr;
    StateDisplayBit* dcaGroup = nullptr;
    StateDisplayBit* muteGroup = nullptr;
    StateDisplayWidget* recallSafe = nullptr;
    StateDisplayWidget* muteSafe = nullptr;
    CHotspotLabel* hotChan = nullptr;
    CLabelDisplay* labVol = nullptr;
    CNameEditor* edNameL = nullptr;
    CNameEditor* edNameR = nullptr;
};
