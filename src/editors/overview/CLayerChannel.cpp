/*
 * Runs one input channel strip: its looks, its notifiers and the state that depends on memory. The
 * constructor builds the form and calls init, which needs no memory interface and so shows a
 * default state. Once the widgets are bound, postInitialize reads the real state and connects the
 * selected-channel link. The fader serves as the reference for the strip's binding: most of the
 * later updates take their interface and channel from it and do little or nothing while it is
 * unbound. The send state set through setSendState is shared with updateOnOffButtonPixmap, which
 * uses it to tell what the send column shows.
 */
#include "CLayerChannel.h"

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
#include "FittedFont.h"
#include "IMemAPI.h"
#include "InputStripParts.h"
#include "KGuidConversion.h"
#include "MemIds.h"
#include "NameEditorEventFilter.h"
#include "PixmapUtilities.h"
#include "StateDisplayWidget.h"
#include "StripSendsOnFader.h"
#include "TNameObserver.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>

namespace {

using namespace NSLayerChannel;

constexpr int kNameWords = 2; // eight characters
constexpr int kGateMeterTable = 0;
constexpr int kCompMeterTable = 6;
constexpr int kMinimumPixels = 7;

const QColor kOutlineColour(31, 32, 42);
const QColor kPatchBackground(151, 151, 151);
const QColor kPatchTextColour(102, 102, 102);

} // namespace

CLayerChannel::CLayerChannel(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
    // Has to come first, because init works on the widgets that setupUi creates. The caller's name
    // is set afterwards, so it replaces any name given by the form.
    setupUi(this);
    if (name)
        setObjectName(QString::fromLatin1(name));
    init();
}

void CLayerChannel::init() {
    // Both images are loaded once and kept, since changeEnabledStatus4gain switches between them;
    // they must be ready before the call at the end of init.
    m_haImage = NS_Utilities::loadPixmap(imagePath("bak_1ch_hagain"));
    m_haDisabledImage = NS_Utilities::loadPixmap(imagePath("bak_1ch_hagain_disabled"));
    setAttribute(Qt::WA_StaticContents);

    NSInputStrip::appendLayers(m_layers, {Patch_Input, HA_Gain, High_Pass_Filter, Insert, Equalizer, Gate,
                                          Compressor, CompositeAux, Pan, "Pan", Fader});

    setupNameEdit();
    connect(patchinput_popup, &CPopup::dynamicListCreated, this, &CLayerChannel::handle_dynamicListCreated);
    QFont font(stripFontFamily());
    font.setPointSize(kFontPoints);
    patchinput_popup->setFont(font);
    hotChannel->setFont(font);
    labelSliderValue->setFont(font);
    // Has to follow the setFont calls above, which would otherwise undo the fitted fonts of the
    // patch popup and the slider value.
    fitTexts();
    connect(dialHaGain, &CHADial::changePatchIn, this, &CLayerChannel::changeEnabledStatus4gain);
    cEqCurve1->setMustCatchHandle(true);

    // Creates a notifier owned by the strip, so it lives as long as the strip does. The slot is
    // passed as text, so Qt matches it at run time: a renamed slot still compiles but is no longer
    // called.
    auto notify = [this](const QString& address, const char* slot) {
        auto* notifier = new CSimpleNotifier(this);
        notifier->setNamedAddress(address);
        connect(notifier, SIGNAL(valueChanged(int)), this, slot);
    };
    notify(QStringLiteral("FEkInputStMonoLCR/kStMonoLCR"), SLOT(handle_LCRmode(int)));
    notify(QStringLiteral("FEkInputDynamics1/kDynaType"), SLOT(handle_Dyna1(int)));
    NSInputStrip::followSendsLook(this, "FE");

    NSBusStrip::addChannelOpeners(hotChannel, fadFader, 0);

    applySectionLooks();
    // Shows the gain section as connected until postInitialize can read the actual state.
    changeEnabledStatus4gain(true);
}

