/*
 * Runs the strip that shows the stereo pair beside the mono bus, and switches its fader section
 * between the normal look and one where the faders and ON buttons work the sends to a selected
 * matrix. The constructor builds the form, layers, openers, name editors and notifiers;
 * postInitialize() later adds what needs a memory interface, which is taken from the left fader.
 * The notifiers lead to updateWidgets(), which reads the target, swaps the section's look and
 * calls updateWidgets(t, mode) for left, right and mono. That overload gets images and addresses
 * from mastLookOf() and touches only what differs from the present state.
 */
#include "CMastStereo.h"

#include "AddOnClassId.h"
#include "CCompositeAux.h"
#include "CEqCurve.h"
#include "CFader.h"
#include "CHotspotLabel.h"
#include "CLabelDisplay.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "CSimpleNotifier.h"
#include "EditorOpener.h"
#include "IMemAPI.h"
#include "IgnoreEventFilter.h"
#include "KGuidConversion.h"
#include "MemIds.h"
#include "NameEditorEventFilter.h"
#include "OpenEditorEventFilter.h"
#include "PixmapUtilities.h"
#include "SeparatedOpenEditorEventFilter.h"
#include "StateDisplayBit.h"
#include "StateDisplayWidget.h"
#include "StereoPairOnFollower.h"
#include "StripFormParts.h"
#include "StripSendsOnFader.h"
#include "TNameObserver.h"

#include <QFrame>

namespace {

constexpr int kMastNameWords = 2; // eight characters
// The main view goes with no modifier key and the additional view with Ctrl, in the label openers
// and the event filters alike.
constexpr int kMastMainView = 1;
constexpr int kMastAdditionalView = 2;
// Parameters of one send to a matrix: on, position, level.
constexpr int kMatrixSendStride = 3;

K_GUID mastSelectedChannelEditor() {
    return toKGuid(NS_AddOnClassId::classIdOf("selectedChannelAddOn"));
}

// The ON button image and fader thumb of one channel, and the addresses of both.
struct MastChannelLook {
    QString button;
    QString thumb;
    QString buttonAddress;
    QString faderAddress;
};

// Works out the look and bindings of channel t without touching a widget, so the caller can
// compare the answer with what is shown. matrix counts from 0 and matters only with sendsOnFader;
// the caller has checked its range by then.
MastChannelLook mastLookOf(IMemAPI& api, int t, bool sendsOnFader, int matrix) {
    // The channel's own ON state counts in both looks: it decides the thumb directly in the normal
    // one, and together with the send's position in the other.
    const bool on =
        api.MAPI_getIndParam(elem::kStereoOn, param::kStereoOn::kChannelOn, short(t), false, nullptr) != 0;
    const QString channel = QString::asprintf("%02x", t);
    const QString grey = QStringLiteral(":/img/k9rx_st_fdr_knob_gray.png");
    MastChannelLook look;
    if (!sendsOnFader) {
        if (!on)
            look.thumb = grey;
        else
            look.thumb = t == CMastStereo::kMono ? QStringLiteral(":/img/k9rx_st_fdr_mono_knob.png")
                                                 : QStringLiteral(":/img/k9rx_st_fdr_st_knob.png");
        // The button gets the same image whether the channel is on or off; in this look only the
        // thumb turns grey.
        look.button = QStringLiteral(":/img/k9rx_st_btn_on.png");
        look.buttonAddress = channel + QStringLiteral("kStereoOn/kChannelOn");
        look.faderAddress = channel + QStringLiteral("kStereoFader/kFader");
        return look;
    }
    const bool reddish = matrix < NSStripSends::kBusesPerColour;
    look.button = reddish ? QStringLiteral(":/img/k9rx_st_btn_on_reddish.png")
                          : QStringLiteral(":/img/k9rx_st_btn_on_blue.png");
    look.thumb = reddish ? QStringLiteral(":/img/k9rx_st_fdr_knob_reddish.png")
                         : QStringLiteral(":/img/k9rx_st_fdr_knob_blue.png");
    // Parameters step from matrix 1 by the stride, while the address text counts matrices from 1.
    // With t = 1 and matrix = 2 the parameters are kMatrix1On + 6 and kMatrix1Pos + 6, and the
    // addresses 01kStereoToMatrix/kMatrix3On and 01kStereoToMatrix/kMatrix3Level.
    const short sendOn = short(param::kStereoToMatrix::kMatrix1On + kMatrixSendStride * matrix);
    const short sendPos = short(param::kStereoToMatrix::kMatrix1Pos + kMatrixSendStride * matrix);
    const bool switchedOn =
        api.MAPI_getIndParam(elem::kStereoToMatrix, sendOn, short(t), false, nullptr) != 0;
    // Position 0 ties the send to the channel's ON: with the send on and the channel off, position
    // 0 gives the grey thumb and another position keeps the coloured one.
    const bool fromTheTop =
        api.MAPI_getIndParam(elem::kStereoToMatrix, sendPos, short(t), false, nullptr) == 0;
    // A send that is off, or taken before the fader of a channel that is off, carries nothing.
    if (!switchedOn || (fromTheTop && !on))
        look.thumb = grey;
    look.buttonAddress = channel + QStringLiteral("kStereoToMatrix/kMatrix%1On").arg(matrix + 1);
    look.faderAddress = channel + QStringLiteral("kStereoToMatrix/kMatrix%1Level").arg(matrix + 1);
    return look;
}

// Moves a widget only when it is elsewhere.
void moveMastWidget(QWidget* widget, const QPoint& point) {
    if (widget->pos() != point)
        widget->move(point);
}

} // namespace

