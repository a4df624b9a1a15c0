/*
 * Supplies the mix strips with what a strip does not work out alone: output port rules, pairing,
 * the bus-type or surround label, and the window title. EX_postInitialize creates the notifiers,
 * binds and initializes the strips, and then sets pairs, labels and title once by direct calls.
 * Afterwards a pair change acts at once, while changes of surround mode, group, assignment or bus
 * type are gathered in m_pendingChanges and answered by one delayed relabelling of the whole
 * window.
 */
#include "MixerIEditorExtensions.h"

#include "COnOffButton.h"
#include "CPopup.h"
#include "CSearchablePopup.h"
#include "CSimpleNotifier.h"
#include "IMemAPI.h"
#include "MainThread.h"
#include "MemIds.h"
#include "OneShotTimer.h"
#include "OutputPatchConfirmations.h"
#include "StripSendsOnFader.h"
#include "StripWindowState.h"

namespace NSMixWindow {

// The mode, 1 to 3, picks the row and the position, 0 to 6, the column: mode 2 with position 3
// gives Rs. Outside these ranges the result is an empty string, which setSurroundText takes as a
// sign to keep the old label.
QString surroundText(int mode, int position) {
    static const char* const labels[3][7] = {{"L", "R", "C", "S", "C", "Bs", "LFE"},
                                             {"L", "R", "Ls", "Rs", "C", "LFE", "LFE"},
                                             {"L", "R", "Ls", "Rs", "C", "Bs", "LFE"}};
    if (mode < 1 || mode > 3 || position < 0 || position > 6)
        return QString();
    return QString::fromLatin1(labels[mode - 1][position]);
}

} // namespace NSMixWindow

namespace {

constexpr int kMixModel48ES = 2;
// A port fed by mix n holds n; the pop-up stands for selected-channel number n + 55.
constexpr int kMixPortValueOffset = -55;
constexpr int kMixOmniPorts48ES = 32;
constexpr int kMixOmniPorts = 16;
constexpr int kMixSlots = 3;
constexpr int kMixSlotOutputs = 16;
constexpr int kMixRacks = 8;
constexpr int kMixRackInputs = 2;
constexpr int kMixTwoTrackOutputs = 2;
// Entries of the placeholders behind OMNI16 on the models without ES ports.
constexpr int kMixFirstPlaceholder = 17;
constexpr int kMixLastPlaceholder = 32;
constexpr int kMixBuses = 16;
constexpr int kMixSurroundBuses = 8;
// Group sizes of the surround modes 3.1, 5.1 and 6.1.
constexpr int kMixSurroundGroupSize[3] = {4, 6, 7};

// Without an extended interface the answer is 0, which differs from kMixModel48ES, so the smaller
// set of ports is used.
int mixModelTypeOf(IMemAPI& memAPI) {
    IMemAPIxtnd* extended = memAPI.MAPI_xtndInterface(nullptr);
    return extended ? extended->MAPI_getModelType(nullptr) : 0;
}

// Tells the port pop-up of one strip where its mix can appear as a source. Rules are appended to
// those already there, so this should run once for a strip.
void setUpMixPorts(IMemAPI& memAPI, QWidget* window, MixerChannelStrip& strip) {
    CSearchablePopup* ports = strip.searchablePopup();
    const bool es = mixModelTypeOf(memAPI) == kMixModel48ES;
    // The offset turns the strip's selected-channel number into the value a port holds: the first
    // mix, 56, is searched for as 56 - 55 = 1.
    ports->appendSearchRule(elem::kPatchOutOmniOutSrc, 0, 1, es ? kMixOmniPorts48ES : kMixOmniPorts,
                            QStringLiteral("kPatchOutOmniOutSrc/kOmniOut"), kMixPortValueOffset, 0, 0);
    // Three slots of 16 outputs make 48 ports; the racks in the next rule make 8 times 2, or 16.
    // The %1 in an address marks where the name varies.
    ports->appendSearchRule(elem::kPatchOutSlotOutSrc, 0, kMixSlotOutputs, kMixSlots,
                            QStringLiteral("kPatchOutSlotOutSrc/kSlotOut%1"), kMixPortValueOffset, 0, 0);
    ports->appendSearchRule(elem::kPatchOutRackSrc, 0, kMixRackInputs, kMixRacks,
                            QStringLiteral("kPatchOutRackSrc/kRackIn%1"), kMixPortValueOffset, 0, 0);
    ports->appendSearchRule(elem::kPatchOutD2trSrc, 0, 1, kMixTwoTrackOutputs,
                            QStringLiteral("kPatchOutD2trSrc/kD2trOut"), kMixPortValueOffset, 0, 0);
    CPopup* popup = strip.port_popup;
    if (es)
        popup->setGroupOverride(QStringLiteral("1;24;8;48;16;2"));
    else
        popup->removeMenuRange(kMixFirstPlaceholder, kMixLastPlaceholder);
    popup->setExtSelectionsEnabled(true);
    // Each confirmation set here must be taken back in the window's destructor.
    popup->setUserConfirmAction(
        new NSPatchCommon::MultiSelectionOutPatchIConfirmUserAction(&memAPI, window, ports));
    // Comes last, so the rules are complete by the time the searcher gets the memory interface.
    ports->connectMemAPI(&memAPI);
}

} // namespace

