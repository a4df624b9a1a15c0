/*
 * Runs the strip of one stereo input, whose left and right sides have their own head amp, source,
 * name and gate meter but share one fader and ON button. The constructor loads images, registers
 * layers and connects notifiers; setLayerNumber() and the window's binding come from outside, and
 * postInitialize() then connects the selected channel. Later changes arrive as slots that re-read
 * the memory interface: head amp presence, LCR mode, the type of Dynamics 1 and the send view.
 * Slots that need a binding leave early or skip that step while there is none.
 */
#include "CStin1_4.h"

#include "StripWidgetKit.h"

#include "AddOnClassId.h"
#include "BusStripParts.h"
#include "CCompositeAux.h"
#include "CEqCurve.h"
#include "CFader.h"
#include "CHADial.h"
#include "CHotspotLabel.h"
#include "CLabelDisplay.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "CSimpleNotifier.h"
#include "CTextSlider.h"
#include "CThresholdMeter.h"
#include "IMemAPI.h"
#include "InputStripParts.h"
#include "KGuidConversion.h"
#include "MemIds.h"
#include "NameEditorEventFilter.h"
#include "PixmapUtilities.h"
#include "StateDisplayWidget.h"
#include "StripTextFit.h"
#include "TNameObserver.h"
#include "Ui_CLayerChannel.h"

#include <QFrame>

// Named, not anonymous: the other strips are compiled beside this one.
namespace NSStinStrip {

constexpr int kNameParameters = 2; // eight characters
constexpr int kGateTable = 0;
constexpr int kCompTable = 6;
constexpr int kLastCompressingType = 3; // DUCKING, COMPRESSOR, EXPANDER follow GATE
constexpr int kTextPoints = 8;

const QColor kOutline(31, 32, 42);
const QColor kSourceBack(151, 151, 151);

} // namespace NSStinStrip

CStin1_4::CStin1_4(QWidget* parent, const char* name, Qt::WindowFlags flags) : QWidget(parent, flags) {
    setupUi(this);
    if (name)
        setObjectName(QString::fromLatin1(name));
    init();
}

void CStin1_4::init() {
    setAttribute(Qt::WA_StaticContents);
    // The order is fixed by the index changeEnabledStatus4gain() computes: 0 for no head amp, 1
    // for left only, 2 for right only, 3 for both.
    const char* const headAmps[kHeadAmpLooks] = {
        ":/img/k9rx_st_in_bak_1ch_hagain_disabled.png", ":/img/k9rx_st_in_bak_1ch_hagain_l.png",
        ":/img/k9rx_st_in_bak_1ch_hagain_r.png", ":/img/k9rx_st_in_bak_1ch_hagain.png"};
    for (int i = 0; i < kHeadAmpLooks; ++i)
        m_headAmpImages[std::size_t(i)] = NS_Utilities::loadPixmap(QString::fromLatin1(headAmps[i]));

    NSInputStrip::appendLayers(m_layers, {Source, HA_Gain, High_Pass_Filter, Insert, Equalizer, Gate,
                                          Compressor, CompositeAux, Pan, "Balance", Fader});

    setupNameEdit();
    fitTexts();
    eqEqualiser->setMustCatchHandle(true);

    // The slot is passed as text, so both handlers must keep an int parameter and be declared as
    // slots to be found at run time.
    auto notify = [this](const QString& address, const char* slot) {
        auto* notifier = new CSimpleNotifier(this);
        notifier->setNamedAddress(address);
        connect(notifier, SIGNAL(valueChanged(int)), this, slot);
    };
    notify(QStringLiteral("FCkInputStMonoLCR/kStMonoLCR"), SLOT(handle_LCRmode(int)));
    notify(QStringLiteral("FCkInputDynamics1/kDynaType"), SLOT(handle_Dynamics1(int)));
    // Both knobs share one slot that ignores its argument and checks both sides again, so it does
    // not matter which of them reported the change.
    connect(dialHaGainL, &CHADial::changePatchIn, this, &CStin1_4::changeEnabledStatus4gain);
    connect(dialHaGainR, &CHADial::changePatchIn, this, &CStin1_4::changeEnabledStatus4gain);

    NSBusStrip::addChannelOpeners(hotChan, fadFader, 0);

    NSInputStrip::followSendsLook(this, "FC");

    // Has to come after the head amp images are loaded, because it shows one of them.
    applySectionLooks();
}

