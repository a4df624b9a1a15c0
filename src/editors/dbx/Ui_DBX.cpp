/*
 * Builds the controls of both KNEE43 forms and binds them to console addresses. Each setupUi sizes
 * the form, lets Ui_Knee43Row::build create a row, adds its own level meters, then has address()
 * bind the row and connectLabels() tie the dial texts to the labels. The two-channel form also
 * adds link controls that share one parameter. Building must come before addressing and
 * connecting, since both use the pointers that build() fills.
 */
#include "Ui_DBX.h"

#include "AddOnEffectWidgets.h"
#include "CDial.h"
#include "CLabelDisplay.h"
#include "COnOffButton.h"
#include "CPixmapMeter.h"
#include "PixmapUtilities.h"
#include "StateDisplayWidget.h"

#include <QFont>
#include <QLabel>
#include <QWidget>

namespace NS_Knee43 {
QString parameterAddress(int n) {
    return QStringLiteral("FEkEffect/kEffectParam%1").arg(n);
}
} // namespace NS_Knee43

using namespace NS_AddOnEffectWidgets;
using namespace NS_Knee43;

namespace {

// Follows the parameters of the two rows, which hold six each: 1 to 6, then 7 to 12, then 13 for
// the link.
constexpr int kLinkParameter = 13;
constexpr int kSecondRowFirstParameter = 7;
constexpr int kButtonFrames = 2;
constexpr int kLinkFrames = 2;

// Returns a temporary, so a constData() taken from it inside a call is valid only until that full
// expression ends and must not be kept in a variable.
QByteArray nameOf(const char* stem, const char* suffix) {
    return QByteArray(stem) + suffix;
}

// Makes an indicator whose states are the frames of one combined image; frames must match the
// number of states the parameter can show, such as 3 for the knee and 2 for the link.
StateDisplayWidget* indicator(QWidget* parent, const char* objectName, const QRect& place, const char* image,
                              int frames) {
    auto* s = new StateDisplayWidget(parent, nullptr);
    s->setObjectName(QString::fromLatin1(objectName));
    s->setGeometry(place);
    s->setLineWidth(0);
    s->setCombinedImage(NS_Utilities::loadPixmap(imagePath(image)));
    s->setnSubImages(frames);
    return s;
}

COnOffButton* stepButton(QWidget* parent, const char* objectName, const QRect& place, const char* image) {
    COnOffButton* b = switchButton(parent, objectName, place, image, kButtonFrames, false);
    b->setImagesSwapped(true);
    return b;
}

void formWindow(QWidget* form, const char* formName, int height, const char* title) {
    // A name the form already carries is kept; formName is only the fallback.
    if (form->objectName().isEmpty())
        form->setObjectName(QString::fromLatin1(formName));
    form->resize(kWidth, height);
    QFont f(QString::fromLatin1(kFontFamily));
    form->setFont(f);
    form->setWindowTitle(QString::fromLatin1(title));
}

} // namespace