CMastStereo::CMastStereo(QWidget* parent, const char* name, Qt::WindowFlags flags) : QWidget(parent, flags) {
    setupUi(this);
    if (name)
        setObjectName(QString::fromLatin1(name));
    init();
}

// Runs inside the constructor, before the window has bound the strip, so nothing here may rely on
// boundMemAPI(); such work belongs in postInitialize().
void CMastStereo::init() {
    setAttribute(Qt::WA_StaticContents);

    // Seven layers come from six widgets: CompositeAuxL is appended once for each group of four
    // sends. Only the left column is registered, which is why its signals have to be passed on to
    // the other two below.
    m_layers.appendUILayer(Equalizer, true, "EQ");
    m_layers.appendUILayer(Compressor, true, "Dynamics 1");
    m_layers.appendUILayer(Insert, true, "Insert");
    m_layers.appendUILayer(CompositeAuxL, true, "Send 1-4");
    m_layers.appendUILayer(CompositeAuxL, true, "Send 5-8");
    m_layers.appendUILayer(Pan, true, "Balance");
    m_layers.appendUILayer(Fader, false, nullptr);
    // The left column folds and moves; the other two follow it.
    for (CCompositeAux* column : {CompositeAuxR, CompositeAuxC}) {
        connect(CompositeAuxL, &CCompositeAux::layerChanged, column, &CCompositeAux::setLayerCollapsed);
        connect(CompositeAuxL, &CCompositeAux::layerMoved, column, &CCompositeAux::setLayerMoved);
    }

    // Although virtual, this call runs the version of this class even for a derived strip, because
    // the constructor is still at work.
    setupNameEdit();
    eqEqLR->setMustCatchHandle(true);
    eqEqC->setMustCatchHandle(true);

    const K_GUID editor = mastSelectedChannelEditor();
    for (auto label :
         {std::make_pair(hotChannelLR, fadMainFaderLR), std::make_pair(hotChannelC, fadMainFaderC)}) {
        new EditorOpener(label.first, label.second, editor, kMastAdditionalView, int(Qt::ControlModifier),
                         kStereoSelection);
        new EditorOpener(label.first, label.second, editor, kMastMainView, int(Qt::NoModifier),
                         kStereoSelection);
    }

    // The string form of connect picks the updateWidgets() without arguments and drops the
    // notified value, as the refresh reads everything afresh. Each notifier is a child of the
    // strip and goes with it.
    auto notify = [this](const QString& address) {
        auto* notifier = new CSimpleNotifier(this);
        notifier->setNamedAddress(address);
        connect(notifier, SIGNAL(valueChanged(int)), this, SLOT(updateWidgets()));
    };
    notify(QStringLiteral("FEkStereoOn/kChannelOn"));
    notify(QStringLiteral("F8kStereoOn/kChannelOn"));
    for (const char* pattern : {"FEkStereoToMatrix/kMatrix%1On", "F8kStereoToMatrix/kMatrix%1On",
                                "FEkStereoToMatrix/kMatrix%1Pos", "F8kStereoToMatrix/kMatrix%1Pos"})
        for (int n = 1; n <= NSMastStereo::kMatrixSends; ++n)
            notify(QString::fromLatin1(pattern).arg(n));
    // Send levels are not listened to, since no look depends on them. These keys matter because
    // the choice of target moves the bindings; kKeySelectEncMatrix is the one updateWidgets(t,
    // mode) reads for the matrix number.
    for (const char* key :
         {"kKeySelectFaderFlip", "kKeySelectFaderFlipSel", "kKeySelectEncMix", "kKeySelectEncMatrix"})
        notify(QStringLiteral("00kBackupKeySelect/") + QLatin1String(key));

    // The pair's ON button ends on the right channel: the left one follows it.
    new StereoPairOnFollower(onofOnLR, kLeft);

    applyLooks();
}

