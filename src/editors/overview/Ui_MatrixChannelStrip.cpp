/*
 * Builds the widget tree of one matrix strip and binds it to mixer parameters. setupUi stacks the
 * sections from the top with a running y, fills each with widgets at fixed places, paints the
 * backgrounds, has retranslateUi hand out the parameter addresses, and connects the signals last.
 * The helpers above it hold what the buttons, send columns and white labels have in common. Both
 * send columns write their value text to the one label labSend, while the fader and its display
 * feed each other.
 */
#include "Ui_MatrixChannelStrip.h"

#include "BusStripParts.h"
#include "CCompositeAux.h"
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

#include <QFrame>
#include <QGridLayout>

namespace NSMatrixStrip {

// The name goes through QLatin1String, so keep it to Latin-1 characters. For example "btn_eq"
// gives ":/img/k9rx_mtrx_btn_eq.png".
QString imagePath(const char* name) {
    return QStringLiteral(":/img/k9rx_mtrx_") + QLatin1String(name) + QStringLiteral(".png");
}

} // namespace NSMatrixStrip

namespace {

const QColor kMatrixStripColour(31, 32, 42);
const QColor kMatrixNameBackground(102, 102, 102);
// The strip's buttons lie across the section at x 6.
constexpr int kMatrixButtonX = 6;
// With the x of 6 a button covers pixels 6 to 48 of the 54 pixel strip.
const QSize kMatrixButton(43, 11);

QPixmap matrixImage(const char* name) {
    return NS_Utilities::loadPixmap(NSMatrixStrip::imagePath(name));
}

// The x and the size are fixed here, so a caller chooses only the height y within the parent
// section.
COnOffButton* matrixButton(QWidget* parent, const char* name, int y, const char* image) {
    return NSBusStrip::switchButton(parent, name, QRect(QPoint(kMatrixButtonX, y), kMatrixButton),
                                    NSMatrixStrip::imagePath(image));
}

// A send column with the strip's bar images.
CCompositeAux* matrixSendColumn(QWidget* parent, const char* name, const QRect& place, int sends, int header,
                                const char* background) {
    auto* column = NSBusStrip::placed<CCompositeAux>(parent, name, place);
    // Without tracking, Qt sends move events only while a mouse button is held down.
    column->setMouseTracking(false);
    // The picture for a send that is on and post-fader goes in through setThumbImage; the other
    // three on/off and pre/post combinations have setters named after their state.
    column->setThumbImage(matrixImage("lmt_send_on_post_single"));
    column->setOffPreFader(matrixImage("lmt_send_off_pre_single"));
    column->setOnPreFader(matrixImage("lmt_send_on_pre_single"));
    column->setOffPostFader(matrixImage("lmt_send_off_post_single"));
    column->setThumbNailPostImage(matrixImage("lmt_send_nail_post"));
    column->setThumbNailPreImage(matrixImage("lmt_send_nail_pre"));
    column->setTableId(3);
    column->setSeparation(9);
    column->setMargin(15);
    column->setHeaderHeight(header);
    column->setPixmap(matrixImage(background));
    column->setAddrMode(CCompositeAux::kHexFromZero);
    // The number of sends is set after the images, the table and the measures, so the column is
    // fully described by the time it learns how many sends it has. Keep new settings above this
    // line.
    column->setNumChildren(sends);
    return column;
}

CLabelDisplay* matrixWhiteLabel(QWidget* parent, const char* name, const QRect& place) {
    auto* label = NSBusStrip::placed<CLabelDisplay>(parent, name, place);
    label->setFont(NSBusStrip::stripFont());
    NSBusStrip::whiteText(label);
    return label;
}

} // namespace

