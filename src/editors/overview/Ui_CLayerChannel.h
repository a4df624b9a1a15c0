// The widgets of one input channel strip: a 54 by 648 outline holding the sections from the input
// patch at the top to the fader section at the bottom, each at its own fixed place.
#pragma once

#include "StripFormClasses.h"

#include <QString>

namespace NSLayerChannel {

constexpr int kStripWidth = 54;
constexpr int kStripHeight = 648;
constexpr int kFaderSectionHeight = 220;
constexpr int kFontPoints = 8;
constexpr int kButtonFrames = 3;
constexpr int kKnobFrames = 61;
constexpr int kGateMeterFrames = 4;
constexpr int kCompMeterFrames = 7;
constexpr int kSendStateFrames = 2;
constexpr int kGroupBands = 8;
constexpr int kMixSends = 16;
constexpr int kMatrixSends = 8;

// An image of the strip, ":/img/k9rx_over_" followed by the name and ".png".
QString imagePath(const char* name);
QString stripFontFamily();

} // namespace NSLayerChannel

class Ui_CLayerChannel {
public:
    void setupUi(QWidget* strip);
    void retranslateUi(QWidget* strip);

    QGridLayout* gridLayout = nullptr;
    QFrame* frmMainOutline = nullptr;

    QFrame* Patch_Input = nullptr;
    CPopup* patchinput_popup = nullptr;

    QFrame* HA_Gain = nullptr;
    CHADial* dialHaGain = nullptr;
    CLabelDisplay* lblHaGain = nullptr;
    COnOffButton* onof48v = nullptr;
    COnOffButton* OnOffPhase = nullptr;

    QFrame* High_Pass_Filter = nullptr;
    COnOffButton* onofHpf = nullptr;
    CTextSlider* txstSlideDelay_2 = nullptr;

    QFrame* Insert = nullptr;
    COnOffButton* OnOffInsert = nullptr;
    COnOffButton* OnOffDirect_Out = nullptr;

    QFrame* Equalizer = nullptr;
    COnOffButton* onofEQ = nullptr;
    CEqCurve* cEqCurve1 = nullptr;

    QFrame* Gate = nullptr;
    COnOffButton* onofGate = nullptr;
    CThresholdMeter* gate_meter = nullptr;

    QFrame* Compressor = nullptr;
    COnOffButton* onofComp = nullptr;
    CThresholdMeter* comp_meter_gr = nullptr;

    CCompositeAux* CompositeAux = nullptr;
    StateDisplayWidget* sendStateDisp = nullptr;

    QFrame* Pan = nullptr;
    CDial* dialPan = nullptr;
    CLabelDisplay* lblPan = nullptr;
    COnOffButton* onofStereo = nullptr;
    COnOffButton* onofMono = nullptr;
    COnOffButton* onofLCR = nullptr;

    QFrame* Fader = nullptr;
    CHotspotLabel* hotChannel = nullptr;
    COnOffButton* onofOn = nullptr;
    COnOffButton* onofCue = nullptr;
    CSelectButton* onoffSelect = nullptr;
    StateDisplayBit* dcaGroup = nullptr;
    StateDisplayBit* muteGroup = nullptr;
    StateDisplayWidget* muteSafe = nullptr;
    StateDisplayWidget* recallSafe = nullptr;
    CFader* fadFader = nullptr;
    CLabelDisplay* labelSliderValue = nullptr;
    CNameEditor* nameEdName = nullptr;
};