void CStin1_4::fitTexts() {
    // The longest text each small field shows; the patch names keep a space clear of their neighbours.
    // A stereo input can come from any input port: the rack ports ("RACK8R(B)") are the widest.
    const struct {
        QWidget* field;
        const char* longest;
    } fields[] = {{popSourceL, " RACK8R(B) "}, {popSourceR, " RACK8R(B) "}, {labHaGainL, "+66dB"},
                  {labHaGainR, "+66dB"},       {labHpf, "20.0kHz"},         {labPan, "Centre"},
                  {labVol, "-138.0dB"},        {edNameL, "WWWWWWWW"},       {edNameR, "WWWWWWWW"}};
    for (const auto& f : fields)
        NSStripTextFit::fitField(f.field, QString::fromLatin1(f.longest),
                                 QStringLiteral("Dewarden Dot Font 1"), NSStinStrip::kTextPoints);
}

void CStin1_4::applySectionLooks() {
    using NSStripWidgetKit::setBackground;
    setBackground(frmMainOutline, NSStinStrip::kOutline);
    setBackground(Source, NSStinStrip::kSourceBack);
    // The strip starts with the last look, the one for both head amps, and keeps it until a knob
    // is bound.
    showHeadAmp(kHeadAmpLooks - 1);
    const struct {
        QFrame* section;
        const char* image;
    } backgrounds[] = {{High_Pass_Filter, ":/img/k9rx_st_in_bak_1ch_hpf.png"},
                       {Insert, ":/img/k9rx_st_in_bak_1ch_insert.png"},
                       {Equalizer, ":/img/k9rx_st_in_bak_1ch_eq.png"},
                       {Gate, ":/img/k9rx_st_in_bak_1ch_dyn_1.png"},
                       {Compressor, ":/img/k9rx_st_in_bak_1ch_dyn_2.png"},
                       {Pan, ":/img/k9rx_st_in_bak_1ch_pan.png"},
                       {Fader, ":/img/k9rx_st_in_bak_1ch_fdr.png"}};
    for (const auto& b : backgrounds)
        setBackground(b.section, QBrush(NS_Utilities::loadPixmap(QString::fromLatin1(b.image))));
}

// look is used directly as an index, so it must lie between 0 and kHeadAmpLooks - 1.
void CStin1_4::showHeadAmp(int look) {
    m_headAmpLook = look;
    NSStripWidgetKit::setBackground(HA_Gain, QBrush(m_headAmpImages[std::size_t(look)]));
}

IMemAPI* CStin1_4::boundMemAPI(const TMemProxy* proxy) {
    return NSBusStrip::boundMemAPI(proxy);
}

void CStin1_4::setLayerNumber(int n) {
    // Counts from 1. handle_Dynamics1() derives the meters' channel from it, so it is more than
    // the text of the label.
    m_number = n;
    hotChan->setText(QString::number(n));
}

bool CStin1_4::modifyOverride(int, bool current, uint) {
    return current;
}

void CStin1_4::postInitialize() {
    // Comes before the fader test because the head amp part depends on the knobs' bindings, not
    // the fader's. The argument has no effect, as the slot reads the state itself.
    changeEnabledStatus4gain(dialHaGainL->isVisible());
    IMemAPI* memAPI = boundMemAPI(fadFader);
    if (!memAPI)
        return;
    // The connections are made once; the CUE state and the fader's text after them are renewed on
    // each call.
    if (!m_linkConnected) {
        m_linkConnected = true;
        // The curve only shows the equaliser here; a double-click still opens the editor.
        NSInputStrip::connectSelectedChannel(this, *memAPI, fadFader->channel,
                                             {Equalizer, eqEqualiser, Gate, Compressor}, eqEqualiser);
    }
    handle_selChLinkChanged();
    fadFader->emit_textualValueChange();
}

void CStin1_4::setupNameEdit() {
    edNameL->setTrancateMode(CNameEditor::TruncateBoth);
    edNameR->setTrancateMode(CNameEditor::TruncateBoth);
    TNameObserver::CreateAndConnect(edNameL, QStringLiteral("FCkNameInputChannel/kNameShort1"), true,
                                    NSStinStrip::kNameParameters, false);
    TNameObserver::CreateAndConnect(edNameR, QStringLiteral("FBkNameInputChannel/kNameShort1"), true,
                                    NSStinStrip::kNameParameters, false);
    edNameL->installEventFilter(new NameEditorEventFilter(this));
    edNameR->installEventFilter(new NameEditorEventFilter(this));
}