MixerIEditorExtensions::MixerIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent,
                                               const char* name, Qt::WidgetAttribute attribute, int count,
                                               const QString& title, int firstChannel)
    : TStripEditor<MixerChannelStrip>(addOn, parent, name, attribute, count, title, firstChannel) {
    // The sixteen strips share the image data of their like-named switches through the window.
    for (MixerChannelStrip* strip : stripList())
        for (COnOffButton* button : strip->findChildren<COnOffButton*>())
            button->polish();
}

// The strips still exist here, because the base class and Qt's deletion of child widgets take
// their turn after this body.
MixerIEditorExtensions::~MixerIEditorExtensions() {
    // The pop-ups hold bare pointers to the confirmations, which go with the window first.
    for (MixerChannelStrip* strip : stripList())
        if (strip->port_popup)
            strip->port_popup->setUserConfirmAction(nullptr);
}

HRESULT MixerIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    // If the interface is not taken, nothing is created or bound, yet the caller still gets kS_OK.
    if (!takeMemAPI(memAPI))
        return kS_OK;
    IMemAPI& api = *memAPI;
    const char* const relabel = SLOT(surrModeChanged(int));
    CSimpleNotifier::Create(api, this, QStringLiteral("00kSceneSurroundMode/kSurroundMode"), 0, relabel);
    CSimpleNotifier::Create(api, this, QStringLiteral("00kSetupSurrBusGroup/kSurrBusGroup"), 0, relabel);
    // A change on one mix makes mixPairs go through all strips; change_Pair skips those that stay
    // as they are.
    for (int mix = 0; mix < kMixBuses; ++mix)
        CSimpleNotifier::Create(api, this, QStringLiteral("FEkMixPair/kPair"), mix, SLOT(mixPairs()));
    for (int mix = 0; mix < kMixBuses; ++mix)
        CSimpleNotifier::Create(api, this, QStringLiteral("FEkMixBusType/kBusType"), mix, relabel);
    // Three modes with eight buses each make 24 notifiers. The bus goes into the address as two
    // hex digits, such as 03kSetupSurrBusAssign/kSurr51BusAssign, and the channel argument stays
    // 0.
    for (const char* assign : {"kSurr31BusAssign", "kSurr51BusAssign", "kSurr61BusAssign"})
        for (int bus = 0; bus < kMixSurroundBuses; ++bus)
            CSimpleNotifier::Create(api, this,
                                    QString::asprintf("%02X", bus) + QStringLiteral("kSetupSurrBusAssign/") +
                                        QLatin1String(assign),
                                    0, relabel);

    // The strips find the memory interface through their fader, so binding must precede their
    // postInitialize.
    assignStripChannels(memAPI, 0, 1);
    for (MixerChannelStrip* strip : stripList()) {
        // Goes before postInitialize, which synchronizes the port pop-up and relies on the rules
        // being in place.
        setUpMixPorts(api, this, *strip);
        strip->postInitialize();
    }

    // Only matrix sends reach the mixes.
    NSStripSends::followCaption(api, this, false);
    // Right from the start, whether or not the notifiers reported: the type labels too, which
    // would otherwise stay empty until the first surround or bus type change (a relabelling already
    // gathering changes keeps its count).
    mixPairs();
    labelBusTypes();
    updateCaption();
    return kS_OK;
}

// Gives the type to label bus n with, n counting from 0, and hands back the surround mode as well.
// Without a memory interface, or in a mode above 3, the answer is kVariPreEq.
int MixerIEditorExtensions::getMixBusType(quint8 n, int& mode) const {
    mode = 0;
    if (!memapi())
        return NSMixWindow::kVariPreEq;
    mode = quint8(memapi()->MAPI_getIndParam(elem::kSceneSurroundMode,
                                             param::kSceneSurroundMode::kSurroundMode, 0, false, nullptr));
    const int type =
        memapi()->MAPI_getIndParam(elem::kMixBusType, param::kMixBusType::kBusType, short(n), false, nullptr);
    // The first bus of the surround group: group 0 starts at 0, group 1 at 8. The mask keeps the
    // result a multiple of eight within one byte.
    const int base =
        (memapi()->MAPI_getIndParam(elem::kSetupSurrBusGroup, param::kSetupSurrBusGroup::kSurrBusGroup, 0,
                                    false, nullptr) *
         kMixSurroundBuses) &
        0xF8;
    // With surround off, the stored bus type counts for every bus, whatever the group setting
    // says.
    if (mode == 0)
        return type;
    if (mode < 1 || mode > 3)
        return NSMixWindow::kVariPreEq;
    // In mode 2 the group has 6 buses, so with base 8 the buses 8 to 13 are surround, while 14 and
    // 15 keep their stored type.
    const int size = kMixSurroundGroupSize[mode - 1];
    return (n >= base && n < base + size) ? NSMixWindow::kSurround : type;
}

