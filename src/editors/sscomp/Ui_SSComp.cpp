/*
 * Builds the widgets of both KNEE41 forms from shared pieces. Each setupUi sizes the window,
 * builds its half or halves, places the meters, lowers the backgrounds, and then gives the
 * controls and meters their addresses and connects the value labels. build has to run before
 * address and connectLabels, since both use the pointers it fills in. In the two-channel form a
 * name suffix tells the same control apart in each half.
 */
#include "Ui_SSComp.h"

#include "AddOnEffectWidgets.h"
#include "CDial.h"
#include "CLabelDisplay.h"
#include "COnOffButton.h"
#include "CPixmapMeter.h"
#include "CRadioButton.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QWidget>

using namespace NS_AddOnEffectWidgets;
using namespace NS_Knee41;

namespace {

const QColor kKnee41LabelWindow(0, 0, 0);
// The first half takes parameters 1 to 7, from input to side switch, so the second half runs from
// 8 to 14.
constexpr int kSecondHalfFirstParameter = 8;
constexpr int kModeButton = 29;

// The result owns its bytes. Callers pass constData() of the temporary, which stays valid until
// the end of the full expression, so it must not be stored.
QByteArray withSuffix(const char* stem, const char* suffix) {
    return QByteArray(stem) + suffix;
}

QString effectParameter(int n) {
    return QStringLiteral("FEkEffect/kEffectParam%1").arg(n);
}

void knee41Window(QWidget* form, const char* formName, int height, const char* title) {
    // A name the form already has wins; the default is for an unnamed form.
    if (form->objectName().isEmpty())
        form->setObjectName(QString::fromLatin1(formName));
    form->resize(kWidth, height);
    form->setFont(QFont(QString::fromLatin1(kFontFamily)));
    form->setWindowTitle(QString::fromLatin1(title));
}

// The three meters of a position at `at`: rest picture, VU and gain reduction.
Knee41MeterPosition meterPosition(QWidget* form, const QPoint& at, const char* suffix, const char* grImage,
                                  int grFrames) {
    // All three meters sit at the same point, so a mode has to hide two of them for the third to
    // be seen alone.
    Knee41MeterPosition p;
    p.off = meter(form, withSuffix("sscmp_OffMeter", suffix).constData(), at, "sscs_sscmp_VU_off", 1, 0);
    p.vu = meter(form, withSuffix("sscmp_VUMeter", suffix).constData(), at, "sscs_sscmp_VU_on", kVUFrames,
                 kVUTable);
    // The gain-reduction picture depends on the form: the two-channel one passes the VU picture
    // with 52 frames, the single one a separate picture with 41.
    p.gr = meter(form, withSuffix("sscmp_GRMeter", suffix).constData(), at, grImage, grFrames, kGRTable);
    return p;
}

} // namespace

void Ui_Knee41Half::build(QWidget* form, int top, const char* suffix, const char* backgroundName,
                          const char* frameName, int outputLabelX) {
    // Qualified because the member named background hides the helper function of the same name
    // here.
    background = NS_AddOnEffectWidgets::background(form, backgroundName, QRect(0, top, kWidth, kHalfHeight));
    buttonGroupFrame = new QFrame(form);
    buttonGroupFrame->setObjectName(QString::fromLatin1(frameName));
    // 29 wide and 4 * 29 = 116 high, exactly the four stacked buttons. Their rectangles are
    // relative to this frame, so only the frame needs the offset: in the second half it starts at
    // y 200 + 52 = 252.
    buttonGroupFrame->setGeometry(478, top + 52, kModeButton, 4 * kModeButton);
    buttonGroupFrame->setFrameShape(QFrame::NoFrame);
    // The frame is the common parent of the four mode buttons, which keeps them exclusive in the
    // single form, where no button group is added.
    grRadio = modeButton(buttonGroupFrame, withSuffix("sscmp_GRRadio", suffix).constData(),
                         QRect(0, 0, kModeButton, kModeButton), "sscs_SSCompGR");
    push10Radio = modeButton(buttonGroupFrame, withSuffix("sscmp_Push_10Radio", suffix).constData(),
                             QRect(0, kModeButton, kModeButton, kModeButton), "sscs_SSCompPush-6");
    push20Radio = modeButton(buttonGroupFrame, withSuffix("sscmp_Push_20Radio", suffix).constData(),
                             QRect(0, 2 * kModeButton, kModeButton, kModeButton), "sscs_SSCompPush-16");
    offRadio = modeButton(buttonGroupFrame, withSuffix("sscmp_OffRadio", suffix).constData(),
                          QRect(0, 3 * kModeButton, kModeButton, kModeButton), "sscs_SSCompOFF");
    inputDial = knob(form, withSuffix("sscmp_inputDial", suffix).constData(), QRect(38, top + 46, 49, 44),
                     "sscs_SSCompVo_Input", kKnobFrames);
    ratioDial = knob(form, withSuffix("sscmp_ratioDial", suffix).constData(), QRect(126, top + 46, 47, 49),
                     "sscs_SSCompVo_Ratio", kRatioFrames, false);
    attackDial = knob(form, withSuffix("sscmp_attackDial", suffix).constData(), QRect(216, top + 50, 40, 40),
                      "sscs_SSCompVo_Attack", kKnobFrames);
    releaseDial = knob(form, withSuffix("sscmp_releaseDial", suffix).constData(),
                       QRect(216, top + 124, 40, 40), "sscs_SSCompVo_Release", kKnobFrames);
    outputDial = knob(form, withSuffix("sscmp_outputDial", suffix).constData(), QRect(38, top + 120, 49, 44),
                      "sscs_SSCompVo_Output", kKnobFrames);
    autoToggle = switchButton(form, withSuffix("sscmp_autoToggle", suffix).constData(),
                              QRect(111, top + 124, 37, 58), "sscs_SSCompSwitchAutoOff", kSwitchFrames, true);
    sideToggle = switchButton(form, withSuffix("sscmp_sideToggle", suffix).constData(),
                              QRect(160, top + 124, 37, 58), "sscs_SSCompSwitchSideOff", kSwitchFrames, true);
    inputLabel = valueLabel(form, withSuffix("sscmp_inputLabel", suffix).constData(),
                            QRect(43, top + 92, 36, 9), kKnee41LabelWindow);
    // The one x position that differs between the halves: 43 in the first, 42 in the second.
    outputLabel = valueLabel(form, withSuffix("sscmp_outputLabel", suffix).constData(),
                             QRect(outputLabelX, top + 166, 36, 9), kKnee41LabelWindow);
    attackLabel = valueLabel(form, withSuffix("sscmp_attackLabel", suffix).constData(),
                             QRect(217, top + 92, 36, 9), kKnee41LabelWindow);
    releaseLabel = valueLabel(form, withSuffix("sscmp_releaseLabel", suffix).constData(),
                              QRect(217, top + 166, 36, 9), kKnee41LabelWindow);
}

