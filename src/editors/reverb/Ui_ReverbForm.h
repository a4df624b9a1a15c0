// The HALO-7 editors' controls, built by one builder from a row of the design table: the reverb
// graph over its zoom grid, the zoom group, the sliding panel cover with its label and button,
// the mix fader, the two return meters and the parameter panel with its ten value fields.
#pragma once

#include "ReverbDesign.h"

#include <QPixmap>

#include <array>
#include <memory>
#include <vector>

class CAnimMenu;
class CFader;
class COnOffButton;
class CPixmapMeter;
class CPixmapSwitcher;
class CPullDownMenu;
class CReverbGraph;
class CTextSlider;
class QFrame;
class QWidget;

struct Ui_ReverbForm {
    QWidget* page = nullptr;
    QFrame* background = nullptr;
    CPixmapSwitcher* graphFrame = nullptr;
    CReverbGraph* graph = nullptr;
    QFrame* zoomGroup = nullptr;
    COnOffButton* autoZoomButton = nullptr;
    CPullDownMenu* zoomMenu = nullptr;
    COnOffButton* zoomOutButton = nullptr;
    COnOffButton* zoomInButton = nullptr;
    CAnimMenu* panelCover = nullptr;
    CPixmapSwitcher* panelLabel = nullptr;
    COnOffButton* panelButton = nullptr;
    CFader* mixFader = nullptr;
    CPixmapMeter* meterL = nullptr;
    CPixmapMeter* meterR = nullptr;
    QFrame* parameterPanel = nullptr;
    std::array<CTextSlider*, NS_Reverb::kFieldCount> fields{};

    // The strips the controls show, held so that another editor shares them.
    std::vector<std::shared_ptr<const QPixmap>> strips;

    // Builds the controls in the table's order, then the title and the addresses.
    void setupUi(QWidget* form, const NS_Reverb::Design& design);

    QPixmap strip(const char* name);
};