void MixerIEditorExtensions::setSurroundText(MixerChannelStrip* strip, int mode, int position) {
    const QString text = NSMixWindow::surroundText(mode, position);
    // A position above 6 leaves the label as it was.
    if (!strip || text.isEmpty())
        return;
    strip->setVariText(text, NSMixWindow::kSurroundColour);
}

// Changes often come in bursts, as one setting can touch many of the watched parameters. Only the
// change that finds the count at 0 starts the timer; the following ones just raise the count until
// the handler clears it. The value passed in is ignored, since the labels are read afresh.
void MixerIEditorExtensions::surrModeChanged(int) {
    if (!NS_Utilities::mainThreadRunning())
        return;
    // The first change of a burst starts the one relabelling of all strips.
    if (m_pendingChanges++ == 0)
        OneShotTimer::start(this, "surroundRelabel", NSMixWindow::kRelabelDelayMs,
                            [this] { handle_surrModeChanged(); });
}

void MixerIEditorExtensions::handle_surrModeChanged() {
    if (!NS_Utilities::mainThreadRunning())
        return;
    // Cleared before the next check: if that returned with the count above 0, no later change
    // would start the timer again.
    m_pendingChanges = 0;
    if (stripList().isEmpty() || !memapi())
        return;
    // Counts the delayed relabellings only; the direct call in EX_postInitialize is not included.
    ++m_relabels;
    labelBusTypes();
}

// Reads the type of each bus and writes its label, for at most sixteen strips. It does not touch
// the pending count, so it can be called directly while a delayed relabelling is waiting.
void MixerIEditorExtensions::labelBusTypes() {
    const QList<MixerChannelStrip*> strips = stripList();
    if (!memapi())
        return;
    const QString vari = tr("VARI");
    const QString fixed = tr("FIXED");
    for (int i = 0; i < strips.size() && i < kMixBuses; ++i) {
        int mode = 0;
        const int type = getMixBusType(quint8(i), mode);
        switch (type) {
        case NSMixWindow::kVariPreEq:
        case NSMixWindow::kVariPreFader:
            strips[i]->setVariText(vari, NSMixWindow::kTypeColour);
            break;
        case NSMixWindow::kFixed:
            strips[i]->setVariText(fixed, NSMixWindow::kTypeColour);
            break;
        case NSMixWindow::kSurround: {
            // Relies on the three assignment parameters following one another in the order of the
            // modes: mode 1 reads kSurr31BusAssign itself, mode 3 the one two further on.
            const int assign = param::kSetupSurrBusAssign::kSurr31BusAssign + mode - 1;
            // Assignments are kept by place within a group of eight, so mix index 10 reads bus 2.
            const int bus = i < kMixSurroundBuses ? i : i - kMixSurroundBuses;
            // The mask limits the position to 0 to 255, so an answer of -1 becomes 255, for which
            // there is no text, and the label stays.
            const int position = memapi()->MAPI_getIndParam(elem::kSetupSurrBusAssign, short(assign),
                                                            short(bus), false, nullptr) &
                                 0xFF;
            setSurroundText(strips[i], mode, position);
            break;
        }
        // An unknown type leaves the label as it was.
        default:
            break;
        }
    }
}

void MixerIEditorExtensions::mixPairs() {
    if (!memapi())
        return;
    const QList<MixerChannelStrip*> strips = stripList();
    for (int k = 0; k < strips.size() && k < kMixBuses; ++k) {
        // Each strip asks for its own channel, and only the value 1 counts as paired.
        const int pair =
            memapi()->MAPI_getIndParam(elem::kMixPair, param::kMixPair::kPair, short(k), false, nullptr);
        strips[k]->change_Pair(pair == 1, k, memapi());
    }
}

void MixerIEditorExtensions::updateCaption() {
    if (!memapi())
        return;
    // The title is built from the plain name each time, so an earlier matrix caption leaves no
    // trace when sends on fader end.
    const QString base = QStringLiteral("MIX");
    const NSStripSends::Target target = NSStripSends::readTarget(*memapi());
    // Only sends to a matrix reach the mixes' faders.
    setWindowTitle(target.active && target.matrix ? NSStripSends::caption(*memapi(), base) : base);
}
