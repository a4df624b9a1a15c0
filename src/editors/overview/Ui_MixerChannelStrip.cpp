/*
 * Builds the widget tree of one mix strip and binds it to mixer parameters. Every section has a
 * constant rectangle in the strip's outline, and setupUi fills the sections from the top down with
 * widgets placed relative to their section. It then calls retranslateUi for the parameter
 * addresses and connects the signals last. The pan knob and the matrix sends share one text label,
 * mix_status, while the fader and its display feed each other.
 */
#include "Ui_MixerChannelStrip.h"

#include "CCompositeAux.h"
#include "CDial.h"
#include "CEqCurve.h"
#include "CFader.h"
#include "CHotspotLabel.h"
#include "CLabelDisplay.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "CSelectButton.h"
#include "CThresholdMeter.h"
#include "PixmapUtilities.h"
#include "StateDisplayBit.h"
#include "StateDisplayWidget.h"
#include "StripWidgetKit.h"

#include <QFrame>
#include <QGridLayout>

// For example "btn_eq" gives ":/img/k9rx_mix_btn_eq.png".
QString NSMixStrip::mixImagePath(const char* name) {
    return QStringLiteral(":/img/k9rx_mix_") + QLatin1String(name) + QStringLiteral(".png");
}

namespace {

// Section places in the outline, top to bottom.
const QRect kMixPortPlace(0, 0, NSMixStrip::kMixStripWidth, 14);
// Each section starts where the one above ends: 14 + 50 = 64, 64 + 28 = 92, and so on to 268 + 220
// = 488, which is kMixStripHeight. A change to one height has to move every section below it and
// alter the strip height.
const QRect kMixEqPlace(0, 14, NSMixStrip::kMixStripWidth, 50);
const QRect kMixDynamicsPlace(0, 64, NSMixStrip::kMixStripWidth, 28);
const QRect kMixInsertPlace(0, 92, NSMixStrip::kMixStripWidth, 31);
const QRect kMixSendPlace(0, 123, NSMixStrip::kMixStripWidth, 95);
const QRect kMixPanPlace(0, 218, NSMixStrip::kMixStripWidth, 38);
const QRect kMixTypePlace(0, 256, NSMixStrip::kMixStripWidth, 12);
const QRect kMixFaderPlace(0, 268, NSMixStrip::kMixStripWidth, 220);

// Inner places: a wide button across a section's top, small buttons at the right of the pan knob.
const QRect kMixWideTop(2, 1, 50, 11);
const QRect kMixSmallUpper(29, 1, 24, 11);
// The upper button ends at y 12, so one pixel stays free between the two. Both end at x 53 of the
// 54 pixel strip.
const QRect kMixSmallLower(29, 13, 24, 11);

// Also the background of the name editor, not just of the port pop-up.
const QColor kMixPopupBack(102, 102, 102);
// The sends and the fader both use table 3 today but have their own constants, so one can change
// without the other.
const int kMixSendTable = 3;
const int kMixPanTable = 2;
const int kMixFaderTable = 3;
const int kMixThresholdTable = 6;
const int kMixNameLength = 8;

// The font is asked for by family name. If that family is not available, Qt silently picks another
// one, and the texts may no longer fit their fixed places.
QFont mixStripFont() {
    QFont font(QStringLiteral("Dewarden Dot Font 1"));
    font.setPointSize(NSMixStrip::kMixFontPoints);
    return font;
}

// Unlike the matrix strip's helper, this one takes the whole rectangle, because the buttons here
// come in several sizes.
COnOffButton* mixButton(QWidget* parent, const char* name, const QRect& place, const char* image) {
    return NSStripWidgetKit::switchButton(parent, name, place, NSMixStrip::mixImagePath(image));
}

} // namespace