void CMastStereo::applyLooks() {
    // Both fader backgrounds are loaded once and kept, because applyLook() swaps them whenever
    // sends on fader is switched. The other sections keep one background for good.
    m_faderBackground = NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_st_bak_fdr.png"));
    m_sendsOnFaderBackground =
        NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_st_bak_fdr_sendsOnFader.png"));
    const struct {
        QFrame* section;
        QString image;
    } backgrounds[] = {{Equalizer, QStringLiteral(":/img/k9rx_st_bak_eq.png")},
                       {Compressor, QStringLiteral(":/img/k9rx_st_bak_dyn_1.png")},
                       {Insert, QStringLiteral(":/img/k9rx_st_bak_1ch_insert.png")},
                       {Pan, QStringLiteral(":/img/k9rx_st_bak_pan.png")}};
    for (const auto& b : backgrounds)
        NSStripFormParts::fillBackground(b.section, QBrush(NS_Utilities::loadPixmap(b.image)));
    // Must follow the loading of the two fader backgrounds. m_look starts at -1, which matches
    // neither look, so this first call is sure to go through.
    applyLook(false);

    // The longest text each small field shows; fonts differ between desktops.
    const QFont font = NSStripFormParts::stripFont();
    for (CLabelDisplay* label : {lblFaderLR, lblFaderR, lblFaderC})
        label->setFont(
            NSStripFormParts::fittedFont(font, QStringLiteral("-138.0dB"), label->size() - QSize(2, 0)));
    for (CLabelDisplay* label : {lblPanLR, lblPanC})
        label->setFont(
            NSStripFormParts::fittedFont(font, QStringLiteral("-138.0dB"), label->size() - QSize(2, 0)));
    for (CHotspotLabel* label : {hotChannelLR, hotChannelC})
        label->setFont(NSStripFormParts::fittedFont(font, QStringLiteral("ST"), label->size() - QSize(4, 2)));
    for (CNameEditor* name : {nameEdNameL, nameEdNameR, nameEdNameC})
        name->setFont(
            NSStripFormParts::fittedFont(font, QStringLiteral("WWWWWWWW"), name->size() - QSize(2, 0)));
}

// Switches the background and the widget places together. It returns early when the look is
// already shown, so a refresh caused by a single send does not repaint the section.
void CMastStereo::applyLook(bool sendsOnFader) {
    const int look = sendsOnFader ? 1 : 0;
    if (look == m_look)
        return;
    m_look = look;
    NSStripFormParts::fillBackground(Fader,
                                     QBrush(sendsOnFader ? m_sendsOnFaderBackground : m_faderBackground));
    // Only widgets of the pair change place; the mono side stays where it is in both looks.
    const NSMastStereo::FaderPlaces& places =
        sendsOnFader ? NSMastStereo::sendsOnFaderPlaces() : NSMastStereo::normalPlaces();
    moveMastWidget(fadMainFaderLR, places.faderLR);
    moveMastWidget(lblFaderLR, places.labelLR);
    moveMastWidget(muteGroupLR, places.muteGroupLR);
    moveMastWidget(recallSafeLR, places.recallSafeLR);
    moveMastWidget(muteSafeLR, places.muteSafeLR);
    moveMastWidget(hotChannelLR, places.hotChannelLR);
}

