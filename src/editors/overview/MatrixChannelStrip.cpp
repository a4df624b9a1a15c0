/*
 * Drives the strip of one matrix in two stages. The constructor lists the layers and prepares
 * fonts, the name field and the on/off notifier; postInitialize does what needs the memory
 * interface, which the strip takes from its fader's binding. The layer number must therefore be
 * set and the fader bound before postInitialize runs. A choice in the send pop-up only goes out as
 * a signal, and the send column changes when setSendState is called in return, with its source
 * looked up in a fixed table.
 */
#include "MatrixChannelStrip.h"

#include "BusStripParts.h"
#include "CCompositeAux.h"
#include "CEqCurve.h"
#include "CFader.h"
#include "CHotspotLabel.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "CSimpleNotifier.h"
#include "IMemAPI.h"
#include "NameEditorEventFilter.h"
#include "PixmapUtilities.h"
#include "TNameObserver.h"

#include <QFrame>

#include <algorithm>

namespace NSMatrixStrip {

// The three input blocks and the stereo inputs share one address and differ in where they start:
// state 2 has 16 children from 17, so it covers 17 to 32, and state 4 has 8 from 49, so it covers
// 49 to 56. The table is static, so the returned reference stays valid.
const SendSource& sendSource(int state) {
    static const SendSource sources[kSendStates] = {
        {0, 16, 1, "%1kMixToMatrix/@kMatrix1Level", "bak_ch1_send_mix"},
        {1, 16, 1, "%1kInputToMatrix/@kMatrix1Level", "bak_ch1_send_ch1_16"},
        {2, 16, 17, "%1kInputToMatrix/@kMatrix1Level", "bak_ch1_send_ch17_32"},
        {3, 16, 33, "%1kInputToMatrix/@kMatrix1Level", "bak_ch1_send_ch33_48"},
        {4, 8, 49, "%1kInputToMatrix/@kMatrix1Level", "bak_ch1_send_stin"},
    };
    return sources[std::clamp(state, 0, kSendStates - 1)];
}

} // namespace NSMatrixStrip

namespace {

// The entry of "CH33-48" in the send-state pop-up.
constexpr int kCh33To48Entry = 3;

} // namespace

MatrixChannelStrip::MatrixChannelStrip(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
    setupUi(this);
    if (name)
        setObjectName(QString::fromLatin1(name));
    init();
}

void MatrixChannelStrip::init() {
    setAttribute(Qt::WA_StaticContents);
    // One widget, CompositeAux, stands behind the first four layers, a block of four sends each,
    // so code that walks the layers must expect to meet the same widget again.
    m_layers.appendUILayer(CompositeAux, true, "Send 1-4");
    m_layers.appendUILayer(CompositeAux, true, "Send 5-8");
    m_layers.appendUILayer(CompositeAux, true, "Send 9-12");
    m_layers.appendUILayer(CompositeAux, true, "Send 13-16");
    m_layers.appendUILayer(Stereo, true, "Send Stereo");
    m_layers.appendUILayer(EQ, true, "EQ");
    m_layers.appendUILayer(Comp, true, "Dynamics 1");
    m_layers.appendUILayer(Insert, true, "Insert");
    m_layers.appendUILayer(MatrixFader, false, nullptr);

    // This is a virtual call made during construction, so C++ runs this class's version here even
    // if a subclass overrides it.
    setupNameEdit();
    m_layerNumber = 0;
    eqCurve->setMustCatchHandle(true);
    NSBusStrip::fitFont(chIndex_Display, QStringLiteral("8"));
    NSBusStrip::fitFont(labSend, QStringLiteral("-138.0dB"));
    NSBusStrip::fitFont(faderDisplay, QStringLiteral("-138.0dB"));
    NSBusStrip::fitFont(nameEdName, QStringLiteral("WWWWWWWW"));
    NSBusStrip::addChannelOpeners(chIndex_Display, fader, NSMatrixStrip::kSelectedChannelBase);

    // The notifier has the strip as parent and goes with it. Its reported value picks the fader
    // cap.
    auto* on = new CSimpleNotifier(this);
    on->setNamedAddress(QStringLiteral("FEkMatrixOn/kChannelOn"));
    connect(on, &CSimpleNotifier::valueChanged, this, &MatrixChannelStrip::updateFaderThumb);
}

