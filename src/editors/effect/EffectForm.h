// The controls of the Effect Editor window: the left strip with the unit's patches, meters, type,
// bypass, cue, library, mix balance and tempo, and the page stack whose generic page holds the
// type's control groups and the 32 parameter knobs, and whose add-on page holds an embedded editor.
#pragma once

#include "DisplayTables.h"

#include <QString>

class CDial;
class CMeter;
class CNameEditor;
class COnOffButton;
class CPopup;
class QFrame;
class QLabel;
class QProgressBar;
class QStackedWidget;
class QWidget;
class StateDisplayWidget;

namespace NSEffectForm {

constexpr int kWidth = 835;
constexpr int kHeight = 467;
constexpr int kPageX = 290;
constexpr int kPageWidth = 546;
constexpr int kPageHeight = 468;
constexpr int kKnobCount = 32;
constexpr int kKnobColumns = 8;
constexpr int kKnobFrames = 61;
constexpr int kEffectTypeTable = 260;
constexpr int kRackSourceTable = NS_DisplayTables::kOutputSourceTable;
constexpr int kRackDestinationTable = NS_DisplayTables::kRackDestinationTable;
constexpr int kIconFrames = 68;
constexpr int kNameCharacters = 8;

// "dial_group_N" and its labels, N from 1.
QString knobName(int n);
QString valueLabelName(int n);
QString nameLabelName(int n);

} // namespace NSEffectForm

struct Ui_EFFECT {
    QFrame* effect_main = nullptr;

    QFrame* input_Meter = nullptr;
    CNameEditor* inputLName = nullptr;
    CNameEditor* inputRName = nullptr;
    CMeter* inputLMeter = nullptr;
    CMeter* inputRMeter = nullptr;
    CPopup* leftInputChMenu = nullptr;
    CPopup* rightInputChMenu = nullptr;

    QFrame* output_Meter = nullptr;
    CNameEditor* outputLName = nullptr;
    CNameEditor* outputRName = nullptr;
    CMeter* outputLMeter = nullptr;
    CMeter* outputRMeter = nullptr;
    CPopup* leftOutputChMenu = nullptr;
    CPopup* rightOutputChMenu = nullptr;

    QStackedWidget* pageStack = nullptr;
    QWidget* WSPage1 = nullptr;
    QWidget* WSPage2 = nullptr;
    QFrame* genericPage = nullptr;
    QFrame* addonPage = nullptr;

    QFrame* dial_group_plyRec = nullptr;
    COnOffButton* playButton = nullptr;
    COnOffButton* recButton = nullptr;
    QProgressBar* FrzprogressBar = nullptr;

    QFrame* dial_group_solo = nullptr;
    COnOffButton* mid = nullptr;
    COnOffButton* low = nullptr;
    COnOffButton* high = nullptr;

    QFrame* dial_group_TONE9 = nullptr;
    COnOffButton* drive_btn = nullptr;
    COnOffButton* clean_btn = nullptr;
    COnOffButton* flat_btn = nullptr;

    QFrame* dial_group_GR = nullptr;
    CMeter* meterLow = nullptr;
    CMeter* meterMid = nullptr;
    CMeter* MeterHigh = nullptr;
    QFrame* dial_group_GR_ST = nullptr;
    CMeter* grmeterL = nullptr;
    CMeter* grmeterR = nullptr;
    QFrame* dial_group_GR_DUAL = nullptr;
    CMeter* grmeter1 = nullptr;
    CMeter* grmeter2 = nullptr;

    StateDisplayWidget* effectImageDisplay = nullptr;
    COnOffButton* cue = nullptr;
    COnOffButton* library_button = nullptr;
    QLabel* effect_ioType = nullptr;
    COnOffButton* bypass = nullptr;

    QFrame* dial_group_tempo = nullptr;
    CDial* tempo_dial = nullptr;
    QLabel* parm_disp_tempo = nullptr;
    COnOffButton* tap_tempo = nullptr;
    COnOffButton* midi_clk = nullptr;

    QFrame* dial_group_mix_balance = nullptr;
    CDial* dial_group_balance = nullptr;
    QLabel* parm_disp_balance = nullptr;

    CPopup* effect_type = nullptr;
    QLabel* effect_name_display = nullptr;
    COnOffButton* page_button = nullptr;

    // The form's widgets with their addresses; the knobs come from the window's init.
    void setupUi(QWidget* window);
};
