/*
 * Runs one rack strip: it binds the controls to a rack's parameters, shows the picture of the
 * mounted module, draws the equaliser knobs into it and opens the module window on a double click.
 * setRackNo ties the strip to a rack and may be called again, since it first drops the earlier
 * rack's notifiers. Later changes arrive through signals and notifier slots and end in
 * updateWidgets or a queued redraw, which read the values afresh from memory through m_rack.
 * Output pop-ups are prepared only when a module type is first mounted, because filling them is
 * costly.
 */
#include "GEQEffectRack.h"

#include "CMeter.h"
#include "COnOffButton.h"
#include "CPixmapSwitcher.h"
#include "CPopup.h"
#include "CSearchablePopup.h"
#include "CSimpleNotifier.h"
#include "FittedFont.h"
#include "IClientServices.h"
#include "IMemAPI.h"
#include "MemIds.h"
#include "PixmapUtilities.h"
#include "RackAddOn.h"
#include "RackPatchConfirmations.h"
#include "TNameObserver.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>

#include <algorithm>
#include <cmath>

using namespace NSRackPatch;

namespace {

// Gains outside -150 to 150 are clamped to these limits before they become a pixel position, so a
// knob cannot leave its track.
constexpr int kGainLimit = 150;
// Channel and bus names are two words (eight characters); a longer name would read the parameters
// after the name.
constexpr int kPatchNameWords = 2;
// At four characters a word this makes sixteen, the length of the sample text with which fitTexts
// sizes the title.
constexpr int kTitleWords = 4;
// Mount types as read from kRackMountType. They are also the positions in the label list that
// setRackNo gives the mount pop-up, so the two must stay in step.
constexpr int kMountBlank = 0;
constexpr int kMount31 = 1;
constexpr int kMountFlex = 2;
constexpr int kMountEffect = 3;
// Sub-id of the module window that follows the selection. The windows tied to one rack use rack +
// 1, so racks 0 to 7 take 1 to 8.
constexpr int kFollowSelection = 9;
const QColor kMountBackground(102, 102, 102);
const QColor kEffectText(0, 51, 102);
const QColor kEffectActive(51, 153, 255);
const QColor kEffectBypassed(25, 91, 156);

// Guards the [direction][type] tables; the getters return null when it fails.
bool validSide(int direction, int type) {
    return direction >= 0 && direction < kDirections && type >= 0 && type < kPatchTypes;
}

int clampedGain(int gain) {
    return std::clamp(gain, -kGainLimit, kGainLimit);
}

// Turns the scale upside down, since y grows downwards: gain 150 lands on top and gain -150 on top
// + span. With span 34 and top 13, gain 0 gives 0.5 * 34 + 13 = 30, and gain 100 gives 18.67, cut
// to 18. The frame offset is added after the cut.
int gainToY(int gain, int span, int top, int frameOffset) {
    const double g = clampedGain(gain);
    return frameOffset +
           static_cast<int>(std::trunc(((g + kGainLimit) / -(2.0 * kGainLimit) + 1.0) * span + top));
}

// The format must hold exactly one integer conversion. Rack 5 with "%02xkRackMount/kRackMountType"
// gives "05kRackMount/kRackMountType".
QString rackAddress(const char* format, int channel) {
    return QString::asprintf(format, channel);
}

void paintEffectLabel(QLabel* label, const QColor& background) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, kEffectText);
    p.setColor(QPalette::Window, background);
    label->setPalette(p);
    label->setAutoFillBackground(true);
}

} // namespace

int NSRackMiniature::knobY31(int gain, int frameOffset) {
    return gainToY(gain, 34, 13, frameOffset);
}

// The two flex channels share one picture: A's knobs move between y 5 and 25 and B's between 32
// and 52, so the tracks stay apart. Gain 0 sits at 15 and 42.
int NSRackMiniature::knobYFlexA(int gain, int frameOffset) {
    return gainToY(gain, 20, 5, frameOffset);
}

int NSRackMiniature::knobYFlexB(int gain, int frameOffset) {
    return gainToY(gain, 20, 32, frameOffset);
}

int NSRackMiniature::knobX(int band) {
    return 8 + 8 * band;
}

// Gives the frame of the four-part picture, counted from the top: both on is 0, only A on is 1,
// only B on is 2, both off is 3. For only A the bits are 10, inverted and masked to 01.
int NSRackMiniature::flexFrame(int onA, int onB) {
    return ~(2 * (onA != 0 ? 1 : 0) | (onB != 0 ? 1 : 0)) & 3;
}

