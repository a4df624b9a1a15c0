/*
 * Builds the widget tree of the ReelPair form at fixed pixel positions, gives controls the named
 * addresses they are bound by and wires dials to labels and switches to reels. Small helper
 * functions create the repeated kinds of widget; setupUi() then places them, sections first, sets
 * the addresses and connects the signals. The widgets stay reachable through the members of
 * Ui_ReelPair, which ReelPair uses to restyle them by machine. setupUi() must run before the form
 * touches a member.
 */
#include "Ui_ReelPair.h"

#include "AddOnEffectWidgets.h"
#include "CDial.h"
#include "CLabelDisplay.h"
#include "CMovieWidget.h"
#include "COnOffButton.h"
#include "CPixmapMeter.h"
#include "CPixmapSwitcher.h"
#include "CPullDownMenu.h"
#include "PixmapUtilities.h"

#include <QFont>
#include <QFrame>
#include <QWidget>

using namespace NS_AddOnEffectWidgets;
using namespace NS_ReelPair;

namespace {

constexpr int kReelKnobFrames = 51;
constexpr int kVUFrames = 60;
constexpr int kLevelFrames = 18;
constexpr int kVUTable = 1121;
constexpr int kLevelTable = 1120;
constexpr int kVUAdjustTable = -11;
// Alpha 0 makes the label's window colour fully transparent, so the section image shows behind the
// text.
const QColor kReelLabelWindow(0, 0, 0, 0);

CPixmapSwitcher* section(QWidget* parent, const char* name, const QRect& place, const char* image) {
    auto* s = new CPixmapSwitcher(parent, nullptr);
    s->setObjectName(QString::fromLatin1(name));
    s->setGeometry(place);
    s->setCombinedImage(NS_Utilities::loadPixmap(imagePath(image)));
    // One frame per machine: here the machine is the frame itself, whereas a knob needs its frames
    // for the position and takes the machine as its image category.
    s->setnSubImages(kMachines);
    s->setnImageCategories(1);
    return s;
}

// Both menus share one strip and item list and differ in place and address; the address is set
// here, so setupUi() does not name it again below.
CPullDownMenu* machineMenu(QWidget* parent, const char* name, const QRect& place, const char* address) {
    auto* m = new CPullDownMenu(parent, nullptr);
    m->setObjectName(QString::fromLatin1(name));
    m->setGeometry(place);
    m->setCombinedImage(NS_Utilities::loadPixmap(imagePath("rlpr_RPPDMenuSwiss70")));
    m->setnSubImages(kMachines);
    m->setMenuItemList(QString::fromLatin1(kMachineItems));
    m->setUndoEnable(true);
    m->setNamedAddress(QString::fromLatin1(address));
    return m;
}

// The strip covers the machine types as categories, so ReelPair changes the look by setting the
// category and need not load another image.
CDial* machineKnob(QWidget* parent, const char* name, const QRect& place, const char* image, int table) {
    CDial* d = knob(parent, name, place, image, kReelKnobFrames);
    d->setnImageCategories(kMachines);
    d->setTableId(table);
    return d;
}

COnOffButton* reelSwitch(QWidget* parent, const char* name, const QRect& place, const char* image,
                         bool swapped) {
    COnOffButton* b = switchButton(parent, name, place, image, 2, true);
    b->setUseTrackingImage(false);
    b->setImagesSwapped(swapped);
    return b;
}

// A VU meter gets one category because ReelPair loads another strip per machine; a level meter
// gets kMachines and switches category within its strip.
CPixmapMeter* reelMeter(QWidget* parent, const char* name, const QPoint& at, const char* image, int frames,
                        int categories, int table) {
    CPixmapMeter* m = meter(parent, name, at, image, frames, table);
    m->setnImageCategories(categories);
    return m;
}

CLabelDisplay* reelLabel(QWidget* parent, const char* name, const QRect& place) {
    CLabelDisplay* l = valueLabel(parent, name, place, kReelLabelWindow);
    l->setLineWidth(0);
    l->setAutoFillBackground(false);
    return l;
}

} // namespace

