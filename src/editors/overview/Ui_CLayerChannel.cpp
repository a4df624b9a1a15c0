/*
 * Builds the widgets of one channel strip at fixed pixel places, binds them to their parameters
 * and connects them to each other. setupUi creates an outline frame, stacks the sections in it
 * from the patch field down to the fader and fills each section with its controls. It then calls
 * retranslateUi, which gives the finished widgets their named addresses, and makes the signal
 * connections last. The helpers above it load images through imagePath and share a few inner
 * rectangles, so sections of the same make line up. The member pointers are set only by setupUi,
 * so nothing may use them earlier.
 */
#include "Ui_CLayerChannel.h"

#include "CCompositeAux.h"
#include "CDial.h"
#include "CEqCurve.h"
#include "CFader.h"
#include "CHADial.h"
#include "CHotspotLabel.h"
#include "CLabelDisplay.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "CSelectButton.h"
#include "CTextSlider.h"
#include "CThresholdMeter.h"
#include "PixmapUtilities.h"
#include "StateDisplayBit.h"
#include "StateDisplayWidget.h"
#include "StripWidgetKit.h"

#include <QFrame>
#include <QGridLayout>

namespace NSLayerChannel {

// The short name becomes a resource path: "btn_eq" gives ":/img/k9rx_over_btn_eq.png".
QString imagePath(const char* name) {
    return QStringLiteral(":/img/k9rx_over_") + QLatin1String(name) + QStringLiteral(".png");
}

// If no font of this family is available, Qt substitutes another without an error, and text widths
// change with it.
QString stripFontFamily() {
    return QStringLiteral("Dewarden Dot Font 1");
}

} // namespace NSLayerChannel