// Picks another effect unit, preferring one whose mount is not blank. From unit 3 it looks
// downwards (2, 1, 0); from the others it goes upwards and wraps. With current 1 and mounts {3, 3,
// 0, 0} it tries 2 and 3, then returns 0. If the others are all blank it still returns a
// neighbour, not the current unit.
int NSRackMiniature::nextEffectUnit(int current, const int (&mounts)[4]) {
    if (current == 3) {
        for (int d : {2, 1, 0})
            if (mounts[d] != 0)
                return d;
        return 2;
    }
    const int b = std::clamp(current, 0, 3);
    for (int step = 1; step < 4; ++step) {
        const int d = (b + step) % 4;
        if (mounts[d] != 0)
            return d;
    }
    return (b + 1) % 4;
}

GEQEffectRack::GEQEffectRack(QWidget* parent, const char* name, Qt::WidgetAttribute attribute)
    : QWidget(parent) {
    // Has to precede init(), which reads pixmaps from these widgets and connects them.
    setupUi(this);
    setObjectName(QString::fromLatin1(name ? name : ""));
    setAttribute(attribute);
    init();
}

GEQEffectRack::~GEQEffectRack() = default;

void GEQEffectRack::init() {
    // The pictures are kept while they are still without knobs. Each redraw starts from them;
    // drawing onto the previous result would leave the old knobs visible.
    m_untouched31 = pixmapSwitcher_31GEQ->combinedImage();
    m_untouchedFlex = pixmapSwitcher_flex15GEQ->combinedImage();
    const QPixmap knob = NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_rack_fdr_s_geq.png"));
    // The knob image holds two knobs, the switched-on one above the switched-off one.
    const int half = knob.height() / 2;
    m_knobOn = knob.copy(0, 0, knob.width(), half);
    m_knobOff = knob.copy(0, half, knob.width(), half);

    // These pictures are not buttons, so their presses and double clicks are caught in
    // eventFilter.
    for (QWidget* w :
         {static_cast<QWidget*>(pixmapSwitcher_31GEQ), static_cast<QWidget*>(pixmapSwitcher_flex15GEQ),
          static_cast<QWidget*>(pixmapSwitcher_effect), static_cast<QWidget*>(pixmapSwitcherInputPatch_31GEQ),
          static_cast<QWidget*>(pixmapSwitcherOutputPatch_31GEQ),
          static_cast<QWidget*>(pixmapSwitcherInputPatch_flex15GEQ),
          static_cast<QWidget*>(pixmapSwitcherOutputPatch_flex15GEQ),
          static_cast<QWidget*>(pixmapSwitcherInputPatch_effect),
          static_cast<QWidget*>(pixmapSwitcherOutputPatch_effect)})
        w->installEventFilter(this);

    // Stays -1 until setRackNo succeeds; openRackModule and prepareOutputs test for it.
    m_rack = -1;
    // Rows and columns are indexed by direction and patch type, so their order must match the
    // numbers of those enums, here and in the label table below.
    CPopup* popups[kDirections][kPatchTypes] = {
        {popupInputPatch_31GEQ, popupInputPatch_flex15GEQ_a, popupInputPatch_flex15GEQ_b,
         popupInputPatch_effect_l, popupInputPatch_effect_r},
        {popupOutputPatch_31GEQ, popupOutputPatch_flex15GEQ_a, popupOutputPatch_flex15GEQ_b,
         popupOutputPatch_effect_l, popupOutputPatch_effect_r}};
    QLabel* labels[kDirections][kPatchTypes] = {
        {labelInputPatch_31GEQ, labelInputPatch_flex15GEQ_a, labelInputPatch_flex15GEQ_b,
         labelInputPatch_effect_l, labelInputPatch_effect_r},
        {labelOutputPatch_31GEQ, labelOutputPatch_flex15GEQ_a, labelOutputPatch_flex15GEQ_b,
         labelOutputPatch_effect_l, labelOutputPatch_effect_r}};
    for (int d = 0; d < kDirections; ++d)
        for (int t = 0; t < kPatchTypes; ++t) {
            m_popups[d][t] = popups[d][t];
            m_labels[d][t] = labels[d][t];
            TNameObserver* observer =
                TNameObserver::CreateAndConnect(labels[d][t], QString(), true, kPatchNameWords, true);
            m_nameObservers[d][t] = observer;
            // Keyed by pop-up because the selection slots receive only the pop-up; showPatchName
            // finds the observer here and takes its parent as the label.
            m_observerOf.insert(popups[d][t], observer);
            // A label stays hidden until a selection yields a channel whose name can be shown.
            labels[d][t]->hide();
        }
    // Made for every type at once so that setRackNo can set their channels; the pop-ups are
    // attached later, in prepareOutputs.
    for (int t = 0; t < kPatchTypes; ++t)
        m_searchable.insert(t, new CSearchablePopup(this));

    popupMountModule->setFont(
        QFont(QStringLiteral("Dewarden Dot Font 1"), popupMountModule->font().pointSize()));
    popupMountModule->setBackgroundColor(kMountBackground);
    popupMountModule->setAutoFillBackground(true);
    paintEffectLabel(labelEffectType, kEffectActive);
    paintEffectLabel(labelEffectTitle, kEffectActive);

    connect(popupMountModule, QOverload<int>::of(&CPopup::selectionChanged), this,
            &GEQEffectRack::mountModulePopupSelectionChanged);
    // All three switches lead to the same full update, because the on state decides both the frame
    // shown and where the knobs are drawn.
    for (COnOffButton* b : {onOff_31GEQ, onOff_flex15GEQ_a, onOff_flex15GEQ_b})
        connect(b, &COnOffButton::toggled, this, [this] { slotOnOff31GEQClicked(); });
    connect(onOff_effect, &COnOffButton::toggled, this, [this] { slotOnOffEffectStateChanged(); });
    // Only the input side is connected here; the output side follows in prepareOutputs, once its
    // pop-up has been attached.
    for (int t = 0; t < kPatchTypes; ++t)
        connect(m_popups[kInputSide][t], QOverload<int, CPopup*>::of(&CPopup::selectionChanged), this,
                &GEQEffectRack::slotPopupInputPatchSelectionChanged);
}

