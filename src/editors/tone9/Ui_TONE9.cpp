/*
 * Builds the TONE9 form in one pass: setupUi creates the controls at fixed pixel positions, gives
 * them their parameter addresses and only then connects them to one another. The helpers above it
 * settle size, image strip and table for each sort of control, while the arrays hold what differs
 * from band to band. Arrays over all bands start at band 1, those for Q at band 2, so an index
 * shifts by one between the two. Siblings stack in the order of their creation, so moving a
 * creation can change what covers what.
 */
#include "Ui_TONE9.h"

#include "AddOnEffectWidgets.h"
#include "CDial.h"
#include "CHotspotLabel.h"
#include "CLabelDisplay.h"
#include "COnOffButton.h"
#include "CPixmapMeter.h"
#include "CVEQGraph.h"
#include "PixmapUtilities.h"

#include <QFont>
#include <QFrame>
#include <QWidget>

using namespace NS_AddOnEffectWidgets;
using namespace NS_Tone9;

namespace {

constexpr int kTypeFrames = 4;
constexpr int kKnobFrames = 51;
constexpr int kGainFramesWithDisabled = 52;
// Frames count from 0, so this is the last of the 52 in the outer gain strips, one past the frames
// 0 to 50 of a 51-frame knob. It must stay one below kGainFramesWithDisabled.
constexpr int kDisabledGainFrame = 51;
constexpr int kSwitchFrames = 4;
constexpr int kTwoFrames = 2;
constexpr int kMeterFrames = 12;
constexpr int kMeterTable = 1130;
constexpr int kLabelWidth = 43;
constexpr int kLabelHeight = 14;
const QColor kTone9LabelWindow(59, 80, 94);

// The number is the effect parameter counted from 1, so 6 gives "FEkEffect/kEffectParam6".
QString effectParameter(int n) {
    return QStringLiteral("FEkEffect/kEffectParam%1").arg(n);
}

// The 35-pixel knobs of frequency and Q.
CDial* smallKnob(QWidget* parent, const char* name, int x, int y, const char* image, int table) {
    CDial* d = knob(parent, name, QRect(x, y, 35, 35), image, kKnobFrames);
    d->setMinimumSize(35, 35);
    d->setTableId(table);
    return d;
}

// The frame count also decides whether the knob gets a disabled image: only the 52-frame strip has
// a picture for it, and a 51-frame knob must not be pointed at frame 51.
CDial* gainKnob(QWidget* parent, const char* name, int x, const char* image, int frames, int table) {
    CDial* d = knob(parent, name, QRect(x, 110, 43, 42), image, frames);
    d->setMinimumSize(43, 42);
    d->setTableId(table);
    if (frames == kGainFramesWithDisabled) {
        d->setdisabledImageIndex(kDisabledGainFrame);
        d->setMaximumSize(43, 42);
    }
    return d;
}

CDial* typeKnob(QWidget* parent, const char* name, int x, const char* image) {
    CDial* d = knob(parent, name, QRect(x, 17, 45, 43), image, kTypeFrames, false);
    d->setMinimumSize(45, 43);
    return d;
}

CLabelDisplay* label(QWidget* parent, const char* name, int x, int y) {
    return valueLabel(parent, name, QRect(x, y, kLabelWidth, kLabelHeight), kTone9LabelWindow,
                      QColor(236, 236, 236));
}

CPixmapMeter* levelMeter(QWidget* parent, const char* name, int x, const char* image) {
    CPixmapMeter* m = meter(parent, name, QPoint(x, 88), image, kMeterFrames, kMeterTable);
    m->setSubDirection(CPixmapMeter::FramesVertical);
    m->setBoundList(QString());
    return m;
}

} // namespace

