/*
 * Runs the strip of one DCA: its name, number, mute-dependent fader cap, recall-safe mark and CUE
 * button. The constructor sets up notifiers and looks, setLayerNumber() tells the strip which DCA
 * it is, and postInitialize() connects the selected-channel link once the fader is bound. The
 * recall-safe mark needs both the number and a bound notifier, so handle_safeRecallLogic() leaves
 * it alone until both are there.
 */
#include "CMasterDCA.h"

#include "BusStripParts.h"
#include "CFader.h"
#include "CHotspotLabel.h"
#include "CLabelDisplay.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "CSimpleNotifier.h"
#include "IMemAPI.h"
#include "MemIds.h"
#include "NameEditorEventFilter.h"
#include "PixmapUtilities.h"
#include "StateDisplayWidget.h"
#include "TNameObserver.h"

#include <QFrame>

namespace {

constexpr int kDCAs = 8;
const QColor kDcaNameGrey(102, 102, 102);

} // namespace

CMasterDCA::CMasterDCA(QWidget* parent, const char* name, Qt::WindowFlags flags) : QWidget(parent, flags) {
    setupUi(this);
    if (name)
        setObjectName(QString::fromLatin1(name));
    init();
}

void CMasterDCA::init() {
    edName->setTrancateMode(CNameEditor::TruncateBoth);
    TNameObserver::CreateAndConnect(edName, QStringLiteral("FEkDCAName/kNameShort1"), true,
                                    NSBusStrip::kNameWords, false);
    for (const char* address :
         {"FEkSetupRecallSafeDCA/kRecallSafeOn", "FEkSetupRecallSafeDCAAll/kRecallSafeOn"}) {
        // Both notifiers call the same slot, and the member ends up on the second one. That is
        // enough, because the slot uses it only to reach the memory interface and reads both flags
        // itself.
        m_safeNotifier = new CSimpleNotifier(this);
        m_safeNotifier->setNamedAddress(QString::fromLatin1(address));
        connect(m_safeNotifier, &CSimpleNotifier::valueChanged, this, &CMasterDCA::handle_safeRecallLogic);
    }
    m_dcaIndex = -1;
    auto* mute = new CSimpleNotifier(this);
    mute->setNamedAddress(QStringLiteral("FEkDCAMute/kDCAMuteOn"));
    connect(mute, &CSimpleNotifier::valueChanged, this, &CMasterDCA::updateFaderThumb);
    edName->installEventFilter(new NameEditorEventFilter(this));

    NSBusStrip::setBackground(frmMain, QBrush(NS_Utilities::loadPixmap(NSDCAStrip::imagePath("bak_1ch"))));
    NSBusStrip::whiteText(lblFader);
    NSBusStrip::whiteText(hotTitle);
    NSBusStrip::whiteText(edName, kDcaNameGrey);
    NSBusStrip::fitFont(hotTitle, QStringLiteral("8"));
    NSBusStrip::fitFont(lblFader, QStringLiteral("-138.0dB"));
    NSBusStrip::fitFont(edName, QStringLiteral("WWWWWWWW"));
}

void CMasterDCA::setLayerNumber(int iNo) {
    // Numbers count from 1 and channels from 0: strip 3 shows "3" and reads channel 2.
    m_dcaIndex = iNo - 1;
    hotTitle->setText(QString::number(iNo));
}

bool CMasterDCA::modifyOverride(int, bool current, uint) {
    return current;
}

void CMasterDCA::postInitialize() {
    IMemAPI* memAPI = NSBusStrip::boundMemAPI(fadFader);
    if (!memAPI)
        return;
    // Connects once however often the window calls this, while the CUE state and the fader's text
    // below are renewed on each call.
    if (!m_linkConnected) {
        m_linkConnected = true;
        memAPI->MAPI_signalSlot("2selChLinkChanged()", this, "1handle_selChLinkChanged()", true);
    }
    handle_selChLinkChanged();
    fadFader->emit_textualValueChange();
}

void CMasterDCA::handle_safeRecallLogic(int) {
    // An unnumbered strip keeps its mark.
    if (m_dcaIndex < 0 || m_dcaIndex >= kDCAs)
        return;
    // The mark has no binding of its own; the notifiers are bound with the strip.
    IMemAPI* memAPI = m_safeNotifier->mMemAPI;
    if (!memAPI)
        return;
    const short channel = short(m_dcaIndex);
    // Either flag is enough to light the mark, so clearing one of them leaves it lit while the
    // other is still set.
    const bool safe =
        memAPI->MAPI_getIndParam(elem::kSetupRecallSafeDCA, param::kSetupRecallSafeDCA::kRecallSafeOn,
                                 channel, false, nullptr) != 0 ||
        memAPI->MAPI_getIndParam(elem::kSetupRecallSafeDCAAll, param::kSetupRecallSafeDCAAll::kRecallSafeOn,
                                 channel, false, nullptr) != 0;
    RecallSafePixmap->setValue(safe ? 1 : 0);
}

// v is the mute state, so a non-zero value gives the grey cap. The new thumb is set before the
// erase pixmap is renewed and the fader repainted.
void CMasterDCA::updateFaderThumb(int v) {
    fadFader->setThumbImage(NS_Utilities::loadPixmap(v ? QStringLiteral(":/img/k9rx_sends_fdr_knob_gray.png")
                                                       : NSDCAStrip::imagePath("fdr_knob")));
    fadFader->updateErasePixmap();
    fadFader->update();
}

void CMasterDCA::handle_selChLinkChanged() {
    NSBusStrip::showWithSelectionLink(NSBusStrip::boundMemAPI(fadFader), onofCue);
}
