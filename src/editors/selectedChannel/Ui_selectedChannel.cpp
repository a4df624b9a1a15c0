/*
 * Creates the fixed-size form of the selected-channel window. setupUi makes the controls group by
 * group at pixel positions, calls retranslateUi for texts and parameter addresses, then links
 * knobs with their displays and the header pop-up with the name editor. Local helpers set up each
 * kind of control, so a change to one reaches all the controls it makes. Order matters: later
 * siblings lie over earlier ones, retranslateUi uses the controls made before it, and
 * connectSlotsByName comes last because it finds children by object name.
 */
#include "Ui_selectedChannel.h"

#include "CCompCurve.h"
#include "CDial.h"
#include "CEqCurve.h"
#include "CFader.h"
#include "CGateCurve.h"
#include "CHADial.h"
#include "CLabelDisplay.h"
#include "CMeter.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "CTransLabel.h"
#include "DisplayTables.h"
#include "PixmapUtilities.h"
#include "StateDisplayWidget.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMetaObject>
#include <QWidget>

namespace {

const char* const kFormDotFont = "Dewarden Dot Font 1";
const char* const kFormBigFont = "Dewarden Big Font";
const char* const kFormNameFont = "Dewarden Dot Font 3";
constexpr int kFormPoints = 8;
constexpr int kFormKnobFrames = 61;
constexpr int kFormSwitchFrames = 3;
constexpr int kFormSwitchFramesDisabled = 4; // on, off, pressed, disabled
constexpr int kFormLibraryFrames = 2;
constexpr int kFormNameCharacters = 8;
constexpr int kFormIconCategories = 80;
constexpr int kFormHandleImages = 9;
const QColor kFormWhite(255, 255, 255);
// Grid of the dynamics knobs inside their section.
constexpr int kDynaColumns[3] = {223, 263, 303};
// Like the columns above, indexed by the numbers given to dynaKnob, dynaCaption and dynaStrip; a
// changed entry moves knob, display and caption together in both sections.
constexpr int kDynaRows[2] = {31, 84};
// Rows of the equaliser bands 4 to 1 and the columns of their Q, frequency and gain knobs.
constexpr int kEqRows[4] = {375, 422, 469, 516};
// The frames eq4_Group and eq1_Group have a fixed x of 346, so a change to the first column has to
// be made there as well.
constexpr int kEqColumns[3] = {350, 392, 434};

// Only the changing part of the name is passed: btn_on becomes :/img/k9rx_slch_btn_on.png, a path
// into the Qt resources.
QString formImagePath(const char* name) {
    return QStringLiteral(":/img/k9rx_slch_") + QLatin1String(name) + QStringLiteral(".png");
}

// Zero or fewer points leaves the font at its default size, since QFont accepts only sizes above
// 0.
QFont formFont(const char* family, int points = kFormPoints) {
    QFont font{QString::fromLatin1(family)};
    if (points > 0)
        font.setPointSize(points);
    return font;
}

// Children of a section are placed relative to its corner and are hidden, disabled and deleted
// along with it, so a whole group can be switched through one frame.
QFrame* formSection(QWidget* parent, const char* name, const QRect& place) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setGeometry(place);
    frame->setFrameShape(QFrame::NoFrame);
    return frame;
}

} // namespace

// Loads each path once and answers later requests from mFormImages; copies of a QPixmap share
// their pixels, so returning by value is cheap. Whatever loadPixmap returns is kept, an empty
// pixmap included, so a path that gave no image is not tried again.
QPixmap Ui_selectedChannel::formImage(const QString& path) {
    auto found = mFormImages.constFind(path);
    if (found != mFormImages.constEnd())
        return *found;
    const QPixmap image = NS_Utilities::loadPixmap(path);
    mFormImages.insert(path, image);
    return image;
}

