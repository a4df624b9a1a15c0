// The ReelPair form's controls: the record section (left) and the reproduce section (right), each
// a background with one frame per machine type, a machine menu and three knobs; the switches for
// tape speed, tape kind, make-up, record and VU adjust; two VU meters, two level meters, the VU
// adjust knob, the reels and seven value labels. Everything lies on the frame `container`.
#pragma once

class CDial;
class CLabelDisplay;
class CMovieWidget;
class COnOffButton;
class CPixmapMeter;
class CPixmapSwitcher;
class CPullDownMenu;
class QFrame;
class QWidget;

namespace NS_ReelPair {
constexpr int kWidth = 530;
constexpr int kHeight = 270;
constexpr int kMachines = 4;
// The machine menu's items, in the order of the machine index.
inline const char* const kMachineItems = "Swiss 70;Swiss 78;Swiss 85;America 70";
inline const char* const kAnimations = "tapeAnimOld.gif;tapeAnimNew.gif";
} // namespace NS_ReelPair

struct Ui_ReelPair {
    QFrame* container = nullptr;
    CPixmapSwitcher* leftPixmapSwitcher = nullptr;
    CPixmapSwitcher* rightPixmapSwitcher = nullptr;
    CPullDownMenu* leftPullDownMenu = nullptr;
    CPullDownMenu* rightPullDownMenu = nullptr;
    CDial* farLeftDial = nullptr;
    CDial* leftTopDial = nullptr;
    CDial* bottomLeftDial = nullptr;
    CDial* farRightDial = nullptr;
    CDial* rightTopDial = nullptr;
    CDial* lowDial = nullptr;
    CDial* vuAdjustDial = nullptr;
    COnOffButton* speedToggleControl = nullptr;
    COnOffButton* oldNewToggleControl = nullptr;
    COnOffButton* MakeUpToggle = nullptr;
    COnOffButton* recordToggleControl = nullptr;
    COnOffButton* vuAdjustToggle = nullptr;
    CPixmapMeter* VuMeter1 = nullptr;
    CPixmapMeter* VuMeter2 = nullptr;
    CPixmapMeter* LevelMeter1 = nullptr;
    CPixmapMeter* LevelMeter2 = nullptr;
    CMovieWidget* tapeMovie = nullptr;
    CLabelDisplay* lHighDisplay = nullptr;             // leftTopDial
    CLabelDisplay* lHighDisplay_2_2 = nullptr;         // farLeftDial
    CLabelDisplay* lHighDisplay_2 = nullptr;           // bottomLeftDial
    CLabelDisplay* lHighDisplay_2_2_2_2_2 = nullptr;   // rightTopDial
    CLabelDisplay* lHighDisplay_2_2_2_2_2_2 = nullptr; // farRightDial
    CLabelDisplay* lHighDisplay_2_2_2_2 = nullptr;     // lowDial
    CLabelDisplay* lHighDisplay_2_2_2 = nullptr;       // vuAdjustDial

    // Controls, title, addresses and the connections among the controls (the editor's own
    // signals and slots are connected by the editor).
    void setupUi(QWidget* form);
};
