// The widgets of one rack strip, 513 by 61: the rack number with its mount pop-up, and a stack of
// four module pages (blank, 31-band, flex 15, effect), each with its patch boxes, arrows, switches,
// meters and miniature or effect display.
#pragma once

// Forward declarations are enough because the struct holds only pointers; code that calls into a
// widget has to include its header itself.
class CMeter;
class COnOffButton;
class CPixmapSwitcher;
class CPopup;
class QLabel;
class QStackedWidget;
class QWidget;

// GEQEffectRack inherits this struct, so the fields become its own members. They are null until
// setupUi has run, and they own nothing: the widgets are deleted by their Qt parents, so no field
// may be deleted or used after the strip is gone.
struct Ui_GEQEffectRack {
    CPixmapSwitcher* pixmapSwitcherRack = nullptr;
    CPopup* popupMountModule = nullptr;
    QStackedWidget* widgetStackModuleImage = nullptr;
    QWidget* moduleImageBlank = nullptr;
    QWidget* moduleImage31GEQ = nullptr;
    QWidget* moduleImageFlex15GEQ = nullptr;
    QWidget* moduleImageEffect = nullptr;
    CPixmapSwitcher* pixmapSwitcherBlank = nullptr;
    CPixmapSwitcher* pixmapSwitcher_31GEQ = nullptr;
    CPixmapSwitcher* pixmapSwitcher_flex15GEQ = nullptr;
    CPixmapSwitcher* pixmapSwitcher_effect = nullptr;
    COnOffButton* onOff_31GEQ = nullptr;
    COnOffButton* onOff_flex15GEQ_a = nullptr;
    COnOffButton* onOff_flex15GEQ_b = nullptr;
    COnOffButton* onOff_effect = nullptr;
    QLabel* labelEffectType = nullptr;
    QLabel* labelEffectTitle = nullptr;
    CPixmapSwitcher* pixmapSwitcher_effect_image = nullptr;
    CMeter* meter31GEQIn = nullptr;
    CMeter* meter31GEQOut = nullptr;
    CMeter* meterFlex15GEQIn_a = nullptr;
    CMeter* meterFlex15GEQIn_b = nullptr;
    CMeter* meterFlex15GEQOut_a = nullptr;
    CMeter* meterFlex15GEQOut_b = nullptr;
    CMeter* meterEffectIn_l = nullptr;
    CMeter* meterEffectIn_r = nullptr;
    CMeter* meterEffectOut_l = nullptr;
    CMeter* meterEffectOut_r = nullptr;

    // These boxes are the parents of the patch pop-ups and labels below, so hiding or moving one
    // takes its pop-ups and labels with it. The flex 15 and effect boxes each serve both halves.
    CPixmapSwitcher* pixmapSwitcherInputPatch_31GEQ = nullptr;
    CPixmapSwitcher* pixmapSwitcherOutputPatch_31GEQ = nullptr;
    CPixmapSwitcher* pixmapSwitcherInputPatch_flex15GEQ = nullptr;
    CPixmapSwitcher* pixmapSwitcherOutputPatch_flex15GEQ = nullptr;
    CPixmapSwitcher* pixmapSwitcherInputPatch_effect = nullptr;
    CPixmapSwitcher* pixmapSwitcherOutputPatch_effect = nullptr;

    // Each pop-up has a label of the same suffix in the next group, placed directly under it in
    // the same box.
    CPopup* popupInputPatch_31GEQ = nullptr;
    CPopup* popupOutputPatch_31GEQ = nullptr;
    CPopup* popupInputPatch_flex15GEQ_a = nullptr;
    CPopup* popupInputPatch_flex15GEQ_b = nullptr;
    CPopup* popupOutputPatch_flex15GEQ_a = nullptr;
    CPopup* popupOutputPatch_flex15GEQ_b = nullptr;
    CPopup* popupInputPatch_effect_l = nullptr;
    CPopup* popupInputPatch_effect_r = nullptr;
    CPopup* popupOutputPatch_effect_l = nullptr;
    CPopup* popupOutputPatch_effect_r = nullptr;

    QLabel* labelInputPatch_31GEQ = nullptr;
    QLabel* labelOutputPatch_31GEQ = nullptr;
    QLabel* labelInputPatch_flex15GEQ_a = nullptr;
    QLabel* labelInputPatch_flex15GEQ_b = nullptr;
    QLabel* labelOutputPatch_flex15GEQ_a = nullptr;
    QLabel* labelOutputPatch_flex15GEQ_b = nullptr;
    QLabel* labelInputPatch_effect_l = nullptr;
    QLabel* labelInputPatch_effect_r = nullptr;
    QLabel* labelOutputPatch_effect_l = nullptr;
    QLabel* labelOutputPatch_effect_r = nullptr;

    // Fills in all the fields above; the strip passes itself, and nothing may use a field earlier.
    void setupUi(QWidget* strip);
};
