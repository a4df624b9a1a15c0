/*
 * Builds the widgets of one stereo input strip from small factory helpers and binds them to their
 * parameters by named address. setupUi stacks fixed sections in one outline, fills them from top
 * to bottom, calls retranslateUi and then connects the dials, fader and sends to their value
 * labels. Controls that exist per channel are made twice from one set of left-half coordinates,
 * the right one moved across by inHalf. retranslateUi depends on the pointers stored by setupUi,
 * and the strip passed in must offer the slot that the send-state display is connected to.
 */
#include "Ui_CStin1_4.h"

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
#include "Ui_CLayerChannel.h"

#include <QFrame>
#include <QGridLayout>

// Named, not anonymous: the forms of the other strips are compiled beside this one.
namespace NSStinForm {

using NSLayerChannel::kButtonFrames;
using NSLayerChannel::kCompMeterFrames;
using NSLayerChannel::kGateMeterFrames;
using NSLayerChannel::kGroupBands;
using NSLayerChannel::kKnobFrames;
using NSLayerChannel::kMixSends;
using NSLayerChannel::kSendStateFrames;
using NSStin::kHalfWidth;
using NSStin::kSelectBase;
using NSStin::kStripHeight;
using NSStin::kStripWidth;

constexpr int kFormPoints = 6;
constexpr int kTextPoints = 8;

// Section places in the outline, top to bottom.
const QRect kSourcePlace(0, 0, kStripWidth, 14);
// Each section starts where the one above ends: 0 + 14 = 14 here, 14 + 38 = 52 next, and so on
// down to 428 + 220 = 648, the strip height. Changing one height means moving the tops of the
// sections below it and adjusting kStripHeight.
const QRect kHaPlace(0, 14, kStripWidth, 38);
const QRect kHpfPlace(0, 52, kStripWidth, 26);
const QRect kInsertPlace(0, 78, kStripWidth, 31);
const QRect kEqPlace(0, 109, kStripWidth, 50);
const QRect kGatePlace(0, 159, kStripWidth, 28);
const QRect kCompPlace(0, 187, kStripWidth, 28);
const QRect kSendPlace(0, 215, kStripWidth, 175);
const QRect kPanPlace(0, 390, kStripWidth, 38);
const QRect kFaderPlace(0, 428, kStripWidth, 220);

// A switch centred across the top of a section; small controls of one half, moved by the half.
const QRect kCentredTop(29, 1, 50, 11);
// The knob covers x 2 to 26 and the two switches beside it x 29 to 53, which just fits a half of
// 54. The value row starts at y 25, where the knob ends, and finishes at 37 in a section 38 high.
const QRect kHalfKnob(2, 1, 24, 24);
const QRect kHalfUpper(29, 1, 24, 11);
const QRect kHalfLower(29, 13, 24, 11);
const QRect kHalfValue(1, 25, 52, 12);
// A lamp centred in each half under a section's switch.
const QRect kHalfLamp(21, 14, 12, 12);

const QColor kWhite(255, 255, 255);
const QColor kGreyText(128, 128, 128);
const QColor kFieldBack(102, 102, 102);

// Takes a place given for the left half and returns it unchanged or moved right by 54 pixels, so a
// knob at x 2 lands at x 56. Passing a place that is already in the right half would push it out
// of the strip.
QRect inHalf(const QRect& place, bool right) {
    return right ? place.translated(kHalfWidth, 0) : place;
}

// The size is in points, so the height in pixels follows the screen's resolution while the rows
// are fixed in pixels. Larger text has to be checked against rows as low as 12 pixels.
QFont formFont(int points) {
    QFont font(QStringLiteral("Dewarden Dot Font 1"));
    font.setPointSize(points);
    return font;
}

using NSStripWidgetKit::section;
// Named after construction: each widget keeps its own images.
template <class W> W* placed(QWidget* parent, const char* name, const QRect& place) {
    return NSStripWidgetKit::placedAlone<W>(parent, name, place);
}

template <class B = COnOffButton>
B* button(QWidget* parent, const char* name, const QRect& place, const QString& image) {
    // Takes the widget class as a template argument so that the select buttons share this set-up
    // with the plain switches. The image holds the button's states as sub-images, so a new image
    // needs the same frame count, kButtonFrames.
    auto* b = placed<B>(parent, name, place);
    b->setCombinedImage(NS_Utilities::loadPixmap(image));
    b->setnSubImages(kButtonFrames);
    // Clicking a switch leaves the keyboard focus where it was, for example in a name being
    // edited.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

template <class D>
D* knob(QWidget* parent, const char* name, const QRect& place, const QString& image, int table) {
    // Serves both the gain dials and the pan dial. The image must hold kKnobFrames positions, and
    // the table number is passed straight on to the dial.
    auto* d = placed<D>(parent, name, place);
    d->setCombinedImage(NS_Utilities::loadPixmap(image));
    d->setnSubImages(kKnobFrames);
    d->setTableId(table);
    // A knob takes the focus when clicked but is skipped by the Tab key.
    d->setFocusPolicy(Qt::ClickFocus);
    return d;
}

void colours(QWidget* w, const QColor& text, const QColor* back) {
    // Works on a copy of the widget's palette, so nothing changes until setPalette at the end.
    // Setting a role without naming a group colours the active, inactive and disabled states
    // alike, which is why a separate disabled colour has to be applied after this call.
    QPalette palette = w->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, text);
    // A null background leaves the present one in place; otherwise both roles are set, since Qt
    // text fields paint with Base and plain widgets with Window.
    if (back) {
        palette.setColor(QPalette::Window, *back);
        palette.setColor(QPalette::Base, *back);
    }
    w->setPalette(palette);
}

CLabelDisplay* valueLabel(QWidget* parent, const char* name, const QRect& place, const char* format) {
    auto* label = placed<CLabelDisplay>(parent, name, place);
    label->setFont(formFont(kTextPoints));
    label->setLineWidth(0);
    colours(label, kWhite, nullptr);
    // The format doubles as the switch for editing: with one, the label accepts typed numbers and
    // uses that printf-style format, so "%.2f" gives two decimals and "%.0f" none. With null, both
    // calls are left out and the label is used for display.
    if (format) {
        label->setEditable(true);
        label->setEditFormat(QString::fromLatin1(format));
    }
    return label;
}

CPopup* source(QWidget* parent, const char* name, bool right) {
    // The popup fills its half of the 14-pixel section, and the label size of 53 by 13 set below
    // is one pixel smaller in each direction.
    auto* popup = placed<CPopup>(parent, name, inHalf(QRect(0, 0, kHalfWidth, 14), right));
    popup->setColumnsCount(8);
    popup->setLabelSize(QSize(53, 13));
    popup->setTableId(15);
    popup->setButtonTextColor(kWhite);
    popup->setBackgroundColor(kFieldBack);
    popup->setFont(formFont(kTextPoints));
    return popup;
}

// The frame count comes from the caller because the gate and compressor images are divided
// differently; image and count must be changed as a pair.
CThresholdMeter* lamp(QWidget* parent, const char* name, bool right, const QString& image, int frames) {
    auto* m = placed<CThresholdMeter>(parent, name, inHalf(kHalfLamp, right));
    m->setCombinedImage(NS_Utilities::loadPixmap(image));
    m->setnSubImages(frames);
    return m;
}

StateDisplayBit* groupColumn(QWidget* parent, const char* name, const QRect& place, const QString& on,
                             const QString& off) {
    auto* column = placed<StateDisplayBit>(parent, name, place);
    column->setCombinedOnImage(NS_Utilities::loadPixmap(on));
    column->setCombinedOffImage(NS_Utilities::loadPixmap(off));
    // One count serves both the on and the off image, so the two must be cut into the same number
    // of bands.
    column->setnSubImages(kGroupBands);
    column->setMultiMode(true);
    return column;
}

// The caller gives the frame count, as the send-state display and the small safe marks use images
// with different divisions.
StateDisplayWidget* mark(QWidget* parent, const char* name, const QRect& place, const QString& image,
                         int frames) {
    auto* m = placed<StateDisplayWidget>(parent, name, place);
    m->setCombinedImage(NS_Utilities::loadPixmap(image));
    m->setnSubImages(frames);
    return m;
}

CNameEditor* nameEditor(QWidget* parent, const char* name, bool right) {
    // The editor ends at y 215 within the 220-pixel fader section. The left one covers x 1 to 53
    // and the right one x 55 to 107, leaving two pixels between them.
    auto* editor = placed<CNameEditor>(parent, name, inHalf(QRect(1, 200, 52, 15), right));
    editor->setMaxLength(8);
    editor->setFrame(false);
    editor->setAlignment(Qt::AlignCenter);
    // Dropping and dragging text are both turned off, so a name is not altered or carried away by
    // a mouse drag.
    editor->setAcceptDrops(false);
    editor->setDragEnabled(false);
    editor->setTrancateMode(CNameEditor::TruncateBoth);
    editor->setFocusPolicy(Qt::StrongFocus);
    editor->setFont(formFont(kTextPoints));
    colours(editor, kWhite, &kFieldBack);
    return editor;
}

} // namespace NSStinForm

