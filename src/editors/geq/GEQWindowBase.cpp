/*
 * Carries what the equaliser windows share: building the faders of a side, binding everything to a
 * rack, naming the patches, flattening and refreshing. A window adds its sides, sets the buttons
 * and prepares the patch pop-ups before it calls postInitialize, which creates the notifiers once.
 * From then on a rack change reaches updateUnitChange, which gathers bursts and lets
 * performUnitChange rebind the window's children. The sides belong to the derived window and are
 * kept here by pointer, so they must stay at their address.
 */
#include "GEQWindowBase.h"

#include "CFader.h"
#include "CLabelDisplay.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "CSearchablePopup.h"
#include "CSimpleNotifier.h"
#include "CValueRangeProxy.h"
#include "GEQForm.h"
#include "GEQGainStep.h"
#include "GEQQuestionCloser.h"
#include "GEQWorkspaceFit.h"
#include "IMemAPI.h"
#include "MemIds.h"
#include "PixmapUtilities.h"
#include "PlatformUi.h"
#include "RackPatchPopups.h"
#include "StateDisplayWidget.h"
#include "TNameObserver.h"
#include "UndoEdit.h"

#include <QPointer>

#include <algorithm>

namespace {

const QColor kBaseFieldWhite(255, 255, 255);
const QColor kBaseFieldBlack(0, 0, 0);
constexpr int kBaseFieldRow = 16;
constexpr int kBaseBandStep = 19;
constexpr int kBasePopupPoints = 8;
constexpr int kBaseNameWords = 2; // eight characters
constexpr int kBaseSelectValues = 16;

bool baseRackValid(int rack) {
    return rack >= 0 && rack < GEQWindowBase::kRacks;
}

// Band 3 of kind "fader" is "fader_3" without a tag and "fader_L_3" with tag "L".
QString baseBandName(const char* kind, const QString& tag, int band) {
    return tag.isEmpty() ? QStringLiteral("%1_%2").arg(QLatin1String(kind)).arg(band)
                         : QStringLiteral("%1_%2_%3").arg(QLatin1String(kind), tag).arg(band);
}

} // namespace

GEQWindowBase::GEQWindowBase(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

// QWidget's destructor deletes the child widgets after this body, so the confirmations still exist
// while the pop-ups let go of them.
GEQWindowBase::~GEQWindowBase() {
    // The pop-ups keep bare pointers to the confirmations, which are children of the window. The
    // sides are members of the windows built on this one and have ended by now: the pop-ups are
    // reached through the list kept here.
    for (CPopup* popup : m_confirmedPopups)
        if (popup)
            popup->setUserConfirmAction(nullptr);
}

void GEQWindowBase::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    NSGEQWorkspaceFit::keepInsideWhenPlaced(this);
}

int GEQWindowBase::rack() const {
    return m_rackHolder ? m_rackHolder->getValue() : kNoRack;
}

// For callers that need a usable rack even before the holder exists: a value out of range becomes
// rack 0.
int GEQWindowBase::rackOrFirst() const {
    return baseRackValid(rack()) ? rack() : 0;
}

// Must come before postInitialize, which enables or disables the library button.
void GEQWindowBase::setButtons(COnOffButton* link, COnOffButton* library) {
    m_linkButton = link;
    m_libraryButton = library;
}

// ---- Building ------------------------------------------------------------------------------------

