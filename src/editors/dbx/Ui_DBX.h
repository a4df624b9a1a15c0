// The KNEE43 forms' controls: one row of a compressor (threshold, knee, attack, release, ratio and
// output knobs with their value labels, the knee indicator and button, and the meters), the link
// controls of the two-channel form, and the forms that hold two rows (Ui_DBX) or one (Ui_DBXS).
#pragma once

#include <QColor>

class CDial;
class CLabelDisplay;
class COnOffButton;
class CPixmapMeter;
class QLabel;
class QWidget;
class StateDisplayWidget;

namespace NS_Knee43 {

constexpr int kWidth = 530;
constexpr int kRowHeight = 60;
constexpr int kKnobFrames = 51;
constexpr int kMeterFrames = 20;
constexpr int kMeterTable = 1110;
constexpr int kKneeStates = 3;
// The labels' window colour.
const QColor kLabelWindow(44, 43, 40);

// The effect parameter of a named address: "FEkEffect/kEffectParam<n>".
QString parameterAddress(int n);

} // namespace NS_Knee43

struct Ui_Knee43Row {
    QLabel* background = nullptr;
    CDial* thresholdDial = nullptr;
    CLabelDisplay* thresholdLabel = nullptr;
    StateDisplayWidget* kneeDisplay = nullptr;
    COnOffButton* kneeButton = nullptr;
    CDial* attackDial = nullptr;
    CLabelDisplay* attackLabel = nullptr;
    CDial* releaseDial = nullptr;
    CLabelDisplay* releaseLabel = nullptr;
    CDial* ratioDial = nullptr;
    CLabelDisplay* ratioLabel = nullptr;
    CDial* outputDial = nullptr;
    CLabelDisplay* outputLabel = nullptr;
    CPixmapMeter* grMeter = nullptr;

    // The row's controls at y offset `top`; names end in `suffix` ("_1", "_2" or nothing);
    // `kneeName` and `backgroundName` name the indicator and the background.
    void build(QWidget* form, int top, const char* suffix, const char* backgroundName, const char* kneeName,
               const char* grMeterName);
    // Addresses from `firstParameter` (threshold) on: knee +1, attack +2, release +3, ratio +4,
    // output +5; the connections of knob texts to labels (the ratio keeps its unit).
    void address(int firstParameter);
    void connectLabels();
};

struct Ui_DBX {
    Ui_Knee43Row row[2];
    CPixmapMeter* lvlMeter[2] = {nullptr, nullptr};
    StateDisplayWidget* linkLED[2] = {nullptr, nullptr};
    COnOffButton* linkButton[2] = {nullptr, nullptr};

    void setupUi(QWidget* form);
};

struct Ui_DBXS {
    Ui_Knee43Row row;
    CPixmapMeter* lvlMeterL = nullptr;
    CPixmapMeter* lvlMeterR = nullptr;

    void setupUi(QWidget* form);
};