void Ui_CStin1_4::setupUi(QWidget* strip) {
    using NSStinForm::button;
    using NSStinForm::colours;
    using NSStinForm::formFont;
    using NSStinForm::groupColumn;
    using NSStinForm::inHalf;
    using NSStinForm::kCentredTop;
    using NSStinForm::kCompMeterFrames;
    using NSStinForm::kCompPlace;
    using NSStinForm::kEqPlace;
    using NSStinForm::kFaderPlace;
    using NSStinForm::kFormPoints;
    using NSStinForm::kGateMeterFrames;
    using NSStinForm::kGatePlace;
    using NSStinForm::kGreyText;
    using NSStinForm::kHalfKnob;
    using NSStinForm::kHalfLower;
    using NSStinForm::kHalfUpper;
    using NSStinForm::kHalfValue;
    using NSStinForm::kHaPlace;
    using NSStinForm::kHpfPlace;
    using NSStinForm::kInsertPlace;
    using NSStinForm::kMixSends;
    using NSStinForm::knob;
    using NSStinForm::kPanPlace;
    using NSStinForm::kSelectBase;
    using NSStinForm::kSendPlace;
    using NSStinForm::kSendStateFrames;
    using NSStinForm::kSourcePlace;
    using NSStinForm::kStripHeight;
    using NSStinForm::kStripWidth;
    using NSStinForm::kTextPoints;
    using NSStinForm::kWhite;
    using NSStinForm::lamp;
    using NSStinForm::mark;
    using NSStinForm::nameEditor;
    using NSStinForm::placed;
    using NSStinForm::section;
    using NSStinForm::source;
    using NSStinForm::valueLabel;
    // A name set by the caller survives; the class name is only the fallback.
    if (strip->objectName().isEmpty())
        strip->setObjectName(QStringLiteral("CStin1_4"));
    strip->setFont(formFont(kFormPoints));
    // The layout and the outline are children of the strip, so Qt deletes them with it and the
    // pointers kept here own nothing. A widget can hold one layout only, so setupUi is meant to
    // run once per strip.
    gridLayout = new QGridLayout(strip);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    frmMainOutline = new QFrame(strip);
    frmMainOutline->setObjectName(QStringLiteral("frmMainOutline"));
    // With zero spacing and margins around this fixed size, the outline sits flush in the strip
    // and the section places can be read as strip coordinates.
    frmMainOutline->setFixedSize(kStripWidth, kStripHeight);
    frmMainOutline->setFrameShape(QFrame::NoFrame);
    frmMainOutline->setLineWidth(0);
    gridLayout->addWidget(frmMainOutline, 0, 0);
    QFrame* outline = frmMainOutline;

    Source = section(outline, "Source", kSourcePlace);
    popSourceL = source(Source, "popSourceL", false);
    popSourceR = source(Source, "popSourceR", true);

    HA_Gain = section(outline, "HA_Gain", kHaPlace);
    const QString haKnob = QStringLiteral(":/img/k9rx_st_in_knob_ha_61.png");
    const QString phantom = QStringLiteral(":/img/k9rx_st_in_btn_+48.png");
    const QString phase = QStringLiteral(":/img/k9rx_st_in_btn_phase.png");
    dialHaGainL = knob<CHADial>(HA_Gain, "dialHaGainL", kHalfKnob, haKnob, -3);
    labHaGainL = valueLabel(HA_Gain, "labHaGainL", kHalfValue, "%.0f");
    onof48vL = button(HA_Gain, "onof48vL", kHalfUpper, phantom);
    onofPhaseL = button(HA_Gain, "onofPhaseL", kHalfLower, phase);
    dialHaGainR = knob<CHADial>(HA_Gain, "dialHaGainR", inHalf(kHalfKnob, true), haKnob, -3);
    labHaGainR = valueLabel(HA_Gain, "labHaGainR", inHalf(kHalfValue, true), "%.0f");
    onof48vR = button(HA_Gain, "onof48vR", inHalf(kHalfUpper, true), phantom);
    onofPhaseR = button(HA_Gain, "onofPhaseR", inHalf(kHalfLower, true), phase);

    High_Pass_Filter = section(outline, "High_Pass_Filter", kHpfPlace);
    onoffHpf =
        button(High_Pass_Filter, "onoffHpf", kCentredTop, QStringLiteral(":/img/k9rx_st_in_btn_hpf.png"));
    // Built directly because the constructor is called with two arguments; the name and geometry
    // that placed takes as arguments are therefore set by separate calls.
    labHpf = new CTextSlider(High_Pass_Filter, nullptr);
    labHpf->setObjectName(QStringLiteral("labHpf"));
    labHpf->setGeometry(29, 13, 50, 12);
    labHpf->setTableId(10);
    labHpf->setUseTableId(true);
    labHpf->setEditable(true);
    labHpf->setFocusPolicy(Qt::ClickFocus);
    labHpf->setFont(formFont(kTextPoints));
    {
        const QColor black(Qt::black);
        colours(labHpf, kWhite, &black);
        QPalette palette = labHpf->palette();
        // Must follow the colours call, which writes white into the disabled state too. The
        // palette is read back first so that the black background and the other roles are kept.
        palette.setColor(QPalette::Disabled, QPalette::WindowText, kGreyText);
        labHpf->setPalette(palette);
    }

    Insert = section(outline, "Insert", kInsertPlace);

    Equalizer = section(outline, "Equalizer", kEqPlace);
    onofEq = button(Equalizer, "onofEq", kCentredTop, QStringLiteral(":/img/k9rx_st_in_btn_eq.png"));
    // The curve is centred, (108 - 36) / 2 = 36, and ends at y 46 in a section 50 high. The fixed
    // size repeats the width and height given here, so the two lines must agree.
    eqEqualiser = placed<CEqCurve>(Equalizer, "eqEqualiser", QRect(36, 15, 36, 31));
    eqEqualiser->setFixedSize(36, 31);
    eqEqualiser->setPixmap(NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_st_in_bak_eq_graph.png")));

    const QString gateImage = QStringLiteral(":/img/k9rx_st_in_lmt_gate.png");
    const QString compImage = QStringLiteral(":/img/k9rx_st_in_lmt_comp.png");
    Gate = section(outline, "Gate", kGatePlace);
    onofGate = button(Gate, "onofGate", kCentredTop, QStringLiteral(":/img/k9rx_st_in_btn_dyn_1.png"));
    threshGateL = lamp(Gate, "threshGateL", false, gateImage, kGateMeterFrames);
    threshGateR = lamp(Gate, "threshGateR", true, gateImage, kGateMeterFrames);
    for (CThresholdMeter* m : {threshGateL, threshGateR})
        m->setThresholdLevel(88);

    Compressor = section(outline, "Compressor", kCompPlace);
    onofCompress =
        button(Compressor, "onofCompress", kCentredTop, QStringLiteral(":/img/k9rx_st_in_btn_dyn_2.png"));
    metCompressL = lamp(Compressor, "metCompressL", false, compImage, kCompMeterFrames);
    metCompressR = lamp(Compressor, "metCompressR", true, compImage, kCompMeterFrames);
    for (CThresholdMeter* m : {metCompressL, metCompressR})
        m->setMeterThresholdTableId(6);

    CompositeAux = placed<CCompositeAux>(outline, "CompositeAux", kSendPlace);
    CompositeAux->setHeaderList(QStringLiteral("4;4;4;4"));
    // The four layer heights and the 14-pixel header add up to the section: 14 + 40 + 40 + 40 + 41
    // = 175, the height of kSendPlace. The last layer takes the odd pixel, so a change to any of
    // these numbers has to keep the sum.
    CompositeAux->setLayerList(QStringLiteral("40;40;40;41"));
    CompositeAux->setTableId(3);
    CompositeAux->setSeparation(9);
    CompositeAux->setMargin(37);
    CompositeAux->setHeaderHeight(14);
    CompositeAux->setAddrMode(CCompositeAux::kDecimal);
    CompositeAux->setSelectedNumberWidth(34);
    CompositeAux->setPixmap(
        NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_st_in_bak_1ch_send_mix.png")));
    CompositeAux->setThumbImage(
        NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_st_in_lmt_send_on_post_single.png")));
    CompositeAux->setOffPreFader(
        NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_st_in_lmt_send_off_pre_single.png")));
    CompositeAux->setOnPreFader(
        NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_st_in_lmt_send_on_pre_single.png")));
    CompositeAux->setOffPostFader(
        NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_st_in_lmt_send_off_post_single.png")));
    CompositeAux->setThumbNailPostImage(
        NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_st_in_lmt_send_nail_post.png")));
    CompositeAux->setThumbNailPreImage(
        NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_st_in_lmt_send_nail_pre.png")));
    CompositeAux->setSelectedNumberImage(
        NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_st_in_bak_1ch_send_number_sel.png")));
    CompositeAux->setNumChildren(kMixSends);
    // A child of the sends widget rather than of the outline, so its place counts from the top of
    // that section. It ends at y 13 and thus stays inside the 14-pixel header, clear of the
    // layers.
    sendStateDisp = mark(CompositeAux, "sendStateDisp", QRect(29, 1, 50, 12),
                         QStringLiteral(":/img/k9rx_st_in_btn_mix_matrix.png"), kSendStateFrames);

    Pan = section(outline, "Pan", kPanPlace);
    dialPan = knob<CDial>(Pan, "dialPan", QRect(26, 1, 24, 24),
                          QStringLiteral(":/img/k9rx_st_knob_balance_61.png"), 2);
    // The range is symmetric, with 63 steps on each side of 0. The start value of 0 matches the
    // text "Centre" that retranslateUi writes into labPan.
    dialPan->setRange(-63, 63);
    dialPan->setValue(0);
    // The null format keeps the balance text from being made editable here, and accordingly no
    // connection leads from labPan back to the dial.
    labPan = valueLabel(Pan, "labPan", QRect(1, 25, kStripWidth - 2, 12), nullptr);
    onofStereo =
        button(Pan, "onofStereo", QRect(56, 1, 24, 11), QStringLiteral(":/img/k9rx_st_in_btn_st.png"));
    onofMono =
        button(Pan, "onofMono", QRect(56, 13, 24, 11), QStringLiteral(":/img/k9rx_st_in_btn_mono.png"));
    // Takes the same rectangle as onofStereo. Qt stacks a later sibling on top, so this button
    // covers the other while both are visible, and code that switches between them has to set the
    // visibility of both.
    onofLCR = button(Pan, "onofLCR", QRect(56, 1, 24, 11), QStringLiteral(":/img/k9rx_st_in_btn_lcr.png"));

    Fader = section(outline, "Fader", kFaderPlace);
    const QString select = QStringLiteral(":/img/k9rx_st_in_btn_sel.png");
    onofSelectL = button<CSelectButton>(Fader, "onofSelectL", QRect(2, 2, 50, 11), select);
    onofSelectR = button<CSelectButton>(Fader, "onofSelectR", QRect(56, 2, 50, 11), select);
    // Both buttons get the same base of 48; what tells left from right is the address each
    // receives in retranslateUi.
    for (CSelectButton* b : {onofSelectL, onofSelectR})
        b->setselBaseOffset(kSelectBase);
    onofCue = button(Fader, "onofCue", QRect(29, 15, 50, 11), QStringLiteral(":/img/k9rx_st_in_btn_cue.png"));
    onofOn = button(Fader, "onofOn", QRect(29, 28, 50, 11), QStringLiteral(":/img/k9rx_st_in_btn_on.png"));
    onofOn->setOnStateTrigger(COnOffButton::buttonPush);
    // The fader is centred, (108 - 24) / 2 = 42, and covers y 42 to 162. The group columns and
    // safe marks stand to its right, from x 70 on.
    fadFader = placed<CFader>(Fader, "fadFader", QRect(42, 42, 24, 120));
    fadFader->setThumbImage(NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_st_in_fdr_knob.png")));
    fadFader->setPixmap(NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_st_in_bak_fdr_track.png")));
    fadFader->setnSubImages(2);
    fadFader->setFlipValues(true);
    fadFader->setTableId(3);
    fadFader->setFocusPolicy(Qt::ClickFocus);
    dcaGroup = groupColumn(Fader, "dcaGroup", QRect(72, 44, 6, 97),
                           QStringLiteral(":/img/k9rx_st_in_chno_dca_on.png"),
                           QStringLiteral(":/img/k9rx_st_in_chno_dca_off.png"));
    muteGroup = groupColumn(Fader, "muteGroup", QRect(82, 44, 6, 97),
                            QStringLiteral(":/img/k9rx_st_in_chno_mute_on.png"),
                            QStringLiteral(":/img/k9rx_st_in_chno_mute_off.png"));
    recallSafe =
        mark(Fader, "recallSafe", QRect(70, 145, 10, 10), QStringLiteral(":/img/k9rx_st_in_txt_r.png"), 2);
    muteSafe =
        mark(Fader, "muteSafe", QRect(80, 145, 10, 10), QStringLiteral(":/img/k9rx_st_in_txt_m.png"), 2);
    hotChan = placed<CHotspotLabel>(Fader, "hotChan", QRect(64, 160, 39, 16));
    // The hot spot is counted from the label's own corner and leaves a one-pixel border: 37 by 14
    // inside 39 by 16.
    hotChan->setHotSpot(QRect(1, 1, 37, 14));
    hotChan->setAlignment(Qt::AlignCenter);
    hotChan->setLineWidth(0);
    hotChan->setFont(formFont(kTextPoints));
    {
        const QColor black(Qt::black);
        colours(hotChan, kWhite, &black);
        // Makes Qt fill the label with the palette's background before it paints, so that the
        // black set just above shows.
        hotChan->setAutoFillBackground(true);
    }
    labVol = valueLabel(Fader, "labVol", QRect(29, 182, 50, 13), "%.2f");
    edNameL = nameEditor(Fader, "edNameL", false);
    edNameR = nameEditor(Fader, "edNameR", true);

    // Called once all widgets exist, because it uses their pointers, and before the connections,
    // so nothing a widget emits while it receives its address or text reaches another widget.
    retranslateUi(strip);

    // The fader and the two gain dials are each tied to their label by a pair: the control sends
    // text to the label, and a number typed there returns to the control through acceptNum.
    // Dropping the second connection of a pair would leave an editable label without effect.
    QObject::connect(fadFader, SIGNAL(textualValueChange(QString)), labVol, SLOT(setText(QString)));
    QObject::connect(labVol, SIGNAL(valueChanged(double)), fadFader, SLOT(acceptNum(double)));
    QObject::connect(dialHaGainL, SIGNAL(textualValueChange(QString)), labHaGainL, SLOT(setText(QString)));
    QObject::connect(labHaGainL, SIGNAL(valueChanged(double)), dialHaGainL, SLOT(acceptNum(double)));
    QObject::connect(dialHaGainR, SIGNAL(textualValueChange(QString)), labHaGainR, SLOT(setText(QString)));
    QObject::connect(labHaGainR, SIGNAL(valueChanged(double)), dialHaGainR, SLOT(acceptNum(double)));
    QObject::connect(dialPan, SIGNAL(textualValueChange(QString)), labPan, SLOT(setText(QString)));
    // labPan has a second source of text. The sends widget reports the beginning and end of its
    // alternative display around the values it sends, so all three connections belong together and
    // share the label with the dial.
    QObject::connect(CompositeAux, SIGNAL(alternativeDisplayBegin()), labPan, SLOT(altDisplayBegin()));
    QObject::connect(CompositeAux, SIGNAL(textualValueChange(QString)), labPan, SLOT(setText(QString)));
    QObject::connect(CompositeAux, SIGNAL(alternativeDisplayEnd()), labPan, SLOT(altDisplayEnd()));
    // The slot belongs to the strip's own class and is found by its text at run time. If the strip
    // lacks it, Qt only prints a warning and clicks on the display do nothing.
    QObject::connect(sendStateDisp, SIGNAL(clicked(int)), strip, SLOT(handle_clickSendStateDisp(int)));
}

// Left-channel controls and those shared by both channels use addresses beginning with FC,
// right-channel ones with FB. The exceptions are the meters' state and threshold addresses and the
// left select button with FE, and the right select button with FD.
void Ui_CStin1_4::retranslateUi(QWidget*) {
    popSourceL->setNamedAddress(QStringLiteral("FCkPatchInInput/kPatchIn"));
    popSourceR->setNamedAddress(QStringLiteral("FBkPatchInInput/kPatchIn"));
    dialHaGainL->setNamedAddress(QStringLiteral("FCkBackupInputHA/kHAGain"));
    dialHaGainR->setNamedAddress(QStringLiteral("FBkBackupInputHA/kHAGain"));
    // The gain labels start empty and get their text from the dials through the connections.
    labHaGainL->setText(QString());
    labHaGainR->setText(QString());
    onof48vL->setNamedAddress(QStringLiteral("FCkBackupInputHA/kHAPhantom"));
    onof48vR->setNamedAddress(QStringLiteral("FBkBackupInputHA/kHAPhantom"));
    onofPhaseL->setNamedAddress(QStringLiteral("FCkInputPhase/kPhase"));
    onofPhaseR->setNamedAddress(QStringLiteral("FBkInputPhase/kPhase"));
    onoffHpf->setNamedAddress(QStringLiteral("FCkInputHPF/kEQHPFOn"));
    labHpf->setNamedAddress(QStringLiteral("FCkInputHPF/kEQHPFFreq"));
    onofEq->setNamedAddress(QStringLiteral("FCkInputEQ/kEQOn"));
    // The curve receives the name of the whole equaliser group, without the part after a slash
    // that the other addresses carry.
    eqEqualiser->setNamedAddress(QStringLiteral("FCkInputEQ"));
    onofGate->setNamedAddress(QStringLiteral("FCkInputDynamics1/kDynaOn"));
    threshGateL->setNamedAddress(QStringLiteral("FCkMeterInput/kMeterInDYN1GR"));
    threshGateR->setNamedAddress(QStringLiteral("FBkMeterInput/kMeterInDYN1GR"));
    for (CThresholdMeter* m : {threshGateL, threshGateR}) {
        // The two gate meters read separate gain-reduction values but share one on state and one
        // threshold, so both sides get the same two addresses. The compressor meters below follow
        // the same pattern.
        m->setStateNamedAddress(QStringLiteral("FEkInputDynamics1/kDynaOn"));
        m->setThresholdNamedAddress(QStringLiteral("FEkInputDynamics1/kDynaThreshold"));
    }
    onofCompress->setNamedAddress(QStringLiteral("FCkInputDynamics2/kDynaOn"));
    metCompressL->setNamedAddress(QStringLiteral("FCkMeterInput/kMeterInDYN2GR"));
    metCompressR->setNamedAddress(QStringLiteral("FBkMeterInput/kMeterInDYN2GR"));
    for (CThresholdMeter* m : {metCompressL, metCompressR}) {
        m->setStateNamedAddress(QStringLiteral("FEkInputDynamics2/kDynaOn"));
        m->setThresholdNamedAddress(QStringLiteral("FEkInputDynamics2/kDynaThreshold"));
    }
    // The %1 is the place marker of QString::arg and is handed over unfilled, so one text can
    // serve all the sends. It must stay in the string.
    CompositeAux->setNamedAddress(QStringLiteral("FCkInputToMix/kMix%1Level"));
    dialPan->setNamedAddress(QStringLiteral("FCkInputPan/kChannelPan"));
    // Written by hand because the dial was set to 0 before it was connected to this label, so that
    // change never reached it.
    labPan->setText(QStringLiteral("Centre"));
    onofStereo->setNamedAddress(QStringLiteral("FCkInputToStereo/kToStereoOn"));
    onofMono->setNamedAddress(QStringLiteral("FCkInputToMono/kToMonoOn"));
    onofLCR->setNamedAddress(QStringLiteral("FCkInputLCR/kLCROn"));
    onofSelectL->setNamedAddress(QStringLiteral("FEkBackupKeySelect/kKeySelectSelCh"));
    onofSelectR->setNamedAddress(QStringLiteral("FDkBackupKeySelect/kKeySelectSelCh"));
    onofCue->setNamedAddress(QStringLiteral("FCkSetupCueInput/kCueOn"));
    onofOn->setNamedAddress(QStringLiteral("FCkInputOn/kChannelOn"));
    fadFader->setNamedAddress(QStringLiteral("FCkInputFader/kFader"));
    // Both group columns are given the address of assignment 1 only, although they show
    // kGroupBands bands in multi mode.
    dcaGroup->setNamedAddress(QStringLiteral("FCkInputDCA/kDCAAssign1"));
    muteGroup->setNamedAddress(QStringLiteral("FCkInputMute/kMuteAssign1"));
    recallSafe->setNamedAddress(QStringLiteral("FCkSetupRecallSafeIn/kRecallSafeOn"));
    muteSafe->setNamedAddress(QStringLiteral("FCkMuteSafeInput/kMuteSafeOn"));
}