void Ui_ReelPair::setupUi(QWidget* form) {
    // A name the creator has already set is kept.
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("ReelPair"));
    form->resize(kWidth, kHeight);
    form->setWindowIconText(QString());
    form->setFont(QFont(QString::fromLatin1(kFontFamily)));

    container = new QFrame(form);
    container->setObjectName(QStringLiteral("container"));
    container->setGeometry(0, 0, kWidth, kHeight);
    container->setFrameShape(QFrame::NoFrame);
    container->setFrameShadow(QFrame::Plain);
    container->setLineWidth(0);
    QWidget* c = container;

    // Qt paints later siblings above earlier ones, so the sections are created first; after the
    // dials they would cover them, as farLeftDial at 46, 82 lies inside the left section, which
    // runs from 25, 23 over 318 by 177 pixels.
    leftPixmapSwitcher = section(c, "leftPixmapSwitcher", QRect(25, 23, 318, 177), "rlpr_RPswiss70_nr_left");
    rightPixmapSwitcher =
        section(c, "rightPixmapSwitcher", QRect(343, 23, 164, 177), "rlpr_RPswiss70_nr_right");
    rightPixmapSwitcher->setMinimumSize(164, 177);
    leftPullDownMenu = machineMenu(c, "leftPullDownMenu", QRect(110, 6, 68, 12), "FEkEffect/kEffectParam1");
    rightPullDownMenu = machineMenu(c, "rightPullDownMenu", QRect(350, 6, 68, 12), "FEkEffect/kEffectParam5");

    farLeftDial = machineKnob(c, "farLeftDial", QRect(46, 82, 59, 48), "rlpr_RPVoB_L", -105);
    leftTopDial = machineKnob(c, "leftTopDial", QRect(117, 54, 47, 43), "rlpr_RPVoS_LHigh", -109);
    bottomLeftDial = machineKnob(c, "bottomLeftDial", QRect(117, 129, 47, 43), "rlpr_RPVoS_LBias", -113);
    farRightDial = machineKnob(c, "farRightDial", QRect(427, 83, 59, 48), "rlpr_RPVoB_R", -106);
    rightTopDial = machineKnob(c, "rightTopDial", QRect(368, 54, 47, 43), "rlpr_RPVoS_RHigh", -110);
    lowDial = machineKnob(c, "lowDial", QRect(368, 126, 47, 43), "rlpr_RPVoS_RLow", -114);
    // Takes turns with VuMeter2 and LevelMeter2: ReelPair shows the dial or the meters, by the VU
    // adjust mode.
    vuAdjustDial = machineKnob(c, "vuAdjustDial", QRect(243, 126, 47, 43), "rlpr_RPVoS_VUad", kVUAdjustTable);

    speedToggleControl =
        reelSwitch(c, "speedToggleControl", QRect(284, 254, 58, 15), "rlpr_RPspeedOff", true);
    oldNewToggleControl =
        reelSwitch(c, "oldNewToggleControl", QRect(427, 254, 70, 15), "rlpr_RPoldNewOff", true);
    MakeUpToggle = reelSwitch(c, "MakeUpToggle", QRect(49, 169, 52, 11), "rlpr_RPMUSwiss70Off", false);
    // Changes its look with the left section's machine, so it gets image categories that the other
    // switches are not given here.
    MakeUpToggle->setnImageCategories(kMachines);
    recordToggleControl =
        reelSwitch(c, "recordToggleControl", QRect(250, 7, 28, 15), "rlpr_RPrecordOff", true);
    // Made without reelSwitch() and given no named address: ReelPair handles its clicks and keeps
    // the mode in the session settings.
    vuAdjustToggle = switchButton(c, "vuAdjustToggle", QRect(34, 254, 11, 11), "rlpr_RPvuAdjustOff", 2, true);

    // The first strip is a starting image; init() selects machine 1, and the meter then takes the
    // second strip, RPVuMeter1_2.
    VuMeter1 = reelMeter(c, "VuMeter1", QPoint(205, 55), "rlpr_RPVuMeter1_1", kVUFrames, 1, kVUTable);
    VuMeter2 = reelMeter(c, "VuMeter2", QPoint(205, 134), "rlpr_RPVuMeter2_1", kVUFrames, 1, kVUTable);
    LevelMeter1 = reelMeter(c, "LevelMeter1", QPoint(205, 47), "rlpr_RPLevelMeter1_1", kLevelFrames,
                            kMachines, kLevelTable);
    LevelMeter2 = reelMeter(c, "LevelMeter2", QPoint(202, 102), "rlpr_RPLevelMeter2_1", kLevelFrames,
                            kMachines, kLevelTable);

    tapeMovie = new CMovieWidget(c, nullptr);
    tapeMovie->setObjectName(QStringLiteral("tapeMovie"));
    tapeMovie->setGeometry(0, 209, kWidth, 37);
    tapeMovie->setImageFileNameList(QString::fromLatin1(kAnimations));
    tapeMovie->setPathPrefix(QStringLiteral(":/img/"));

    // The labels sit at the foot of their dials: leftTopDial starts at 54 and is 43 high, so it
    // ends at 97, and its label starts at 99.
    lHighDisplay = reelLabel(c, "lHighDisplay", QRect(123, 99, 36, 11));
    lHighDisplay_2_2 = reelLabel(c, "lHighDisplay_2_2", QRect(56, 135, 42, 11));
    lHighDisplay_2 = reelLabel(c, "lHighDisplay_2", QRect(123, 171, 36, 11));
    lHighDisplay_2_2_2_2_2 = reelLabel(c, "lHighDisplay_2_2_2_2_2", QRect(374, 99, 36, 11));
    lHighDisplay_2_2_2_2_2_2 = reelLabel(c, "lHighDisplay_2_2_2_2_2_2", QRect(436, 135, 42, 11));
    lHighDisplay_2_2_2_2 = reelLabel(c, "lHighDisplay_2_2_2_2", QRect(375, 171, 36, 11));
    lHighDisplay_2_2_2 = reelLabel(c, "lHighDisplay_2_2_2", QRect(249, 171, 36, 11));

    form->setWindowTitle(QStringLiteral("ReelPair"));

    // The numbers follow the layout: 1 to 4 are the left section with its menu, 5 to 8 the right
    // one, 9 to 11 the switches. A changed number ties the control to another parameter.
    farLeftDial->setNamedAddress(QStringLiteral("FEkEffect/kEffectParam2"));
    leftTopDial->setNamedAddress(QStringLiteral("FEkEffect/kEffectParam3"));
    bottomLeftDial->setNamedAddress(QStringLiteral("FEkEffect/kEffectParam4"));
    farRightDial->setNamedAddress(QStringLiteral("FEkEffect/kEffectParam6"));
    rightTopDial->setNamedAddress(QStringLiteral("FEkEffect/kEffectParam7"));
    lowDial->setNamedAddress(QStringLiteral("FEkEffect/kEffectParam8"));
    speedToggleControl->setNamedAddress(QStringLiteral("FEkEffect/kEffectParam9"));
    oldNewToggleControl->setNamedAddress(QStringLiteral("FEkEffect/kEffectParam10"));
    MakeUpToggle->setNamedAddress(QStringLiteral("FEkEffect/kEffectParam11"));
    vuAdjustDial->setNamedAddress(QStringLiteral("FEkBackupEffect/kEffectVUAdjust"));
    recordToggleControl->setNamedAddress(QStringLiteral("FEkBackupEffect/kEffectVUType"));
    // The console keeps the meters' REC and VU adjustment outside its scene and blocks: its own file format
    // has no place for them.
    vuAdjustDial->setToolTip(
        QStringLiteral("The VU adjust knob is kept in editor files (.TKD), not in console files (.K9R)."));
    recordToggleControl->setToolTip(
        QStringLiteral("REC is kept in editor files (.TKD), not in console files (.K9R)."));
    // VU ADJ lives in the editor alone; the editor file keeps it for the effect unit.
    vuAdjustToggle->setToolTip(
        QStringLiteral("VU ADJ is kept in editor files (.TKD), not in console files (.K9R)."));
    VuMeter1->setNamedAddress(QStringLiteral("FEkMeterEffect/kMeterVU1"));
    VuMeter2->setNamedAddress(QStringLiteral("FEkMeterEffect/kMeterVU2"));
    // Addresses for the record switch off, in line with m_recordView 0; meterModeChange()
    // exchanges them for kMeterVU5 and kMeterVU6 while it is on. VuMeter1 and VuMeter2 keep
    // theirs.
    LevelMeter1->setNamedAddress(QStringLiteral("FEkMeterEffect/kMeterVU3"));
    LevelMeter2->setNamedAddress(QStringLiteral("FEkMeterEffect/kMeterVU4"));

    // These run when a switch reports a change, but the binding sets the switches with signals
    // blocked, so ReelPair sets the reels again in leftMachineReported().
    QObject::connect(oldNewToggleControl, &QAbstractButton::toggled, tapeMovie, &CMovieWidget::toggleMovie);
    QObject::connect(speedToggleControl, &QAbstractButton::toggled, tapeMovie, &CMovieWidget::playBackSpeed);
    QObject::connect(bottomLeftDial, &CDial::textualValueChange, lHighDisplay_2, &CLabelDisplay::setText);
    QObject::connect(vuAdjustDial, &CDial::textualValueChange, lHighDisplay_2_2_2, &CLabelDisplay::setText);
    QObject::connect(leftTopDial, &CDial::textualValueChange, lHighDisplay, &CLabelDisplay::setTextNoUnit);
    QObject::connect(farLeftDial, &CDial::textualValueChange, lHighDisplay_2_2,
                     &CLabelDisplay::setTextNoUnit);
    QObject::connect(rightTopDial, &CDial::textualValueChange, lHighDisplay_2_2_2_2_2,
                     &CLabelDisplay::setTextNoUnit);
    QObject::connect(farRightDial, &CDial::textualValueChange, lHighDisplay_2_2_2_2_2_2,
                     &CLabelDisplay::setTextNoUnit);
    QObject::connect(lowDial, &CDial::textualValueChange, lHighDisplay_2_2_2_2,
                     &CLabelDisplay::setTextNoUnit);
}