// Call it once for each form: it creates a new set of controls and overwrites the pointers without
// deleting what they held. The controls are children of the form or of backGround, so Qt deletes
// them with the form and this struct owns nothing.
void Ui_TONE9::setupUi(QWidget* form) {
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("TONE9"));
    form->resize(kWidth, kOpenHeight);
    form->setFont(QFont(QString::fromLatin1(kFontFamily)));

    // Created before the zoom buttons, which are children of the form too and therefore stack
    // above it and the graph inside it.
    backGround = new QFrame(form);
    backGround->setObjectName(QStringLiteral("backGround"));
    backGround->setGeometry(0, 0, kWidth, kOpenHeight);
    backGround->setFrameShape(QFrame::StyledPanel);
    backGround->setFrameShadow(QFrame::Plain);
    QWidget* b = backGround;

    // Band columns: x of the 35-pixel knobs, of the gain knobs, of the switches and the labels.
    static const int knobX[kBands] = {179, 236, 293, 350, 407, 464};
    // Gain knobs are 43 pixels wide against 35 for the others, so each starts 4 pixels further
    // left to share the column's centre: 175 + 21.5 and 179 + 17.5 both give 196.5.
    static const int gainX[kBands] = {175, 232, 289, 346, 403, 460};
    static const int switchX[kBands] = {187, 244, 301, 358, 415, 472};
    static const int labelX[kBands] = {175, 234, 290, 346, 404, 462};
    // The same positions as labelX for bands 2 to 5; change both together to keep a column's
    // labels aligned.
    static const int qLabelX[kMidBands] = {234, 290, 346, 404};
    static const char* const fNames[kBands] = {"volumeDialF1", "volumeDialF2", "volumeDialF3",
                                               "volumeDialF4", "volumeDialF5", "volumeDialF6"};
    static const char* const fImages[kBands] = {"tone9_VEQVo_F1", "tone9_VEQVo_F2", "tone9_VEQVo_F3",
                                                "tone9_VEQVo_F4", "tone9_VEQVo_F5", "tone9_VEQVo_F6"};
    static const int fTables[kBands] = {-118, -102, -106, -110, -114, -122};
    static const char* const gNames[kBands] = {"volumeDialG1", "volumeDialG2", "volumeDialG3",
                                               "volumeDialG4", "volumeDialG5", "volumeDialG6"};
    static const char* const gImages[kBands] = {"tone9_VEQVo_G1", "tone9_VEQVo_G2", "tone9_VEQVo_G3",
                                                "tone9_VEQVo_G4", "tone9_VEQVo_G5", "tone9_VEQVo_G6"};
    static const int gTables[kBands] = {-119, -103, -107, -111, -115, -123};
    static const char* const swNames[kBands] = {"sw1Toggle", "sw2Toggle", "sw3Toggle",
                                                "sw4Toggle", "sw5Toggle", "sw6Toggle"};
    static const char* const swImages[kBands] = {"tone9_VEQsw1redOff",    "tone9_VEQsw2orangeOff",
                                                 "tone9_VEQsw3yellowOff", "tone9_VEQsw4greenOff",
                                                 "tone9_VEQsw5blueOff",   "tone9_VEQsw6purpleOff"};
    // The object names count the Q knobs from 1, but the images carry the band number, so
    // volumeDialQ1 belongs to band 2 and takes the Q2 image.
    static const char* const qNames[kMidBands] = {"volumeDialQ1", "volumeDialQ2", "volumeDialQ3",
                                                  "volumeDialQ4"};
    static const char* const qImages[kMidBands] = {"tone9_VEQVo_Q2", "tone9_VEQVo_Q3", "tone9_VEQVo_Q4",
                                                   "tone9_VEQVo_Q5"};
    // Within a middle band the table ids run on from Q to frequency to gain: band 2 has -101, -102
    // and -103, and each further band lies 4 lower, ending with -113, -114 and -115 for band 5.
    static const int qTables[kMidBands] = {-101, -105, -109, -113};
    static const char* const qLabelNames[kMidBands] = {"Q1Label", "Q2Label", "Q3Label", "Q4Label"};
    static const char* const fLabelNames[kBands] = {"F1_Label", "F2Label",  "F3_Label",
                                                    "F4_Label", "F5_Label", "F6_Label"};
    static const char* const gLabelNames[kBands] = {"G1Label", "G2Label", "G3Label",
                                                    "G4Label", "G5Label", "G6Label"};

    volumeDialLC = typeKnob(b, "volumeDialLC", 174, "tone9_VEQVo_LC");
    volumeDialHC = typeKnob(b, "volumeDialHC", 459, "tone9_VEQVo_HC");
    for (int i = 0; i < kBands; ++i) {
        volumeDialF[i] = smallKnob(b, fNames[i], knobX[i], 63, fImages[i], fTables[i]);
        // Bands 1 and 6 lose their gain with some filter types, so their knobs need the strip with
        // the disabled frame; the middle bands keep theirs.
        const bool outer = i == 0 || i == kBands - 1;
        volumeDialG[i] = gainKnob(b, gNames[i], gainX[i], gImages[i],
                                  outer ? kGainFramesWithDisabled : kKnobFrames, gTables[i]);
        swToggle[i] =
            switchButton(b, swNames[i], QRect(switchX[i], 164, 23, 23), swImages[i], kSwitchFrames, true);
    }
    // The Q knobs fill the top row between the two type knobs. Index i is band i + 2, hence
    // knobX[i + 1]: the first Q knob stands at x 236, above the frequency knob of band 2.
    for (int i = 0; i < kMidBands; ++i)
        volumeDialQ[i] = smallKnob(b, qNames[i], knobX[i + 1], 16, qImages[i], qTables[i]);
    volumeDialL = knob(b, "volumeDialL", QRect(20, 104, 43, 43), "tone9_VEQVolumeDial", kKnobFrames);
    volumeDialL->setTableId(-125);
    volumeDialL->setMinimumSize(43, 43);
    volumeDialR = knob(b, "volumeDialR", QRect(115, 104, 43, 43), "tone9_VEQVolumeDial", kKnobFrames);
    volumeDialR->setTableId(-126);
    volumeDialR->setMinimumSize(43, 43);

    // The type switch shows the type as its lamp does, but writes only through the lamp: a
    // button that cannot be checked could not show it.
    typeToggle = switchButton(b, "typeToggle", QRect(110, 58, 32, 19), "tone9_VEQTypeSWOn", kTwoFrames, true);
    typeToggle->disconnectAutomaticObserver();
    typeToggle->setMinimumSize(32, 19);
    driveCleanToggle =
        switchButton(b, "driveCleanToggle", QRect(31, 47, 52, 29), "tone9_VEQTypeLEDOn", kTwoFrames, true);
    driveCleanToggle->setFixedSize(52, 29);
    flatToggle =
        switchButton(b, "flatToggle", QRect(152, 166, 18, 18), "tone9_VEQFlatSWOn", kTwoFrames, false);
    // The editor keeps one undo step of its own from press to release, so the button must not
    // record another.
    flatToggle->setUndoEnable(false);
    flatToggle->setImagesSwapped(true);

    LevelMeterL = levelMeter(b, "LevelMeterL", 87, "tone9_VEQLevelMeter_L");
    LevelMeterR = levelMeter(b, "LevelMeterR", 98, "tone9_VEQLevelMeter_R");

    VEQGraphBG = new CVEQGraph(b, nullptr);
    VEQGraphBG->setObjectName(QStringLiteral("VEQGraphBG"));
    VEQGraphBG->setGeometry(9, 197, 512, 179);
    VEQGraphBG->setPixmap(NS_Utilities::loadPixmap(imagePath("tone9_VEQGraphbackground")));
    VEQGraphBG->setAlignment(Qt::AlignTop);

    // The zoom buttons lie over the graph, on the editor itself.
    zoomInButton =
        switchButton(form, "zoomInButton", QRect(490, 203, 21, 11), "tone9_VEQZoomInOff", kTwoFrames, false);
    zoomOutButton = switchButton(form, "zoomOutButton", QRect(466, 203, 21, 11), "tone9_VEQZoomOutOff",
                                 kTwoFrames, false);

    closeBarLabel = new CHotspotLabel(b, nullptr);
    closeBarLabel->setObjectName(QStringLiteral("closeBarLabel"));
    // Open, the bar covers y 380 to 400, just below the graph, which ends at 376. Moved up by
    // kFold it starts at 188, above the graph's top at 197 and right under the band switches,
    // which end at 187; its lower edge, 208, is then the window height of 400 - 192. Changing one
    // of these numbers means checking the others.
    closeBarLabel->setGeometry(0, kOpenHeight - 20, kWidth, 20);
    closeBarLabel->setPixmap(NS_Utilities::loadPixmap(imagePath("tone9_veqClosedBar")));
    // The rectangle is relative to the label, whose left edge is at 0, so the hot part spans x 200
    // to 328 of the bar's full width.
    closeBarLabel->setHotSpot(QRect(200, 0, 128, 20));

    for (int i = 0; i < kMidBands; ++i)
        qLabel[i] = label(b, qLabelNames[i], qLabelX[i], 50);
    // These labels overlap the lowest 2 pixels of their knobs (a frequency knob ends at 98, its
    // label starts at 96). Being created after the knobs, they are drawn on top.
    for (int i = 0; i < kBands; ++i) {
        FLabel[i] = label(b, fLabelNames[i], labelX[i], 96);
        GLabel[i] = label(b, gLabelNames[i], labelX[i], 150);
    }
    volInLabel = label(b, "volInLabel", 20, 150);
    volOutLabel = label(b, "volOutLabel", 120, 150);

    form->setWindowTitle(QStringLiteral("Tone9Shaper"));

    // Band b's parameters: 4b - 3 onwards (type or Q, frequency, gain, on).
    volumeDialLC->setNamedAddress(effectParameter(kLowTypeParameter));
    volumeDialHC->setNamedAddress(effectParameter(kHighTypeParameter));
    for (int i = 0; i < kBands; ++i) {
        // For band 2, i is 1 and first is 5: Q is parameter 5, frequency 6, gain 7 and the on
        // switch 8. For bands 1 and 6 first comes to 1 and 21, the two filter-type parameters.
        const int first = 4 * i + 1;
        volumeDialF[i]->setNamedAddress(effectParameter(first + 1));
        volumeDialG[i]->setNamedAddress(effectParameter(first + 2));
        swToggle[i]->setNamedAddress(effectParameter(first + 3));
        // Only the middle bands have a Q knob; in the outer bands this parameter is already bound
        // to the type knob. The test also keeps i - 1 within the four Q knobs.
        if (i >= 1 && i <= kMidBands)
            volumeDialQ[i - 1]->setNamedAddress(effectParameter(first));
    }
    // The six bands use up parameters 1 to 24, so the two levels follow as 25 and 26, and the type
    // comes last as 27.
    volumeDialL->setNamedAddress(effectParameter(25));
    volumeDialR->setNamedAddress(effectParameter(26));
    // Switch and lamp share one parameter, so both follow the same value.
    typeToggle->setNamedAddress(effectParameter(kParameters));
    driveCleanToggle->setNamedAddress(effectParameter(kParameters));
    LevelMeterL->setNamedAddress(QStringLiteral("FEkMeterEffect/kMeterVU1"));
    LevelMeterR->setNamedAddress(QStringLiteral("FEkMeterEffect/kMeterVU2"));
    // The graph gets the unit's name alone, without a parameter, since it draws the curve of all
    // the bands.
    VEQGraphBG->setNamedAddress(QStringLiteral("FEkEffect"));

    // The value labels have no address of their own; they show the text their knob sends out, so a
    // label left unconnected would never follow its knob.
    for (int i = 0; i < kMidBands; ++i)
        QObject::connect(volumeDialQ[i], &CDial::textualValueChange, qLabel[i], &CLabelDisplay::setText);
    for (int i = 0; i < kBands; ++i) {
        QObject::connect(volumeDialF[i], &CDial::textualValueChange, FLabel[i], &CLabelDisplay::setText);
        QObject::connect(volumeDialG[i], &CDial::textualValueChange, GLabel[i], &CLabelDisplay::setText);
    }
    QObject::connect(volumeDialL, &CDial::textualValueChange, volInLabel, &CLabelDisplay::setText);
    QObject::connect(volumeDialR, &CDial::textualValueChange, volOutLabel, &CLabelDisplay::setText);
    QObject::connect(zoomInButton, &QAbstractButton::pressed, VEQGraphBG, &CVEQGraph::doZoomIn);
    QObject::connect(zoomOutButton, &QAbstractButton::pressed, VEQGraphBG, &CVEQGraph::doZoomOut);
    // The graph hears of a filter type straight from the knob. Qt sends valueChanged only when the
    // value really changes, so a type equal to the knob's present value is not announced here.
    QObject::connect(volumeDialLC, &QAbstractSlider::valueChanged, VEQGraphBG, &CVEQGraph::setG1Status);
    QObject::connect(volumeDialHC, &QAbstractSlider::valueChanged, VEQGraphBG, &CVEQGraph::setG6Status);
}