void GEQWindowBase::addSide(Side& side, NSRackPatch::PatchType type, const char* refreshSlot,
                            QWidget* fieldParent, QPoint firstField, const QString& tag) {
    // The order of the calls decides the channel: the first side gets index 0 and the L
    // parameters, the next one index 1 and the R parameters. The side's faderPanel must be set
    // already, as the faders become its children.
    side.index = m_sides.size();
    side.patchType = type;
    side.refreshSlot = refreshSlot;
    m_sides.append(&side);

    // Loaded once, since QPixmap copies share their data among the faders.
    const QPixmap thumb = NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_31b_fdr_geq.png"));
    QFont fieldFont = font();
    fieldFont.setPixelSize(9);
    const QChar letter = side.index == 0 ? QLatin1Char('L') : QLatin1Char('R');
    for (int k = 0; k < kBands; ++k) {
        auto* f = new CFader(side.faderPanel, nullptr);
        f->setObjectName(baseBandName("fader", tag, k + 1));
        f->setGeometry(18 + kBaseBandStep * k, 5, 10, 77);
        f->setFixedSize(10, 77);
        f->setnSubImages(NSGEQForm::kFaderFrames);
        f->setThumbImage(thumb);
        f->setFlipValues(true);
        f->setTableId(NSGEQForm::kFaderTable);
        f->setValueGrid(geq::kGainStep);
        // Bands count from 1 in the address, so k = 4 on the second side gives
        // "FEkGEQ/kGEQGainR5".
        f->setNamedAddress(QStringLiteral("FEkGEQ/kGEQGain%1%2").arg(letter).arg(k + 1));
        f->setFocusPolicy(Qt::ClickFocus);

        auto* field = new CLabelDisplay(fieldParent, nullptr);
        field->setObjectName(baseBandName("value", tag, k + 1));
        // A field is 33 wide but bands are 19 apart, so odd k drops by 16 pixels. Neighbours in
        // one row are then 38 apart, which leaves 5 between them.
        field->setGeometry(firstField.x() + kBaseBandStep * k, firstField.y() + (k % 2) * kBaseFieldRow, 33,
                           11);
        field->setFixedSize(33, 11);
        field->setFont(fieldFont);
        QPalette p = field->palette();
        p.setColor(QPalette::WindowText, kBaseFieldWhite);
        p.setColor(QPalette::Window, kBaseFieldBlack);
        field->setPalette(p);
        field->setAutoFillBackground(true);
        field->setAlignment(Qt::AlignCenter);
        field->setEditable(true);
        field->setValueUnit(QStringLiteral("dB"));
        // The field has no address of its own: it shows the fader's text, and a value entered in
        // it goes to the fader, which is bound to the parameter.
        connect(f, &CFader::textualValueChange, field, &CLabelDisplay::setText);
        connect(field, &CLabelDisplay::valueChanged, f, &CFader::acceptNum);
        // Both lists are in band order, so index k in either belongs to band k + 1.
        side.faders.append(f);
        side.fields.append(field);
    }
}

void GEQWindowBase::preparePatchPopups(Side& side) {
    QFont popupFont = font();
    popupFont.setPointSize(kBasePopupPoints);
    side.inputMenu->setFont(popupFont);
    side.outputMenu->setFont(popupFont);
    // These overrides serve until the first rebind, when trimPatchPopups replaces them with ones
    // for the side's patch type and the console model.
    side.inputMenu->setGroupOverride(NSRackPatch::formGroupOverride(NSRackPatch::kInputSide));
    side.outputMenu->setGroupOverride(NSRackPatch::formGroupOverride(NSRackPatch::kOutputSide));
    // Created as a direct child of the window, which is why performUnitChange has to pick it out
    // of children().
    side.outputSearch = new CSearchablePopup(this);
    side.outputSearch->setPopup(side.outputMenu, true);
    NSRackPatch::appendOutputSearchRules(*side.outputSearch);
}

void GEQWindowBase::setConfirmations(Side& side, NS_Utilities::IConfirmUserAction* in,
                                     NS_Utilities::IConfirmUserAction* out) {
    side.inputMenu->setUserConfirmAction(in);
    side.outputMenu->setUserConfirmAction(out);
    // Setting new confirmations for a side again must not list its pop-ups twice; the destructor
    // walks this list.
    for (CPopup* popup : {side.inputMenu, side.outputMenu})
        if (!m_confirmedPopups.contains(popup))
            m_confirmedPopups.append(popup);
}

// ---- Binding ------------------------------------------------------------------------------------