namespace {

using namespace NSLayerChannel;

// Section tops and heights in the outline, top to bottom.
const QRect kPatchPlace(0, 0, kStripWidth, 14);
// Each top is the sum of the heights above it: 0 + 14 = 14, 14 + 38 = 52, 52 + 26 = 78, and so on
// to 390 + 38 = 428 for the fader. Changing one height means moving every section below it.
const QRect kHaPlace(0, 14, kStripWidth, 38);
const QRect kHpfPlace(0, 52, kStripWidth, 26);
const QRect kInsertPlace(0, 78, kStripWidth, 31);
const QRect kEqPlace(0, 109, kStripWidth, 50);
const QRect kGatePlace(0, 159, kStripWidth, 28);
const QRect kCompPlace(0, 187, kStripWidth, 28);
const QRect kSendPlace(0, 215, kStripWidth, 175);
const QRect kPanPlace(0, 390, kStripWidth, 38);
const QRect kFaderPlace(0, 428, kStripWidth, kFaderSectionHeight);

// Inner places: a wide button across the section's top, small buttons stacked at the right.
const QRect kWideTop(2, 1, 50, 11);
// The small buttons start at x 29, clear of the knob, which ends at 2 + 24 = 26. The upper one
// ends at y 12 and the lower one starts at 13, so they stack without overlap.
const QRect kSmallUpper(29, 1, 24, 11);
const QRect kSmallLower(29, 13, 24, 11);
const QRect kKnob(2, 1, 24, 24);
// Starts where the knob ends, 1 + 24 = 25, and ends at 37, just inside the 38 pixels of the gain
// and pan sections.
const QRect kKnobValue(1, 25, 52, 12);

const QColor kWhite(255, 255, 255);
const QColor kGreyText(128, 128, 128);
const QColor kPatchBack(151, 151, 151);
const QColor kPatchText(102, 102, 102);

// Built on each call, because a QFont constant in this namespace would be constructed before the
// application object that Qt fonts need.
QFont stripFont() {
    QFont font(stripFontFamily());
    font.setPointSize(kFontPoints);
    return font;
}

using NSStripWidgetKit::section;
// Named after construction: each widget keeps its own images.
template <class W> W* placed(QWidget* parent, const char* name, const QRect& place) {
    // Every strip is built with the same widget names. The kit's placed would hand those names to
    // the constructors, and the images would then be shared between strips.
    return NSStripWidgetKit::placedAlone<W>(parent, name, place);
}

COnOffButton* button(QWidget* parent, const char* name, const QRect& place, const char* image) {
    auto* b = placed<COnOffButton>(parent, name, place);
    b->setCombinedImage(NS_Utilities::loadPixmap(imagePath(image)));
    b->setnSubImages(kButtonFrames);
    // Without focus, a click on a button leaves the keyboard focus where it was, for example in a
    // value being typed.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// D must offer the image, frame count and table id setters used here; the form uses it with
// CHADial and CDial. A knob takes the focus when clicked but is not reached with Tab.
template <class D> D* knob(QWidget* parent, const char* name, const char* image, int table) {
    auto* d = placed<D>(parent, name, kKnob);
    d->setCombinedImage(NS_Utilities::loadPixmap(imagePath(image)));
    d->setnSubImages(kKnobFrames);
    d->setTableId(table);
    d->setFocusPolicy(Qt::ClickFocus);
    return d;
}

// Sets the colour for every state, so this text stays white when the widget is disabled.
void whiteText(QWidget* w) {
    QPalette palette = w->palette();
    palette.setColor(QPalette::WindowText, kWhite);
    palette.setColor(QPalette::Text, kWhite);
    palette.setColor(QPalette::ButtonText, kWhite);
    w->setPalette(palette);
}

CLabelDisplay* valueLabel(QWidget* parent, const char* name, const QRect& place) {
    auto* label = placed<CLabelDisplay>(parent, name, place);
    label->setFont(stripFont());
    whiteText(label);
    return label;
}

// The meter starts at y 14, below the wide button that ends at 12, and ends at 26 within the 28
// pixels of a dynamics section. The frame count comes from the caller because the gate and
// compressor images differ in it.
CThresholdMeter* meter(QWidget* parent, const char* name, const char* image, int frames) {
    auto* m = placed<CThresholdMeter>(parent, name, QRect(2, 14, 50, 12));
    m->setCombinedImage(NS_Utilities::loadPixmap(imagePath(image)));
    m->setnSubImages(frames);
    return m;
}

// The on and off images are both divided by kGroupBands, so each must hold that many bands. Multi
// mode is set for columns whose bands stand for separate groups.
StateDisplayBit* groupColumn(QWidget* parent, const char* name, const QRect& place, const char* on,
                             const char* off) {
    auto* column = placed<StateDisplayBit>(parent, name, place);
    column->setCombinedOnImage(NS_Utilities::loadPixmap(imagePath(on)));
    column->setCombinedOffImage(NS_Utilities::loadPixmap(imagePath(off)));
    column->setnSubImages(kGroupBands);
    column->setMultiMode(true);
    return column;
}

StateDisplayWidget* mark(QWidget* parent, const char* name, const QRect& place, const char* image) {
    auto* m = placed<StateDisplayWidget>(parent, name, place);
    m->setCombinedImage(NS_Utilities::loadPixmap(imagePath(image)));
    m->setnSubImages(2);
    return m;
}

} // namespace

// Call it once per strip: it installs a layout and creates every child anew. The order matters,
// since retranslateUi and the connections use the member pointers without a check.
void Ui_CLayerChannel::setupUi(QWidget* strip) {
    if (strip->objectName().isEmpty())
        strip->setObjectName(QStringLiteral("CLayerChannel"));
    // Children without a font of their own inherit this one.
    strip->setFont(stripFont());
    gridLayout = new QGridLayout(strip);
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    // NSStripWindow::outerFrame measures a strip by its first QFrame, depth first. This outline
    // has to stay the first frame created under the strip, or a window would take its width and
    // height from another one.
    frmMainOutline = new QFrame(strip);
    frmMainOutline->setObjectName(QStringLiteral("frmMainOutline"));
    // With the fixed size and the layout's zero margins and spacing, the strip comes out exactly
    // as large as the outline.
    frmMainOutline->setFixedSize(kStripWidth, kStripHeight);
    frmMainOutline->setFrameShape(QFrame::NoFrame);
    frmMainOutline->setLineWidth(0);
    gridLayout->addWidget(frmMainOutline, 0, 0);
    QFrame* outline = frmMainOutline;

    Patch_Input = section(outline, "Patch_Input", kPatchPlace);
    patchinput_popup = placed<CPopup>(Patch_Input, "patchinput_popup", QRect(0, 0, kStripWidth, 14));
    patchinput_popup->setGroupOverride(QStringLiteral("1;48;8;48;16"));
    patchinput_popup->setgroupMatchCnt(2);
    patchinput_popup->setColumnsCount(8);
    patchinput_popup->setLabelSize(QSize(52, 12));
    patchinput_popup->setTableId(15);
    patchinput_popup->setButtonTextColor(kWhite);
    patchinput_popup->setBackgroundColor(kPatchText);

    HA_Gain = section(outline, "HA_Gain", kHaPlace);
    dialHaGain = knob<CHADial>(HA_Gain, "dialHaGain", "knob_ha_61", -3);
    lblHaGain = valueLabel(HA_Gain, "lblHaGain", kKnobValue);
    lblHaGain->setEditable(true);
    // Prints no decimals: 12.4 becomes "12". The fader's value label below uses two decimals
    // instead.
    lblHaGain->setEditFormat(QStringLiteral("%.0f"));
    onof48v = button(HA_Gain, "onof48v", kSmallUpper, "btn_+48");
    OnOffPhase = button(HA_Gain, "OnOffPhase", kSmallLower, "btn_phase");

    High_Pass_Filter = section(outline, "High_Pass_Filter", kHpfPlace);
    onofHpf = button(High_Pass_Filter, "onofHpf", kWideTop, "btn_hpf");
    txstSlideDelay_2 = new CTextSlider(High_Pass_Filter, nullptr);
    txstSlideDelay_2->setObjectName(QStringLiteral("txstSlideDelay_2"));
    txstSlideDelay_2->setGeometry(2, 13, 50, 12);
    txstSlideDelay_2->setTableId(10);
    txstSlideDelay_2->setUseTableId(true);
    txstSlideDelay_2->setRangeDiv(-1);
    txstSlideDelay_2->setEditable(true);
    txstSlideDelay_2->setFocusPolicy(Qt::ClickFocus);
    {
        // Set per state, unlike whiteText, so that this text turns grey when the slider is
        // disabled.
        QPalette palette = txstSlideDelay_2->palette();
        palette.setColor(QPalette::Active, QPalette::WindowText, kWhite);
        palette.setColor(QPalette::Inactive, QPalette::WindowText, kWhite);
        palette.setColor(QPalette::Disabled, QPalette::WindowText, kGreyText);
        txstSlideDelay_2->setPalette(palette);
    }

    Insert = section(outline, "Insert", kInsertPlace);
    // This section has two wide buttons of 12 pixels instead of the shared 11: they cover y 2 to
    // 14 and 17 to 29 of its 31 pixels.
    OnOffInsert = button(Insert, "OnOffInsert", QRect(2, 2, 50, 12), "btn_ins");
    OnOffDirect_Out = button(Insert, "OnOffDirect_Out", QRect(2, 17, 50, 12), "btn_d_out");

    Equalizer = section(outline, "Equalizer", kEqPlace);
    onofEQ = button(Equalizer, "onofEQ", kWideTop, "btn_eq");
    cEqCurve1 = placed<CEqCurve>(Equalizer, "cEqCurve1", QRect(9, 15, 36, 31));
    cEqCurve1->setFixedSize(36, 31);
    cEqCurve1->setPixmap(NS_Utilities::loadPixmap(imagePath("bak_eq_graph")));

    Gate = section(outline, "Gate", kGatePlace);
    onofGate = button(Gate, "onofGate", kWideTop, "btn_dyn_1");
    gate_meter = meter(Gate, "gate_meter", "lmt_gate", kGateMeterFrames);
    gate_meter->setThresholdLevel(88);

    Compressor = section(outline, "Compressor", kCompPlace);
    onofComp = button(Compressor, "onofComp", kWideTop, "btn_dyn_2");
    comp_meter_gr = meter(Compressor, "comp_meter_gr", "lmt_comp", kCompMeterFrames);
    comp_meter_gr->setMeterThresholdTableId(6);

    CompositeAux = placed<CCompositeAux>(outline, "CompositeAux", kSendPlace);
    CompositeAux->setHeaderList(QStringLiteral("4;4;4;4"));
    // The four layer heights add up to 161, and with the header height of 14 set below they fill
    // the section's 175 pixels exactly. A change to either, or to kSendPlace, has to keep that
    // sum.
    CompositeAux->setLayerList(QStringLiteral("40;40;40;41"));
    CompositeAux->setTableId(3);
    CompositeAux->setSeparation(9);
    CompositeAux->setMargin(15);
    CompositeAux->setHeaderHeight(14);
    CompositeAux->setAddrMode(CCompositeAux::kDecimal);
    CompositeAux->setSelectedNumberWidth(12);
    CompositeAux->setPixmap(NS_Utilities::loadPixmap(imagePath("bak_1ch_send_mix")));
    // The four cell images cover on and off, each before and after the fader. The on, post-fader
    // image is the one passed as the thumb image; the other three have setters of their own.
    CompositeAux->setThumbImage(NS_Utilities::loadPixmap(imagePath("lmt_send_on_post_single")));
    CompositeAux->setOffPreFader(NS_Utilities::loadPixmap(imagePath("lmt_send_off_pre_single")));
    CompositeAux->setOnPreFader(NS_Utilities::loadPixmap(imagePath("lmt_send_on_pre_single")));
    CompositeAux->setOffPostFader(NS_Utilities::loadPixmap(imagePath("lmt_send_off_post_single")));
    CompositeAux->setThumbNailPostImage(NS_Utilities::loadPixmap(imagePath("lmt_send_nail_post")));
    CompositeAux->setThumbNailPreImage(NS_Utilities::loadPixmap(imagePath("lmt_send_nail_pre")));
    CompositeAux->setSelectedNumberImage(NS_Utilities::loadPixmap(imagePath("bak_1ch_send_number_sel")));
    // TSendStripEditor::markFixedSends skips a column with no children, so without this call no
    // send cell could be marked as fixed.
    CompositeAux->setNumChildren(kMixSends);
    // A child of the send column, not of the outline, so it moves and hides with the column. It
    // ends at y 13, inside the column's header of 14.
    sendStateDisp = mark(CompositeAux, "sendStateDisp", QRect(7, 1, 40, 12), "btn_mix_matrix");

    Pan = section(outline, "Pan", kPanPlace);
    dialPan = knob<CDial>(Pan, "dialPan", "knob_st_61", 2);
    lblPan = valueLabel(Pan, "lblPan", kKnobValue);
    onofStereo = button(Pan, "onofStereo", kSmallUpper, "btn_st");
    onofMono = button(Pan, "onofMono", kSmallLower, "btn_mono");
    // Lies on the same place as onofStereo. Qt stacks the later sibling on top, so while both are
    // visible this button covers the stereo one; code that wants onofStereo seen has to hide this
    // one.
    onofLCR = button(Pan, "onofLCR", kSmallUpper, "btn_lcr");

    Fader = section(outline, "Fader", kFaderPlace);
    // The select, cue and on buttons follow each other 13 pixels apart, at y 2, 15 and 28, and the
    // last ends at 39, above the fader at 42.
    onoffSelect = placed<CSelectButton>(Fader, "onoffSelect", QRect(2, 2, 50, 11));
    onoffSelect->setCombinedImage(NS_Utilities::loadPixmap(imagePath("btn_sel")));
    onoffSelect->setnSubImages(kButtonFrames);
    onoffSelect->setFocusPolicy(Qt::NoFocus);
    onofCue = button(Fader, "onofCue", QRect(2, 15, 50, 11), "btn_cue");
    onofOn = button(Fader, "onofOn", QRect(2, 28, 50, 11), "btn_on");
    onofOn->setOnStateTrigger(COnOffButton::buttonPush);
    fadFader = placed<CFader>(Fader, "fadFader", QRect(3, 42, 24, 120));
    fadFader->setThumbImage(NS_Utilities::loadPixmap(imagePath("fdr_knob")));
    // The path is spelled out here but equals imagePath("bak_fdr_track"). A change of the prefix
    // in imagePath has to be repeated in this line.
    fadFader->setPixmap(NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_over_bak_fdr_track.png")));
    fadFader->setnSubImages(2);
    fadFader->setFlipValues(true);
    fadFader->setTableId(3);
    fadFader->setNumDefaultKind(2);
    fadFader->setFocusPolicy(Qt::ClickFocus);
    dcaGroup = groupColumn(Fader, "dcaGroup", QRect(32, 44, 6, 97), "chno_dca_on", "chno_dca_off");
    muteGroup = groupColumn(Fader, "muteGroup", QRect(42, 44, 6, 97), "chno_mute_on", "chno_mute_off");
    // The two marks sit below the group columns, which end at y 141, and are centred on them: this
    // one on x 35 like dcaGroup, muteSafe on x 45 like muteGroup.
    recallSafe = mark(Fader, "recallSafe", QRect(30, 145, 10, 10), "txt_r");
    muteSafe = mark(Fader, "muteSafe", QRect(40, 145, 10, 10), "txt_m");
    hotChannel = placed<CHotspotLabel>(Fader, "hotChannel", QRect(8, 164, 39, 16));
    // The hot spot is the label less one pixel on each side: 39 by 16 becomes 37 by 14.
    hotChannel->setHotSpot(QRect(1, 1, 37, 14));
    hotChannel->setFont(stripFont());
    hotChannel->setAlignment(Qt::AlignCenter);
    {
        QPalette palette = hotChannel->palette();
        palette.setColor(QPalette::WindowText, kWhite);
        palette.setColor(QPalette::Window, Qt::black);
        hotChannel->setPalette(palette);
        // Needed for the black Window colour to be painted behind the text.
        hotChannel->setAutoFillBackground(true);
    }
    labelSliderValue = valueLabel(Fader, "labelSliderValue", QRect(1, 183, 52, 13));
    labelSliderValue->setEditable(true);
    labelSliderValue->setEditFormat(QStringLiteral("%.2f"));
    // The lowest widget of the section: it ends at 200 + 15 = 215, so kFaderSectionHeight must not
    // fall below that.
    nameEdName = placed<CNameEditor>(Fader, "nameEdName", QRect(1, 200, 52, 15));
    nameEdName->setMaxLength(8);
    nameEdName->setFrame(false);
    nameEdName->setAlignment(Qt::AlignCenter);
    // Together with the next line this keeps text from being dragged into or out of the field, so
    // a stray mouse drag does not alter a name.
    nameEdName->setAcceptDrops(false);
    nameEdName->setDragEnabled(false);
    nameEdName->setTrancateMode(CNameEditor::TruncateBoth);
    // Reached with Tab as well as by a click, unlike the knobs and the fader, which take the focus
    // by click only.
    nameEdName->setFocusPolicy(Qt::StrongFocus);
    nameEdName->setFont(stripFont());
    {
        QPalette palette = nameEdName->palette();
        palette.setColor(QPalette::Text, kWhite);
        palette.setColor(QPalette::Base, kPatchText);
        nameEdName->setPalette(palette);
    }

    // Runs before the connections are made, so a signal sent while the addresses are being set
    // does not reach the labels.
    retranslateUi(strip);

    // These connections go by signature text, which Qt checks only when the program runs: a
    // misspelt one prints a warning and stays unconnected. Fader and gain each form a pair, text
    // going out to the label and a number entered there coming back through acceptNum.
    QObject::connect(fadFader, SIGNAL(textualValueChange(QString)), labelSliderValue, SLOT(setText(QString)));
    QObject::connect(labelSliderValue, SIGNAL(valueChanged(double)), fadFader, SLOT(acceptNum(double)));
    QObject::connect(dialHaGain, SIGNAL(textualValueChange(QString)), lblHaGain, SLOT(setText(QString)));
    QObject::connect(lblHaGain, SIGNAL(valueChanged(double)), dialHaGain, SLOT(acceptNum(double)));
    QObject::connect(dialPan, SIGNAL(textualValueChange(QString)), lblPan, SLOT(setText(QString)));
    // The pan label has two writers: the pan knob and the send column, which borrows it to show a
    // send's value. The begin and end signals mark that time for the label. Nothing leads back
    // from it, as it is not made editable.
    QObject::connect(CompositeAux, SIGNAL(alternativeDisplayBegin()), lblPan, SLOT(altDisplayBegin()));
    QObject::connect(CompositeAux, SIGNAL(textualValueChange(QString)), lblPan, SLOT(setText(QString)));
    QObject::connect(CompositeAux, SIGNAL(alternativeDisplayEnd()), lblPan, SLOT(altDisplayEnd()));
    // The strip's own class must declare this slot. As strip is only a QWidget here, a class
    // without it still builds, and clicks on the mark then do nothing.
    QObject::connect(sendStateDisp, SIGNAL(clicked(int)), strip, SLOT(handle_clickSendStateDisp(int)));
}

// Despite the name, it mostly binds widgets to parameters. It uses the members directly, so every
// widget has to exist before the call; the strip argument is not used.
void Ui_CLayerChannel::retranslateUi(QWidget*) {
    patchinput_popup->setNamedAddress(QStringLiteral("FEkPatchInInput/kPatchIn"));
    dialHaGain->setNamedAddress(QStringLiteral("FEkBackupInputHA/kHAGain"));
    onof48v->setNamedAddress(QStringLiteral("FEkBackupInputHA/kHAPhantom"));
    OnOffPhase->setNamedAddress(QStringLiteral("FEkInputPhase/kPhase"));
    onofHpf->setNamedAddress(QStringLiteral("FEkInputHPF/kEQHPFOn"));
    txstSlideDelay_2->setNamedAddress(QStringLiteral("FEkInputHPF/kEQHPFFreq"));
    OnOffInsert->setNamedAddress(QStringLiteral("FEkInputInsert/kInsertOn"));
    OnOffDirect_Out->setNamedAddress(QStringLiteral("FEkInputDirectOut/kDirectOutOn"));
    onofEQ->setNamedAddress(QStringLiteral("FEkInputEQ/kEQOn"));
    // Names the whole equalizer element with no parameter after a slash, unlike the on button
    // above it.
    cEqCurve1->setNamedAddress(QStringLiteral("FEkInputEQ"));
    onofGate->setNamedAddress(QStringLiteral("FEkInputDynamics1/kDynaOn"));
    // Each dynamics meter takes three addresses: the reading, the on state and the threshold. The
    // on state is the same parameter that the section's button switches, so the two must be
    // changed together.
    gate_meter->setNamedAddress(QStringLiteral("FEkMeterInput/kMeterInDYN1GR"));
    gate_meter->setStateNamedAddress(QStringLiteral("FEkInputDynamics1/kDynaOn"));
    gate_meter->setThresholdNamedAddress(QStringLiteral("FEkInputDynamics1/kDynaThreshold"));
    onofComp->setNamedAddress(QStringLiteral("FEkInputDynamics2/kDynaOn"));
    comp_meter_gr->setNamedAddress(QStringLiteral("FEkMeterInput/kMeterInDYN2GR"));
    comp_meter_gr->setStateNamedAddress(QStringLiteral("FEkInputDynamics2/kDynaOn"));
    comp_meter_gr->setThresholdNamedAddress(QStringLiteral("FEkInputDynamics2/kDynaThreshold"));
    // The %1 is left unfilled, so the column receives one pattern for its sends, where the other
    // widgets receive a finished address.
    CompositeAux->setNamedAddress(QStringLiteral("FEkInputToMix/kMix%1Level"));
    dialPan->setNamedAddress(QStringLiteral("FEkInputPan/kChannelPan"));
    // A starting text that stands until the pan knob or the send column sends its first value.
    lblPan->setText(QStringLiteral("Centre"));
    onofStereo->setNamedAddress(QStringLiteral("FEkInputToStereo/kToStereoOn"));
    onofMono->setNamedAddress(QStringLiteral("FEkInputToMono/kToMonoOn"));
    onofLCR->setNamedAddress(QStringLiteral("FEkInputLCR/kLCROn"));
    onofOn->setNamedAddress(QStringLiteral("FEkInputOn/kChannelOn"));
    // A single address ending in Assign1 is given for the whole column of bands; muteGroup is
    // bound in the same way.
    dcaGroup->setNamedAddress(QStringLiteral("FEkInputDCA/kDCAAssign1"));
    muteGroup->setNamedAddress(QStringLiteral("FEkInputMute/kMuteAssign1"));
    muteSafe->setNamedAddress(QStringLiteral("FEkMuteSafeInput/kMuteSafeOn"));
    recallSafe->setNamedAddress(QStringLiteral("FEkSetupRecallSafeIn/kRecallSafeOn"));
    onofCue->setNamedAddress(QStringLiteral("FEkSetupCueInput/kCueOn"));
    onoffSelect->setNamedAddress(QStringLiteral("FEkBackupKeySelect/kKeySelectSelCh"));
    fadFader->setNamedAddress(QStringLiteral("FEkInputFader/kFader"));
}
