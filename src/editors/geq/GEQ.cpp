/*
 * Runs the 31-band equaliser window on a ready-made form. The constructor copies the form's
 * widgets into m_side, through which the base class does the work both equaliser windows share.
 * After a new binding, rebound() renews the link button's visibility and asks for a fader refresh,
 * which updateGainFaders() gathers with others into one doUpdateGainFaders().
 */
#include "GEQ.h"

#include "CFader.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "CSimpleNotifier.h"
#include "IMemAPI.h"
#include "MemIds.h"
#include "RackPatchConfirmations.h"
#include "StateDisplayWidget.h"

#include <QFrame>

namespace {

constexpr int kGeqMountType31Band = 1;
// The value field of the first band; the others follow the faders.
constexpr QPoint kGeqFirstField(161, 365);

} // namespace

GEQ::GEQ(QWidget* parent, const char* name, Qt::WindowFlags flags) : GEQWindowBase(parent, flags) {
    m_ui.setupUi(this);
    setObjectName(name ? QString::fromLatin1(name) : QString());
    setFixedSize(NSGEQForm::kWidth, NSGEQForm::kHeight);
    // These pointers must be set before addSide() and preparePatchPopups(), which work on m_side.
    m_side.faderPanel = m_ui.fader_scale_bgnd;
    m_side.eqflat = m_ui.eqflat;
    m_side.onoff = m_ui.geq_on_off_switch;
    m_side.inputMenu = m_ui.inputMenu;
    m_side.outputMenu = m_ui.outputMenu;
    m_side.inputName = m_ui.inputName;
    m_side.outputName = m_ui.outputName;
    addSide(m_side, NSRackPatch::k31GEQ, SLOT(updateGainFaders(int)), m_ui.main_frame, kGeqFirstField,
            QString());
    preparePatchPopups(m_side);
    setButtons(m_ui.link_button, m_ui.library);
    connect(m_ui.eqflat, &QAbstractButton::clicked, this, [this] { doEQFlatDialog(); });
}

void GEQ::confirmPatches(IMemAPI* api, Side& side) {
    installConfirmations<NSPatchCommon::GEQPatchInsInConfirmUserAction,
                         NSPatchCommon::GEQPatchIConfirmUserAction>(api, side);
}

void GEQ::watchOtherRacks(IMemAPI& api, int ch) {
    for (int r = 0; r < kRacks; ++r) {
        // The window's own rack is skipped, since only its partner's mount decides about the link
        // button.
        if (r == ch)
            continue;
        // The address names the rack: bound at 0, as every fixed address.
        const QString address = QStringLiteral("%1kRackMount/kRackMountType").arg(r, 2, 16, QLatin1Char('0'));
        // For rack 3 the address reads 03kRackMount/kRackMountType, the rack as two hexadecimal
        // digits.
        CSimpleNotifier::Create(api, this, address, 0, SLOT(handle_mountType(int)));
    }
}

void GEQ::rebound() {
    handle_mountType(0);
    updateGainFaders(-1);
}

// Ignores the reported value and reads the partner's mount afresh, whichever rack changed. Without
// memory the button is hidden.
void GEQ::handle_mountType(int) {
    IMemAPI* api = memapi();
    const int r = rackOrFirst();
    // Racks pair as 0-1, 2-3, 4-5 and 6-7: rack 4 gives 5, and rack 5 gives 4.
    const int partner = r % 2 == 0 ? r + 1 : r - 1;
    const bool linked31 =
        api && api->MAPI_getIndParam(elem::kRackMount, param::kRackMount::kRackMountType,
                                     static_cast<short>(partner), false, nullptr) == kGeqMountType31Band;
    m_ui.linkBtnFrame->setVisible(linked31);
}

void GEQ::setInsertInSelection(int v) {
    showInputName(m_side, v);
}

void GEQ::setInsertOutSelection(int v) {
    showOutputName(m_side, v);
}

void GEQ::doEQFlatDialog() {
    askFlat(m_side, tr("Reset GEQ Gains?"));
}

void GEQ::updateGainFaders(int) {
    coalesce(m_side.gainRefreshCounter, this, &GEQ::doUpdateGainFaders);
}

void GEQ::doUpdateGainFaders() {
    m_side.gainRefreshCounter = 0;
    if (memapi()) {
        // A missing notifier or a value not yet set counts as not flat.
        const int flat = m_side.flat ? m_side.flat->getValue() : 0;
        m_ui.eqflat->setChecked(flat != 0 && flat != CSimpleNotifier::kUnsetValue);
    }
    // The flex 15 window passes its available-band count here; this one has no such count, hence
    // -1.
    refreshFaders(m_side, -1);
}