// Positions are relative to top, so the same code serves both rows: the knobs at top + 15 lie at y
// 15 in the first row and at y 75 in the second. The value labels start at top + 47, right under
// the 32-pixel-high knobs. Nothing is bound to the console here.
void Ui_Knee43Row::build(QWidget* form, int top, const char* suffix, const char* backgroundName,
                         const char* kneeName, const char* grMeterName) {
    background = NS_AddOnEffectWidgets::background(form, backgroundName, QRect(0, top, kWidth, kRowHeight));
    thresholdDial = knob(form, nameOf("dbx_thresholdDial", suffix).constData(), QRect(53, top + 15, 39, 32),
                         "dbx_DBX160Vo_Threshold", kKnobFrames);
    thresholdLabel = valueLabel(form, nameOf("dbx_thresholdLabel", suffix).constData(),
                                QRect(58, top + 47, 30, 9), kLabelWindow);
    kneeDisplay = indicator(form, kneeName, QRect(141, top + 18, 11, 21), "dbx_dbx_kneeyellow", kKneeStates);
    kneeButton = stepButton(form, nameOf("dbx_swKneeButton", suffix).constData(),
                            QRect(144, top + 41, 27, 16), "dbx_DBX160SWKneeOn");
    attackDial = knob(form, nameOf("dbx_attackDial", suffix).constData(), QRect(176, top + 15, 39, 32),
                      "dbx_DBX160Vo_Attack", kKnobFrames);
    attackLabel = valueLabel(form, nameOf("dbx_attackLabel", suffix).constData(), QRect(183, top + 47, 25, 9),
                             kLabelWindow);
    releaseDial = knob(form, nameOf("dbx_releaseDial", suffix).constData(), QRect(227, top + 15, 39, 32),
                       "dbx_DBX160Vo_Release", kKnobFrames);
    releaseLabel = valueLabel(form, nameOf("dbx_releaseLabel", suffix).constData(),
                              QRect(232, top + 47, 30, 9), kLabelWindow);
    ratioDial = knob(form, nameOf("dbx_ratioDial", suffix).constData(), QRect(279, top + 15, 39, 32),
                     "dbx_DBX160Vo_Ratio", kKnobFrames);
    ratioLabel = valueLabel(form, nameOf("dbx_ratioLabel", suffix).constData(), QRect(287, top + 47, 25, 9),
                            kLabelWindow);
    outputDial = knob(form, nameOf("dbx_outputDial", suffix).constData(), QRect(327, top + 15, 39, 32),
                      "dbx_DBX160Vo_OutPut", kKnobFrames);
    outputLabel = valueLabel(form, nameOf("dbx_outputLabel", suffix).constData(), QRect(332, top + 47, 30, 9),
                             kLabelWindow);
    grMeter = meter(form, grMeterName, QPoint(391, top + 16), "dbx_dbxMeter_GR", kMeterFrames, kMeterTable);
}

// Binds the six parameters in a fixed order, so a row starting at 7 has its threshold at 7, knee
// at 8 and output at 12. The knee address goes to the indicator and not to the button, because the
// form's click handler steps the knee through the indicator.
void Ui_Knee43Row::address(int firstParameter) {
    thresholdDial->setNamedAddress(parameterAddress(firstParameter));
    kneeDisplay->setNamedAddress(parameterAddress(firstParameter + 1));
    attackDial->setNamedAddress(parameterAddress(firstParameter + 2));
    releaseDial->setNamedAddress(parameterAddress(firstParameter + 3));
    ratioDial->setNamedAddress(parameterAddress(firstParameter + 4));
    outputDial->setNamedAddress(parameterAddress(firstParameter + 5));
    kneeButton->setText(QString());
}

// The labels take their text from the dials' signal and have no address of their own. Calling this
// twice would connect each pair twice.
void Ui_Knee43Row::connectLabels() {
    QObject::connect(thresholdDial, &CDial::textualValueChange, thresholdLabel,
                     &CLabelDisplay::setTextNoUnit);
    QObject::connect(attackDial, &CDial::textualValueChange, attackLabel, &CLabelDisplay::setTextNoUnit);
    QObject::connect(releaseDial, &CDial::textualValueChange, releaseLabel, &CLabelDisplay::setTextNoUnit);
    // The ratio reads as a whole ("4.0:1"): it carries no unit to drop.
    QObject::connect(ratioDial, &CDial::textualValueChange, ratioLabel, &CLabelDisplay::setText);
    QObject::connect(outputDial, &CDial::textualValueChange, outputLabel, &CLabelDisplay::setTextNoUnit);
}

