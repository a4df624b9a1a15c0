/*
 * Builds the widgets of the 31-band window as a tree: the window holds main_frame, which holds the
 * curve, the fader panel, the switches and the two meter frames with their patch controls.
 * GEQFormParts creates the repeated kinds of widget, and the pointers stay in Ui_GEQ for the
 * window to use. Run it once per window, since a second call would build another set and overwrite
 * the pointers. Qt's parent links delete the widgets.
 */
#include "GEQForm.h"

#include "CGEQCurve.h"
#include "CMeter.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "GEQFormParts.h"
#include "PixmapUtilities.h"
#include "StateDisplayWidget.h"

#include <QFrame>

namespace {

constexpr int kGeqSwitchFrames = 3;
constexpr int kGeqTwoFrames = 2;

} // namespace

void Ui_GEQ::setupUi(QWidget* window) {
    using namespace NSGEQForm;
    window->setObjectName(QStringLiteral("GEQ"));
    window->setWindowTitle(QStringLiteral("GEQ Editor"));
    window->setFont(QFont(QStringLiteral("Dewarden Dot Font 1")));
    window->resize(kWidth, kHeight);

    const GEQFormParts parts("31b");
    main_frame = parts.frame(window, "main_frame", QRect(0, 0, kWidth, kHeight), "bak");

    the_curve = new CGEQCurve(main_frame, nullptr);
    the_curve->setObjectName(QStringLiteral("the_curve"));
    the_curve->setGeometry(177, 160, 571, 81);
    the_curve->setNamedAddress(QStringLiteral("FEkGEQ/kGEQGainL1"));
    {
        // The curve gets its picture as a palette brush, which Qt paints behind the widget because
        // autoFillBackground is on.
        QPalette p = the_curve->palette();
        p.setBrush(QPalette::Window, QBrush(NS_Utilities::loadPixmap(parts.image("bak_graph"))));
        the_curve->setPalette(p);
        the_curve->setAutoFillBackground(true);
    }

    fader_scale_bgnd = new StateDisplayWidget(main_frame, nullptr);
    fader_scale_bgnd->setObjectName(QStringLiteral("fader_scale_bgnd"));
    // The width has to hold the faders that GEQWindowBase adds: the 31st starts at 18 + 19 * 30 =
    // 588 and is 10 wide, so it ends at 598 of 616.
    fader_scale_bgnd->setGeometry(155, 278, 616, 87);
    fader_scale_bgnd->setCombinedImage(NS_Utilities::loadPixmap(parts.image("bak_fader")));
    fader_scale_bgnd->setnSubImages(1);

    // The rack's input on the left of the faders, its output on the right.
    input_Meter = parts.frame(main_frame, "input_Meter", QRect(92, 160, 56, 150), nullptr);
    inputMenu = parts.patchPopup(input_Meter, "inputMenu", QPoint(0, 0), kRackSourceTable);
    inputMenu->setNamedAddress(QStringLiteral("FEkPatchOutRackSrc/kRackIn1"));
    inputName = parts.nameEditor(input_Meter, "inputName", QRect(0, 14, 56, 11));
    inputMeter = parts.meter(input_Meter, "inputMeter", QPoint(25, 30), "FEkMeterRack/kMeterRackSendL");

    output_Meter = parts.frame(main_frame, "output_Meter", QRect(776, 160, 56, 150), nullptr);
    // No address is set on this pop-up here: GEQWindowBase wraps it in a CSearchablePopup and
    // gives that the output's channel on every rebind.
    outputMenu = parts.patchPopup(output_Meter, "outputMenu", QPoint(0, 0), kRackDestinationTable);
    outputName = parts.nameEditor(output_Meter, "outputName", QRect(0, 14, 56, 11));
    outputMeter = parts.meter(output_Meter, "outputMeter", QPoint(25, 30), "FEkMeterRack/kMeterRackReturnL");

    // The switches above the curve.
    geq_on_off_switch = parts.switchButton(main_frame, "geq_on_off_switch", QRect(177, 130, 24, 11), "btn_on",
                                           kGeqSwitchFrames, true);
    geq_on_off_switch->setNamedAddress(QStringLiteral("FEkGEQ/kGEQOnL"));
    // Checkable, so a click leaves it down until GEQWindowBase::askFlat unchecks it.
    eqflat =
        parts.switchButton(main_frame, "eqflat", QRect(209, 130, 49, 11), "btn_eq_flat", kGeqTwoFrames, true);
    eqflat->setFocusPolicy(Qt::NoFocus);
    library = parts.switchButton(main_frame, "library", QRect(699, 130, 49, 11), "btn_library", kGeqTwoFrames,
                                 false);
    library->setFocusPolicy(Qt::NoFocus);
    linkBtnFrame = parts.frame(main_frame, "linkBtnFrame", QRect(408, 130, 110, 11), "bak_link");
    // Placed relative to linkBtnFrame: 61 + 49 = 110 ends exactly at the frame's right edge.
    link_button = parts.switchButton(linkBtnFrame, "link_button", QRect(61, 0, 49, 11), "btn_link",
                                     kGeqSwitchFrames, true);
}