// Meant for one call per widget: a second call would make another set of controls over the first
// and point the members at the new ones. Every control has the window, or a frame or control
// inside it, as parent, so Qt deletes them with the window.
void Ui_selectedChannel::setupUi(QWidget* selectedChannel) {
    QWidget* w = selectedChannel;
    if (w->objectName().isEmpty())
        w->setObjectName(QStringLiteral("selectedChannel"));
    w->resize(kWidth, kHeight);
    // The fixed policy with equal minimum and maximum keeps the window at one size. The absolute
    // positions below rely on it, as there is no layout to move the controls.
    w->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    w->setMinimumSize(kWidth, kHeight);
    w->setMaximumSize(kWidth, kHeight);
    // Children without a font of their own inherit this one, such as pop-ups and displays made
    // with font false and captions made with bigFont false.
    w->setFont(QFont(QString::fromLatin1(kFormDotFont)));

    // A null image leaves the label blank, as for inoutpointLabel and pointLabel. With bigFont
    // false the label keeps the inherited font.
    auto caption = [this](QWidget* parent, const char* name, const QRect& place, const char* image,
                          bool bigFont = true) {
        auto* label = new QLabel(parent);
        label->setObjectName(QString::fromLatin1(name));
        label->setGeometry(place);
        if (bigFont)
            label->setFont(QFont(QString::fromLatin1(kFormBigFont)));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(false);
        if (image)
            label->setPixmap(formImage(formImagePath(image)));
        return label;
    };
    auto strip = [this](QWidget* parent, const char* name, const QRect& place, const char* image,
                        int frames) {
        auto* s = new StateDisplayWidget(parent, nullptr);
        s->setObjectName(QString::fromLatin1(name));
        s->setGeometry(place);
        s->setCombinedImage(formImage(formImagePath(image)));
        s->setnSubImages(frames);
        return s;
    };
    // A button; with a disable image its strip has a fourth frame for the disabled look.
    auto button = [this](QWidget* parent, const char* name, const QRect& place, const char* image,
                         bool disableImage = false) {
        auto* b = new COnOffButton(parent, nullptr);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(place);
        // Without focus, a click on a button does not take the keyboard away from a knob or from a
        // value being typed.
        b->setFocusPolicy(Qt::NoFocus);
        b->setCheckable(true);
        b->setCombinedImage(formImage(formImagePath(image)));
        // Frame count and disable flag follow the same argument and must change together: a strip
        // with a disable image holds 4 pictures, one without holds 3, and a wrong count would
        // divide the strip in the wrong places.
        b->setnSubImages(disableImage ? kFormSwitchFramesDisabled : kFormSwitchFrames);
        b->setHasDisableImage(disableImage);
        return b;
    };
    auto library = [this](QWidget* parent, const char* name, const QRect& place) {
        auto* b = new COnOffButton(parent, nullptr);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(place);
        b->setFocusPolicy(Qt::NoFocus);
        b->setCheckable(false);
        b->setCombinedImage(formImage(formImagePath("btn_library")));
        b->setnSubImages(kFormLibraryFrames);
        return b;
    };
    // Takes a finished dial, so that the CHADial of the head amp can be set up like the plain
    // CDial objects that knob creates. Frame count and click focus are thus the same for the knobs
    // made in setupUi.
    auto setupKnob = [this](CDial* dial, const char* name, const QRect& place, const char* image, int table) {
        dial->setObjectName(QString::fromLatin1(name));
        dial->setGeometry(place);
        dial->setFocusPolicy(Qt::ClickFocus);
        dial->setCombinedImage(formImage(formImagePath(image)));
        dial->setnSubImages(kFormKnobFrames);
        dial->setTableId(table);
        return dial;
    };
    auto knob = [&setupKnob](QWidget* parent, const char* name, const QRect& place, const char* image,
                             int table) {
        return setupKnob(new CDial(parent, nullptr), name, place, image, table);
    };
    // A value display; box is "s" or "m" for a text box under the text, null for none.
    auto display = [this](QWidget* parent, const char* name, const QRect& place, const char* box = nullptr,
                          bool editable = false, bool font = true) {
        auto* d = new CLabelDisplay(parent, nullptr);
        d->setObjectName(QString::fromLatin1(name));
        d->setGeometry(place);
        if (font)
            d->setFont(formFont(kFormDotFont));
        // The callers pass an image name such as txtbox_s, which formImagePath completes; null
        // leaves the display without a box.
        if (box)
            d->setcombinedImage(formImage(formImagePath(box)));
        d->setEditable(editable);
        return d;
    };
    auto popup = [](QWidget* parent, const char* name, const QRect& place, int columns, const QSize& cell,
                    int table, bool font = true) {
        // The entries come from the numbered display table. insertPosPopup, DirectPointPopup and
        // gateFilterType are made with table 0 and get theirs from setLabels in retranslateUi.
        auto* p = new CPopup(parent, nullptr);
        p->setObjectName(QString::fromLatin1(name));
        p->setGeometry(place);
        if (font)
            p->setFont(formFont(kFormDotFont));
        p->setButtonTextColor(kFormWhite);
        p->setColumnsCount(columns);
        p->setLabelSize(cell);
        p->setTableId(table);
        return p;
    };
    auto meter = [this](QWidget* parent, const char* name, const QRect& place, const char* on,
                        const char* off, CMeter::EMeterSelector selector, bool peakHold = true) {
        auto* m = new CMeter(parent, nullptr);
        m->setObjectName(QString::fromLatin1(name));
        m->setGeometry(place);
        m->setMeterImage(formImage(formImagePath(on)));
        m->setMeterBgndImage(formImage(formImagePath(off)));
        m->setMeterSelector(selector);
        m->setPeakHoldEnabled(peakHold);
        return m;
    };

    // Channel header.
    channelSelectPopup = new CPopup(w, nullptr);
    channelSelectPopup->setObjectName(QStringLiteral("channelSelectPopup"));
    channelSelectPopup->setGeometry(45, 9, 64, 16);
    channelSelectPopup->setCombinedImage(formImage(formImagePath("btn_select")));
    channelSelectPopup->setnSubImages(2);
    channelSelectPopup->setImagesSwapped(true);
    channelSelectPopup->setCheckable(false);
    channelSelectPopup->setColumnsCount(8);
    channelSelectPopup->setLabelSize(QSize(55, 16));
    channelSelectPopup->setTableId(NS_DisplayTables::kChannelTable);
    ChannelPrev = new COnOffButton(w, nullptr);
    ChannelNext = new COnOffButton(w, nullptr);
    struct Step {
        COnOffButton* b;
        const char* name;
        int x;
        const char* image;
    };
    // Both steppers run through the same settings; only the pointer, name, x and arrow image
    // differ. Auto-repeat sends further clicks while a button is held down, and undo is off so
    // that stepping through channels stays out of it.
    for (const Step& s : {Step{ChannelPrev, "ChannelPrev", 27, "btn_arrow_left"},
                          Step{ChannelNext, "ChannelNext", 111, "btn_arrow_right"}}) {
        s.b->setObjectName(QString::fromLatin1(s.name));
        s.b->setGeometry(s.x, 9, 16, 16);
        s.b->setCombinedImage(formImage(formImagePath(s.image)));
        s.b->setnSubImages(2);
        s.b->setFocusPolicy(Qt::NoFocus);
        s.b->setCheckable(false);
        s.b->setAutoRepeat(true);
        s.b->setUndoEnable(false);
    }
    ch_popup = new CPopup(w, nullptr);
    ch_popup->setObjectName(QStringLiteral("ch_popup"));
    ch_popup->setGeometry(27, 29, 96, 50);
    ch_popup->setCombinedImage(formImage(formImagePath("icon")));
    ch_popup->setnImageCategories(kFormIconCategories);
    ch_popup->setnSubImages(1);
    ch_popup->setFocusPolicy(Qt::ClickFocus);
    ch_popup->setLabelSize(QSize(65, 16));
    ch_popup->setTableId(1010);
    // channel_label, NameEditLabel and ch_name are children of ch_popup, so their positions count
    // from its corner: the name at y 38 with height 12 ends at 50, the bottom edge of the pop-up.
    channel_label = new CTransLabel(ch_popup, nullptr);
    channel_label->setObjectName(QStringLiteral("channel_label"));
    channel_label->setGeometry(0, 0, 96, 12);
    channel_label->setFont(formFont(kFormBigFont));
    channel_label->setFocusPolicy(Qt::ClickFocus);
    NameEditLabel = new CTransLabel(ch_popup, nullptr);
    NameEditLabel->setObjectName(QStringLiteral("NameEditLabel"));
    NameEditLabel->setGeometry(0, 38, 96, 12);
    NameEditLabel->setFont(formFont(kFormNameFont));
    NameEditLabel->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    ch_name = new CNameEditor(ch_popup, nullptr);
    ch_name->setObjectName(QStringLiteral("ch_name"));
    // The editor copies the label's place so that a name is edited exactly where it is shown; the
    // common parent makes the coordinates valid for both. Being made later, the editor lies over
    // the label.
    ch_name->setGeometry(NameEditLabel->geometry());
    ch_name->setFont(formFont(kFormNameFont));
    ch_name->setFocusPolicy(Qt::ClickFocus);
    ch_name->setMaxLength(kFormNameCharacters);
    ch_name->setFrame(false);
    ch_name->setAlignment(Qt::AlignHCenter);
    // The in-patch pop-up is made last so that it lies over the out-patch one at the same place.
    csOutPatchPopup = popup(w, "csOutPatchPopup", QRect(27, 85, 96, 16), 8, QSize(64, 16),
                            NS_DisplayTables::kOutputPortTable, false);
    csOutPatchPopup->setUndoEnable(false);
    csInPatchPopup = popup(w, "csInPatchPopup", QRect(27, 85, 96, 16), 8, QSize(64, 16), 15);
    csLibraryButton = library(w, "csLibraryButton", QRect(198, 9, 40, 11));

    // Head amp, phase, high-pass filter.
    HAGroup = formSection(w, "HAGroup", QRect(261, 9, 55, 52));
    haGainLabel = caption(HAGroup, "haGainLabel", QRect(0, 0, 55, 10), "txt_ha", false);
    // Takes back the centring that caption has just set, so it must follow that call.
    haGainLabel->setAlignment(Qt::Alignment());
    onof48v = button(HAGroup, "onof48v", QRect(29, 18, 24, 11), "btn_+48", true);
    HADial = new CHADial(HAGroup, nullptr);
    setupKnob(HADial, "HADial", QRect(0, 12, 25, 25), "knob_ha_61", -3);
    HADisplay = display(HAGroup, "HADisplay", QRect(0, 43, 55, 9), nullptr, true);
    HADisplay->setGreyOnDisable(true);
    phaseGroup = formSection(w, "phaseGroup", QRect(350, 9, 25, 40));
    phaselabel = caption(phaseGroup, "phaselabel", QRect(0, 0, 25, 10), "txt_phase", false);
    phaseOnOff = button(phaseGroup, "phaseOnOff", QRect(0, 22, 24, 18), "btn_phase", true);
    hpfGroup = formSection(w, "hpfGroup", QRect(410, 9, 55, 63));
    HPFlabel = caption(hpfGroup, "HPFlabel", QRect(0, 0, 55, 10), "txt_hpf");
    HPFDial = knob(hpfGroup, "HPFDial", QRect(0, 12, 25, 25), "knob_hpf_61", 10);
    HPFOnOff = button(hpfGroup, "HPFOnOff", QRect(29, 18, 24, 11), "btn_on", true);
    HPFDisplay = display(hpfGroup, "HPFDisplay", QRect(0, 43, 55, 9), nullptr, true);
    FrequencyLabel = strip(hpfGroup, "FrequencyLabel", QRect(0, 53, 55, 10), "txt_frequency", 2);

    // Routing to stereo and mono, mode, pan, balance and centre/side ratio.
    ToStereoMonoLabel = strip(w, "ToStereoMonoLabel", QRect(247, 79, 232, 10), "txt_tostereo_mono", 2);
    ModeGroup = formSection(w, "ModeGroup", QRect(305, 101, 117, 28));
    ModeLabel = strip(ModeGroup, "ModeLabel", QRect(0, 0, 117, 10), "txt_mode", 2);
    ModeStMono = button(ModeGroup, "ModeStMono", QRect(14, 15, 40, 11), "btn_st_mono");
    // ModeStMono and ModeLCR get the same address in retranslateUi. The clip values 1 and 2 tell
    // them apart, so the two must stay different.
    ModeStMono->setBoolClipValue(1);
    ModeLCR = button(ModeGroup, "ModeLCR", QRect(63, 15, 40, 11), "btn_lcr_l");
    ModeLCR->setBoolClipValue(2);
    ModePanGroup = formSection(w, "ModePanGroup", QRect(261, 147, 55, 52));
    PanBalanceLabel = strip(ModePanGroup, "PanBalanceLabel", QRect(0, 0, 55, 10), "txt_pan_balance", 3);
    PanDial = knob(ModePanGroup, "PanDial", QRect(0, 12, 25, 25), "knob_pan_61", 2);
    PanDisplay = display(ModePanGroup, "PanDisplay", QRect(0, 43, 55, 9));
    PanST = button(ModePanGroup, "PanST", QRect(29, 13, 24, 11), "btn_st");
    PanMono = button(ModePanGroup, "PanMono", QRect(29, 27, 24, 11), "btn_mono");
    // Lies exactly over PanST: the later sibling is drawn on top and gets the clicks, so PanST can
    // be reached only while this button is hidden.
    PanLCR = button(ModePanGroup, "PanLCR", QRect(29, 13, 24, 11), "btn_lcr_s");
    ModeBalance = formSection(w, "ModeBalance", QRect(335, 147, 55, 52));
    BalanceLabel = caption(ModeBalance, "BalanceLabel", QRect(0, 0, 55, 10), "txt_balance");
    BalanceDial = knob(ModeBalance, "BalanceDial", QRect(15, 12, 25, 25), "knob_dyna_att_61", 2);
    BalanceDisplay = display(ModeBalance, "BalanceDisplay", QRect(0, 43, 55, 9));
    ModeCSR = formSection(w, "ModeCSR", QRect(410, 147, 55, 52));
    CSRLabel = caption(ModeCSR, "CSRLabel", QRect(0, 0, 55, 10), "txt_csr");
    CSRDial = knob(ModeCSR, "CSRDial", QRect(15, 12, 25, 25), "knob_dyna_att_61", -10);
    CSRDisplay = display(ModeCSR, "CSRDisplay", QRect(0, 43, 55, 9));

    // Sends: the caption; the cells are generated.
    MixMatrixLabel = strip(w, "MixMatrixLabel", QRect(2, 113, 244, 10), "txt_mix_matrix", 3);

    // Insert and direct out.
    insertGroup = formSection(w, "insertGroup", QRect(480, 416, 200, 85));
    InsertLabel = caption(insertGroup, "InsertLabel", QRect(4, 2, 60, 10), "txt_insert");
    insertOn = button(insertGroup, "insertOn", QRect(159, 2, 24, 11), "btn_on_l", true);
    inoutpointLabel = caption(insertGroup, "inoutpointLabel", QRect(14, 16, 180, 10), nullptr);
    insertOutOutPopup = popup(insertGroup, "insertOutOutPopup", QRect(14, 28, 55, 11), 8, QSize(55, 16), 15);
    // Has the same place as insertOutOutPopup and covers it while both are shown.
    insertOutInPopup = popup(insertGroup, "insertOutInPopup", QRect(14, 28, 55, 11), 8, QSize(55, 16), 15);
    insertInPopup = popup(insertGroup, "insertInPopup", QRect(74, 28, 55, 11), 8, QSize(55, 16), 15);
    insertPosPopup = popup(insertGroup, "insertPosPopup", QRect(134, 28, 55, 11), 1, QSize(68, 16), 0);
    HAGroup_ins = formSection(insertGroup, "HAGroup_ins", QRect(114, 33, 86, 52));
    // Made first in the group, so that the head-amp controls created after it lie over this
    // background picture.
    HAPixmapLabel = new QLabel(HAGroup_ins);
    HAPixmapLabel->setObjectName(QStringLiteral("HAPixmapLabel"));
    HAPixmapLabel->setGeometry(0, 0, 86, 52);
    HAPixmapLabel->setPixmap(formImage(formImagePath("bak_ha")));
    HAPixmapLabel->setScaledContents(true);
    onof48v_ins = button(HAGroup_ins, "onof48v_ins", QRect(58, 15, 24, 11), "btn_+48", true);
    HADial_ins = knob(HAGroup_ins, "HADial_ins", QRect(4, 12, 25, 25), "knob_ha_61", -3);
    HADisplay_ins = display(HAGroup_ins, "HADisplay_ins", QRect(4, 40, 55, 9), nullptr, true);
    HADisplay_ins->setGreyOnDisable(true);
    directoutGroup = formSection(w, "directoutGroup", QRect(480, 510, 200, 65));
    DirectLabel = caption(directoutGroup, "DirectLabel", QRect(4, 2, 80, 10), "txt_direct_out");
    DirectOnOff = button(directoutGroup, "DirectOnOff", QRect(159, 2, 24, 11), "btn_on_l", true);
    pointLabel = caption(directoutGroup, "pointLabel", QRect(134, 16, 55, 10), nullptr);
    DirectDial = knob(directoutGroup, "DirectDial", QRect(29, 20, 25, 25), "knob_dyna_att_61", 3);
    DirectDisplay = display(directoutGroup, "DirectDisplay", QRect(14, 48, 55, 9), "txtbox_m", true);
    DirectPopup = popup(directoutGroup, "DirectPopup", QRect(74, 28, 55, 11), 8, QSize(55, 16), 115);
    DirectPointPopup = popup(directoutGroup, "DirectPointPopup", QRect(134, 28, 55, 11), 1, QSize(55, 16), 0);
    DirectPointPopup->setCellSpacing(-2);

    // Fader, safe buttons, DCA and mute groups.
    faderOn = button(w, "faderOn", QRect(763, 416, 24, 11), "btn_fader_on");
    faderOn->setOnStateTrigger(COnOffButton::buttonPush);
    stereoFader = new CFader(w, nullptr);
    stereoFader->setObjectName(QStringLiteral("stereoFader"));
    stereoFader->setGeometry(765, 432, 26, 155);
    stereoFader->setFocusPolicy(Qt::ClickFocus);
    stereoFader->setnSubImages(1);
    stereoFader->setThumbImage(formImage(formImagePath("knob_fader")));
    stereoFader->setFlipValues(true);
    stereoFader->setTableId(3);
    stereoFader->setNumDefaultKind(2);
    faderFaderDisplay = display(w, "faderFaderDisplay", QRect(763, 590, 50, 9), "txtbox_m", true);
    faderMeter = meter(w, "faderMeter", QRect(801, 445, 6, 136), "lmt_fader_level_on", "lmt_fader_level_off",
                       CMeter::eSelectedChannel);
    // A 6 by 6 square above the bar: it ends at y 443, two pixels before faderMeter starts at 445.
    // Its selector is the overload one, not the level of the selected channel.
    faderMeterSigma = meter(w, "faderMeterSigma", QRect(801, 437, 6, 6), "lmt_fader_level_on_sigma",
                            "lmt_fader_level_off_sigma", CMeter::eOverload);
    faderCue = button(w, "faderCue", QRect(789, 416, 24, 11), "btn_fader_cue");
    delayRecall = button(w, "delayRecall", QRect(639, 573, 32, 11), "btn_safe", true);
    delayMute = button(w, "delayMute", QRect(639, 589, 32, 11), "btn_safe", true);
    dcaGroup = formSection(w, "dcaGroup", QRect(687, 429, 24, 155));
    DCALabel = caption(dcaGroup, "DCALabel", QRect(0, 0, 24, 30), "txt_dca");
    // The eight members are separate pointers, so a table of their addresses lets the loop fill
    // them. Index 2 makes dca_3 with the image btn_dca3 at y 32 + 32 = 64; the eighth ends at 144
    // + 11 = 155, the exact height of the frame.
    COnOffButton** dcas[8] = {&dca_1, &dca_2, &dca_3, &dca_4, &dca_5, &dca_6, &dca_7, &dca_8};
    for (int i = 0; i < 8; ++i) {
        // Name and image stay in local variables because constData() points into them and must be
        // valid during the call.
        const QByteArray name = "dca_" + QByteArray::number(i + 1);
        const QByteArray image = "btn_dca" + QByteArray::number(i + 1);
        *dcas[i] = button(dcaGroup, name.constData(), QRect(0, 32 + 16 * i, 24, 11), image.constData());
    }
    muteGroup = formSection(w, "muteGroup", QRect(720, 460, 30, 130));
    // Placed like the DCA buttons but from y 3: the eighth starts at 115 and ends at 126, inside
    // the frame's 130 pixels.
    COnOffButton** mutes[8] = {&mute_1, &mute_2, &mute_3, &mute_4, &mute_5, &mute_6, &mute_7, &mute_8};
    for (int i = 0; i < 8; ++i) {
        const QByteArray name = "mute_" + QByteArray::number(i + 1);
        const QByteArray image = "btn_mute" + QByteArray::number(i + 1);
        *mutes[i] = button(muteGroup, name.constData(), QRect(3, 3 + 16 * i, 24, 11), image.constData());
    }

    // Equaliser.
    eqLibraryButton = library(w, "eqLibraryButton", QRect(375, 223, 40, 11));
    eqOn = button(w, "eqOn", QRect(433, 223, 32, 11), "btn_on_l");
    Equalizer = new CEqCurve(w, nullptr);
    Equalizer->setObjectName(QStringLiteral("Equalizer"));
    Equalizer->setGeometry(272, 246, 191, 89);
    Equalizer->setPixmap(formImage(formImagePath("grph_eq")));
    Equalizer->setnHandleImages(kFormHandleImages);
    eqType1 = button(w, "eqType1", QRect(273, 570, 43, 11), "btn_type_1");
    eqType1->setBoolClipValue(1);
    eqType2 = button(w, "eqType2", QRect(321, 570, 43, 11), "btn_type_2");
    eqType2->setBoolClipValue(2);
    eqShelfHigh = button(w, "eqShelfHigh", QRect(280, 399, 13, 13), "btn_shelveng_h", true);
    eqLPF = button(w, "eqLPF", QRect(300, 399, 13, 13), "btn_low_pass");
    eqShelfLow = button(w, "eqShelfLow", QRect(280, 540, 13, 13), "btn_shelveng_l", true);
    eqHPF = button(w, "eqHPF", QRect(300, 540, 13, 13), "btn_high_pass");
    // Shelf buttons stand for the value 2 and filter buttons for 3. Unlike eqType1 and eqType2
    // they have an off state, because an outer band may be neither.
    for (COnOffButton* b : {eqShelfHigh, eqShelfLow}) {
        b->setBoolClipValue(2);
        b->setHasOffState(true);
    }
    for (COnOffButton* b : {eqLPF, eqHPF}) {
        b->setBoolClipValue(3);
        b->setHasOffState(true);
    }
    // Bands 1 and 4 keep their Q knob in a frame of its own, hidden while the band is a shelf or filter.
    eq4_Group = formSection(w, "eq4_Group", QRect(346, kEqRows[0], 33, 40));
    // The frame starts at x 346 and the knob 4 further right, at 350, so it lines up with the Q
    // knobs that bandKnob puts in the first column. The display keeps the offsets used there: 4
    // left of the knob and 28 under its top.
    eqQ_4 = knob(eq4_Group, "eqQ_4", QRect(4, 0, 25, 25), "knob_eq_61", 9);
    eqQ_4Display = display(eq4_Group, "eqQ_4Display", QRect(0, 28, 33, 9), "txtbox_s", true);
    eq1_Group = formSection(w, "eq1_Group", QRect(346, kEqRows[3], 33, 40));
    eqQ_1 = knob(eq1_Group, "eqQ_1", QRect(4, 0, 25, 25), "knob_eq_61", 9);
    eqQ_1Display = display(eq1_Group, "eqQ_1Display", QRect(0, 28, 33, 9), "txtbox_s", true);
    // Makes a knob and its display and stores both through the references. Rows run from band 4 at
    // the top to band 1, hence 4 - band. For eqF, band 2 and column 1, eqF_2 goes to (392, 469)
    // and eqF_2Display to (388, 497). A band outside 1 to 4 would read outside kEqRows.
    auto bandKnob = [&](CDial*& dial, CLabelDisplay*& shown, const char* name, int band, int column,
                        int table) {
        const QByteArray n = QByteArray(name) + "_" + QByteArray::number(band);
        const QByteArray d = n + "Display";
        const int y = kEqRows[4 - band];
        const int x = kEqColumns[column];
        dial = knob(w, n.constData(), QRect(x, y, 25, 25), "knob_eq_61", table);
        shown = display(w, d.constData(), QRect(x - 4, y + 28, 33, 9), "txtbox_s", true);
    };
    bandKnob(eqQ_2, eqQ_2Display, "eqQ", 2, 0, 9);
    bandKnob(eqQ_3, eqQ_3Display, "eqQ", 3, 0, 9);
    bandKnob(eqF_1, eqF_1Display, "eqF", 1, 1, 10);
    bandKnob(eqF_2, eqF_2Display, "eqF", 2, 1, 10);
    bandKnob(eqF_3, eqF_3Display, "eqF", 3, 1, 10);
    bandKnob(eqF_4, eqF_4Display, "eqF", 4, 1, 10);
    bandKnob(eqG_1, eqG_1Display, "eqG", 1, 2, -5);
    bandKnob(eqG_2, eqG_2Display, "eqG", 2, 2, -5);
    bandKnob(eqG_3, eqG_3Display, "eqG", 3, 2, -5);
    bandKnob(eqG_4, eqG_4Display, "eqG", 4, 2, -5);
    eqAtt = knob(w, "eqAtt", QRect(434, 563, 25, 25), "knob_dyna_att_61", -4);
    eqAttDisplay = display(w, "eqAttDisplay", QRect(430, 591, 33, 9), "txtbox_s", true);

    // Dynamics 1 and 2 share one arrangement; dynamics 2 lies one pixel lower in its frame.
    struct DynaKnob {
        // Holds the addresses of the members, not their values: the controls do not exist yet when
        // the record is built, and dynaKnob stores the new objects through these pointers.
        CDial** dial;
        CLabelDisplay** shown;
        const char* name;
        const char* displayName;
        int column;
        int row;
        int table;
    };
    // Positions are worked out in the section's coordinates and then shifted by the origin of the
    // frame that holds the control, so a knob in a subframe still falls on the common grid. Column
    // 0, row 1 without a shift puts the gate's attack knob at (223, 84) and its display at (219,
    // 112).
    auto dynaKnob = [&](QWidget* parent, const DynaKnob& k, int dy, const QPoint& frameOrigin) {
        const int x = kDynaColumns[k.column] - frameOrigin.x();
        const int y = kDynaRows[k.row] + dy - frameOrigin.y();
        *k.dial = knob(parent, k.name, QRect(x, y, 25, 25), "knob_dyna_att_61", k.table);
        *k.shown = display(parent, k.displayName, QRect(x - 4, y + 28, 33, 9), "txtbox_s");
    };
    // The caption starts 38 pixels under the knob's top, one below the display, which spans 28 to
    // 37. Column, row, dy and origin have to match those of the dynaKnob call it belongs to.
    auto dynaCaption = [&](QWidget* parent, const char* name, const char* image, int column, int row, int dy,
                           const QPoint& frameOrigin) {
        return caption(parent, name,
                       QRect(kDynaColumns[column] - 4 - frameOrigin.x(),
                             kDynaRows[row] + dy + 38 - frameOrigin.y(), 33, 8),
                       image);
    };
    // Follows the same placing as dynaCaption, for captions whose strip holds two or three
    // pictures, so that the wording under a knob can be switched.
    auto dynaStrip = [&](QWidget* parent, const char* name, const char* image, int frames, int column,
                         int row, int dy, const QPoint& frameOrigin) {
        return strip(parent, name,
                     QRect(kDynaColumns[column] - 4 - frameOrigin.x(),
                           kDynaRows[row] + dy + 38 - frameOrigin.y(), 33, 8),
                     image, frames);
    };
    // A default QPoint is (0, 0), for controls that sit directly in the section frame.
    const QPoint top;

    gateGroup = formSection(w, "gateGroup", QRect(480, 0, 345, 212));
    gateTypePopup = popup(gateGroup, "gateTypePopup", QRect(113, 9, 100, 11), 1, QSize(68, 16), 0);
    gateTypePopup->setCellSpacing(1);
    gateTypePopup->setAlignment(Qt::AlignCenter);
    gateLibraryButton = library(gateGroup, "gateLibraryButton", QRect(242, 9, 40, 11));
    gateOn = button(gateGroup, "gateOn", QRect(300, 9, 24, 11), "btn_on_l", true);
    gateCurve = new CGateCurve(gateGroup, nullptr);
    gateCurve->setObjectName(QStringLiteral("gateCurve"));
    gateCurve->setGeometry(26, 31, 90, 90);
    gateCurve->setPixmap(formImage(formImagePath("grph_dynamics")));
    // Fills the same 90 by 90 square as gateCurve and lies on top of it while both are shown.
    gateCompCurve = new CCompCurve(gateGroup, nullptr);
    gateCompCurve->setObjectName(QStringLiteral("gateCompCurve"));
    gateCompCurve->setGeometry(26, 31, 90, 90);
    const auto grOn = "lmt_dyna_gr_on_comp";
    const auto grOff = "lmt_dyna_gr_off";
    const auto levelOn = "lmt_dyna_level_on";
    const auto levelOff = "lmt_dyna_level_off";
    gateCompGRMeterL = meter(gateGroup, "gateCompGRMeterL", QRect(131, 51, 3, 69), grOn, grOff,
                             CMeter::eSelectedChannelGainReduction);
    gateCompGRMeterR = meter(gateGroup, "gateCompGRMeterR", QRect(137, 51, 3, 69), grOn, grOff,
                             CMeter::eSelectedChannelGainReduction);
    // Input and output level meters are built alike, with peak hold off; which point of the signal
    // they show follows from the addresses set in retranslateUi.
    gateLevelInMeterL = meter(gateGroup, "gateLevelInMeterL", QRect(162, 38, 3, 82), levelOn, levelOff,
                              CMeter::eCompressorOut, false);
    gateLevelInMeterR = meter(gateGroup, "gateLevelInMeterR", QRect(168, 38, 3, 82), levelOn, levelOff,
                              CMeter::eCompressorOut, false);
    gateLevelOutMeterL = meter(gateGroup, "gateLevelOutMeterL", QRect(187, 38, 3, 82), levelOn, levelOff,
                               CMeter::eCompressorOut, false);
    gateLevelOutMeterR = meter(gateGroup, "gateLevelOutMeterR", QRect(193, 38, 3, 82), levelOn, levelOff,
                               CMeter::eCompressorOut, false);
    gateLRLabel = strip(gateGroup, "gateLRLabel", QRect(131, 121, 67, 8), "txt_dyna_l_r", 2);
    dynaKnob(
        gateGroup,
        {&gateThresholdDial, &gateThresholdDisplay, "gateThresholdDial", "gateThresholdDisplay", 0, 0, -8}, 0,
        top);
    gateTresholdLabel = dynaCaption(gateGroup, "gateTresholdLabel", "txt_treshold", 0, 0, 0, top);
    dynaKnob(gateGroup, {&gateRangeDial, &gateRangeDisplay, "gateRangeDial", "gateRangeDisplay", 1, 0, -9}, 0,
             top);
    gateRangeRatioLabel = dynaStrip(gateGroup, "gateRangeRatioLabel", "txt_range", 2, 1, 0, 0, top);
    dynaKnob(gateGroup, {&gateDecayDial, &gateDecayDisplay, "gateDecayDial", "gateDecayDisplay", 2, 0, 5}, 0,
             top);
    gateDecayKneeWidthLabel = dynaStrip(gateGroup, "gateDecayKneeWidthLabel", "txt_decay", 3, 2, 0, 0, top);
    dynaKnob(gateGroup,
             {&gateAttackDial, &gateAttackDisplay, "gateAttackDial", "gateAttackDisplay", 0, 1, -2}, 0, top);
    gateAttackLabel = dynaCaption(gateGroup, "gateAttackLabel", "txt_attack", 0, 1, 0, top);
    dynaKnob(gateGroup, {&gateHoldDial, &gateHoldDisplay, "gateHoldDial", "gateHoldDisplay", 1, 1, 4}, 0,
             top);
    gateHoldReleaseLabel = dynaStrip(gateGroup, "gateHoldReleaseLabel", "txt_hold", 2, 1, 1, 0, top);
    gateGainGroup = formSection(gateGroup, "gateGainGroup", QRect(299, 80, 33, 50));
    // Has to repeat the corner of the frame above. Subtracting it puts the knob at (303 - 299, 84
    // - 80) = (4, 4) and the display at (0, 32).
    const QPoint gateGainOrigin(299, 80);
    dynaKnob(gateGainGroup, {&gateGainDial, &gateGainDisplay, "gateGainDial", "gateGainDisplay", 2, 1, 7}, 0,
             gateGainOrigin);
    gateGainLabel = dynaCaption(gateGainGroup, "gateGainLabel", "txt_gain", 2, 1, 0, gateGainOrigin);
    gateFilterGroup = formSection(gateGroup, "gateFilterGroup", QRect(223, 140, 110, 72));
    filterQGroup = formSection(gateFilterGroup, "filterQGroup", QRect(1, 10, 31, 50));
    gateFIlterQ = knob(filterQGroup, "gateFIlterQ", QRect(5, 2, 21, 21), "knob_dyna_filter_61", 109);
    gateFilterQDisplay =
        display(filterQGroup, "gateFilterQDisplay", QRect(0, 26, 31, 9), nullptr, false, false);
    gateFilterQLabel = caption(filterQGroup, "gateFilterQLabel", QRect(0, 38, 31, 8), "txt_q");
    filterFRQGroup = formSection(gateFilterGroup, "filterFRQGroup", QRect(38, 10, 31, 50));
    gateFIlterFreq = knob(filterFRQGroup, "gateFIlterFreq", QRect(5, 2, 21, 21), "knob_dyna_filter_61", 10);
    gateFilterFreqDisplay =
        display(filterFRQGroup, "gateFilterFreqDisplay", QRect(0, 26, 31, 9), nullptr, false, false);
    gateFilterType =
        popup(gateFilterGroup, "gateFilterType", QRect(72, 14, 34, 11), 1, QSize(40, 16), 0, false);
    gateFilterType->setCellSpacing(1);
    gateFilterType->setAlignment(Qt::AlignCenter);
    gateFilterOnOff = button(gateFilterGroup, "gateFilterOnOff", QRect(77, 34, 24, 11), "btn_on_l");
    gateSourcePopup =
        popup(gateGroup, "gateSourcePopup", QRect(16, 173, 93, 11), 4, QSize(76, 16), 25, false);
    gateCue = button(gateGroup, "gateCue", QRect(118, 173, 24, 11), "btn_cue", true);

    compGroup = formSection(w, "compGroup", QRect(480, 213, 350, 190));
    compTypePopup = popup(compGroup, "compTypePopup", QRect(113, 10, 100, 11), 1, QSize(68, 16), 0);
    compLibraryButton = library(compGroup, "compLibraryButton", QRect(242, 10, 40, 11));
    compOn = button(compGroup, "compOn", QRect(300, 10, 24, 11), "btn_on_l", true);
    CompCurve = new CCompCurve(compGroup, nullptr);
    CompCurve->setObjectName(QStringLiteral("CompCurve"));
    CompCurve->setGeometry(26, 32, 90, 90);
    compGRMeterL = meter(compGroup, "compGRMeterL", QRect(131, 52, 3, 69), grOn, grOff,
                         CMeter::eSelectedChannelGainReduction);
    compGRMeterR = meter(compGroup, "compGRMeterR", QRect(137, 52, 3, 69), grOn, grOff,
                         CMeter::eSelectedChannelGainReduction);
    compLevelInMeterL = meter(compGroup, "compLevelInMeterL", QRect(162, 39, 3, 82), levelOn, levelOff,
                              CMeter::eCompressorOut, false);
    compLevelInMeterR = meter(compGroup, "compLevelInMeterR", QRect(168, 39, 3, 82), levelOn, levelOff,
                              CMeter::eCompressorOut, false);
    compLevelOutMeterL = meter(compGroup, "compLevelOutMeterL", QRect(187, 39, 3, 82), levelOn, levelOff,
                               CMeter::eCompressorOut, false);
    compLevelOutMeterR = meter(compGroup, "compLevelOutMeterR", QRect(193, 39, 3, 82), levelOn, levelOff,
                               CMeter::eCompressorOut, false);
    compLRLabel = strip(compGroup, "compLRLabel", QRect(131, 122, 67, 8), "txt_dyna_l_r", 2);
    dynaKnob(compGroup,
             {&compThreshold, &compThresholdDisplay, "compThreshold", "compThresholdDisplay", 0, 0, -8}, 1,
             top);
    compTresholdLabel = dynaCaption(compGroup, "compTresholdLabel", "txt_treshold", 0, 0, 1, top);
    dynaKnob(compGroup, {&compRatio, &compRatioDisplay, "compRatio", "compRatioDisplay", 1, 0, 6}, 1, top);
    compRatioFreqLabel = dynaStrip(compGroup, "compRatioFreqLabel", "txt_ratio", 2, 1, 0, 1, top);
    compKneeGroup = formSection(compGroup, "compKneeGroup", QRect(299, 30, 33, 50));
    // Here dy counts too: the knob lands at x 4 and y 31 + 1 - 30 = 2 inside the frame.
    const QPoint kneeOrigin(299, 30);
    dynaKnob(compKneeGroup, {&compKnee, &compKneeDisplay, "compKnee", "compKneeDisplay", 2, 0, 8}, 1,
             kneeOrigin);
    compKneeWidthLabel =
        dynaStrip(compKneeGroup, "compKneeWidthLabel", "txt_knee_width", 2, 2, 0, 1, kneeOrigin);
    // Attack, release and gain each get a frame and differ only in data, so one table drives the
    // loop. The double pointers let the loop fill the form's members.
    struct LowerGroup {
        QFrame** frame;
        const char* frameName;
        int column;
        CDial** dial;
        CLabelDisplay** shown;
        QLabel** label;
        const char* name;
        const char* displayName;
        const char* labelName;
        const char* image;
        int table;
    };
    const LowerGroup lower[3] = {
        {&compAttackGroup, "compAttackGroup", 0, &compAttack, &compAttackDisplay, &compAttackLabel,
         "compAttack", "compAttackDisplay", "compAttackLabel", "txt_attack", -2},
        {&compReleaseGroup, "compReleaseGroup", 1, &compRelease, &compReleaseDisplay, &compReleaseLabel,
         "compRelease", "compReleaseDisplay", "compReleaseLabel", "txt_release", 5},
        {&compGainGroup, "compGainGroup", 2, &compGain, &compGainDisplay, &compGainLabel, "compGain",
         "compGainDisplay", "compGainLabel", "txt_gain", 7}};
    for (const LowerGroup& g : lower) {
        // The frame starts 4 left of its column, where the display begins. For release, in column
        // 1, that is (259, 82), so the knob falls at (4, 3), the display at (0, 31) and the
        // caption at (0, 41), which ends at 49 in a frame 50 high.
        const QPoint origin(kDynaColumns[g.column] - 4, 82);
        *g.frame = formSection(compGroup, g.frameName, QRect(origin, QSize(33, 50)));
        dynaKnob(*g.frame, {g.dial, g.shown, g.name, g.displayName, g.column, 1, g.table}, 1, origin);
        *g.label = dynaCaption(*g.frame, g.labelName, g.image, g.column, 1, 1, origin);
    }
    compKeyInPopup = popup(compGroup, "compKeyInPopup", QRect(16, 174, 93, 11), 4, QSize(86, 16), 25);
    compKeyInPopup->setGreyOnDisable(true);
    // Takes the same place as compKeyInPopup and, made later, covers it while shown. It is a plain
    // label with a fixed text and offers no choice.
    compKeyInDeEsser = new QLabel(compGroup);
    compKeyInDeEsser->setObjectName(QStringLiteral("compKeyInDeEsser"));
    compKeyInDeEsser->setGeometry(16, 174, 93, 11);
    compKeyInDeEsser->setAlignment(Qt::AlignCenter);

    // Runs only now because it uses the pointers of the controls made above without testing them.
    retranslateUi(w);

    // Knobs and their displays: text from the knob; a typed number back to the knob where editable.
    struct Link {
        // A plain QObject, so that the CFader can share the table with the dials. The string-based
        // connects below look up signal and slot at run time, so a source that lacks them would
        // compile, give a warning and stay unconnected.
        QObject* source;
        CLabelDisplay* shown;
        bool both;
    };
    // The last seven entries are false: their displays only show the knob's text and send nothing
    // back. A new knob with a display needs an entry here, or the display gets no text from it.
    const Link links[] = {{HADial, HADisplay, true},
                          {HPFDial, HPFDisplay, true},
                          {PanDial, PanDisplay, true},
                          {BalanceDial, BalanceDisplay, true},
                          {CSRDial, CSRDisplay, true},
                          {HADial_ins, HADisplay_ins, true},
                          {DirectDial, DirectDisplay, true},
                          {stereoFader, faderFaderDisplay, true},
                          {eqQ_1, eqQ_1Display, true},
                          {eqQ_2, eqQ_2Display, true},
                          {eqQ_3, eqQ_3Display, true},
                          {eqQ_4, eqQ_4Display, true},
                          {eqF_1, eqF_1Display, true},
                          {eqF_2, eqF_2Display, true},
                          {eqF_3, eqF_3Display, true},
                          {eqF_4, eqF_4Display, true},
                          {eqG_1, eqG_1Display, true},
                          {eqG_2, eqG_2Display, true},
                          {eqG_3, eqG_3Display, true},
                          {eqG_4, eqG_4Display, true},
                          {eqAtt, eqAttDisplay, true},
                          {gateGainDial, gateGainDisplay, true},
                          {gateFIlterQ, gateFilterQDisplay, true},
                          {gateFIlterFreq, gateFilterFreqDisplay, true},
                          {compKnee, compKneeDisplay, true},
                          {compAttack, compAttackDisplay, true},
                          {compRelease, compReleaseDisplay, true},
                          {compGain, compGainDisplay, true},
                          {gateThresholdDial, gateThresholdDisplay, false},
                          {gateRangeDial, gateRangeDisplay, false},
                          {gateDecayDial, gateDecayDisplay, false},
                          {gateAttackDial, gateAttackDisplay, false},
                          {gateHoldDial, gateHoldDisplay, false},
                          {compThreshold, compThresholdDisplay, false},
                          {compRatio, compRatioDisplay, false}};
    for (const Link& link : links) {
        QObject::connect(link.source, SIGNAL(textualValueChange(QString)), link.shown,
                         SLOT(setText(QString)));
        if (link.both)
            QObject::connect(link.shown, SIGNAL(valueChanged(double)), link.source, SLOT(acceptNum(double)));
    }

    // The channel header: the icon pop-up and the name edited in place over it.
    if (w->metaObject()->indexOfSlot("updateIcon(int)") >= 0)
        QObject::connect(ch_popup, SIGNAL(selectionChanged(int)), w, SLOT(updateIcon(int)));
    // These four links make up the editing of the name: labelEdit starts the editor, hideLabel
    // takes the label away, setLabel hands over the text and hideEdit brings the label back.
    QObject::connect(ch_popup, &CPopup::labelEdit, ch_name, &CNameEditor::focusIn);
    QObject::connect(ch_name, &CNameEditor::hideEdit, NameEditLabel, &CTransLabel::showLabel);
    QObject::connect(ch_name, &CNameEditor::setLabel, NameEditLabel, &QLabel::setText);
    QObject::connect(ch_popup, &CPopup::hideLabel, NameEditLabel, &CTransLabel::hideLabel);

    // Qt connects slots of the window named on_<object name>_<signal> to the children with those
    // object names. The names must be set by now, and renaming a control without its slot breaks
    // the connection with no compile error.
    QMetaObject::connectSlotsByName(w);
}

