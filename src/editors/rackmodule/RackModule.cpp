/*
 * Keeps the rack selector, the console's key selection and the embedded editor in step.
 * Key-selection changes move the selector, or ask for a refresh when it already holds that rack.
 * updateUnitChange then re-aims the mount notifier, writes the selection back in an unlocked
 * window and counts a request. A single timer shot of performUnitChange serves the whole burst,
 * swapping or re-addressing the editor. postInitialize must have run with a memory interface
 * before connectSelectionProxy, which otherwise connects nothing.
 */
#include "RackModule.h"

#include "COnOffButton.h"
#include "CSimpleNotifier.h"
#include "CValueRangeProxy.h"
#include "IClientServices.h"
#include "IMemAPI.h"
#include "MemIds.h"
#include "PixmapUtilities.h"

#include <QFrame>
#include <QTimer>
#include <QUuid>
#include <QVariant>

namespace {

constexpr int kRmMount31Band = 1;
constexpr int kRmMountFlex15 = 2;
constexpr int kRmMountEffect = 3;
constexpr int kRmButtonFrames = 3;
const QSize kRmButton(24, 11);

const QUuid& rm31BandClassId() {
    static const QUuid id(QStringLiteral("{0C7E9F91-94A8-4EE9-A1F8-934524DF27D8}"));
    return id;
}
const QUuid& rmFlex15ClassId() {
    static const QUuid id(QStringLiteral("{466FCA50-BDE3-49E0-8840-6FAFA7A2CBA2}"));
    return id;
}
const QUuid& rmEffectClassId() {
    static const QUuid id(QStringLiteral("{BDCCE7BE-08B7-4E95-A5B7-A2965BC8F3DD}"));
    return id;
}

bool rmRackValid(int rack) {
    return rack >= 0 && rack < RackModule::kRacks;
}

// A null image gives a plain container that paints no background of its own.
QFrame* rmFrame(QWidget* parent, const char* name, const QRect& place, const char* image) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setGeometry(place);
    f->setFrameShape(QFrame::NoFrame);
    f->setFrameShadow(QFrame::Plain);
    if (image) {
        QPalette p = f->palette();
        const QBrush brush(
            NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_rmodu_%1.png").arg(QLatin1String(image))));
        // The brush is set for all three colour groups, so the picture stays when the window loses
        // focus or is disabled.
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            p.setBrush(g, f->backgroundRole(), brush);
        f->setPalette(p);
        // Without auto-fill Qt would not paint the palette's background brush for this child
        // frame.
        f->setAutoFillBackground(true);
    }
    return f;
}

} // namespace

RackModule::RackModule(QWidget* parent, const char* name) : QWidget(parent) {
    setObjectName(QStringLiteral("RackModule"));
    setupForm();
    setObjectName(name ? QString::fromLatin1(name) : QString());
}