void CStin1_4::changeEnabledStatus4gain(bool) {
    // A knob that is not bound counts as not connected, so with only one knob bound the other side
    // is hidden.
    const auto connected = [](const CHADial* knob) {
        IMemAPI* memAPI = boundMemAPI(knob);
        return memAPI && memAPI->MAPI_getIndParam(elem::kBackupInputHA, param::kBackupInputHA::kHAConnected,
                                                  knob->channel, false, nullptr) != 0;
    };
    // Before binding the strip keeps the look it was built with.
    if (!boundMemAPI(dialHaGainL) && !boundMemAPI(dialHaGainR))
        return;
    const bool left = connected(dialHaGainL);
    const bool right = connected(dialHaGainR);
    // Left connected and right not gives 2 * 0 + 1 = 1, the left-only image; both connected give
    // 3.
    showHeadAmp(2 * int(right) + int(left));
    // The casts give the list a single element type, which the loop needs because the three
    // widgets are of different classes.
    for (QWidget* w : {static_cast<QWidget*>(onof48vL), static_cast<QWidget*>(dialHaGainL),
                       static_cast<QWidget*>(labHaGainL)})
        w->setVisible(left);
    for (QWidget* w : {static_cast<QWidget*>(onof48vR), static_cast<QWidget*>(dialHaGainR),
                       static_cast<QWidget*>(labHaGainR)})
        w->setVisible(right);
}

void CStin1_4::handle_clickSendStateDisp(int) {
    emit sendStateDispClicked();
}

void CStin1_4::setSendState(int state) {
    if (!CompositeAux)
        return;
    // Any non-zero state becomes 1, so the display and the comparisons with 0 see just two values.
    m_sendState = state ? 1 : 0;
    NSInputStrip::showSends(
        CompositeAux, m_sendState != 0, QStringLiteral(":/img/k9rx_st_in_bak_1ch_send_mix.png"),
        QStringLiteral(":/img/k9rx_st_in_bak_1ch_send_matrix.png"), boundMemAPI(fadFader), fadFader->channel);
    if (sendStateDisp)
        sendStateDisp->setValue(m_sendState);
    // Comes last because it passes on m_sendState, which tells the shared look code whether the
    // column shows matrix sends.
    updateOnOffButtonPixmap();
}

void CStin1_4::handle_LCRmode(int val) {
    // One button replaces two: with LCR on, the stereo and mono buttons give way to the LCR
    // button, and with 0 they return.
    onofLCR->setVisible(val != 0);
    onofStereo->setVisible(val == 0);
    onofMono->setVisible(val == 0);
}

void CStin1_4::handle_Dynamics1(int v) {
    if (!threshGateL || !threshGateR)
        return;
    // Taken before the loop disconnects the meters, because the same interface is needed to bind
    // them again.
    IMemAPI* memAPI = threshGateL->mMemAPI;
    for (CThresholdMeter* meter : {threshGateL, threshGateR}) {
        meter->disconnectMemAPI();
        // Type 0 gets the gate image and table, types 1 to 3 the compressor ones. Image, frame
        // count and table change together, since the frames have to match the picture. Another
        // type keeps the present look, but the meters are still bound again below.
        if (v == 0) {
            meter->setCombinedImage(
                NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_st_in_lmt_gate.png")));
            meter->setnSubImages(NSLayerChannel::kGateMeterFrames);
            meter->setMeterThresholdTableId(NSStinStrip::kGateTable);
        } else if (v >= 1 && v <= NSStinStrip::kLastCompressingType) {
            meter->setCombinedImage(
                NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_st_in_lmt_comp.png")));
            meter->setnSubImages(NSLayerChannel::kCompMeterFrames);
            meter->setMeterThresholdTableId(NSStinStrip::kCompTable);
        }
    }
    // The strip channel of the window's binding: the meters' "FC" and "FB" give back left and right.
    const int stripChannel = 2 * (m_number - 1);
    if (memAPI && stripChannel >= 0) {
        memAPI->MAPI_assignServer(threshGateL, short(stripChannel));
        memAPI->MAPI_assignServer(threshGateR, short(stripChannel));
    }
    threshGateL->update();
    threshGateR->update();
}

void CStin1_4::handle_selChLinkChanged() {
    NSBusStrip::showWithSelectionLink(boundMemAPI(fadFader), onofCue);
}

// Brings the ON button, fader and send column in line with the present target. The target is read
// first, since the look depends on it as well as on the channel's ON state.
void CStin1_4::updateOnOffButtonPixmap() {
    IMemAPI* memAPI = boundMemAPI(fadFader);
    if (!memAPI)
        return;
    const int channel = fadFader->channel;
    const NSStripSends::Target target = NSStripSends::readTarget(*memAPI);
    const bool on = memAPI->MAPI_getIndParam(elem::kInputOn, param::kInputOn::kChannelOn, short(channel),
                                             false, nullptr) != 0;
    const NSStripSends::Look look = NSStripSends::inputLook(*memAPI, target, channel, on);
    // m_shown is handed over with the controls and lives in the strip, so it carries over from one
    // refresh to the next.
    NSStripSends::StripControls controls;
    controls.on = onofOn;
    controls.fader = fadFader;
    controls.column = CompositeAux;
    controls.columnShowsMatrix = m_sendState != 0;
    NSStripSends::applyLook(*memAPI, channel, target, look, controls, m_shown);
}