// A strip without a rack, with m_rack at -1, counts as valid.
bool GEQEffectRack::isValid() const {
    return m_rack >= -1 && m_rack < kRacks;
}

// Without a memory interface the result is 0, which updateWidgets takes for a blank mount, a
// switched-off equaliser or an effect that is not bypassed, depending on the parameter.
int GEQEffectRack::read(short element, short param, short channel) const {
    IMemAPI* api = memapi();
    return api ? api->MAPI_getIndParam(element, param, channel, false, nullptr) : 0;
}

CPopup* GEQEffectRack::getPatchPopup(IODirection direction, PatchType type) const {
    return validSide(direction, type) ? m_popups[direction][type] : nullptr;
}

QLabel* GEQEffectRack::getPatchLabel(IODirection direction, PatchType type) const {
    return validSide(direction, type) ? m_labels[direction][type] : nullptr;
}

TNameObserver* GEQEffectRack::getPatchNameObserver(IODirection direction, PatchType type) const {
    return validSide(direction, type) ? m_nameObservers[direction][type] : nullptr;
}

void GEQEffectRack::postInitialize() {
    preparePopupMenus();
    fitTexts();
}

// Fonts are fitted to sample texts rather than to the current ones, so the size does not jump with
// the selection or name. The sizes passed leave a small margin: 4 by 2 pixels for pop-ups and 2 by
// 2 for name labels.
void GEQEffectRack::fitTexts() {
    for (int d = 0; d < kDirections; ++d)
        for (int t = 0; t < kPatchTypes; ++t) {
            CPopup* popup = m_popups[d][t];
            popup->setFont(
                FittedFont::fit(popup->font(), QStringLiteral("INS MTRX8"), popup->size() - QSize(4, 2)));
            QLabel* label = m_labels[d][t];
            label->setFont(
                FittedFont::fit(label->font(), QStringLiteral("ABCDEFGH"), label->size() - QSize(2, 2)));
        }
    for (QLabel* label : {labelEffectType, labelEffectTitle})
        label->setFont(FittedFont::fit(label->font(), QStringLiteral("ABCDEFGHIJKLMNOP"), label->size()));
}