void GEQWindowBase::postInitialize(int ch) {
    IMemAPI* api = memapi();
    // The rack holder doubles as the mark that binding is done, so a repeated call creates no
    // second set of notifiers and just clears the change counter.
    if (m_rackHolder || !api) {
        m_unitChangeCounter = 0;
        return;
    }
    for (Side* side : m_sides)
        CSimpleNotifier::Create(*api, this,
                                side->index == 0 ? QStringLiteral("FEkGEQ/kGEQOnL")
                                                 : QStringLiteral("FEkGEQ/kGEQOnR"),
                                -1, side->refreshSlot);
    auto* holder = new CValueRangeProxy(this);
    holder->disableActiveMode();
    CSimpleNotifier::Create(*api, this, QStringLiteral("00kBackupKeySelect/kKeySelectGEQ"), -1,
                            SLOT(updateUnitChange(int)), holder);
    // Until this assignment rack() answers kNoRack and handle_selGEQChange does nothing.
    m_rackHolder = holder;
    // In a locked window handle_selGEQChange is not connected, so a new selection does not move
    // the holder through it or emit rackNoChanged.
    if (isLocked()) {
        m_libraryButton->setEnabled(false);
    } else {
        m_libraryButton->setEnabled(true);
        CSimpleNotifier::Create(*api, this, QStringLiteral("00kBackupKeySelect/kKeySelectGEQ"), -1,
                                SLOT(handle_selGEQChange(int)));
    }
    // The observers must exist before the showInputName and showOutputName calls below, which do
    // nothing without them.
    setupNameEdit();
    for (Side* side : m_sides)
        side->flat = CSimpleNotifier::Create(*api, this,
                                             side->index == 0 ? QStringLiteral("FEkGEQ/kGEQFlatL")
                                                              : QStringLiteral("FEkGEQ/kGEQFlatR"),
                                             -1, side->refreshSlot);
    watchOwnParameters(*api);
    // One signal feeds the other, so an open patch confirmation hears of a rack change and of a
    // mount type change through closePatchConfirmDialog alone.
    connect(this, &GEQWindowBase::rackNoChanged, this, &GEQWindowBase::closePatchConfirmDialog);
    CSimpleNotifier::Create(*api, this, QStringLiteral("FEkRackMount/kRackMountType"), -1,
                            SIGNAL(closePatchConfirmDialog()));
    for (Side* side : m_sides) {
        confirmPatches(api, *side);
        showInputName(*side, 0);
        showOutputName(*side, 0);
        // The lambda holds the side's address, and with the window as context Qt drops the
        // connection when the window goes.
        connect(side->inputMenu, &CPopup::rawSelectionChanged, this,
                [this, side](int v) { showInputName(*side, v); });
        connect(side->outputMenu, &CPopup::rawSelectionChanged, this,
                [this, side](int v) { showOutputName(*side, v); });
        side->outputSearch->connectMemAPI(api);
    }
    watchOtherRacks(*api, ch);
    // Cleared last, so that a change reported during the setup cannot keep the next one from
    // starting its timer.
    m_unitChangeCounter = 0;
}

void GEQWindowBase::updateUnitChange(int) {
    // Just the change that finds the counter at zero starts a timer; the rest merely count until
    // performUnitChange clears it. Three changes within 100 ms thus cause one rebind.
    if (m_unitChangeCounter++ == 0)
        // The first one runs as soon as the turn that opened the window is over, so that the
        // window never shows unbound; later ones gather a burst for 100 ms.
        QTimer::singleShot(m_rebinds == 0 ? 0 : kCoalesceMs, this, &GEQWindowBase::performUnitChange);
}

void GEQWindowBase::handle_selGEQChange(int sel) {
    if (!m_rackHolder)
        return;
    // Two selection values belong to one rack: 5 and 6 both give (sel - 1) / 2 = 2, and 16 gives
    // 7. Moving between the two values of the current rack returns early and leaves open questions
    // alone. A value outside 1 to 16 keeps the rack but still emits rackNoChanged.
    if (sel > 0 && sel <= kBaseSelectValues) {
        const int r = (sel - 1) / 2;
        if (r == m_rackHolder->getValue())
            return;
        m_rackHolder->setValue(r);
    }
    emit rackNoChanged();
}

