// The widgets of one DCA strip: a 54 by 203 frame holding, top to bottom, CUE and ON, the fader
// with its nominal-level dot, the recall-safe mark, the DCA number, the fader's value and the name.
#pragma once

#include "StripFormClasses.h"

#include <QString>

namespace NSDCAStrip {

constexpr int kStripWidth = 54;
constexpr int kStripHeight = 203;
// The fader value of the nominal level, 0 dB.
constexpr int kNominalLevel = 823;

// An image of the DCA strip, ":/img/k9rx_dca_" followed by the name and ".png".
QString imagePath(const char* name);

} // namespace NSDCAStrip

class Ui_CMasterDCA {
public:
    void setupUi(QWidget* strip);
    void retranslateUi(QWidget* strip);

    QGridLayout* gridLayout = nullptr;
    QFrame* frame190 = nullptr;
    QFrame* frmMain = nullptr;
    COnOffButton* onofCue = nullptr;
    COnOffButton* onofOn = nullptr;
    CFader* fadFader = nullptr;
    StateDisplayWidget* NominalDisplay = nullptr;
    StateDisplayWidget* RecallSafePixmap = nullptr;
    CHotspotLabel* hotTitle = nullptr;
    CLabelDisplay* lblFader = nullptr;
    CNameEditor* edName = nullptr;
};
