// The widgets of the stereo and mono strip: a 162 by 463 outline whose left 108 pixels serve the
// stereo pair and whose right 54 pixels serve the mono bus, sections from the equaliser at the top
// to the fader section at the bottom.
#pragma once

#include "StripFormClasses.h"

#include <QPoint>
#include <QRect>

namespace NSMastStereo {

constexpr int kStripWidth = 162;
constexpr int kStripHeight = 463;
// The stereo pair's part ends here; the mono part lies to the right of it.
constexpr int kPairWidth = 108;
constexpr int kColumnWidth = 54;
constexpr int kFaderSectionHeight = 220;
constexpr int kSendHeader = 14;
constexpr int kSendLayerFirst = 40;
constexpr int kSendLayerSecond = 41;
constexpr int kMatrixSends = 8;
constexpr int kKnobFrames = 61;
constexpr int kCompMeterFrames = 7;
constexpr int kGroupBands = 8;
constexpr int kNameLength = 8;

// Places in the fader section of the widgets that the sends-on-fader look moves.
struct FaderPlaces {
    QPoint faderLR;
    QPoint labelLR;
    QPoint muteGroupLR;
    QPoint recallSafeLR;
    QPoint muteSafeLR;
    QPoint hotChannelLR;
};
const FaderPlaces& normalPlaces();
const FaderPlaces& sendsOnFaderPlaces();
// The right fader and its label, shown in the sends-on-fader look only.
constexpr QPoint kFaderR(78, 50);
constexpr QPoint kLabelR(59, 193);

} // namespace NSMastStereo

class Ui_CMastStereo {
public:
    void setupUi(QWidget* strip);
    void retranslateUi(QWidget* strip);

    QGridLayout* gridLayout = nullptr;
    QFrame* frame3 = nullptr;

    QFrame* Equalizer = nullptr;
    COnOffButton* onofEqLR = nullptr;
    CEqCurve* eqEqLR = nullptr;
    COnOffButton* onofEqC = nullptr;
    CEqCurve* eqEqC = nullptr;

    QFrame* Compressor = nullptr;
    COnOffButton* onofDyn1LR = nullptr;
    CThresholdMeter* metDyn1LR = nullptr;
    COnOffButton* onofDyn1C = nullptr;
    CThresholdMeter* metDyn1C = nullptr;

    QFrame* Insert = nullptr;
    COnOffButton* stInsertButton = nullptr;
    COnOffButton* monoInsertButton = nullptr;

    CCompositeAux* CompositeAuxL = nullptr;
    CCompositeAux* CompositeAuxR = nullptr;
    CCompositeAux* CompositeAuxC = nullptr;

    QFrame* Pan = nullptr;
    CDial* dialPanLR = nullptr;
    CLabelDisplay* lblPanLR = nullptr;
    CLabelDisplay* lblPanC = nullptr;

    QFrame* Fader = nullptr;
    CSelectButton* onofSelectL = nullptr;
    CSelectButton* onofSelectR = nullptr;
    CSelectButton* onofSelectC = nullptr;
    COnOffButton* onofCueLR = nullptr;
    COnOffButton* onofCueC = nullptr;
    COnOffButton* onofOnLR = nullptr;
    COnOffButton* onofOnC = nullptr;
    CFader* fadMainFaderLR = nullptr;
    CFader* fadMainFaderR = nullptr;
    CFader* fadMainFaderC = nullptr;
    CLabelDisplay* lblFaderLR = nullptr;
    CLabelDisplay* lblFaderR = nullptr;
    CLabelDisplay* lblFaderC = nullptr;
    StateDisplayBit* muteGroupLR = nullptr;
    StateDisplayBit* muteGroupC = nullptr;
    StateDisplayWidget* recallSafeLR = nullptr;
    StateDisplayWidget* muteSafeLR = nullptr;
    StateDisplayWidget* recallSafeC = nullptr;
    StateDisplayWidget* muteSafeC = nullptr;
    CHotspotLabel* hotChannelLR = nullptr;
    CHotspotLabel* hotChannelC = nullptr;
    CNameEditor* nameEdNameL = nullptr;
    CNameEditor* nameEdNameR = nullptr;
    CNameEditor* nameEdNameC = nullptr;
};