void RackModule::setupForm() {
    setWindowTitle(QStringLiteral("Rack Module Editor"));
    setFont(QFont(QStringLiteral("Dewarden Dot Font 1")));
    setFixedSize(kWidth, kHeight);
    m_main = rmFrame(this, "rackmodule_main", QRect(0, 0, kWidth, kHeight), nullptr);
    m_pageFrame = rmFrame(m_main, "page_frame", QRect(0, 0, kWidth, kHeight), "bak_module");
    m_rackNoFrame = rmFrame(m_main, "rack_no_frame", QRect(74, 18, 108, 26), "bak_rackno");
    for (int n = 1; n <= kRacks; ++n) {
        auto* b = new COnOffButton(m_rackNoFrame, nullptr);
        b->setObjectName(QStringLiteral("rack_no_%1").arg(n));
        // Two rows of four: button 6 falls in column 1 of the second row, at x 28 and y 15.
        b->setGeometry(QRect(QPoint(28 * ((n - 1) % 4), n <= 4 ? 0 : 15), kRmButton));
        b->setFocusPolicy(Qt::NoFocus);
        b->setUndoEnable(false);
        b->setBoolClipValue(n);
        b->setCombinedImage(
            NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_rmodu_btn_rackno_%1.png").arg(n)));
        b->setnSubImages(kRmButtonFrames);
        m_rackButtons[n - 1] = b;
    }
    // The embedded editor goes into the page; the rack buttons stay above it.
    m_rackNoFrame->raise();
}

int RackModule::rack() const {
    return m_selector ? m_selector->getValue() : CSimpleNotifier::kUnsetValue;
}

// Without an interface the answer is 0, which cannot be told from a stored 0.
int RackModule::read(short element, short param, int channel) const {
    IMemAPI* api = memapi();
    return api ? api->MAPI_getIndParam(element, param, static_cast<short>(channel), false, nullptr) : 0;
}

void RackModule::write(short param, int value) {
    IMemAPI* api = memapi();
    if (api)
        api->MAPI_setIndParam(elem::kBackupKeySelect, param, 0, value, api->MAPI_dirtyAllFlags(nullptr),
                              IMemAPI::ePostToConsole);
}

// The notifiers are created once, guarded by m_selector; the argument is not used.
void RackModule::postInitialize(int) {
    IMemAPI* api = memapi();
    if (!m_selector && api) {
        auto* selector = new CValueRangeProxy(this);
        selector->disableActiveMode();
        CSimpleNotifier::Create(*api, this, QStringLiteral("00kBackupKeySelect/kKeySelectEff"), -1,
                                SLOT(updateUnitChange(int)), selector);
        // The member is set only after Create returns, so an update raised during creation finds
        // no selector and reads or writes nothing.
        m_selector = selector;
        m_mountNotifier = CSimpleNotifier::Create(*api, this, QStringLiteral("FEkRackMount/kRackMountType"),
                                                  -1, SLOT(handle_typeChange(int)));
        // A locked window does not listen to the console's key selection, so choosing another rack
        // there leaves it where it is.
        if (!isLocked()) {
            CSimpleNotifier::Create(*api, this, QStringLiteral("00kBackupKeySelect/kKeySelectGEQ"), -1,
                                    SLOT(handle_geqChange(int)));
            CSimpleNotifier::Create(*api, this, QStringLiteral("00kBackupKeySelect/kKeySelectEff"), -1,
                                    SLOT(handle_effChange(int)));
        }
    }
    // m_pending starts at 1, so updates raised during the set-up only raise the count and start no
    // timer. Zero lets the next update start one.
    m_pending = 0;
}

// Each button is tied to the selector in both directions. Call this once per window, since a
// second call would double the connections.
void RackModule::connectSelectionProxy() {
    if (!m_selector)
        return;
    for (COnOffButton* b : m_rackButtons) {
        connect(m_selector, &CSimpleNotifier::valueChanged, b, &COnOffButton::setNonBoolValue);
        connect(b, &COnOffButton::valueChanged, m_selector, &CSimpleNotifier::setValue);
        b->setSelectionObject(m_selector);
    }
}

// A non-zero equaliser selection takes precedence, so the effect selection is then ignored.
// Otherwise unit 2 selects rack 6.
void RackModule::handle_effChange(int sel) {
    if (isLocked() || !m_selector)
        return;
    if (read(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectGEQ, 0) != 0)
        return;
    // Effect units 0 to 3 only: anything else names no rack.
    if (sel < 0 || sel >= kRacks - kFirstEffectRack)
        return;
    // When the rack is already selected the refresh is requested directly, because the selector
    // has no new value to take.
    if (sel + kFirstEffectRack == m_selector->getValue())
        updateUnitChange(-1);
    else
        m_selector->setValue(sel + kFirstEffectRack);
}

// Equaliser selections come in pairs per rack: 1 and 2 give rack 0, 7 gives rack 3, 16 gives rack
// 7. Zero means no equaliser is selected and hands over to the effect selection.
void RackModule::handle_geqChange(int sel) {
    if (sel == 0) {
        handle_effChange(read(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEff, 0));
        return;
    }
    if (isLocked() || !m_selector)
        return;
    const int r = sel > 0 ? (sel - 1) / 2 : 0;
    if (!rmRackValid(r))
        return;
    if (r == m_selector->getValue())
        updateUnitChange(-1);
    else
        m_selector->setValue(r);
}

// The new type is not passed on, as updateUnitChange and performUnitChange read it afresh. The -1
// leaves the mount notifier, which called this slot, untouched.
void RackModule::handle_typeChange(int) {
    updateUnitChange(-1);
}

// Writes the window's rack back as the console's key selection, and only where it differs. Other
// mount types, and an effect below rack 4, write nothing.
void RackModule::followSelection(int r, int m) {
    const int geq = read(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectGEQ, 0);
    if (m == kRmMount31Band || m == kRmMountFlex15) {
        // The comparison is by rack, not by side. For rack 2 both 5 and 6 give 3, so a selected
        // second side is kept; otherwise the first side, 5, is written.
        if ((geq + 1) / 2 != r + 1)
            write(param::kBackupKeySelect::kKeySelectGEQ, 2 * r + 1);
    } else if (m == kRmMountEffect && r >= kFirstEffectRack) {
        // The effect goes first: clearing the equaliser selection makes handle_geqChange read the
        // effect selection, which must by then name this rack.
        if (read(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEff, 0) != r - kFirstEffectRack)
            write(param::kBackupKeySelect::kKeySelectEff, r - kFirstEffectRack);
        if (geq != 0)
            write(param::kBackupKeySelect::kKeySelectGEQ, 0);
    }
}

// Only the sign of the argument counts; the rack itself comes from the selector.
void RackModule::updateUnitChange(int a) {
    IMemAPI* api = memapi();
    if (api && m_selector) {
        const int r = m_selector->getValue();
        // Until it holds a rack the window reads, writes and embeds nothing.
        if (!rmRackValid(r))
            return;
        const int m = read(elem::kRackMount, param::kRackMount::kRackMountType, r);
        if (a >= 0 && m_mountNotifier) {
            // The notifier moves to the new rack's channel before it takes that rack's type.
            // Should setValue raise handle_typeChange, the nested call passes -1 and cannot enter
            // this block again.
            api->MAPI_assignServerChannel(m_mountNotifier, r);
            m_mountNotifier->setValue(m);
        }
        if (!isLocked())
            followSelection(r, m);
    }
    // Only the step from 0 starts a timer; further requests just raise the count until
    // performUnitChange clears it. With this as context, the shot is dropped if the window is
    // destroyed first.
    if (m_pending++ == 0)
        // The first one runs as soon as the turn that opened the window is over, so that the
        // window never shows unbound; later ones gather a burst for 100 ms.
        QTimer::singleShot(m_performed == 0 ? 0 : kCoalesceMs, this, &RackModule::performUnitChange);
}

// Rack and mount type are read when the timer fires, so a burst ends in one change to the latest
// rack.
void RackModule::performUnitChange() {
    IMemAPI* api = memapi();
    if (!api || m_pending <= 0 || !m_selector)
        return;
    m_pending = 0;
    const int r = m_selector->getValue();
    if (!rmRackValid(r))
        return;
    ++m_performed;
    const int m = read(elem::kRackMount, param::kRackMount::kRackMountType, r);
    const bool effectRack = r >= kFirstEffectRack;
    // An unchanged type keeps the open editor, which is only given its new channel further down.
    if (m != m_shownMountType) {
        ++m_swaps;
        const QUuid* clsid = nullptr;
        if (m == kRmMount31Band)
            clsid = &rm31BandClassId();
        else if (m == kRmMountFlex15)
            clsid = &rmFlex15ClassId();
        else if (m == kRmMountEffect && effectRack)
            clsid = &rmEffectClassId();
        IClientServices* services = api->MAPI_cs();
        // Closing only deletes it later: it is no longer the window's editor from now on.
        if (QWidget* old = m_embedded.data()) {
            m_embedded = nullptr;
            if (services)
                services->CS_closeEditor(old);
        }
        m_shownMountType = m;
        QWidget* editor = nullptr;
        if (clsid && services && services->CS_openEditor(*clsid, m_subId, &editor, nullptr, false) >= 0 &&
            editor) {
            services->CS_reparent(editor, m_pageFrame, QPoint(0, 0), true);
            editor->show();
            m_embedded = editor;
            // Effect editors count their units from rack 4, so rack 6 is channel 2, while
            // equaliser editors take the rack number itself.
            editor->setProperty("channel", m == kRmMountEffect ? r - kFirstEffectRack : r);
            return;
        }
    }
    if (QWidget* editor = embeddedEditor()) {
        if (m_shownMountType != kRmMountEffect)
            editor->setProperty("channel", r);
        else if (effectRack)
            editor->setProperty("channel", r - kFirstEffectRack);
    }
}
