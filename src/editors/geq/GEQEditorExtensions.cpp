/*
 * Adds the window server's side to an equaliser window: binding to memory, saving the rack and
 * running the link dialog. EX_postInitialize() has to come first, since the link dialog needs the
 * memory interface it stores. A click on the link button goes through runLinkButton() to
 * doLinkingDialog(), which opens the dialog through the owning add-on, tells it the rack and
 * executes it.
 */
#include "GEQEditorExtensions.h"

#include "COnOffButton.h"
#include "CSimpleNotifier.h"
#include "CValueRangeProxy.h"
#include "GEQAddOnBase.h"
#include "GEQQuestionCloser.h"
#include "GEQWindowBase.h"
#include "IClientServices.h"
#include "IMemAPI.h"

#include <QDialog>
#include <QPointer>
#include <QVariant>

GEQEditorExtensions::GEQEditorExtensions(GEQWindowBase& window, bool locked,
                                         IGenericEditorPluginInterface* owner, const QString& linkAddress,
                                         LinkKind kind)
    : m_window(window), m_owner(owner), m_linkAddress(linkAddress), m_kind(kind), m_locked(locked) {
    // The link button runs a dialog of the add-on: it must outlive the window.
    if (m_owner)
        m_owner->AddRef();
    if (m_locked)
        m_window.setWindowTitle(QStringLiteral("%1 [Locked]").arg(m_window.windowTitle()));
}

GEQEditorExtensions::~GEQEditorExtensions() {
    if (m_owner)
        m_owner->Release();
}

int GEQEditorExtensions::channel() const {
    return m_window.rackHolder() ? m_window.rack() : 0;
}

void GEQEditorExtensions::chooseRack(int ch) {
    if (ch < 0 || ch >= GEQWindowBase::kRacks || !m_window.rackHolder())
        return;
    m_window.rackHolder()->setValue(ch);
}

HRESULT GEQEditorExtensions::ppd_save(QVariant* state) {
    if (m_locked && state && m_window.rackHolder())
        *state = QVariant(m_window.rack());
    return kS_OK;
}

HRESULT GEQEditorExtensions::ppd_load(const QVariant* state) {
    // A state of another type, or a rack outside 0 to 7, changes nothing, yet the call still
    // reports success.
    if (m_locked && state && state->userType() == QMetaType::Int)
        chooseRack(state->toInt());
    return kS_OK;
}

HRESULT GEQEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    // A repeated call with the same interface ends here, so the window is not bound again.
    if (memAPI == m_memAPI)
        return kS_OK;
    m_memAPI = memAPI;
    if (m_memAPI && !m_linkNotifier)
        m_linkNotifier = CSimpleNotifier::Create(*m_memAPI, &m_window, m_linkAddress, -1,
                                                 SLOT(handle_linkModeChange(int)));
    m_window.postInitialize(-1);
    if (m_memAPI)
        m_memAPI->MAPI_assignServer(&m_window, 0);
    m_window.connectSelectionProxy();
    return kS_OK;
}

HRESULT GEQEditorExtensions::EX_execute() {
    return kE_NOTIMPL;
}

HRESULT GEQEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    if (!module || !m_owner)
        return kE_FAIL;
    *module = m_owner;
    return kS_OK;
}

void GEQEditorExtensions::showLink(int value) {
    // Any positive value counts as linked, whichever way the link runs; 0 and the unset value do
    // not.
    m_window.linkButton()->setChecked(value > 0 && value != CSimpleNotifier::kUnsetValue);
}

void GEQEditorExtensions::runLinkButton() {
    // The button only ever shows the link parameter.
    COnOffButton* button = m_window.linkButton();
    // The click has already toggled the button, so it is turned back until the notifier reports
    // the stored link.
    button->setChecked(!button->isChecked());
    // The window may be deleted while the dialog is open. The guard is tested before
    // m_linkNotifier, which would be gone with it.
    QPointer<QWidget> alive(&m_window);
    doLinkingDialog();
    if (alive && m_linkNotifier)
        m_linkNotifier->triggerValueChanged();
}

void GEQEditorExtensions::doLinkingDialog() {
    auto* addOn = dynamic_cast<GEQAddOnBase*>(m_owner);
    const int r = m_window.rack();
    // A window without a rack has nothing to link.
    if (!addOn || !addOn->clientServices() || !m_memAPI || r < 0 || r >= GEQWindowBase::kRacks)
        return;
    QWidget* opened = nullptr;
    if (addOn->clientServices()->CS_openEditor(addOn->addOnClassId(), GEQAddOnBase::kLinkingSubId, &opened,
                                               nullptr, false) != 0 ||
        !opened)
        return;
    QPointer<QWidget> dialog(opened);
    auto* extensions = dynamic_cast<IEditorExtensions*>(opened);
    if (!extensions)
        return;
    // Owned by the dialog: a mount change of a rack it links closes it unanswered.
    const int first = m_kind == LinkKind::kRackPair ? (r & ~1) : r;
    // For a rack pair, rack 5 gives first 4 and last 5, as clearing the low bit yields the even
    // rack. For sides, both are the rack itself, so one watcher is made.
    const int last = m_kind == LinkKind::kRackPair ? first + 1 : r;
    for (int b = first; b <= last; ++b) {
        auto* watch = new GEQQuestionCloser(*m_memAPI, b, dialog);
        QObject::connect(watch, SIGNAL(closeQuestion()), dialog, SLOT(reject()));
    }
    // The dialog keeps the rack it was opened for, so it is closed when the window moves to
    // another.
    QObject::connect(&m_window, SIGNAL(rackNoChanged()), dialog, SLOT(reject()));
    // Must be set before EX_execute(), because it tells the dialog which rack to link.
    dialog->setProperty("channel", r);
    extensions->EX_execute();
}
