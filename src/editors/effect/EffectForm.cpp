/*
 * Builds the widget tree of the effect editor window and stores its widgets in the Ui_EFFECT
 * fields. The work runs from the outside in: the background frame, the strip on the left, then a
 * stack of two pages, with small helpers that create, name, place and dress one kind of control
 * each. A widget gets its parent in the constructor, so containers are made before their contents
 * and Qt deletes them all with the window. Many controls also receive a named address here, which
 * ties them to a console parameter; positions are always relative to the direct parent.
 */
#include "EffectForm.h"

#include "CDial.h"
#include "CMeter.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "PixmapUtilities.h"
#include "StateDisplayWidget.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>

namespace NSEffectForm {

// getEffectParamString writes the same patterns out with literals of its own, so a change here has
// to be made there too. For example knobName(1) and item 0 of that function both give
// "dial_group_1".
QString knobName(int n) {
    return QStringLiteral("dial_group_%1").arg(n);
}
QString valueLabelName(int n) {
    return QStringLiteral("parm_disp_%1").arg(n);
}
QString nameLabelName(int n) {
    return QStringLiteral("parm_name_%1").arg(n);
}

} // namespace NSEffectForm

namespace {

const QColor kFormWhite(255, 255, 255);
const QColor kFormBlack(0, 0, 0);
const QColor kFreezeProgress(85, 255, 0);
// A combined image holds the states of a control in one picture, so these counts have to agree
// with the artwork that each switch loads.
constexpr int kButtonFrames = 3;
constexpr int kTwoFrames = 2;
constexpr int kPageFrames = 4;
// Full scale of the freeze progress bar. With the bar's default minimum of 0, a value of 131072
// fills about half of it.
constexpr int kFreezeMaximum = 262143;
// Both selectors are cast to CMeter::EMeterSelector in formMeter, so the compiler won't notice if
// they stop matching that enumeration.
constexpr int kLevelMeterSelector = 6;
constexpr int kReductionMeterSelector = 104;
constexpr int kPatchColumns = 8;
constexpr int kTypeColumns = 5;
const QSize kPatchCell(55, 11);
const QSize kTypeCell(93, 11);
// The switches of the strip and the groups share one size, the page switch is a little narrower.
constexpr int kSwitchWidth = 52;
constexpr int kSwitchHeight = 18;
const QSize kLevelMeter(8, 120);
const QSize kReductionMeter(8, 80);

// Expands a short picture name to its Qt resource path: "btn_tap" becomes
// ":/img/k9rx_efct_btn_tap.png". A misspelt name still compiles and only shows up when the picture
// is loaded.
QString img(const char* name) {
    return QStringLiteral(":/img/k9rx_efct_%1.png").arg(QLatin1String(name));
}

void namedObject(QObject* object, const char* name) {
    object->setObjectName(QString::fromLatin1(name));
}

// The image may be null, which makes the frame a mere container: nothing is filled and the
// parent's picture shows through. The input and output groups use it this way.
QFrame* backgroundFrame(QWidget* parent, const char* name, const QRect& place, const char* image) {
    auto* frame = new QFrame(parent);
    namedObject(frame, name);
    frame->setGeometry(place);
    frame->setFrameShape(QFrame::NoFrame);
    if (image) {
        QPalette p = frame->palette();
        p.setBrush(QPalette::Window, QBrush(NS_Utilities::loadPixmap(img(image))));
        frame->setPalette(p);
        // A plain child widget doesn't paint its palette's window brush by itself; without this
        // the picture set above would stay invisible.
        frame->setAutoFillBackground(true);
    }
    return frame;
}

// The defaults give a checkable switch with three frames. Pass false for checkable to get a push
// button that holds no state, as the library, tap and flat buttons do.
COnOffButton* formSwitch(QWidget* parent, const char* name, const QRect& place, const char* image,
                         int frames = kButtonFrames, bool checkable = true) {
    auto* b = new COnOffButton(parent, nullptr);
    namedObject(b, name);
    b->setGeometry(place);
    b->setCheckable(checkable);
    b->setCombinedImage(NS_Utilities::loadPixmap(img(image)));
    b->setnSubImages(frames);
    // A click on a switch leaves the keyboard focus where it was, for example in a name editor.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The reduction flag picks size, both pictures and selector together, so a meter can't end up with
// a mixture: true gives 8 by 80 pixels and the gain reduction artwork, false 8 by 120 and the
// level artwork.
CMeter* formMeter(QWidget* parent, const char* name, const QPoint& at, bool reduction) {
    auto* m = new CMeter(parent, nullptr);
    namedObject(m, name);
    m->setGeometry(QRect(at, reduction ? kReductionMeter : kLevelMeter));
    m->setMeterImage(NS_Utilities::loadPixmap(img(reduction ? "lmt_gr_on" : "lmt_on")));
    m->setMeterBgndImage(NS_Utilities::loadPixmap(img(reduction ? "lmt_gr_off" : "lmt_off")));
    m->setMeterSelector(
        static_cast<CMeter::EMeterSelector>(reduction ? kReductionMeterSelector : kLevelMeterSelector));
    return m;
}

// The table number decides which entries the pop-up offers; everything else is the same for
// sources and destinations.
CPopup* patchPopup(QWidget* parent, const char* name, const QRect& place, int table) {
    auto* p = new CPopup(parent, nullptr);
    namedObject(p, name);
    p->setGeometry(place);
    p->setTableId(table);
    p->setColumnsCount(kPatchColumns);
    p->setLabelSize(kPatchCell);
    p->setButtonTextColor(kFormWhite);
    p->setBackgroundColor(kFormBlack);
    return p;
}

CNameEditor* nameEditor(QWidget* parent, const char* name, const QRect& place) {
    auto* e = new CNameEditor(parent, nullptr);
    namedObject(e, name);
    e->setGeometry(place);
    // The limit applies to what the user types and is shared through the header, so other code can
    // use the same length.
    e->setMaxLength(NSEffectForm::kNameCharacters);
    e->setFrame(false);
    e->setAlignment(Qt::AlignCenter);
    e->setTrancateMode(CNameEditor::TruncateBoth);
    return e;
}

QLabel* formLabel(QWidget* parent, const char* name, const QRect& place, Qt::Alignment alignment) {
    auto* l = new QLabel(parent);
    namedObject(l, name);
    l->setGeometry(place);
    l->setAlignment(alignment);
    // Names come from the console and the user: never read as markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}

// The picture must contain kKnobFrames positions, as the count is fixed here and not passed in.
CDial* formKnob(QWidget* parent, const char* name, const QRect& place, const char* image) {
    auto* d = new CDial(parent, nullptr);
    namedObject(d, name);
    d->setGeometry(place);
    d->setCombinedImage(NS_Utilities::loadPixmap(img(image)));
    // The strip turns clockwise from its first frame, as the value rises: not inverted.
    d->setnSubImages(NSEffectForm::kKnobFrames);
    // The knob takes the keyboard focus when clicked but is skipped by the Tab key.
    d->setFocusPolicy(Qt::ClickFocus);
    return d;
}

// One side of the rack: two patch pop-ups, the names of what they connect and two meters.
void rackSide(QFrame* side, int table, CPopup*& left, CPopup*& right, CNameEditor*& leftName,
              CNameEditor*& rightName, CMeter*& leftMeter, CMeter*& rightMeter, const char* const names[6]) {
    // The pointers are references to the caller's fields, and the names are read by position:
    // pop-ups, name editors, meters, left before right in each pair. The columns are 62 wide and
    // start at 0 and 66. An 8 wide meter is centred in its column: 27 + 4 = 31, half of 62, and 93
    // = 66 + 27.
    left = patchPopup(side, names[0], QRect(0, 16, 62, 14), table);
    right = patchPopup(side, names[1], QRect(66, 16, 62, 14), table);
    leftName = nameEditor(side, names[2], QRect(0, 34, 62, 13));
    rightName = nameEditor(side, names[3], QRect(66, 34, 62, 13));
    leftMeter = formMeter(side, names[4], QPoint(27, 54), false);
    rightMeter = formMeter(side, names[5], QPoint(93, 54), false);
}

} // namespace

// Expects a valid window and is meant to run once for each Ui_EFFECT: a second call would create
// another set of widgets on top of the first and overwrite the pointers to it.
void Ui_EFFECT::setupUi(QWidget* window) {
    using namespace NSEffectForm;
    // The strip starts below the Rack Module window's rack buttons, which lie over an embedded
    // editor's top left corner (74, 18 to 182, 44).
    constexpr int kStripTop = 48;
    // A name the caller has already given is kept, so lookups and style rules that depend on it go
    // on working.
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("EFFECT"));
    window->setWindowTitle(QStringLiteral("Effect Editor"));
    window->resize(kWidth, kHeight);

    // Parent of the strip and of the page stack, so it has to exist before either is built.
    effect_main = backgroundFrame(window, "effect_main", QRect(0, 0, kWidth, kHeight), "bak_effect");

    // The strip: type, title, layout and the unit's switches at the top.
    effect_type = new CPopup(effect_main, nullptr);
    namedObject(effect_type, "effect_type");
    effect_type->setGeometry(12, kStripTop, 156, 18);
    effect_type->setTableId(kEffectTypeTable);
    effect_type->setColumnsCount(kTypeColumns);
    effect_type->setLabelSize(kTypeCell);
    effect_type->setButtonTextColor(kFormWhite);
    effect_type->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Not checkable and without an address here: a click is only an event, for the window's code
    // to act on.
    library_button =
        formSwitch(effect_main, "library_button", QRect(176, kStripTop, kSwitchWidth, kSwitchHeight),
                   "btn_library", kTwoFrames, false);
    page_button = formSwitch(effect_main, "page_button", QRect(232, kStripTop, 48, kSwitchHeight), "btn_page",
                             kPageFrames);
    // The two labels stay empty here, and their text comes from outside this function.
    effect_name_display = formLabel(effect_main, "effect_name_display", QRect(12, kStripTop + 24, 156, 16),
                                    Qt::AlignLeft | Qt::AlignVCenter);
    effect_ioType = formLabel(effect_main, "effect_ioType", QRect(12, kStripTop + 42, 100, 14),
                              Qt::AlignLeft | Qt::AlignVCenter);
    bypass = formSwitch(effect_main, "bypass", QRect(176, kStripTop + 24, kSwitchWidth, kSwitchHeight),
                        "btn_bypass");
    bypass->setNamedAddress(QStringLiteral("FEkEffect/kEffectBypass"));
    cue = formSwitch(effect_main, "cue", QRect(232, kStripTop + 24, 48, kSwitchHeight), "btn_cue");
    cue->setNamedAddress(QStringLiteral("FEkSetupCueEffect/kCueOn"));

    // The rack's inputs and outputs.
    input_Meter = backgroundFrame(effect_main, "input_Meter", QRect(12, kStripTop + 68, 128, 200), nullptr);
    static const char* const kInputNames[6] = {"leftInputChMenu", "rightInputChMenu", "inputLName",
                                               "inputRName",      "inputLMeter",      "inputRMeter"};
    rackSide(input_Meter, kRackSourceTable, leftInputChMenu, rightInputChMenu, inputLName, inputRName,
             inputLMeter, inputRMeter, kInputNames);
    // Addresses are plain strings that the compiler can't check. They are set after rackSide
    // because the widgets don't exist before it.
    leftInputChMenu->setNamedAddress(QStringLiteral("FEkPatchOutRackSrc/kRackIn1"));
    rightInputChMenu->setNamedAddress(QStringLiteral("FEkPatchOutRackSrc/kRackIn2"));
    inputLMeter->setNamedAddress(QStringLiteral("FEkMeterRack/kMeterRackSendL"));
    inputRMeter->setNamedAddress(QStringLiteral("FEkMeterRack/kMeterRackSendR"));

    output_Meter =
        backgroundFrame(effect_main, "output_Meter", QRect(150, kStripTop + 68, 128, 200), nullptr);
    static const char* const kOutputNames[6] = {"leftOutputChMenu", "rightOutputChMenu", "outputLName",
                                                "outputRName",      "outputLMeter",      "outputRMeter"};
    rackSide(output_Meter, kRackDestinationTable, leftOutputChMenu, rightOutputChMenu, outputLName,
             outputRName, outputLMeter, outputRMeter, kOutputNames);
    outputLMeter->setNamedAddress(QStringLiteral("FEkMeterRack/kMeterRackReturnL"));
    outputRMeter->setNamedAddress(QStringLiteral("FEkMeterRack/kMeterRackReturnR"));

    dial_group_mix_balance = backgroundFrame(effect_main, "dial_group_mix_balance",
                                             QRect(12, kStripTop + 288, 128, 74), "bak_mix_balance");
    dial_group_balance =
        formKnob(dial_group_mix_balance, "dial_group_balance", QRect(48, 18, 31, 31), "knob_r_61");
    dial_group_balance->setNamedAddress(QStringLiteral("FEkEffect/kEffectMix"));
    parm_disp_balance =
        formLabel(dial_group_mix_balance, "parm_disp_balance", QRect(14, 54, 100, 13), Qt::AlignCenter);

    // The lowest group of the strip: it ends at 48 + 288 + 104 = 440, inside the form height of
    // 467, so a larger kStripTop has 27 pixels to spare.
    dial_group_tempo =
        backgroundFrame(effect_main, "dial_group_tempo", QRect(150, kStripTop + 288, 128, 104), "bak_tempo");
    tempo_dial = formKnob(dial_group_tempo, "tempo_dial", QRect(48, 18, 31, 31), "knob_r_61");
    tempo_dial->setNamedAddress(QStringLiteral("FEkEffect/kEffectBPM"));
    parm_disp_tempo = formLabel(dial_group_tempo, "parm_disp_tempo", QRect(14, 54, 100, 13), Qt::AlignCenter);
    // A momentary button with two frames, since a tap counts as an event and leaves no on state to
    // show.
    tap_tempo = formSwitch(dial_group_tempo, "tap_tempo", QRect(8, 76, kSwitchWidth, kSwitchHeight),
                           "btn_tap", kTwoFrames, false);
    midi_clk =
        formSwitch(dial_group_tempo, "midi_clk", QRect(68, 76, kSwitchWidth, kSwitchHeight), "btn_midiclk");
    midi_clk->setNamedAddress(QStringLiteral("FEkBackupEffect/kEffectMidiClkFlag"));
    // The console keeps MIDI CLK outside its scene and blocks, so its own file format has no place for it.
    midi_clk->setToolTip(
        QStringLiteral("MIDI CLK is kept in editor files (.TKD), not in console files (.K9R)."));

    // The pages.
    pageStack = new QStackedWidget(effect_main);
    namedObject(pageStack, "pageStack");
    pageStack->setGeometry(kPageX, 0, kPageWidth, kPageHeight);
    WSPage1 = new QWidget(pageStack);
    namedObject(WSPage1, "WSPage1");
    WSPage2 = new QWidget(pageStack);
    namedObject(WSPage2, "WSPage2");
    // The order fixes the page indexes: WSPage1 is 0 and WSPage2 is 1. The first widget added to
    // an empty stack also becomes the current one, so the window starts on the generic page.
    pageStack->addWidget(WSPage1);
    pageStack->addWidget(WSPage2);
    genericPage =
        backgroundFrame(WSPage1, "genericPage", QRect(0, 0, kPageWidth, kPageHeight), "bak_generic");
    addonPage = backgroundFrame(WSPage2, "addonPage", QRect(0, 0, kPageWidth, kPageHeight), "bak_addon");

    // Ends at 12 + 156 = 168, clear of the groups that start at 180.
    effectImageDisplay = new StateDisplayWidget(genericPage, nullptr);
    namedObject(effectImageDisplay, "effectImageDisplay");
    effectImageDisplay->setGeometry(12, 12, 156, 30);
    effectImageDisplay->setCombinedImage(NS_Utilities::loadPixmap(img("icon_bitmap")));
    effectImageDisplay->setnSubImages(kIconFrames);

    // Shares its top left corner with dial_group_TONE9 below, so only one of the two can be seen
    // properly at a time. Nothing in this function hides either.
    dial_group_plyRec = backgroundFrame(genericPage, "dial_group_plyRec", QRect(180, 8, 220, 56), "bak_play");
    playButton =
        formSwitch(dial_group_plyRec, "playButton", QRect(8, 28, kSwitchWidth, kSwitchHeight), "btn_play");
    playButton->setNamedAddress(QStringLiteral("FEkBackupEffect/kEffectPlayFlag"));
    // Playing and recording are actions rather than settings, and both switches are taken out of
    // undo.
    playButton->setUndoEnable(false);
    recButton =
        formSwitch(dial_group_plyRec, "recButton", QRect(64, 28, kSwitchWidth, kSwitchHeight), "btn_rec");
    recButton->setNamedAddress(QStringLiteral("FEkBackupEffect/kEffectRecFlag"));
    recButton->setUndoEnable(false);
    FrzprogressBar = new QProgressBar(dial_group_plyRec);
    namedObject(FrzprogressBar, "FrzprogressBar");
    FrzprogressBar->setGeometry(124, 32, 88, 10);
    FrzprogressBar->setMaximum(kFreezeMaximum);
    // A new progress bar is in its reset state, below the minimum; this gives it a real value of
    // 0.
    FrzprogressBar->setValue(0);
    FrzprogressBar->setTextVisible(false);
    QPalette bar = FrzprogressBar->palette();
    // Many Qt styles paint the filled part in the highlight colour, so that role is changed on a
    // copy of the palette and set back on this bar alone.
    bar.setColor(QPalette::Highlight, kFreezeProgress);
    FrzprogressBar->setPalette(bar);

    // Starts at 66, just below the play group that ends at 64, so these two can be shown together.
    dial_group_solo = backgroundFrame(genericPage, "dial_group_solo", QRect(180, 66, 180, 56), "bak_solo");
    low = formSwitch(dial_group_solo, "low", QRect(6, 28, kSwitchWidth, kSwitchHeight), "btn_low");
    low->setNamedAddress(QStringLiteral("FEkEffect/kEffectParam30"));
    mid = formSwitch(dial_group_solo, "mid", QRect(64, 28, kSwitchWidth, kSwitchHeight), "btn_mid");
    mid->setNamedAddress(QStringLiteral("FEkEffect/kEffectParam31"));
    high = formSwitch(dial_group_solo, "high", QRect(122, 28, kSwitchWidth, kSwitchHeight), "btn_high");
    high->setNamedAddress(QStringLiteral("FEkEffect/kEffectParam32"));

    dial_group_TONE9 = backgroundFrame(genericPage, "dial_group_TONE9", QRect(180, 8, 180, 56), "bak_type");
    drive_btn =
        formSwitch(dial_group_TONE9, "drive_btn", QRect(6, 28, kSwitchWidth, kSwitchHeight), "btn_drive");
    // The equaliser's path word holds 0 or 1, and the console keeps no more: 0 is the saturating
    // (class A) path, DRIVE, 1 the analogue path, CLEAN. A selector's on-value is its clip value less one.
    constexpr int kDrivePath = 0, kCleanPath = 1;
    // Drive and clean share one address and differ in their clip value, which makes them a pair of
    // selectors. A word of 0 matches drive (1 - 1), a word of 1 matches clean (2 - 1).
    drive_btn->setNamedAddress(QStringLiteral("FEkEffect/kEffectParam27"));
    drive_btn->setBoolClipValue(kDrivePath + 1);
    clean_btn =
        formSwitch(dial_group_TONE9, "clean_btn", QRect(64, 28, kSwitchWidth, kSwitchHeight), "btn_clean");
    clean_btn->setNamedAddress(QStringLiteral("FEkEffect/kEffectParam27"));
    clean_btn->setBoolClipValue(kCleanPath + 1);
    // Unlike its two neighbours it has no address and isn't checkable, so it can't show a state of
    // its own.
    flat_btn = formSwitch(dial_group_TONE9, "flat_btn", QRect(122, 28, kSwitchWidth, kSwitchHeight),
                          "btn_flat", kButtonFrames, false);

    // The three reduction groups occupy the same rectangle and read the same sources: kMeterGR1
    // feeds meterLow, grmeterL and grmeter1. None is hidden here, and Qt stacks the last one made
    // on top.
    dial_group_GR = backgroundFrame(genericPage, "dial_group_GR", QRect(410, 8, 126, 114), "bak_gr");
    meterLow = formMeter(dial_group_GR, "meterLow", QPoint(29, 18), true);
    meterMid = formMeter(dial_group_GR, "meterMid", QPoint(59, 18), true);
    MeterHigh = formMeter(dial_group_GR, "MeterHigh", QPoint(89, 18), true);
    meterLow->setNamedAddress(QStringLiteral("FEkMeterEffect/kMeterGR1"));
    meterMid->setNamedAddress(QStringLiteral("FEkMeterEffect/kMeterGR2"));
    MeterHigh->setNamedAddress(QStringLiteral("FEkMeterEffect/kMeterGR3"));
    // Two meters instead of three, again centred: 44 pixels remain on the left and 126 - 82 = 44
    // on the right.
    dial_group_GR_ST = backgroundFrame(genericPage, "dial_group_GR_ST", QRect(410, 8, 126, 114), "bak_gr_st");
    grmeterL = formMeter(dial_group_GR_ST, "grmeterL", QPoint(44, 18), true);
    grmeterR = formMeter(dial_group_GR_ST, "grmeterR", QPoint(74, 18), true);
    grmeterL->setNamedAddress(QStringLiteral("FEkMeterEffect/kMeterGR1"));
    grmeterR->setNamedAddress(QStringLiteral("FEkMeterEffect/kMeterGR2"));
    dial_group_GR_DUAL =
        backgroundFrame(genericPage, "dial_group_GR_DUAL", QRect(410, 8, 126, 114), "bak_gr_mono");
    grmeter1 = formMeter(dial_group_GR_DUAL, "grmeter1", QPoint(44, 18), true);
    grmeter2 = formMeter(dial_group_GR_DUAL, "grmeter2", QPoint(74, 18), true);
    grmeter1->setNamedAddress(QStringLiteral("FEkMeterEffect/kMeterGR1"));
    grmeter2->setNamedAddress(QStringLiteral("FEkMeterEffect/kMeterGR2"));
}
