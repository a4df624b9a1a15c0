/*
 * Holds the constant tables from which the shared form and its builder make each of the three
 * editors. The field rows are common to all three; the design rows differ per editor and are
 * reached through a lookup by kind. The tables last as long as the program, so a form may keep a
 * reference to its row instead of a copy. The values carry no logic of their own, but their order
 * matters in both tables.
 */
#include "ReverbDesign.h"

namespace NS_Reverb {

// The order is that of the parameter numbers, not of the screen. A row's index is also its index
// in the form's field array, so ReverbTime must stay first to match kReverbTimeField. RoomSize,
// for example, has index 5, parameter 6 and table id -106, and its place (100, 52) puts it fourth
// in the left column, where rows lie 15 pixels apart.
const std::array<FieldRow, kFieldCount>& fieldRows() {
    // Left column: reverb time, initial delay, decay, room size, diffusion; right column: HPF,
    // LPF, high ratio, low ratio, low frequency. The panel image carries the captions.
    static const std::array<FieldRow, kFieldCount> rows = {{
        {"ReverbTime", 1, 100, 7, -101, false},
        {"InitialDelay", 2, 100, 22, -102, false},
        {"HiRatio", 3, 237, 37, -103, false},
        {"LowRatio", 4, 237, 52, -104, false},
        {"Diffusion", 5, 100, 67, -105, true},
        {"RoomSize", 6, 100, 52, -106, true},
        {"Decay", 7, 100, 37, -107, true},
        {"LowFreq", 8, 237, 67, -108, false},
        {"HPF", 9, 237, 7, -109, false},
        {"LPF", 10, 237, 22, -110, false},
    }};
    return rows;
}

namespace {

// Values are matched to the members of Design by position, and long runs of them are plain
// strings, so two swapped names would still compile. The hall leaves setsReverbType false, so its
// Large_Hall entry is not applied to the graph by the builder. Initial zoom 4, counted from 0, is
// the menu's "4s".
const Design kHall = {
    Kind::Hall,
    "reverbEffect",
    "HALO-7 Hall",
    "largeHall",
    QSize(530, 450),
    QSize(530, 460),
    QSize(530, 450),
    false,
    false,
    CReverbGraph::Large_Hall,
    false,
    4,
    QColor(220, 221, 215),
    "largeHallPage",
    "largeHallBG",
    "largeHallGraph",
    "largeHallReverbGraph",
    "largeHallZoomCtrlGroup",
    "largeHallAutoZoomButton",
    "largeHallZoomPDMenu",
    "largeHallIncZoomTgl",
    "largeHallDecZoomTgl",
    "largeHallAnimMenu",
    "largeHallOpenCloseLabel",
    "largeHallAnimDial",
    "largeHallMixFader",
    "Halo7HallMeter_L",
    "Halo7HallMeter_R",
    "largeHallParams",
    "revb_ReverbBack_Hall",
    "revb_az_hall",
    "revb_ReverbHallZoomText",
    "revb_ReverbHallZoomMinusOn",
    "revb_ReverbHallZoomPlusOn",
    "revb_ReverbHallParamsClose",
    "revb_ReverbParamsMoveHall",
    "revb_ReverbHallOpenLabel",
    "revb_ReverbDial4",
    "revb_ReverbSliderHall",
    "revb_ReverbHallParamsOpen",
};

// The form is one pixel narrower than its page (529 against 530), so the page's last column is cut
// off. Initial zoom 1 is the menu's "1s".
const Design kRoom = {
    Kind::Room,
    "reverbRoomEffect",
    "HALO-7 Room",
    "warmRoom",
    QSize(529, 450),
    QSize(530, 450),
    QSize(530, 450),
    true,
    true,
    CReverbGraph::Warm_Room,
    true,
    1,
    QColor(0, 204, 255),
    "warmRoomPage",
    "warmRoomBG",
    "warmRoomGraph",
    "warmRoomReverbGraph",
    "warmRoomZoomCtrlGroup",
    "warmRoomAutoZoomButton",
    "warmRoomZoomPDMenu",
    "warmRoomIncZoomTgl",
    "warmRoomDecZomTgl", // as the room's form has always spelt it
    "warmRoomAnimMenu",
    "warmRoomOpenCloseLabel",
    "warmRoomAnimDial",
    "warmRoomMixFader",
    "Halo7RoomMeter_L",
    "Halo7RoomMeter_R",
    "warmRoomParams",
    "revb_ReverbBack_Room",
    "revb_az_room",
    "revb_ReverbRoomZoomText",
    "revb_ReverbRoomZoomMinusOn",
    "revb_ReverbRoomZoomPlusOn",
    "revb_ReverbRoomParamsClose",
    "revb_ReverbParamsMoveRoom",
    "revb_ReverbRoomOpenLabel",
    "revb_ReverbDial2",
    "revb_ReverbSliderRoom",
    "revb_ReverbRoomParamsOpen",
};

// The background is larger than the page, 610 by 530 against 530 by 450, and as the page's child
// it is clipped to it. Initial zoom 3 is the menu's "3s".
const Design kPlate = {
    Kind::Plate,
    "reverbPlateEffect",
    "HALO-7 Plate",
    "plate1",
    QSize(530, 451),
    QSize(530, 450),
    QSize(610, 530),
    true,
    true,
    CReverbGraph::Plate_1,
    true,
    3,
    QColor(255, 0, 0),
    "plate1Page",
    "plate1BG",
    "plate1Graph",
    "plate1ReverbGraph",
    "plate1ZoomCtrlGroup",
    "plate1AutoZoomButton",
    "plate1ZoomPDMenu",
    "plate1IncZoomTgl",
    "plate1DecZoomTgl",
    "plate1AnimMenu",
    "plate1OpenCloseLabel",
    "plate1AnimDial",
    "plate1MixFader",
    "Halo7PlateMeter_L",
    "Halo7PlateMeter_R",
    "plate1Params",
    "revb_ReverbBack_Plate",
    "revb_az_plate",
    "revb_ReverbPlateZoomText",
    "revb_ReverbPlateZoomMinusOn",
    "revb_ReverbPlateZoomPlusOn",
    "revb_ReverbPlateParamsClose",
    "revb_ReverbParamsMovePlate",
    "revb_ReverbPlateOpenLabel",
    "revb_ReverbDial1",
    "revb_ReverbSliderPlate",
    "revb_ReverbPlateParamsOpen",
};

} // namespace

// Hall leaves the switch and shares the final return with any value outside the enumeration, so a
// row always comes back.
const Design& design(Kind kind) {
    switch (kind) {
    case Kind::Room:
        return kRoom;
    case Kind::Plate:
        return kPlate;
    case Kind::Hall:
        break;
    }
    return kHall;
}

// The number is the field row's parameter, counted from 1, not its index: 6 gives
// "FEkEffect/kEffectParam6", the same text as kRoomSizeAddress.
QString parameterAddress(int n) {
    return QStringLiteral("FEkEffect/kEffectParam%1").arg(n);
}

} // namespace NS_Reverb