IMemAPI* CMastStereo::boundMemAPI() const {
    // The channel is tested first, so a fader without a channel gives null whatever its interface
    // pointer holds.
    return fadMainFaderLR->channel >= 0 ? fadMainFaderLR->mMemAPI : nullptr;
}

bool CMastStereo::modifyOverride(int, bool current, uint) {
    return current;
}

void CMastStereo::setLayerNumber(int) {}

void CMastStereo::postInitialize() {
    // Without a bound fader nothing is done and m_linkConnected stays false, so a later call after
    // binding still makes all the connections.
    IMemAPI* api = boundMemAPI();
    if (!api)
        return;
    // Guards the connection and the filters against a second call, which would otherwise open
    // editors twice and run the link slot twice.
    if (!m_linkConnected) {
        m_linkConnected = true;
        // The leading 2 and 1 are Qt's own marks for a signal and a slot in the string form. The
        // slot is looked up by this text at run time, so renaming it in the class alone would not
        // fail to compile.
        api->MAPI_signalSlot("2selChLinkChanged()", this, "1handle_selChLinkChanged()", true);
        const K_GUID editor = mastSelectedChannelEditor();
        // The sections hold both buses: the side of the double-click decides which one opens.
        for (QFrame* section : {Equalizer, Compressor}) {
            section->installEventFilter(new SeparatedOpenEditorEventFilter(
                section, *api, kStereoSelection, kMonoSelection, editor, kMastMainView, int(Qt::NoModifier)));
            section->installEventFilter(
                new SeparatedOpenEditorEventFilter(section, *api, kStereoSelection, kMonoSelection, editor,
                                                   kMastAdditionalView, int(Qt::ControlModifier)));
        }
        for (auto graph : {std::make_pair(eqEqLR, kStereoSelection), std::make_pair(eqEqC, kMonoSelection)}) {
            graph.first->installEventFilter(
                new OpenEditorEventFilter(graph.first, *api, graph.second, editor, kMastMainView,
                                          QEvent::MouseButtonDblClick, int(Qt::NoModifier)));
            graph.first->installEventFilter(
                new OpenEditorEventFilter(graph.first, *api, graph.second, editor, kMastAdditionalView,
                                          QEvent::MouseButtonDblClick, int(Qt::ControlModifier)));
            // The curves only show the equalisers here; they are edited in the selected channel.
            auto* ignore = new IgnoreEventFilter(graph.first);
            // Qt runs the filter installed last first, so these events meet this filter before the
            // two openers. A double-click is an event type of its own and is not listed, so it
            // still reaches them.
            ignore->addIgnoringEventType(QEvent::MouseButtonPress);
            ignore->addIgnoringEventType(QEvent::MouseButtonRelease);
            ignore->addIgnoringEventType(QEvent::MouseMove);
            graph.first->installEventFilter(ignore);
        }
    }
    // Outside the guard on purpose: each call brings CUE up to date, not just the first.
    handle_selChLinkChanged();
    fadMainFaderLR->emit_textualValueChange();
    fadMainFaderC->emit_textualValueChange();
}

void CMastStereo::setupNameEdit() {
    const struct {
        CNameEditor* editor;
        const char* address;
    } names[] = {{nameEdNameL, "FEkNameStereoOutModule/kNameShort1"},
                 {nameEdNameR, "FDkNameStereoOutModule/kNameShort1"},
                 {nameEdNameC, "F8kNameStereoOutModule/kNameShort1"}};
    // Left and right keep separate names although the pair shares its ON button, hence three
    // editors with three addresses.
    for (const auto& n : names) {
        n.editor->setTrancateMode(CNameEditor::TruncateBoth);
        TNameObserver::CreateAndConnect(n.editor, QString::fromLatin1(n.address), true, kMastNameWords,
                                        false);
        n.editor->installEventFilter(new NameEditorEventFilter(this));
    }
}