void Ui_Knee41Half::address(int first) {
    // With first = 8 the input knob gets FEkEffect/kEffectParam8, the ratio knob kEffectParam9 and
    // the side switch kEffectParam14.
    inputDial->setNamedAddress(effectParameter(first));
    ratioDial->setNamedAddress(effectParameter(first + 1));
    attackDial->setNamedAddress(effectParameter(first + 2));
    releaseDial->setNamedAddress(effectParameter(first + 3));
    outputDial->setNamedAddress(effectParameter(first + 4));
    autoToggle->setNamedAddress(effectParameter(first + 5));
    sideToggle->setNamedAddress(effectParameter(first + 6));
    // The casts give the braced list a single element type, which the loop needs because radio
    // buttons and on/off buttons are different classes.
    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(grRadio), static_cast<QAbstractButton*>(push10Radio),
          static_cast<QAbstractButton*>(push20Radio), static_cast<QAbstractButton*>(offRadio),
          static_cast<QAbstractButton*>(autoToggle), static_cast<QAbstractButton*>(sideToggle)})
        b->setText(QString());
}

void Ui_Knee41Half::connectLabels() {
    // The ratio knob has no value label, so four of the five knobs are connected.
    QObject::connect(inputDial, &CDial::textualValueChange, inputLabel, &CLabelDisplay::setTextNoUnit);
    QObject::connect(attackDial, &CDial::textualValueChange, attackLabel, &CLabelDisplay::setTextNoUnit);
    QObject::connect(releaseDial, &CDial::textualValueChange, releaseLabel, &CLabelDisplay::setTextNoUnit);
    QObject::connect(outputDial, &CDial::textualValueChange, outputLabel, &CLabelDisplay::setTextNoUnit);
}

void Ui_SSComp::setupUi(QWidget* form) {
    knee41Window(form, "SSComp", 2 * kHalfHeight, "Knee41");
    half[0].build(form, 0, "_1", "background", "buttonGroup_Frame", 43);
    half[1].build(form, kHalfHeight, "_2", "background_2", "buttonGroup_2_Frame", 42);
    meters[0] = meterPosition(form, QPoint(329, 75), "_1", "sscs_sscmp_VU_on", kVUFrames);
    // The same place one half further down: y = 75 + 200 = 275.
    meters[1] = meterPosition(form, QPoint(329, 75 + kHalfHeight), "_2", "sscs_sscmp_VU_on", kVUFrames);
    // Lowered once the other controls exist, which puts the pictures beneath them in the stacking
    // order.
    half[1].background->lower();
    half[0].background->lower();
    half[0].address(1);
    half[1].address(kSecondHalfFirstParameter);
    for (int c = 0; c < 2; ++c) {
        // Starts on the VU10 pair: position 0 gets meter 1 and position 1 gets meter 2. Choosing
        // VU20 later moves them to 3 and 4.
        meters[c].vu->setNamedAddress(vuAddress(false, c));
        meters[c].gr->setNamedAddress(QStringLiteral("FEkMeterEffect/kMeterGR%1").arg(c + 1));
        half[c].connectLabels();
    }
}

void Ui_SSCompSingle::setupUi(QWidget* form) {
    knee41Window(form, "SSCompSingle", kSingleHeight, "Knee41s");
    // The empty suffix leaves plain control names such as sscmp_inputDial; the two meter positions
    // still need _L and _R to differ.
    half.build(form, 0, "", "background", "buttonGroup_Frame", 43);
    left = meterPosition(form, QPoint(329, 44), "_L", "sscs_sscmp_VU_gr", kGRFrames);
    right = meterPosition(form, QPoint(329, 118), "_R", "sscs_sscmp_VU_gr", kGRFrames);
    half.background->lower();
    half.address(1);
    left.vu->setNamedAddress(vuAddress(false, 0));
    right.vu->setNamedAddress(vuAddress(false, 1));
    // One compressor half, yet each side has its own gain-reduction meter: 1 on the left, 2 on the
    // right.
    left.gr->setNamedAddress(QStringLiteral("FEkMeterEffect/kMeterGR1"));
    right.gr->setNamedAddress(QStringLiteral("FEkMeterEffect/kMeterGR2"));
    half.connectLabels();
}