// Shortens the patch menus to suit the model and gives the input pop-ups their confirmations.
// Without a memory interface it does neither. Output confirmations are set in prepareOutputs, as
// they work on the searchable pop-ups.
void GEQEffectRack::preparePopupMenus() {
    IMemAPI* api = memapi();
    if (!api)
        return;
    IMemAPIxtnd* xtnd = api->MAPI_xtndInterface(nullptr);
    // When the extended interface is missing, the 48 model is assumed.
    const bool is48 = xtnd ? xtnd->MAPI_is48Model(nullptr) : true;
    for (int d = 0; d < kDirections; ++d)
        for (int t = 0; t < kPatchTypes; ++t) {
            CPopup* popup = m_popups[d][t];
            const auto direction = static_cast<IODirection>(d);
            const auto type = static_cast<PatchType>(t);
            // Ranges come highest first, so that raw values and list positions still agree.
            for (const RawRange& range : removedRanges(direction, type, is48))
                popup->removeMenuRange(range.first, range.last);
            const QString groups = groupOverride(direction, type, is48);
            if (!groups.isEmpty())
                popup->setGroupOverride(groups);
        }
    popupInputPatch_31GEQ->setUserConfirmAction(
        new NSPatchCommon::GEQPatchInsInConfirmUserAction(api, this, popupInputPatch_31GEQ));
    for (CPopup* popup : {popupInputPatch_flex15GEQ_a, popupInputPatch_flex15GEQ_b})
        popup->setUserConfirmAction(
            new NSPatchCommon::Flex15GEQPatchInsertInputConfirmUserAction(api, this, popup));
    for (CPopup* popup : {popupInputPatch_effect_l, popupInputPatch_effect_r}) {
        // The strip owns the effect confirmations through m_plainConfirmations and the pop-up gets
        // a bare pointer, so an entry must not be removed while its pop-up is in use.
        m_plainConfirmations.push_back(
            std::make_unique<NSPatchCommon::EffectInPatchConfirm>(api, popup, this));
        popup->setUserConfirmAction(m_plainConfirmations.back().get());
    }
}

// Expects a memory interface, which mountTypeChanged has checked, and one call per mount type: a
// second call would connect popupOutputPatchChanged again and the slot would run twice for one
// change.
void GEQEffectRack::prepareOutputs(int mountType) {
    IMemAPI* api = memapi();
    for (PatchType type : outputTypesOfMount(mountType)) {
        CSearchablePopup* searchable = m_searchable.value(type);
        CPopup* popup = m_popups[kOutputSide][type];
        appendOutputSearchRules(*searchable);
        // Connected before the pop-up is attached: each of the 131 watchers would otherwise search
        // all 131 destinations as it is bound. One search follows, once attached.
        searchable->connectMemAPI(api);
        searchable->setPopup(popup, true);
        connect(popup, QOverload<int, CPopup*>::of(&CPopup::selectionChanged), this,
                &GEQEffectRack::popupOutputPatchChanged);
        switch (type) {
        case k31GEQ:
            popup->setUserConfirmAction(new NSPatchCommon::GEQPatchIConfirmUserAction(api, this, searchable));
            break;
        case kFlex15A:
        case kFlex15B:
            popup->setUserConfirmAction(
                new NSPatchCommon::Flex15GEQPatchInsertOutConfirmUserAction(api, this, searchable));
            break;
        case kEffectL:
        case kEffectR:
            m_plainConfirmations.push_back(
                std::make_unique<NSPatchCommon::MultiSelectionEffectOutPatchConfirm>(api, searchable, this));
            popup->setUserConfirmAction(m_plainConfirmations.back().get());
            // An effect output may feed several destinations; an equaliser's feeds one.
            popup->setExtSelectionsEnabled(true);
            break;
        }
        // If no rack is set yet, the sync is left to setRackNo, which does it for all patch types.
        if (m_rack >= 0)
            searchable->syncPopup(rackOutput(type, m_rack));
        // Called by hand so that the name label matches the selection even if the sync emitted no
        // change.
        popupOutputPatchChanged(popup->currentSelection(), popup);
    }
}

// Frees the notifiers and the title observer of the previous rack. The title's map entry must go
// with them, or updateWidgets would call reloadValues on a deleted observer. The patch name
// observers are not in this list and live on from rack to rack.
void GEQEffectRack::dropRackBindings() {
    for (QObject* object : qAsConst(m_rackBindings))
        delete object;
    m_rackBindings.clear();
    m_observerOf.remove(labelEffectTitle);
}