void GEQWindowBase::performUnitChange() {
    IMemAPI* api = memapi();
    // Read when the timer fires, so the last rack of a burst is the one that gets bound.
    const int r = rack();
    if (!api || !baseRackValid(r)) {
        // The counter has to be cleared on this way out too, or later changes would never start a
        // timer again.
        m_unitChangeCounter = 0;
        return;
    }
    ++m_rebinds;
    // The searchable pop-ups watch every input patch at fixed addresses: binding them again for a
    // rack would only re-register their notifiers.
    for (QObject* child : children()) {
        const bool search = std::any_of(m_sides.cbegin(), m_sides.cend(),
                                        [child](const Side* s) { return s->outputSearch == child; });
        if (!search)
            api->MAPI_assignServer(child, r);
    }
    for (Side* side : m_sides) {
        // Trimming rebuilds the lists, so it comes before syncPopup sets the pop-up for the rack's
        // output.
        trimPatchPopups(*api, *side);
        const int output = NSRackPatch::rackOutput(side->patchType, r);
        side->outputSearch->setChannel(output);
        side->outputSearch->syncPopup(output);
    }
    for (Side* side : m_sides) {
        // The names are taken straight from the current selections, so they are right even if the
        // new rack has the same patch and no rawSelectionChanged arrives.
        showInputName(*side, side->inputMenu->currentRawSelection());
        showOutputName(*side, side->outputMenu->currentRawSelection());
    }
    // Cleared after the rebinding, so changes reported during it are absorbed, but before
    // rebound(), so that a change made there can start a new timer.
    m_unitChangeCounter = 0;
    rebound();
}

void GEQWindowBase::trimPatchPopups(IMemAPI& api, Side& side) {
    IMemAPIxtnd* x = api.MAPI_xtndInterface(nullptr);
    // Without the extended interface the 48 model's rules apply.
    const bool model48 = !x || x->MAPI_is48Model(nullptr);
    const NSRackPatch::PatchType type = side.patchType;
    // The rack strip's rules for an equaliser side (inserts only), applied to the full tables each
    // time; the ranges come highest first, so that the lower ones keep their places.
    const struct {
        CPopup* popup;
        NSRackPatch::IODirection direction;
        int table;
    } popups[] = {{side.inputMenu, NSRackPatch::kInputSide, NSRackPatch::kInputTable},
                  {side.outputMenu, NSRackPatch::kOutputSide, NSRackPatch::kOutputTable}};
    for (const auto& p : popups) {
        p.popup->setGroupOverride(NSRackPatch::groupOverride(p.direction, type, model48));
        p.popup->setTableId(p.table);
        // The ranges are removed from this dynamic list, so the table must be set and the list
        // rebuilt first.
        p.popup->createDynamicStringList();
        for (const NSRackPatch::RawRange& range : NSRackPatch::removedRanges(p.direction, type, model48))
            p.popup->removeMenuRange(range.first, range.last);
    }
}

// ---- Names of the patches -------------------------------------------------------------------------

void GEQWindowBase::setupNameEdit() {
    if (!memapi())
        return;
    for (Side* side : m_sides) {
        // Old observers go first, so that a second call does not leave two of them on one name
        // field.
        delete side->inputObserver;
        delete side->outputObserver;
        side->inputObserver =
            TNameObserver::CreateAndConnect(side->inputName, QString(), true, kBaseNameWords, true);
        side->outputObserver =
            TNameObserver::CreateAndConnect(side->outputName, QString(), true, kBaseNameWords, true);
    }
}

