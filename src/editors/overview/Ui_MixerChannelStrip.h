// The widgets of one mix strip: a 54 by 488 outline holding the sections from the output ports at
// the top to the fader section at the bottom, each at its own fixed place.
#pragma once

#include "DisplayTables.h"
#include "StripFormClasses.h"

#include <QString>

namespace NSMixStrip {

constexpr int kMixStripWidth = 54;
constexpr int kMixStripHeight = 488;
constexpr int kMixFontPoints = 8;
constexpr int kMixKnobFrames = 61;
constexpr int kMixCompMeterFrames = 7;
constexpr int kMixThumbHeight = 36;
constexpr int kMixMatrixSends = 8;
constexpr int kMixPortTable = NS_DisplayTables::kOutputPortTable;
// Mix n (from 0) is selected-channel number 56 + n.
constexpr int kFirstMixSelCh = 56;

// An image of the strip, ":/img/k9rx_mix_" followed by the name and ".png".
QString mixImagePath(const char* name);

} // namespace NSMixStrip

namespace Ui {

class MixerChannelStrip {
public:
    void setupUi(QWidget* strip);
    void retranslateUi(QWidget* strip);

    QGridLayout* gridLayout = nullptr;
    QFrame* wholeStrip = nullptr;

    QFrame* Port = nullptr;
    CPopup* port_popup = nullptr;

    QFrame* EQ = nullptr;
    CEqCurve* eqCurve = nullptr;
    COnOffButton* eqButton = nullptr;

    QFrame* Dynamics1 = nullptr;
    CThresholdMeter* cMeter = nullptr;
    COnOffButton* onofDyn1 = nullptr;

    QFrame* Insert = nullptr;
    COnOffButton* insertButton = nullptr;

    CCompositeAux* CompositeAux = nullptr;

    QFrame* MixPan = nullptr;
    CDial* Pan = nullptr;
    COnOffButton* onofLCR = nullptr;
    CLabelDisplay* mix_status = nullptr;
    COnOffButton* onofMono = nullptr;
    COnOffButton* onofStereo = nullptr;

    CLabelDisplay* VariFix = nullptr;

    QFrame* MixFader = nullptr;
    StateDisplayBit* muteGroup = nullptr;
    StateDisplayWidget* recallSafe = nullptr;
    StateDisplayWidget* muteSafe = nullptr;
    CNameEditor* nameEdName = nullptr;
    CLabelDisplay* fader_display = nullptr;
    CHotspotLabel* hotChannel = nullptr;
    CFader* fader = nullptr;
    COnOffButton* onButton = nullptr;
    COnOffButton* cueButton = nullptr;
    CSelectButton* selectButton = nullptr;
};

} // namespace Ui