// Binds the whole strip to one rack, counted from 0. A number out of range only empties the mount
// pop-up; m_rack and the earlier bindings stay as they were.
void GEQEffectRack::setRackNo(int rack) {
    IMemAPI* api = memapi();
    if (rack < 0 || rack >= kRacks) {
        // No such rack: nothing to mount and nothing to bind.
        popupMountModule->setLabels(QString());
        return;
    }
    dropRackBindings();
    // The position of an entry is its mount type, so EFFECT comes last and can be left out on the
    // racks before kFirstEffectRack without shifting the others.
    popupMountModule->setLabels(rack >= kFirstEffectRack ? QStringLiteral("BLANK;31BandGEQ;Flex15GEQ;EFFECT")
                                                         : QStringLiteral("BLANK;31BandGEQ;Flex15GEQ"));
    pixmapSwitcherRack->setCurrentImage(rack);

    popupMountModule->setNamedAddress(rackAddress("%02xkRackMount/kRackMountType", rack));
    // The module forms share the rack's two inputs: the first feeds the 31-band equaliser, flex A
    // and effect left, the second feeds flex B and effect right.
    const QString in1 = rackAddress("%02xkPatchOutRackSrc/kRackIn1", rack);
    const QString in2 = rackAddress("%02xkPatchOutRackSrc/kRackIn2", rack);
    for (CPopup* p : {popupInputPatch_31GEQ, popupInputPatch_flex15GEQ_a, popupInputPatch_effect_l})
        p->setNamedAddress(in1);
    for (CPopup* p : {popupInputPatch_flex15GEQ_b, popupInputPatch_effect_r})
        p->setNamedAddress(in2);
    onOff_31GEQ->setNamedAddress(rackAddress("%02xkGEQ/kGEQOnL", rack));
    onOff_flex15GEQ_a->setNamedAddress(rackAddress("%02xkGEQ/kGEQOnL", rack));
    onOff_flex15GEQ_b->setNamedAddress(rackAddress("%02xkGEQ/kGEQOnR", rack));

    if (api) {
        // Band names count from 1: rack 2, band 5 gives "02kGEQ/kGEQGainL5". The left gains get
        // two notifiers because they move knobs in both the 31-band and the flex picture; the
        // right gains matter to the flex picture only.
        for (int band = 1; band <= kBands; ++band) {
            const QString left = rackAddress("%02xkGEQ/kGEQGainL", rack) + QString::number(band);
            const QString right = rackAddress("%02xkGEQ/kGEQGainR", rack) + QString::number(band);
            m_rackBindings.append(CSimpleNotifier::Create(*api, this, left, -1,
                                                          SLOT(slot31GEQGainChanged(int, CSimpleNotifier*))));
            m_rackBindings.append(CSimpleNotifier::Create(
                *api, this, left, -1, SLOT(slotFlex15GEQGainChanged(int, CSimpleNotifier*))));
            m_rackBindings.append(CSimpleNotifier::Create(
                *api, this, right, -1, SLOT(slotFlex15GEQGainChanged(int, CSimpleNotifier*))));
        }
    }
    if (rack >= kFirstEffectRack) {
        // Effect parameters are addressed by effect unit, not by rack: kFirstEffectRack itself is
        // unit 0.
        const int unit = rack - kFirstEffectRack;
        onOff_effect->setNamedAddress(rackAddress("%02xkEffect/kEffectBypass", unit));
        if (api) {
            m_rackBindings.append(CSimpleNotifier::Create(
                *api, this, rackAddress("%02xkEffect/kEffectType", unit), -1, SLOT(updateWidgets())));
            m_rackBindings.append(CSimpleNotifier::Create(
                *api, this, rackAddress("%02xkEffect/kEffectUtility", unit), -1, SLOT(updateWidgets())));
        }
        TNameObserver* title = TNameObserver::CreateAndConnect(
            labelEffectTitle, rackAddress("%02xkEffect/kTitle1", unit), true, kTitleWords, true);
        if (title) {
            // Entered twice on purpose: the list deletes the observer at the next change of rack,
            // the map lets updateWidgets reload the title.
            m_rackBindings.append(title);
            m_observerOf.insert(labelEffectTitle, title);
        }
    }
    // Done for all patch types, including those whose pop-ups are not attached yet, so their
    // channel is already right when prepareOutputs attaches them.
    for (int t = 0; t < kPatchTypes; ++t) {
        CSearchablePopup* searchable = m_searchable.value(t);
        const int output = rackOutput(static_cast<PatchType>(t), rack);
        searchable->setChannel(output);
        searchable->syncPopup(output);
    }
    const QString sendL = rackAddress("%02xkMeterRack/kMeterRackSendL", rack);
    const QString sendR = rackAddress("%02xkMeterRack/kMeterRackSendR", rack);
    const QString returnL = rackAddress("%02xkMeterRack/kMeterRackReturnL", rack);
    const QString returnR = rackAddress("%02xkMeterRack/kMeterRackReturnR", rack);
    for (CMeter* m : {meter31GEQIn, meterFlex15GEQIn_a, meterEffectIn_l})
        m->setNamedAddress(sendL);
    for (CMeter* m : {meterFlex15GEQIn_b, meterEffectIn_r})
        m->setNamedAddress(sendR);
    for (CMeter* m : {meter31GEQOut, meterFlex15GEQOut_a, meterEffectOut_l})
        m->setNamedAddress(returnL);
    for (CMeter* m : {meterFlex15GEQOut_b, meterEffectOut_r})
        m->setNamedAddress(returnR);

    // Set before the refresh below, because updateWidgets and the drawing methods read memory by
    // way of m_rack.
    m_rack = rack;
    if (api)
        api->MAPI_assignServer(this, 0);
    // The new rack may have the same selection as the old one and so cause no signal; the output
    // names are therefore refreshed directly.
    for (int t = 0; t < kPatchTypes; ++t) {
        CPopup* popup = m_popups[kOutputSide][t];
        popupOutputPatchChanged(popup->currentSelection(), popup);
    }
    updateWidgets();
}