void CMastStereo::handle_selChLinkChanged() {
    // An unbound strip or an interface without the extension counts as not linked, so both CUE
    // buttons are hidden then.
    IMemAPI* api = boundMemAPI();
    IMemAPIxtnd* extended = api ? api->MAPI_xtndInterface(nullptr) : nullptr;
    const bool linked = extended && extended->MAPI_isSelChLink(nullptr);
    onofCueLR->setVisible(linked);
    onofCueC->setVisible(linked);
}

// Refreshes the whole fader section. Notifications that come before binding end at the null test
// and are not counted in m_refreshes.
void CMastStereo::updateWidgets() {
    IMemAPI* api = boundMemAPI();
    if (!api)
        return;
    ++m_refreshes;
    // Only matrix sends reach these buses; a matrix the console does not have leaves the normal look.
    const NSStripSends::Target target = NSStripSends::readTarget(*api);
    const bool mode = target.active && target.matrix;
    applyLook(mode);
    // The right channel is handled in the normal look too, although its fader is hidden there: its
    // pass is the one that styles and binds the pair's ON button.
    for (int t : {kLeft, kRight, kMono})
        updateWidgets(t, mode);
    // In the normal look the left fader stands for the pair; with sends on fader the right channel
    // has a send level of its own and needs its own fader and label.
    fadMainFaderR->setVisible(mode);
    lblFaderR->setVisible(mode);
}

void CMastStereo::updateWidgets(int t, bool mode) {
    IMemAPI* api = boundMemAPI();
    // The range test also protects the arrays indexed with t below.
    if (!api || t < kLeft || t > kMono)
        return;
    int matrix = -1;
    if (mode) {
        // Read here because mode alone does not say which matrix is meant. A number outside 0 to
        // kMatrixSends - 1 turns mode off, so this channel falls back to its normal images and
        // addresses.
        matrix = api->MAPI_getIndParam(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEncMatrix,
                                       0, false, nullptr);
        mode = matrix >= 0 && matrix < NSMastStereo::kMatrixSends;
    }
    CFader* fader = t == kLeft ? fadMainFaderLR : t == kRight ? fadMainFaderR : fadMainFaderC;
    CCompositeAux* column = t == kLeft ? CompositeAuxL : t == kRight ? CompositeAuxR : CompositeAuxC;
    // The pair shares one ON button, which ends on the right channel: binding it to the left one
    // first would only be undone.
    COnOffButton* button = t == kMono ? onofOnC : t == kRight ? onofOnLR : nullptr;
    const MastChannelLook look = mastLookOf(*api, t, mode, matrix);

    // The remembered paths start empty, so the first pass loads an image. Later passes skip both
    // loading and repainting while the path is the same.
    if (m_thumbImage[t] != look.thumb) {
        m_thumbImage[t] = look.thumb;
        fader->setThumbImage(NS_Utilities::loadPixmap(look.thumb));
        fader->update();
    }
    // Marks the matrix being worked in the send column; -1 clears the mark in the normal look.
    const int selected = mode ? matrix : -1;
    if (column->selectedIndex() != selected)
        column->setSelectedIndex(selected);
    if (button) {
        // Slot 0 belongs to the pair's button and slot 1 to the mono one; the left channel never
        // gets here, as its button is null.
        QString& shown = m_buttonImage[t == kMono ? 1 : 0];
        if (shown != look.button) {
            shown = look.button;
            button->setCombinedImage(NS_Utilities::loadPixmap(look.button));
            button->reloadImage(true);
            button->update();
        }
    }
    // Rebinding only when an address moves keeps a change of an unrelated send cheap.
    if (fader->namedAddress() != look.faderAddress || fader->channel != t) {
        fader->setNamedAddress(look.faderAddress);
        api->MAPI_assignServer(fader, short(t));
    }
    if (button && (button->namedAddress() != look.buttonAddress || button->channel != t)) {
        button->setNamedAddress(look.buttonAddress);
        api->MAPI_assignServer(button, short(t));
    }
}