// Call this once for each strip. A QWidget takes a single layout, so a second call would leave its
// new grid uninstalled and would overwrite the pointers to the first set of widgets. The widgets
// are handed Qt parents, and the form's pointers do not own them.
void Ui_MatrixChannelStrip::setupUi(QWidget* strip) {
    // A name the caller has already given is kept.
    if (strip->objectName().isEmpty())
        strip->setObjectName(QStringLiteral("MatrixChannelStrip"));
    strip->setFont(NSBusStrip::stripFont());
    gridLayout = new QGridLayout(strip);
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    wholeStrip = NSBusStrip::section(strip, "wholeStrip",
                                     QRect(0, 0, NSMatrixStrip::kStripWidth, NSMatrixStrip::kStripHeight));
    // The grid holds only this frame, and the sections inside it have absolute places. The fixed
    // size stops the layout from stretching the frame away from them.
    wholeStrip->setFixedSize(NSMatrixStrip::kStripWidth, NSMatrixStrip::kStripHeight);
    NSBusStrip::setBackground(wholeStrip, kMatrixStripColour);
    gridLayout->addWidget(wholeStrip, 0, 0);

    // y is the top of the next section and grows by each section's height: 0, 173, 232, 282, 310,
    // 341. The last section adds 220 and ends at 561, which is kStripHeight, so changing one
    // section height means changing the strip height too.
    int y = 0;
    CompositeAux = matrixSendColumn(wholeStrip, "CompositeAux",
                                    QRect(0, y, NSMatrixStrip::kStripWidth, NSMatrixStrip::kSendColumnHeight),
                                    NSMatrixStrip::kMixSends, 15, "bak_ch1_send_mix");
    CompositeAux->setHeaderList(QStringLiteral("4;4;4;4"));
    // The header height and the layer numbers add up to the column's height: 15 + 40 + 40 + 40 +
    // 38 = 173. Keep the sum when changing one of them.
    CompositeAux->setLayerList(QStringLiteral("40;40;40;38"));
    // The parent is the send column, so the place counts from the column's corner. The pop-up ends
    // at y 14 and so stays within the 15 pixel header.
    sendStatePopup =
        NSBusStrip::placed<CPopup>(CompositeAux, "sendStatePopup", QRect(QPoint(6, 3), kMatrixButton));
    sendStatePopup->setCombinedImage(matrixImage("btn_mix_matrix"));
    sendStatePopup->setnSubImages(1);
    // kSendStates must match the number of entries in the label list below, which is five.
    sendStatePopup->setnImageCategories(NSMatrixStrip::kSendStates);
    sendStatePopup->setColumnsCount(1);
    sendStatePopup->setLabelSizeToContents(true);
    sendStatePopup->setLabels(QStringLiteral("MIX;CH 1-16;CH17-32;CH33-48;STIN 1-4"));
    sendStatePopup->setFocusPolicy(Qt::NoFocus);
    sendStatePopup->setText(QString());
    y += NSMatrixStrip::kSendColumnHeight;

    Stereo = matrixSendColumn(wholeStrip, "Stereo",
                              QRect(0, y, NSMatrixStrip::kStripWidth, NSMatrixStrip::kStereoColumnHeight),
                              NSMatrixStrip::kStereoSends, 16, "bak_ch1_send_st");
    Stereo->setHeaderList(QStringLiteral("4"));
    // The same sum as in the column above: 16 + 43 = 59, the height of this column.
    Stereo->setLayerList(QStringLiteral("43"));
    // The label sits inside the stereo column but shows the value text of both send columns, as
    // the connections at the end set up. The dashes stand until the first text arrives.
    labSend = matrixWhiteLabel(Stereo, "labSend", QRect(5, 49, 45, 9));
    labSend->setText(QStringLiteral("---"));
    y += NSMatrixStrip::kStereoColumnHeight;

    EQ = NSBusStrip::section(wholeStrip, "EQ",
                             QRect(0, y, NSMatrixStrip::kStripWidth, NSMatrixStrip::kEqHeight));
    eqButton = matrixButton(EQ, "eqButton", 2, "btn_eq");
    // A width of 36 at x 9 leaves 9 pixels on either side of the curve.
    eqCurve = NSBusStrip::placed<CEqCurve>(EQ, "eqCurve", QRect(9, 16, 36, 31));
    // Tracking makes Qt report mouse moves with no button pressed, unlike in the send columns.
    eqCurve->setMouseTracking(true);
    eqCurve->setPixmap(matrixImage("bak_eq_graph"));
    eqCurve->setMustCatchHandle(true);
    y += NSMatrixStrip::kEqHeight;

    Comp = NSBusStrip::section(wholeStrip, "Comp",
                               QRect(0, y, NSMatrixStrip::kStripWidth, NSMatrixStrip::kCompHeight));
    compButton = matrixButton(Comp, "compButton", 2, "btn_dyn_1");
    compGRMeter = NSBusStrip::placed<CThresholdMeter>(Comp, "compGRMeter", QRect(6, 15, 43, 10));
    compGRMeter->setCombinedImage(matrixImage("lmt_comp"));
    compGRMeter->setMeterThresholdTableId(NSMatrixStrip::kCompMeterTable);
    // The meter picture holds this many frames, so a new picture with another count needs the
    // constant changed with it.
    compGRMeter->setnSubImages(NSMatrixStrip::kCompMeterFrames);
    y += NSMatrixStrip::kCompHeight;

    Insert = NSBusStrip::section(wholeStrip, "Insert",
                                 QRect(0, y, NSMatrixStrip::kStripWidth, NSMatrixStrip::kInsertHeight));
    insertButton = matrixButton(Insert, "insertButton", 3, "btn_ins");
    y += NSMatrixStrip::kInsertHeight;

    MatrixFader =
        NSBusStrip::section(wholeStrip, "MatrixFader",
                            QRect(0, y, NSMatrixStrip::kStripWidth, NSMatrixStrip::kFaderSectionHeight));
    selectButton = NSBusStrip::placed<CSelectButton>(MatrixFader, "selectButton",
                                                     QRect(QPoint(kMatrixButtonX, 3), kMatrixButton));
    selectButton->setCombinedImage(matrixImage("btn_sel"));
    selectButton->setnSubImages(NSBusStrip::kSwitchFrames);
    selectButton->setFocusPolicy(Qt::NoFocus);
    // The mixes take the selected-channel numbers from 56, so sixteen of them end at 71 and matrix
    // 1 follows at 72. The button's address is the same on the mix strip; this offset is what sets
    // the matrices apart.
    selectButton->setselBaseOffset(NSMatrixStrip::kSelectedChannelBase);
    selectButton->setText(QString());
    cueButton = matrixButton(MatrixFader, "cueButton", 17, "btn_cue");
    onButton = matrixButton(MatrixFader, "onButton", 36, "btn_on");
    // This button is the only one on the strip given a trigger here, and it is the push rather
    // than the release.
    onButton->setOnStateTrigger(COnOffButton::buttonPush);
    fader = NSBusStrip::placed<CFader>(MatrixFader, "fader", QRect(24, 50, 14, 138));
    fader->setFont(NSBusStrip::stripFont());
    fader->setFocusPolicy(Qt::ClickFocus);
    fader->setThumbImage(matrixImage("fdr_knob"));
    // The path is written out in full, so a change to the prefix in imagePath does not reach this
    // image.
    fader->setPixmap(NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_mtrx_bak_fdr_track.png")));
    fader->setFlipValues(true);
    fader->setTableId(3);
    fader->setNumDefaultKind(2);
    muteGroup = NSBusStrip::placed<StateDisplayBit>(MatrixFader, "muteGroup", QRect(46, 53, 6, 97));
    muteGroup->setCombinedOnImage(matrixImage("chno_mute_on"));
    muteGroup->setCombinedOffImage(matrixImage("chno_mute_off"));
    muteGroup->setnSubImages(NSMatrixStrip::kBands);
    muteGroup->setMultiMode(true);
    recallSafe =
        NSBusStrip::mark(MatrixFader, "recallSafe", QRect(38, 152, 7, 9), NSMatrixStrip::imagePath("txt_r"));
    muteSafe =
        NSBusStrip::mark(MatrixFader, "muteSafe", QRect(45, 152, 7, 9), NSMatrixStrip::imagePath("txt_m"));
    chIndex_Display =
        NSBusStrip::placed<CHotspotLabel>(MatrixFader, "chIndex_Display", QRect(40, 173, 13, 13));
    chIndex_Display->setFont(NSBusStrip::stripFont());
    chIndex_Display->setAlignment(Qt::AlignCenter);
    // Built from two corner points, a QRect includes both, so this one is 37 wide and 14 high.
    chIndex_Display->setHotSpot(QRect(QPoint(1, 1), QPoint(37, 14)));
    NSBusStrip::whiteText(chIndex_Display);
    faderDisplay = matrixWhiteLabel(MatrixFader, "faderDisplay", QRect(5, 193, 45, 9));
    faderDisplay->setFocusPolicy(Qt::ClickFocus);
    // The display is also an input: a number typed here goes to the fader through the valueChanged
    // connection below. The format gives two decimals, so 5 reads as 5.00.
    faderDisplay->setEditable(true);
    faderDisplay->setEditFormat(QStringLiteral("%.2f"));
    nameEdName = NSBusStrip::placed<CNameEditor>(MatrixFader, "nameEdName", QRect(4, 206, 47, 12));
    nameEdName->setFont(NSBusStrip::stripFont());
    // Strong focus accepts the Tab key as well as a click, whereas the fader and its display take
    // focus by click only.
    nameEdName->setFocusPolicy(Qt::StrongFocus);
    nameEdName->setAcceptDrops(false);
    nameEdName->setMaxLength(8);
    nameEdName->setFrame(false);
    nameEdName->setAlignment(Qt::AlignCenter);
    nameEdName->setDragEnabled(false);
    nameEdName->setTrancateMode(CNameEditor::TruncateBoth);
    NSBusStrip::whiteText(nameEdName, kMatrixNameBackground);

    // The two send columns are not in this table because matrixSendColumn already gives them their
    // background picture.
    const struct {
        QFrame* section;
        const char* image;
    } backgrounds[] = {{EQ, "bak_ch1_eq"},
                       {Comp, "bak_ch1_dyn_1"},
                       {Insert, "bak_ch1_insert"},
                       {MatrixFader, "bak_ch1_fdr"}};
    // A brush made from a pixmap repeats it, so each picture should be as large as its section.
    for (const auto& b : backgrounds)
        NSBusStrip::setBackground(b.section, QBrush(matrixImage(b.image)));

    // This has to come after every widget is made, since retranslateUi uses the pointers without
    // testing them. It also comes before the connections, so text emitted while the addresses are
    // being set does not reach the labels.
    retranslateUi(strip);

    // Either column may write to labSend, and the text that arrives last is the one that stays.
    // The begin and end signals tell the label when a column's temporary display starts and stops.
    for (CCompositeAux* column : {CompositeAux, Stereo}) {
        QObject::connect(column, SIGNAL(alternativeDisplayBegin()), labSend, SLOT(altDisplayBegin()));
        QObject::connect(column, SIGNAL(alternativeDisplayEnd()), labSend, SLOT(altDisplayEnd()));
        QObject::connect(column, SIGNAL(textualValueChange(QString)), labSend, SLOT(setText(QString)));
    }
    // These two connections form a pair: the fader's text goes to the display, and a number
    // entered in the display goes back to the fader.
    QObject::connect(fader, SIGNAL(textualValueChange(QString)), faderDisplay, SLOT(setText(QString)));
    QObject::connect(faderDisplay, SIGNAL(valueChanged(double)), fader, SLOT(acceptNum(double)));
    // The strip is known here only as a QWidget, and string-based connections are checked at run
    // time. The strip's class must declare both handle_ slots with exactly these signatures;
    // otherwise the code still compiles, but Qt prints a warning and the signal goes nowhere.
    QObject::connect(chIndex_Display, SIGNAL(hotspotDoubleClicked()), strip, SLOT(handle_SelectedChannel()));
    QObject::connect(sendStatePopup, SIGNAL(rawSelectionChanged(int)), strip,
                     SLOT(handle_sendStateSelectionChanged(int)));
}

// Despite its name it translates nothing: it sets parameter addresses, which must stay the same in
// every language. The argument is not used. The send-state pop-up, the channel index and the name
// editor get no address here.
void Ui_MatrixChannelStrip::retranslateUi(QWidget*) {
    // The %1 is passed on as it stands, in both send columns; nothing in this form replaces it.
    // The address mode that goes with it was set in matrixSendColumn.
    CompositeAux->setNamedAddress(QStringLiteral("%1kMixToMatrix/@kMatrix1Level"));
    Stereo->setNamedAddress(QStringLiteral("%1kStereoToMatrix/#kMatrix1Level"));
    eqButton->setNamedAddress(QStringLiteral("FEkMatrixEQ/kEQOn"));
    eqCurve->setNamedAddress(QStringLiteral("FEkMatrixEQ"));
    compButton->setNamedAddress(QStringLiteral("FEkMatrixDynamics/kDynaOn"));
    compGRMeter->setNamedAddress(QStringLiteral("FEkMeterMatrix/kMeterOutDYNGR"));
    // The meter's state uses the same address as compButton, so the switch and the meter follow
    // one parameter. Change the two together.
    compGRMeter->setStateNamedAddress(QStringLiteral("FEkMatrixDynamics/kDynaOn"));
    compGRMeter->setThresholdNamedAddress(QStringLiteral("FEkMatrixDynamics/kDynaThreshold"));
    insertButton->setNamedAddress(QStringLiteral("FEkMatrixInsert/kInsertOn"));
    selectButton->setNamedAddress(QStringLiteral("FEkBackupKeySelect/kKeySelectSelCh"));
    cueButton->setNamedAddress(QStringLiteral("FEkSetupCueMatrix/kCueOn"));
    onButton->setNamedAddress(QStringLiteral("FEkMatrixOn/kChannelOn"));
    fader->setNamedAddress(QStringLiteral("FEkMatrixFader/kFader"));
    muteGroup->setNamedAddress(QStringLiteral("FEkMatrixGroup/kMuteAssign1"));
    recallSafe->setNamedAddress(QStringLiteral("FEkSetupRecallSafeMatrix/kRecallSafeOn"));
    muteSafe->setNamedAddress(QStringLiteral("FEkMuteSafeMatrix/kMuteSafeOn"));
    // A repeated call blanks the fader's value until the fader next sends its text.
    faderDisplay->setText(QString());
}