// The signal's argument is ignored in favour of the pop-up's current selection.
void GEQEffectRack::mountModulePopupSelectionChanged(int) {
    mountTypeChanged(popupMountModule->currentSelection());
}

// Prepares the output pop-ups once per mount type. The type is marked only when a memory interface
// was there, so a change that came too early is made up for by the next one.
void GEQEffectRack::mountTypeChanged(int mountType) {
    if (!m_prepared.value(mountType, false) && memapi()) {
        prepareOutputs(mountType);
        m_prepared.insert(mountType, true);
    }
    updateWidgets();
}

// Brings the strip in line with memory. The mount type is read from there and not from the pop-up,
// and a picture is finished before its page is raised, so an outdated one does not flash up.
void GEQEffectRack::updateWidgets() {
    const int mount = read(elem::kRackMount, param::kRackMount::kRackMountType, m_rack);
    popupMountModule->setCurrentImage(mount);
    const int onL = read(elem::kGEQ, param::kGEQ::kGEQOnL, m_rack);
    const int onR = read(elem::kGEQ, param::kGEQ::kGEQOnR, m_rack);
    switch (mount) {
    case kMountBlank:
        widgetStackModuleImage->setCurrentWidget(moduleImageBlank);
        break;
    case kMount31:
        // Frame 0 is the on picture and frame 1 the off picture; draw31GEQKnobs puts the knobs
        // into the same half. The 31-band form looks at the left switch alone.
        pixmapSwitcher_31GEQ->setCurrentImage(onL != 0 ? 0 : 1);
        draw31GEQKnobs();
        widgetStackModuleImage->setCurrentWidget(moduleImage31GEQ);
        break;
    case kMountFlex:
        pixmapSwitcher_flex15GEQ->setCurrentImage(NSRackMiniature::flexFrame(onL, onR));
        drawFlex15GEQKnobs();
        widgetStackModuleImage->setCurrentWidget(moduleImageFlex15GEQ);
        break;
    case kMountEffect: {
        const int unit = m_rack - kFirstEffectRack;
        // The parameter is a bypass, so a nonzero value means the effect is off; it selects frame
        // 1 and the darker label colour.
        const bool bypassed = read(elem::kEffect, param::kEffect::kEffectBypass, unit) != 0;
        pixmapSwitcher_effect->setCurrentImage(bypassed ? 1 : 0);
        const int type = read(elem::kEffect, param::kEffect::kEffectType, unit);
        pixmapSwitcher_effect_image->setCurrentImage(type);
        // Stays empty without the extended interface, which clears the type label instead of
        // leaving the previous effect's name.
        QString name;
        if (IMemAPI* api = memapi())
            if (IMemAPIxtnd* xtnd = api->MAPI_xtndInterface(nullptr))
                xtnd->MAPI_effectTypeName(&name, type);
        labelEffectType->setText(name);
        if (TNameObserver* title = m_observerOf.value(labelEffectTitle))
            title->reloadValues();
        paintEffectLabel(labelEffectTitle, bypassed ? kEffectBypassed : kEffectActive);
        paintEffectLabel(labelEffectType, bypassed ? kEffectBypassed : kEffectActive);
        widgetStackModuleImage->setCurrentWidget(moduleImageEffect);
        break;
    }
    // An unknown mount type leaves the page shown before in place.
    default:
        break;
    }
}

void GEQEffectRack::slotOnOff31GEQClicked() {
    updateWidgets();
}

void GEQEffectRack::slotOnOffEffectStateChanged() {
    updateWidgets();
}

// The new value is not used: the redraw reads all bands from memory when it runs.
void GEQEffectRack::slot31GEQGainChanged(int, CSimpleNotifier*) {
    schedule31Redraw();
}

void GEQEffectRack::slotFlex15GEQGainChanged(int, CSimpleNotifier*) {
    scheduleFlexRedraw();
}

// A recall changes every band at once: one redraw per event-loop pass instead of one per band.
void GEQEffectRack::schedule31Redraw() {
    if (m_31Pending)
        return;
    // Set until the queued call runs, so further gain changes in between add no second call. With
    // this object as the context, Qt drops the pending call if the strip is destroyed first.
    m_31Pending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before drawing, so a change that arrives while the knobs are drawn queues a
            // new pass instead of being lost.
            m_31Pending = false;
            draw31GEQKnobs();
        },
        Qt::QueuedConnection);
}