// Sets properties of existing controls and creates none, so it can run again, but each run empties
// the texts of buttons and displays until something fills them anew. Address lists part their
// entries by semicolons: inputs first, then mixes, matrices and stereo, with a kind left out where
// the list has nothing for it.
void Ui_selectedChannel::retranslateUi(QWidget* selectedChannel) {
    // Addresses pass through translate as well. It returns its argument unchanged when there is no
    // translation, so a translation file must not hold entries for them.
    auto tr = [](const char* text) { return QCoreApplication::translate("selectedChannel", text); };
    selectedChannel->setWindowTitle(tr("Selected Channel"));

    // Empty texts on buttons and displays: the images and values speak. Captions keep their images.
    for (COnOffButton* b : selectedChannel->findChildren<COnOffButton*>())
        if (!qobject_cast<CPopup*>(b))
            b->setText(QString());
    // findChildren goes through all depths, so displays in nested frames are emptied too. The loop
    // before it skips the pop-ups, which are also found as COnOffButton objects, because several
    // of them get a text of their own below.
    for (CLabelDisplay* d : selectedChannel->findChildren<CLabelDisplay*>())
        d->setText(QString());

    channelSelectPopup->setNamedAddress(QString());
    ch_popup->setNamedAddress(
        tr("FEkIconInputChannel/kIconID;10FEkIconMixChannel/kIconID;08FEkIconMatrixChannel/"
           "kIconID;03FEkIconStereoChannel/kIconID"));
    ch_popup->setGroupOverride(tr("8;8;8;8;8"));
    csInPatchPopup->setText(tr("slot"));
    csInPatchPopup->setGroupOverride(tr("1;48;8;48;16"));
    csInPatchPopup->setNamedAddress(tr("FEkPatchInInput/kPatchIn;"));
    csOutPatchPopup->setText(tr("slot"));

    // The head-amp controls at the top use the element kBackupInputHA, while the similar set in
    // the insert group uses kInputHA, so the two show different values although they look alike.
    onof48v->setNamedAddress(tr("FEkBackupInputHA/kHAPhantom"));
    HADial->setNamedAddress(tr("FEkBackupInputHA/kHAGain"));
    HADisplay->setEditFormat(tr("%.0f"));
    phaseOnOff->setNamedAddress(tr("FEkInputPhase/kPhase"));
    HPFDial->setNamedAddress(tr("FEkInputHPF/kEQHPFFreq"));
    HPFOnOff->setNamedAddress(tr("FEkInputHPF/kEQHPFOn"));

    // Only inputs and mixes are listed, as for pan and the CSR knob; matrices and stereo have no
    // entry in these lists.
    ModeStMono->setNamedAddress(tr("FEkInputStMonoLCR/kStMonoLCR;10FEkMixStMonoLCR/kStMonoLCR"));
    ModeLCR->setNamedAddress(tr("FEkInputStMonoLCR/kStMonoLCR;10FEkMixStMonoLCR/kStMonoLCR"));
    PanDial->setNamedAddress(tr("FEkInputPan/kChannelPan;10FEkMixToStereo/kMixToStereoPan"));
    PanST->setNamedAddress(tr("FEkInputToStereo/kToStereoOn;10FEkMixToStereo/kMixToStereoOn"));
    PanMono->setNamedAddress(tr("FEkInputToMono/kToMonoOn;10FEkMixToMono/kMixToMonoOn"));
    PanLCR->setNamedAddress(tr("FEkInputLCR/kLCROn;10FEkMixLCR/kLCROn"));
    // The first entry names no element, so an input gets no balance parameter from this list.
    BalanceDial->setNamedAddress(
        tr("FE;10FEkMixBalance/kBalance;08FEkMatrixBalance/kBalance;02FEkStereoBalance/kBalance"));
    CSRDial->setNamedAddress(tr("FEkInputLCR/kLCRControl;10FEkMixLCR/kLCRControl"));

    insertOn->setNamedAddress(tr("FEkInputInsert/kInsertOn;10FEkMixInsert/kInsertOn;08FEkMatrixInsert/"
                                 "kInsertOn;03FEkStereoInsert/kInsertOn"));
    insertOutOutPopup->setText(tr("out"));
    insertOutOutPopup->setNamedAddress(QString());
    insertOutInPopup->setText(tr("out"));
    insertOutInPopup->setNamedAddress(QString());
    insertInPopup->setText(tr("in"));
    insertInPopup->setNamedAddress(
        tr("FEkPatchInInsertInput/kPatchIn;10FEkPatchInInsertMix/kPatchIn;08FEkPatchIn"
           "InsertMatrix/kPatchIn;03FEkPatchInInsertStereo/kPatchIn"));
    insertPosPopup->setText(tr("position"));
    insertPosPopup->setLabels(tr("PRE EQ;PRE FADER;POST ON"));
    insertPosPopup->setNamedAddress(
        tr("FEkInputInsert/kInsertLocation;10FEkMixInsert/kInsertLocation;08FEkMatrix"
           "Insert/kInsertLocation;03FEkStereoInsert/kInsertLocation"));
    onof48v_ins->setNamedAddress(tr("FEkInputHA/kHAPhantom"));
    HADial_ins->setNamedAddress(tr("FEkInputHA/kHAGain"));
    HADisplay_ins->setEditFormat(tr("%.0f"));
    DirectOnOff->setNamedAddress(tr("FEkInputDirectOut/kDirectOutOn"));
    DirectDial->setNamedAddress(tr("FEkInputDirectOut/kDirectOutLevel"));
    DirectDisplay->setEditFormat(tr("%.2f"));
    DirectPopup->setText(tr("direct"));
    // Has PRE HPF in front of the three entries of insertPosPopup, so the same text has another
    // position in each list: PRE EQ comes first there and second here.
    DirectPointPopup->setLabels(tr("PRE HPF;PRE EQ;PRE FADER;POST ON"));
    DirectPointPopup->setNamedAddress(tr("FEkInputDirectOut/kDirectOutLocation"));

    faderOn->setNamedAddress(
        tr("FEkInputOn/kChannelOn;10FEkMixOn/kChannelOn;08FEkMatrixOn/kChannelOn;03FEkStereoOn/kChannelOn"));
    stereoFader->setNamedAddress(
        tr("FEkInputFader/kFader;10FEkMixFader/kFader;08FEkMatrixFader/kFader;03FEkStereoFader/kFader"));
    faderFaderDisplay->setEditFormat(tr("%.2f"));
    // Inputs are metered at kMeterInPreAtt, the outputs at kMeterOutPostOn, so the point in the
    // signal path changes with the kind of channel. faderMeterSigma below has to name the same
    // points to agree with the bar.
    faderMeter->setNamedAddress(
        tr("FEkMeterInput/kMeterInPreAtt;10FEkMeterMix/kMeterOutPostOn;08FEkMeterMatrix/"
           "kMeterOutPostOn;03FEkMeterStereo/kMeterOutPostOn"));
    faderMeterSigma->setNamedAddress(
        tr("FEkMeterInputSigma/kMeterInPreAtt;10FEkMeterMixSigma/kMeterOutPostOn;"
           "08FEkMeterMatrixSigma/kMeterOutPostOn;03FEkMeterStereoSigma/"
           "kMeterOutPostOn"));
    faderCue->setNamedAddress(tr("FEkSetupCueInput/kCueOn;10FEkSetupCueMix/kCueOn;08FEkSetupCueMatrix/"
                                 "kCueOn;03FEkSetupCueStereo/kCueOn"));
    delayRecall->setNamedAddress(
        tr("FEkSetupRecallSafeIn/kRecallSafeOn;10FEkSetupRecallSafeMix/kRecallSafeOn;"
           "08FEkSetupRecallSafeMatrix/kRecallSafeOn;03FEkSetupRecallSafeStereo/"
           "kRecallSafeOn"));
    delayMute->setNamedAddress(
        tr("FEkMuteSafeInput/kMuteSafeOn;10FEkMuteSafeMix/kMuteSafeOn;08FEkMuteSafeMatrix/"
           "kMuteSafeOn;03FEkMuteSafeStereo/kMuteSafeOn"));
    COnOffButton* const dcas[8] = {dca_1, dca_2, dca_3, dca_4, dca_5, dca_6, dca_7, dca_8};
    COnOffButton* const mutes[8] = {mute_1, mute_2, mute_3, mute_4, mute_5, mute_6, mute_7, mute_8};
    for (int n = 1; n <= 8; ++n) {
        // DCA assignment has an entry for inputs only; n = 3 gives FEkInputDCA/kDCAAssign3.
        const QByteArray dca = "FEkInputDCA/kDCAAssign" + QByteArray::number(n);
        dcas[n - 1]->setNamedAddress(tr(dca.constData()));
        // One arg call fills all four markers, so n = 3 gives kMuteAssign3 for each kind of
        // channel. The text is kept as Latin-1 bytes because tr takes a const char*, and the
        // variable keeps those bytes alive during the call.
        const QByteArray mute =
            QStringLiteral("FEkInputMute/kMuteAssign%1;10FEkMixGroup/kMuteAssign%1;08FEkMatrix"
                           "Group/kMuteAssign%1;03FEkStereoGroup/kMuteAssign%1")
                .arg(n)
                .toLatin1();
        mutes[n - 1]->setNamedAddress(tr(mute.constData()));
    }

    eqOn->setNamedAddress(tr("FEkInputEQ/kEQOn;10FEkMixEQ/kEQOn;08FEkMatrixEQ/kEQOn;03FEkStereoEQ/kEQOn"));
    Equalizer->setNamedAddress(tr("FEkInputEQ;10FEkMixEQ;08FEkMatrixEQ;03FEkStereoEQ"));
    eqType1->setNamedAddress(
        tr("FEkInputEQ/kEQType;10FEkMixEQ/kEQType;08FEkMatrixEQ/kEQType;03FEkStereoEQ/kEQType"));
    eqType2->setNamedAddress(
        tr("FEkInputEQ/kEQType;10FEkMixEQ/kEQType;08FEkMatrixEQ/kEQType;03FEkStereoEQ/kEQType"));
    eqShelfHigh->setNamedAddress(
        tr("FEkInputEQ/kEQ4Type;10FEkMixEQ/kEQ4Type;08FEkMatrixEQ/kEQ4Type;03FEkStereoEQ/kEQ4Type"));
    eqLPF->setNamedAddress(
        tr("FEkInputEQ/kEQ4Type;10FEkMixEQ/kEQ4Type;08FEkMatrixEQ/kEQ4Type;03FEkStereoEQ/kEQ4Type"));
    eqShelfLow->setNamedAddress(
        tr("FEkInputEQ/kEQ1Type;10FEkMixEQ/kEQ1Type;08FEkMatrixEQ/kEQ1Type;03FEkStereoEQ/kEQ1Type"));
    eqHPF->setNamedAddress(
        tr("FEkInputEQ;10FEkMixEQ/kEQ1Type;08FEkMatrixEQ/kEQ1Type;03FEkStereoEQ/kEQ1Type"));
    CDial* const qs[4] = {eqQ_1, eqQ_2, eqQ_3, eqQ_4};
    CDial* const fs[4] = {eqF_1, eqF_2, eqF_3, eqF_4};
    CDial* const gs[4] = {eqG_1, eqG_2, eqG_3, eqG_4};
    CLabelDisplay* const qDisplays[4] = {eqQ_1Display, eqQ_2Display, eqQ_3Display, eqQ_4Display};
    for (int n = 1; n <= 4; ++n) {
        // The first arg puts in the band and the second the letter of the parameter: n = 2 with Q
        // starts with FEkInputEQ/kEQ2Q;10FEkMixEQ/kEQ2Q. The text itself is not changed by arg, so
        // it serves all three knobs.
        const QString band = QStringLiteral("FEkInputEQ/kEQ%1%2;10FEkMixEQ/kEQ%1%2;08FEkMatrixEQ/kEQ%1%2;"
                                            "03FEkStereoEQ/kEQ%1%2");
        // The temporary made by toLatin1() lives until the end of the statement, so constData()
        // stays valid while tr reads it.
        qs[n - 1]->setNamedAddress(tr(band.arg(n).arg(QLatin1Char('Q')).toLatin1().constData()));
        fs[n - 1]->setNamedAddress(tr(band.arg(n).arg(QLatin1Char('F')).toLatin1().constData()));
        gs[n - 1]->setNamedAddress(tr(band.arg(n).arg(QLatin1Char('G')).toLatin1().constData()));
        qDisplays[n - 1]->setEditFormat(tr("%.2f"));
    }
    eqAtt->setNamedAddress(tr("FEkInputAttenuator/kAtt;10FEkMixAttenuator/kAtt;08FEkMatrixAttenuator/"
                              "kAtt;03FEkStereoAttenuator/kAtt"));

    // Inputs name kInputDynamics1, the other kinds their one dynamics element without a number, so
    // this section serves all kinds of channel and the second section inputs alone.
    gateOn->setNamedAddress(
        tr("FEkInputDynamics1/kDynaOn;10FEkMixDynamics/kDynaOn;08FEkMatrixDynamics/kDynaOn;"
           "03FEkStereoDynamics/kDynaOn"));
    gateCurve->setNamedAddress(tr("FEkInputDynamics1/kDynaThreshold"));
    gateCompCurve->setNamedAddress(
        tr("FEkInputDynamics1/kDynaThreshold;10FEkMixDynamics/kDynaThreshold;"
           "08FEkMatrixDynamics/kDynaThreshold;03FEkStereoDynamics/kDynaThreshold"));
    gateCompGRMeterL->setNamedAddress(QString());
    // The input level is taken after the equaliser and the output level after the dynamics, so the
    // two pairs of meters show what the section does to the level. Left and right meters get the
    // same list.
    const QString levelIn = tr("FEkMeterInput/kMeterInPostEQ;10FEkMeterMix/kMeterOutPostEQ;08FEkMeterMatrix/"
                               "kMeterOutPostEQ;03FEkMeterStereo/kMeterOutPostEQ");
    const QString levelOut =
        tr("FEkMeterInput/kMeterInPostDYN1;10FEkMeterMix/kMeterOutPostDYN;08FEkMeterMatrix/"
           "kMeterOutPostDYN;03FEkMeterStereo/kMeterOutPostDYN");
    gateLevelInMeterL->setNamedAddress(levelIn);
    gateLevelInMeterR->setNamedAddress(levelIn);
    gateLevelOutMeterL->setNamedAddress(levelOut);
    gateLevelOutMeterR->setNamedAddress(levelOut);
    // From here to the filter switch the lists name inputs only, unlike those of gateOn and
    // gateSourcePopup.
    gateThresholdDial->setNamedAddress(tr("FEkInputDynamics1/kDynaThreshold"));
    gateRangeDial->setNamedAddress(tr("FEkInputDynamics1/kDynaRange"));
    gateAttackDial->setNamedAddress(tr("FEkInputDynamics1/kDynaAttack"));
    gateGainDial->setNamedAddress(tr("FEkInputDynamics1/kDynaGain"));
    gateFIlterQ->setNamedAddress(tr("FEkInputDynamics1/kDynaFilterQ"));
    gateFIlterFreq->setNamedAddress(tr("FEkInputDynamics1/kDynaFilterFreq"));
    gateFilterType->setLabels(tr("HPF;LPF;BPF"));
    gateFilterType->setNamedAddress(tr("FEkInputDynamics1/kDynaFilterType"));
    gateFilterOnOff->setNamedAddress(tr("FEkInputDynamics1/kDynaFilterOn"));
    gateSourcePopup->setText(tr("out"));
    gateSourcePopup->setNamedAddress(tr("FEkInputDynamics1/kDynaKeyIn;10FEkMixDynamics/kDynaKeyIn;08FEkMatrix"
                                        "Dynamics/kDynaKeyIn;03FEkStereoDynamics/kDynaKeyIn"));
    gateCue->setNamedAddress(tr("FEkSetupCueKeyIn/kCueOn"));

    compOn->setNamedAddress(tr("FEkInputDynamics2/kDynaOn"));
    CompCurve->setNamedAddress(tr("FEkInputDynamics2/kDynaThreshold"));
    compGRMeterL->setNamedAddress(QString());
    // This is the point that levelOut names for inputs: the output of the first dynamics section
    // is the input of the second.
    compLevelInMeterL->setNamedAddress(tr("FCkMeterInput/kMeterInPostDYN1"));
    compLevelInMeterR->setNamedAddress(tr("FEkMeterInput/kMeterInPostDYN1"));
    compLevelOutMeterL->setNamedAddress(QString());
    compLevelOutMeterR->setNamedAddress(QString());
    compThreshold->setNamedAddress(tr("FEkInputDynamics2/kDynaThreshold"));
    compAttack->setNamedAddress(tr("FEkInputDynamics2/kDynaAttack"));
    compKeyInPopup->setText(tr("selfpost eq"));
    compKeyInPopup->setNamedAddress(tr("FEkInputDynamics2/kDynaKeyIn"));
    compKeyInDeEsser->setText(tr("SELF POST EQ"));
}
