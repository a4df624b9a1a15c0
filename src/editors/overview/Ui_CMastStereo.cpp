/*
 * Builds the master strip from a stereo pair on the left and a mono part on the right. setupUi
 * hands the strip to buildForm, which creates the widgets from small factories, calls
 * retranslateUi to bind them to their parameter addresses, and then connects faders, dial and
 * sends to the labels that show their values. The strip owns the widgets through Qt parenting,
 * while the Ui object only keeps pointers to them. Controls sit at fixed pixel places, and two
 * tables hold alternative positions for the pair's fader controls, of which buildForm applies the
 * normal one.
 */
#include "Ui_CMastStereo.h"

#include "CCompositeAux.h"
#include "CDial.h"
#include "CEqCurve.h"
#include "CFader.h"
#include "CHotspotLabel.h"
#include "CLabelDisplay.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "CSelectButton.h"
#include "CThresholdMeter.h"
#include "PixmapUtilities.h"
#include "StateDisplayBit.h"
#include "StateDisplayWidget.h"
#include "StripFormParts.h"

#include <QFrame>
#include <QGridLayout>

namespace NSMastStereo {

// Built on first call and kept for the life of the program, so callers may hold the reference. The
// six points are matched by position, in this order: fader, its label, mute groups, recall mark,
// mute mark, channel label. Reordering the fields without the values would misplace controls
// silently.
const FaderPlaces& normalPlaces() {
    static const FaderPlaces places{{49, 50}, {30, 193}, {71, 54}, {63, 152}, {70, 152}, {65, 174}};
    return places;
}

// Same order as normalPlaces. Fader and label move 25 pixels left (49 to 24, 30 to 5) and the
// other four move 29 right (71 to 100, 65 to 94), which frees the middle of the pair. The heights
// stay the same, and the channel label ends at 94 + 14 = 108, exactly the pair's edge.
const FaderPlaces& sendsOnFaderPlaces() {
    static const FaderPlaces places{{24, 50}, {5, 193}, {100, 54}, {92, 152}, {99, 152}, {94, 174}};
    return places;
}

namespace {

namespace parts = NSStripFormParts;

// Sections of the outline, top to bottom, each across the whole strip.
const QRect kEqualizerPlace(0, 0, kStripWidth, 51);
// Each section starts where the one above ends: 0 + 51 = 51, 51 + 28 = 79, 79 + 31 = 110. Changing
// one height means moving all that follow.
const QRect kCompressorPlace(0, 51, kStripWidth, 28);
const QRect kInsertPlace(0, 79, kStripWidth, 31);
constexpr int kSendTop = 110;
// The sum of the header and both layers, the same constants sendColumn passes to the widget, so
// its outer height follows them. The pan section's top of 205 is a literal and does not follow, so
// it has to be adjusted by hand.
constexpr int kSendHeight = kSendHeader + kSendLayerFirst + kSendLayerSecond;
const QRect kPanPlace(0, 205, kStripWidth, 38);
const QRect kFaderPlace(0, 243, kStripWidth, kFaderSectionHeight);

// Left edges of the parts' controls: the pair's centred in its 108 pixels, the mono ones in its 54.
constexpr int kPairButtonX = 29;
// With a pair 108 pixels wide this is 110. A 50 pixel control then ends at 160, leaving 2 pixels
// on either side of the mono part, just as 29 + 50 = 79 leaves 29 on either side of the pair.
constexpr int kMonoButtonX = kPairWidth + 2;
constexpr int kWideButtonWidth = 50;
const QSize kEqButton(43, 11);
const QSize kEqGraph(36, 31);
const QSize kSelectButton(24, 11);
// From a top of 50 the fader reaches 188, which clears its value label at 193.
const QSize kFaderSize(14, 138);
const QSize kFaderLabel(48, 12);
// From a top of 54 the column ends at 151, one pixel above the recall and mute marks at 152.
const QSize kGroupColumn(6, 97);
// R is seven pixels wide between its neighbours; M takes one more, up to the part's edge.
const QSize kMarkSize(7, 18);
const QSize kWideMarkSize(8, 18);
const QSize kHotLabel(14, 14);
const QRect kHotSpot(1, 1, 78, 13);
// Directly below the fader labels, which end at 193 + 12 = 205. The 52 pixel editor starts one
// pixel into its column, so one pixel also remains on the right of a 54 pixel part.
constexpr int kNameTop = 206;
const QSize kNameSize(52, 13);

const QColor kWhite(255, 255, 255);
const QColor kOutline(31, 32, 42);
const QColor kNameBackground(102, 102, 102);

// Joins a point from a places table with a shared size, so moving a control between the two tables
// never changes its dimensions.
QRect at(const QPoint& point, const QSize& size) {
    return QRect(point, size);
}

// The pair's and the mono meter differ only in name and left edge. The top of 15 keeps the meter
// below the switch above it, which ends at 2 + 11 = 13.
CThresholdMeter* dynamicsMeter(QWidget* parent, const char* name, int x) {
    auto* meter = parts::placed<CThresholdMeter>(parent, name, QRect(x, 15, kWideButtonWidth, 11));
    meter->setCombinedImage(NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_st_lmt_comp.png")));
    meter->setnSubImages(kCompMeterFrames);
    meter->setMeterThresholdTableId(6);
    return meter;
}

// The fixed size repeats the placed rectangle, so a later resize or a size hint cannot pull the
// curve away from its background image. It covers 16 to 47 inside the 51 pixel section.
CEqCurve* eqGraph(QWidget* parent, const char* name, int x) {
    auto* graph = parts::placed<CEqCurve>(parent, name, QRect(QPoint(x, 16), kEqGraph));
    graph->setFixedSize(kEqGraph);
    graph->setPixmap(NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_st_bak_eq_graph.png")));
    return graph;
}

// Makes one column of matrix sends. Left, right and mono columns share the geometry and send
// images and differ in left edge, background and selected-number image. The parent must be the
// outline itself, because kSendTop counts from the outline's top and not from a section's.
CCompositeAux* sendColumn(QWidget* parent, const char* name, int x, const QString& background,
                          const QString& selectedNumber) {
    auto* column = parts::placed<CCompositeAux>(parent, name, QRect(x, kSendTop, kColumnWidth, kSendHeight));
    column->setHeaderList(QStringLiteral("4;4"));
    // The text is built from the constants that also make up kSendHeight, so the layers and the
    // widget's height cannot drift apart. Heights of 40 and 35, for instance, would give "40;35".
    column->setLayerList(QStringLiteral("%1;%2").arg(kSendLayerFirst).arg(kSendLayerSecond));
    column->setHeaderHeight(kSendHeader);
    column->setTableId(3);
    column->setSeparation(9);
    column->setMargin(15);
    column->setSelectedNumberWidth(12);
    column->setPixmap(NS_Utilities::loadPixmap(background));
    column->setSelectedNumberImage(NS_Utilities::loadPixmap(selectedNumber));
    column->setThumbImage(
        NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_st_lmt_send_on_post_single.png")));
    column->setOffPreFader(
        NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_st_lmt_send_off_pre_single.png")));
    column->setOnPreFader(
        NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_st_lmt_send_on_pre_single.png")));
    column->setOffPostFader(
        NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_st_lmt_send_off_post_single.png")));
    column->setThumbNailPostImage(
        NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_st_lmt_send_nail_post.png")));
    column->setThumbNailPreImage(
        NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_st_lmt_send_nail_pre.png")));
    column->setNumChildren(kMatrixSends);
    return column;
}

// The callers pass 19, 73 and 127, steps of 54, which puts one button at the same spot in each of
// the three columns.
CSelectButton* selectButton(QWidget* parent, const char* name, int x) {
    auto* button = parts::placed<CSelectButton>(parent, name, QRect(QPoint(x, 2), kSelectButton));
    button->setCombinedImage(NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_st_btn_sel.png")));
    button->setnSubImages(parts::kSwitchFrames);
    // A click leaves the keyboard focus where it was, so selecting a channel does not by itself
    // take focus from a name or value being edited.
    button->setFocusPolicy(Qt::NoFocus);
    // Selected-channel numbers of the stereo and mono outputs: 80 plus the bound channel.
    button->setselBaseOffset(80);
    return button;
}

// The stereo and mono faders differ in thumb image and place; the track, value table and size are
// common to both.
CFader* fader(QWidget* parent, const char* name, const QPoint& place, const QString& thumb) {
    auto* f = parts::placed<CFader>(parent, name, at(place, kFaderSize));
    f->setThumbImage(NS_Utilities::loadPixmap(thumb));
    f->setPixmap(NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_st_bak_fdr_track.png")));
    f->setnSubImages(1);
    f->setFlipValues(true);
    f->setTableId(3);
    // Focus comes by mouse click only, so the Tab key passes over the faders.
    f->setFocusPolicy(Qt::ClickFocus);
    return f;
}

// Makes the editable value field of a fader. What is typed here travels back to the fader through
// the valueChanged connection made in buildForm.
CLabelDisplay* faderLabel(QWidget* parent, const char* name, const QPoint& place) {
    auto* label = parts::placed<CLabelDisplay>(parent, name, at(place, kFaderLabel));
    label->setEditable(true);
    label->setEditFormat(QStringLiteral("%.2f"));
    label->setFont(parts::stripFont());
    // palette() gives a read-only reference, so the colour is changed in a copy and set again.
    // Only the text colour is touched here; buildForm recolours the mono label separately.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kWhite);
    label->setPalette(palette);
    return label;
}

// Not made editable, unlike the fader labels, since it only receives text: from the balance dial
// in the pair's case, and from the sends while they are being changed.
CLabelDisplay* balanceLabel(QWidget* parent, const char* name, const QRect& place) {
    auto* label = parts::placed<CLabelDisplay>(parent, name, place);
    label->setFont(parts::stripFont());
    parts::colourText(label, kWhite, Qt::black);
    return label;
}

// Left without text by this form; whoever binds the strip to a channel has to fill it in.
CHotspotLabel* channelLabel(QWidget* parent, const char* name, const QPoint& place) {
    auto* label = parts::placed<CHotspotLabel>(parent, name, at(place, kHotLabel));
    label->setHotSpot(kHotSpot);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(parts::stripFont());
    parts::colourText(label, kWhite, Qt::black);
    return label;
}

// The length limit applies as the user types. Dropping and dragging text are both switched off, so
// a name is not altered by a stray mouse movement, and StrongFocus lets Tab as well as a click
// reach the editor.
CNameEditor* nameEditor(QWidget* parent, const char* name, int x) {
    auto* editor = parts::placed<CNameEditor>(parent, name, QRect(QPoint(x, kNameTop), kNameSize));
    editor->setMaxLength(kNameLength);
    editor->setFrame(false);
    editor->setAlignment(Qt::AlignCenter);
    editor->setAcceptDrops(false);
    editor->setDragEnabled(false);
    editor->setFocusPolicy(Qt::StrongFocus);
    editor->setFont(parts::stripFont());
    parts::colourText(editor, kWhite, kNameBackground);
    return editor;
}

// Creates the widgets from top to bottom, then names them, then connects them. That order matters,
// as naming and connecting both use the pointers stored in f.
void buildForm(Ui_CMastStereo& f, QWidget* strip) {
    // A name given by the caller is kept, so style sheets or lookups that rely on it still match.
    if (strip->objectName().isEmpty())
        strip->setObjectName(QStringLiteral("CMastStereo"));
    strip->setFixedSize(kStripWidth, kStripHeight);
    // The constructor installs the grid as the strip's layout, and a widget takes only one, so the
    // strip must arrive without a layout and be set up once.
    f.gridLayout = new QGridLayout(strip);
    f.gridLayout->setSpacing(0);
    f.gridLayout->setContentsMargins(0, 0, 0, 0);
    f.frame3 = new QFrame(strip);
    f.frame3->setObjectName(QStringLiteral("frame3"));
    f.frame3->setFixedSize(kStripWidth, kStripHeight);
    f.frame3->setFrameShape(QFrame::NoFrame);
    f.frame3->setFrameShadow(QFrame::Plain);
    f.frame3->setLineWidth(0);
    f.frame3->setFont(parts::stripFont());
    parts::fillBackground(f.frame3, kOutline);
    // The outline is the grid's only item. Everything inside it is placed by coordinates, so the
    // grid never moves the controls.
    f.gridLayout->addWidget(f.frame3, 0, 0);

    f.Equalizer = parts::section(f.frame3, "Equalizer", kEqualizerPlace);
    f.onofEqLR = parts::switchButton(f.Equalizer, "onofEqLR", QRect(QPoint(33, 2), kEqButton),
                                     QStringLiteral(":/img/k9rx_st_btn_eq.png"));
    f.eqEqLR = eqGraph(f.Equalizer, "eqEqLR", 36);
    f.onofEqC = parts::switchButton(f.Equalizer, "onofEqC", QRect(QPoint(kPairWidth + 6, 2), kEqButton),
                                    QStringLiteral(":/img/k9rx_st_btn_eq.png"));
    f.eqEqC = eqGraph(f.Equalizer, "eqEqC", kPairWidth + 9);

    f.Compressor = parts::section(f.frame3, "Compressor", kCompressorPlace);
    f.onofDyn1LR = parts::switchButton(f.Compressor, "onofDyn1LR", QRect(QPoint(33, 2), kEqButton),
                                       QStringLiteral(":/img/k9rx_st_btn_dyn_1.png"));
    f.metDyn1LR = dynamicsMeter(f.Compressor, "metDyn1LR", kPairButtonX);
    f.onofDyn1C = parts::switchButton(f.Compressor, "onofDyn1C", QRect(QPoint(kPairWidth + 6, 2), kEqButton),
                                      QStringLiteral(":/img/k9rx_st_btn_dyn_1.png"));
    f.metDyn1C = dynamicsMeter(f.Compressor, "metDyn1C", kMonoButtonX);

    f.Insert = parts::section(f.frame3, "Insert", kInsertPlace);
    f.stInsertButton =
        parts::switchButton(f.Insert, "stInsertButton", QRect(kPairButtonX, 10, kWideButtonWidth, 12),
                            QStringLiteral(":/img/k9rx_st_btn_ins.png"));
    f.monoInsertButton =
        parts::switchButton(f.Insert, "monoInsertButton", QRect(kMonoButtonX, 10, kWideButtonWidth, 12),
                            QStringLiteral(":/img/k9rx_st_btn_ins.png"));

    f.CompositeAuxL =
        sendColumn(f.frame3, "CompositeAuxL", 0, QStringLiteral(":/img/k9rx_st_bak_send_mtrx_l.png"),
                   QStringLiteral(":/img/k9rx_st_bak_send_mtrx_number_sel.png"));
    f.CompositeAuxR = sendColumn(f.frame3, "CompositeAuxR", kColumnWidth,
                                 QStringLiteral(":/img/k9rx_st_bak_send_mtrx_r.png"),
                                 QStringLiteral(":/img/k9rx_st_bak_send_mtrx_number_sel_r.png"));
    f.CompositeAuxC =
        sendColumn(f.frame3, "CompositeAuxC", kPairWidth, QStringLiteral(":/img/k9rx_st_bak_send_mtrx_c.png"),
                   QStringLiteral(":/img/k9rx_st_bak_send_mtrx_number_sel.png"));

    f.Pan = parts::section(f.frame3, "Pan", kPanPlace);
    // Centred in the pair, as 42 + 24 = 66 leaves 42 of 108. It ends at 1 + 24 = 25, where the
    // label begins. The mono part has a label but no dial.
    f.dialPanLR = parts::placed<CDial>(f.Pan, "dialPanLR", QRect(42, 1, 24, 24));
    f.dialPanLR->setCombinedImage(
        NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_st_knob_balance_61.png")));
    f.dialPanLR->setnSubImages(kKnobFrames);
    f.dialPanLR->setTableId(2);
    f.dialPanLR->setFocusPolicy(Qt::ClickFocus);
    f.lblPanLR = balanceLabel(f.Pan, "lblPanLR", QRect(4, 25, 100, 12));
    f.lblPanC = balanceLabel(f.Pan, "lblPanC", QRect(kMonoButtonX, 25, kWideButtonWidth, 12));

    f.Fader = parts::section(f.frame3, "Fader", kFaderPlace);
    f.onofSelectL = selectButton(f.Fader, "onofSelectL", 19);
    f.onofSelectR = selectButton(f.Fader, "onofSelectR", 73);
    f.onofSelectC = selectButton(f.Fader, "onofSelectC", 127);
    f.onofCueLR = parts::switchButton(f.Fader, "onofCueLR", QRect(kPairButtonX, 16, kWideButtonWidth, 11),
                                      QStringLiteral(":/img/k9rx_st_btn_cue.png"));
    f.onofCueC = parts::switchButton(f.Fader, "onofCueC", QRect(kMonoButtonX, 16, kWideButtonWidth, 11),
                                     QStringLiteral(":/img/k9rx_st_btn_cue.png"));
    f.onofOnLR = parts::switchButton(f.Fader, "onofOnLR", QRect(kPairButtonX, 30, kWideButtonWidth, 11),
                                     QStringLiteral(":/img/k9rx_st_btn_on.png"));
    // Of the switches in this form, only the two On buttons have their trigger set here.
    f.onofOnLR->setOnStateTrigger(COnOffButton::buttonPush);
    f.onofOnC = parts::switchButton(f.Fader, "onofOnC", QRect(kMonoButtonX, 30, kWideButtonWidth, 11),
                                    QStringLiteral(":/img/k9rx_st_btn_on.png"));
    f.onofOnC->setOnStateTrigger(COnOffButton::buttonPush);

    const FaderPlaces& places = normalPlaces();
    f.fadMainFaderLR =
        fader(f.Fader, "fadMainFaderLR", places.faderLR, QStringLiteral(":/img/k9rx_st_fdr_st_knob.png"));
    f.fadMainFaderR =
        fader(f.Fader, "fadMainFaderR", kFaderR, QStringLiteral(":/img/k9rx_st_fdr_st_knob.png"));
    // The mono controls use literal places because they stay put when the pair's are rearranged.
    // Most lie 83 pixels right of the pair's normal ones: 49 + 83 = 132 for the fader, 30 + 83 =
    // 113 for its label.
    f.fadMainFaderC =
        fader(f.Fader, "fadMainFaderC", QPoint(132, 50), QStringLiteral(":/img/k9rx_st_fdr_mono_knob.png"));
    f.lblFaderLR = faderLabel(f.Fader, "lblFaderLR", places.labelLR);
    f.lblFaderR = faderLabel(f.Fader, "lblFaderR", kLabelR);
    f.lblFaderC = faderLabel(f.Fader, "lblFaderC", QPoint(113, 193));
    parts::colourText(f.lblFaderC, kWhite, Qt::black);
    // An explicit hide() outlasts showing the strip, so the right fader and its label stay out of
    // sight until they are shown themselves. They are still named and connected below like the
    // others.
    f.fadMainFaderR->hide();
    f.lblFaderR->hide();

    const QString muteOn = QStringLiteral(":/img/k9rx_st_chno_mute_on.png");
    const QString muteOff = QStringLiteral(":/img/k9rx_st_chno_mute_off.png");
    f.muteGroupLR = parts::bandColumn(f.Fader, "muteGroupLR", at(places.muteGroupLR, kGroupColumn), muteOn,
                                      muteOff, kGroupBands);
    f.muteGroupC = parts::bandColumn(f.Fader, "muteGroupC", QRect(QPoint(154, 54), kGroupColumn), muteOn,
                                     muteOff, kGroupBands);
    const QString recallImage = QStringLiteral(":/img/k9rx_st_txt_r.png");
    const QString muteImage = QStringLiteral(":/img/k9rx_st_txt_m.png");
    // Recall and mute marks stand side by side without overlap: 63 + 7 = 70, where the mute mark
    // starts, and 70 + 8 = 78. The mono marks follow the same rule with 146 + 7 = 153.
    f.recallSafeLR = parts::mark(f.Fader, "recallSafeLR", at(places.recallSafeLR, kMarkSize), recallImage);
    f.muteSafeLR = parts::mark(f.Fader, "muteSafeLR", at(places.muteSafeLR, kWideMarkSize), muteImage);
    f.recallSafeC = parts::mark(f.Fader, "recallSafeC", QRect(QPoint(146, 152), kMarkSize), recallImage);
    f.muteSafeC = parts::mark(f.Fader, "muteSafeC", QRect(QPoint(153, 152), kWideMarkSize), muteImage);
    f.hotChannelLR = channelLabel(f.Fader, "hotChannelLR", places.hotChannelLR);
    f.hotChannelC = channelLabel(f.Fader, "hotChannelC", QPoint(147, 174));
    f.nameEdNameL = nameEditor(f.Fader, "nameEdNameL", 1);
    f.nameEdNameR = nameEditor(f.Fader, "nameEdNameR", kColumnWidth + 1);
    f.nameEdNameC = nameEditor(f.Fader, "nameEdNameC", kPairWidth + 1);

    // Must come after the last widget is created, since nameForm uses the pointers without
    // checking them. The connections below do not exist yet, so nothing emitted during naming
    // passes through them.
    f.retranslateUi(strip);

    for (auto pair :
         {std::make_pair(f.fadMainFaderLR, f.lblFaderLR), std::make_pair(f.fadMainFaderR, f.lblFaderR),
          std::make_pair(f.fadMainFaderC, f.lblFaderC)}) {
        // These connections are matched by text at run time. A misspelt signal or slot still
        // compiles and merely logs a warning, so a renamed signature must be changed here too.
        QObject::connect(pair.first, SIGNAL(textualValueChange(QString)), pair.second,
                         SLOT(setText(QString)));
        // The return path: a number entered in the label moves its fader, while the line above
        // carries the fader's text to the label.
        QObject::connect(pair.second, SIGNAL(valueChanged(double)), pair.first, SLOT(acceptNum(double)));
    }
    // One way only, as the balance label has no edit to send back.
    QObject::connect(f.dialPanLR, SIGNAL(textualValueChange(QString)), f.lblPanLR, SLOT(setText(QString)));
    // While a send is changed the balance label of its part shows the send's level.
    for (auto pair :
         {std::make_pair(f.CompositeAuxL, f.lblPanLR), std::make_pair(f.CompositeAuxR, f.lblPanLR),
          std::make_pair(f.CompositeAuxC, f.lblPanC)}) {
        // The left and right columns both drive the pair's single balance label, and the mono
        // column drives its own. The begin and end signals let the label tell a send's text from
        // the dial's, which arrives at the same slot.
        QObject::connect(pair.first, SIGNAL(alternativeDisplayBegin()), pair.second, SLOT(altDisplayBegin()));
        QObject::connect(pair.first, SIGNAL(alternativeDisplayEnd()), pair.second, SLOT(altDisplayEnd()));
        QObject::connect(pair.first, SIGNAL(textualValueChange(QString)), pair.second,
                         SLOT(setText(QString)));
    }
}

// Binds controls to parameters by text address. The pair's shared controls and the left ones use
// the prefix FE, the right select button and sends use FD, and the mono ones mostly F8. Fader
// labels, channel labels and name editors receive no address here.
void nameForm(Ui_CMastStereo& f) {
    f.onofEqLR->setNamedAddress(QStringLiteral("FEkStereoEQ/kEQOn"));
    // The curve's address names the whole group and ends in a semicolon, whereas the switch above
    // picks out one parameter after a slash.
    f.eqEqLR->setNamedAddress(QStringLiteral("FEkStereoEQ;"));
    f.onofEqC->setNamedAddress(QStringLiteral("F8kStereoEQ/kEQOn"));
    f.eqEqC->setNamedAddress(QStringLiteral("F8kStereoEQ;"));
    f.onofDyn1LR->setNamedAddress(QStringLiteral("FEkStereoDynamics/kDynaOn"));
    f.metDyn1LR->setNamedAddress(QStringLiteral("FEkMeterStereo/kMeterOutDYNGR"));
    f.metDyn1LR->setStateNamedAddress(QStringLiteral("FEkStereoDynamics/kDynaOn"));
    f.metDyn1LR->setThresholdNamedAddress(QStringLiteral("FEkStereoDynamics/kDynaThreshold"));
    f.onofDyn1C->setNamedAddress(QStringLiteral("F8kStereoDynamics/kDynaOn"));
    // The meter binds these two at its own channel, the mono one.
    f.metDyn1C->setNamedAddress(QStringLiteral("F8kMeterStereo/kMeterOutDYNGR"));
    f.metDyn1C->setStateNamedAddress(QStringLiteral("FEkStereoDynamics/kDynaOn"));
    f.metDyn1C->setThresholdNamedAddress(QStringLiteral("FEkStereoDynamics/kDynaThreshold"));
    f.stInsertButton->setNamedAddress(QStringLiteral("FEkStereoInsert/kInsertOn"));
    f.monoInsertButton->setNamedAddress(QStringLiteral("F8kStereoInsert/kInsertOn"));
    // The %1 is left unfilled here, so one address text can serve the different matrix sends of
    // the column. Passing it through arg() at this point would tie it to a single send.
    f.CompositeAuxL->setNamedAddress(QStringLiteral("FEkStereoToMatrix/kMatrix%1Level"));
    f.CompositeAuxR->setNamedAddress(QStringLiteral("FDkStereoToMatrix/kMatrix%1Level"));
    f.CompositeAuxC->setNamedAddress(QStringLiteral("F8kStereoToMatrix/kMatrix%1Level"));
    f.dialPanLR->setNamedAddress(QStringLiteral("01kStereoBalance/kBalance"));
    // Starting texts, shown until a dial or send supplies another. Running retranslateUi again
    // puts them back over whatever the labels show.
    f.lblPanLR->setText(QStringLiteral("Centre"));
    f.lblPanC->setText(QStringLiteral("---"));
    f.onofSelectL->setNamedAddress(QStringLiteral("FEkBackupKeySelect/kKeySelectSelCh"));
    f.onofSelectR->setNamedAddress(QStringLiteral("FDkBackupKeySelect/kKeySelectSelCh"));
    f.onofSelectC->setNamedAddress(QStringLiteral("F8kBackupKeySelect/kKeySelectSelCh"));
    f.onofCueLR->setNamedAddress(QStringLiteral("FEkSetupCueStereo/kCueOn"));
    f.onofCueC->setNamedAddress(QStringLiteral("F8kSetupCueStereo/kCueOn"));
    f.onofOnLR->setNamedAddress(QStringLiteral("FEkStereoOn/kChannelOn"));
    f.onofOnC->setNamedAddress(QStringLiteral("F8kStereoOn/kChannelOn"));
    f.fadMainFaderLR->setNamedAddress(QStringLiteral("FEkStereoFader/kFader"));
    f.fadMainFaderR->setNamedAddress(QStringLiteral("01kStereoFader/kFader"));
    f.fadMainFaderC->setNamedAddress(QStringLiteral("F8kStereoFader/kFader"));
    f.muteGroupLR->setNamedAddress(QStringLiteral("FEkStereoGroup/kMuteAssign1"));
    f.muteGroupC->setNamedAddress(QStringLiteral("F8kStereoGroup/kMuteAssign1"));
    f.recallSafeLR->setNamedAddress(QStringLiteral("FEkSetupRecallSafeStereo/kRecallSafeOn"));
    f.muteSafeLR->setNamedAddress(QStringLiteral("FEkMuteSafeStereo/kMuteSafeOn"));
    f.recallSafeC->setNamedAddress(QStringLiteral("F8kSetupRecallSafeStereo/kRecallSafeOn"));
    f.muteSafeC->setNamedAddress(QStringLiteral("F8kMuteSafeStereo/kMuteSafeOn"));
}

} // namespace

} // namespace NSMastStereo

// Fills this object's pointers; they remain valid only as long as the strip and its children
// exist.
void Ui_CMastStereo::setupUi(QWidget* strip) {
    NSMastStereo::buildForm(*this, strip);
}

// Ignores its argument and works on the stored pointers, so it may be called only after setupUi
// has created the widgets.
void Ui_CMastStereo::retranslateUi(QWidget*) {
    NSMastStereo::nameForm(*this);
}