void GEQEffectRack::scheduleFlexRedraw() {
    if (m_flexPending)
        return;
    m_flexPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_flexPending = false;
            drawFlex15GEQKnobs();
        },
        Qt::QueuedConnection);
}

void GEQEffectRack::draw31GEQKnobs() const {
    if (m_untouched31.isNull())
        return;
    // The copy shares its pixels until the painter touches it, so m_untouched31 itself stays
    // without knobs.
    QPixmap image = m_untouched31;
    const bool on = read(elem::kGEQ, param::kGEQ::kGEQOnL, m_rack) != 0;
    const QPixmap& knob = on ? m_knobOn : m_knobOff;
    // Knobs go only into the half that is shown. With a picture 120 high and the equaliser off,
    // the offset is 60 and a knob at gain 0 lands on 30 + 60 = 90. Switching on or off therefore
    // needs a redraw, which updateWidgets does.
    const int offset = on ? 0 : m_untouched31.height() / 2;
    m_last31.clear();
    QPainter painter(&image);
    for (int band = 0; band < kBands; ++band) {
        // Relies on the gain parameters of the bands having consecutive numbers from kGEQGainL1
        // on.
        const int gain = read(elem::kGEQ, static_cast<short>(param::kGEQ::kGEQGainL1 + band), m_rack);
        const QPoint at(NSRackMiniature::knobX(band), NSRackMiniature::knobY31(gain, offset));
        painter.drawPixmap(at, knob);
        m_last31.append({at, on});
    }
    // The painter has to let go of the pixmap before it is handed on.
    painter.end();
    pixmapSwitcher_31GEQ->setCombinedImage(image);
    ++m_draws31;
}

// Draws two knobs per band, A's from the left gains and B's from the right gains, each lit by its
// own switch. Without a base picture it does nothing.
void GEQEffectRack::drawFlex15GEQKnobs() const {
    if (m_untouchedFlex.isNull())
        return;
    QPixmap image = m_untouchedFlex;
    const int onA = read(elem::kGEQ, param::kGEQ::kGEQOnL, m_rack);
    const int onB = read(elem::kGEQ, param::kGEQ::kGEQOnR, m_rack);
    // The picture holds four frames one below the other, and only the one for the current switch
    // states gets knobs. With a height of 240 and only A on, the frame is 1 and the offset 60, so
    // gain 0 puts A at 75 and B at 102.
    const int offset = m_untouchedFlex.height() / 4 * NSRackMiniature::flexFrame(onA, onB);
    const QPixmap& knobA = onA != 0 ? m_knobOn : m_knobOff;
    const QPixmap& knobB = onB != 0 ? m_knobOn : m_knobOff;
    m_lastFlex.clear();
    QPainter painter(&image);
    for (int band = 0; band < kBands; ++band) {
        const int x = NSRackMiniature::knobX(band);
        const int gainA = read(elem::kGEQ, static_cast<short>(param::kGEQ::kGEQGainL1 + band), m_rack);
        const int gainB = read(elem::kGEQ, static_cast<short>(param::kGEQ::kGEQGainR1 + band), m_rack);
        const QPoint a(x, NSRackMiniature::knobYFlexA(gainA, offset));
        const QPoint b(x, NSRackMiniature::knobYFlexB(gainB, offset));
        painter.drawPixmap(a, knobA);
        painter.drawPixmap(b, knobB);
        m_lastFlex.append({a, onA != 0});
        m_lastFlex.append({b, onB != 0});
    }
    painter.end();
    pixmapSwitcher_flex15GEQ->setCombinedImage(image);
    ++m_drawsFlex;
}

// Points the pop-up's name observer at the patched channel and shows its label, or hides the label
// when the channel is negative. A pop-up without an observer is ignored.
void GEQEffectRack::showPatchName(CPopup* popup, const QString& address, int channel) {
    TNameObserver* observer = m_observerOf.value(popup);
    if (!observer)
        return;
    QWidget* label = qobject_cast<QWidget*>(observer->parent());
    if (channel < 0) {
        if (label)
            label->hide();
        return;
    }
    // The address comes first, then the channel on which it is read, and only then is the label
    // shown, so it does not reappear with its old binding.
    observer->setNamedAddress(address);
    if (IMemAPI* api = memapi())
        api->MAPI_assignServerChannel(observer, channel);
    if (label)
        label->show();
}