void CLayerChannel::fitTexts() {
    // The longest text each small field shows; fonts differ between desktops. The patch source
    // can be any input port: slot and rack sources ("SLOT3-16", "RACK8R(B)") are the widest.
    const struct {
        QWidget* field;
        const char* longest;
    } fields[] = {{patchinput_popup, "RACK8R(B)"}, {lblHaGain, "+66dB"},
                  {txstSlideDelay_2, "20.0kHz"},   {lblPan, "Center"},
                  {labelSliderValue, "-138.0dB"},  {nameEdName, "WWWWWWWW"}};
    for (const auto& f : fields) {
        QFont font = f.field->font();
        font.setFamily(stripFontFamily());
        font.setPointSize(kFontPoints);
        // A whole line, not only the ink, must fit: the labels centre their line in a small box.
        const QString text = QString::fromLatin1(f.longest);
        QFont fitted = FittedFont::fit(font, text, f.field->size() - QSize(4, 0));
        // Steps down until the line fits. Starting at 10 pixels with nothing fitting, it tests 10,
        // 9 and 8, then sets 7 and stops without testing that size; a font already at 7 is left
        // alone.
        for (int pixels = QFontInfo(fitted).pixelSize(); pixels > kMinimumPixels; --pixels) {
            const QFontMetrics metrics(fitted);
            if (metrics.height() <= f.field->height() &&
                metrics.horizontalAdvance(text) <= f.field->width() - 4)
                break;
            fitted.setPixelSize(pixels - 1);
        }
        // The cast matters because QWidget::setFont is not virtual: a call through QWidget would
        // bypass a setFont of the label's own class.
        if (auto* label = qobject_cast<CLabelDisplay*>(f.field))
            label->setFont(fitted);
        else
            f.field->setFont(fitted);
    }
}

// HA_Gain and CompositeAux are left out of the table because their backgrounds change at run time,
// in changeEnabledStatus4gain and setSendState.
void CLayerChannel::applySectionLooks() {
    NSStripWidgetKit::setBackground(frmMainOutline, kOutlineColour);
    {
        QPalette palette = Patch_Input->palette();
        palette.setColor(QPalette::Window, kPatchBackground);
        palette.setColor(QPalette::WindowText, kPatchTextColour);
        Patch_Input->setPalette(palette);
        Patch_Input->setAutoFillBackground(true);
    }
    const struct {
        QFrame* section;
        const char* image;
    } backgrounds[] = {{High_Pass_Filter, "bak_1ch_hpf"},
                       {Insert, "bak_1ch_insert"},
                       {Equalizer, "bak_1ch_eq"},
                       {Gate, "bak_1ch_dyn_1"},
                       {Compressor, "bak_1ch_dyn_2"},
                       {Pan, "bak_1ch_pan"},
                       {Fader, "bak_1ch_fdr"}};
    for (const auto& b : backgrounds)
        NSStripWidgetKit::setBackground(b.section, QBrush(NS_Utilities::loadPixmap(imagePath(b.image))));
}

IMemAPI* CLayerChannel::boundMemAPI(const TMemProxy* proxy) const {
    return NSBusStrip::boundMemAPI(proxy);
}

void CLayerChannel::setLayerNumber(int n) {
    hotChannel->setText(QString::number(n));
}

// Keeps the current state whatever the other two arguments are.
bool CLayerChannel::modifyOverride(int, bool current, uint) {
    return current;
}

// May be called again: the link is connected once, while the gain section, CUE button and fader
// text are refreshed on each call that finds them bound. The gain dial has a binding of its own
// and is handled before the fader is checked, so it is updated even when the fader is unbound.
void CLayerChannel::postInitialize(int) {
    IMemAPI* memAPI = boundMemAPI(fadFader);
    if (IMemAPI* haMemAPI = boundMemAPI(dialHaGain))
        changeEnabledStatus4gain(haMemAPI->MAPI_getIndParam(elem::kBackupInputHA,
                                                            param::kBackupInputHA::kHAConnected,
                                                            dialHaGain->channel, false, nullptr) != 0);
    if (!memAPI)
        return;
    // The flag is set only once the fader is bound, so a call that comes too early does not use up
    // the single connection. Connecting again on later calls would add duplicate handlers.
    if (!m_linkConnected) {
        m_linkConnected = true;
        // The curve only shows the equaliser here; it is edited in the selected-channel editor.
        NSInputStrip::connectSelectedChannel(this, *memAPI, fadFader->channel,
                                             {Equalizer, cEqCurve1, Gate, Compressor}, cEqCurve1);
    }
    // Sets the CUE button from the present link state, without waiting for the link to change.
    handle_selChLinkChanged();
    fadFader->emit_textualValueChange();
}