void Ui_DBX::setupUi(QWidget* form) {
    formWindow(form, "DBX", 2 * kRowHeight, "Knee43");
    const char* const suffixes[2] = {"_1", "_2"};
    const char* const backgrounds[2] = {"background", "background_2"};
    const char* const knees[2] = {"stateDisplayWidget1", "stateDisplayWidget2"};
    const char* const grMeters[2] = {"dbxGRMeter_1", "dbxGRMeter_2"};
    const char* const lvlMeters[2] = {"dbxLvlMeter_1", "dbxLvlMeter_2"};
    const char* const leds[2] = {"linkLED", "linkLED_2"};
    const char* const links[2] = {"dbx_swLinkButton_1", "dbx_swLinkButton_2"};
    for (int r = 0; r < 2; ++r) {
        const int top = r * kRowHeight;
        row[r].build(form, top, suffixes[r], backgrounds[r], knees[r], grMeters[r]);
        // The level meter sits 8 pixels below the row's gain-reduction meter, at the same x.
        lvlMeter[r] =
            meter(form, lvlMeters[r], QPoint(391, top + 24), "dbx_dbxMeter_Lvl", kMeterFrames, kMeterTable);
        linkLED[r] =
            indicator(form, leds[r], QRect(106, top + 24, 9, 9), "dbx_DBX160LinkBlackLED", kLinkFrames);
        linkLED[r]->setFixedSize(9, 9);
        linkButton[r] = stepButton(form, links[r], QRect(108, top + 41, 27, 16), "dbx_DBX160SWLinkOn");
    }
    // The backgrounds lie beneath every control.
    row[1].background->lower();
    row[0].background->lower();
    row[0].kneeButton->setFixedSize(27, 16);
    row[1].kneeButton->setFixedSize(27, 16);
    for (int r = 0; r < 2; ++r) {
        // Steps by six parameters per row: row 0 starts at 1, row 1 at 1 + 1 * (7 - 1) = 7.
        row[r].address(1 + r * (kSecondRowFirstParameter - 1));
        // Both indicators and both buttons get the same address, 13, so the two channels show one
        // common link.
        linkLED[r]->setNamedAddress(parameterAddress(kLinkParameter));
        linkButton[r]->setNamedAddress(parameterAddress(kLinkParameter));
        linkButton[r]->setText(QString());
    }
    // Meters read from the meter addresses, apart from the effect parameters: each row has its own
    // GR and VU source.
    row[0].grMeter->setNamedAddress(QStringLiteral("FEkMeterEffect/kMeterGR1"));
    row[1].grMeter->setNamedAddress(QStringLiteral("FEkMeterEffect/kMeterGR2"));
    lvlMeter[0]->setNamedAddress(QStringLiteral("FEkMeterEffect/kMeterVU1"));
    lvlMeter[1]->setNamedAddress(QStringLiteral("FEkMeterEffect/kMeterVU2"));
    row[0].connectLabels();
    row[1].connectLabels();
}

// The stereo form has one row, so the empty suffix leaves the control names without a number, and
// parameters 1 to 6 are all it binds; there is no link control.
void Ui_DBXS::setupUi(QWidget* form) {
    formWindow(form, "DBXS", kRowHeight, "Knee43s");
    row.build(form, 0, "", "background", "stateDisplayWidget", "dbxGRMeter");
    // The two level meters stack at y 24 and 32, below the gain-reduction meter at 16.
    lvlMeterL = meter(form, "dbxLvlMeter_L", QPoint(391, 24), "dbx_dbxMeter_Lvl", kMeterFrames, kMeterTable);
    lvlMeterR = meter(form, "dbxLvlMeter_R", QPoint(391, 32), "dbx_dbxMeter_Lvl", kMeterFrames, kMeterTable);
    row.background->lower();
    // Overrides the height of 21 that build() gave the indicator, for this form only.
    row.kneeDisplay->setFixedSize(11, 20);
    row.address(1);
    row.grMeter->setNamedAddress(QStringLiteral("FEkMeterEffect/kMeterGR1"));
    lvlMeterL->setNamedAddress(QStringLiteral("FEkMeterEffect/kMeterVU1"));
    lvlMeterR->setNamedAddress(QStringLiteral("FEkMeterEffect/kMeterVU2"));
    row.connectLabels();
}
