/*
 * Builds the two-sided equaliser window and keeps its faders and free-band counts in step with the
 * console memory. setupForm() lays out both sides through buildSide(), which also hands each one
 * to the base class. The notifiers made in watchOwnParameters() call the update slots, which go
 * through coalesce() before updateFaders() redraws the side. Typed values, wheel notches, step
 * keys and presses on a fader meet noFreeBand() first, so a side with no band left refuses them
 * with a message. Many slots come in pairs because a SLOT() name cannot carry a side index.
 */
#include "flex15GEQ.h"

#include "CFader.h"
#include "CLabelDisplay.h"
#include "CMeter.h"
#include "CNameEditor.h"
#include "CNumEdit.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "CSimpleNotifier.h"
#include "GEQFormParts.h"
#include "IMemAPI.h"
#include "MemIds.h"
#include "PixmapUtilities.h"
#include "RackPatchConfirmations.h"
#include "StateDisplayWidget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>

namespace {

// Colours of the available-band count: amber marks a side that is running short, white the rest.
const QColor kF15White(255, 255, 255);
const QColor kF15Amber(255, 204, 0);
constexpr int kF15Width = 836;
constexpr int kF15Height = 468;
// The value field of side A's first band; the others follow the faders.
constexpr QPoint kF15FirstField(15, 114);
// How far side B's controls sit below side A's.
constexpr int kF15SideOffset = 152;
const GEQFormParts kF15Parts("f15");

// QWidget hands out its palette as a const reference, so a copy is changed and set again; only the
// text role differs afterwards.
void f15TextColour(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

} // namespace

flex15GEQ::flex15GEQ(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : GEQWindowBase(parent, flags) {
    setObjectName(QStringLiteral("flex15GEQ"));
    setupForm();
    // The caller's name replaces the one set before the form was built; a null name leaves the
    // object name empty.
    setObjectName(name ? QString::fromLatin1(name) : QString());
    setFixedSize(kF15Width, kF15Height);
    // The lambda makes a virtual call at click time, so an override in a derived class answers the
    // button.
    connect(m_sides[0].eqflat, &QAbstractButton::clicked, this, [this] { doEQFlatADialog(); });
    connect(m_sides[1].eqflat, &QAbstractButton::clicked, this, [this] { doEQFlatBDialog(); });
}

void flex15GEQ::setupForm() {
    setWindowTitle(QStringLiteral("Flex15GEQ Editor"));
    setFont(QFont(QStringLiteral("Dewarden Dot Font 1")));
    resize(kF15Width, kF15Height);
    m_main = kF15Parts.frame(this, QStringLiteral("main_frame"), QRect(0, 0, kF15Width, kF15Height), "bak");
    COnOffButton* link = kF15Parts.switchButton(m_main, QStringLiteral("link_button"),
                                                QRect(760, 114, 49, 11), "btn_link", 3, true);
    // A click on a button without focus leaves the keyboard where it was, for example on a fader
    // being moved with the arrow keys.
    link->setFocusPolicy(Qt::NoFocus);
    COnOffButton* library = kF15Parts.switchButton(m_main, QStringLiteral("library"), QRect(143, 70, 49, 11),
                                                   "btn_library", 2, false);
    library->setFocusPolicy(Qt::NoFocus);
    setButtons(link, library);
    m_inputFrame = kF15Parts.frame(m_main, QStringLiteral("input_Meter"), QRect(10, 128, 60, 300), nullptr);
    m_outputFrame = kF15Parts.frame(m_main, QStringLiteral("output_Meter"), QRect(76, 128, 60, 300), nullptr);
    // The sides come last because buildSide() places its widgets in m_main and in the two meter
    // frames made above.
    buildSide(0);
    buildSide(1);
}

// s is 0 for side A with the L parameters and 1 for side B with the R parameters. It selects the
// name tag, the addresses, the refresh slot and the vertical offset, so both sides share one
// layout.
void flex15GEQ::buildSide(int s) {
    Side& side = m_sides[s];
    const QString tag = s == 0 ? QStringLiteral("A") : QStringLiteral("B");
    // Gives 0 for A and 152 for B: B's frame starts at y 128 + 152 = 280 and ends at 428, level
    // with the meter frames.
    const int dy = s * kF15SideOffset;
    side.frame =
        kF15Parts.frame(m_main, QStringLiteral("frame_") + tag, QRect(146, 128 + dy, 671, 148), nullptr);
    side.faderPanel = new StateDisplayWidget(side.frame, nullptr);
    side.faderPanel->setObjectName(QStringLiteral("fader_scale_bgnd_") + tag);
    side.faderPanel->setGeometry(9, 27, 616, 87);
    side.faderPanel->setCombinedImage(NS_Utilities::loadPixmap(kF15Parts.image("bak_fader")));
    side.faderPanel->setnSubImages(1);
    side.onoff = kF15Parts.switchButton(side.frame, QStringLiteral("geq%1_onoff_btn").arg(tag),
                                        QRect(24, 8, 24, 11), "btn_on", 3, true);
    side.onoff->setNamedAddress(s == 0 ? QStringLiteral("FEkGEQ/kGEQOnL") : QStringLiteral("FEkGEQ/kGEQOnR"));
    side.eqflat = kF15Parts.switchButton(side.frame, QStringLiteral("eqflat_") + tag, QRect(56, 8, 49, 11),
                                         "btn_eq_flat", 2, true);
    side.eqflat->setFocusPolicy(Qt::NoFocus);
    side.availableFaders = new CLabelDisplay(side.frame, nullptr);
    side.availableFaders->setObjectName(QStringLiteral("available_faders_") + tag);
    side.availableFaders->setGeometry(631, 32, 33, 24);
    side.availableFaders->setFont(QFont(QStringLiteral("Dewarden Big Font")));
    side.availableFaders->setAlignment(Qt::AlignCenter);
    f15TextColour(side.availableFaders, kF15White);
    addSide(side, s == 0 ? NSRackPatch::kFlex15A : NSRackPatch::kFlex15B,
            s == 0 ? SLOT(updateGainFadersA(int)) : SLOT(updateGainFadersB(int)), side.frame, kF15FirstField,
            tag);

    // Positions from here on are relative to the meter frames, which already start at y 128, so
    // only dy is added.
    side.inputMenu = kF15Parts.patchPopup(m_inputFrame, QStringLiteral("input%1_Menu").arg(tag),
                                          QPoint(0, dy), NSRackPatch::kInputTable);
    side.inputMenu->setNamedAddress(s == 0 ? QStringLiteral("FEkPatchOutRackSrc/kRackIn1")
                                           : QStringLiteral("FEkPatchOutRackSrc/kRackIn2"));
    side.inputName = kF15Parts.nameEditor(m_inputFrame, QStringLiteral("input%1_Name").arg(tag),
                                          QRect(0, dy + 14, 60, 11));
    side.inputMeter =
        kF15Parts.meter(m_inputFrame, QStringLiteral("input%1_Meter").arg(tag), QPoint(27, dy + 30),
                        s == 0 ? "FEkMeterRack/kMeterRackSendL" : "FEkMeterRack/kMeterRackSendR");
    side.outputMenu = kF15Parts.patchPopup(m_outputFrame, QStringLiteral("output%1_Menu").arg(tag),
                                           QPoint(0, dy), NSRackPatch::kOutputTable);
    side.outputName = kF15Parts.nameEditor(m_outputFrame, QStringLiteral("output%1_Name").arg(tag),
                                           QRect(0, dy + 14, 60, 11));
    side.outputMeter =
        kF15Parts.meter(m_outputFrame, QStringLiteral("output%1_Meter").arg(tag), QPoint(27, dy + 30),
                        s == 0 ? "FEkMeterRack/kMeterRackReturnL" : "FEkMeterRack/kMeterRackReturnR");
    preparePatchPopups(side);
    // Runs last because it works on the faders and fields the side holds by now; with empty lists
    // its loop would do nothing.
    guardFreeBands(s);
}

// Puts a check between each value field and its fader and sends the fader's events through
// eventFilter(). Field k belongs to fader k, and the loop ends with the shorter of the two lists.
void flex15GEQ::guardFreeBands(int s) {
    Side& side = m_sides[s];
    for (int k = 0; k < side.faders.size() && k < side.fields.size(); ++k) {
        CFader* fader = side.faders[k];
        CLabelDisplay* field = side.fields[k];
        // A value typed for a band the side has no room for is refused here, with the reason.
        disconnect(field, &CLabelDisplay::valueChanged, fader, &CFader::acceptNum);
        // The lambda keeps the side index and the fader, so the check reads the count of the right
        // side. With no band left, typing 3 for a band at 0 dB is refused, while the same entry
        // for a band already at 2 dB goes through to acceptNum().
        connect(field, &CLabelDisplay::valueChanged, this, [this, s, fader](double value) {
            // An entry of 0 always passes: it uses up no band, and on a raised or lowered band it
            // frees one.
            if (value != 0.0 && noFreeBand(s, fader)) {
                refuseBand(fader);
                return;
            }
            fader->acceptNum(value);
        });
        fader->installEventFilter(this);
    }
}

// True only when the band's stored gain is 0 and the side's available count is 0. A band already
// away from 0 dB holds its place and may move on, even with none left. Both values are read from
// memory when asked for, so a refresh still pending on the screen does not affect the answer.
bool flex15GEQ::noFreeBand(int s, const CFader* fader) const {
    IMemAPI* api = memapi();
    // Without memory or a connected fader nothing can be judged, so the edit is let through.
    if (!api || !fader->mConnected)
        return false;
    const short available = s == 0 ? param::kGEQ::kAvailableBandsL : param::kGEQ::kAvailableBandsR;
    return api->MAPI_getIndParam(fader->element, fader->param, fader->channel, false, nullptr) == 0 &&
           api->MAPI_getIndParam(elem::kGEQ, available, fader->channel, false, nullptr) == 0;
}

// The 15 in the text is wording only; the decision in noFreeBand() rests on the count held in
// memory.
void flex15GEQ::refuseBand(CFader* fader) {
    NS_Utilities::CNumEdit::refuse(
        fader, QCoreApplication::translate(
                   "flex15GEQ", "All 15 bands of this side are in use, so this band stays at 0 dB.\n"
                                "Set another band to 0 dB to free one."));
}

// Finds the watched object among the faders of both sides. Returning true keeps the event from the
// fader; other events, other objects and bands that may move are left to the base class.
bool flex15GEQ::eventFilter(QObject* watched, QEvent* event) {
    // The type is tested before the cast, which is valid only for a key event. Keys other than
    // these six, such as Tab or a digit, are not checked here.
    const auto stepKey = [event] {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
               key == Qt::Key_Home || key == Qt::Key_End;
    };
    // A press of any button starts a drag or, with the middle button, a jump: refused at the press,
    // so the band never moves and no edit is left open behind the box.
    if (event->type() == QEvent::Wheel || event->type() == QEvent::MouseButtonPress ||
        event->type() == QEvent::MouseButtonDblClick || stepKey())
        for (int s = 0; s < 2; ++s)
            for (int k = 0; k < m_sides[s].faders.size(); ++k) {
                CFader* fader = m_sides[s].faders[k];
                if (fader != watched || !noFreeBand(s, fader))
                    continue;
                refuseBand(fader);
                // A press stops here; only a wheel notch or a step key goes on to open the
                // readout.
                if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
                    return true;
                // Keys typed on while the box was open were meant for this band: its readout opens
                // with them, to be seen and ended as any entry (Return says again why the band
                // stays, unless a band was freed meanwhile; Escape drops them).
                if (k < m_sides[s].fields.size())
                    m_sides[s].fields[k]->editTyped(NS_Utilities::CNumEdit::takeTypedAhead());
                return true;
            }
    return GEQWindowBase::eventFilter(watched, event);
}

int flex15GEQ::pendingRefreshes() const {
    // Adds both counters of both sides. A doUpdate slot sets its own counter back to 0, so the sum
    // is 0 once every gathered refresh has run.
    int n = 0;
    for (const Side& s : m_sides)
        n += s.gainRefreshCounter + s.availableRefreshCounter;
    return n;
}

// ---- Binding ------------------------------------------------------------------------------------

void flex15GEQ::watchOwnParameters(IMemAPI& api) {
    // These two notifiers are kept because updateFaders() reads the current count from them. The
    // gain notifiers below only trigger a slot, so their pointers are not stored.
    m_sides[0].available = CSimpleNotifier::Create(api, this, QStringLiteral("FEkGEQ/kAvailableBandsL"), -1,
                                                   SLOT(updateAvailableFadersA(int)));
    m_sides[1].available = CSimpleNotifier::Create(api, this, QStringLiteral("FEkGEQ/kAvailableBandsR"), -1,
                                                   SLOT(updateAvailableFadersB(int)));
    // Band addresses count from 1, starting with kGEQGainL1 and kGEQGainR1. A gain change calls
    // the available-band slot, since a band that leaves or reaches 0 dB changes what is left.
    for (int i = 1; i <= kBands; ++i) {
        CSimpleNotifier::Create(api, this, QStringLiteral("FEkGEQ/kGEQGainL%1").arg(i), -1,
                                SLOT(updateAvailableFadersA(int)));
        CSimpleNotifier::Create(api, this, QStringLiteral("FEkGEQ/kGEQGainR%1").arg(i), -1,
                                SLOT(updateAvailableFadersB(int)));
    }
}

void flex15GEQ::confirmPatches(IMemAPI* api, GEQWindowBase::Side& side) {
    // Both sides use the same pair of confirmation classes, the input's first and the output's
    // second.
    installConfirmations<NSPatchCommon::Flex15GEQPatchInsertInputConfirmUserAction,
                         NSPatchCommon::Flex15GEQPatchInsertOutConfirmUserAction>(api, side);
}

void flex15GEQ::rebound() {
    // The -1 carries no meaning, as both slots ignore their argument. Going through the slots lets
    // this refresh join others of the same burst.
    updateGainFadersA(-1);
    updateGainFadersB(-1);
}

// ---- Names of the patches -------------------------------------------------------------------------

void flex15GEQ::setInsertSelectionInA(int v) {
    showInputName(m_sides[0], v);
}
void flex15GEQ::setInsertSelectionInB(int v) {
    showInputName(m_sides[1], v);
}
void flex15GEQ::setInsertSelectionOutA(int v) {
    showOutputName(m_sides[0], v);
}
void flex15GEQ::setInsertSelectionOutB(int v) {
    showOutputName(m_sides[1], v);
}

// ---- Refresh --------------------------------------------------------------------------------------

void flex15GEQ::updateGainFadersA(int) {
    // The counter belongs to one side and one kind of change, so gain changes and available-band
    // changes are gathered apart from each other.
    coalesce(m_sides[0].gainRefreshCounter, this, &flex15GEQ::doUpdateGainFadersA);
}
void flex15GEQ::updateGainFadersB(int) {
    coalesce(m_sides[1].gainRefreshCounter, this, &flex15GEQ::doUpdateGainFadersB);
}
void flex15GEQ::updateAvailableFadersA(int) {
    coalesce(m_sides[0].availableRefreshCounter, this, &flex15GEQ::doUpdateAvailableFadersA);
}
void flex15GEQ::updateAvailableFadersB(int) {
    coalesce(m_sides[1].availableRefreshCounter, this, &flex15GEQ::doUpdateAvailableFadersB);
}

// Runs when the burst is over. Setting the counter to 0 takes this refresh out of
// pendingRefreshes().
void flex15GEQ::doUpdateGainFadersA() {
    UpdateFadersA();
    m_sides[0].gainRefreshCounter = 0;
}
void flex15GEQ::doUpdateGainFadersB() {
    UpdateFadersB();
    m_sides[1].gainRefreshCounter = 0;
}
void flex15GEQ::doUpdateAvailableFadersA() {
    UpdateFadersA();
    m_sides[0].availableRefreshCounter = 0;
}
void flex15GEQ::doUpdateAvailableFadersB() {
    UpdateFadersB();
    m_sides[1].availableRefreshCounter = 0;
}

// Refreshes at once, without gathering; both delayed routes of side A end here.
void flex15GEQ::UpdateFadersA() {
    updateFaders(0);
}
void flex15GEQ::UpdateFadersB() {
    updateFaders(1);
}

// Writes the count of bands left and passes it on to refreshFaders(), which needs it to show the
// bands at 0 dB grey when none is left.
void flex15GEQ::updateFaders(int s) {
    Side& side = m_sides[s];
    // Before the window is bound there is no count to show. The refresh is still counted, though
    // nothing is drawn.
    if (!memapi() || !side.available) {
        ++side.refreshes;
        return;
    }
    const int n = side.available->getValue();
    // With kFewBands at 4, a count of 3 or less shows amber and 4 or more shows white.
    f15TextColour(side.availableFaders, n < kFewBands ? kF15Amber : kF15White);
    side.availableFaders->setText(QStringLiteral(" %1 ").arg(n));
    refreshFaders(side, n);
}

// ---- Flat and undo --------------------------------------------------------------------------------

void flex15GEQ::doEQFlatADialog() {
    // Both sides ask with the same text; only the side passed in tells the questions apart.
    askFlat(m_sides[0], tr("Reset flex15GEQ Gains?"));
}

void flex15GEQ::doEQFlatBDialog() {
    askFlat(m_sides[1], tr("Reset flex15GEQ Gains?"));
}