namespace Ui {

// Call this once for each strip widget: Qt lets a widget have only one layout, and a second call
// would overwrite all the pointers. The widgets are handed Qt parents, so the form object does not
// delete them.
void MixerChannelStrip::setupUi(QWidget* strip) {
    if (strip->objectName().isEmpty())
        strip->setObjectName(QStringLiteral("MixerChannelStrip"));
    const QFont font = mixStripFont();
    strip->setFont(font);
    gridLayout = new QGridLayout(strip);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    wholeStrip = new QFrame(strip);
    wholeStrip->setObjectName(QStringLiteral("wholeStrip"));
    // The sections have absolute places, so the frame is pinned to the size they were worked out
    // for and the layout cannot stretch it.
    wholeStrip->setFixedSize(NSMixStrip::kMixStripWidth, NSMixStrip::kMixStripHeight);
    wholeStrip->setFrameShape(QFrame::NoFrame);
    wholeStrip->setLineWidth(0);
    gridLayout->addWidget(wholeStrip, 0, 0);
    QFrame* outline = wholeStrip;

    Port = NSStripWidgetKit::section(outline, "Port", kMixPortPlace);
    port_popup =
        NSStripWidgetKit::placed<CPopup>(Port, "port_popup", QRect(0, 0, NSMixStrip::kMixStripWidth, 14));
    port_popup->setColumnsCount(8);
    // The label is 2 pixels smaller each way than the 54 by 14 pop-up.
    port_popup->setLabelSize(QSize(52, 12));
    port_popup->setTableId(NSMixStrip::kMixPortTable);
    port_popup->setButtonTextColor(Qt::white);
    port_popup->setBackgroundColor(kMixPopupBack);
    port_popup->setGroupOverride(QStringLiteral("1;16;48;16;2"));

    EQ = NSStripWidgetKit::section(outline, "EQ", kMixEqPlace);
    eqButton = mixButton(EQ, "eqButton", kMixWideTop, "btn_eq");
    eqButton->setNumDefaultKind(0);
    eqCurve = NSStripWidgetKit::placed<CEqCurve>(EQ, "eqCurve", QRect(9, 15, 36, 31));
    // The fixed size repeats the rectangle's 36 by 31, so that a later resize cannot change it.
    eqCurve->setFixedSize(36, 31);
    eqCurve->setPixmap(NS_Utilities::loadPixmap(NSMixStrip::mixImagePath("bak_eq_graph")));
    {
        // A child widget inherits its parent's font, so without this the curve would use the
        // strip's own font. The point size stays the same.
        QFont arial(QStringLiteral("Arial"));
        arial.setPointSize(NSMixStrip::kMixFontPoints);
        eqCurve->setFont(arial);
    }
    eqCurve->setMouseTracking(true);
    eqCurve->setMustCatchHandle(true);

    Dynamics1 = NSStripWidgetKit::section(outline, "Dynamics1", kMixDynamicsPlace);
    onofDyn1 = mixButton(Dynamics1, "onofDyn1", kMixWideTop, "btn_dyn_1");
    // The meter has the x and width of the button above it, which ends at y 12, two pixels higher.
    cMeter = NSStripWidgetKit::placed<CThresholdMeter>(Dynamics1, "cMeter", QRect(2, 14, 50, 12));
    cMeter->setCombinedImage(NS_Utilities::loadPixmap(NSMixStrip::mixImagePath("lmt_comp")));
    // The count must match the number of frames in the picture set on the line before.
    cMeter->setnSubImages(NSMixStrip::kMixCompMeterFrames);
    cMeter->setMeterThresholdTableId(kMixThresholdTable);

    Insert = NSStripWidgetKit::section(outline, "Insert", kMixInsertPlace);
    insertButton = mixButton(Insert, "insertButton", QRect(2, 10, 50, 12), "btn_ins");

    // The send column is placed straight in the outline and acts as its own section, so it has no
    // frame around it.
    CompositeAux = NSStripWidgetKit::placed<CCompositeAux>(outline, "CompositeAux", kMixSendPlace);
    CompositeAux->setAddrMode(CCompositeAux::kDecimal);
    CompositeAux->setTableId(kMixSendTable);
    CompositeAux->setHeaderHeight(14);
    CompositeAux->setHeaderList(QStringLiteral("4;4"));
    // Header and layers fill the column exactly: 14 + 40 + 41 = 95, the height in kMixSendPlace.
    CompositeAux->setLayerList(QStringLiteral("40;41"));
    CompositeAux->setSeparation(9);
    CompositeAux->setMargin(15);
    CompositeAux->setSelectedNumberWidth(12);
    CompositeAux->setPixmap(NS_Utilities::loadPixmap(NSMixStrip::mixImagePath("bak_ch1_send_mtrx")));
    // This is the picture for a send that is on and post-fader; the setters below name their
    // state, and this one does not.
    CompositeAux->setThumbImage(
        NS_Utilities::loadPixmap(NSMixStrip::mixImagePath("lmt_send_on_post_single")));
    CompositeAux->setOffPreFader(
        NS_Utilities::loadPixmap(NSMixStrip::mixImagePath("lmt_send_off_pre_single")));
    CompositeAux->setOnPreFader(NS_Utilities::loadPixmap(NSMixStrip::mixImagePath("lmt_send_on_pre_single")));
    CompositeAux->setOffPostFader(
        NS_Utilities::loadPixmap(NSMixStrip::mixImagePath("lmt_send_off_post_single")));
    CompositeAux->setThumbNailPostImage(
        NS_Utilities::loadPixmap(NSMixStrip::mixImagePath("lmt_send_nail_post")));
    CompositeAux->setThumbNailPreImage(
        NS_Utilities::loadPixmap(NSMixStrip::mixImagePath("lmt_send_nail_pre")));
    CompositeAux->setSelectedNumberImage(
        NS_Utilities::loadPixmap(NSMixStrip::mixImagePath("bak_ch1_send_mtrx_number_sel")));
    // The number of sends is given last, once the images, lists and measures are in place, in the
    // same order as on the matrix strip.
    CompositeAux->setNumChildren(NSMixStrip::kMixMatrixSends);

    MixPan = NSStripWidgetKit::section(outline, "MixPan", kMixPanPlace);
    Pan = NSStripWidgetKit::placed<CDial>(MixPan, "Pan", QRect(2, 1, 24, 24));
    Pan->setCombinedImage(NS_Utilities::loadPixmap(NSMixStrip::mixImagePath("knob_st_61")));
    // With 61 frames, numbered 0 to 60, the picture has an exact middle at frame 30. A replacement
    // with another count needs the constant changed.
    Pan->setnSubImages(NSMixStrip::kMixKnobFrames);
    Pan->setTableId(kMixPanTable);
    Pan->setFocusPolicy(Qt::ClickFocus);
    onofStereo = mixButton(MixPan, "onofStereo", kMixSmallUpper, "btn_st");
    onofMono = mixButton(MixPan, "onofMono", kMixSmallLower, "btn_mono");
    // This button has the same place as onofStereo. Being made later, it lies on top when both are
    // visible. The form hides neither, so which one the user sees depends on visibility set by the
    // code that uses the form.
    onofLCR = mixButton(MixPan, "onofLCR", kMixSmallUpper, "btn_lcr");
    // The label serves the pan knob and also the matrix sends in the section above; see the
    // connections at the end.
    mix_status = NSStripWidgetKit::valueLabel(MixPan, "mix_status", QRect(1, 25, 52, 12), font);

    VariFix = NSStripWidgetKit::placed<CLabelDisplay>(outline, "VariFix", kMixTypePlace);
    VariFix->setcombinedImage(NS_Utilities::loadPixmap(NSMixStrip::mixImagePath("bak_ch1_type")));
    VariFix->setFont(font);
    NSStripWidgetKit::whiteText(VariFix);

    MixFader = NSStripWidgetKit::section(outline, "MixFader", kMixFaderPlace);
    selectButton = NSStripWidgetKit::placed<CSelectButton>(MixFader, "selectButton", QRect(2, 2, 50, 11));
    selectButton->setCombinedImage(NS_Utilities::loadPixmap(NSMixStrip::mixImagePath("btn_sel")));
    selectButton->setnSubImages(NSStripWidgetKit::kSwitchFrames);
    selectButton->setFocusPolicy(Qt::NoFocus);
    // The first mix has the number 56, so the fourth, n = 3, has 59. The address set for this
    // button is the same on the matrix strip, and the offset is what tells the two ranges apart.
    selectButton->setselBaseOffset(NSMixStrip::kFirstMixSelCh);
    // The three buttons start at y 2, 15 and 28: 11 pixels of height and 2 of gap.
    cueButton = mixButton(MixFader, "cueButton", QRect(2, 15, 50, 11), "btn_cue");
    onButton = mixButton(MixFader, "onButton", QRect(2, 28, 50, 11), "btn_on");
    // Only this button is given a trigger here, and it is the push rather than the release.
    onButton->setOnStateTrigger(COnOffButton::buttonPush);
    fader = NSStripWidgetKit::placed<CFader>(MixFader, "fader", QRect(3, 42, 24, 120));
    fader->setThumbImage(NS_Utilities::loadPixmap(NSMixStrip::mixImagePath("fdr_knob")));
    // The path is written in full, so a new prefix in mixImagePath would leave this image behind.
    fader->setPixmap(NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_mix_bak_fdr_track.png")));
    fader->setnSubImages(2);
    fader->setFlipValues(true);
    fader->setTableId(kMixFaderTable);
    fader->setNumDefaultKind(2);
    fader->setFocusPolicy(Qt::ClickFocus);
    muteGroup = NSStripWidgetKit::bandColumn(MixFader, "muteGroup", QRect(38, 44, 6, 97),
                                             NSMixStrip::mixImagePath("chno_mute_on"),
                                             NSMixStrip::mixImagePath("chno_mute_off"));
    // The two marks are 10 wide and start at x 30 and 40, so they touch without overlapping. They
    // lie between the end of the mute column at y 141 and the channel label at y 164.
    recallSafe = NSStripWidgetKit::mark(MixFader, "recallSafe", QRect(30, 145, 10, 10),
                                        NSMixStrip::mixImagePath("txt_r"));
    muteSafe = NSStripWidgetKit::mark(MixFader, "muteSafe", QRect(40, 145, 10, 10),
                                      NSMixStrip::mixImagePath("txt_m"));
    hotChannel = NSStripWidgetKit::placed<CHotspotLabel>(MixFader, "hotChannel", QRect(8, 164, 39, 16));
    // The hot spot leaves a border of one pixel in the 39 by 16 label: 1 + 37 + 1 and 1 + 14 + 1.
    hotChannel->setHotSpot(QRect(1, 1, 37, 14));
    hotChannel->setFont(font);
    hotChannel->setAlignment(Qt::AlignCenter);
    {
        // The palette is a copy, so it has to be set back to take effect. The black shows only
        // with the automatic background fill, because a plain child widget is otherwise
        // transparent.
        QPalette palette = hotChannel->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        palette.setColor(QPalette::Window, Qt::black);
        hotChannel->setPalette(palette);
        hotChannel->setAutoFillBackground(true);
    }
    fader_display = NSStripWidgetKit::valueLabel(MixFader, "fader_display", QRect(1, 183, 52, 13), font);
    // The display also accepts typed numbers, which go back to the fader through the connection
    // below.
    fader_display->setEditable(true);
    fader_display->setEditFormat(QStringLiteral("%.2f"));
    nameEdName = NSStripWidgetKit::placed<CNameEditor>(MixFader, "nameEdName", QRect(1, 200, 52, 15));
    nameEdName->setMaxLength(kMixNameLength);
    nameEdName->setFrame(false);
    nameEdName->setAlignment(Qt::AlignCenter);
    nameEdName->setAcceptDrops(false);
    nameEdName->setDragEnabled(false);
    nameEdName->setFocusPolicy(Qt::StrongFocus);
    nameEdName->setFont(font);
    {
        // A text field is drawn with the Text and Base colours, not with WindowText and Window as
        // the label above is.
        QPalette palette = nameEdName->palette();
        palette.setColor(QPalette::Text, Qt::white);
        palette.setColor(QPalette::Base, kMixPopupBack);
        nameEdName->setPalette(palette);
    }

    // All widgets must exist by now, because retranslateUi uses the pointers untested. The
    // connections come afterwards, so text emitted while the addresses are being set does not
    // reach the labels.
    retranslateUi(strip);

    // String-based connections are checked only at run time, so a misspelled signal or slot
    // compiles and merely gives a warning. Check the output after renaming one.
    QObject::connect(fader, SIGNAL(textualValueChange(QString)), fader_display, SLOT(setText(QString)));
    QObject::connect(fader_display, SIGNAL(valueChanged(double)), fader, SLOT(acceptNum(double)));
    // The pan knob and the send column write to the same label, and the latest text wins. Only the
    // send column is connected to the label's begin and end slots for a temporary display.
    QObject::connect(Pan, SIGNAL(textualValueChange(QString)), mix_status, SLOT(setText(QString)));
    QObject::connect(CompositeAux, SIGNAL(alternativeDisplayBegin()), mix_status, SLOT(altDisplayBegin()));
    QObject::connect(CompositeAux, SIGNAL(alternativeDisplayEnd()), mix_status, SLOT(altDisplayEnd()));
    QObject::connect(CompositeAux, SIGNAL(textualValueChange(QString)), mix_status, SLOT(setText(QString)));
}

// Sets parameter addresses rather than translated text, so the strings must not change with the
// language. The argument is not used. The port pop-up, VariFix, the channel label and the name
// editor get no address here.
void MixerChannelStrip::retranslateUi(QWidget*) {
    eqCurve->setNamedAddress(QStringLiteral("FEkMixEQ;"));
    eqButton->setNamedAddress(QStringLiteral("FEkMixEQ/kEQOn"));
    cMeter->setNamedAddress(QStringLiteral("FEkMeterMix/kMeterOutDYNGR"));
    // The meter's state and the button onofDyn1 use the same address, so they follow one parameter
    // and must be changed together.
    cMeter->setStateNamedAddress(QStringLiteral("FEkMixDynamics/kDynaOn"));
    cMeter->setThresholdNamedAddress(QStringLiteral("FEkMixDynamics/kDynaThreshold"));
    onofDyn1->setNamedAddress(QStringLiteral("FEkMixDynamics/kDynaOn"));
    insertButton->setNamedAddress(QStringLiteral("FEkMixInsert/kInsertOn"));
    // The %1 stands where the matrix strip's addresses have a fixed 1, and it is passed to the
    // column unreplaced. The column was set to decimal addressing in setupUi.
    CompositeAux->setNamedAddress(QStringLiteral("FEkMixToMatrix/kMatrix%1Level"));
    Pan->setNamedAddress(QStringLiteral("FEkMixToStereo/kMixToStereoPan"));
    onofLCR->setNamedAddress(QStringLiteral("FEkMixLCR/kLCROn"));
    onofMono->setNamedAddress(QStringLiteral("FEkMixToMono/kMixToMonoOn"));
    onofStereo->setNamedAddress(QStringLiteral("FEkMixToStereo/kMixToStereoOn"));
    muteGroup->setNamedAddress(QStringLiteral("FEkMixGroup/kMuteAssign1"));
    recallSafe->setNamedAddress(QStringLiteral("FEkSetupRecallSafeMix/kRecallSafeOn"));
    muteSafe->setNamedAddress(QStringLiteral("FEkMuteSafeMix/kMuteSafeOn"));
    fader->setNamedAddress(QStringLiteral("FEkMixFader/kFader"));
    onButton->setNamedAddress(QStringLiteral("FEkMixOn/kChannelOn"));
    cueButton->setNamedAddress(QStringLiteral("FEkSetupCueMix/kCueOn"));
    selectButton->setNamedAddress(QStringLiteral("FEkBackupKeySelect/kKeySelectSelCh"));
}

} // namespace Ui
