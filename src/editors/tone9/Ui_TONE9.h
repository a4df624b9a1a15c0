// The TONE9 form's controls: six bands of knobs and on switches (band 1 and 6 with a filter-type
// knob, bands 2 to 5 with Q), input and output levels with their meters, the type switch and its
// lamp, the flat switch, the response graph with its zoom buttons, the close bar and the eighteen
// value labels. Every bound control follows the effect unit "FE".
#pragma once

class CDial;
class CHotspotLabel;
class CLabelDisplay;
class COnOffButton;
class CPixmapMeter;
class CVEQGraph;
class QFrame;
class QWidget;

namespace NS_Tone9 {
constexpr int kWidth = 530;
constexpr int kOpenHeight = 400;
// The graph's fold: the bar moves up by it and the window shrinks by it.
constexpr int kFold = 192;
constexpr int kBands = 6;
constexpr int kMidBands = 4;
constexpr int kParameters = 27;
constexpr int kLabels = 18;
// The effect parameters of the filter types: a type above 1 carries a gain.
constexpr int kLowTypeParameter = 1;
constexpr int kHighTypeParameter = 21;
constexpr int kFlatTimerMs = 1000;
} // namespace NS_Tone9

struct Ui_TONE9 {
    QFrame* backGround = nullptr;
    CDial* volumeDialLC = nullptr;
    CDial* volumeDialHC = nullptr;
    // Bands 1 to 6.
    CDial* volumeDialF[NS_Tone9::kBands] = {};
    CDial* volumeDialG[NS_Tone9::kBands] = {};
    COnOffButton* swToggle[NS_Tone9::kBands] = {};
    // Bands 2 to 5.
    CDial* volumeDialQ[NS_Tone9::kMidBands] = {};
    CDial* volumeDialL = nullptr;
    CDial* volumeDialR = nullptr;
    COnOffButton* typeToggle = nullptr;
    COnOffButton* driveCleanToggle = nullptr;
    COnOffButton* flatToggle = nullptr;
    CPixmapMeter* LevelMeterL = nullptr;
    CPixmapMeter* LevelMeterR = nullptr;
    CVEQGraph* VEQGraphBG = nullptr;
    COnOffButton* zoomInButton = nullptr;
    COnOffButton* zoomOutButton = nullptr;
    CHotspotLabel* closeBarLabel = nullptr;
    CLabelDisplay* qLabel[NS_Tone9::kMidBands] = {};
    CLabelDisplay* FLabel[NS_Tone9::kBands] = {};
    CLabelDisplay* GLabel[NS_Tone9::kBands] = {};
    CLabelDisplay* volInLabel = nullptr;
    CLabelDisplay* volOutLabel = nullptr;

    // Controls, title, addresses and the connections among the controls (the editor's own slots
    // are connected by the editor).
    void setupUi(QWidget* form);
};
