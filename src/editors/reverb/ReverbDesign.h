// What tells the HALO-7 hall, room and plate editors apart: object names, images, sizes, the value
// colour, the graph's reverb type and the zoom a new editor shows. One row per editor; the one
// builder (Ui_ReverbForm) reads nothing else.
#pragma once

#include "CReverbGraph.h"

#include <QColor>
#include <QRect>
#include <QSize>

#include <array>

namespace NS_Reverb {

enum class Kind { Hall, Room, Plate };

constexpr int kZoomFrames = CReverbGraph::kZoomCount;
constexpr int kButtonFrames = 2;
constexpr int kLabelFrames = 2;
constexpr int kMeterFrames = 51;
// The return meters' thresholds: the registered table of 50 steps for their 51 frames. Without
// one, an empty bound list would keep them on their first two frames whatever the level.
constexpr int kMeterTable = 1140;
constexpr int kFieldCount = 10;
constexpr int kFieldPageStep = 441;
// The field of the reverb time, which a room-size change refreshes.
constexpr int kReverbTimeField = 0;
// The room size's parameter number.
constexpr int kRoomSizeParameter = 6;
// The zoom menu's items, one per grid frame and graph span.
inline const char* const kZoomItems = "500ms;1s;2s;3s;4s;5s;10s;25s;50s";
inline const char* const kGridImage = "revb_ReverbGrid1";
inline const char* const kMeterImage = "revb_Halo7Meter";
// The mix fader's track under its thumb: the background shows no slot of its own.
inline const char* const kMixTrackImage = "revb_ReverbMixTrack";
inline const char* const kRoomSizeAddress = "FEkEffect/kEffectParam6";
inline const char* const kMixAddress = "FEkEffect/kEffectMix";
inline const char* const kReturnLAddress = "FEkMeterRack/kMeterRackReturnL";
inline const char* const kReturnRAddress = "FEkMeterRack/kMeterRackReturnR";

// Places shared by the three editors, relative to each control's parent.
inline const QRect kGraphFramePlace(13, 30, 504, 372);
inline const QRect kZoomGroupPlace(434, 373, 84, 29);
inline const QRect kAutoZoomPlace(0, 0, 84, 14);
inline const QRect kZoomMenuPlace(0, 14, 50, 15);
inline const QRect kZoomOutPlace(50, 14, 17, 15);
inline const QRect kZoomInPlace(67, 14, 17, 15);
inline const QRect kCoverPlace(215, 23, 298, 92);
inline const QRect kPanelLabelPlace(215, 2, 296, 23);
inline const QRect kPanelButtonPlace(513, 2, 15, 23);
inline const QRect kMixFaderPlace(351, 425, 140, 20);
inline const QRect kMeterLPlace(102, 430, 156, 5);
inline const QRect kMeterRPlace(102, 435, 156, 5);
inline const QRect kPanelPlace(215, 24, 298, 92);
inline const QSize kFieldSize(42, 9);

// One value field of the parameter panel.
struct FieldRow {
    const char* ending; // after the editor's prefix: "largeHall" + "ReverbTime"
    int parameter;      // kEffectParam<n>
    int x, y;           // in the panel
    int tableId;
    bool wholeNumber; // range divisor 1, no value label, "%3.0f"
};

const std::array<FieldRow, kFieldCount>& fieldRows();

struct Design {
    Kind kind;
    const char* formName;
    const char* title;
    const char* prefix; // of the value fields' names
    QSize size;
    QSize pageSize;
    QSize backgroundSize;
    bool metersOnEditor; // the plate's and room's meters are the editor's children, the hall's the page's
    bool zoomInSwapped;
    CReverbGraph::revType reverbType;
    bool setsReverbType;
    int initialZoom;
    QColor valueColour;
    // Object names.
    const char* page;
    const char* background;
    const char* graphFrame;
    const char* graph;
    const char* zoomGroup;
    const char* autoZoom;
    const char* zoomMenu;
    const char* zoomOut;
    const char* zoomIn;
    const char* cover;
    const char* panelLabel;
    const char* panelButton;
    const char* mixFader;
    const char* meterL;
    const char* meterR;
    const char* panel;
    // Images (":/img/k9rx_<name>.png").
    const char* backgroundImage;
    const char* autoZoomImage;
    const char* zoomMenuImage;
    const char* zoomOutImage;
    const char* zoomInImage;
    const char* closeImage;
    const char* moveImage;
    const char* panelLabelImage;
    const char* panelButtonImage;
    const char* thumbImage;
    const char* panelImage;
};

const Design& design(Kind kind);

// "FEkEffect/kEffectParam<n>"
QString parameterAddress(int n);

} // namespace NS_Reverb