void GEQEffectRack::slotPopupInputPatchSelectionChanged(int, CPopup* popup) {
    if (!popup)
        return;
    // Starts at -1, so a selection for which no channel is filled in hides the label.
    int channel = -1;
    const QString address = inputNameAddress(popup->currentRawSelection(), &channel);
    showPatchName(popup, address, channel);
}

void GEQEffectRack::popupOutputPatchChanged(int, CPopup* popup) {
    if (!popup)
        return;
    int channel = -1;
    // The raw selection is used because removed menu ranges shift the list positions away from the
    // raw values.
    const QString address = outputNameAddress(popup->currentRawSelection(), &channel);
    showPatchName(popup, address, channel);
}

// Opens the module window, either tied to this rack (locked) or following the selection. It needs
// client services and a rack that has been set; otherwise nothing opens.
void GEQEffectRack::openRackModule(bool onEffect, bool locked) {
    RackAddOn* addOn = owner();
    IClientServices* services = addOn ? addOn->clientServices() : nullptr;
    if (!services || m_rack < 0)
        return;
    QWidget* window = nullptr;
    if (locked) {
        // Rack 2 opens sub-id 3. The selection is neither read nor changed on this path.
        services->CS_openEditor(RackAddOn::rackModuleClassId(), m_rack + 1, &window, nullptr, true);
        return;
    }
    IMemAPI* api = memapi();
    if (onEffect && api) {
        const int selectedGEQ = read(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectGEQ, 0);
        const int selectedEffect = read(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEff, 0);
        // A selected equaliser takes precedence: the effect selection moves off this rack's unit
        // so that the window that follows the selection shows this rack.
        if (selectedGEQ != 0 && selectedEffect + kFirstEffectRack == m_rack) {
            // Indexed by effect unit, as nextEffectUnit expects, so the first entry belongs to
            // rack kFirstEffectRack.
            int mounts[4];
            for (int u = 0; u < 4; ++u)
                mounts[u] = read(elem::kRackMount, param::kRackMount::kRackMountType,
                                 static_cast<short>(u + kFirstEffectRack));
            const int unit = NSRackMiniature::nextEffectUnit(selectedEffect, mounts);
            api->MAPI_setIndParam(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEff, 0, unit,
                                  api->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
        }
    }
    // This sub-id names no rack, so the rack number is handed over as a property once the window
    // exists.
    services->CS_openEditor(RackAddOn::rackModuleClassId(), kFollowSelection, &window, nullptr, true);
    if (window)
        window->setProperty("channel", m_rack);
}

// A double click on a module picture opens its window, with Ctrl held the one tied to this rack. A
// press on a patch picture opens the matching pop-up.
bool GEQEffectRack::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick &&
        (watched == pixmapSwitcher_31GEQ || watched == pixmapSwitcher_flex15GEQ ||
         watched == pixmapSwitcher_effect)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        openRackModule(watched == pixmapSwitcher_effect, mouse->modifiers().testFlag(Qt::ControlModifier));
    } else if (event->type() == QEvent::MouseButtonPress) {
        const double y = static_cast<QMouseEvent*>(event)->localPos().y();
        auto* box = qobject_cast<QWidget*>(watched);
        CPopup* popup = nullptr;
        // In the two-channel forms the height of the press decides between the pop-ups: the lower
        // one is flex B or effect right. A press on a module picture matches none of these and
        // leaves popup null.
        if (watched == pixmapSwitcherInputPatch_31GEQ)
            popup = popupInputPatch_31GEQ;
        else if (watched == pixmapSwitcherOutputPatch_31GEQ)
            popup = popupOutputPatch_31GEQ;
        else if (watched == pixmapSwitcherInputPatch_flex15GEQ)
            popup =
                pressOpensLower(y, box->height()) ? popupInputPatch_flex15GEQ_b : popupInputPatch_flex15GEQ_a;
        else if (watched == pixmapSwitcherOutputPatch_flex15GEQ)
            popup = pressOpensLower(y, box->height()) ? popupOutputPatch_flex15GEQ_b
                                                      : popupOutputPatch_flex15GEQ_a;
        else if (watched == pixmapSwitcherInputPatch_effect)
            popup = pressOpensLower(y, box->height()) ? popupInputPatch_effect_r : popupInputPatch_effect_l;
        else if (watched == pixmapSwitcherOutputPatch_effect)
            popup = pressOpensLower(y, box->height()) ? popupOutputPatch_effect_r : popupOutputPatch_effect_l;
        if (popup)
            popup->dynamicPopup();
    }
    // The event is not consumed, so the watched widget still handles it itself.
    return false;
}