namespace {

void basePointNameAt(IMemAPI* api, CNameEditor* editor, TNameObserver* observer, const QString& address,
                     int channel) {
    if (!api || !observer)
        return;
    // A negative channel means that the patch names no channel; the observer keeps its former
    // address behind the hidden field.
    if (channel < 0) {
        editor->hide();
        return;
    }
    observer->setNamedAddress(address);
    api->MAPI_assignServerChannel(observer, channel);
    // Shown last, when the observer already points at the new channel.
    editor->show();
}

} // namespace

void GEQWindowBase::showInputName(Side& side, int value) {
    // Stays -1 unless the lookup sets it, and so hides the field for a value without a name.
    int channel = -1;
    const QString address = NSRackPatch::inputNameAddress(value, &channel);
    basePointNameAt(memapi(), side.inputName, side.inputObserver, address, channel);
}

void GEQWindowBase::showOutputName(Side& side, int value) {
    int channel = -1;
    const QString address = NSRackPatch::outputNameAddress(value, &channel);
    basePointNameAt(memapi(), side.outputName, side.outputObserver, address, channel);
}

// ---- Flat and undo --------------------------------------------------------------------------------

void GEQWindowBase::askFlat(Side& side, const QString& question) {
    IMemAPI* api = memapi();
    // The rack is fixed before asking, so a Yes flattens the rack the question was about.
    const int r = rackOrFirst();
    // The question runs its own event loop, in which the window may be deleted; no member may be
    // touched afterwards before this is tested.
    QPointer<GEQWindowBase> alive(this);
    QMessageBox::StandardButton answer = QMessageBox::No;
    if (api) {
        // Owned by the question: a rack or mount change while it is open counts as No.
        GEQQuestionCloser closer(*api, r);
        connect(this, &GEQWindowBase::rackNoChanged, &closer, &GEQQuestionCloser::closeQuestion);
        const PlatformUi::ClosableAnswer asked = PlatformUi::current().questionWithCloser(
            QMessageBox::Question, parentWidget(), tr("Confirmation"), question,
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::No, &closer,
            SIGNAL(closeQuestion()));
        answer = asked.closed ? QMessageBox::No : asked.button;
    }
    if (!alive)
        return;
    if (answer == QMessageBox::Yes && memapi()) {
        // Written every time: flat is an action, not a state the notifier could skip as unchanged.
        // The gains its rules reset and whatever else they move are one undo step.
        IMemAPI* now = memapi();
        // Lives to the end of this block and so encloses the write.
        const UndoEdit edit(now);
        now->MAPI_setIndParam(elem::kGEQ, side.index == 0 ? param::kGEQ::kGEQFlatL : param::kGEQ::kGEQFlatR,
                              static_cast<short>(r), 1, now->MAPI_dirtyAllFlags(nullptr),
                              IMemAPI::ePostToConsole);
    }
    // The click left the button checked; it comes up again after Yes, No, a closed question or a
    // missing interface.
    side.eqflat->setChecked(false);
}

// ---- Fader refresh --------------------------------------------------------------------------------

void GEQWindowBase::refreshFaders(Side& side, int bandsLeft) {
    // Counts calls, including those that end at the missing interface below.
    ++side.refreshes;
    IMemAPI* api = memapi();
    if (!api)
        return;
    COnOffButton* on = side.onoff;
    // Read through the button's own element, parameter and channel, so it concerns the rack the
    // button is bound to at this moment.
    const bool isOn = api->MAPI_getIndParam(on->element, on->param, on->channel, false, nullptr) != 0;
    for (CFader* f : side.faderPanel->findChildren<CFader*>()) {
        // With no band left, a band at 0 dB cannot move: it shows grey.
        const bool stuck =
            bandsLeft == 0 && api->MAPI_getIndParam(f->element, f->param, f->channel, false, nullptr) == 0;
        // Set either way on every pass, so a fader gets its normal image back once the side is on
        // and bands are free. With no band left, a fader away from 0 keeps its normal image.
        f->useDisabledImage(!isOn || stuck);
        f->process(nullptr, 0, 0);
        f->updateErasePixmap();
        f->repaint();
    }
}