void MatrixChannelStrip::setupNameEdit() {
    nameEdName->setTrancateMode(CNameEditor::TruncateBoth);
    TNameObserver::CreateAndConnect(nameEdName, QStringLiteral("FEkNameMatrixModule/kNameShort1"), true,
                                    NSBusStrip::kNameWords, false);
    nameEdName->installEventFilter(new NameEditorEventFilter(this));
}

void MatrixChannelStrip::setLayerNumber(int n) {
    m_layerNumber = n;
    chIndex_Display->setText(QString::number(n));
}

bool MatrixChannelStrip::modifyOverride(int, bool current, uint) {
    return current;
}

void MatrixChannelStrip::createChScreen() {
    sendStatePopup->removeMenuRange(kCh33To48Entry, kCh33To48Entry);
}

// Does nothing while the fader is unbound. Connections and double-click openers are made in the
// first bound call only, as repeating them would stack them; the two refreshes at the end run on
// each bound call.
void MatrixChannelStrip::postInitialize() {
    IMemAPI* memAPI = NSBusStrip::boundMemAPI(fader);
    if (!memAPI)
        return;
    if (!m_initialized) {
        m_initialized = true;
        // The leading 2 and 1 are the codes that Qt's SIGNAL and SLOT macros put before a
        // signature; the names are matched at run time, so a renamed slot needs this string
        // changed too.
        memAPI->MAPI_signalSlot("2selChLinkChanged()", this, "1handle_selChLinkChanged()", true);
        // Layer numbers count from 1, so strip 1 opens kSelectedChannelBase itself and strip 8
        // opens the base plus 7.
        NSBusStrip::addSectionOpeners(*memAPI, NSMatrixStrip::kSelectedChannelBase - 1 + m_layerNumber,
                                      {EQ, eqCurve, Comp});
        NSBusStrip::makeDisplayOnly(eqCurve);
    }
    handle_selChLinkChanged();
    fader->emit_textualValueChange();
}

void MatrixChannelStrip::handle_SelectedChannel() {}

// The strip leaves its own column alone here: the window answers the signal by calling
// setSendState on all its strips, this one included.
void MatrixChannelStrip::handle_sendStateSelectionChanged(int state) {
    emit sendStateChanged(state);
}

// Without a bound fader the column and the pop-up still take the new state; only the assignment
// through the memory interface is left out.
void MatrixChannelStrip::setSendState(int state) {
    if (!CompositeAux)
        return;
    const NSMatrixStrip::SendSource& source = NSMatrixStrip::sendSource(state);
    m_sendState = source.state;
    CompositeAux->setNumChildren(source.children);
    CompositeAux->setChildIndexStart(source.firstChild);
    // The column renames its sends only for a new address; the block of channels moves under the
    // same one.
    CompositeAux->setNamedAddress(QString());
    CompositeAux->setNamedAddress(QString::fromLatin1(source.address));
    CompositeAux->setPixmap(NS_Utilities::loadPixmap(NSMatrixStrip::imagePath(source.background)));
    // Matrices count from 0 in the memory interface, so strip 3 is assigned to channel 2. A strip
    // whose layer number is still 0 would give -1 and is skipped.
    if (IMemAPI* memAPI = NSBusStrip::boundMemAPI(fader); memAPI && m_layerNumber >= 1)
        memAPI->MAPI_assignServer(CompositeAux, short(m_layerNumber - 1));
    // Every strip's pop-up shows the window's choice, so choosing it again anywhere is a change.
    sendStatePopup->setCurrentImage(source.state);
    sendStatePopup->setSelectText(source.state, true);
}

void MatrixChannelStrip::handle_selChLinkChanged() {
    NSBusStrip::showWithSelectionLink(NSBusStrip::boundMemAPI(fader), cueButton);
}

// Zero gives the grey cap, any other value the normal one.
void MatrixChannelStrip::updateFaderThumb(int value) {
    fader->setThumbImage(NS_Utilities::loadPixmap(
        value ? NSMatrixStrip::imagePath("fdr_knob") : QStringLiteral(":/img/k9rx_sends_fdr_knob_gray.png")));
    fader->updateErasePixmap();
    fader->update();
}
