// The controls of the 31-band graphic equaliser window: the response curve, the fader panel that
// the window fills with 31 gain faders, the rack's input and output patches with their meters and
// names, and the on, flat, library and link switches.
#pragma once

#include "RackPatchPopups.h"

class CGEQCurve;
class CMeter;
class CNameEditor;
class COnOffButton;
class CPopup;
class QFrame;
class QWidget;
class StateDisplayWidget;

namespace NSGEQForm {

constexpr int kWidth = 836;
constexpr int kHeight = 468;
constexpr int kBands = 31;
constexpr int kFaderFrames = 3;
constexpr int kFaderTable = -7;
constexpr int kRackSourceTable = NSRackPatch::kInputTable;
constexpr int kRackDestinationTable = NSRackPatch::kOutputTable;
constexpr int kNameCharacters = 8;
constexpr int kMeterSelector = 6;

} // namespace NSGEQForm

struct Ui_GEQ {
    QFrame* main_frame = nullptr;
    CGEQCurve* the_curve = nullptr;
    StateDisplayWidget* fader_scale_bgnd = nullptr;

    QFrame* input_Meter = nullptr;
    CPopup* inputMenu = nullptr;
    CNameEditor* inputName = nullptr;
    CMeter* inputMeter = nullptr;

    QFrame* output_Meter = nullptr;
    CPopup* outputMenu = nullptr;
    CNameEditor* outputName = nullptr;
    CMeter* outputMeter = nullptr;

    COnOffButton* library = nullptr;
    COnOffButton* eqflat = nullptr;
    COnOffButton* geq_on_off_switch = nullptr;
    QFrame* linkBtnFrame = nullptr;
    COnOffButton* link_button = nullptr;

    // The form's widgets with their addresses; the faders and their fields come from the window.
    void setupUi(QWidget* window);
};