// Without a connected head amplifier the 48V switch, the gain dial and its label are hidden, and
// the section shows its disabled picture instead.
void CLayerChannel::changeEnabledStatus4gain(bool bShow) {
    NSStripWidgetKit::setBackground(HA_Gain, QBrush(bShow ? m_haImage : m_haDisabledImage));
    onof48v->setVisible(bShow);
    dialHaGain->setVisible(bShow);
    lblHaGain->setVisible(bShow);
}

void CLayerChannel::setupNameEdit() {
    nameEdName->setTrancateMode(CNameEditor::TruncateBoth);
    TNameObserver::CreateAndConnect(nameEdName, QStringLiteral("FEkNameInputChannel/kNameShort1"), true,
                                    kNameWords, false);
    nameEdName->installEventFilter(new NameEditorEventFilter(this));
}

void CLayerChannel::handle_dynamicListCreated(CPopup*) {}

void CLayerChannel::handle_clickSendStateDisp(int) {
    emit sendStateDispClicked();
}

// Any non-zero state counts as 1, so 5 is stored as 1 and selects the matrix sends, while 0
// selects the mix sends. The member is stored before the calls below because
// updateOnOffButtonPixmap reads it.
void CLayerChannel::setSendState(int state) {
    if (!CompositeAux)
        return;
    m_sendState = state ? 1 : 0;
    NSInputStrip::showSends(CompositeAux, m_sendState != 0, imagePath("bak_1ch_send_mix"),
                            imagePath("bak_1ch_send_matrix"), boundMemAPI(fadFader), fadFader->channel);
    // The state display is optional, unlike the send column, without which nothing is done at all.
    if (sendStateDisp)
        sendStateDisp->setValue(m_sendState);
    updateOnOffButtonPixmap();
}

// The LCR button and the stereo and mono pair take turns: 0 shows the pair, and any other value
// shows LCR alone.
void CLayerChannel::handle_LCRmode(int val) {
    onofLCR->setVisible(val != 0);
    onofStereo->setVisible(val == 0);
    onofMono->setVisible(val == 0);
}

void CLayerChannel::handle_Dyna1(int v) {
    if (!gate_meter)
        return;
    // The binding is noted before the meter is disconnected, because it is needed below to bind
    // the meter again to the same channel.
    IMemAPI* memAPI = gate_meter->mMemAPI;
    const int channel = gate_meter->channel;
    gate_meter->disconnectMemAPI();
    // Type 0 gives the gate picture and types 1 to 3 the compressor picture, each with its own
    // frame count and threshold table, which have to change together. Any other value, such as 4,
    // keeps the present look.
    if (v == 0) {
        gate_meter->setCombinedImage(NS_Utilities::loadPixmap(imagePath("lmt_gate")));
        gate_meter->setnSubImages(kGateMeterFrames);
        gate_meter->setMeterThresholdTableId(kGateMeterTable);
    } else if (v >= 1 && v <= 3) {
        gate_meter->setCombinedImage(NS_Utilities::loadPixmap(imagePath("lmt_comp")));
        gate_meter->setnSubImages(kCompMeterFrames);
        gate_meter->setMeterThresholdTableId(kCompMeterTable);
    }
    // A meter that was not bound before stays unbound. Otherwise it is bound again for every type,
    // including those that left the look unchanged.
    if (memAPI && channel >= 0)
        memAPI->MAPI_assignServer(gate_meter, channel);
    gate_meter->update();
}

// Works out the look of the ON button, fader and send column together from the sends target and
// the channel's on state. Both are read from memory at each call, so a caller needs to pass
// nothing; an unbound strip is left as it is.
void CLayerChannel::updateOnOffButtonPixmap() {
    IMemAPI* memAPI = boundMemAPI(fadFader);
    if (!memAPI)
        return;
    const int channel = fadFader->channel;
    const NSStripSends::Target target = NSStripSends::readTarget(*memAPI);
    const bool on =
        memAPI->MAPI_getIndParam(elem::kInputOn, param::kInputOn::kChannelOn, channel, false, nullptr) != 0;
    const NSStripSends::Look look = NSStripSends::inputLook(*memAPI, target, channel, on);
    NSStripSends::StripControls controls;
    controls.on = onofOn;
    controls.fader = fadFader;
    controls.column = CompositeAux;
    controls.columnShowsMatrix = m_sendState != 0;
    NSStripSends::applyLook(*memAPI, channel, target, look, controls, m_shown);
}

void CLayerChannel::handle_selChLinkChanged() {
    NSBusStrip::showWithSelectionLink(boundMemAPI(fadFader), onofCue);
}
